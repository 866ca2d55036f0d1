#pragma once
// A scratch game folder for the whole-slot and backup tests: data/ is open to every user so
// that steps run unprivileged can work in it, and every record has its own bytes, so that a
// record that moved, got lost or came back shows in a byte comparison.
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/file_size_signal.h"
#include "savegame/field_access.h"
#include "savegame/savegame_store.h"
#include "savegame/slot_record.h"
#include "support/test_files.h"

namespace sw2::test {

// Slot number n's record (1-based); a different n gives different bytes at every position.
inline Bytes Record(int n) {
  Bytes record(SlotRecordSize);
  for (std::size_t j = 0; j < record.size(); ++j) record[j] = static_cast<std::uint8_t>((j * 7 + n * 101) % 251);
  return record;
}

inline Bytes Concat(const std::vector<Bytes>& parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Bytes after the last whole record: no slot, but the user's.
inline Bytes Tail(std::size_t size) {
  Bytes tail(size);
  for (std::size_t j = 0; j < size; ++j) tail[j] = static_cast<std::uint8_t>(0xE0 ^ j);
  return tail;
}

// The message of the IoError `step` raised, or "no error".
inline std::string ErrorText(const std::function<void()>& step) {
  try {
    step();
  } catch (const IoError& e) {
    return e.what();
  }
  return "no error";
}

// For RunInChild: any file this process writes fails with EFBIG at `bytes` bytes, the signal
// that would end the process ignored as main() ignores it.
inline std::function<void()> FileSizeLimit(rlim_t bytes) {
  return [bytes] {
    IgnoreFileSizeSignal();
    const rlimit limit{bytes, bytes};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("setrlimit failed");
  };
}

class GameFolder {
 public:
  GameFolder() { ::mkdir(DataDir().c_str(), 0777); ::chmod(DataDir().c_str(), 0777); }

  std::string DataDir() const { return dir_ / "data"; }
  std::string SavePath() const { return dir_ / "data/savedgames.ars"; }
  std::string operator/(const std::string& name) const { return dir_ / name; }

  // Writes a savegame of slots 1..slots and `tail` trailing bytes, open to every user.
  Bytes MakeSavegame(int slots, std::size_t tail = 0) {
    std::vector<Bytes> parts;
    for (int n = 1; n <= slots; ++n) parts.push_back(Record(n));
    parts.push_back(Tail(tail));
    const Bytes content = Concat(parts);
    WriteFile(SavePath(), content);
    ::chmod(SavePath().c_str(), 0666);
    store_.ReadAll();  // as the editor lists the slots
    return content;
  }
  // MakeSavegame the way every change of ours reaches a savegame: the new file is put in the
  // old one's place whole, by a rename (an automatic copy, a second name of the old file,
  // then keeps the old bytes).
  Bytes ReplaceSavegame(int slots) {
    std::vector<Bytes> parts;
    for (int n = 1; n <= slots; ++n) parts.push_back(Record(n));
    const Bytes content = Concat(parts);
    const std::string beside = SavePath() + ".next";
    WriteFile(beside, content);
    ::chmod(beside.c_str(), 0666);
    std::filesystem::rename(beside, SavePath());
    store_.ReadAll();
    return content;
  }
  Bytes Saved() const { return ReadFile(SavePath()); }

  // The names in `folder`, sorted.
  static std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    // The savegame's lock file stays for good by design (platform/file_lock.h): not listed.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      if (entry.path().extension() != ".sw2-lock") names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  ScratchDir dir_;
  std::vector<std::string> reported_;
  SavegameFields fields_{dir_.path(), [this](const std::string& path) { reported_.push_back(path); }};
  SavegameStore store_{fields_};
};

}  // namespace sw2::test
