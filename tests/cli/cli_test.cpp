// The real slotwright2-cli executable on savegames written the way the game writes them.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ctime>
#include <string>
#include <vector>

#include "savegame/demo_savegame.h"
#include "savegame/slot.h"
#include "support/test_files.h"

extern char** environ;

namespace sw2 {
namespace {

using test::Bytes;

struct CliRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the command line program with `args`; HOME points at an empty folder so that no
// config.ini of the machine is read.
CliRun RunCli(const std::vector<std::string>& args, const std::string& home) {
  test::ScratchDir outputs;
  std::vector<std::string> command = {SW2_CLI_PATH};
  command.insert(command.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : command) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment = {"HOME=" + home, "PATH=/usr/bin:/bin", "XDG_CONFIG_HOME=" + home + ".config"};
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, (outputs / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, (outputs / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = 0;
  CliRun run;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) return run;
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  ::waitpid(pid, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  const Bytes out = test::ReadFile(outputs / "out");
  const Bytes err = test::ReadFile(outputs / "err");
  run.out.assign(out.begin(), out.end());
  run.err.assign(err.begin(), err.end());
  return run;
}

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
    for (const auto& entry : std::filesystem::directory_iterator(game_ / "data")) names.push_back(entry.path().filename());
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

  const CliRun show = Cli({"show", "7", "--json", "--labels"});
  ASSERT_EQ(show.status, 0) << show.err;
  const auto fields = nlohmann::json::parse(show.out);
  const Slot& last = demo.back();
  EXPECT_EQ(fields["current_race"], last.CurrentRace() + 1);
  EXPECT_EQ(fields["current_car"], 52);
  EXPECT_EQ(fields["bought_cars"], nlohmann::json(last.ListedBoughtCars()));
  EXPECT_EQ(fields["game_completed"], 1);
  EXPECT_EQ(fields["newest"], true);
  EXPECT_EQ(fields["races_finished"].size(), 40u);
  EXPECT_EQ(fields["labels"]["current_car"], "52 HellRod");
  EXPECT_EQ(fields["labels"]["difficulty"], "2 - Hard");
  for (const char* key : {"slot", "player", "date", "time", "mark_ok", "money", "difficulty", "bought_car_count",
                          "mission", "armor", "power", "offense", "armor_max", "power_max", "offense_max"})
    EXPECT_TRUE(fields.contains(key)) << key;
}

TEST_F(CliTest, SetWritesTheSlotOnceAfterTheAutomaticCopy) {
  const Bytes before = Saved();
  const CliRun run = Cli({"set", "2", "money=0x10", "difficulty=2", "current_car=7", "current_race=4", "mission=off",
                       "armor=200", "offense_max=-1", "bought_cars=0,7,13", "player= Zed ", "game_completed=on"});
  ASSERT_EQ(run.status, 0) << run.err;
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

TEST_F(CliTest, ProgressAndSlotCommands) {
  ASSERT_EQ(Cli({"progress", "1", "--finish-through", "6", "--game-completed", "on"}).status, 0);
  for (std::int32_t race = 0; race < RaceCount; ++race) EXPECT_EQ(SavedSlot(1).RaceFinished(race) != 0, race < 6) << race;
  EXPECT_EQ(SavedSlot(1).GameCompleted(), 1);
  ASSERT_EQ(Cli({"progress", "1", "--clear"}).status, 0);
  EXPECT_EQ(SavedSlot(1).RaceFinished(0), 0);

  const std::string exchange = game_ / "one.sw2";
  ASSERT_EQ(Cli({"export", "3", exchange}).status, 0);
  EXPECT_EQ(Slot(test::ReadFile(exchange)), SavedSlot(3));
  const Bytes beforeImport = Saved();
  ASSERT_EQ(Cli({"import", exchange}).status, 0);
  EXPECT_EQ(Saved().size(), beforeImport.size() + 808);
  EXPECT_EQ(SavedSlot(8), SavedSlot(3));
  ASSERT_EQ(Cli({"delete", "8"}).status, 0);
  EXPECT_EQ(Saved(), beforeImport);

  const CliRun backup = Cli({"backup"});
  ASSERT_EQ(backup.status, 0) << backup.err;
  EXPECT_NE(backup.out.find("The savegame has been backuped to " + SavePath() + "."), std::string::npos) << backup.out;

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
  const Case cases[] = {
      {{"set", "1", "money=12x"}, 1, "''12x'' is not a valid integer value"},
      {{"set", "1x", "money=1"}, 1, "''1x'' is not a valid integer value"},
      {{"set", "0", "money=1"}, 1, "I/O error 131"},
      {{"show", "8"}, 1, "Read beyond end of file"},
      {{"set", "1", "bought_cars=" + sixtyOneCars}, 1, "A slot holds at most 60 bought cars, but the list has 61. Remove 1 of them, then patch again."},
      {{"set", "1", "player=TwelveChars!"}, 1, "Name is too long!"},
      {{"set", "1", "player=   "}, 1, "Empty name entered, please type one"},
      {{"import", game_ / "short.sw2"}, 1, "Read beyond end of file"},
      {{"import", game_ / "missing.sw2"}, 1, "The specified file was not found"},
      {{"set", "1", "colour=red"}, 2, "Unknown key 'colour'"},
      {{"set", "1", "mission=maybe"}, 2, "mission must be on or off, not 'maybe'"},
      {{"progress", "1"}, 2, "progress needs --finish-through RACE, --finish-all, --clear or --game-completed"},
      {{"frobnicate"}, 2, ""},
  };
  const Bytes before = Saved();
  for (const Case& c : cases) {
    const CliRun run = Cli(c.args);
    SCOPED_TRACE(c.args.back());
    EXPECT_EQ(run.status, c.status) << run.err;
    if (!c.error.empty()) {
      EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.error);
    }
    if (c.status == 2) {
      EXPECT_NE(run.err.find("Usage: slotwright2-cli"), std::string::npos) << run.err;
    }
    EXPECT_EQ(Saved(), before);
    EXPECT_EQ(DataFiles(), std::vector<std::string>{"savedgames.ars"}) << "no automatic copy for a refused change";
  }
}

TEST_F(CliTest, AReadOnlySavegameIsRefused) {
  const Bytes before = Saved();
  ASSERT_EQ(::chmod(SavePath().c_str(), 0444), 0);
  const std::string result = test::RunUnprivileged([&] {
    const CliRun run = Cli({"set", "1", "money=5"});
    return std::to_string(run.status) + " " + run.err;
  });
  EXPECT_EQ(result, "1 File access denied\n");
  EXPECT_EQ(Saved(), before);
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
}

// The "yyyymmdd-hhnnss" of the local time `seconds` from now, as copy names carry it.
std::string StampIn(int seconds) {
  const std::time_t when = std::time(nullptr) + seconds;
  std::tm local{};
  ::localtime_r(&when, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

// Quick runs in a script each keep their own copy, and a FIFO under a copy's name (which once
// made `set` hang for ever with a savegame larger than a pipe holds) is passed over; the
// backup button's name with a FIFO under it fails instead of writing into the pipe.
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
  EXPECT_EQ(backup.status, 1);
  EXPECT_NE(backup.err.find("Not a regular file: "), std::string::npos) << backup.err;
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
