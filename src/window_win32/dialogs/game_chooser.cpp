/*
 * Lets the user pick one of several installs from a list box, or ask for another folder. The
 * entries are built before the window exists, put into the list when it is initialised, and
 * measured on each layout to size the dialog. The outcome travels through the answer member rather
 * than the dialog's result: each accepting path sets it before ending the dialog, and Cancel
 * leaves it without a value.
 */
#include "window_win32/dialogs/game_chooser.h"

#include <algorithm>

#include "window_win32/dialogs/dialog_text.h"
#include "window_win32/dialogs/modal_dialog.h"

namespace sw2::win32 {
namespace {

class GameChooser final : public ModalDialog {
 public:
  GameChooser(const std::u16string& title, const std::u16string& prompt, const std::vector<GameChoice>& choices)
      : ModalDialog(Wide(title), DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU), prompt_(Wide(prompt)) {
    for (const GameChoice& choice : choices) entries_.push_back(Wide(choice.folder + u"  (" + choice.source + u")"));
    Declare(L"STATIC", kChooserPrompt, SS_LEFT | SS_NOPREFIX, prompt_);
    // There is no LBS_SORT, so a row's number is also its index in the caller's choices; sorting
    // would make the answer point at the wrong install. LBS_NOTIFY is what makes the list report
    // selection changes and double clicks.
    Declare(L"LISTBOX", kChooserList, WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, L"",
            WS_EX_CLIENTEDGE);
    Declare(L"BUTTON", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, L"OK");
    Declare(L"BUTTON", kChooserOther, WS_TABSTOP | BS_PUSHBUTTON, L"Other...");
    Declare(L"BUTTON", IDCANCEL, WS_TABSTOP | BS_PUSHBUTTON, L"Cancel");
  }

  std::optional<int> answer;

 private:
  HWND List() const { return Item(kChooserList); }
  int Selected() const { return static_cast<int>(SendMessageW(List(), LB_GETCURSEL, 0, 0)); }

  void OnInit() override {
    for (const std::wstring& entry : entries_)
      SendMessageW(List(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    SendMessageW(List(), LB_SETCURSEL, 0, 0);
    // Selecting by message sends no LBN_SELCHANGE, so OK is set by hand here. With an empty list
    // the selection is -1 and OK starts disabled.
    EnableWindow(Item(IDOK), Selected() >= 0);
  }

  SIZE Layout(SIZE available) override {
    const DialogScale& s = Scale();
    // Long folders stay readable in full: the list is as wide as its longest entry, within
    // 900 layout pixels and the screen.
    int longest = 0;
    for (const std::wstring& entry : entries_) longest = std::max(longest, static_cast<int>(Measure(entry).cx));
    const int buttonRow = 3 * s(kButtonWidth) + 2 * s(kGap);
    // At 96 dpi, with a 17-pixel scroll bar, a longest entry of 500 gives 500 + 8 + 17 = 525.
    // Short entries are raised to 300 or to the width of the three buttons, whichever is more. The
    // clamp needs that lower bound to stay at or below s(900).
    const int listWidth = std::clamp(longest + s(8) + s.Metric(SM_CXVSCROLL), std::max(s(300), buttonRow), s(900));
    const int width = std::min(listWidth + 2 * s(kMargin), static_cast<int>(available.cx));
    const int inner = width - 2 * s(kMargin);
    // A list box does not work out its own horizontal range; without this, entries wider than the
    // list could not be scrolled into view.
    SendMessageW(List(), LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(longest + s(8)), 0);

    const SIZE prompt = Measure(prompt_, inner);
    const int lineHeight = static_cast<int>(SendMessageW(List(), LB_GETITEMHEIGHT, 0, 0));
    // Two installs still get 4 rows, and thirty get 12 with the rest scrolled.
    const int rows = std::clamp(static_cast<int>(entries_.size()), 4, 12);
    // Room for the horizontal scroll bar is counted in even when it is not shown, so it does not
    // cover the last row.
    const int chrome = 2 * s.Metric(SM_CYEDGE) + s.Metric(SM_CYHSCROLL);
    const int buttonHeight = s(kButtonHeight), buttonWidth = s(kButtonWidth);
    const int fixed = 3 * s(kMargin) + prompt.cy + s(5) + buttonHeight;
    // On a low screen the list gives up height, so that the prompt and the buttons still fit.
    const int listHeight = std::min(rows * lineHeight + chrome, static_cast<int>(available.cy) - fixed);

    int y = s(kMargin);
    Place(kChooserPrompt, s(kMargin), y, inner, prompt.cy);
    y += prompt.cy + s(5);
    Place(kChooserList, s(kMargin), y, inner, listHeight);
    y += listHeight + s(kMargin);
    int x = width - s(kMargin) - buttonWidth;
    // Placed from the right edge leftwards, so the row reads OK, Other..., Cancel.
    for (const int id : {IDCANCEL, kChooserOther, IDOK}) {
      Place(id, x, y, buttonWidth, buttonHeight);
      x -= buttonWidth + s(kGap);
    }
    return {width, y + buttonHeight + s(kMargin)};
  }

  bool OnCommand(int id, int notification) override {
    if (id == kChooserList && notification == LBN_SELCHANGE) EnableWindow(Item(IDOK), Selected() >= 0);
    const bool pick = id == IDOK || (id == kChooserList && notification == LBN_DBLCLK);
    if (pick && Selected() >= 0) {
      answer = Selected();
      End(IDOK);
      return true;
    }
    if (id == kChooserOther) {
      answer = kChooseOther;
      End(IDOK);
      return true;
    }
    // Cancel returns false here, and ModalDialog then ends the dialog with the answer still unset.
    return id == IDOK || id == kChooserList;  // OK without a selection does nothing
  }

  std::wstring prompt_;
  std::vector<std::wstring> entries_;
};

}  // namespace

std::optional<int> RunGameChooser(HWND owner, const std::u16string& title, const std::u16string& prompt,
                                  const std::vector<GameChoice>& choices) {
  GameChooser chooser(title, prompt, choices);
  chooser.Run(owner);
  return chooser.answer;
}

}  // namespace sw2::win32
