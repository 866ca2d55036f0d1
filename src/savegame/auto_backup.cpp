#include "savegame/auto_backup.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

#include "savegame/earlier_copies.h"
#include "savegame/file_bytes.h"

namespace sw2 {
namespace {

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
  const std::string copyName = AutomaticCopyName(name, clock_());
  detail::CopyFile(savegamePath, (savegame.parent_path() / copyName).string());
  done_.insert(key);

  std::vector<std::pair<CopyName, std::string>> copies;
  std::error_code ec;
  const std::filesystem::path folder = savegame.has_parent_path() ? savegame.parent_path() : ".";
  for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    // Only our own automatic copies: no button backup, no file the user named alike.
    const std::optional<CopyName> parsed = ParseCopyName(name, entry);
    if (entry != copyName && parsed && parsed->kind == CopyKind::kAutomatic) copies.emplace_back(*parsed, entry);
  }
  // The copy just made stays even when the clock was turned back (as at the end of summer
  // time) and its stamp sorts before older ones: it is the one that protects this change.
  std::sort(copies.begin(), copies.end(),
            [](const auto& a, const auto& b) { return a.first.Age() < b.first.Age(); });
  for (std::size_t i = 0; i + keep_ <= copies.size(); ++i) {
    std::filesystem::remove(folder / copies[i].second, ec);  // a copy too many is better than a failed change
  }
}

std::optional<std::string> AutoBackup::KeepCopyNow(const std::string& savegamePath) {
  struct stat info {};
  if (::stat(savegamePath.c_str(), &info) != 0 && errno == ENOENT) return std::nullopt;
  const std::filesystem::path savegame(savegamePath);
  const std::string name = savegame.filename().string();
  const LocalDateTime now = clock_();
  for (int sequence = 1;; ++sequence) {
    const std::string copy = (savegame.parent_path() / AutomaticCopyName(name, now, sequence)).string();
    struct stat existing {};
    // Any entry of that name, a dangling link included, is someone's: take the next name.
    if (::lstat(copy.c_str(), &existing) == 0) continue;
    detail::CopyFile(savegamePath, copy);
    done_.insert(Identity(savegamePath));
    return copy;
  }
}

}  // namespace sw2
