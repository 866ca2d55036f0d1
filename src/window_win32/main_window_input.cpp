// What the user does with the keyboard and the mouse: the window's keys, the controls'
// notifications and the popup menus, each handed to the editor's entry point for it.
#include "window_win32/main_window.h"

#include <commctrl.h>
#include <windowsx.h>

#include "editor/command_table.h"
#include "editor/control_table.h"
#include "window_win32/control_ids.h"
#include "window_win32/window_keys.h"

namespace sw2::win32 {

bool MainWindow::TranslateKeys(MSG& message) {
  if (!window_) return false;
  if (message.hwnd != window_ && !::IsChild(window_, message.hwnd)) return false;
  // The keys that open the focused list's menu: it opens as the key goes down, and the key's
  // release is kept from the system, which would otherwise act on it too (Windows opens the
  // menu a second time for the menu key's release; Wine, after Shift+F10, enters the keyboard
  // mode of a window menu there is none of).
  const auto key = static_cast<WORD>(message.wParam);
  const bool down = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
  const bool up = message.message == WM_KEYUP || message.message == WM_SYSKEYUP;
  if (down && (message.hwnd == slotList_.Handle() || message.hwnd == boughtCarList_) && IsFocusedListMenuKey(key)) {
    heldMenuKey_ = key;
    OpenMenu(message.hwnd, -1);
    return true;
  }
  if (up && key == heldMenuKey_) {
    heldMenuKey_ = 0;
    return true;
  }
  if (::TranslateAcceleratorW(window_, keys_, &message)) return true;
  return ::IsDialogMessageW(window_, &message) != FALSE;
}

bool MainWindow::RunOneTurn(DWORD timeout, int& exitCode) {
  // The watch is waited for beside the messages, so that the game's save shows while the
  // window idles; MWMO_INPUTAVAILABLE also wakes for messages already in the queue.
  HANDLE watch = savegameWatch_;
  const DWORD waited =
      ::MsgWaitForMultipleObjectsEx(watch ? 1 : 0, watch ? &watch : nullptr, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  if (watch && waited == WAIT_OBJECT_0) {
    if (editor_) editor_->SavegameMayHaveChanged();
    return true;
  }
  MSG message;
  while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      exitCode = static_cast<int>(message.wParam);
      return false;
    }
    if (TranslateKeys(message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  return true;
}

void MainWindow::WatchSavegame(std::intptr_t handle) {
  savegameWatch_ = handle == -1 ? nullptr : reinterpret_cast<HANDLE>(handle);
}

void MainWindow::OnCommand(int id, WORD notification) {
  if (!editor_) return;
  SlotEditor& editor = *editor_;
  if (id >= kFirstButtonKeyId && id < kFirstButtonKeyId + static_cast<int>(kButtons.size())) {
    const HWND button = ::GetDlgItem(window_, id - kFirstButtonKeyId + kFirstButtonId);
    if (button && ::IsWindowEnabled(button)) ::SendMessageW(button, BM_CLICK, 0, 0);
    return;
  }
  if (id >= kFirstCommandId && id < kFirstCommandId + static_cast<int>(kCommands.size()))
    return editor.Run(static_cast<Command>(id - kFirstCommandId));
  if (id >= kFirstButtonId && id < kFirstButtonId + static_cast<int>(kButtons.size())) {
    if (notification != BN_CLICKED) return;
    const ButtonEntry& entry = kButtons[static_cast<std::size_t>(id - kFirstButtonId)];
    if (entry.boundToCommand) return editor.Run(entry.command);
    switch (entry.button) {
      case Button::kMaximizeApo: return editor.MaximizeApo();
      case Button::kPatch: return editor.Patch();
      case Button::kStartGame: return editor.StartGame();
      default: return;
    }
  }
  if (id >= kMoneyBoxId && id < kMoneyBoxId + static_cast<int>(kComboBoxes.size())) {
    const auto index = static_cast<std::size_t>(id - kMoneyBoxId);
    // Completes what was typed; the editor reads the money and difficulty boxes at Patch.
    if (!comboBoxes_[index].UserChanged(notification)) return;
    if (kComboBoxes[index].box == EditorBox::kCar) editor.CarTextChanged();
    if (kComboBoxes[index].box == EditorBox::kRace) editor.RaceTextChanged();
    return;
  }
  switch (id) {
    case kSlotListId:
      // LBN_SELCHANGE comes from the user's own selection only, never from LB_SETCURSEL.
      if (notification == LBN_SELCHANGE) editor.SlotPicked();
      return;
    case kBoughtCarListId:
      if (notification == LBN_SELCHANGE) editor.BoughtCarPicked();
      return;
    case kRacePictureId:
      // The race picture opens the race progress of the slot, as the slot list's menu does.
      if (notification == kPictureDoubleClicked) editor.Run(Command::kRaceProgress);
      return;
    default:
      return;
  }
}

LRESULT MainWindow::OnNotify(const NMHDR& header) {
  if (header.code == UDN_DELTAPOS) {
    for (UpgradeSpinEdit& field : upgradeFields_)
      if (header.hwndFrom == field.Arrows()) return field.OnDeltaPosition(reinterpret_cast<const NMUPDOWN&>(header));
    return 0;
  }
  if (header.code == TTN_GETDISPINFOW && header.idFrom == reinterpret_cast<UINT_PTR>(slotList_.Handle())) {
    auto& info = const_cast<NMTTDISPINFOW&>(reinterpret_cast<const NMTTDISPINFOW&>(header));
    static std::wstring tooltip;  // read by the tooltip control after this returns
    tooltip = slotList_.TooltipOf(hoveredSlotRow_);
    info.lpszText = tooltip.data();
    return 0;
  }
  return 0;
}

void MainWindow::OpenMenu(HWND control, LPARAM where) {
  HMENU menu = nullptr;
  HWND list = nullptr;
  if (control == slotList_.Handle()) {
    menu = slotMenu_;
    list = control;
  } else if (control == boughtCarList_) {
    menu = boughtCarMenu_;
    list = control;
  } else if (control == carPicture_.Handle()) {
    menu = carPictureMenu_;
  }
  if (!menu) return;
  POINT at{GET_X_LPARAM(where), GET_Y_LPARAM(where)};
  if (where == -1) {
    // From the keyboard (Shift+F10, the menu key): at the selected entry, else the control's corner.
    RECT item{};
    const LRESULT selected = list ? ::SendMessageW(list, LB_GETCURSEL, 0, 0) : LB_ERR;
    if (selected != LB_ERR && ::SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(selected),
                                             reinterpret_cast<LPARAM>(&item)) != LB_ERR) {
      at = POINT{item.left, item.bottom};
    } else {
      at = POINT{0, 0};
    }
    ::ClientToScreen(control, &at);
  }
  ::TrackPopupMenuEx(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON, at.x, at.y, window_, nullptr);
}

}  // namespace sw2::win32
