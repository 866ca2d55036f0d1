// The file dialogs with the editor's settings: the title, the filter and folder they open with,
// a typed wildcard that filters instead of answering, the UTF-8 path chosen, and a save that
// neither asks before replacing nor wants the file to exist.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "dialog_robot.h"
#include "support/test_files.h"
#include "support/windows_process.h"
#include "window_win32/dialogs/win32_editor_dialogs.h"

namespace sw2::test {
namespace {

constexpr int kFileNameCombo = 0x47c;  // cmb13 of the common dialogs
constexpr int kFileNameEdit = 0x480;   // edt1
constexpr int kFileTypeCombo = 0x470;  // cmb1

HWND NameField(HWND box) {
  const HWND combo = GetDlgItem(box, kFileNameCombo);
  return combo ? combo : GetDlgItem(box, kFileNameEdit);
}

// The names the dialog lists.
std::set<std::wstring> Listed(HWND box) {
  std::set<std::wstring> names;
  for (const HWND child : Descendants(box)) {
    if (ClassOf(child) != WC_LISTVIEWW) continue;
    const int count = ListView_GetItemCount(child);
    for (int item = 0; item < count; ++item) {
      wchar_t name[MAX_PATH] = L"";
      ListView_GetItemText(child, item, 0, name, MAX_PATH);
      names.insert(name);
    }
  }
  return names;
}

std::string Shown(const std::set<std::wstring>& names) {
  std::string text;
  for (const std::wstring& name : names) text += " \"" + Narrow(name) + "\"";
  return text;
}

class Win32FileDialogs : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"a.bak", "b.sw2", "c.sw2"}) WriteFile(folder_ / name, {1});
  }
  FileDialogSettings Settings(const std::u16string& title, const std::u16string& fileName) const {
    std::string initial = folder_.path();
    initial.pop_back();  // the folder without its trailing delimiter
    return {title, u"Slotwright 2 files (*.sw2)|*.sw2", initial, fileName};
  }

  ScratchDir folder_;
  Win32EditorDialogs dialogs_{nullptr};
};

TEST_F(Win32FileDialogs, OpenListsTheFilteredFolderFiltersByATypedWildcardAndGivesTheFileChosen) {
  const std::optional<std::string> chosen = Answered(L"Import slot", [&](HWND box) {
    EXPECT_EQ(TextOf(GetDlgItem(box, kFileTypeCombo)), L"Slotwright 2 files (*.sw2)");
    const std::set<std::wstring> slots{L"b.sw2", L"c.sw2"};
    EXPECT_TRUE(Eventually([&] { return Listed(box) == slots; })) << Shown(Listed(box));
    SetText(NameField(box), L"*.bak");
    Click(GetDlgItem(box, IDOK));
    const std::set<std::wstring> copies{L"a.bak"};
    EXPECT_TRUE(Eventually([&] { return Listed(box) == copies; })) << Shown(Listed(box));
    EXPECT_TRUE(IsWindowVisible(box));
    SetText(NameField(box), L"c.sw2");
    Click(GetDlgItem(box, IDOK));
  }, [&] { return dialogs_.OpenFile(Settings(u"Import slot", u"")); });
  EXPECT_EQ(chosen, std::optional<std::string>(folder_ / "c.sw2"));
}

TEST_F(Win32FileDialogs, SaveProposesTheNameAndTakesAnyNameWithoutAsking) {
  struct Case {
    const wchar_t* typed;  // none: cancelled
    std::optional<std::string> expected;
  };
  for (const Case& c : {Case{L"b.sw2", folder_ / "b.sw2"}, Case{L"new.sw2", folder_ / "new.sw2"},
                        Case{nullptr, std::nullopt}}) {
    SCOPED_TRACE(c.typed ? Narrow(c.typed) : "cancelled");
    const std::optional<std::string> chosen = Answered(L"Save slot as...", [&](HWND box) {
      EXPECT_EQ(TextOf(NameField(box)), L"Alice.sw2");
      if (!c.typed) {
        Click(GetDlgItem(box, IDCANCEL));
        return;
      }
      SetText(NameField(box), c.typed);
      Click(GetDlgItem(box, IDOK));
    }, [&] { return dialogs_.SaveFile(Settings(u"Save slot as...", u"Alice.sw2")); });
    EXPECT_EQ(chosen, c.expected);
  }
  EXPECT_FALSE(std::filesystem::exists(Widen(folder_ / "new.sw2")));  // the dialog only names it
}

}  // namespace
}  // namespace sw2::test
