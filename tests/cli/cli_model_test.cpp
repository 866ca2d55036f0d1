// The command line against a model of what each command must do: a few hundred seeded random
// steps (set with good and bad values, progress, export, import of good and bad files, delete,
// backup, restore), with the game saving between some of them. After every step the savegame
// is compared byte for byte with the model, and the exit status says what happened: 0 and the
// model's change, or 1 (or 2 for a usage mistake) and no change at all.
#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/path_text.h"
#include "savegame/demo_savegame.h"
#include "savegame/race_progress.h"
#include "cli_process.h"
#include "savegame/slot.h"
#include "support/test_files.h"

namespace sw2 {
namespace {

using test::Bytes;
constexpr std::size_t kRecord = 808;

#ifdef _WIN32
constexpr int kSteps = 60;  // each process start under Wine costs a good part of a second
#else
constexpr int kSteps = 300;
#endif

std::int32_t Slots(const Bytes& savegame) { return static_cast<std::int32_t>(savegame.size() / kRecord); }

Slot SlotOf(const Bytes& savegame, std::int32_t number) {
  return Slot(std::span<const std::uint8_t>(savegame).subspan(static_cast<std::size_t>(number - 1) * kRecord, kRecord));
}

void PutSlot(Bytes& savegame, std::int32_t number, const Slot& slot) {
  std::copy(slot.bytes().begin(), slot.bytes().end(), savegame.begin() + static_cast<std::ptrdiff_t>(number - 1) * kRecord);
}

// A record as the game writes it: its mark, then the player name.
Bytes GameRecord(const std::string& name) {
  Bytes record(kRecord, 0);
  record[0] = 0x78, record[1] = 0x56, record[2] = 0x34, record[3] = 0x12;
  std::copy(name.begin(), name.end(), record.begin() + 4);
  return record;
}

// The game's save: the file opened for appending, one record written.
void Append(const std::string& path, const Bytes& bytes) {
  std::ofstream file(PathFromUtf8(path), std::ios::binary | std::ios::app);
  ASSERT_TRUE(file.good());
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  file.close();
  ASSERT_TRUE(file.good());
}

TEST(CliModel, RandomStepsDoExactlyWhatTheModelSaysAndFailuresChangeNothing) {
  test::ScratchDir dir;
  const std::string game = dir / "game";
  const std::string home = dir / "home/";
  const std::string data = game + "/data";
  std::filesystem::create_directories(PathFromUtf8(data));
  std::filesystem::create_directories(PathFromUtf8(home));
  const std::string save = data + "/savedgames.ars";
  Bytes model = MakeDemoSavegame();
  model.resize(static_cast<std::size_t>(Slots(model)) * kRecord);  // whole records, as the game writes
  test::WriteFile(save, model);

  // Exchange files: good ones as exports leave them, a short one, one without the game's mark.
  const std::string shortFile = dir / "short.sw2";
  const std::string unmarked = dir / "unmarked.sw2";
  test::WriteFile(shortFile, Bytes(100, 7));
  test::WriteFile(unmarked, Bytes(kRecord, 0));
  std::vector<std::pair<std::string, Bytes>> exported;  // path, record
  std::map<std::string, Bytes> backups;                  // file name, content

  std::mt19937 random(20270102);
  const auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
  std::map<std::string, int> counts;
  int gameSaves = 0;
  for (int step = 0; step < kSteps; ++step) {
    if (pick(0, 4) == 0) {
      const Bytes record = GameRecord("G" + std::to_string(++gameSaves));
      Append(save, record);
      model.insert(model.end(), record.begin(), record.end());
    }
    const std::int32_t count = Slots(model);
    const Bytes before = model;
    std::vector<std::string> args;
    int expected = 0;
    std::string what;
    switch (pick(0, 9)) {
      case 0:
      case 1: {  // set, valid
        const std::int32_t n = pick(1, count);
        const int money = pick(0, 999999);
        const int race = pick(1, 40);
        args = {"set", std::to_string(n), "money=" + std::to_string(money), "current_race=" + std::to_string(race)};
        Slot slot = SlotOf(model, n);
        slot.SetMoney(money);
        slot.SetCurrentRace(race - 1);
        PutSlot(model, n, slot);
        what = "set";
        break;
      }
      case 2: {  // set, invalid: refused with nothing written
        const int kind = pick(0, 3);
        const std::int32_t n = pick(1, count);
        args = kind == 0   ? std::vector<std::string>{"set", std::to_string(count + pick(1, 3)), "money=1"}
               : kind == 1 ? std::vector<std::string>{"set", std::to_string(n), "current_race=41"}
               : kind == 2 ? std::vector<std::string>{"set", std::to_string(n), "player=A\x1B" "b"}
                           : std::vector<std::string>{"set", std::to_string(n), "colour=red"};
        expected = kind == 3 ? 2 : 1;
        what = "bad set";
        break;
      }
      case 3: {  // progress
        const std::int32_t n = pick(1, count);
        const int through = pick(0, 40);
        args = {"progress", std::to_string(n), "--finish-through", std::to_string(through)};
        Slot slot = SlotOf(model, n);
        SetFinishedRaces(slot, RacesFinishedThrough(through));
        PutSlot(model, n, slot);
        what = "progress";
        break;
      }
      case 4: {  // export: the savegame is not touched
        const std::int32_t n = pick(1, count);
        const std::string file = dir / ("export-" + std::to_string(step) + ".sw2");
        args = {"export", std::to_string(n), file};
        const Slot record = SlotOf(model, n);
        exported.emplace_back(file, Bytes(record.bytes().begin(), record.bytes().end()));
        what = "export";
        break;
      }
      case 5: {  // import, good or bad
        const int kind = exported.empty() ? pick(1, 2) : pick(0, 2);
        if (kind == 0) {
          const auto& [file, record] = exported[static_cast<std::size_t>(pick(0, static_cast<int>(exported.size()) - 1))];
          args = {"import", file};
          model.insert(model.end(), record.begin(), record.end());
          what = "import";
        } else {
          args = {"import", kind == 1 ? shortFile : unmarked};
          expected = 1;
          what = "bad import";
        }
        break;
      }
      case 6: {  // delete: that record goes, every other record stays in order
        if (count < 2) continue;
        const std::int32_t n = pick(1, count);
        args = {"delete", std::to_string(n)};
        model.erase(model.begin() + static_cast<std::ptrdiff_t>(n - 1) * kRecord,
                    model.begin() + static_cast<std::ptrdiff_t>(n) * kRecord);
        what = "delete";
        break;
      }
      case 7: {  // backup
        args = {"backup"};
        what = "backup";
        break;
      }
      case 8: {  // restore one of the backups, by its name
        if (backups.empty()) continue;
        auto chosen = backups.begin();
        std::advance(chosen, pick(0, static_cast<int>(backups.size()) - 1));
        args = {"restore", chosen->first};
        model = chosen->second;
        what = "restore";
        break;
      }
      default: {  // delete of a slot that is not there
        args = {"delete", std::to_string(count + 1)};
        expected = 1;
        what = "bad delete";
        break;
      }
    }
    args.insert(args.begin(), {"--game", game});
    const test::CliRun run = test::RunCli(args, home);
    ++counts[what];
    SCOPED_TRACE("step " + std::to_string(step) + ": " + what + " " + args[2] + ": " + run.err);
    ASSERT_EQ(run.status, expected);
    if (expected != 0) {
      ASSERT_FALSE(run.err.empty());
    }
    ASSERT_EQ(test::ReadFile(save), model) << (expected == 0 ? "not the model's change" : "a failure changed it");
    if (what == "export") {
      ASSERT_EQ(test::ReadFile(exported.back().first), exported.back().second);
    }
    if (what == "backup") {
      const std::string told = "The savegame has been backuped to ";
      ASSERT_EQ(run.out.rfind(told, 0), 0u) << run.out;
      const std::string path = run.out.substr(told.size(), run.out.size() - told.size() - 1);
      const std::string name = Utf8FromPath(PathFromUtf8(path).filename());
      ASSERT_EQ(backups.count(name), 0u) << "a backup replaced an earlier one";
      ASSERT_EQ(test::ReadFile(path), before);
      backups[name] = before;
    }
    // Every backup stays as it was made.
    for (const auto& [name, content] : backups) ASSERT_EQ(test::ReadFile(data + "/" + name), content) << name;
  }
  std::string summary;
  for (const auto& [what, n] : counts) summary += " " + what + " " + std::to_string(n);
  std::printf("%d steps:%s; %d game saves\n", kSteps, summary.c_str(), gameSaves);
  EXPECT_GT(counts["set"], 0);
  EXPECT_GT(counts["delete"], 0);
  EXPECT_GT(counts["restore"], 0);
}

}  // namespace
}  // namespace sw2
