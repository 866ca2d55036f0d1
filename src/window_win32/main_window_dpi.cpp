// The window at its monitor's DPI: its fonts, its size and place, and every control laid out
// again when the window moves to a screen of another DPI.
#include "window_win32/main_window.h"

#include "editor/control_table.h"
#include "window_win32/dialogs/dialog_scale.h"
#include "window_win32/dialogs/dialog_text.h"
#include "window_win32/dialogs/modal_dialog.h"

namespace sw2::win32 {

// Sizes a label to the text it holds now, leaving its corner at the scaled place of its box.
// LabelSize measures in font_ and the corner is scaled by dpi_, so both must already be current
// when this is called.
void MainWindow::FitLabel(HWND label, const layout::Box& box) {
  const SIZE size = LabelSize(WindowText(label));
  ::MoveWindow(label, Scaled(box.x, dpi_), Scaled(box.y, dpi_), size.cx, size.cy, TRUE);
}

void MainWindow::MakeFonts(UINT dpi) {
  // The bold font is derived from the plain one, so the plain one comes first. Controls keep only
  // the font handle they were sent, so after this they need WM_SETFONT again.
  font_ = OwnedFont(CreateMessageFont(dpi));
  boldFont_ = OwnedFont(CreateBoldFont(font_.get()));
}

void MainWindow::ApplyDpi(UINT dpi, const RECT* suggested, bool placeControls) {
  // A missing font counts as a change too, so the first call makes the fonts even when its DPI
  // equals the value dpi_ already holds.
  if (dpi != dpi_ || !font_.get()) MakeFonts(dpi);
  dpi_ = dpi;

  RECT frame{0, 0, Scaled(layout::kClientWidth, dpi), Scaled(layout::kClientHeight, dpi)};
  ::AdjustWindowRectExForDpi(&frame, kWindowStyle, FALSE, kWindowExtendedStyle, dpi);
  // Adjusting pushes left and top below zero: a frame of 8 pixels a side turns 0..800 into
  // -8..808, a width of 816.
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  int left = 0;
  int top = 0;
  // Only the corner of the suggested rectangle is used; the size stays the one worked out from the
  // client area.
  if (suggested) {
    left = suggested->left;
    top = suggested->top;
  } else {
    // Centred on the monitor the window is on.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& area = monitor.rcWork;
    // In a work area from 0 to 1920, a window 1000 wide starts at 460; one 2000 wide starts at
    // -40, overhanging both sides equally.
    left = area.left + ((area.right - area.left) - width) / 2;
    top = area.top + ((area.bottom - area.top) - height) / 2;
  }
  ::SetWindowPos(window_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  // At start-up every control was made at its place in its font: under Wine each later change
  // of a control's size or font costs milliseconds.
  if (!placeControls) return;

  for (const Placed& placed : placed_) {
    ::SendMessageW(placed.control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    // A box of width 0 stands for a label as large as its text, which is measured again in the new
    // font rather than scaled.
    if (placed.box.width == 0) {
      FitLabel(placed.control, placed.box);
    } else {
      const RECT box = ScaledRect(placed.box, dpi);
      ::MoveWindow(placed.control, box.left, box.top, box.right - box.left, box.bottom - box.top, TRUE);
    }
  }
  // The controls from here on were not made by MakeControl, so placed_ does not hold them and each
  // is placed from its table entry.
  const RECT slots = ScaledRect(kSlotListControl.box, dpi);
  ::MoveWindow(slotList_.Handle(), slots.left, slots.top, slots.right - slots.left, slots.bottom - slots.top, TRUE);
  slotList_.SetFonts(font_.get(), boldFont_.get());
  const int listHeight = Scaled(kDropDownHeight, dpi);
  for (std::size_t i = 0; i < kComboBoxes.size(); ++i) {
    ::SendMessageW(comboBoxes_[i].Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    comboBoxes_[i].Place(ScaledRect(kComboBoxes[i].place, dpi), listHeight);
  }
  for (std::size_t i = 0; i < kUpgradeFields.size(); ++i) {
    ::SendMessageW(upgradeFields_[i].Field(), WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    upgradeFields_[i].Place(ScaledRect(kUpgradeFields[i].box, dpi), Scaled(kSpinArrowsWidth, dpi));
  }
  for (const auto& [panel, entry] : {std::pair{&racePicture_, &kRacePictureControl}, std::pair{&carPicture_, &kCarPictureControl}}) {
    ::SendMessageW(panel->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    panel->Place(ScaledRect(entry->box, dpi));
  }
  statusBar_.Place(ScaledRect(kStatusBarControl.box, dpi), Scaled(layout::kStatusPanel0Width, dpi), font_.get());
  // Tooltips not made yet need nothing here: CreateTooltips takes the width from dpi_ when it
  // runs.
  if (tooltips_) ::SendMessageW(tooltips_, TTM_SETMAXTIPWIDTH, 0, Scaled(kSlotTooltipWidth, dpi));
  ::InvalidateRect(window_, nullptr, TRUE);
}

}  // namespace sw2::win32
