// What the editor shows and reads through EditorView, on the window's controls. Nothing here
// reaches the editor back: list boxes and combo boxes send no notification for the program's
// own changes, and the combo boxes tell their user's changes apart themselves.
#include "window_win32/main_window.h"

#include <commctrl.h>

#include <utility>

#include "window_win32/control_ids.h"
#include "window_win32/dialogs/dialog_text.h"
#include "window_win32/dialogs/modal_dialog.h"

namespace sw2::win32 {
namespace {

void SetTextIfChanged(HWND control, const std::wstring& text) {
  // Setting an edit field's text drops its selection and repaints it, so an equal text is left
  // alone.
  if (WindowText(control) != text) ::SetWindowTextW(control, text.c_str());
}

}  // namespace

void MainWindow::ShowTitle(const std::u16string& title) { ::SetWindowTextW(window_, Wide(title).c_str()); }
void MainWindow::ShowWindow() { ::ShowWindow(window_, SW_SHOW); }
void MainWindow::HideWindow() { ::ShowWindow(window_, SW_HIDE); }
void MainWindow::ShowStatus(const std::u16string& text) { statusBar_.SetPanelText(0, Wide(text)); }
void MainWindow::ShowSavegamePath(const std::u16string& text) { statusBar_.SetPanelText(1, Wide(text)); }

void MainWindow::EnableMenuEntry(Command command, bool enabled) {
  // A command may be missing from some of these menus; EnableMenuItem then returns -1 and changes
  // nothing, so there is no need to know which menu holds it.
  for (HMENU menu : {slotMenu_, boughtCarMenu_, carPictureMenu_})
    ::EnableMenuItem(menu, static_cast<UINT>(CommandId(command)), MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

void MainWindow::ShowSlotRows(SlotRows rows) { slotList_.Show(std::move(rows)); }

void MainWindow::SelectSlotRow(int row) {
  // The row is checked against the rows the list holds now, so new rows have to be shown before
  // one is selected. With 5 rows, 4 selects the last, while 5 or -1 clears the selection.
  const bool inList = row >= 0 && row < slotList_.Rows().Count();
  ::SendMessageW(slotList_.Handle(), LB_SETCURSEL, inList ? static_cast<WPARAM>(row) : static_cast<WPARAM>(-1), 0);
}

int MainWindow::SelectedSlotRow() const {
  const LRESULT row = ::SendMessageW(slotList_.Handle(), LB_GETCURSEL, 0, 0);
  // LB_ERR means that no row is selected, which the editor is told as -1.
  return row == LB_ERR ? -1 : static_cast<int>(row);
}

void MainWindow::ShowCarItems(const std::vector<std::u16string>& items) { ComboBox(EditorBox::kCar).ReplaceItems(items); }
void MainWindow::SelectCarItem(int index) { ComboBox(EditorBox::kCar).SelectItem(index); }
int MainWindow::SelectedCarItem() const { return ComboBox(EditorBox::kCar).CurrentItem(); }
std::u16string MainWindow::CarText() const { return Utf16(ComboBox(EditorBox::kCar).Text()); }
void MainWindow::ShowRaceItems(const std::vector<std::u16string>& items) { ComboBox(EditorBox::kRace).ReplaceItems(items); }
void MainWindow::SelectRaceItem(int index) { ComboBox(EditorBox::kRace).SelectItem(index); }
int MainWindow::SelectedRaceItem() const { return ComboBox(EditorBox::kRace).CurrentItem(); }
std::u16string MainWindow::RaceText() const { return Utf16(ComboBox(EditorBox::kRace).Text()); }

void MainWindow::ShowCarPicture(const std::optional<std::string>& name) {
  // No name empties the picture; the race picture below has no such case and always takes a name.
  if (name) {
    carPicture_.ShowPicture(*name);
  } else {
    carPicture_.Clear();
  }
}

void MainWindow::ShowRacePicture(const std::string& name) { racePicture_.ShowPicture(name); }

void MainWindow::ShowMissionTicked(bool ticked) {
  ::SendMessageW(missionCheckBox_, BM_SETCHECK, ticked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool MainWindow::MissionTicked() const {
  return ::SendMessageW(missionCheckBox_, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void MainWindow::ShowMoneyText(const std::u16string& text) { ComboBox(EditorBox::kMoney).SetText(Wide(text)); }
std::u16string MainWindow::MoneyText() const { return Utf16(ComboBox(EditorBox::kMoney).Text()); }
void MainWindow::SelectDifficultyItem(int index) { ComboBox(EditorBox::kDifficulty).SelectItem(index); }
std::u16string MainWindow::DifficultyText() const { return Utf16(ComboBox(EditorBox::kDifficulty).Text()); }
void MainWindow::ShowSavedOn(const std::u16string& text) { SetTextIfChanged(savedOnField_, Wide(text)); }
void MainWindow::ShowUpgradeLevel(Level level, int value) { UpgradeField(level).SetValue(value); }
void MainWindow::ShowNoUpgradeLevel(Level level) { UpgradeField(level).ShowNoValue(); }
int MainWindow::UpgradeLevel(Level level) const { return UpgradeField(level).Value(); }

// Replaces the whole list with drawing switched off, so that it does not flicker as rows are
// added. Switching drawing on again does not repaint by itself, hence the InvalidateRect at the
// end. Emptying the list also loses its selection.
void MainWindow::ShowBoughtCars(const std::vector<std::u16string>& entries) {
  ::SendMessageW(boughtCarList_, WM_SETREDRAW, FALSE, 0);
  ::SendMessageW(boughtCarList_, LB_RESETCONTENT, 0, 0);
  // The list box is made without LBS_SORT, so each row number equals the entry's index in the
  // vector. The converted text lives until SendMessageW returns, by which time the list box has
  // its own copy.
  for (const std::u16string& entry : entries)
    ::SendMessageW(boughtCarList_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(entry).c_str()));
  ::SendMessageW(boughtCarList_, WM_SETREDRAW, TRUE, 0);
  ::InvalidateRect(boughtCarList_, nullptr, TRUE);
}

// Adds the entry as the last row, with the number that was the row count before; the other rows
// keep their numbers and the selection stays.
void MainWindow::AppendBoughtCar(const std::u16string& entry) {
  ::SendMessageW(boughtCarList_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(entry).c_str()));
}

// The rows after the removed one move up by one: with row 2 gone, the former row 3 is row 2. Row
// numbers kept from before are therefore stale, and the selection is cleared rather than passed to
// a neighbour.
void MainWindow::RemoveBoughtCar(int row) {
  ::SendMessageW(boughtCarList_, LB_DELETESTRING, static_cast<WPARAM>(row), 0);
  ::SendMessageW(boughtCarList_, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
}

int MainWindow::SelectedBoughtCar() const {
  const LRESULT row = ::SendMessageW(boughtCarList_, LB_GETCURSEL, 0, 0);
  return row == LB_ERR ? -1 : static_cast<int>(row);
}

void MainWindow::ShowBoughtCarCount(const std::u16string& text) {
  ::SetWindowTextW(boughtCarCount_, Wide(text).c_str());
  // The text is set before this, because FitLabel measures what the label holds. The label's
  // unscaled box is found in placed_, where MakeControl put it.
  for (const Placed& placed : placed_)
    if (placed.control == boughtCarCount_) FitLabel(boughtCarCount_, placed.box);
}

void MainWindow::FocusBox(EditorBox box) {
  // The bought cars are a plain list box and not one of the combo boxes, so ComboBox is not asked
  // for them.
  const HWND control = box == EditorBox::kBoughtCars ? boughtCarList_ : ComboBox(box).Handle();
  // A box that gains the focus marks its whole text: one the user is typing in keeps its caret.
  const HWND focused = ::GetFocus();
  // While the user types in a combo box, the focus is on the edit field inside it, not on the
  // combo box itself; IsChild covers that case.
  if (focused == control || ::IsChild(control, focused)) return;
  ::SetFocus(control);
}

// Takes the user to a box, and unlike FocusBox sets the focus even where it already is. The row
// matters only for the bought cars, where it becomes the selected one; -1 leaves none selected.
void MainWindow::PointAtBox(EditorBox box, int row) {
  if (box == EditorBox::kBoughtCars) {
    ::SetFocus(boughtCarList_);
    ::SendMessageW(boughtCarList_, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    return;
  }
  CompletingComboBox& combo = ComboBox(box);
  ::SetFocus(combo.Handle());
  // Selected explicitly, so that the whole text is marked even if the box had the focus before and
  // the user had placed the caret in it.
  combo.SelectAllText();
}

}  // namespace sw2::win32
