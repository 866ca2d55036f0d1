#pragma once
// Reading the Windows registry where players' installers and Steam record where games are.
// Read-only: the editor never writes the registry. Windows builds only.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace sw2::windows {

// The registry roots the game search reads: the player's own (HKEY_CURRENT_USER) and the
// computer's (HKEY_LOCAL_MACHINE).
enum class RegistryRoot { kCurrentUser, kLocalMachine };

// A key below a root, its path written with '\' ("SOFTWARE\WOW6432Node\GOG.com\Games").
struct RegistryKey {
  RegistryRoot root = RegistryRoot::kCurrentUser;
  std::string path;
};

// The text of the value `valueName` of `key` (REG_SZ, or REG_EXPAND_SZ with its variables
// expanded), as UTF-8; nothing when the key or value is missing, is of another type or
// cannot be read. The key is read in the 64-bit view, so WOW6432Node is reached by its name.
std::optional<std::string> ReadRegistryText(const RegistryKey& key, const std::string& valueName);

// The names of the keys directly below `key`, in the registry's order, at most `maxCount`
// of them; empty when the key is missing.
std::vector<std::string> RegistrySubkeyNames(const RegistryKey& key, std::size_t maxCount);

}  // namespace sw2::windows
