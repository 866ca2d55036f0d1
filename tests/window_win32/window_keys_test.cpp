// The main window's keys as read from the editor's key table.
#include <gtest/gtest.h>

#include <algorithm>

#include "window_win32/control_ids.h"
#include "window_win32/window_keys.h"

namespace sw2::test {
namespace {

TEST(WindowKeys, KeyNamesBecomeVirtualKeysWithTheirModifiers) {
  struct Case {
    const char* keys;
    bool known;
    BYTE modifiers;
    WORD key;
  };
  const Case cases[] = {
      {"Ctrl+S", true, FCONTROL, 'S'},
      {"Shift+F10", true, FSHIFT, VK_F10},
      {"Ctrl+Alt+7", true, FCONTROL | FALT, '7'},
      {"F5", true, 0, VK_F5},
      {"F12", true, 0, VK_F12},
      {"Del", true, 0, VK_DELETE},
      {"Menu", true, 0, VK_APPS},
      {"F13", false, 0, 0},
      {"F", true, 0, 'F'},  // the letter F
      {"F0", false, 0, 0},
      {"Ctrl+", false, 0, 0},
      {"s", false, 0, 0},  // letters are named in capitals
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    const std::optional<ACCEL> parsed = win32::ParseKeys(c.keys);
    ASSERT_EQ(parsed.has_value(), c.known);
    if (!parsed) continue;
    EXPECT_EQ(parsed->fVirt, FVIRTKEY | c.modifiers);
    EXPECT_EQ(parsed->key, c.key);
  }
}

// Every key of the table that works anywhere in the window is an accelerator; the menu keys are
// Windows' own and the slot list's keys are its own.
TEST(WindowKeys, TheWindowsAcceleratorsAreTheTablesWindowKeys) {
  const std::vector<ACCEL> accelerators = win32::WindowAccelerators();
  const auto has = [&](BYTE fVirt, WORD key, int id) {
    return std::any_of(accelerators.begin(), accelerators.end(),
                       [&](const ACCEL& a) { return a.fVirt == fVirt && a.key == key && a.cmd == id; });
  };
  EXPECT_EQ(accelerators.size(), 2u);
  EXPECT_TRUE(has(FVIRTKEY | FCONTROL, 'S', win32::ButtonKeyId(Button::kPatch)));
  EXPECT_TRUE(has(FVIRTKEY, VK_F5, win32::CommandId(Command::kRefreshAll)));
  EXPECT_EQ(win32::SlotListKeyCommand(VK_DELETE), std::optional<Command>(Command::kDeleteSlot));
  EXPECT_EQ(win32::SlotListKeyCommand(VK_F5), std::nullopt);
  // With no modifier held: the menu key opens a list's menu, F10 alone does not.
  EXPECT_TRUE(win32::IsFocusedListMenuKey(VK_APPS));
  EXPECT_FALSE(win32::IsFocusedListMenuKey(VK_F10));
}

}  // namespace
}  // namespace sw2::test
