// Making the main window's controls from the editor's control and command tables, at their
// boxes for the window's DPI and in its font, the focusable ones in the order Tab visits them;
// their tooltips; the popup menus and the keys.
#include "window_win32/main_window.h"

#include <commctrl.h>
#include <windowsx.h>

#include <functional>
#include <span>
#include <string_view>

#include "editor/command_table.h"
#include "editor/control_table.h"
#include "platform/errors.h"
#include "window_win32/control_ids.h"
#include "window_win32/dialogs/dialog_text.h"
#include "window_win32/dialogs/modal_dialog.h"
#include "window_win32/window_keys.h"

namespace sw2::win32 {
namespace {

HINSTANCE Instance() { return ::GetModuleHandleW(nullptr); }

HMENU IdOf(int id) { return reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)); }

// The table's texts as the Win32 calls take them (both are UTF-16 on Windows).
const wchar_t* WideText(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }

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

namespace {

// The entry of kAccessibleNames for the control named `name`, or null.
const AccessibleNameEntry* AccessibleNameOf(std::string_view name) {
  for (const AccessibleNameEntry& entry : kAccessibleNames)
    if (name == entry.control) return &entry;
  return nullptr;
}

}  // namespace

void MainWindow::CreateControls() {
  // A screen reader names a control after the label made just before it: the labels that name
  // a control are made with it (MakeFocusable), the others first.
  for (const LabelEntry& label : kLabels) {
    bool namesAControl = false;
    for (const AccessibleNameEntry& entry : kAccessibleNames)
      namesAControl = namesAControl || (entry.label && std::string_view(entry.label) == label.name);
    if (namesAControl) continue;
    const bool isCount = std::string_view(label.name) == "BoughtCarsCountLabel";
    const HWND made = MakeControl(WC_STATICW, WideText(label.caption), SS_LEFT | SS_NOPREFIX, 0,
                                  isCount ? kBoughtCarCountId : kLabelId, label.box);
    if (isCount) boughtCarCount_ = made;
  }
  // The focusable controls, made in the order Tab visits them (the window's Tab follows the
  // order the controls were made in).
  for (const char* name : layout::kTabOrder) MakeFocusable(name);

  // Never focused: the pictures (their window text is their name for a screen reader; they
  // draw their own caption) and the status bar.
  racePicture_.Create(window_, kRacePictureId, ScaledRect(kRacePictureControl.box, dpi_), font_.get());
  AddTooltip(racePicture_.Handle(), WideText(kRacePictureControl.tooltip));
  ::SetWindowTextW(racePicture_.Handle(), WideText(AccessibleNameOf(kRacePictureControl.name)->name));
  carPicture_.Create(window_, kCarPictureId, ScaledRect(kCarPictureControl.box, dpi_), font_.get());
  AddTooltip(carPicture_.Handle(), WideText(kCarPictureControl.tooltip));
  ::SetWindowTextW(carPicture_.Handle(), WideText(AccessibleNameOf(kCarPictureControl.name)->name));
  statusBar_.Create(window_, kStatusBarId, ScaledRect(kStatusBarControl.box, dpi_),
                    Scaled(layout::kStatusPanel0Width, dpi_), font_.get());
}

void MainWindow::MakeFocusable(std::string_view name) {
  // Its label, or where none names it on screen (a maximum), a hidden one with its name.
  if (const AccessibleNameEntry* named = AccessibleNameOf(name)) {
    if (named->label) {
      for (const LabelEntry& label : kLabels)
        if (std::string_view(label.name) == named->label)
          MakeControl(WC_STATICW, WideText(label.caption), SS_LEFT | SS_NOPREFIX, 0, kLabelId, label.box);
    } else if (name != kMissionCheckBoxControl.name) {  // the check box says its own name
      // One pixel at the control's corner, hidden: it takes no room from anything shown.
      layout::Box corner{};
      for (const UpgradeFieldEntry& field : kUpgradeFields)
        if (name == field.name) corner = {field.box.x, field.box.y, 1, 1};
      const HWND hidden = MakeControl(WC_STATICW, WideText(named->name), SS_LEFT | SS_NOPREFIX, 0, kLabelId, corner);
      ::ShowWindow(hidden, SW_HIDE);
    }
  }
  for (std::size_t i = 0; i < kComboBoxes.size(); ++i) {
    if (name != kComboBoxes[i].name) continue;
    const ComboBoxEntry& entry = kComboBoxes[i];
    CompletingComboBox& box = comboBoxes_[i];
    box.Create(window_, ComboBoxId(entry.box), ScaledRect(entry.place, dpi_), Scaled(kDropDownHeight, dpi_), font_.get());
    std::vector<std::u16string> items;
    for (const char16_t* item : entry.fixedItems)
      if (item) items.emplace_back(item);
    if (!items.empty()) box.ReplaceItems(items);
    if (entry.maxTypedLength >= 0) box.SetMaxTypedLength(entry.maxTypedLength);
    AddTooltip(box.Handle(), WideText(entry.tooltip));
    AddTooltip(box.Field(), WideText(entry.tooltip));
    return;
  }
  for (std::size_t i = 0; i < kUpgradeFields.size(); ++i) {
    if (name != kUpgradeFields[i].name) continue;
    UpgradeSpinEdit& field = upgradeFields_[i];
    field.Create(window_, UpgradeFieldId(i), UpgradeFieldId(i) + kUpDownOffset, ScaledRect(kUpgradeFields[i].box, dpi_),
                 Scaled(kSpinArrowsWidth, dpi_), font_.get());
    field.SetValue(layout::kInitialUpgradeLevel);
    AddTooltip(field.Field(), WideText(kUpgradeFields[i].tooltip));
    return;
  }
  for (const ButtonEntry& entry : kButtons) {
    if (name != entry.name) continue;
    std::wstring caption = Wide(entry.boundToCommand ? EntryOf(entry.command).caption : entry.caption);
    // One caption line per line of the button.
    for (std::size_t at = caption.find(L'\n'); at != std::wstring::npos; at = caption.find(L'\n', at + 2))
      caption.insert(at, 1, L'\r');
    const HWND button = MakeControl(WC_BUTTONW, caption, BS_PUSHBUTTON | BS_MULTILINE | BS_CENTER | WS_TABSTOP, 0,
                                    ButtonId(entry.button), entry.box);
    if (*entry.tooltip) AddTooltip(button, WideText(entry.tooltip));
    buttons_.emplace_back(entry.button, button);
    return;
  }
  if (name == kSlotListControl.name) {
    slotList_.Create(window_, kSlotListId, ScaledRect(kSlotListControl.box, dpi_), font_.get(), boldFont_.get());
    // Each row has a tooltip of its own (its date and time of saving), asked for when shown.
    AddTooltip(slotList_.Handle(), LPSTR_TEXTCALLBACKW);
    ::SetWindowSubclass(slotList_.Handle(), SlotListProcedure, 1,
                        reinterpret_cast<DWORD_PTR>(new std::function<void(POINT)>([this](POINT at) {
                          const int row = slotList_.RowAt(at);
                          if (row == hoveredSlotRow_) return;
                          hoveredSlotRow_ = row;
                          if (tooltips_) ::SendMessageW(tooltips_, TTM_UPDATE, 0, 0);
                        })));
  } else if (name == kBoughtCarListControl.name) {
    boughtCarList_ = MakeControl(WC_LISTBOXW, L"", WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                                 WS_EX_CLIENTEDGE, kBoughtCarListId, kBoughtCarListControl.box);
  } else if (name == kSavedOnFieldControl.name) {
    savedOnField_ = MakeControl(WC_EDITW, WideText(kSavedOnFieldControl.text), WS_TABSTOP | ES_READONLY | ES_AUTOHSCROLL,
                                WS_EX_CLIENTEDGE, kSavedOnFieldId, kSavedOnFieldControl.box);
  } else if (name == kMissionCheckBoxControl.name) {
    missionCheckBox_ = MakeControl(WC_BUTTONW, WideText(kMissionCheckBoxControl.text), BS_AUTOCHECKBOX | WS_TABSTOP, 0,
                                   kMissionCheckBoxId, kMissionCheckBoxControl.box);
  } else {
    throw Error("No control named " + std::string(name));
  }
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

}  // namespace sw2::win32
