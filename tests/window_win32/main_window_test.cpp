// The Win32 main window on Wine's X server: its layout at the monitor's DPI, a loaded slot in
// its controls, a patch typed into the real controls, its keys, and Start Game for the installs
// the game search finds in the registry.
#include "window_win32/main_window.h"

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "catalogue/catalogue.h"
#include "editor/command_table.h"
#include "editor/control_table.h"
#include "editor/main_window_layout.h"
#include "platform/path_text.h"
#include "savegame/slot.h"
#include "savegame/slot_record.h"
#include "support/fake_environment.h"
#include "support/registry_key.h"
#include "window_test_support.h"
#include "window_win32/control_ids.h"
#include "window_win32/dialogs/dialog_text.h"
#include "window_win32/dpi_layout.h"
#include "window_win32/dialogs/modal_dialog.h"

namespace sw2 {
namespace {

using test::RecordingDialogs;
using test::WindowInstallation;
using win32::MainWindow;

std::wstring TextOf(HWND control) { return win32::WindowText(control); }

RECT ClientPlaceOf(HWND control) {
  RECT box{};
  ::GetWindowRect(control, &box);
  ::MapWindowPoints(HWND_DESKTOP, ::GetParent(control), reinterpret_cast<POINT*>(&box), 2);
  return box;
}

std::vector<Slot> SlotsIn(const std::string& savegame) {
  const test::Bytes bytes = test::ReadFile(savegame);
  std::vector<Slot> slots;
  for (std::size_t at = 0; at + SlotRecordSize <= bytes.size(); at += SlotRecordSize)
    slots.emplace_back(std::span(bytes).subspan(at, SlotRecordSize));
  return slots;
}

// The edit field of a drop-down box.
HWND FieldOf(HWND box) {
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  return ::GetComboBoxInfo(box, &info) ? info.hwndItem : nullptr;
}

// Types `text` into `field` as the keyboard would, one character at a time.
void Type(HWND field, const std::wstring& text) {
  for (const wchar_t c : text) ::SendMessageW(field, WM_CHAR, c, 1);
}

class MainWindowTest : public ::testing::Test {
 protected:
  std::unique_ptr<MainWindow> OpenWindow(win32::ShellLauncher launcher = {}, EnvironmentLookup environment = {}) {
    win32::WindowServices services;
    services.makeDialogs = [this](HWND) { return std::make_unique<RecordingDialogs>(shown_, askAnswer_); };
    services.editor.executableFolder = installation_.exeFolder();
    services.quitOnClose = false;
    services.editor.startProgram = std::move(launcher);
    services.editor.environment = std::move(environment);
    auto window = std::make_unique<MainWindow>(std::move(services));
    window->Show();
    return window;
  }

  // Opens the window and waits until it shows slot 1.
  std::unique_ptr<MainWindow> OpenOnSlotOne(win32::ShellLauncher launcher = {}, EnvironmentLookup environment = {}) {
    auto window = OpenWindow(std::move(launcher), std::move(environment));
    EXPECT_TRUE(test::PumpUntil(*window, [&] { return window->Editor().CurrentSlot() == 1; }))
        << "slot 1 was never loaded";
    return window;
  }

  HWND Control(const MainWindow& window, int id) const { return ::GetDlgItem(window.Handle(), id); }
  HWND ButtonOf(const MainWindow& window, Button button) const { return Control(window, win32::ButtonId(button)); }

  std::vector<std::string> ShownKinds() const {
    std::vector<std::string> kinds;
    for (const auto& dialog : shown_) kinds.push_back(dialog.kind);
    return kinds;
  }

  WindowInstallation installation_;
  std::vector<RecordingDialogs::Shown> shown_;
  bool askAnswer_ = false;  // the answer to every Yes/No question
};

TEST_F(MainWindowTest, OpensWithItsTitleAndLayoutAt96Dpi) {
  installation_.PointConfigAtGame();
  auto window = OpenWindow();
  ASSERT_EQ(::GetDpiForWindow(window->Handle()), 96u) << "the leg's screen is not at 96 dpi";
  // Before the start fills them (behind the first dialogs of a first start), the boxes and the
  // date field are empty: a control's own name is never shown.
  for (const EditorBox box : {EditorBox::kMoney, EditorBox::kCar, EditorBox::kRace, EditorBox::kDifficulty})
    EXPECT_EQ(TextOf(FieldOf(Control(*window, win32::ComboBoxId(box)))), L"");
  EXPECT_EQ(TextOf(Control(*window, win32::kSavedOnFieldId)), L"");
  EXPECT_EQ(TextOf(window->Handle()), L"Slotwright 2 v" + test::Widen(SW2_PROJECT_VERSION));
  RECT client{};
  ASSERT_TRUE(::GetClientRect(window->Handle(), &client));
  EXPECT_EQ(client.right, layout::kClientWidth);
  EXPECT_EQ(client.bottom, layout::kClientHeight);
  // Every control the window made lies inside the client area, and no two of them overlap
  // (the fixed layout puts the 17-pixel "Mission enabled" box one pixel row into the race box).
  std::vector<std::pair<HWND, RECT>> placed;
  for (HWND child = ::GetWindow(window->Handle(), GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    placed.emplace_back(child, ClientPlaceOf(child));
  ASSERT_GE(placed.size(), 30u);
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const auto& [control, place] = placed[i];
    const int id = ::GetDlgCtrlID(control);
    EXPECT_TRUE(place.left >= 0 && place.top >= 0 && place.right <= client.right && place.bottom <= client.bottom)
        << "control " << id;
    for (std::size_t j = i + 1; j < placed.size(); ++j) {
      RECT common{};
      if (!::IntersectRect(&common, &place, &placed[j].second)) continue;
      EXPECT_TRUE(common.right - common.left <= 1 || common.bottom - common.top <= 1)
          << "control " << id << " overlaps control " << ::GetDlgCtrlID(placed[j].first);
    }
  }
  // The arrows of an upgrade field stand right of its field.
  const RECT armorArrows = ClientPlaceOf(Control(*window, win32::kArmorEditId + win32::kUpDownOffset));
  EXPECT_EQ(ClientPlaceOf(Control(*window, win32::kArmorEditId)).right, armorArrows.left);
  EXPECT_TRUE(::IsWindowVisible(window->Handle()));
}

TEST_F(MainWindowTest, ShowsTheLoadedSlotInItsControls) {
  installation_.PointConfigAtGame();
  auto window = OpenOnSlotOne();
  const std::vector<Slot> slots = SlotsIn(installation_.savegame());
  ASSERT_GE(slots.size(), 2u);
  const Slot& slot = slots.front();
  const std::vector<std::u16string> cars = LoadCatalogue("Cars");

  EXPECT_EQ(::SendMessageW(Control(*window, win32::kSlotListId), LB_GETCOUNT, 0, 0), static_cast<LRESULT>(slots.size()));
  EXPECT_EQ(::SendMessageW(Control(*window, win32::kSlotListId), LB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(win32::Utf16(window->Slots().TooltipOf(0)), window->Slots().Rows().Row(0).tooltip);
  EXPECT_EQ(TextOf(Control(*window, win32::kMoneyBoxId)), std::to_wstring(slot.Money()));
  EXPECT_EQ(TextOf(Control(*window, win32::kCarBoxId)), win32::Wide(cars.at(slot.CurrentCar() & 0xFF)));
  EXPECT_EQ(TextOf(Control(*window, win32::kDifficultyBoxId)),
            win32::Wide(layout::kDifficultyItems.at(static_cast<std::size_t>(slot.Difficulty()))));
  EXPECT_EQ(TextOf(Control(*window, win32::kSavedOnFieldId)), win32::Wide(slot.SavedDate() + u" " + slot.SavedTime()));
  EXPECT_EQ(TextOf(Control(*window, win32::kArmorEditId)), std::to_wstring(slot.LevelValue(Level::kArmor) & 0xFF));
  EXPECT_EQ(TextOf(Control(*window, win32::kOffenseMaxEditId)),
            std::to_wstring(slot.LevelValue(Level::kOffenseMax) & 0xFF));
  EXPECT_EQ(::SendMessageW(Control(*window, win32::kBoughtCarListId), LB_GETCOUNT, 0, 0),
            std::min<LRESULT>(slot.BoughtCarCount(), 60));
  EXPECT_EQ(TextOf(Control(*window, win32::kBoughtCarCountId)), std::to_wstring(slot.BoughtCarCount()));
  EXPECT_EQ(::SendMessageW(Control(*window, win32::kMissionCheckBoxId), BM_GETCHECK, 0, 0) == BST_CHECKED,
            window->MissionTicked());
  // Both pictures, at the inside of their panels: the size they are stored in.
  ASSERT_TRUE(window->RacePicture().HasPicture());
  EXPECT_EQ(window->RacePicture().Picture()->width, layout::kPreviewWidth);
  EXPECT_EQ(window->RacePicture().Picture()->height, layout::kPreviewHeight);
  EXPECT_EQ(window->CarPicture().HasPicture(), (slot.CurrentCar() & 0xFF) != 39);
  // The status bar: the state, and the savegame's path, shortened in its middle if need be.
  EXPECT_EQ(window->StatusBar().ShownText(0), L"Ready...");
  // The savegame's path as the editor found it on the disk (DATA, as the game wrote it).
  const std::wstring path = window->StatusBar().PanelText(1);
  EXPECT_EQ(::CompareStringOrdinal(path.c_str(), -1, test::Widen(installation_.savegame()).c_str(), -1, TRUE), CSTR_EQUAL)
      << test::Narrow(path);
  const std::wstring shownPath = window->StatusBar().ShownText(1);
  EXPECT_TRUE(shownPath.ends_with(L"savedgames.ars")) << test::Narrow(shownPath);
  // The loaded slot's summary is the editor's; no control holds it.
  const std::wstring summary = win32::Wide(window->Editor().InformationMemo());
  EXPECT_NE(summary.find(L"Money   : " + std::to_wstring(slot.Money()) + L"\n"), std::wstring::npos) << test::Narrow(summary);
  EXPECT_TRUE(ShownKinds().empty()) << ShownKinds().front() << ": " << test::Narrow(win32::Wide(shown_.front().text));
}

// Dragged to a screen of another DPI, the window lays every control out anew at that DPI, the
// controls made at their places at start-up included, and back again without drifting.
TEST_F(MainWindowTest, FollowsAMoveToAScreenOfAnotherDpi) {
  installation_.PointConfigAtGame();
  auto window = OpenOnSlotOne();
  const auto expectLaidOutAt = [&](int dpi) {
    SCOPED_TRACE(dpi);
    const auto scaled = [dpi](int pixels) { return ::MulDiv(pixels, dpi, 96); };
    const auto expectAt = [&](HWND control, const layout::Box& box, const char* what) {
      const RECT place = ClientPlaceOf(control);
      const RECT wanted = win32::ScaledRect(box, static_cast<UINT>(dpi));
      EXPECT_EQ(place.left, wanted.left) << what;
      EXPECT_EQ(place.top, wanted.top) << what;
      EXPECT_EQ(place.right, wanted.right) << what;
    };
    expectAt(ButtonOf(*window, Button::kPatch), layout::kPatchButton, "Patch");
    expectAt(Control(*window, win32::kSlotListId), layout::kSlotList, "slot list");
    expectAt(Control(*window, win32::kMoneyBoxId), layout::kMoneyBox, "money box");
    expectAt(Control(*window, win32::kRacePictureId), layout::kRacePicture, "race picture");
    expectAt(Control(*window, win32::kStatusBarId), layout::kStatusBar, "status bar");
    const RECT arrows = ClientPlaceOf(Control(*window, win32::kArmorEditId + win32::kUpDownOffset));
    EXPECT_EQ(arrows.right, win32::ScaledRect(layout::kArmorEdit, static_cast<UINT>(dpi)).right) << "armor arrows";
    EXPECT_EQ(ClientPlaceOf(Control(*window, win32::kArmorEditId)).right, arrows.left) << "armor field";
    // The picture is scaled anew (by WIC) to the panel's inside.
    ASSERT_TRUE(window->RacePicture().HasPicture());
    EXPECT_EQ(window->RacePicture().Picture()->width, scaled(layout::kRacePicture.width) - 2);
  };
  const auto moveToDpi = [&](int dpi, POINT at) {
    const RECT suggested{at.x, at.y, at.x + ::MulDiv(700, dpi, 96), at.y + ::MulDiv(520, dpi, 96)};
    ::SendMessageW(window->Handle(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    RECT frame{};
    ::GetWindowRect(window->Handle(), &frame);
    EXPECT_EQ(frame.left, at.x);
    EXPECT_EQ(frame.top, at.y);
  };
  expectLaidOutAt(96);
  moveToDpi(144, {40, 30});
  expectLaidOutAt(144);
  moveToDpi(96, {60, 50});
  expectLaidOutAt(96);
}

// Shift+F10 and the menu key open the focused list's own menu, as a right click does, once per
// press, as the message loop hands the keys over.
TEST_F(MainWindowTest, TheKeyboardOpensTheFocusedListsMenu) {
  installation_.PointConfigAtGame();
  auto window = OpenOnSlotOne();
  // Each menu that opens is noted by its first entry and closed again at once.
  static std::vector<UINT> opened;
  opened.clear();
  const SUBCLASSPROC noteMenus = [](HWND handle, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                    DWORD_PTR) -> LRESULT {
    if (message == WM_INITMENUPOPUP) {
      opened.push_back(::GetMenuItemID(reinterpret_cast<HMENU>(wParam), 0));
      ::PostMessageW(handle, WM_CANCELMODE, 0, 0);  // taken by the menu's own loop, which closes
    }
    return ::DefSubclassProc(handle, message, wParam, lParam);
  };
  ASSERT_TRUE(::SetWindowSubclass(window->Handle(), noteMenus, 1, 0));
  // The key goes down with Shift held or not, Shift is let go, then the key.
  const auto press = [&](HWND control, WORD key, bool shift) {
    BYTE keys[256];
    ::GetKeyboardState(keys);
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    ::SetKeyboardState(keys);
    const UINT down = key == VK_F10 ? WM_SYSKEYDOWN : WM_KEYDOWN;  // F10 is a system key
    MSG message{control, down, key, 1, 0, {}};
    if (!window->TranslateKeys(message)) ::DispatchMessageW(&message);
    keys[VK_SHIFT] = 0;
    ::SetKeyboardState(keys);
    message = MSG{control, down + 1, key, static_cast<LPARAM>(0xC0000001), 0, {}};  // its release
    if (!window->TranslateKeys(message)) ::DispatchMessageW(&message);
  };
  const UINT slotMenu = static_cast<UINT>(win32::CommandId(Command::kRenamePlayer));
  const UINT boughtCarMenu = static_cast<UINT>(win32::CommandId(Command::kResetToEagleOnly));
  press(Control(*window, win32::kSlotListId), VK_F10, true);
  press(Control(*window, win32::kSlotListId), VK_APPS, false);
  press(Control(*window, win32::kBoughtCarListId), VK_F10, true);
  press(Control(*window, win32::kBoughtCarListId), VK_APPS, false);
  press(Control(*window, win32::kSlotListId), VK_F9, true);  // no key of a menu
  EXPECT_EQ(opened, (std::vector<UINT>{slotMenu, slotMenu, boughtCarMenu, boughtCarMenu}));
  ::RemoveWindowSubclass(window->Handle(), noteMenus, 1);
}

// A player's edit made in the real controls, the way the keyboard and mouse make it, and
// written by the Patch button.
// The game saves while the window idles: the message loop waits for the watch on the
// savegame's folder beside the messages, and the new row shows without Refresh all.
TEST_F(MainWindowTest, TheGamesSaveShowsByItself) {
  installation_.PointConfigAtGame();
  auto window = OpenOnSlotOne();
  const int before = window->Slots().Rows().Count();
  const test::Bytes bytes = test::ReadFile(installation_.savegame());
  {
    std::ofstream file(PathFromUtf8(installation_.savegame()), std::ios::binary | std::ios::app);
    file.write(reinterpret_cast<const char*>(bytes.data()), SlotRecordSize);  // the first record once more
  }
  EXPECT_TRUE(test::PumpUntil(*window, [&] { return window->Slots().Rows().Count() == before + 1; }))
      << "the new save never showed";
  EXPECT_EQ(window->StatusBar().PanelText(0).rfind(L"The game saved: slot " + std::to_wstring(before + 1) + L" > ", 0), 0u);
  EXPECT_EQ(window->Editor().CurrentSlot(), 1);
  EXPECT_TRUE(shown_.empty());
}

// A screen reader names a control after the label made just before it: every field's label
// comes right before it, a maximum has a hidden label with its name, and the pictures carry
// their names as their window text.
TEST_F(MainWindowTest, EachFieldComesRightAfterTheLabelThatNamesIt) {
  installation_.PointConfigAtGame();
  auto window = OpenWindow();
  std::map<std::string, HWND> controls{{"SlotListBox", Control(*window, win32::kSlotListId)},
                                       {"ListBoxBoughtCars", Control(*window, win32::kBoughtCarListId)},
                                       {"EditDateTimeGameSaved", Control(*window, win32::kSavedOnFieldId)},
                                       {"MissionEnabledCheckBox", Control(*window, win32::kMissionCheckBoxId)},
                                       {"RaceImage", Control(*window, win32::kRacePictureId)},
                                       {"CarDisplayer", Control(*window, win32::kCarPictureId)}};
  for (const ComboBoxEntry& box : kComboBoxes) controls[box.name] = Control(*window, win32::ComboBoxId(box.box));
  for (std::size_t i = 0; i < kUpgradeFields.size(); ++i)
    controls[kUpgradeFields[i].name] = Control(*window, win32::UpgradeFieldId(i));
  for (const AccessibleNameEntry& entry : kAccessibleNames) {
    SCOPED_TRACE(entry.control);
    const HWND control = controls.at(entry.control);
    ASSERT_TRUE(control);
    const std::wstring name = win32::Wide(entry.name);
    if (std::string_view(entry.control) == "RaceImage" || std::string_view(entry.control) == "CarDisplayer" ||
        std::string_view(entry.control) == "MissionEnabledCheckBox") {
      EXPECT_EQ(TextOf(control), name);
      continue;
    }
    const HWND label = ::GetWindow(control, GW_HWNDPREV);
    ASSERT_TRUE(label);
    wchar_t className[32] = L"";
    ::GetClassNameW(label, className, 32);
    EXPECT_EQ(std::wstring(className).substr(0, 6) == L"Static" || std::wstring(className).substr(0, 6) == L"STATIC", true)
        << "a window of another class comes before it";
    // The label's caption, without the " : " after it.
    std::wstring caption = TextOf(label);
    while (!caption.empty() && (caption.back() == L' ' || caption.back() == L':')) caption.pop_back();
    EXPECT_EQ(caption, name);
    EXPECT_EQ(::IsWindowVisible(label) != FALSE, entry.label != nullptr);
  }
}

// After another window had the activation (a dialog, a message box), the control that had the
// focus has it again, and the slot list when none had it: the keys work without a Tab first.
TEST_F(MainWindowTest, TheFocusComesBackWhenTheWindowIsActivatedAgain) {
  installation_.PointConfigAtGame();
  auto window = OpenOnSlotOne();
  const HWND money = FieldOf(Control(*window, win32::ComboBoxId(EditorBox::kMoney)));
  const HWND slotList = Control(*window, win32::kSlotListId);
  for (const HWND focused : {money, slotList}) {
    ASSERT_TRUE(::SetActiveWindow(window->Handle()) || ::GetActiveWindow() == window->Handle());
    ::SetFocus(focused);
    ASSERT_EQ(::GetFocus(), focused);
    const HWND other = ::CreateWindowExW(0, L"STATIC", L"a dialog", WS_POPUP | WS_VISIBLE, 0, 0, 100, 50,
                                         window->Handle(), nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(other);
    ::SetActiveWindow(other);
    ::SetFocus(other);
    EXPECT_TRUE(test::PumpUntil(*window, [&] { return ::GetFocus() != focused; }));
    // Closing it gives the activation back to the main window.
    ::DestroyWindow(other);
    ::SetActiveWindow(window->Handle());
    EXPECT_TRUE(test::PumpUntil(*window, [&] { return ::GetFocus() == focused; })) << "focus is on " << ::GetFocus();
  }
}

// A box whose text is marked (a pick, a completion) drops the mark when the focus leaves it.
TEST_F(MainWindowTest, ABoxLeftByTheFocusShowsNoMarkedText) {
  installation_.PointConfigAtGame();
  auto window = OpenOnSlotOne();
  const HWND box = Control(*window, win32::ComboBoxId(EditorBox::kMoney));
  ::SetFocus(FieldOf(box));
  ::SendMessageW(box, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
  DWORD start = 0, end = 0;
  ::SendMessageW(box, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  ASSERT_LT(start, end) << "nothing marked to begin with";
  ::SetFocus(Control(*window, win32::kSlotListId));
  EXPECT_TRUE(test::PumpUntil(*window, [&] {
    ::SendMessageW(box, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return start == end;
  })) << start << ".." << end;
}

TEST_F(MainWindowTest, PatchTypedIntoTheControlsChangesTheFile) {
  installation_.PointConfigAtGame();
  auto window = OpenOnSlotOne();
  const std::vector<Slot> before = SlotsIn(installation_.savegame());

  // Money: the whole text marked, "2" completes to the first item beginning with it.
  const HWND money = Control(*window, win32::kMoneyBoxId);
  ::SetFocus(FieldOf(money));
  ::SendMessageW(money, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
  Type(FieldOf(money), L"2");
  EXPECT_EQ(TextOf(money), L"2130706432");

  // Car: typed "05" completes to that car, which the editor follows (its picture shows).
  const HWND car = Control(*window, win32::kCarBoxId);
  ::SetFocus(FieldOf(car));  // the player typing there has the focus there
  ::SendMessageW(car, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
  Type(FieldOf(car), L"05");
  EXPECT_EQ(TextOf(car), L"05 Lamb O'Genie");
  EXPECT_EQ(window->Editor().SelectedCarNumber(), 5);
  EXPECT_EQ(window->CarPicture().PictureName(), "Car05");

  // Armor: one click on the upper arrow, which steps past any range.
  const HWND arrows = Control(*window, win32::kArmorEditId + win32::kUpDownOffset);
  RECT arrowsBox{};
  ::GetClientRect(arrows, &arrowsBox);
  const LPARAM upper = MAKELPARAM(arrowsBox.right / 2, arrowsBox.bottom / 4);
  ::SendMessageW(arrows, WM_LBUTTONDOWN, MK_LBUTTON, upper);
  ::SendMessageW(arrows, WM_LBUTTONUP, 0, upper);
  const int armor = (before.front().LevelValue(Level::kArmor) & 0xFF) + 1;
  EXPECT_EQ(TextOf(Control(*window, win32::kArmorEditId)), std::to_wstring(armor));

  ::SendMessageW(ButtonOf(*window, Button::kPatch), BM_CLICK, 0, 0);
  test::PumpUntil(*window, [] { return true; });

  const std::vector<Slot> after = SlotsIn(installation_.savegame());
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after.front().Money(), 2130706432);
  EXPECT_EQ(after.front().CurrentCar(), 5);
  EXPECT_EQ(after.front().LevelValue(Level::kArmor), armor);
  for (std::size_t i = 1; i < after.size(); ++i) EXPECT_EQ(after[i].bytes(), before[i].bytes()) << "slot " << i + 1;
  EXPECT_TRUE(ShownKinds().empty()) << ShownKinds().front() << ": " << test::Narrow(win32::Wide(shown_.front().text));
}

// Tab visits the controls in the reading order of the layout, buttons included; F5 is
// "Refresh all" (which first settles the edit), Delete in the slot list asks to delete, Ctrl+S
// presses Patch.
TEST_F(MainWindowTest, KeysFollowTheLayoutAndReachTheirCommands) {
  installation_.PointConfigAtGame();
  auto window = OpenOnSlotOne();
  const HWND main = window->Handle();
  const auto field = [&](int id) { return Control(*window, id); };
  // Every control that takes the focus, in the reading order of its place: top to bottom
  // (controls whose tops lie within a few pixels of each other are one row), each row left to
  // right.
  std::vector<HWND> order;
  for (HWND child = ::GetWindow(main, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
    if (::GetWindowLongPtrW(child, GWL_STYLE) & WS_TABSTOP) order.push_back(child);
  ASSERT_EQ(order.size(), layout::kTabOrder.size());
  std::stable_sort(order.begin(), order.end(), [](HWND a, HWND b) {
    const RECT first = ClientPlaceOf(a);
    const RECT second = ClientPlaceOf(b);
    if (std::abs(first.top - second.top) > 4) return first.top < second.top;
    return first.left < second.left;
  });
  EXPECT_EQ(order.front(), field(win32::kSlotListId));
  EXPECT_EQ(order.back(), ButtonOf(*window, Button::kImport));
  HWND at = order.front();
  for (std::size_t i = 1; i <= order.size(); ++i) {
    at = ::GetNextDlgTabItem(main, at, FALSE);
    EXPECT_EQ(at, order[i % order.size()]) << "after tab stop " << i;
  }

  const std::wstring loadedMoney = TextOf(field(win32::kMoneyBoxId));
  ::SetWindowTextW(field(win32::kMoneyBoxId), L"777");
  MSG f5{};
  f5.hwnd = main;
  f5.message = WM_KEYDOWN;
  f5.wParam = VK_F5;
  f5.lParam = 1;
  EXPECT_TRUE(window->TranslateKeys(f5));
  EXPECT_EQ(ShownKinds(), std::vector<std::string>{"unpatched"});  // answered Discard: slot 1 is loaded again
  EXPECT_EQ(TextOf(field(win32::kMoneyBoxId)), loadedMoney);

  // Delete goes ahead once the question (if any) is answered Yes.
  const std::vector<Slot> before = SlotsIn(installation_.savegame());
  askAnswer_ = true;
  ::SendMessageW(field(win32::kSlotListId), WM_KEYDOWN, VK_DELETE, 1);
  const std::vector<Slot> after = SlotsIn(installation_.savegame());
  ASSERT_EQ(after.size(), before.size() - 1);
  EXPECT_EQ(after.front().bytes(), before[1].bytes());

  // Ctrl+S with the Control key held in this thread's key state, as TranslateAccelerator reads it.
  ::SetWindowTextW(field(win32::kMoneyBoxId), L"12345");
  BYTE keyState[256]{};
  ASSERT_TRUE(::GetKeyboardState(keyState));
  keyState[VK_CONTROL] |= 0x80;
  ::SetKeyboardState(keyState);
  MSG ctrlS{};
  ctrlS.hwnd = main;
  ctrlS.message = WM_KEYDOWN;
  ctrlS.wParam = 'S';
  ctrlS.lParam = 1;
  const bool translated = window->TranslateKeys(ctrlS);
  keyState[VK_CONTROL] &= static_cast<BYTE>(~0x80);
  ::SetKeyboardState(keyState);
  EXPECT_TRUE(translated);
  EXPECT_EQ(SlotsIn(installation_.savegame()).front().Money(), 12345);
}

// Start Game for the install the game search finds: Steam's through its address, GOG's through
// its executable in its folder. The installs are entered in the registry as their installers
// leave them.
TEST_F(MainWindowTest, StartGameStartsTheInstallFoundInTheRegistry) {
  struct Case {
    const char* store;
    std::string folder;  // the game folder, below the scratch folder
  };
  for (const Case& c : {Case{"Steam", "Steam\\steamapps\\common\\Carmageddon2\\"}, Case{"GOG", "GOG Games\\Carmageddon 2\\"}}) {
    SCOPED_TRACE(c.store);
    test::ScratchDir scratch;
    test::WrittenKey steamKey(HKEY_CURRENT_USER, L"Software\\Valve\\Steam");
    test::WrittenKey gogKey(HKEY_LOCAL_MACHINE, L"SOFTWARE\\WOW6432Node\\GOG.com\\Games");
    test::WrittenKey gog64Key(HKEY_LOCAL_MACHINE, L"SOFTWARE\\GOG.com\\Games");
    if (steamKey.existed() || gogKey.existed() || gog64Key.existed())
      GTEST_SKIP() << "this Wine prefix has Steam or GOG registry entries of its own; the test leaves them alone";

    const std::string game = scratch / c.folder;
    test::CreateFolders(game + "DATA");
    test::WriteFile(game + "CARMA2.EXE", {});
    test::WriteFile(game + "DATA\\savedgames.ars", MakeDemoSavegame());
    if (std::string(c.store) == "Steam") {
      const std::string steam = scratch / "Steam";
      std::string root = steam;  // as Valve writes it: each '\' doubled
      for (std::size_t at = root.find('\\'); at != std::string::npos; at = root.find('\\', at + 2)) root.insert(at, 1, '\\');
      const std::string libraries = "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + root + "\"\n\t}\n}\n";
      test::WriteFile(steam + "\\steamapps\\libraryfolders.vdf", test::Bytes(libraries.begin(), libraries.end()));
      const std::string manifest = "\"AppState\"\n{\n\t\"appid\"\t\t\"282030\"\n\t\"installdir\"\t\t\"Carmageddon2\"\n}\n";
      test::WriteFile(steam + "\\steamapps\\appmanifest_282030.acf", test::Bytes(manifest.begin(), manifest.end()));
      steamKey.SetText(L"", L"SteamPath", steam);
    } else {
      gogKey.SetText(L"1079721453", L"path", game.substr(0, game.size() - 1));
    }
    // An empty config.ini: portable, and no game folder yet, so the editor searches.
    installation_.WriteConfig("");
    test::CreateFolders(scratch / "Program Files (x86)");
    std::vector<ProgramStart> started;
    auto window = OpenOnSlotOne(
        [&](const ProgramStart& start) {
          started.push_back(start);
          return kShellOpenStarted;
        },
        test::FakeEnvironment({{"ProgramFiles(x86)", scratch / "Program Files (x86)"},
                               {"ProgramFiles", scratch / "Program Files (x86)"},
                               {"SystemDrive", "Q:"}}));
    EXPECT_EQ(window->Editor().GamePath(), game);
    EXPECT_EQ(window->StatusBar().PanelText(0), test::Widen("Game found: " + game + " (" + c.store + ")"));

    ::SendMessageW(ButtonOf(*window, Button::kStartGame), BM_CLICK, 0, 0);
    ASSERT_EQ(started.size(), 1u);
    const std::string expected = std::string(c.store) == "Steam" ? "steam://rungameid/282030" : game + "CARMA2.EXE";
    EXPECT_EQ(started.front().program, expected);
    EXPECT_EQ(started.front().workingFolder, game);
    EXPECT_TRUE(ShownKinds().empty()) << ShownKinds().front() << ": " << test::Narrow(win32::Wide(shown_.front().text));
    window.reset();
    shown_.clear();
  }
}

// The window on a screen at 144 dpi (the leg's Wine told so before the program starts): the
// client area, the controls and the pictures at one and a half times their 96-dpi size.
TEST(MainWindowAtDpi, LaysOutAt144Dpi) {
  WindowInstallation installation;
  installation.PointConfigAtGame();
  const std::string report = installation.root / "report.txt";
  {
    const HKEY desktop = [] {
      HKEY key = nullptr;
      ::RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key,
                        nullptr);
      return key;
    }();
    ASSERT_NE(desktop, nullptr);
    DWORD before = 96;
    DWORD size = sizeof before;
    const bool had = ::RegQueryValueExW(desktop, L"LogPixels", nullptr, nullptr, reinterpret_cast<BYTE*>(&before), &size) ==
                     ERROR_SUCCESS;
    const DWORD dpi = 144;
    ASSERT_EQ(::RegSetValueExW(desktop, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi),
              ERROR_SUCCESS);
    test::ChildProcess child({test::ProgramFolder() + "sw2_window_report.exe", installation.exeFolder(), report});
    const bool ended = child.Wait(std::chrono::seconds(120));
    if (had) {
      ::RegSetValueExW(desktop, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&before), sizeof before);
    } else {
      ::RegDeleteValueW(desktop, L"LogPixels");
    }
    ::RegCloseKey(desktop);
    ASSERT_TRUE(ended) << "the window never showed slot 1";
    ASSERT_EQ(child.ExitCode(), 0u);
  }
  std::ifstream in(report);
  std::string key;
  std::map<std::string, int> values;
  for (int value = 0; in >> key >> value;) values[key] = value;
  const auto at144 = [](int pixels) { return ::MulDiv(pixels, 144, 96); };
  EXPECT_EQ(values["dpi"], 144);
  EXPECT_EQ(values["clientWidth"], at144(layout::kClientWidth));
  EXPECT_EQ(values["clientHeight"], at144(layout::kClientHeight));
  EXPECT_EQ(values["patchLeft"], at144(layout::kPatchButton.x));
  EXPECT_EQ(values["patchTop"], at144(layout::kPatchButton.y));
  EXPECT_EQ(values["patchWidth"], at144(layout::kPatchButton.width));
  EXPECT_EQ(values["patchHeight"], at144(layout::kPatchButton.height));
  // The pictures are scaled by WIC to the panel's inside, not stretched by the blit.
  EXPECT_EQ(values["racePictureWidth"], at144(layout::kRacePicture.width) - 2);
  EXPECT_EQ(values["racePictureHeight"], at144(layout::kRacePicture.height) - 2);
  // The message font grew with the screen.
  EXPECT_GT(values["fontHeight"], 0);
  EXPECT_GT(values["fontHeight"], values["fontHeightAt96"] * 5 / 4);
}

}  // namespace
}  // namespace sw2
