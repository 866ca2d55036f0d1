#include "savegame/auto_backup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "savegame/slot_files.h"

#include "game_folder.h"

namespace sw2 {
namespace {

using test::Bytes;
using test::Record;

// A clock that moves one minute on at every reading, from 2024-05-01 10:00:00.
class SteppingClock {
 public:
  LocalDateTime operator()() {
    const int minutes = readings_++;
    return {2024, 5, 1, 10 + minutes / 60, minutes % 60, 0};
  }

 private:
  int readings_ = 0;
};

class AutoBackupTest : public ::testing::Test, protected test::GameFolder {
 protected:
  std::vector<std::string> AutomaticCopies() const {
    std::vector<std::string> copies;
    for (const std::string& name : NamesIn(DataDir())) {
      if (name.rfind("savedgames.ars.auto-", 0) == 0) copies.push_back(name);
    }
    return copies;
  }
};

TEST_F(AutoBackupTest, OnlyTheFirstChangeToASavegameIsCopied) {
  const Bytes before = MakeSavegame(2);
  AutoBackup backup{SteppingClock()};
  backup.BeforeChange(SavePath());
  ASSERT_EQ(AutomaticCopies(), std::vector<std::string>{"savedgames.ars.auto-20240501-100000"});
  EXPECT_EQ(test::ReadFile(*this / "data/savedgames.ars.auto-20240501-100000"), before);

  ReplaceSavegame(3);  // the change
  backup.BeforeChange(SavePath());
  backup.BeforeChange(dir_.path() + "data/../data/savedgames.ars");  // the same file, spelled otherwise
  EXPECT_EQ(AutomaticCopies().size(), 1u);
  EXPECT_EQ(test::ReadFile(*this / "data/savedgames.ars.auto-20240501-100000"), before);

  // Another run keeps its own copy of the file as it finds it, under a name of its own even
  // within the same second: the copy from before the first run stays.
  AutoBackup nextRun{SteppingClock(), 10};
  nextRun.BeforeChange(SavePath());
  EXPECT_EQ(AutomaticCopies(), (std::vector<std::string>{"savedgames.ars.auto-20240501-100000",
                                                         "savedgames.ars.auto-20240501-100000-2"}));
  EXPECT_EQ(test::ReadFile(*this / "data/savedgames.ars.auto-20240501-100000"), before);
  EXPECT_EQ(test::ReadFile(*this / "data/savedgames.ars.auto-20240501-100000-2"), Saved());
}

TEST_F(AutoBackupTest, AMissingSavegameHasNothingToKeepUntilItExists) {
  AutoBackup backup{SteppingClock()};
  backup.BeforeChange(SavePath());
  EXPECT_EQ(NamesIn(DataDir()), std::vector<std::string>{});
  const Bytes first = MakeSavegame(1);  // e.g. the first import created it
  backup.BeforeChange(SavePath());
  ASSERT_EQ(AutomaticCopies().size(), 1u);
  EXPECT_EQ(test::ReadFile(DataDir() + "/" + AutomaticCopies()[0]), first);
}

TEST_F(AutoBackupTest, OnlyTheNewestAutomaticCopiesAreKept) {
  MakeSavegame(1);
  // Ten automatic copies from earlier runs, written out of order, and files that only look alike.
  const std::vector<std::string> earlier = {
      "savedgames.ars.auto-20240105-080000", "savedgames.ars.auto-20231230-235959",
      "savedgames.ars.auto-20240101-000000", "savedgames.ars.auto-20240102-000000",
      "savedgames.ars.auto-20240103-000000", "savedgames.ars.auto-20240104-000000",
      "savedgames.ars.auto-20240106-000000", "savedgames.ars.auto-20240107-000000",
      "savedgames.ars.auto-20240108-000000", "savedgames.ars.auto-20240109-000000"};
  const std::vector<std::string> others = {
      "savedgames.ars.20200101-000000",        // made by the button
      "savedgames.ars.auto-notes.txt",         // the user's
      "savedgames.ars.auto-2020010-0000000",   // not a stamp
      "savedgames.ars.auto-20200101-0000000",  // one digit too many
      "other.ars.auto-20000101-000000",        // another file's copy
  };
  for (const auto& name : earlier) test::WriteFile(DataDir() + "/" + name, Record(2));
  for (const auto& name : others) test::WriteFile(DataDir() + "/" + name, Record(3));

  AutoBackup backup{SteppingClock()};
  backup.BeforeChange(SavePath());

  std::vector<std::string> expected = {"savedgames.ars"};
  for (const auto& name : others) expected.push_back(name);
  for (const auto& name : earlier) {
    if (name != "savedgames.ars.auto-20231230-235959") expected.push_back(name);  // the oldest goes
  }
  expected.push_back("savedgames.ars.auto-20240501-100000");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(NamesIn(DataDir()), expected);
}

// A script that changes the savegame many times in a row (each command line run keeps its own
// copy) must not prune away the savegame as it was before the script.
TEST_F(AutoBackupTest, ThirtyQuickChangesKeepTheStateFromBeforeTheFirst) {
  test::WriteFile(DataDir() + "/savedgames.ars.auto-20240420-090000", Record(7));  // an earlier day's edit
  const Bytes beforeScript = MakeSavegame(1);
  int second = 0;
  for (int run = 0; run < 30; ++run) {
    // Three runs in each second, as a fast script manages.
    AutoBackup backup([&] { return LocalDateTime{2024, 5, 1, 10, 0, second}; });
    backup.BeforeChange(SavePath());
    if (run % 3 == 2) ++second;
    ReplaceSavegame(run + 2);  // the change
  }
  const std::vector<std::string> copies = AutomaticCopies();
  EXPECT_EQ(copies.size(), 12u) << "the ten newest, and the first of each run of changes";
  EXPECT_EQ(test::ReadFile(DataDir() + "/savedgames.ars.auto-20240501-100000"), beforeScript);
  EXPECT_EQ(test::ReadFile(DataDir() + "/savedgames.ars.auto-20240420-090000"), Record(7));
  EXPECT_TRUE(test::FileExists(DataDir() + "/savedgames.ars.auto-20240501-100009-3")) << "the newest";
  EXPECT_FALSE(test::FileExists(DataDir() + "/savedgames.ars.auto-20240501-100000-2"));
}

// The copy of a savegame about to be replaced is a second name of the file being replaced,
// made beside the savegame, of the file its path leads to; where no link can be made (the file
// on another file system), a plain copy. Either way the copy holds the old bytes after the
// change, and the game's record appended to the old file before the rename is kept in both.
TEST_F(AutoBackupTest, TheCopyIsTheReplacedFileWhereALinkCanBeMadeElseACopy) {
  struct Case {
    const char* name;
    std::string targetFolder;  // where the savegame's file lives ("" : the savegame is no link)
    bool linked;               // the copy is the old file itself
  };
  const std::string elsewhere = dir_.path() + "elsewhere";  // the same file system, outside data/
  ::mkdir(elsewhere.c_str(), 0777);
  const std::string otherFileSystem = "/dev/shm";
  struct stat scratch {}, shm {};
  const bool haveOtherFileSystem = ::stat(otherFileSystem.c_str(), &shm) == 0 && ::stat(DataDir().c_str(), &scratch) == 0 &&
                                   shm.st_dev != scratch.st_dev && ::access(otherFileSystem.c_str(), W_OK) == 0;
  std::vector<Case> cases = {{"a plain savegame", "", true}, {"a link to a file beside", elsewhere, true}};
  if (haveOtherFileSystem) cases.push_back({"a link to another file system", otherFileSystem, false});

  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(DataDir());
    ::mkdir(DataDir().c_str(), 0777);
    const std::string file = c.targetFolder.empty() ? SavePath() : c.targetFolder + "/sw2-savegame-" + std::to_string(::getpid()) + "-" + std::to_string(run);
    test::WriteFile(file, test::Concat({Record(1), Record(2)}));
    if (!c.targetFolder.empty()) {
      ASSERT_EQ(::symlink(file.c_str(), SavePath().c_str()), 0);
    }
    const Bytes before = test::ReadFile(file);
    struct stat old {};
    ASSERT_EQ(::stat(file.c_str(), &old), 0);
    store_.ReadAll();

    AutoBackup backup{SteppingClock()};
    ImportSlot(store_, Slot(Record(3)), [&] {
      backup.BeforeChange(SavePath());
      // The game saves in that moment, into the old file: the record goes into the new savegame.
      const Bytes record = Record(9);
      std::FILE* game = std::fopen(file.c_str(), "ab");
      ASSERT_NE(game, nullptr);
      std::fwrite(record.data(), 1, record.size(), game);
      std::fclose(game);
    });

    const std::string copy = DataDir() + "/savedgames.ars.auto-20240501-100000";
    struct stat copied {};
    ASSERT_EQ(::lstat(copy.c_str(), &copied), 0);
    EXPECT_TRUE(S_ISREG(copied.st_mode)) << "a file of its own beside the savegame, never a symbolic link";
    EXPECT_EQ(copied.st_ino == old.st_ino && copied.st_dev == old.st_dev, c.linked);
    const Bytes withTheGamesSave = test::Concat({before, Record(9)});
    EXPECT_EQ(test::ReadFile(copy), c.linked ? withTheGamesSave : before);
    EXPECT_EQ(Saved(), test::Concat({before, Record(3), Record(9)}));
    if (!c.targetFolder.empty()) {
      struct stat link {};
      ASSERT_EQ(::lstat(SavePath().c_str(), &link), 0);
      EXPECT_TRUE(S_ISLNK(link.st_mode)) << "the savegame stays a link";
      std::filesystem::remove(file);
    }
    ++run;
  }
  if (!haveOtherFileSystem) GTEST_SKIP() << "no other writable file system (/dev/shm) for the case of no link";
}

// The rule by itself: a session starts more than ten minutes after the copy before it.
TEST(AutoBackupRule, KeepsTheNewestAndTheFirstOfEachRecentSession) {
  const auto at = [](int day, int hour, int minute) { return LocalDateTime{2024, 5, day, hour, minute, 0}; };
  const struct {
    const char* name;
    std::vector<LocalDateTime> stamps;
    std::size_t newest, sessions;
    std::vector<bool> kept;
  } cases[] = {
      {"one long session keeps its first copy", {at(1, 10, 0), at(1, 10, 9), at(1, 10, 18), at(1, 10, 27)}, 2, 2,
       {true, false, true, true}},
      {"a gap above ten minutes starts a session", {at(1, 10, 0), at(1, 10, 11), at(1, 10, 12), at(1, 10, 13)}, 1, 2,
       {true, true, false, true}},
      {"only the newest sessions", {at(1, 8, 0), at(2, 8, 0), at(3, 8, 0), at(3, 8, 1), at(3, 8, 2)}, 1, 2,
       {false, true, true, false, true}},
      {"a session goes on across midnight", {at(1, 23, 55), at(2, 0, 4)}, 1, 1, {true, true}},
      {"nothing to keep", {}, 10, 10, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AutoBackup::CopiesToKeep(c.stamps, c.newest, c.sessions), c.kept);
  }
}

// Whatever stands under the name a copy would take - a FIFO (which would hold a write up for
// ever or swallow the copy), a folder, a link - is left as it is, and the copy takes the next
// free name. The savegame is larger than a pipe's buffer.
TEST_F(AutoBackupTest, ACopyNeverGoesIntoWhatHoldsItsName) {
  const struct {
    const char* name;
    std::function<void(const std::string&)> plant;
    std::filesystem::file_type type;
  } cases[] = {
      {"FIFO", [](const std::string& path) { ::mkfifo(path.c_str(), 0666); }, std::filesystem::file_type::fifo},
      {"folder", [](const std::string& path) { std::filesystem::create_directory(path); },
       std::filesystem::file_type::directory},
      {"dangling link", [](const std::string& path) { std::filesystem::create_symlink("nowhere", path); },
       std::filesystem::file_type::symlink},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(DataDir());
    ::mkdir(DataDir().c_str(), 0777);
    const Bytes savegame = MakeSavegame(100);
    const std::string taken = DataDir() + "/savedgames.ars.auto-20240501-100000";
    c.plant(taken);
    AutoBackup backup([] { return LocalDateTime{2024, 5, 1, 10, 0, 0}; });
    backup.BeforeChange(SavePath());
    EXPECT_EQ(std::filesystem::symlink_status(taken).type(), c.type);
    EXPECT_EQ(test::ReadFile(taken + "-2"), savegame);
    c.plant(taken + "-3");
    EXPECT_EQ(backup.KeepCopyNow(SavePath()), taken + "-4");
    EXPECT_EQ(std::filesystem::symlink_status(taken + "-3").type(), c.type);
    EXPECT_EQ(test::ReadFile(taken + "-4"), savegame);
  }
}

// A FIFO or folder under the backup button's name is no backup: it is left alone, never
// written into, and the backup takes the next fresh name.
TEST_F(AutoBackupTest, TheBackupButtonNeverWritesIntoAFifoOrFolder) {
  MakeSavegame(100);
  const LocalDateTime now{2024, 5, 1, 10, 0, 0};
  const std::string name = SavePath() + ".20240501-100000";
  ::mkfifo(name.c_str(), 0666);
  std::filesystem::create_directory(name + "-2");
  EXPECT_EQ(BackupSavegame(fields_, now), name + "-3");
  EXPECT_EQ(std::filesystem::symlink_status(name).type(), std::filesystem::file_type::fifo);
  EXPECT_TRUE(std::filesystem::is_empty(name + "-2"));
  EXPECT_EQ(test::ReadFile(name + "-3"), Saved());
}

// Only regular files the program could have made count toward the ten and are ever removed:
// not a link, folder or FIFO named like a copy, not a name with an impossible date, not a copy
// dated far in the future (ten folders "auto-2099..." once made the next change remove every
// real copy).
TEST_F(AutoBackupTest, PruningCountsAndRemovesOnlyFilesTheProgramCouldHaveMade) {
  MakeSavegame(1);
  std::vector<std::string> real;
  for (int day = 1; day <= 12; ++day) {
    char name[64];
    std::snprintf(name, sizeof name, "savedgames.ars.auto-202404%02d-120000", day);
    real.push_back(name);
    test::WriteFile(DataDir() + "/" + name, Record(day));
  }
  std::vector<std::string> planted;
  for (int i = 0; i < 10; ++i) {
    planted.push_back("savedgames.ars.auto-209901" + std::to_string(10 + i) + "-000000");
    std::filesystem::create_directory(DataDir() + "/" + planted.back());
  }
  const auto plant = [&](const std::string& name, const std::function<void(const std::string&)>& make) {
    planted.push_back(name);
    make(DataDir() + "/" + name);
  };
  const auto file = [](const std::string& path) { test::WriteFile(path, Record(9)); };
  plant("savedgames.ars.auto-20200101-000000", [](const std::string& p) { ::mkfifo(p.c_str(), 0666); });
  plant("savedgames.ars.auto-20200102-000000", [](const std::string& p) { std::filesystem::create_symlink("savedgames.ars", p); });
  plant("savedgames.ars.auto-20200103-000000", [](const std::string& p) { std::filesystem::create_directory(p); });
  plant("savedgames.ars.auto-20241301-000000", file);  // month 13
  plant("savedgames.ars.auto-99999999-999999", file);
  plant("savedgames.ars.auto-20200230-000000", file);  // 30 February
  plant("savedgames.ars.auto-20991231-235959", file);  // made by no clock of ours
  plant("savedgames.ars.auto-20200104-000000.mine", file);

  AutoBackup backup([] { return LocalDateTime{2024, 5, 1, 10, 0, 0}; });
  backup.BeforeChange(SavePath());
  for (const std::string& name : planted)
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(DataDir() + "/" + name))) << name;
  // Twelve real copies and the new one, each a session of its own: the ten newest stay.
  for (std::size_t i = 0; i < real.size(); ++i)
    EXPECT_EQ(test::FileExists(DataDir() + "/" + real[i]), i >= 3) << real[i];
  EXPECT_TRUE(test::FileExists(DataDir() + "/savedgames.ars.auto-20240501-100000"));
}

TEST_F(AutoBackupTest, TheCopyJustMadeStaysWhenTheClockWasTurnedBack) {
  MakeSavegame(1);
  for (const char* stamp : {"20240501-100000", "20240501-100100", "20240501-100200"}) {
    test::WriteFile(DataDir() + "/savedgames.ars.auto-" + stamp, Record(2));
  }
  AutoBackup backup([] { return LocalDateTime{2024, 5, 1, 9, 30, 0}; }, 3);
  backup.BeforeChange(SavePath());
  // The three newest are the new copy and the two after 10:00; 10:00 starts their session.
  EXPECT_EQ(AutomaticCopies(), (std::vector<std::string>{"savedgames.ars.auto-20240501-093000",
                                                         "savedgames.ars.auto-20240501-100000",
                                                         "savedgames.ars.auto-20240501-100100",
                                                         "savedgames.ars.auto-20240501-100200"}));
}

TEST_F(AutoBackupTest, ACopyThatCannotBeMadeSaysWhyAndIsTriedAgain) {
  // The step makes its own game folder so that, unprivileged, it may lock and unlock it.
  const std::string game = *this / "game/";
  const std::string result = test::RunUnprivileged([&] {
    ::mkdir(game.c_str(), 0755);
    ::mkdir((game + "data").c_str(), 0755);
    const std::string savegame = game + "data/savedgames.ars";
    test::WriteFile(savegame, Record(1));
    AutoBackup backup{SteppingClock()};
    ::chmod((game + "data").c_str(), 0555);
    std::string outcome = test::ErrorText([&] { backup.BeforeChange(savegame); });
    ::chmod((game + "data").c_str(), 0755);
    outcome += " / " + test::ErrorText([&] { backup.BeforeChange(savegame); });
    return outcome;
  });
  EXPECT_EQ(result, "File access denied / no error");
  // The first reading of the clock was spent on the failed copy.
  EXPECT_EQ(NamesIn(game + "data"),
            (std::vector<std::string>{"savedgames.ars", "savedgames.ars.auto-20240501-100100"}));
  EXPECT_EQ(test::ReadFile(game + "data/savedgames.ars.auto-20240501-100100"), Record(1));
}

}  // namespace
}  // namespace sw2
