// slotwright2-cli.exe as Windows players run it: a real process, with arguments and folders
// outside ASCII, on savegames written the way the game writes them; and killed midway.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <map>
#include <optional>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "savegame/demo_savegame.h"
#include "savegame/slot.h"
#include "support/test_files.h"
#include "support/windows_process.h"

namespace sw2 {
namespace {

using test::Bytes;

std::string CliPath() { return test::ProgramFolder() + "slotwright2-cli.exe"; }

// Gives each test a scratch folder with a game folder, a demo savegame of seven slots and
// application data folders of its own. The tests run the program as a separate process, then read
// the savegame and the folder's file names back from the disk.
class CliWindows : public ::testing::Test {
 protected:
  CliWindows() {
    test::CreateFolders(game_ + "data");
    test::CreateFolders(home_);
    test::WriteFile(SavePath(), MakeDemoSavegame());
  }
  std::string SavePath() const { return game_ + "data\\savedgames.ars"; }
  // Reads the file anew at each call, so a comparison sees what the last run left on the disk.
  Bytes Saved() const { return test::ReadFile(SavePath()); }
  Slot SavedSlot(int n) const {
    // Slots are counted from 1 as on the command line: slot 2 is the 808 bytes from offset 808 on.
    const Bytes saved = Saved();
    return Slot{std::span<const std::uint8_t>(saved).subspan(static_cast<std::size_t>(n - 1) * 808, 808)};
  }
  // The program with `args`; its application data folders are the test's own, so no settings
  // of the machine are read.
  test::ProcessResult RunCli(const std::vector<std::string>& args) const {
    std::vector<std::string> command = {CliPath()};
    command.insert(command.end(), args.begin(), args.end());
    return test::RunProcess(command, {{"APPDATA", home_ + "Roaming"}, {"LOCALAPPDATA", home_ + "Local"}});
  }
  // Puts the game folder before the command. Tests that need another folder, or none, call RunCli
  // themselves.
  test::ProcessResult Cli(std::vector<std::string> args) const {
    args.insert(args.begin(), {"--game", game_});
    return RunCli(args);
  }
  // A change that went through shows here as a second file, the automatic copy; a refused one must
  // leave the savegame alone.
  std::vector<std::string> DataFiles() const { return test::NamesIn(game_ + "data"); }

  // Must stay before the two paths: members are initialized in the order of their declaration, and
  // both paths are built from this one.
  test::ScratchDir dir_;
  // The ü sends every run that names this folder through the conversion of a path outside ASCII.
  const std::string game_ = dir_ / "Spiele\\Jürgen\\Carma2\\";
  const std::string home_ = dir_ / "Users\\Jürgen\\AppData\\";
};

TEST_F(CliWindows, ListAndShowTellEverySlotAndField) {
  const test::ProcessResult list = Cli({"list", "--json"});
  ASSERT_EQ(list.exitCode, 0u) << list.err;
  const auto rows = nlohmann::json::parse(list.out);
  const std::vector<Slot> demo = MakeDemoSlots();
  ASSERT_EQ(rows.size(), demo.size());
  for (std::size_t i = 0; i < demo.size(); ++i) {
    EXPECT_EQ(rows[i]["slot"], i + 1);
    EXPECT_EQ(rows[i]["money"], demo[i].Money());
    // The last slot counts as the newest, since new records are appended at the end.
    EXPECT_EQ(rows[i]["newest"], i + 1 == demo.size());
  }
  EXPECT_EQ(rows[0]["player"], "Rusty Nail");
  EXPECT_EQ(rows[0]["date"], "14/03/1999");

  const test::ProcessResult show = Cli({"show", "7", "--json", "--labels"});
  ASSERT_EQ(show.exitCode, 0u) << show.err;
  const auto fields = nlohmann::json::parse(show.out);
  // With --labels the field itself stays a plain number and the readable text stands apart under
  // "labels", so a script can go on using the number.
  EXPECT_EQ(fields["current_car"], 52);
  EXPECT_EQ(fields["labels"]["current_car"], "52 HellRod");
  EXPECT_EQ(fields["races_finished"].size(), 40u);
}

TEST_F(CliWindows, SetWritesTheSlotOnceAfterTheAutomaticCopy) {
  const Bytes before = Saved();
  // Covers the ways a value can be written: 0x10 is 16, and race 4 on the command line is 3 in the
  // record, which counts from 0.
  const test::ProcessResult run = Cli({"set", "2", "money=0x10", "current_race=4", "bought_cars=0,7,13", "player=Jürgen"});
  ASSERT_EQ(run.exitCode, 0u) << run.err;
  // Built from the old record with just these four fields changed, so the comparison also catches
  // any other byte of the slot that the run altered.
  Slot expected{std::span<const std::uint8_t>(before).subspan(808, 808)};
  expected.SetMoney(16);
  expected.SetCurrentRace(3);
  const std::vector<std::int32_t> cars = {0, 7, 13};
  expected.SetBoughtCars(cars);
  expected.SetPlayerName(u"J\u00fcrgen");  // one byte per character in the game's record
  EXPECT_EQ(SavedSlot(2), expected);
  // 808 is where slot 2 begins, 4 the name's offset and 1 the second letter: byte 813 of the file.
  // In UTF-8 the ü would take two bytes, C3 BC.
  EXPECT_EQ(Saved()[808 + 4 + 1], 0xFC) << "ü as the game stores it, one byte in the name at offset 4";
  const std::vector<std::string> files = DataFiles();
  ASSERT_EQ(files.size(), 2u) << "the run's automatic copy";
  // Relies on NamesIn giving the savegame first and the copy second. The copy must hold the state
  // from before the change.
  EXPECT_EQ(test::ReadFile(game_ + "data\\" + files[1]), before);

  const test::ProcessResult shown = Cli({"show", "2", "--json"});
  // The way back: the single byte in the record comes out as UTF-8 in the JSON.
  EXPECT_EQ(nlohmann::json::parse(shown.out)["player"], "Jürgen");
}

// A round trip: slot 3 goes out to a file, comes back as a new slot at the end, and deleting that
// slot must restore the savegame byte for byte.
TEST_F(CliWindows, ExportImportDeleteAndBackupAreByteExact) {
  const std::string exchange = dir_ / "Austausch für Jürgen.sw2";
  ASSERT_EQ(Cli({"export", "3", exchange}).exitCode, 0u);
  // The exchange file is read as a bare slot record, with nothing before or after it.
  EXPECT_EQ(Slot(test::ReadFile(exchange)), SavedSlot(3));
  const Bytes beforeImport = Saved();
  ASSERT_EQ(Cli({"import", exchange}).exitCode, 0u);
  EXPECT_EQ(Saved().size(), beforeImport.size() + 808);
  // The savegame held seven slots, so the imported one is slot 8.
  EXPECT_EQ(SavedSlot(8), SavedSlot(3));
  const test::ProcessResult deleted = Cli({"delete", "8"});
  ASSERT_EQ(deleted.exitCode, 0u) << deleted.err;
  EXPECT_EQ(Saved(), beforeImport);
  EXPECT_EQ(test::NamesIn(home_ + "Local\\Slotwright2"), std::vector<std::string>{}) << "the run folder is gone";

  const test::ProcessResult backup = Cli({"backup"});
  ASSERT_EQ(backup.exitCode, 0u) << backup.err;
  const std::string told = "The savegame has been backuped to ";
  // The copy's name is the savegame's path with a dot and more after it; only the part known
  // beforehand is compared.
  ASSERT_EQ(backup.out.substr(0, told.size() + SavePath().size() + 1), told + SavePath() + ".") << backup.out;
  // Cuts the copy's path out of the message: what follows the fixed words, less the newline at the
  // end.
  const std::string copy = backup.out.substr(told.size(), backup.out.size() - told.size() - 1);
  EXPECT_EQ(test::ReadFile(copy), Saved());
}

TEST_F(CliWindows, BadInputsSayWhyAndWriteNothing) {
  test::WriteFile(dir_ / "short.sw2", Bytes(100, 1));
  struct Case {
    std::vector<std::string> args;
    unsigned long status;
    std::string error;  // the first line on stderr
  };
  // Status 1 stands for a command that was understood but could not be done, status 2 for a
  // command line that is itself wrong, such as an unknown key.
  const Case cases[] = {
      {{"set", "1", "money=12x"}, 1, "money: ''12x'' is not a valid integer value"},
      {{"set", "0", "money=1"}, 1, "There is no slot 0: the savegame holds 7 slots."},
      {{"show", "8"}, 1, "There is no slot 8: the savegame holds 7 slots."},
      {{"set", "1", "player=Zwölf Zeichen"}, 1, "Name is too long!"},
      {{"set", "1", "player=Łukasz"}, 1, "The game cannot store the letter Ł (U+0141) in a name."},
      {{"import", dir_ / "short.sw2"}, 1, (dir_ / "short.sw2") + " is no slot file: it holds 100 bytes, a slot 808."},
      {{"import", dir_ / "missing.sw2"}, 1, "The specified file was not found: " + (dir_ / "missing.sw2")},
      {{"import", dir_ / "Ordner\\missing.sw2"}, 1,
       "The folder " + (dir_ / "Ordner\\") + " does not exist (for " + (dir_ / "Ordner\\missing.sw2") + ")"},
      {{"set", "1", "colour=red"}, 2, "Unknown key 'colour'"},
  };
  const Bytes before = Saved();
  for (const Case& c : cases) {
    const test::ProcessResult run = Cli(c.args);
    // Names the last argument of the case in each failure message, since all cases share the same
    // checks.
    SCOPED_TRACE(c.args.back());
    EXPECT_EQ(run.exitCode, c.status) << run.err;
    // Compares the first line only, so a message may go on below it. Without a newline find gives
    // npos, and substr takes the whole text.
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.error);
    EXPECT_EQ(Saved(), before);
    // The exact list shows that the input is checked before the automatic copy is made.
    EXPECT_EQ(DataFiles(), std::vector<std::string>{"savedgames.ars"}) << "no automatic copy for a refused change";
  }
  // Goes through RunCli, because Cli would put the existing game folder in front.
  const test::ProcessResult wrongFolder = RunCli({"--game", dir_ / "Carma 2", "list"});
  EXPECT_EQ(wrongFolder.exitCode, 1u);
  EXPECT_EQ(wrongFolder.err, "The game folder " + (dir_ / "Carma 2") + " does not exist.\n");
}

// Two command lines changing different slots of one savegame at once: every change that
// reported success is still in the file when its loop looks next.
TEST_F(CliWindows, ASavegameHeldOpenByAnotherProgramIsRefused) {
  const Bytes before = Saved();
  // The change must be refused even when the other program shares the file for reading and
  // writing, not just when it shares nothing.
  for (const auto sharing : {test::HeldFile::Sharing::kNothing, test::HeldFile::Sharing::kReadWrite}) {
    // Declared inside the loop, so the file is held through this run and let go before the next
    // way of sharing is tried.
    const test::HeldFile held(SavePath(), sharing);
    const test::ProcessResult run = Cli({"set", "1", "money=5"});
    // Status and message are joined into one string, so a failure shows both at once.
    EXPECT_EQ(std::to_string(run.exitCode) + " " + run.err, "1 File access denied: " + SavePath() + "\n");
  }
  EXPECT_EQ(Saved(), before);
  EXPECT_EQ(DataFiles(), std::vector<std::string>{"savedgames.ars"});
}

TEST_F(CliWindows, AReadOnlySavegameIsRefused) {
  if (!test::ReadOnlyAttributeBinds(dir_.path()))
    GTEST_SKIP() << "the read-only attribute does not bind this process (Wine run by root)";
  const Bytes before = Saved();
  test::SetReadOnly(SavePath(), true);
  const test::ProcessResult run = Cli({"set", "1", "money=5"});
  // Taken off before the checks, whatever the run did: Windows does not delete a file with this
  // attribute, which would hinder clearing the folder.
  test::SetReadOnly(SavePath(), false);
  EXPECT_EQ(std::to_string(run.exitCode) + " " + run.err, "1 File access denied: " + SavePath() + "\n");
  EXPECT_EQ(Saved(), before);
}

TEST_F(CliWindows, HelpVersionAndTheEditorsGameFolder) {
  const test::ProcessResult help = RunCli({"--help"});
  EXPECT_EQ(help.exitCode, 0u);
  for (const char* command : {"list", "show", "set", "progress", "export", "import", "delete", "backup"})
    EXPECT_NE(help.out.find(command), std::string::npos) << command;
  // The version is pasted into the text at compile time, so test and program have to be built with
  // the same one.
  EXPECT_EQ(RunCli({"--version"}).out, "Slotwright 2 v" SW2_PROJECT_VERSION "\n");

  // This run has to come before config.ini is written below: the application data folder is the
  // test's own and still empty, so no folder is remembered.
  const test::ProcessResult none = RunCli({"list"});
  EXPECT_EQ(none.exitCode, 1u);
  EXPECT_EQ(none.err, "No game folder chosen: give one with --game DIR\n");
  // Without --game, the folder the editor remembers in %APPDATA%\Slotwright2\config.ini.
  test::CreateFolders(home_ + "Roaming\\Slotwright2");
  // Here the path is written in UTF-8; the ANSI form has a test of its own further down.
  const std::string ini = "[General]\r\nPath=" + game_ + "\r\n";
  test::WriteFile(home_ + "Roaming\\Slotwright2\\config.ini", Bytes(ini.begin(), ini.end()));
  const test::ProcessResult remembered = RunCli({"list", "--json"});
  ASSERT_EQ(remembered.exitCode, 0u) << remembered.err;
  EXPECT_EQ(nlohmann::json::parse(remembered.out).size(), MakeDemoSlots().size());
}

TEST_F(CliWindows, TheGameFolderAsPlayersTypeIt) {
  // Tab completion ends a quoted folder in \", which Windows reads as a quote inside the
  // argument: everything after it would be swallowed into the folder's name.
  const std::wstring folder = test::Widen(game_);  // ends in '\'
  // The line is passed as typed, because the stray quote is the point. Windows turns \" into a
  // plain quote and the quoted part runs on to the end, so the program receives the folder, a
  // quote and " list --json" as one argument and has to take them apart again.
  const test::ProcessResult quoted =
      test::RunProcessLine(CliPath(), L"slotwright2-cli.exe --game \"" + folder + L"\" list --json",
                           {{"APPDATA", home_ + "Roaming"}, {"LOCALAPPDATA", home_ + "Local"}});
  ASSERT_EQ(quoted.exitCode, 0u) << quoted.err;
  EXPECT_EQ(nlohmann::json::parse(quoted.out).size(), 7u);
  // A folder that is not there: the message says what happened to the quote.
  const test::ProcessResult missing = test::RunProcessLine(
      CliPath(), L"slotwright2-cli.exe --game \"" + test::Widen(dir_ / "Carma 3\\") + L"\" list");
  EXPECT_EQ(missing.exitCode, 1u);
  // The folder appears without its last backslash, because that was used up together with the
  // quote.
  EXPECT_EQ(missing.err, "The game folder " + (dir_ / "Carma 3") + " does not exist. The folder was given as \"" +
                             (dir_ / "Carma 3") + "\\\": Windows takes \\\" for a quote inside the name, so the quote "
                             "was left out and the words after it taken as arguments. Give the folder without the last "
                             "\\, or end it with \\\\.\n");

  // The DATA folder or CARMA2.EXE instead of the game folder.
  test::WriteFile(game_ + "CARMA2.EXE", Bytes{'M', 'Z'});
  // The folder on the disk is called "data": the capitals also show that case does not matter.
  // Each form has to lead to the game folder above it.
  for (const std::string& given : {game_ + "DATA", game_ + "DATA\\", game_ + "CARMA2.EXE"}) {
    const test::ProcessResult run = RunCli({"--game", given, "list", "--json"});
    ASSERT_EQ(run.exitCode, 0u) << given << ": " << run.err;
    EXPECT_EQ(nlohmann::json::parse(run.out).size(), 7u) << given;
  }
}

TEST_F(CliWindows, AConfigIniSavedInTheAnsiCodePageIsRead) {
  // A byte above 7F means a letter only through the machine's code page, so the expected reading
  // is sure only under 1252.
  if (::GetACP() != 1252) GTEST_SKIP() << "the ANSI code page here is " << ::GetACP() << ", not Windows-1252";
  // "Jürgen" as Notepad of older Windows saves it: each ü is the one byte FC.
  std::string ini = "[General]\r\nPath=" + game_ + "\r\n";
  // Replaces the two UTF-8 bytes of each ü by one until none is left. FC never occurs in valid
  // UTF-8, so the file cannot pass for the UTF-8 form.
  for (std::size_t at; (at = ini.find("\xC3\xBC")) != std::string::npos;) ini.replace(at, 2, "\xFC");
  test::CreateFolders(home_ + "Roaming\\Slotwright2");
  test::WriteFile(home_ + "Roaming\\Slotwright2\\config.ini", Bytes(ini.begin(), ini.end()));
  const test::ProcessResult run = RunCli({"list", "--json"});
  ASSERT_EQ(run.exitCode, 0u) << run.err;
  EXPECT_EQ(nlohmann::json::parse(run.out).size(), 7u);
}

TEST_F(CliWindows, DoubleClickedItSaysWhatItIsAndWaitsForAKey) {
  const std::string prompt = "Press any key to close this window.";
  // Starts as the opposite of what is expected, as does waitedWithCommand below, so a value that
  // was never set fails the test.
  bool waited = false;
  const test::ProcessResult run = test::RunInOwnConsole({CliPath()}, prompt, std::chrono::milliseconds(1500), waited);
  EXPECT_TRUE(waited) << "the console stayed open until a key";
  EXPECT_EQ(run.exitCode, 0u) << run.err;
  EXPECT_EQ(run.out.rfind("slotwright2-cli is the command line of Slotwright 2", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("start the window program slotwright2.exe"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("restore"), std::string::npos) << "the commands follow" << run.out;
  EXPECT_NE(run.out.find("Press any key to close this window."), std::string::npos) << run.out;
  // Run from a console of its own with a command, or from a Command Prompt: no waiting.
  bool waitedWithCommand = true;
  const test::ProcessResult version =
      test::RunInOwnConsole({CliPath(), "--version"}, prompt, std::chrono::milliseconds(1500), waitedWithCommand);
  EXPECT_FALSE(waitedWithCommand);
  // Compared whole, unlike the output above, so a prompt after the version would show.
  EXPECT_EQ(version.out, "Slotwright 2 v" SW2_PROJECT_VERSION "\n") << "no prompt";
}

// An argument that begins with "/" is a path, not a Windows-style option; "/?" alone still asks
// for the help. A relative game folder in config.ini hangs off config.ini's own folder.
TEST_F(CliWindows, SlashArgumentsArePathsAndARelativeGameFolderHangsOffConfigIni) {
  const test::ProcessResult help = RunCli({"/?"});
  EXPECT_EQ(help.exitCode, 0u) << help.err;
  EXPECT_NE(help.out.find("backup"), std::string::npos) << help.out;
  // The path has to look like an option, beginning with a slash, and name nothing that exists, so
  // that the run fails over the file and not over its command line.
  const test::ProcessResult slash = Cli({"import", "/no-such-folder-of-slotwright/a.sw2"});
  EXPECT_EQ(slash.exitCode, 1u) << slash.err;  // the file is missing; a usage error would end with 2
  // The word would point to a complaint about an argument not given, as if the path had been taken
  // for an option.
  EXPECT_EQ(slash.err.find("required"), std::string::npos) << slash.err;

  test::CreateFolders(home_ + "Roaming\\Slotwright2");
  // Five steps up from the folder of config.ini: Roaming, AppData, Jürgen, Users, and then the
  // scratch folder, which holds Spiele.
  const std::string ini = "[General]\r\nPath=..\\..\\..\\..\\..\\Spiele\\Jürgen\\Carma2\r\n";
  test::WriteFile(home_ + "Roaming\\Slotwright2\\config.ini", Bytes(ini.begin(), ini.end()));
  const test::ProcessResult relative = RunCli({"list", "--json"});
  ASSERT_EQ(relative.exitCode, 0u) << relative.err;
  EXPECT_EQ(nlohmann::json::parse(relative.out).size(), MakeDemoSlots().size());
}

// Kills imports at random moments. After each kill the savegame must equal either the state before
// or that state with the whole record appended; anything between fails at once.
TEST_F(CliWindows, KilledMidwayTheSavegameIsTheOldOrTheNewOne) {
  // A savegame of a long career, so that the import takes a while and kills land inside it.
  Bytes career;
  // Seven slots of 808 bytes make 5656 bytes, so it takes 1484 whole copies to pass 8 MiB, and the
  // file stays a row of complete records.
  const Bytes demo = MakeDemoSavegame();
  while (career.size() < (8u << 20)) career.insert(career.end(), demo.begin(), demo.end());
  test::WriteFile(SavePath(), career);
  const std::string exchange = dir_ / "slot.sw2";
  // The exported record is what every import below appends, so the expected savegame can be worked
  // out here without asking the program.
  ASSERT_EQ(Cli({"export", "7", exchange}).exitCode, 0u);
  const Bytes record = test::ReadFile(exchange);

  // Kills are spread over one and a half times what an undisturbed import takes, from the
  // program's start on.
  Bytes current = Saved();
  // This undisturbed import gives the time scale for the kills and shows that the record is
  // appended unchanged.
  const auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(Cli({"import", exchange}).exitCode, 0u);
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
  current.insert(current.end(), record.begin(), record.end());
  ASSERT_EQ(Saved(), current);
  // The fixed seed makes the draws repeatable; the delays still differ between machines, since
  // their range follows the measured time.
  std::mt19937 random(20261216);
  // If the import took 200 ms, the delays run from 0 to 300 ms: early kills find the old savegame,
  // and the last third should mostly come after the work is done.
  std::uniform_int_distribution<long> killAfterMs(0, took.count() * 3 / 2);
  int sawOld = 0;
  int sawNew = 0;
  for (int round = 0; round < 12; ++round) {
    {
      // The inner block limits the child's life to the kill, so its object is gone before the
      // savegame is read.
      test::ChildProcess cli({CliPath(), "--game", game_, "import", exchange});
      std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs(random)));
      cli.Kill();
    }
    // Worked out from this round's starting state, because each import that got through has made
    // the savegame one record longer.
    Bytes grown = current;
    grown.insert(grown.end(), record.begin(), record.end());
    const Bytes now = Saved();
    if (now == current) {
      ++sawOld;
    } else {
      ASSERT_EQ(now, grown) << "round " << round << ": a broken savegame after a kill";
      ++sawNew;
      // The next round starts from the savegame as it now is; without this, its old state would be
      // taken for a broken one.
      current = now;
    }
  }
  std::cout << "an import takes " << took.count() << " ms; killed 12 times: " << sawOld
            << " left the old savegame, " << sawNew << " the new one\n";
  // Both outcomes have to occur, otherwise all kills fell on one side of the change and the test
  // would have shown little.
  EXPECT_GT(sawOld, 0);
  EXPECT_GT(sawNew, 0);
  // The next run clears what the killed ones left beside the savegame.
  ASSERT_EQ(Cli({"import", exchange}).exitCode, 0u);
  // Automatic copies may stay; a file under any other name counts as a leftover of a killed run.
  for (const std::string& name : DataFiles())
    EXPECT_TRUE(name == "savedgames.ars" || name.rfind("savedgames.ars.auto-", 0) == 0) << name;
}

}  // namespace
}  // namespace sw2
