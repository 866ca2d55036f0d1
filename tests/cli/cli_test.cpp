// The real slotwright2-cli executable on savegames written the way the game writes them.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <atomic>
#include <chrono>
#include <ctime>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "savegame/demo_savegame.h"
#include "savegame/savegame_store.h"
#include "savegame/slot.h"
#include "cli_process.h"
#include "support/test_files.h"

extern char** environ;

namespace sw2 {
namespace {

using test::Bytes;

using test::CliRun;
using test::RunCli;

class CliTest : public ::testing::Test {
 protected:
  CliTest() {
    ::mkdir((game_ / "data").c_str(), 0777);
    ::chmod((game_ / "data").c_str(), 0777);
    test::WriteFile(SavePath(), MakeDemoSavegame());
    ::chmod(SavePath().c_str(), 0666);
  }
  std::string SavePath() const { return game_ / "data/savedgames.ars"; }
  Bytes Saved() const { return test::ReadFile(SavePath()); }
  Slot SavedSlot(int n) const {
    const Bytes saved = Saved();
    return Slot{std::span<const std::uint8_t>(saved).subspan(static_cast<std::size_t>(n - 1) * 808, 808)};
  }
  CliRun Cli(std::vector<std::string> args) {
    args.insert(args.begin(), {"--game", game_.path()});
    return RunCli(args, home_.path());
  }
  std::vector<std::string> DataFiles() const {
    std::vector<std::string> names;
    // The savegame's lock file stays for good by design (platform/file_lock.h): not listed.
    for (const auto& entry : std::filesystem::directory_iterator(game_ / "data"))
      if (entry.path().extension() != ".sw2-lock") names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  test::ScratchDir game_;
  test::ScratchDir home_;
};

TEST_F(CliTest, ListAndShowTellEverySlotAndField) {
  const CliRun list = Cli({"list", "--json"});
  ASSERT_EQ(list.status, 0) << list.err;
  const auto rows = nlohmann::json::parse(list.out);
  const std::vector<Slot> demo = MakeDemoSlots();
  ASSERT_EQ(rows.size(), demo.size());
  for (std::size_t i = 0; i < demo.size(); ++i) {
    EXPECT_EQ(rows[i]["slot"], i + 1);
    EXPECT_EQ(rows[i]["money"], demo[i].Money());
    EXPECT_EQ(rows[i]["newest"], i + 1 == demo.size());
    EXPECT_EQ(rows[i]["mark_ok"], demo[i].HasGameMark());
  }
  EXPECT_EQ(rows[0]["player"], "Rusty Nail");
  EXPECT_EQ(rows[0]["date"], "14/03/1999");
  EXPECT_EQ(rows[0]["time"], "21:47:05");
  const CliRun text = Cli({"list"});
  EXPECT_NE(text.out.find("skipped by the game"), std::string::npos) << text.out;

  // A long savegame is listed a piece at a time: every record once, numbered on, one newest.
  std::vector<std::uint8_t> longer;
  for (int n = 0; n < 1400; ++n) {
    const auto& record = demo[static_cast<std::size_t>(n) % demo.size()].bytes();
    longer.insert(longer.end(), record.begin(), record.end());
  }
  longer.resize(longer.size() + 100);  // and part of a record
  test::WriteFile(SavePath(), longer);
  const auto longRows = nlohmann::json::parse(Cli({"list", "--json"}).out);
  ASSERT_EQ(longRows.size(), 1400u);
  for (std::size_t i = 0; i < longRows.size(); ++i) {
    ASSERT_EQ(longRows[i]["slot"], i + 1);
    ASSERT_EQ(longRows[i]["money"], demo[i % demo.size()].Money());
    ASSERT_EQ(longRows[i]["newest"], i == 1399) << i;
  }
  test::WriteFile(SavePath(), MakeDemoSavegame());

  const CliRun show = Cli({"show", "7", "--json", "--labels"});
  ASSERT_EQ(show.status, 0) << show.err;
  const auto fields = nlohmann::json::parse(show.out);
  const Slot& last = demo.back();
  EXPECT_EQ(fields["current_race"], last.CurrentRace() + 1);
  EXPECT_EQ(fields["current_car"], 52);
  EXPECT_EQ(fields["bought_cars"], nlohmann::json(last.ListedBoughtCars()));
  // Flags are JSON booleans, as `set` takes them back.
  EXPECT_EQ(fields["game_completed"], true);
  EXPECT_EQ(fields["mission"], last.MissionEnabled());
  EXPECT_EQ(fields["newest"], true);
  ASSERT_EQ(fields["races_finished"].size(), 40u);
  for (std::int32_t race = 0; race < RaceCount; ++race)
    EXPECT_EQ(fields["races_finished"][race], last.RaceFinished(race) != 0) << race;
  EXPECT_EQ(fields["labels"]["current_car"], "52 HellRod");
  EXPECT_EQ(fields["labels"]["difficulty"], "2 - Hard");
  for (const char* key : {"slot", "player", "date", "time", "mark_ok", "money", "difficulty", "bought_car_count",
                          "mission", "armor", "power", "offense", "armor_max", "power_max", "offense_max"})
    EXPECT_TRUE(fields.contains(key)) << key;
}

TEST_F(CliTest, SetWritesTheSlotOnceAfterTheAutomaticCopy) {
  const Bytes before = Saved();
  const CliRun run = Cli({"set", "2", "money=0x10", "difficulty=2", "current_car=7", "current_race=4", "mission=false",
                       "armor=200", "offense_max=-1", "bought_cars=0,7,13", "player= Zed ", "game_completed=on"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Slot 2 written\n");
  Slot expected{std::span<const std::uint8_t>(before).subspan(808, 808)};
  expected.SetMoney(16);
  expected.SetDifficulty(2);
  expected.SetCurrentCar(7);
  expected.SetCurrentRace(3);
  expected.SetMissionEnabled(false);
  expected.SetLevel(Level::kArmor, 200);
  expected.SetLevel(Level::kOffenseMax, -1);
  const std::vector<std::int32_t> cars = {0, 7, 13};
  expected.SetBoughtCars(cars);
  expected.SetPlayerName(u"Zed");
  expected.SetGameCompleted(true);
  EXPECT_EQ(SavedSlot(2), expected);
  Bytes others = Saved();
  std::copy(before.begin() + 808, before.begin() + 1616, others.begin() + 808);
  EXPECT_EQ(others, before) << "no other slot changed";
  ASSERT_EQ(DataFiles().size(), 2u) << "the run's automatic copy";
  EXPECT_EQ(test::ReadFile(game_ / ("data/" + DataFiles()[1])), before);
}

// A `set` loop of one command line on slot `slot`, for `duration`: every change that reported
// success must still be in the file when the loop looks next (only this loop writes that slot).
TEST_F(CliTest, TheGameSavingWhileChangesRunLosesNoSave) {
  const std::size_t before = Saved().size();
  // The game: open for appending, one record, close, every few milliseconds. Each record is
  // told apart by its player name.
  std::atomic<bool> stop{false};
  std::vector<std::string> saved;
  const Slot firstSlot = SavedSlot(1);
  std::thread game([&] {
    for (int k = 1; !stop; ++k) {
      Slot record = firstSlot;
      const std::string name = "G" + std::to_string(k);
      record.SetPlayerName(std::u16string(name.begin(), name.end()));
      // Close-on-exec: the command lines this test starts meanwhile must not inherit it.
      const int fd = ::open(SavePath().c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(::write(fd, record.bytes().data(), 808), 808);
      ::close(fd);
      saved.push_back(name);
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
  });
  // A game that saves every 3 ms may keep a change from ever finding the file quiet before its
  // rename (each look finds another save): that change is refused, saying nothing was written.
  // Every change told done must be the one in the file; none told refused may be.
  int changes = 0;
  std::int32_t lastDone = SavedSlot(1).Money();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(2500);
  for (int i = 1; std::chrono::steady_clock::now() < deadline; ++i) {
    const CliRun run = Cli({"set", "1", "money=" + std::to_string(i)});
    if (run.status == 0) {
      ++changes;
      lastDone = i;
      EXPECT_EQ(SavedSlot(1).Money(), i) << "a change told done is in the file";
    } else {
      EXPECT_EQ(run.status, 1);
      EXPECT_NE(run.err.find("Nothing was written"), std::string::npos) << run.err;
      EXPECT_EQ(SavedSlot(1).Money(), lastDone) << "a change told refused is not in the file";
    }
  }
  stop = true;
  game.join();
  const Bytes all = Saved();
  ASSERT_EQ(all.size() % 808, 0u);
  std::map<std::string, int> found;
  for (std::size_t at = before; at < all.size(); at += 808) {
    const std::u16string name = Slot{std::span<const std::uint8_t>(all).subspan(at, 808)}.PlayerName();
    ++found[std::string(name.begin(), name.end())];
  }
  int lost = 0;
  for (const std::string& name : saved) lost += found[name] != 1;
  std::cout << saved.size() << " game saves during " << changes << " changes\n";
  EXPECT_EQ(lost, 0) << "game saves lost or doubled";
  EXPECT_EQ(all.size(), before + saved.size() * 808) << "nothing but the game's records added";
  EXPECT_GT(changes, 2);
}

// Another program (the game between two saves) keeps the savegame open for appending: the change
// is written, and the status and warning say that a late save could not be looked for; never
// status 1, which would tell a script to make the change again.
TEST_F(CliTest, AChangeWrittenWhileAnotherProgramHoldsTheFileOpenIsToldAsWrittenWithAWarning) {
  const std::string exchange = game_ / "one.sw2";
  ASSERT_EQ(Cli({"export", "3", exchange}).status, 0);
  const std::string warning =
      "Warning: The change was written, but records another program may have added to the savegame at the same "
      "moment could not be checked: another program keeps the previous file open for writing. Check the game's "
      "last save.\n";
  struct Case {
    std::vector<std::string> args;
    std::function<void(const Bytes& before, const Bytes& after)> check;
  };
  const std::vector<Case> cases = {
      {{"set", "2", "money=4321"}, [&](const Bytes&, const Bytes&) { EXPECT_EQ(SavedSlot(2).Money(), 4321); }},
      {{"import", exchange}, [&](const Bytes& before, const Bytes& after) { EXPECT_EQ(after.size(), before.size() + 808); }},
      {{"delete", "1"}, [&](const Bytes& before, const Bytes& after) { EXPECT_EQ(after.size(), before.size() - 808); }},
  };
  for (const Case& c : cases) {
    const Bytes before = Saved();
    // Close-on-exec: the command line must not inherit it.
    const int held = ::open(SavePath().c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    ASSERT_GE(held, 0);
    const CliRun run = Cli(c.args);
    ::close(held);
    EXPECT_EQ(run.status, 3) << c.args[0] << ": " << run.err;
    EXPECT_EQ(run.err, warning) << c.args[0];
    c.check(before, Saved());
  }
}

// No command writes a savegame the program then refuses: an import into a savegame of exactly
// the most slots it reads is refused. And from a savegame past that bound (made by some other
// tool) the way back stays open: `copies` lists the copies and `restore` puts one back, keeping
// the large file as a copy first, copied a piece at a time.
TEST_F(CliTest, TheSizeBoundNeverLocksThePlayerOut) {
  const Bytes small = Saved();
  const std::string exchange = game_ / "one.sw2";
  ASSERT_EQ(Cli({"export", "1", exchange}).status, 0);
  ASSERT_EQ(Cli({"set", "1", "money=77"}).status, 0);  // keeps `small` as the run's copy
  const auto makeSparse = [&](std::int64_t slots) {
    const int fd = ::open(SavePath().c_str(), O_RDWR | O_CREAT | O_TRUNC, 0666);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(slots * 808)), 0);
    ::close(fd);
  };
  makeSparse(MaxSavegameSlots);
  const CliRun atTheBound = Cli({"import", "--force", exchange});
  EXPECT_EQ(atTheBound.status, 1);
  EXPECT_EQ(atTheBound.err, "The savegame would hold more than 100000 slots, more than this program reads; nothing "
                            "was written.\n");
  EXPECT_EQ(std::filesystem::file_size(SavePath()), static_cast<std::uintmax_t>(MaxSavegameBytes));
  EXPECT_EQ(Cli({"list"}).status, 0) << "still a savegame the program reads";

  makeSparse(MaxSavegameSlots + 1);
  EXPECT_EQ(Cli({"list"}).status, 1);
  const CliRun copies = Cli({"copies", "--json"});
  ASSERT_EQ(copies.status, 0) << copies.err;
  const nlohmann::json rows = nlohmann::json::parse(copies.out);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["restore"], "The savegame is too large to be compared with it.");
  const CliRun restored = Cli({"restore", "1"});
  ASSERT_EQ(restored.status, 0) << restored.err;
  EXPECT_EQ(Saved(), small);
  // The large file is kept whole as a copy of its own, so the restore can be undone too.
  std::uintmax_t largest = 0;
  for (const std::string& name : DataFiles())
    if (name.rfind("savedgames.ars.auto-", 0) == 0) largest = std::max(largest, std::filesystem::file_size(game_ / ("data/" + name)));
  EXPECT_EQ(largest, static_cast<std::uintmax_t>(MaxSavegameBytes + 808));
}

// Deletes and restores keep a copy each, and each run removes the copies the rule does not keep,
// so a script of many of them leaves the ten newest and the copy from before the script, not
// one copy a run.
TEST_F(CliTest, CopiesDoNotPileUpOverManyDeletesAndRestores) {
  Bytes start;
  while (start.size() < 24 * 808) {
    const Bytes demo = MakeDemoSavegame();
    start.insert(start.end(), demo.begin(), demo.begin() + static_cast<std::ptrdiff_t>(demo.size() / 808 * 808));
  }
  start.resize(24 * 808);
  test::WriteFile(SavePath(), start);
  const auto automaticCopies = [&] {
    std::vector<std::string> names;
    for (const std::string& name : DataFiles())
      if (name.rfind("savedgames.ars.auto-", 0) == 0) names.push_back(name);
    return names;
  };
  for (int run = 0; run < 24; ++run) {
    const CliRun step = run % 3 == 2 ? Cli({"restore", "2"}) : Cli({"delete", "1"});
    ASSERT_EQ(step.status, 0) << run << ": " << step.err;
  }
  const std::vector<std::string> kept = automaticCopies();
  EXPECT_EQ(kept.size(), 11u) << "the ten newest and the first of the session";
  int holdingTheStart = 0;
  for (const std::string& name : kept) holdingTheStart += test::ReadFile(game_ / ("data/" + name)) == start ? 1 : 0;
  EXPECT_GE(holdingTheStart, 1) << "the savegame as it was before the script is kept";
}

TEST_F(CliTest, ProgressAndSlotCommands) {
  const CliRun progressed = Cli({"progress", "1", "--finish-through", "6", "--game-completed", "on"});
  ASSERT_EQ(progressed.status, 0);
  EXPECT_EQ(progressed.out, "Race progress of slot 1 written\n");
  for (std::int32_t race = 0; race < RaceCount; ++race) EXPECT_EQ(SavedSlot(1).RaceFinished(race) != 0, race < 6) << race;
  EXPECT_EQ(SavedSlot(1).GameCompleted(), 1);
  ASSERT_EQ(Cli({"progress", "1", "--clear"}).status, 0);
  EXPECT_EQ(SavedSlot(1).RaceFinished(0), 0);

  const std::string exchange = game_ / "one.sw2";
  const CliRun exported = Cli({"export", "3", exchange});
  ASSERT_EQ(exported.status, 0);
  EXPECT_EQ(exported.out, "Slot 3 exported to " + exchange + "\n");
  EXPECT_EQ(Slot(test::ReadFile(exchange)), SavedSlot(3));
  const Bytes beforeImport = Saved();
  const CliRun imported = Cli({"import", exchange});
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.out, "Slot 8 imported\n");
  EXPECT_EQ(Saved().size(), beforeImport.size() + 808);
  EXPECT_EQ(SavedSlot(8), SavedSlot(3));
  ASSERT_EQ(Cli({"delete", "8"}).status, 0);
  EXPECT_EQ(Saved(), beforeImport);

  const CliRun backup = Cli({"backup"});
  ASSERT_EQ(backup.status, 0) << backup.err;
  const std::string told = "The savegame has been backuped to ";
  ASSERT_EQ(backup.out.rfind(told + SavePath() + ".", 0), 0u) << backup.out;
  EXPECT_EQ(test::ReadFile(backup.out.substr(told.size(), backup.out.size() - told.size() - 1)), Saved());

  // A record without the game's mark needs --force.
  const std::string unmarked = game_ / "odd.sw2";
  ASSERT_EQ(Cli({"export", "6", unmarked}).status, 0);
  const CliRun refused = Cli({"import", unmarked});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("its first four bytes are not the game's mark"), std::string::npos) << refused.err;
  EXPECT_EQ(Saved(), beforeImport);
  EXPECT_EQ(Cli({"import", unmarked, "--force"}).status, 0);
  EXPECT_EQ(SavedSlot(8), SavedSlot(6));
}

TEST_F(CliTest, BadInputsSayWhyAndWriteNothing) {
  test::WriteFile(game_ / "short.sw2", Bytes(100, 1));
  std::string sixtyOneCars = "1";
  for (int i = 0; i < 60; ++i) sixtyOneCars += ",1";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string error;  // the first line of what is printed on stderr
  };
  // Status 1: a value the editor refuses; 2: a command, key, option or slot number it cannot
  // make sense of.
  const Case cases[] = {
      {{"set", "1", "money=12x"}, 1, "money: ''12x'' is not a valid integer value"},
      {{"set", "1", "armor=1", "power=x"}, 1, "power: ''x'' is not a valid integer value"},
      {{"set", "1", "difficulty=7"}, 1, "difficulty must be 0, 1 or 2, not 7"},
      {{"set", "1", "difficulty=-1"}, 1, "difficulty must be 0, 1 or 2, not -1"},
      {{"progress", "1", "--finish-through", "41"}, 1, "--finish-through takes a race number 1 to 40 (0: none), not 41"},
      {{"progress", "1", "--finish-through", "-1"}, 1, "--finish-through takes a race number 1 to 40 (0: none), not -1"},
      {{"progress", "1", "--finish-through", "abc"}, 2, "--finish-through takes a race number, not 'abc'"},
      {{"set", "1x", "money=1"}, 2, "'1x' is no slot number: N counts the slots from 1"},
      {{"show", "abc"}, 2, "'abc' is no slot number: N counts the slots from 1"},
      {{"set", "0", "money=1"}, 1, "There is no slot 0: the savegame holds 7 slots."},
      {{"show", "8"}, 1, "There is no slot 8: the savegame holds 7 slots."},
      {{"show", "99"}, 1, "There is no slot 99: the savegame holds 7 slots."},
      {{"delete", "99"}, 1, "There is no slot 99: the savegame holds 7 slots."},
      {{"export", "0", game_ / "x.sw2"}, 1, "There is no slot 0: the savegame holds 7 slots."},
      {{"progress", "9", "--clear"}, 1, "There is no slot 9: the savegame holds 7 slots."},
      {{"set", "1", "bought_cars=" + sixtyOneCars}, 1, "A slot holds at most 60 bought cars, but the list has 61. Remove 1 of them, then patch again."},
      {{"set", "1", "current_race=41"}, 1, "There is no race 41: the races are numbered 1 to 40."},
      {{"set", "1", "current_race=0"}, 1, "There is no race 0: the races are numbered 1 to 40."},
      {{"set", "1", "current_car=999"}, 1, "There is no car 999: the cars are numbered 0 to 52."},
      {{"set", "1", "bought_cars=0,7,999"}, 1, "There is no car 999: the cars are numbered 0 to 52."},
      {{"set", "1", "player=TwelveChars!"}, 1, "Name is too long!"},
      {{"set", "1", "player=   "}, 1, "Empty name entered, please type one"},
      {{"set", "1", "player=\xC5\x81ukasz"}, 1, "The game cannot store the letter \xC5\x81 (U+0141) in a name."},
      {{"set", "1", "player=A\x1B[2Jb"}, 1, "A name cannot hold the control character U+001B."},
      {{"set", "1", "player=A\tb"}, 1, "A name cannot hold the control character U+0009."},
      {{"set", "1", "player=A\rb"}, 1, "A name cannot hold the control character U+000D."},
      {{"set", "1", "player=A\ab"}, 1, "A name cannot hold the control character U+0007."},
      {{"set", "1", "mission=maybe"}, 1, "mission must be true or false (on or off, 1 or 0), not 'maybe'"},
      {{"set", "1", "mission=yes"}, 1, "mission must be true or false (on or off, 1 or 0), not 'yes'"},
      {{"progress", "1", "--game-completed", "yes"}, 1, "--game-completed must be true or false (on or off, 1 or 0), not 'yes'"},
      {{"import", game_ / "short.sw2"}, 1, game_ / "short.sw2 is no slot file: it holds 100 bytes, a slot 808."},
      {{"import", game_ / "missing.sw2"}, 1, "The specified file was not found: " + (game_ / "missing.sw2")},
      {{"export", "1", game_ / "no-such-folder/x.sw2"}, 1,
       "The folder " + (game_ / "no-such-folder/") + " does not exist (for " + (game_ / "no-such-folder/x.sw2") + ")"},
      {{"set", "1", "colour=red"}, 2, "Unknown key 'colour'"},
      {{"progress", "1"}, 2, "progress needs --finish-through RACE, --finish-all, --clear or --game-completed"},
      {{"frobnicate"}, 2, "Unknown command 'frobnicate'"},
      {{"frobnicate", "--json"}, 2, "Unknown command 'frobnicate'"},
  };
  const Bytes before = Saved();
  for (const Case& c : cases) {
    const CliRun run = Cli(c.args);
    SCOPED_TRACE(c.args.back());
    EXPECT_EQ(run.status, c.status) << run.err;
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.error);
    EXPECT_EQ(run.out, "") << "nothing told as done";
    if (c.status == 2) {
      EXPECT_NE(run.err.find("Usage: slotwright2-cli"), std::string::npos) << run.err;
    }
    EXPECT_EQ(Saved(), before);
    EXPECT_EQ(DataFiles(), std::vector<std::string>{"savedgames.ars"}) << "no automatic copy for a refused change";
  }
}

// A read-only savegame (mode 0444, as a copy from a CD is) can be looked at by every command
// that only reads; every change is refused with nothing written and no copy made.
TEST_F(CliTest, AReadOnlySavegameCanBeLookedAtButNotChanged) {
  const std::string exchange = game_ / "one.sw2";
  ASSERT_EQ(Cli({"export", "2", exchange}).status, 0);
  ASSERT_EQ(::chmod(exchange.c_str(), 0666), 0);
  ASSERT_EQ(Cli({"backup"}).status, 0);  // one copy for `copies` and `restore`
  ::chmod((game_ / "data").c_str(), 0777);
  const Bytes before = Saved();
  ASSERT_EQ(::chmod(SavePath().c_str(), 0444), 0);
  const std::string out = game_ / "out.sw2";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  const std::string denied = "File access denied: " + SavePath() + "\n";
  const std::vector<Case> cases = {
      {{"list"}, 0, ""},
      {{"show", "1"}, 0, ""},
      {{"export", "1", out}, 0, ""},
      {{"copies"}, 0, ""},
      {{"set", "1", "money=5"}, 1, denied},
      {{"progress", "1", "--clear"}, 1, denied},
      {{"import", exchange}, 1, denied},
      {{"delete", "1"}, 1, denied},
  };
  for (const Case& c : cases) {
    const std::string result = test::RunUnprivileged([&] {
      const CliRun run = Cli(c.args);
      return std::to_string(run.status) + " " + run.err;
    });
    EXPECT_EQ(result, std::to_string(c.status) + " " + c.err) << c.args[0];
    EXPECT_EQ(Saved(), before) << c.args[0];
  }
  EXPECT_EQ(Slot(test::ReadFile(out)), Slot(std::span<const std::uint8_t>(before).subspan(0, 808)));
  std::size_t automatic = 0;
  for (const std::string& name : DataFiles()) automatic += name.find(".auto-") != std::string::npos;
  EXPECT_EQ(automatic, 0u) << "no copy for a refused change";
}

TEST_F(CliTest, HelpVersionAndTheEditorsGameFolder) {
  const CliRun help = RunCli({"--help"}, home_.path());
  EXPECT_EQ(help.status, 0);
  for (const char* command : {"list", "show", "set", "progress", "export", "import", "delete", "backup"})
    EXPECT_NE(help.out.find(command), std::string::npos) << command;
  const CliRun version = RunCli({"--version"}, home_.path());
  EXPECT_EQ(version.out, "Slotwright 2 v0.2.0.3\n");

  const CliRun none = RunCli({"list"}, home_.path());
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, "No game folder chosen: give one with --game DIR\n");
  // Without --game, the folder the editor remembers.
  ::mkdir((home_ / ".config").c_str(), 0777);
  ::mkdir((home_ / ".config/slotwright2").c_str(), 0777);
  const std::string ini = "[General]\nPath=" + game_.path() + "\n";
  test::WriteFile(home_ / ".config/slotwright2/config.ini", Bytes(ini.begin(), ini.end()));
  const CliRun remembered = RunCli({"list", "--json"}, home_.path());
  ASSERT_EQ(remembered.status, 0) << remembered.err;
  EXPECT_EQ(nlohmann::json::parse(remembered.out).size(), MakeDemoSlots().size());

  // A FIFO or an endless device in its place is refused at once (no hang, no memory filled).
  const std::string config = home_ / ".config/slotwright2/config.ini";
  for (const char* device : {"fifo", "/dev/zero", "/dev/urandom"}) {
    ::unlink(config.c_str());
    if (std::string(device) == "fifo") {
      ASSERT_EQ(::mkfifo(config.c_str(), 0666), 0);
    } else {
      ASSERT_EQ(::symlink(device, config.c_str()), 0);
    }
    const CliRun hostile = RunCli({"list"}, home_.path());
    EXPECT_EQ(hostile.status, 1) << device;
    EXPECT_EQ(hostile.err, "Not a regular file: " + config + "\n") << device;
  }
}

TEST_F(CliTest, EachDeleteAndRestoreKeepsACopyFirstSoThatItCanBeUndoneAlone) {
  // Runs in quick succession, as a script makes them: all within a second or two.
  const Bytes original = Saved();
  ASSERT_EQ(Cli({"set", "1", "money=5"}).status, 0);
  const Bytes afterSet = Saved();
  const CliRun deleted = Cli({"delete", "3"});
  ASSERT_EQ(deleted.status, 0) << deleted.err;
  EXPECT_EQ(deleted.out.rfind("Slot 3 deleted; the savegame as it was is kept as " + SavePath() + ".auto-", 0), 0u)
      << deleted.out;
  ASSERT_EQ(Saved().size(), original.size() - 808);

  const CliRun listed = Cli({"copies", "--json"});
  ASSERT_EQ(listed.status, 0) << listed.err;
  const auto copies = nlohmann::json::parse(listed.out);
  ASSERT_EQ(copies.size(), 2u) << listed.out;
  // Newest first: the copy from just before the delete, then the run's copy before the set.
  EXPECT_EQ(test::ReadFile(game_ / ("data/" + copies[0]["file"].get<std::string>())), afterSet);
  EXPECT_EQ(test::ReadFile(game_ / ("data/" + copies[1]["file"].get<std::string>())), original);
  EXPECT_EQ(copies[0]["kind"], "automatic");
  EXPECT_EQ(copies[0]["copy"], 1);
  EXPECT_EQ(copies[0]["slots"], 7);
  EXPECT_EQ(copies[0]["players"][0], "Rusty Nail");
  EXPECT_EQ(copies[0]["restore"], "Restoring it adds slot 3.");  // the deleted slot comes back
  const CliRun text = Cli({"copies"});
  EXPECT_NE(text.out.find("   1  "), std::string::npos) << text.out;
  EXPECT_NE(text.out.find(copies[1]["file"].get<std::string>()), std::string::npos) << text.out;

  // Restoring the newest copy undoes the delete alone: the set stays.
  const Bytes beforeRestore = Saved();
  const CliRun restored = Cli({"restore", "1"});
  ASSERT_EQ(restored.status, 0) << restored.err;
  EXPECT_EQ(restored.out.rfind("Restored " + copies[0]["file"].get<std::string>() + "; the savegame as it was is kept as ", 0), 0u)
      << restored.out;
  EXPECT_EQ(Saved(), afterSet);
  // ... and the restore itself can be undone: the savegame before it is the newest copy now.
  const auto afterRestore = nlohmann::json::parse(Cli({"copies", "--json"}).out);
  ASSERT_EQ(afterRestore.size(), 3u);
  EXPECT_EQ(test::ReadFile(game_ / ("data/" + afterRestore[0]["file"].get<std::string>())), beforeRestore);
  // A copy is also named by its file; an unknown one is refused.
  ASSERT_EQ(Cli({"restore", copies[1]["file"].get<std::string>()}).status, 0);
  EXPECT_EQ(Saved(), original);
  const CliRun unknown = Cli({"restore", "9"});
  EXPECT_EQ(unknown.status, 1);
  EXPECT_EQ(unknown.err, "There is no copy 9: 4 copies are kept beside the savegame (see: slotwright2-cli copies).\n");
}

TEST_F(CliTest, ABackupThatFailsIsNotToldAsDone) {
  // The data folder may not be written: the backup beside the savegame cannot be made.
  ASSERT_EQ(::chmod((game_ / "data").c_str(), 0555), 0);
  const std::string result = test::RunUnprivileged([&] {
    const CliRun run = Cli({"backup"});
    return std::to_string(run.status) + "|" + run.out + "|" + run.err;
  });
  ::chmod((game_ / "data").c_str(), 0777);
  // The bars separate status, stdout and stderr. Nothing between the first two means that no
  // success was printed before the failure.
  EXPECT_EQ(result, "1||No backup was made of " + SavePath() + ": File access denied\n");
  EXPECT_EQ(DataFiles(), std::vector<std::string>{"savedgames.ars"});
}

TEST_F(CliTest, WhatShowJsonPrintsSetTakesBack) {
  const std::vector<Slot> demo = MakeDemoSlots();
  const auto settingsFrom = [](const nlohmann::json& fields) {
    std::vector<std::string> settings;
    for (const char* key : {"money", "difficulty", "current_car", "current_race", "mission", "armor", "power", "offense",
                            "armor_max", "power_max", "offense_max", "bought_cars", "player", "game_completed"}) {
      const nlohmann::json& value = fields.at(key);
      std::string text;
      if (value.is_string()) {
        text = value.get<std::string>();
      } else if (value.is_array()) {
        for (const auto& car : value) text += (text.empty() ? "" : ",") + car.dump();
      } else {
        text = value.dump();
      }
      settings.push_back(std::string(key) + "=" + text);
    }
    return settings;
  };
  // Slot 7's values, as printed, onto slot 2: every field `set` writes is then slot 7's.
  const auto seventh = nlohmann::json::parse(Cli({"show", "7", "--json"}).out);
  std::vector<std::string> args = {"set", "2"};
  for (const std::string& setting : settingsFrom(seventh)) args.push_back(setting);
  const CliRun set = Cli(args);
  ASSERT_EQ(set.status, 0) << set.err;
  const auto second = nlohmann::json::parse(Cli({"show", "2", "--json"}).out);
  EXPECT_EQ(settingsFrom(second), settingsFrom(seventh));
  EXPECT_EQ(second["mission"], true);
  EXPECT_EQ(second["game_completed"], true);
  // And a slot set to what it shows keeps every byte.
  const Bytes before = Saved();
  args = {"set", "1"};
  for (const std::string& setting : settingsFrom(nlohmann::json::parse(Cli({"show", "1", "--json"}).out)))
    args.push_back(setting);
  ASSERT_EQ(Cli(args).status, 0);
  EXPECT_EQ(Saved(), before);

  // The same as one pipe: show --json's output handed to set --json as it is, with a key=value
  // given after it winning.
  const std::string printed = game_ / "slot7.json";
  const std::string json = Cli({"show", "7", "--json", "--labels"}).out;
  test::WriteFile(printed, Bytes(json.begin(), json.end()));
  const std::u16string fourthDate = SavedSlot(4).SavedDate();
  ASSERT_NE(fourthDate, SavedSlot(7).SavedDate());
  const CliRun fromJson = Cli({"set", "4", "--json", printed, "money=5"});
  ASSERT_EQ(fromJson.status, 0) << fromJson.err;
  auto fourth = nlohmann::json::parse(Cli({"show", "4", "--json"}).out);
  EXPECT_EQ(fourth["money"], 5);
  fourth["money"] = seventh["money"];
  EXPECT_EQ(settingsFrom(fourth), settingsFrom(seventh));
  EXPECT_EQ(SavedSlot(4).SavedDate(), fourthDate) << "the date is the slot's own, not a key set takes";
  test::WriteFile(printed, Bytes{'{', '"', 'm', 'o', 'n', 'e', 'y', '"', ':', '"', 'x', '"', '}'});
  const CliRun refused = Cli({"set", "4", "--json", printed});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "money: ''x'' is not a valid integer value\n");

  // Every way of writing a truth value.
  for (const auto& [text, on] : std::vector<std::pair<std::string, bool>>{
           {"true", true}, {"false", false}, {"on", true}, {"off", false}, {"1", true}, {"0", false}}) {
    ASSERT_EQ(Cli({"set", "3", "mission=" + text, "game_completed=" + text}).status, 0) << text;
    EXPECT_EQ(SavedSlot(3).MissionEnabled(), on) << text;
    EXPECT_EQ(SavedSlot(3).GameCompleted(), on ? 1 : 0) << text;
  }
}

TEST_F(CliTest, NamesAreTheGamesWindows1252BytesAndReachTheTerminalSafely) {
  ASSERT_EQ(Cli({"set", "2", "player=\xE2\x82\xAC" "uro \xC3\xA9t\xC3\xA9"}).status, 0);  // "€uro été"
  const Bytes saved = Saved();
  // Slot 2 starts at byte 808 and its name field is the 11 bytes from offset 4.
  const Bytes name(saved.begin() + 808 + 4, saved.begin() + 808 + 15);
  // Each letter takes one byte, though the argument had three UTF-8 bytes for the euro sign and
  // two for each é. Eight bytes are used and the other three are zero.
  EXPECT_EQ(name, (Bytes{0x80, 'u', 'r', 'o', ' ', 0xE9, 't', 0xE9, 0, 0, 0}));
  EXPECT_EQ(nlohmann::json::parse(Cli({"show", "2", "--json"}).out)["player"], "\xE2\x82\xAC" "uro \xC3\xA9t\xC3\xA9");

  // A name with an escape sequence and a line break in it, as a damaged or crafted save has.
  Bytes crafted = Saved();
  const char hostile[] = "\x1B[2J\nX\x9D";
  // Seven bytes go into the name field of slot 3, without the literal's own terminator; the next
  // line sets the zero that ends the name.
  std::copy(hostile, hostile + 7, crafted.begin() + 2 * 808 + 4);
  crafted[2 * 808 + 4 + 7] = 0;
  test::WriteFile(SavePath(), crafted);
  const CliRun list = Cli({"list"});
  ASSERT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(list.out.find('\x1B'), std::string::npos) << "no raw escape byte reaches the terminal";
  // Control characters are printed as a backslash, x and two hexadecimal digits, so a line break
  // in a name cannot split the row either.
  EXPECT_NE(list.out.find("\\x1B[2J\\x0AX\\x9D"), std::string::npos) << list.out;
  const CliRun show = Cli({"show", "3"});
  EXPECT_NE(show.out.find("player:           \\x1B[2J\\x0AX\\x9D\n"), std::string::npos) << show.out;
  // JSON carries the name itself instead of the escaped form. Byte 9D has no letter in
  // Windows-1252 and comes out as U+009D, which is C2 9D in UTF-8.
  EXPECT_EQ(nlohmann::json::parse(Cli({"show", "3", "--json"}).out)["player"], "\x1B[2J\nX\xC2\x9D");

  // Every row has its date in the same column (counted in characters), whatever the name.
  std::vector<std::size_t> dateColumns;
  std::size_t lineStart = 0;
  for (std::size_t end; (end = list.out.find('\n', lineStart)) != std::string::npos; lineStart = end + 1) {
    const std::string row = list.out.substr(lineStart, end - lineStart);
    std::size_t characters = 0;
    // Stops at the first digit that has a slash two places further on, as the 1 in "14/03/1999"
    // has. Positions up to 6 are passed over, so the slot number at the start of the row is not
    // taken for a date.
    for (std::size_t i = 0; i < row.size() && !(row[i] >= '0' && row[i] <= '9' && row.compare(i + 2, 1, "/") == 0 && i > 6);
         ++i) {
      // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so é counts as one
      // character. Slot 2 now has such a name.
      if ((static_cast<unsigned char>(row[i]) & 0xC0) != 0x80) ++characters;
    }
    dateColumns.push_back(characters);
  }
  // One line per slot and no other; without this check an empty list would pass the comparison
  // below.
  ASSERT_EQ(dateColumns.size(), 7u) << list.out;
  for (const std::size_t column : dateColumns) EXPECT_EQ(column, dateColumns[0]) << list.out;
}

TEST_F(CliTest, TheGameFolderMayBeGivenByItsDataFolderOrItsExecutable) {
  // Two bytes are enough, as the file serves only to be named on the command line.
  test::WriteFile(game_ / "CARMA2.EXE", Bytes{'M', 'Z'});
  // The data folder with and without a final slash, the executable and the savegame itself must
  // all lead to the same seven slots.
  for (const std::string& given : {game_ / "data", game_ / "data/", game_ / "CARMA2.EXE", SavePath()}) {
    const CliRun run = RunCli({"--game", given, "list", "--json"}, home_.path());
    ASSERT_EQ(run.status, 0) << given << ": " << run.err;
    EXPECT_EQ(nlohmann::json::parse(run.out).size(), 7u) << given;
  }
  const CliRun missing = RunCli({"--game", game_ / "Carma 3", "list"}, home_.path());
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "The game folder " + (game_ / "Carma 3") + " does not exist.\n");
  ::unlink(SavePath().c_str());
  const CliRun noSavegame = Cli({"list"});
  EXPECT_EQ(noSavegame.status, 1);
  // The folder still exists, so the message now names the savegame and not the folder.
  EXPECT_EQ(noSavegame.err, "The specified file was not found: " + SavePath() + "\n");
}

// The "yyyymmdd-hhnnss" of the local time `seconds` from now, as copy names carry it.
std::string StampIn(int seconds) {
  const std::time_t when = std::time(nullptr) + seconds;
  std::tm local{};
  ::localtime_r(&when, &local);
  char text[32];
  // Eight digits, a hyphen and six digits make 15 characters, which fit the buffer with their
  // terminator.
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Quick runs in a script each keep their own copy, and a FIFO under a copy's name (which once
// made `set` hang for ever with a savegame larger than a pipe holds) is passed over, by the
// backup button's copy too.
TEST_F(CliTest, QuickRunsEachKeepACopyAndPassOverAFifoAtItsName) {
  Bytes big;
  while (big.size() < 100 * 808) {
    const Bytes demo = MakeDemoSavegame();
    big.insert(big.end(), demo.begin(), demo.begin() + static_cast<std::ptrdiff_t>(demo.size() / 808 * 808));
  }
  test::WriteFile(SavePath(), big);
  std::vector<std::string> fifos;
  for (int second = 0; second <= 3; ++second) {
    for (const std::string& name : {"savedgames.ars.auto-" + StampIn(second), "savedgames.ars." + StampIn(second)}) {
      fifos.push_back(name);
      ASSERT_EQ(::mkfifo((game_ / ("data/" + name)).c_str(), 0666), 0);
    }
  }
  for (int run = 1; run <= 4; ++run) {
    const CliRun set = Cli({"set", "1", "money=" + std::to_string(run)});
    ASSERT_EQ(set.status, 0) << set.err;
  }
  const CliRun backup = Cli({"backup"});
  EXPECT_EQ(backup.status, 0) << backup.err;
  EXPECT_NE(backup.out.find("-2\n"), std::string::npos) << "the FIFO's name is passed over: " << backup.out;
  std::vector<std::string> copies;
  for (const std::string& name : DataFiles()) {
    struct stat info {};
    ASSERT_EQ(::lstat((game_ / ("data/" + name)).c_str(), &info), 0);
    if (S_ISFIFO(info.st_mode)) continue;
    if (name.rfind("savedgames.ars.auto-", 0) == 0) copies.push_back(name);
  }
  for (const std::string& name : fifos) {
    struct stat info {};
    EXPECT_TRUE(::lstat((game_ / ("data/" + name)).c_str(), &info) == 0 && S_ISFIFO(info.st_mode)) << name;
  }
  ASSERT_EQ(copies.size(), 4u);
  // The first run's copy is the savegame as it was before the script: the only one holding `big`.
  int holdingTheStart = 0;
  for (const std::string& name : copies) holdingTheStart += test::ReadFile(game_ / ("data/" + name)) == big ? 1 : 0;
  EXPECT_EQ(holdingTheStart, 1);
}

}  // namespace
}  // namespace sw2
