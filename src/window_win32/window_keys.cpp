/*
 * Turns the key names of kKeys into Win32 virtual keys with modifier flags and answers lookups
 * from that table. ParseKeys strips the modifier prefixes and leaves the rest to VirtualKeyNamed.
 * WindowAccelerators builds an accelerator list from the results, while the two other lookups
 * compare them with a key just pressed. Those two take the modifiers from GetKeyState, so they
 * belong on the thread that is handling the key message. Entries whose name does not parse are
 * passed over.
 */
#include "window_win32/window_keys.h"

#include <cstring>
#include <string_view>

#include "window_win32/control_ids.h"

namespace sw2::win32 {
namespace {

std::optional<WORD> VirtualKeyNamed(std::string_view name) {
  // The virtual-key codes of A to Z and 0 to 9 equal their ASCII codes; a lower-case letter gets
  // no value.
  if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9')))
    return static_cast<WORD>(name[0]);
  if (name == "Del") return static_cast<WORD>(VK_DELETE);
  if (name == "Menu") return static_cast<WORD>(VK_APPS);
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
    int number = 0;
    for (const char digit : name.substr(1)) {
      if (digit < '0' || digit > '9') return std::nullopt;
      number = number * 10 + (digit - '0');
    }
    // "F10" reads as 10 and gives VK_F1 + 9, which is VK_F10; "F0" and "F13" end with no value.
    if (number >= 1 && number <= 12) return static_cast<WORD>(VK_F1 + number - 1);
  }
  return std::nullopt;
}

// GetKeyState sets the top bit for a held key, which makes its result negative. The flags are
// those of ACCEL, so the result compares directly with fVirt.
BYTE ModifiersHeldNow() {
  BYTE held = 0;
  if (::GetKeyState(VK_CONTROL) < 0) held |= FCONTROL;
  if (::GetKeyState(VK_SHIFT) < 0) held |= FSHIFT;
  if (::GetKeyState(VK_MENU) < 0) held |= FALT;
  return held;
}

}  // namespace

std::optional<ACCEL> ParseKeys(const char* keys) {
  std::string_view rest(keys);
  BYTE modifiers = 0;
  for (;;) {
    if (rest.starts_with("Ctrl+")) {
      modifiers |= FCONTROL;
      rest.remove_prefix(5);
    } else if (rest.starts_with("Shift+")) {
      modifiers |= FSHIFT;
      rest.remove_prefix(6);
    } else if (rest.starts_with("Alt+")) {
      modifiers |= FALT;
      rest.remove_prefix(4);
    } else {
      break;
    }
  }
  const std::optional<WORD> key = VirtualKeyNamed(rest);
  if (!key) return std::nullopt;
  return ACCEL{static_cast<BYTE>(FVIRTKEY | modifiers), *key, 0};
}

std::vector<ACCEL> WindowAccelerators() {
  std::vector<ACCEL> accelerators;
  for (const KeyEntry& entry : kKeys) {
    if (entry.scope != KeyScope::kWindow || entry.target == KeyTarget::kFocusedListMenu) continue;
    std::optional<ACCEL> accelerator = ParseKeys(entry.keys);
    if (!accelerator) continue;
    // ParseKeys leaves cmd at 0, so the id is filled in here.
    accelerator->cmd = static_cast<WORD>(entry.target == KeyTarget::kCommand ? CommandId(entry.command)
                                                                             : ButtonKeyId(entry.button));
    accelerators.push_back(*accelerator);
  }
  return accelerators;
}

std::optional<Command> SlotListKeyCommand(WORD virtualKey) {
  for (const KeyEntry& entry : kKeys) {
    if (entry.scope != KeyScope::kSlotList || entry.target != KeyTarget::kCommand) continue;
    const std::optional<ACCEL> key = ParseKeys(entry.keys);
    // The modifiers must match exactly: with Ctrl held, an entry "Del" is not found. FVIRTKEY is
    // masked off because ModifiersHeldNow never sets it.
    if (key && key->key == virtualKey && (key->fVirt & ~FVIRTKEY) == ModifiersHeldNow()) return entry.command;
  }
  return std::nullopt;
}

bool IsFocusedListMenuKey(WORD virtualKey) {
  for (const KeyEntry& entry : kKeys) {
    if (entry.target != KeyTarget::kFocusedListMenu) continue;
    const std::optional<ACCEL> key = ParseKeys(entry.keys);
    if (key && key->key == virtualKey && (key->fVirt & ~FVIRTKEY) == ModifiersHeldNow()) return true;
  }
  return false;
}

}  // namespace sw2::win32
