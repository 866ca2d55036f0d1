#include "savegame/auto_backup.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/file_handle.h"
#include "platform/path_text.h"
#include "savegame/earlier_copies.h"
#include "savegame/file_bytes.h"

namespace sw2 {
namespace {

// The key that identifies a savegame however its path was spelled.
std::string Identity(const std::string& path) {
  std::error_code ec;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(PathFromUtf8(path), ec);
  return Utf8FromPath(ec ? PathFromUtf8(path).lexically_normal() : canonical);
}

// A savegame that does not exist yet has nothing to keep.
bool SavegameExists(const std::string& savegamePath) {
  return FileHandle::OpenIfPresent(savegamePath, FileAccess::kReadOnly).has_value();
}

}  // namespace

AutoBackup::AutoBackup(Clock clock, std::size_t keep) : clock_(std::move(clock)), keep_(std::max<std::size_t>(keep, 1)) {}

void AutoBackup::BeforeChange(const std::string& savegamePath) {
  const std::string key = Identity(savegamePath);
  if (done_.count(key) != 0) return;
  if (!SavegameExists(savegamePath)) return;

  const std::filesystem::path savegame = PathFromUtf8(savegamePath);
  const std::string name = Utf8FromPath(savegame.filename());
  const std::string copyName = AutomaticCopyName(name, clock_());
  detail::CopyFile(savegamePath, Utf8FromPath(savegame.parent_path() / PathFromUtf8(copyName)));
  done_.insert(key);

  std::vector<std::pair<CopyName, std::string>> copies;
  std::error_code ec;
  const std::filesystem::path folder = savegame.has_parent_path() ? savegame.parent_path() : ".";
  for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    const std::string entry = Utf8FromPath(it->path().filename());
    // Only our own automatic copies: no button backup, no file the user named alike.
    const std::optional<CopyName> parsed = ParseCopyName(name, entry);
    if (entry != copyName && parsed && parsed->kind == CopyKind::kAutomatic) copies.emplace_back(*parsed, entry);
  }
  // The copy just made stays even when the clock was turned back (as at the end of summer
  // time) and its stamp sorts before older ones: it is the one that protects this change.
  std::sort(copies.begin(), copies.end(),
            [](const auto& a, const auto& b) { return a.first.Age() < b.first.Age(); });
  for (std::size_t i = 0; i + keep_ <= copies.size(); ++i) {
    std::filesystem::remove(folder / PathFromUtf8(copies[i].second), ec);  // a copy too many is better than a failed change
  }
}

std::optional<std::string> AutoBackup::KeepCopyNow(const std::string& savegamePath) {
  if (!SavegameExists(savegamePath)) return std::nullopt;
  const std::filesystem::path savegame = PathFromUtf8(savegamePath);
  const std::string name = Utf8FromPath(savegame.filename());
  const LocalDateTime now = clock_();
  for (int sequence = 1;; ++sequence) {
    const std::filesystem::path copy = savegame.parent_path() / PathFromUtf8(AutomaticCopyName(name, now, sequence));
    // Any entry of that name, a dangling link included, is someone's: take the next name.
    std::error_code ec;
    if (std::filesystem::symlink_status(copy, ec).type() != std::filesystem::file_type::not_found) continue;
    detail::CopyFile(savegamePath, Utf8FromPath(copy));
    done_.insert(Identity(savegamePath));
    return Utf8FromPath(copy);
  }
}

}  // namespace sw2
