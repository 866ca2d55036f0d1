// Building the main window: controls at their boxes for the monitor's DPI, the popup menus and
// keys from the command table, and the wiring of every user action to the editor.
#include "window_win32/main_window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <array>
#include <map>
#include <span>

#include "editor/command_table.h"
#include "editor/main_window_layout.h"
#include "pictures/windows/wic_thread.h"
#include "platform/errors.h"
#include "window_win32/control_ids.h"
#include "window_win32/window_keys.h"
#include "window_win32/dialogs/dialog_scale.h"
#include "window_win32/dialogs/dialog_text.h"
#include "window_win32/dialogs/modal_dialog.h"

namespace sw2::win32 {
namespace {

constexpr wchar_t kWindowClass[] = L"Slotwright2MainWindow";
// Sent to itself by Show(): the editor starts once the message loop is idle and the window shown.
constexpr UINT kStartMessage = WM_APP + 1;
constexpr UINT kTooltipsMessage = WM_APP + 2;
// A fixed window: a caption with the system menu and its close button, no resizing.
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kWindowExtendedStyle = WS_EX_CONTROLPARENT;
// How far below a combo box its list reaches, at 96 dpi.
constexpr int kDropDownHeight = 200;
constexpr int kSlotTooltipWidth = 400;
constexpr int kSpinArrowsWidth = 11;  // at 96 dpi

HINSTANCE Instance() { return ::GetModuleHandleW(nullptr); }

HMENU IdOf(int id) { return reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)); }

void RegisterWindowClass(WNDPROC procedure) {
  static const ATOM atom = [procedure] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = Instance();
    windowClass.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    // The system colour of the application workspace, behind the controls.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    windowClass.lpszClassName = kWindowClass;
    // The program's icon (resources/windows/app_resources.h: SW2_APP_ICON is 1).
    windowClass.hIcon = static_cast<HICON>(::LoadImageW(Instance(), MAKEINTRESOURCEW(1), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
    windowClass.hIconSm = static_cast<HICON>(::LoadImageW(Instance(), MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                          ::GetSystemMetrics(SM_CXSMICON),
                                                          ::GetSystemMetrics(SM_CYSMICON), 0));
    return ::RegisterClassExW(&windowClass);
  }();
  if (!atom) throw Error("The main window cannot be registered: " + std::to_string(::GetLastError()));
}

// The slot list's hovered row follows the mouse, so its tooltip changes from row to row.
LRESULT CALLBACK SlotListProcedure(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
  if (message == WM_MOUSEMOVE) {
    auto* notify = reinterpret_cast<std::function<void(POINT)>*>(data);
    (*notify)(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
  } else if (message == WM_NCDESTROY) {
    ::RemoveWindowSubclass(list, SlotListProcedure, 1);
    delete reinterpret_cast<std::function<void(POINT)>*>(data);
  }
  return ::DefSubclassProc(list, message, wParam, lParam);
}

}  // namespace

MainWindow::MainWindow(WindowServices services) : services_(std::move(services)) {
  if (!services_.makeDialogs) throw Error("The main window needs its dialogs");

  INITCOMMONCONTROLSEX common{sizeof common, ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS | ICC_BAR_CLASSES | ICC_WIN95_CLASSES};
  ::InitCommonControlsEx(&common);
  RegisterWindowClass(Procedure);
  window_ = ::CreateWindowExW(kWindowExtendedStyle, kWindowClass, L"", kWindowStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                              layout::kClientWidth, layout::kClientHeight, nullptr, nullptr, Instance(), this);
  if (!window_) throw Error("The main window cannot be created: " + std::to_string(::GetLastError()));
  dpi_ = ::GetDpiForWindow(window_);
  MakeFonts(dpi_);
  CreateControls();
  CreateMenusAndKeys();
  ApplyDpi(dpi_, nullptr, false);

  dialogs_ = services_.makeDialogs(window_);
  editor_ = std::make_unique<SlotEditor>(*this, *dialogs_, services_.editor);
  editor_->Create();
}

MainWindow::~MainWindow() {
  if (window_) {
    ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    ::DestroyWindow(window_);
  }
  for (HMENU menu : {slotMenu_, boughtCarMenu_, carPictureMenu_})
    if (menu) ::DestroyMenu(menu);
  if (keys_) ::DestroyAcceleratorTable(keys_);
}

HWND MainWindow::MakeControl(const wchar_t* className, const std::wstring& text, DWORD style, DWORD extendedStyle,
                             int id, const layout::Box& box) {
  // Made at its place, in its font: a start-up under Wine pays for every later move.
  RECT at = ScaledRect(box, dpi_);
  if (box.width == 0) {
    const SIZE size = LabelSize(text);
    at.right = at.left + size.cx;
    at.bottom = at.top + size.cy;
  }
  const HWND control = ::CreateWindowExW(extendedStyle, className, text.c_str(), WS_CHILD | WS_VISIBLE | style, at.left,
                                         at.top, at.right - at.left, at.bottom - at.top, window_, IdOf(id), Instance(),
                                         nullptr);
  ::SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
  placed_.push_back({control, box});
  return control;
}

SIZE MainWindow::LabelSize(const std::wstring& text) const {
  const HDC dc = ::GetDC(window_);
  const HGDIOBJ before = ::SelectObject(dc, font_.get());
  SIZE size{};
  ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  ::SelectObject(dc, before);
  ::ReleaseDC(window_, dc);
  return size;
}

void MainWindow::MakeComboBox(CompletingComboBox& box, int id, const layout::Box& at, const wchar_t* placeholder,
                              const wchar_t* tooltip) {
  box.Create(window_, id, ScaledRect(at, dpi_), Scaled(kDropDownHeight, dpi_), font_.get());
  box.SetText(placeholder);
  AddTooltip(box.Handle(), tooltip);
  AddTooltip(box.Field(), tooltip);
}

HWND MainWindow::MakeLabel(const std::wstring& caption, const layout::Box& box, int id) {
  return MakeControl(WC_STATICW, caption, SS_LEFT | SS_NOPREFIX, 0, id ? id : kLabelId, box);
}

void MainWindow::AddTooltip(HWND control, const wchar_t* text) { tooltipTools_.emplace_back(control, text); }

void MainWindow::CreateTooltips() {
  if (tooltips_) return;
  tooltips_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr, Instance(),
                                nullptr);
  ::SendMessageW(tooltips_, TTM_SETMAXTIPWIDTH, 0, Scaled(kSlotTooltipWidth, dpi_));
  for (const auto& [control, text] : tooltipTools_) AddTool(control, text);
  statusBar_.AttachTooltips(tooltips_);
}

void MainWindow::AddTool(HWND control, const wchar_t* text) {
  TOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = window_;
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  tool.lpszText = const_cast<wchar_t*>(text);
  ::SendMessageW(tooltips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void MainWindow::CreateControls() {
  MakeLabel(L"Slots", layout::kSlotsLabel);
  MakeLabel(L"Current race", layout::kCurrentRaceLabel);
  MakeLabel(L"Bought cars : ", layout::kBoughtCarsLabel);
  boughtCarCount_ = MakeLabel(L"0", layout::kBoughtCarsCountLabel, kBoughtCarCountId);
  MakeLabel(L"Current car", layout::kCurrentCarLabel);
  MakeLabel(L"Game saved on", layout::kSavedOnLabel);
  MakeLabel(L"Money", layout::kMoneyLabel);
  MakeLabel(L"Armor", layout::kArmorLabel);
  MakeLabel(L"Power", layout::kPowerLabel);
  MakeLabel(L"Offense", layout::kOffenseLabel);
  MakeLabel(L"Difficulty", layout::kDifficultyLabel);

  // The focusable controls, made in the order Tab visits them: the reading order of the
  // layout, rows top to bottom, each left to right.
  slotList_.Create(window_, kSlotListId, ScaledRect(layout::kSlotList, dpi_), font_.get(), boldFont_.get());
  AddTooltip(slotList_.Handle(), LPSTR_TEXTCALLBACKW);
  ::SetWindowSubclass(slotList_.Handle(), SlotListProcedure, 1,
                      reinterpret_cast<DWORD_PTR>(new std::function<void(POINT)>([this](POINT at) {
                        const int row = slotList_.RowAt(at);
                        if (row == hoveredSlotRow_) return;
                        hoveredSlotRow_ = row;
                        if (tooltips_) ::SendMessageW(tooltips_, TTM_UPDATE, 0, 0);
                      })));
  boughtCarList_ = MakeControl(WC_LISTBOXW, L"", WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                               WS_EX_CLIENTEDGE, kBoughtCarListId, layout::kBoughtCarList);
  savedOnField_ = MakeControl(WC_EDITW, L"EditDateTimeGameSaved", WS_TABSTOP | ES_READONLY | ES_AUTOHSCROLL,
                              WS_EX_CLIENTEDGE, kSavedOnFieldId, layout::kSavedOnField);

  MakeComboBox(moneyBox_, kMoneyBoxId, layout::kMoneyBox, L"MoneyComboBox", L"Money");
  moneyBox_.ReplaceItems({layout::kMoneyItems.begin(), layout::kMoneyItems.end()});
  moneyBox_.SetMaxTypedLength(layout::kMoneyMaxTypedLength);

  struct Spin {
    UpgradeSpinEdit* edit;
    int id;
    layout::Box box;
    const wchar_t* tooltip;
  };
  const Spin spins[] = {
      {&armorEdit_, kArmorEditId, layout::kArmorEdit, L"Armor"},
      {&armorMaxEdit_, kArmorMaxEditId, layout::kArmorMaxEdit, L"Max Armor"},
      {&powerEdit_, kPowerEditId, layout::kPowerEdit, L"Power"},
      {&powerMaxEdit_, kPowerMaxEditId, layout::kPowerMaxEdit, L"Max Power"},
      {&offenseEdit_, kOffenseEditId, layout::kOffenseEdit, L"Offense"},
      {&offenseMaxEdit_, kOffenseMaxEditId, layout::kOffenseMaxEdit, L"Max Offense"},
  };
  for (const Spin& spin : spins) {
    spin.edit->Create(window_, spin.id, spin.id + kUpDownOffset, ScaledRect(spin.box, dpi_), Scaled(kSpinArrowsWidth, dpi_),
                      font_.get());
    spin.edit->SetValue(layout::kInitialUpgradeLevel);
    AddTooltip(spin.edit->Field(), spin.tooltip);
  }

  MakeComboBox(difficultyBox_, kDifficultyBoxId, layout::kDifficultyBox, L"DifficultyComboBox", L"Difficulty");
  difficultyBox_.ReplaceItems({layout::kDifficultyItems.begin(), layout::kDifficultyItems.end()});
  difficultyBox_.SetMaxTypedLength(layout::kDifficultyMaxTypedLength);

  missionCheckBox_ = MakeControl(WC_BUTTONW, L"Mission enabled", BS_AUTOCHECKBOX | WS_TABSTOP, 0, kMissionCheckBoxId,
                                 layout::kMissionEnabledCheckBox);
  MakeComboBox(raceBox_, kRaceBoxId, layout::kRaceBox, L"RacesComboBox", L"Race");
  MakeComboBox(carBox_, kCarBoxId, layout::kCarBox, L"CarComboBox", L"Car");

  // The buttons, in the order of the table, which is their reading order too.
  const std::map<Button, layout::Box> buttonBoxes = {
      {Button::kBackup, layout::kBackupButton},       {Button::kRefresh, layout::kRefreshButton},
      {Button::kMaximizeApo, layout::kMaximizeApoButton}, {Button::kPatch, layout::kPatchButton},
      {Button::kStartGame, layout::kStartGameButton}, {Button::kExport, layout::kExportButton},
      {Button::kImport, layout::kImportButton},
  };
  for (const ButtonEntry& entry : kButtons) {
    std::wstring caption = Wide(entry.boundToCommand ? EntryOf(entry.command).caption : entry.caption);
    // One caption line per line of the button.
    for (std::size_t at = caption.find(L'\n'); at != std::wstring::npos; at = caption.find(L'\n', at + 2))
      caption.insert(at, 1, L'\r');
    const HWND button = MakeControl(WC_BUTTONW, caption, BS_PUSHBUTTON | BS_MULTILINE | BS_CENTER | WS_TABSTOP, 0,
                                    ButtonId(entry.button), buttonBoxes.at(entry.button));
    if (*entry.tooltip) AddTooltip(button, reinterpret_cast<const wchar_t*>(entry.tooltip));
    buttons_.emplace_back(entry.button, button);
  }

  // Never focused: the pictures and the status bar.
  racePicture_.Create(window_, kRacePictureId, ScaledRect(layout::kRacePicture, dpi_), font_.get());
  AddTooltip(racePicture_.Handle(), L"Race preview");
  carPicture_.Create(window_, kCarPictureId, ScaledRect(layout::kCarPicture, dpi_), font_.get());
  AddTooltip(carPicture_.Handle(), L"Car preview");
  statusBar_.Create(window_, kStatusBarId, ScaledRect(layout::kStatusBar, dpi_), Scaled(layout::kStatusPanel0Width, dpi_),
                    font_.get());
}

void MainWindow::CreateMenusAndKeys() {
  const auto fill = [](std::span<const MenuItem> items) {
    const HMENU menu = ::CreatePopupMenu();
    for (const MenuItem& item : items) {
      if (item.separator) {
        ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      } else {
        ::AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(CommandId(item.command)),
                      Wide(EntryOf(item.command).caption).c_str());
      }
    }
    return menu;
  };
  slotMenu_ = fill(kSlotMenu);
  boughtCarMenu_ = fill(kBoughtCarMenu);
  carPictureMenu_ = fill(kCarPictureMenu);

  std::vector<ACCEL> keys = WindowAccelerators();
  keys_ = ::CreateAcceleratorTableW(keys.data(), static_cast<int>(keys.size()));
}

void MainWindow::FitLabel(HWND label, const layout::Box& box) {
  const std::wstring text = WindowText(label);
  const HDC dc = ::GetDC(label);
  const HGDIOBJ before = ::SelectObject(dc, font_.get());
  SIZE size{};
  ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  ::SelectObject(dc, before);
  ::ReleaseDC(label, dc);
  ::MoveWindow(label, Scaled(box.x, dpi_), Scaled(box.y, dpi_), size.cx, size.cy, TRUE);
}

void MainWindow::MakeFonts(UINT dpi) {
  font_ = OwnedFont(CreateMessageFont(dpi));
  boldFont_ = OwnedFont(CreateBoldFont(font_.get()));
}

void MainWindow::ApplyDpi(UINT dpi, const RECT* suggested, bool placeControls) {
  if (dpi != dpi_ || !font_.get()) MakeFonts(dpi);
  dpi_ = dpi;

  RECT frame{0, 0, Scaled(layout::kClientWidth, dpi), Scaled(layout::kClientHeight, dpi)};
  ::AdjustWindowRectExForDpi(&frame, kWindowStyle, FALSE, kWindowExtendedStyle, dpi);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  int left = 0;
  int top = 0;
  if (suggested) {
    left = suggested->left;
    top = suggested->top;
  } else {
    // Centred on the monitor the window is on.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& area = monitor.rcWork;
    left = area.left + ((area.right - area.left) - width) / 2;
    top = area.top + ((area.bottom - area.top) - height) / 2;
  }
  ::SetWindowPos(window_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  // At start-up every control was made at its place in its font: under Wine each later change
  // of a control's size or font costs milliseconds.
  if (!placeControls) return;

  for (const Placed& placed : placed_) {
    ::SendMessageW(placed.control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    if (placed.box.width == 0) {
      FitLabel(placed.control, placed.box);
    } else {
      const RECT box = ScaledRect(placed.box, dpi);
      ::MoveWindow(placed.control, box.left, box.top, box.right - box.left, box.bottom - box.top, TRUE);
    }
  }
  const RECT slots = ScaledRect(layout::kSlotList, dpi);
  ::MoveWindow(slotList_.Handle(), slots.left, slots.top, slots.right - slots.left, slots.bottom - slots.top, TRUE);
  slotList_.SetFonts(font_.get(), boldFont_.get());
  const int listHeight = Scaled(kDropDownHeight, dpi);
  const std::pair<CompletingComboBox*, layout::Box> boxes[] = {{&raceBox_, layout::kRaceBox},
                                                               {&carBox_, layout::kCarBox},
                                                               {&moneyBox_, layout::kMoneyBox},
                                                               {&difficultyBox_, layout::kDifficultyBox}};
  for (const auto& [box, at] : boxes) {
    ::SendMessageW(box->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    box->Place(ScaledRect(at, dpi), listHeight);
  }
  const std::pair<UpgradeSpinEdit*, layout::Box> spins[] = {
      {&armorEdit_, layout::kArmorEdit},     {&armorMaxEdit_, layout::kArmorMaxEdit},
      {&powerEdit_, layout::kPowerEdit},     {&powerMaxEdit_, layout::kPowerMaxEdit},
      {&offenseEdit_, layout::kOffenseEdit}, {&offenseMaxEdit_, layout::kOffenseMaxEdit}};
  for (const auto& [spin, at] : spins) {
    ::SendMessageW(spin->Field(), WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    spin->Place(ScaledRect(at, dpi), Scaled(kSpinArrowsWidth, dpi));
  }
  for (const auto& [panel, at] : {std::pair{&racePicture_, layout::kRacePicture}, std::pair{&carPicture_, layout::kCarPicture}}) {
    ::SendMessageW(panel->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    panel->Place(ScaledRect(at, dpi));
  }
  statusBar_.Place(ScaledRect(layout::kStatusBar, dpi), Scaled(layout::kStatusPanel0Width, dpi), font_.get());
  if (tooltips_) ::SendMessageW(tooltips_, TTM_SETMAXTIPWIDTH, 0, Scaled(kSlotTooltipWidth, dpi));
  ::InvalidateRect(window_, nullptr, TRUE);
}

void MainWindow::Show() {
  // The picture decoder gets ready while the window is being shown: building the controls is
  // work for the processor, showing the window mostly waiting for the X server, which leaves
  // the processor to the decoder's thread.
  wic::StartWicThread();
  ::ShowWindow(window_, SW_SHOWNORMAL);
  // The start is posted, and a posted message comes before the painting the loop does when it
  // runs dry, so the controls are drawn with slot 1 in them. (Under Wine, showing the window
  // draws them once already; starting before the show measured slower, as the shown window is
  // then drawn whole once more.)
  ::PostMessageW(window_, kStartMessage, 0, 0);
}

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

LRESULT CALLBACK MainWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    auto* self = static_cast<MainWindow*>(creation->lpCreateParams);
    self->window_ = window;
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<MainWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!self) return ::DefWindowProcW(window, message, wParam, lParam);
  return self->HandleMessage(message, wParam, lParam);
}

LRESULT MainWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case kStartMessage:
      editor_->Start();
      // The tooltips are wanted once the player points at something, not to show slot 1.
      ::PostMessageW(window_, kTooltipsMessage, 0, 0);
      return 0;
    case kTooltipsMessage:
      CreateTooltips();
      return 0;
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
      return 0;
    case WM_NOTIFY:
      return OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item.hwndItem == slotList_.Handle()) {
        slotList_.Draw(item);
        return TRUE;
      }
      break;
    }
    case WM_VKEYTOITEM:
      // The slot list's own keys (Delete: delete the selected slot, after the editor's question).
      if (reinterpret_cast<HWND>(lParam) == slotList_.Handle()) {
        if (const std::optional<Command> command = SlotListKeyCommand(LOWORD(wParam))) {
          editor_->Run(*command);
          return -2;
        }
      }
      return -1;
    case WM_CONTEXTMENU:
      OpenMenu(reinterpret_cast<HWND>(wParam), lParam);
      return 0;
    case WM_CTLCOLORSTATIC: {
      const HWND control = reinterpret_cast<HWND>(lParam);
      const HDC dc = reinterpret_cast<HDC>(wParam);
      ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
      if (control == savedOnField_) {
        ::SetBkColor(dc, ::GetSysColor(COLOR_3DLIGHT));
        return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_3DLIGHT));
      }
      // Labels and the check box on the window's own background, in colours of one scheme.
      ::SetBkMode(dc, TRANSPARENT);
      ::SetBkColor(dc, ::GetSysColor(COLOR_APPWORKSPACE));
      return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_APPWORKSPACE));
    }
    case WM_CTLCOLORBTN:
      return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_APPWORKSPACE));
    case WM_DPICHANGED:
      ApplyDpi(HIWORD(wParam), reinterpret_cast<const RECT*>(lParam), true);
      return 0;
    case WM_CLOSE:
      if (editor_ && editor_->MayClose()) ::DestroyWindow(window_);
      return 0;
    case WM_DESTROY:
      if (services_.quitOnClose) ::PostQuitMessage(0);
      return 0;
    case WM_NCDESTROY:
      window_ = nullptr;
      break;
    default:
      break;
  }
  return ::DefWindowProcW(window_, message, wParam, lParam);
}

void MainWindow::OnCommand(int id, WORD notification, HWND from) {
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
  switch (id) {
    case kSlotListId:
      // LBN_SELCHANGE comes from the user's own selection only, never from LB_SETCURSEL.
      if (notification == LBN_SELCHANGE) editor.SlotPicked();
      return;
    case kBoughtCarListId:
      if (notification == LBN_SELCHANGE) editor.BoughtCarPicked();
      return;
    case kCarBoxId:
      if (carBox_.UserChanged(notification)) editor.CarTextChanged();
      return;
    case kRaceBoxId:
      if (raceBox_.UserChanged(notification)) editor.RaceTextChanged();
      return;
    case kMoneyBoxId:
      moneyBox_.UserChanged(notification);  // completes what was typed; the editor reads it at Patch
      return;
    case kDifficultyBoxId:
      difficultyBox_.UserChanged(notification);
      return;
    case kRacePictureId:
      // The race picture opens the race progress of the slot, as the slot list's menu does.
      if (notification == kPictureDoubleClicked) editor.Run(Command::kRaceProgress);
      return;
    default:
      (void)from;
      return;
  }
}

LRESULT MainWindow::OnNotify(const NMHDR& header) {
  if (header.code == UDN_DELTAPOS) {
    for (UpgradeSpinEdit* spin : {&armorEdit_, &armorMaxEdit_, &powerEdit_, &powerMaxEdit_, &offenseEdit_, &offenseMaxEdit_})
      if (header.hwndFrom == spin->Arrows()) return spin->OnDeltaPosition(reinterpret_cast<const NMUPDOWN&>(header));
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

UpgradeSpinEdit& MainWindow::SpinEditOf(Level level) {
  return const_cast<UpgradeSpinEdit&>(static_cast<const MainWindow*>(this)->SpinEditOf(level));
}

const UpgradeSpinEdit& MainWindow::SpinEditOf(Level level) const {
  switch (level) {
    case Level::kArmor: return armorEdit_;
    case Level::kPower: return powerEdit_;
    case Level::kOffense: return offenseEdit_;
    case Level::kArmorMax: return armorMaxEdit_;
    case Level::kPowerMax: return powerMaxEdit_;
    case Level::kOffenseMax: return offenseMaxEdit_;
  }
  return armorEdit_;
}

CompletingComboBox* MainWindow::ComboBoxOf(EditorBox box) {
  switch (box) {
    case EditorBox::kMoney: return &moneyBox_;
    case EditorBox::kCar: return &carBox_;
    case EditorBox::kRace: return &raceBox_;
    case EditorBox::kDifficulty: return &difficultyBox_;
    case EditorBox::kBoughtCars: break;
  }
  return nullptr;
}

}  // namespace sw2::win32
