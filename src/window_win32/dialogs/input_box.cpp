/*
 * Asks for one line of text in a small modal dialog. The initial answer is part of the declared
 * edit control, the layout sizes the box around its caption and prompt, and OK copies the typed
 * text out before the dialog ends. The caller gets that copy only when the dialog's result is
 * IDOK.
 */
#include "window_win32/dialogs/input_box.h"

#include <algorithm>

#include "window_win32/dialogs/dialog_text.h"
#include "window_win32/dialogs/modal_dialog.h"

namespace sw2::win32 {
namespace {

class InputBox final : public ModalDialog {
 public:
  InputBox(const std::u16string& caption, const std::u16string& prompt, const std::u16string& initial)
      : ModalDialog(Wide(caption), DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU),
        caption_(Wide(caption)),
        prompt_(Wide(prompt)) {
    Declare(L"STATIC", kInputPrompt, SS_LEFT | SS_NOPREFIX, prompt_);
    Declare(L"EDIT", kInputEdit, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, Wide(initial), WS_EX_CLIENTEDGE);
    Declare(L"BUTTON", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, L"OK");
    Declare(L"BUTTON", IDCANCEL, WS_TABSTOP | BS_PUSHBUTTON, L"Cancel");
  }

  std::u16string answer;

 private:
  void OnPlaced() override {
    // The answer is marked, so typing replaces it; only now that the edit has its width, or
    // the mark would scroll the answer out of view.
    SendMessageW(Item(kInputEdit), EM_SETSEL, 0, -1);
  }

  SIZE Layout(SIZE available) override {
    const DialogScale& s = Scale();
    // Wide enough for the whole caption beside the close button.
    const int captionWidth = Measure(caption_).cx + s(2 * kMargin + 48);
    // At least 320 layout pixels, more for a long caption, but never beyond the space the monitor
    // offers; the prompt then wraps at the inner width.
    const int width = std::min(std::max(s(320), captionWidth), static_cast<int>(available.cx));
    const int inner = width - 2 * s(kMargin);
    const SIZE prompt = Measure(prompt_, inner);
    // The height of one line of text, plus 8 layout pixels for the edit's borders and some air.
    const int editHeight = Measure(L"Ag").cy + s(8);
    int y = s(kMargin);
    Place(kInputPrompt, s(kMargin), y, inner, prompt.cy);
    y += prompt.cy + s(5);
    Place(kInputEdit, s(kMargin), y, inner, editHeight);
    y += editHeight + s(kMargin);
    const int buttonWidth = s(kButtonWidth), buttonHeight = s(kButtonHeight);
    Place(IDCANCEL, width - s(kMargin) - buttonWidth, y, buttonWidth, buttonHeight);
    Place(IDOK, width - s(kMargin) - 2 * buttonWidth - s(kGap), y, buttonWidth, buttonHeight);
    return {width, y + buttonHeight + s(kMargin)};
  }

  bool OnCommand(int id, int) override {
    // Cancel is left to ModalDialog, which ends the dialog with IDCANCEL.
    if (id != IDOK) return false;
    // The text has to be read now: once Run has returned, the edit no longer exists.
    const std::wstring typed = ItemText(kInputEdit);
    answer = Utf16(typed);
    End(IDOK);
    return true;
  }

  std::wstring caption_;
  std::wstring prompt_;
};

}  // namespace

std::optional<std::u16string> RunInputBox(HWND owner, const std::u16string& caption, const std::u16string& prompt,
                                          const std::u16string& initial) {
  InputBox box(caption, prompt, initial);
  // OK on an empty edit returns an empty string, which callers can tell from the missing value of
  // a cancel.
  if (box.Run(owner) != IDOK) return std::nullopt;
  return box.answer;
}

}  // namespace sw2::win32
