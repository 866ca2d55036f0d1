#include "savegame/auto_backup.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

#include "savegame/file_bytes.h"

namespace sw2 {
namespace {

constexpr std::string_view kAutoMark = ".auto-";

// True for exactly "<savegame name>.auto-" followed by the 15-character stamp "dddddddd-dddddd",
// so that no file the user named, and no button backup, ever looks like one of ours.
bool IsAutomaticCopyOf(const std::string& savegameName, const std::string& name) {
  const std::string prefix = savegameName + std::string(kAutoMark);
  if (name.size() != prefix.size() + 15 || name.compare(0, prefix.size(), prefix) != 0) return false;
  for (std::size_t i = 0; i < 15; ++i) {
    const char c = name[prefix.size() + i];
    if (i == 8 ? c != '-' : (c < '0' || c > '9')) return false;
  }
  return true;
}

// The key that identifies a savegame however its path was spelled.
std::string Identity(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(path, ec);
  return ec ? std::filesystem::path(path).lexically_normal().string() : canonical.string();
}

}  // namespace

AutoBackup::AutoBackup(Clock clock, std::size_t keep) : clock_(std::move(clock)), keep_(std::max<std::size_t>(keep, 1)) {}

void AutoBackup::BeforeChange(const std::string& savegamePath) {
  const std::string key = Identity(savegamePath);
  if (done_.count(key) != 0) return;
  struct stat info {};
  if (::stat(savegamePath.c_str(), &info) != 0 && errno == ENOENT) return;

  const std::filesystem::path savegame(savegamePath);
  const std::string name = savegame.filename().string();
  const std::string copyName = name + std::string(kAutoMark) + detail::TimeStampText(clock_());
  detail::CopyFile(savegamePath, (savegame.parent_path() / copyName).string());
  done_.insert(key);

  std::vector<std::string> copies;
  std::error_code ec;
  const std::filesystem::path folder = savegame.has_parent_path() ? savegame.parent_path() : ".";
  for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (entry != copyName && IsAutomaticCopyOf(name, entry)) copies.push_back(entry);
  }
  // The copy just made stays even when the clock was turned back (as at the end of summer
  // time) and its stamp sorts before older ones: it is the one that protects this change.
  // Same width, same prefix: the names sort as their stamps do.
  std::sort(copies.begin(), copies.end());
  for (std::size_t i = 0; i + keep_ <= copies.size(); ++i) {
    std::filesystem::remove(folder / copies[i], ec);  // a copy too many is better than a failed change
  }
}

}  // namespace sw2
