#include "savegame/auto_backup.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/file_handle.h"
#include "platform/path_text.h"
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
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(PathFromUtf8(path), ec);
  return Utf8FromPath(ec ? PathFromUtf8(path).lexically_normal() : canonical);
}

}  // namespace

AutoBackup::AutoBackup(Clock clock, std::size_t keep) : clock_(std::move(clock)), keep_(std::max<std::size_t>(keep, 1)) {}

void AutoBackup::BeforeChange(const std::string& savegamePath) {
  const std::string key = Identity(savegamePath);
  if (done_.count(key) != 0) return;
  if (!FileHandle::OpenIfPresent(savegamePath, FileAccess::kReadOnly)) return;

  const std::filesystem::path savegame = PathFromUtf8(savegamePath);
  const std::string name = Utf8FromPath(savegame.filename());
  const std::string copyName = name + std::string(kAutoMark) + detail::TimeStampText(clock_());
  detail::CopyFile(savegamePath, Utf8FromPath(savegame.parent_path() / PathFromUtf8(copyName)));
  done_.insert(key);

  std::vector<std::string> copies;
  std::error_code ec;
  const std::filesystem::path folder = savegame.has_parent_path() ? savegame.parent_path() : ".";
  for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    const std::string entry = Utf8FromPath(it->path().filename());
    if (entry != copyName && IsAutomaticCopyOf(name, entry)) copies.push_back(entry);
  }
  // The copy just made stays even when the clock was turned back (as at the end of summer
  // time) and its stamp sorts before older ones: it is the one that protects this change.
  // Same width, same prefix: the names sort as their stamps do.
  std::sort(copies.begin(), copies.end());
  for (std::size_t i = 0; i + keep_ <= copies.size(); ++i) {
    std::filesystem::remove(folder / PathFromUtf8(copies[i]), ec);  // a copy too many is better than a failed change
  }
}

}  // namespace sw2
