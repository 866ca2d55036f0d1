#pragma once
// What the window patch probes (bench/startup/editor_patch.cpp for Qt, bench/windows/
// editor_patch.cpp for Win32) check on disk: slot 1 read alone (the savegame itself may be
// large, and the probe's peak memory is measured), and after the patch exactly its money
// changed. `fail` ends the probe with the reason.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "savegame/slot.h"
#include "savegame/slot_record.h"

namespace sw2::bench {

template <typename Fail>
Slot FirstRecordOf(const std::filesystem::path& savegame, Fail fail) {
  std::ifstream in(savegame, std::ios::binary);
  Slot::Bytes bytes{};
  if (!in.read(reinterpret_cast<char*>(bytes.data()), SlotRecordSize)) fail("cannot read slot 1 of " + savegame.string());
  return Slot(bytes);
}

template <typename Fail>
std::uintmax_t SizeOf(const std::filesystem::path& savegame, Fail fail) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(savegame, error);
  if (error) fail("cannot see the size of " + savegame.string() + ": " + error.message());
  return size;
}

// The savegame after a patch of slot 1's money to `money`, against slot 1 and the size before.
template <typename Fail>
void CheckPatched(const std::filesystem::path& savegame, const Slot& before, std::uintmax_t sizeBefore,
                  std::int32_t money, Fail fail) {
  Slot expected = before;
  expected.SetMoney(money);
  const Slot after = FirstRecordOf(savegame, fail);
  if (after.Money() != money)
    fail("slot 1 holds money " + std::to_string(after.Money()) + " after the patch, not " + std::to_string(money));
  if (after != expected) fail("the patch changed more of slot 1 than its money");
  if (SizeOf(savegame, fail) != sizeBefore) fail("the patch changed the size of " + savegame.string());
}

}  // namespace sw2::bench
