#include "savegame/savegame_store.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "game_folder.h"
#include "savegame/slot_files.h"

namespace sw2 {
namespace {

using test::Bytes;
using test::ErrorText;

class SavegameStoreTest : public ::testing::Test, public test::GameFolder {};

std::string MessageOf(const std::function<void()>& step) {
  try {
    step();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "no error";
}

TEST_F(SavegameStoreTest, ReadsTheWholeFileAndSingleSlots) {
  const Bytes content = MakeSavegame(3, 100);
  EXPECT_EQ(store_.ReadAll(), content);
  EXPECT_EQ(store_.ReadSlot(2), Slot(test::Record(2)));
  EXPECT_EQ(ErrorText([&] { store_.ReadSlot(0); }), "I/O error 131");
  EXPECT_EQ(ErrorText([&] { store_.ReadSlot(4); }), "Read beyond end of file");
  ::unlink(SavePath().c_str());
  EXPECT_EQ(ErrorText([&] { store_.ReadAll(); }), "The specified file was not found");
}

TEST_F(SavegameStoreTest, ChangeReplacesTheFileWithWhatTheChangeBuilt) {
  MakeSavegame(2);
  store_.ReadAll();
  int copies = 0;
  store_.Change([](SavegameBytes current) { return WithSlot(std::move(current), 2, Slot(test::Record(9))); },
                [&] { ++copies; });
  EXPECT_EQ(Saved(), test::Concat({test::Record(1), test::Record(9)}));
  // The editor's own write is the new state it has seen: the next change goes through.
  store_.Change([](SavegameBytes current) {
    current.resize(808);
    return current;
  });
  EXPECT_EQ(Saved(), test::Record(1));
  EXPECT_EQ(copies, 1);
}

TEST_F(SavegameStoreTest, AChangeThatIsRefusedWritesNothingAndMakesNoCopy) {
  const Bytes content = MakeSavegame(2);
  store_.ReadAll();
  bool copied = false;
  EXPECT_EQ(MessageOf([&] {
              store_.Change([](SavegameBytes) -> SavegameBytes { throw Error("no"); }, [&] { copied = true; });
            }),
            "no");
  EXPECT_FALSE(copied);
  EXPECT_EQ(Saved(), content);
  EXPECT_EQ(NamesIn(DataDir()), std::vector<std::string>{"savedgames.ars"});
}

TEST_F(SavegameStoreTest, AnotherProgramsSaveStopsTheChange) {
  MakeSavegame(2);
  store_.ReadAll();
  // The game appends a record, as it does on every save.
  const Bytes appended = test::Concat({test::Record(1), test::Record(2), test::Record(3)});
  test::WriteFile(SavePath(), appended);
  bool copied = false;
  EXPECT_EQ(MessageOf([&] { store_.Change([](SavegameBytes c) { return c; }, [&] { copied = true; }); }),
            "The savegame was changed by another program since it was read (it now holds 3 slots). "
            "Nothing was written; use Refresh all.");
  EXPECT_FALSE(copied);
  EXPECT_EQ(Saved(), appended);
  // After the list is read again the change goes through.
  store_.ReadAll();
  store_.Change([](SavegameBytes c) { return c; });
}

TEST_F(SavegameStoreTest, ASlotThatIsGoneSaysTheFileChanged) {
  MakeSavegame(3);
  store_.ReadAll();
  test::WriteFile(SavePath(), test::Record(1));
  EXPECT_EQ(MessageOf([&] { store_.ReadSlot(3); }),
            "The savegame was changed by another program since it was read (it now holds 1 slots). "
            "Nothing was written; use Refresh all.");
}

TEST_F(SavegameStoreTest, CreatesAMissingSavegameOnlyWhereAskedTo) {
  EXPECT_TRUE(store_.CreateIfMissing());
  EXPECT_EQ(Saved(), Bytes{});
  EXPECT_FALSE(store_.CreateIfMissing());
  store_.Change([](SavegameBytes c) {
    const Bytes r = test::Record(1);
    c.insert(c.end(), r.begin(), r.end());
    return c;
  });
  EXPECT_EQ(Saved(), test::Record(1));
  test::ScratchDir elsewhere;
  SavegameFields missingFolder(elsewhere / "nowhere/", nullptr);
  SavegameStore store(missingFolder);
  EXPECT_EQ(ErrorText([&] { store.CreateIfMissing(); }), "Invalid file name - " + elsewhere / "nowhere/data/savedgames.ars");
}

TEST_F(SavegameStoreTest, AReadOnlySavegameIsRefusedBeforeAnythingIsWritten) {
  const Bytes content = MakeSavegame(1);
  ASSERT_EQ(::chmod(SavePath().c_str(), 0444), 0);
  const std::string result = test::RunUnprivileged([&] {
    SavegameStore store(fields_);
    store.Change([](SavegameBytes c) { return c; });
    return std::string("written");
  });
  EXPECT_EQ(result, "exception: File access denied");
  EXPECT_EQ(Saved(), content);
}

// A patch or an import killed at any moment leaves the old file or the complete new one, byte
// for byte.
TEST_F(SavegameStoreTest, KilledMidwayLeavesTheOldOrTheNewFile) {
  // Large enough that a write takes a while, so kills land in the middle of it.
  const Bytes oldContent = MakeSavegame(1000);
  struct Kind {
    const char* what;
    std::function<void(SavegameStore&)> change;
    Bytes expected;
  };
  Slot patched(test::Record(500));
  patched.SetMoney(-1);
  patched.SetBoughtCars(std::vector<std::int32_t>(60, 7));
  const Kind kinds[] = {
      {"patch", [&](SavegameStore& s) { s.Change([&](SavegameBytes c) { return WithSlot(std::move(c), 500, patched); }); },
       WithSlot(oldContent, 500, patched)},
      {"import", [](SavegameStore& s) { ImportSlot(s, Slot(test::Record(9))); },
       test::Concat({oldContent, test::Record(9)})},
  };
  for (const Kind& kind : kinds) {
    const auto changeOnce = [&] {
      SavegameStore store(fields_);
      store.ReadAll();
      kind.change(store);
    };
    // Kills are spread over a few times what an undisturbed change takes; the quickest of three,
    // as one flush to a busy disk can take far longer than the rest.
    std::chrono::microseconds took = std::chrono::seconds(1);
    for (int i = 0; i < 3; ++i) {
      test::WriteFile(SavePath(), oldContent);
      const auto started = std::chrono::steady_clock::now();
      changeOnce();
      took = std::min(took, std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started));
      ASSERT_EQ(Saved(), kind.expected) << kind.what;
    }
    std::mt19937 random(20261216);
    std::uniform_int_distribution<long> killAfter(0, took.count() * 4 + 2000);
    int sawOld = 0;
    int sawNew = 0;
    // Two seconds, longer only while one of the two outcomes has not shown up yet.
    const auto start = std::chrono::steady_clock::now();
    const auto goOn = [&] {
      const auto elapsed = std::chrono::steady_clock::now() - start;
      return elapsed < std::chrono::seconds(2) || ((sawOld == 0 || sawNew == 0) && elapsed < std::chrono::seconds(10));
    };
    while (goOn()) {
      test::WriteFile(SavePath(), oldContent);
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        changeOnce();
        ::_exit(0);
      }
      ::usleep(static_cast<useconds_t>(killAfter(random)));
      ::kill(child, SIGKILL);
      int status = 0;
      ::waitpid(child, &status, 0);
      const Bytes now = Saved();
      if (now == oldContent) {
        ++sawOld;
      } else {
        ASSERT_EQ(now, kind.expected) << kind.what << ": a broken savegame after a kill";
        ++sawNew;
      }
    }
    EXPECT_GT(sawOld, 0) << kind.what;
    EXPECT_GT(sawNew, 0) << kind.what;
    std::cout << kind.what << " killed: " << sawOld << " left the old file, " << sawNew << " the new one\n";
  }
}

}  // namespace
}  // namespace sw2
