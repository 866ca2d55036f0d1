// The message boxes and questions: caption, text, icon and buttons as shown, and the answer
// each button (or closing) gives back.
#include <windows.h>

#include <gtest/gtest.h>

#include "dialog_robot.h"
#include "window_win32/dialogs/win32_editor_dialogs.h"

namespace sw2::test {
namespace {

constexpr const char16_t* kTitle = u"Slotwright 2 v0.2.0.3";
// The same text as kTitle in the character type of the window functions. The two must stay equal:
// the boxes are opened with one and looked for by the other, so a difference ends in a dialog that
// is never found.
constexpr const wchar_t* kCaption = L"Slotwright 2 v0.2.0.3";

// The icon a box shows, or none.
HICON ShownIcon(HWND box) {
  for (const HWND child : Descendants(box)) {
    const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
    // The type of a static control is a number in the low style bits, not a set of flags, so it is
    // masked out and compared as a whole.
    if (ClassOf(child) == L"Static" && (style & SS_TYPEMASK) == SS_ICON && IsWindowVisible(child))
      return reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
  }
  return nullptr;
}

// With no module given, LoadIconW returns a shared system icon. Its handle can be compared with
// the one in the box and must not be destroyed.
HICON SystemIcon(LPCWSTR name) { return LoadIconW(nullptr, name); }

TEST(Win32MessageBoxes, ShowTheirTextAndIconUnderTheTitleWithOneOkButton) {
  Win32EditorDialogs dialogs(nullptr);
  struct Case {
    const char* name;
    // A pointer to the method under test, as the three methods share a signature and differ here
    // only in the icon expected.
    void (Win32EditorDialogs::*show)(const std::u16string&, const std::u16string&);
    HICON icon;
  };
  const Case cases[] = {
      {"error", &Win32EditorDialogs::ShowError, SystemIcon(IDI_HAND)},
      {"message", &Win32EditorDialogs::ShowMessage, nullptr},
      {"information", &Win32EditorDialogs::ShowInformation, SystemIcon(IDI_ASTERISK)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set on the answering thread and read after Answered returns. The join in between makes a
    // plain bool enough, and it stays false if no box was found.
    bool answered = false;
    Answered(kCaption, [&](HWND box) {
      EXPECT_TRUE(HasChildText(box, L"Name is too long!"));
      EXPECT_EQ(ShownIcon(box), c.icon);
      EXPECT_EQ(ButtonCaptioned(box, L"Cancel"), nullptr);
      Click(ButtonCaptioned(box, L"OK"));
      answered = true;
    }, [&] { (dialogs.*c.show)(kTitle, u"Name is too long!"); });
    EXPECT_TRUE(answered);
  }
}

TEST(Win32MessageBoxes, AskAnswersYesOrNoWithTheDefaultAsked) {
  Win32EditorDialogs dialogs(nullptr);
  // Every pairing of default and clicked button is run, which shows that the default affects Enter
  // only and never replaces the answer clicked.
  for (const DefaultAnswer defaultAnswer : {DefaultAnswer::kNo, DefaultAnswer::kYes}) {
    for (const bool yes : {true, false}) {
      SCOPED_TRACE(yes);
      SCOPED_TRACE(defaultAnswer == DefaultAnswer::kYes ? "Yes the default" : "No the default");
      const bool answer = Answered(kCaption, [&](HWND box) {
        EXPECT_TRUE(HasChildText(box, L"Import it anyway?"));
        // Enter answers the default.
        const bool yesDefault = defaultAnswer == DefaultAnswer::kYes;
        // A plain push button has type 0 and the default one has BS_DEFPUSHBUTTON, so this bit
        // tells them apart. Both buttons are checked, so that exactly one is the default.
        EXPECT_EQ((GetWindowLongPtrW(ButtonCaptioned(box, L"No"), GWL_STYLE) & BS_DEFPUSHBUTTON) != 0, !yesDefault);
        EXPECT_EQ((GetWindowLongPtrW(ButtonCaptioned(box, L"Yes"), GWL_STYLE) & BS_DEFPUSHBUTTON) != 0, yesDefault);
        Click(ButtonCaptioned(box, yes ? L"Yes" : L"No"));
      }, [&] { return dialogs.Ask(kTitle, u"Import it anyway?", defaultAnswer); });
      EXPECT_EQ(answer, yes);
    }
  }
}

// Closing the box must give the same answer as Cancel, so a user who dismisses it neither patches
// nor discards.
TEST(Win32MessageBoxes, PatchDiscardCancelAnswersEachButtonAndCancelOnClose) {
  Win32EditorDialogs dialogs(nullptr);
  struct Case {
    const wchar_t* button;  // none: the box is closed
    UnpatchedAnswer answer;
  };
  for (const Case& c : {Case{L"Patch", UnpatchedAnswer::kPatch}, Case{L"Discard", UnpatchedAnswer::kDiscard},
                        Case{L"Cancel", UnpatchedAnswer::kCancel}, Case{nullptr, UnpatchedAnswer::kCancel}}) {
    SCOPED_TRACE(c.button ? testing::PrintToString(std::wstring(c.button)) : "closed");
    const UnpatchedAnswer answer = Answered(kCaption, [&](HWND box) {
      EXPECT_TRUE(HasChildText(box, L"Slot 2 has changes that are not patched."));
      for (const wchar_t* button : {L"Patch", L"Discard", L"Cancel"}) EXPECT_NE(ButtonCaptioned(box, button), nullptr);
      // Enter patches.
      EXPECT_TRUE(GetWindowLongPtrW(ButtonCaptioned(box, L"Patch"), GWL_STYLE) & BS_DEFPUSHBUTTON);
      if (c.button)
        Click(ButtonCaptioned(box, c.button));
      else
        PostMessageW(box, WM_CLOSE, 0, 0);
    }, [&] { return dialogs.AskPatchDiscardCancel(kTitle, u"Slot 2 has changes that are not patched."); });
    EXPECT_EQ(answer, c.answer);
  }
}

}  // namespace
}  // namespace sw2::test
