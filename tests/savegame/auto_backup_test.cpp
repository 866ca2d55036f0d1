#include "savegame/auto_backup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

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

  MakeSavegame(3);  // the change
  backup.BeforeChange(SavePath());
  backup.BeforeChange(dir_.path() + "data/../data/savedgames.ars");  // the same file, spelled otherwise
  EXPECT_EQ(AutomaticCopies().size(), 1u);
  EXPECT_EQ(test::ReadFile(*this / "data/savedgames.ars.auto-20240501-100000"), before);

  // Another run keeps its own copy of the file as it finds it.
  AutoBackup nextRun{SteppingClock(), 10};
  nextRun.BeforeChange(SavePath());
  EXPECT_EQ(AutomaticCopies().size(), 1u) << "same second: replaced";
  EXPECT_EQ(test::ReadFile(*this / "data/savedgames.ars.auto-20240501-100000"), Saved());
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
      "savedgames.ars.auto-20240105-080000", "savedgames.ars.auto-20231231-235959",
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
    if (name != "savedgames.ars.auto-20231231-235959") expected.push_back(name);  // the oldest goes
  }
  expected.push_back("savedgames.ars.auto-20240501-100000");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(NamesIn(DataDir()), expected);
}

TEST_F(AutoBackupTest, TheCopyJustMadeStaysWhenTheClockWasTurnedBack) {
  MakeSavegame(1);
  for (const char* stamp : {"20240501-100000", "20240501-100100", "20240501-100200"}) {
    test::WriteFile(DataDir() + "/savedgames.ars.auto-" + stamp, Record(2));
  }
  AutoBackup backup([] { return LocalDateTime{2024, 5, 1, 9, 30, 0}; }, 3);
  backup.BeforeChange(SavePath());
  EXPECT_EQ(AutomaticCopies(), (std::vector<std::string>{"savedgames.ars.auto-20240501-093000",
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
