/*
 * Runs a modal dialog of grouped race ticks over a RaceProgressForm and reports whether it was
 * closed with OK. The constructor declares the controls with the form's captions, OnInit sets the
 * ticks from the form, and Layout measures the captions and asks RaceGroupColumns how many groups
 * stand side by side. From then on OnCommand carries the data: a tick is written to the form,
 * while a shortcut changes the form and ShowTicks reads it back. The form holds the answers
 * throughout, and nothing here takes changes back when the dialog is cancelled.
 */
#include "window_win32/dialogs/race_progress_dialog.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "window_win32/dialogs/dialog_text.h"
#include "window_win32/dialogs/modal_dialog.h"

namespace sw2::win32 {
namespace {

constexpr int kMostColumns = 5;

// The captions of buttons and ticks treat "&" as a shortcut mark; in a race name it is a letter.
std::wstring Literal(const std::u16string& text) {
  std::wstring shown;
  for (const char16_t character : text) {
    if (character == u'&') shown += L'&';
    // Both types are 16 bits wide on Windows, so surrogate pairs pass through unit by unit.
    shown += static_cast<wchar_t>(character);
  }
  return shown;
}

class RaceProgressDialog final : public ModalDialog {
 public:
  explicit RaceProgressDialog(RaceProgressForm& form)
      : ModalDialog(Wide(RaceProgressForm::kTitle), DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU), form_(form) {
    Declare(L"STATIC", kRaceHeading, SS_LEFT | SS_NOPREFIX, Wide(form.Heading()));
    for (std::int32_t group = 0; group < RaceGroupCount; ++group) {
      Declare(L"BUTTON", kRaceGroupBox + group, BS_GROUPBOX, Wide(form.GroupCaption(group)));
      for (std::int32_t position = 0; position < RacesPerGroup; ++position) {
        // Races are numbered group by group: with four races to a group, position 1 of group 2 is
        // race 9, whose tick has id 409. OnCommand subtracts kRaceTick to get the race back.
        const std::int32_t race = group * RacesPerGroup + position;
        Declare(L"BUTTON", kRaceTick + race, WS_TABSTOP | BS_AUTOCHECKBOX, Literal(form.RaceCaption(race)));
      }
      Declare(L"STATIC", kRaceGroupNote + group, SS_LEFT | SS_NOPREFIX | WS_DISABLED, Wide(form.GroupNote(group)));
    }
    Declare(L"BUTTON", kGameCompletedTick, WS_TABSTOP | BS_AUTOCHECKBOX,
            Wide(RaceProgressForm::kGameCompletedCaption));
    Declare(L"BUTTON", kFinishBeforeCurrentButton, WS_TABSTOP | BS_PUSHBUTTON,
            Wide(RaceProgressForm::kFinishBeforeCurrentCaption));
    Declare(L"BUTTON", kFinishAllButton, WS_TABSTOP | BS_PUSHBUTTON, Wide(RaceProgressForm::kFinishAllCaption));
    Declare(L"BUTTON", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, Wide(RaceProgressForm::kOkCaption));
    Declare(L"BUTTON", IDCANCEL, WS_TABSTOP | BS_PUSHBUTTON, Wide(RaceProgressForm::kCancelCaption));
  }

 private:
  void OnInit() override {
    ShowTicks();
    CheckDlgButton(Window(), kGameCompletedTick, form_.GameCompleted() ? BST_CHECKED : BST_UNCHECKED);
    // The tooltip is owned by the dialog window, so Windows destroys it along with the dialog. If
    // it cannot be made, the dialog works without it.
    const HWND tooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0,
                                         0, Window(), nullptr, GetModuleHandleW(nullptr), nullptr);
    if (tooltip) {
      tooltipText_ = Wide(RaceProgressForm::kGameCompletedTooltip);
      TOOLINFOW tool{};
      tool.cbSize = sizeof tool;
      // The tool is named by its window handle in uId, and the tooltip subclasses that window to
      // see the mouse itself, so no messages need relaying.
      tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
      tool.hwnd = Window();
      tool.uId = reinterpret_cast<UINT_PTR>(Item(kGameCompletedTick));
      tool.lpszText = tooltipText_.data();
      SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
  }

  // Safe to repeat at any time: CheckDlgButton sends no BN_CLICKED, so setting a tick here does
  // not come back through OnCommand.
  void ShowTicks() {
    for (std::int32_t race = 0; race < RaceCount; ++race)
      CheckDlgButton(Window(), kRaceTick + race, form_.RaceTicked(race) ? BST_CHECKED : BST_UNCHECKED);
  }

  // The width of a tick with its caption.
  int TickWidth(int id) const {
    return Scale().Metric(SM_CXMENUCHECK) + Scale()(6) + static_cast<int>(Measure(ItemText(id)).cx);
  }
  // The standard width unless the caption needs more: at 96 dpi a caption of 40 pixels gives 75,
  // one of 70 gives 90.
  int ButtonWidth(int id) const {
    return std::max(Scale()(kButtonWidth), static_cast<int>(Measure(ItemText(id)).cx) + Scale()(20));
  }

  SIZE Layout(SIZE available) override {
    const DialogScale& s = Scale();
    const int line = Measure(L"Ag").cy;
    const int tickHeight = std::max(line, s.Metric(SM_CYMENUCHECK)) + s(4);
    const int padding = s(9);

    // One group's box: its caption line, four ticks, the note.
    int inner = 0;
    for (std::int32_t group = 0; group < RaceGroupCount; ++group) {
      inner = std::max(inner, static_cast<int>(Measure(ItemText(kRaceGroupNote + group)).cx));
      for (std::int32_t position = 0; position < RacesPerGroup; ++position)
        inner = std::max(inner, TickWidth(kRaceTick + group * RacesPerGroup + position));
    }
    // All boxes share the size of the neediest group, which keeps the grid regular. With a line of
    // 15 and ticks of 19 pixels at 96 dpi, the height is 15 + 4 + 4 * 19 + 15 + 9 = 119.
    const SIZE group{inner + 2 * padding, line + s(4) + RacesPerGroup * tickHeight + line + padding};

    const int buttonHeight = s(kButtonHeight);
    const int shortcutsWidth = TickWidth(kGameCompletedTick) + s(kGap) + ButtonWidth(kFinishBeforeCurrentButton) +
                               s(kGap) + ButtonWidth(kFinishAllButton);
    // Everything in the height except the grid. It has to match the steps of y below; a row added
    // there but not here would let RaceGroupColumns accept a grid that is too tall.
    const int fixedHeight = s(kMargin) + line + s(kGap) + s(kGap) + buttonHeight + s(kGap) + buttonHeight + s(kMargin);
    const int columns = RaceGroupColumns(RaceGroupCount, group, s(kGap),
                                         {available.cx - 2 * s(kMargin), available.cy - fixedHeight});
    // Rounded up, so a partly filled last row counts: ten groups in four columns take three rows.
    const int rows = (RaceGroupCount + columns - 1) / columns;
    const int gridWidth = columns * group.cx + (columns - 1) * s(kGap);
    const int width = std::max(gridWidth, shortcutsWidth) + 2 * s(kMargin);

    int y = s(kMargin);
    Place(kRaceHeading, s(kMargin), y, width - 2 * s(kMargin), line);
    y += line + s(kGap);
    for (std::int32_t index = 0; index < RaceGroupCount; ++index) {
      // The grid fills row by row: in four columns, group 7 stands in column 3 of row 1, both
      // counted from 0.
      const int left = s(kMargin) + (index % columns) * (group.cx + s(kGap));
      const int top = y + (index / columns) * (group.cy + s(kGap));
      Place(kRaceGroupBox + index, left, top, group.cx, group.cy);
      int tickTop = top + line + s(4);
      for (std::int32_t position = 0; position < RacesPerGroup; ++position) {
        Place(kRaceTick + index * RacesPerGroup + position, left + padding, tickTop, inner, tickHeight);
        tickTop += tickHeight;
      }
      Place(kRaceGroupNote + index, left + padding, tickTop, inner, line);
    }
    y += rows * group.cy + (rows - 1) * s(kGap) + s(kGap);

    Place(kGameCompletedTick, s(kMargin), y + (buttonHeight - tickHeight) / 2, TickWidth(kGameCompletedTick),
          tickHeight);
    int right = width - s(kMargin);
    // Placed from the right edge inwards, so the list runs opposite to the order on screen. The OK
    // and Cancel row below works the same way.
    for (const int id : {kFinishAllButton, kFinishBeforeCurrentButton}) {
      right -= ButtonWidth(id);
      Place(id, right, y, ButtonWidth(id), buttonHeight);
      right -= s(kGap);
    }
    y += buttonHeight + s(kGap);
    right = width - s(kMargin);
    for (const int id : {IDCANCEL, IDOK}) {
      right -= s(kButtonWidth);
      Place(id, right, y, s(kButtonWidth), buttonHeight);
      right -= s(kGap);
    }
    return {width, y + buttonHeight + s(kMargin)};
  }

  bool OnCommand(int id, int notification) override {
    if (notification != BN_CLICKED) return false;
    // An automatic check box has already changed its state when BN_CLICKED arrives, so this is the
    // new state. For the push buttons the value goes unused.
    const bool ticked = IsDlgButtonChecked(Window(), id) == BST_CHECKED;
    if (id >= kRaceTick && id < kRaceTick + RaceCount) {
      form_.SetRaceTicked(id - kRaceTick, ticked);
    } else if (id == kGameCompletedTick) {
      form_.SetGameCompleted(ticked);
    } else if (id == kFinishBeforeCurrentButton) {
      form_.FinishBeforeCurrent();
      ShowTicks();
    } else if (id == kFinishAllButton) {
      form_.FinishAll();
      ShowTicks();
    } else {
      // Leaves OK and Cancel to the base class, which ends the dialog with their id.
      return false;
    }
    return true;
  }

  RaceProgressForm& form_;
  std::wstring tooltipText_;
};

}  // namespace

// Tries the highest column count first. Ten groups of 150 x 119, 7 apart, in 800 x 400: five
// columns need 778 x 245, so the answer is 5. In 500 x 400, three columns are the first to fit the
// width (464) but need a height of 497; fewer columns are taller still, so 3 is returned as the
// fallback.
int RaceGroupColumns(int groupCount, SIZE group, int gap, SIZE available) {
  int widest = 1;
  for (int columns = std::min(kMostColumns, groupCount); columns >= 1; --columns) {
    const int rows = (groupCount + columns - 1) / columns;
    const bool fitsWidth = columns * group.cx + (columns - 1) * gap <= available.cx;
    const bool fitsHeight = rows * group.cy + (rows - 1) * gap <= available.cy;
    if (fitsWidth && fitsHeight) return columns;
    // Kept only the first time, while widest still has its starting value; narrower grids that
    // also fit the width must not replace it.
    if (fitsWidth && widest == 1) widest = columns;
  }
  return widest;
}

bool RunRaceProgressDialog(HWND owner, RaceProgressForm& form) {
  RaceProgressDialog dialog(form);
  return dialog.Run(owner) == IDOK;
}

}  // namespace sw2::win32
