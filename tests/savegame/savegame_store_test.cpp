#include "savegame/savegame_store.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <random>
#include <thread>

#include "game_folder.h"
#include "platform/file_lock.h"
#include "savegame/slot_files.h"
#include "support/error_text.h"

namespace sw2 {
namespace {

using test::Bytes;
using test::ErrorText;

class SavegameStoreTest : public ::testing::Test, public test::GameFolder {};

using test::MessageOf;

TEST_F(SavegameStoreTest, ReadsTheWholeFileAndSingleSlots) {
  const Bytes content = MakeSavegame(3, 100);
  EXPECT_EQ(store_.ReadAll(), content);
  EXPECT_EQ(store_.ReadSlot(2), Slot(test::Record(2)));
  EXPECT_EQ(ErrorText([&] { store_.ReadSlot(0); }), "I/O error 131");
  EXPECT_EQ(ErrorText([&] { store_.ReadSlot(4); }), "Read beyond end of file");
  ::unlink(SavePath().c_str());
  EXPECT_EQ(ErrorText([&] { store_.ReadAll(); }), "The specified file was not found");
}

// The slot list reads a long savegame a piece at a time: every byte once, in order, each piece
// starting at a record, and seen exactly as a whole read sees it.
TEST_F(SavegameStoreTest, ReadingInPiecesHandsOverEveryByteAndSeesWhatAWholeReadSees) {
  const Bytes content = MakeSavegame(2 * 1296 + 3, 100);  // three pieces, the last with a part of a record
  Bytes joined;
  std::vector<std::size_t> offsets;
  store_.ReadInPieces([&](std::size_t offset, std::span<const std::uint8_t> piece) {
    offsets.push_back(offset);
    EXPECT_EQ(offset, joined.size());
    joined.insert(joined.end(), piece.begin(), piece.end());
  });
  EXPECT_EQ(joined, content);
  EXPECT_EQ(offsets, (std::vector<std::size_t>{0, 1296 * 808, 2 * 1296 * 808}));
  const SavegameStore::SeenState inPieces = *store_.Seen();
  store_.ReadAll();
  EXPECT_EQ(inPieces.stamp, store_.Seen()->stamp);
  EXPECT_EQ(inPieces.checkedSize, store_.Seen()->checkedSize);
  EXPECT_EQ(inPieces.digest, store_.Seen()->digest);

  ::unlink(SavePath().c_str());
  EXPECT_EQ(ErrorText([&] { store_.ReadInPieces([](std::size_t, std::span<const std::uint8_t>) {}); }),
            "The specified file was not found");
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

// What another program did since the list was read decides: the game's save (an append after
// every byte seen) is built upon and kept; anything else refuses the change, writing nothing,
// until the file is read again. LookAgain tells the same apart without writing.
TEST_F(SavegameStoreTest, TheGamesSaveIsBuiltUponAndAnyOtherChangeStopsTheChange) {
  using Standing = SavegameStore::Standing;
  const Bytes two = test::Concat({test::Record(1), test::Record(2)});
  struct Case {
    const char* what;
    Bytes onDisk;  // what the other program left
    Standing standing;
  };
  Bytes rewritten = two;
  rewritten[100] ^= 1;
  const Case cases[] = {
      {"the game saved", test::Concat({two, test::Record(3)}), Standing::kAppended},
      {"the game saved twice, the second save half written", test::Concat({two, test::Record(3), test::Tail(50)}),
       Standing::kAppended},
      {"slot 1 rewritten", rewritten, Standing::kOther},
      {"cut short", test::Record(1), Standing::kOther},
      {"rewritten and grown", test::Concat({rewritten, test::Record(3)}), Standing::kOther},
      {"untouched", two, Standing::kNone},
  };
  const std::function<void()> readings[] = {
      [&] { store_.ReadAll(); },
      [&] { store_.ReadInPieces([](std::size_t, std::span<const std::uint8_t>) {}); },
  };
  for (const Case& c : cases) for (const auto& read : readings) {
    SCOPED_TRACE(c.what);
    test::WriteFile(SavePath(), two);
    read();
    test::WriteFile(SavePath(), c.onDisk);
    // Written anew, the file has a stamp of its own: its content decides.
    const SavegameStore::Look look = store_.LookAgain();
    EXPECT_EQ(look.standing, c.standing);
    if (c.standing != Standing::kNone) {
      EXPECT_EQ(look.bytes, c.onDisk);
    }
    EXPECT_EQ(store_.LookAgain().standing, c.standing == Standing::kOther ? Standing::kOther : Standing::kNone)
        << "an append is seen from then on; anything else stays unseen";

    store_.ReadAll();
    test::WriteFile(SavePath(), two);
    read();
    test::WriteFile(SavePath(), c.onDisk);
    bool copied = false;
    const std::string message = MessageOf([&] {
      store_.Change([](SavegameBytes content) { return WithSlot(std::move(content), 1, Slot(test::Record(9))); },
                    [&] { copied = true; });
    });
    if (c.standing == Standing::kOther) {
      EXPECT_EQ(message, "The savegame was changed by another program since it was read (it now holds " +
                             std::to_string(c.onDisk.size() / 808) + " slots). Nothing was written; use Refresh all.");
      EXPECT_FALSE(copied);
      EXPECT_EQ(Saved(), c.onDisk);
      // After the list is read again the change goes through.
      store_.ReadAll();
      store_.Change([](SavegameBytes content) { return content; });
    } else {
      EXPECT_EQ(message, "no error");
      EXPECT_TRUE(copied);
      Bytes expected = c.onDisk;
      std::copy_n(test::Record(9).begin(), 808, expected.begin());
      EXPECT_EQ(Saved(), expected) << "slot 1 changed, the game's records kept";
    }
  }
}

TEST_F(SavegameStoreTest, OurOwnWriteIsNoChangeToLookAt) {
  MakeSavegame(2);
  store_.ReadAll();
  store_.Change([](SavegameBytes content) { return WithSlot(std::move(content), 2, Slot(test::Record(7))); });
  EXPECT_EQ(store_.LookAgain().standing, SavegameStore::Standing::kNone);
  // The game saves after our write: an append of what we wrote.
  Bytes grown = Saved();
  const Bytes record = test::Record(3);
  grown.insert(grown.end(), record.begin(), record.end());
  test::WriteFile(SavePath(), grown);
  EXPECT_EQ(store_.LookAgain().standing, SavegameStore::Standing::kAppended);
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

using namespace std::chrono_literals;

// A child process that does `step` with the savegame and ends; started once it told it is ready
// (`step` calls `ready`).
struct Child {
  pid_t pid = -1;
  int Wait() const {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
  }
};

Child StartChild(const std::function<void(const std::function<void()>& ready)>& step) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipeFds[0]);
    // A child that cannot say it is ready ends at once; the parent then reads nothing.
    step([&] {
      if (::write(pipeFds[1], "r", 1) != 1) ::_exit(1);
    });
    ::_exit(0);
  }
  ::close(pipeFds[1]);
  char signal = 0;
  // Nothing read when the child ended without being ready; its status then says so.
  [[maybe_unused]] const ssize_t got = ::read(pipeFds[0], &signal, 1);
  ::close(pipeFds[0]);
  return Child{pid};
}

TEST_F(SavegameStoreTest, OurOwnChangesTakeTurnsAndOneThatWaitsTooLongIsRefused) {
  const Bytes content = MakeSavegame(2);
  const auto holdLock = [&](std::chrono::milliseconds hold) {
    return StartChild([&, hold](const std::function<void()>& ready) {
      const std::optional<FileLock> lock = FileLock::Acquire(SavePath(), 0ms);
      if (!lock) ::_exit(1);
      ready();
      std::this_thread::sleep_for(hold);
    });
  };
  // Another change in progress for 300 ms: this one waits for it, then goes through.
  Child child = holdLock(300ms);
  auto started = std::chrono::steady_clock::now();
  store_.Change([](SavegameBytes c) { return WithSlot(std::move(c), 1, Slot(test::Record(5))); });
  EXPECT_GE(std::chrono::steady_clock::now() - started, 150ms) << "changed while another change held the lock";
  EXPECT_EQ(Saved(), test::Concat({test::Record(5), test::Record(2)}));
  child.Wait();

  // One that does not end within the wait: refused, nothing written, no copy made.
  child = holdLock(2000ms);
  SavegameStore impatient(fields_, 200ms);
  impatient.ReadAll();
  bool copied = false;
  EXPECT_EQ(MessageOf([&] {
              impatient.Change([](SavegameBytes c) { return WithSlot(std::move(c), 2, Slot(test::Record(6))); },
                               [&] { copied = true; });
            }),
            "Another Slotwright 2 program is changing the savegame and did not finish within 200 ms. "
            "Nothing was written; try again.");
  EXPECT_FALSE(copied);
  EXPECT_EQ(Saved(), test::Concat({test::Record(5), test::Record(2)}));
  EXPECT_EQ(NamesIn(DataDir()), std::vector<std::string>{"savedgames.ars"});
  ::kill(child.pid, SIGKILL);
  child.Wait();
  // The killed holder's lock is gone with it.
  impatient.Change([](SavegameBytes c) { return WithSlot(std::move(c), 2, Slot(test::Record(6))); });
  EXPECT_EQ(Saved(), test::Concat({test::Record(5), test::Record(6)}));
}

// A writer in the middle of its change (as a Windows program under Wine would be, whose process
// number means nothing here) has its working file beside the savegame: a change that starts
// meanwhile waits for it and removes nothing of it; the writer then puts its file in place,
// and the waiting change is built on that.
TEST_F(SavegameStoreTest, ALiveWritersWorkingFileIsNotRemovedByAChangeThatStartsMeanwhile) {
  MakeSavegame(2);
  // A process number no process of this system has: what a Linux program sees of a Windows one.
  const std::string working = SavePath() + ".sw2-temp-2147483600-0";
  Child writer = StartChild([&](const std::function<void()>& ready) {
    const std::optional<FileLock> lock = FileLock::Acquire(SavePath(), 0ms);
    if (!lock) ::_exit(1);
    test::WriteFile(working, test::Concat({test::Record(7), test::Record(2)}));
    ready();
    std::this_thread::sleep_for(400ms);
    if (::rename(working.c_str(), SavePath().c_str()) != 0) ::_exit(2);  // its file was removed
  });
  SavegameStore other(fields_);
  other.Change([](SavegameBytes c) { return WithSlot(std::move(c), 2, Slot(test::Record(8))); });
  EXPECT_EQ(writer.Wait(), 0) << "the waiting change removed the live writer's working file";
  EXPECT_EQ(Saved(), test::Concat({test::Record(7), test::Record(8)}));
  EXPECT_EQ(NamesIn(DataDir()), std::vector<std::string>{"savedgames.ars"});
}

// What killed writers of either system left beside the savegame (a replacement, an automatic
// copy or a backup half written) goes with the next change, which holds the lock none of them
// holds any more; a file of another name stays.
TEST_F(SavegameStoreTest, TheNextChangeRemovesWhatKilledWritersLeftBesideTheSavegame) {
  MakeSavegame(2);
  const std::vector<std::string> leftovers = {"savedgames.ars.sw2-temp-4242-0",
                                              "savedgames.ars.auto-20200102-030405.sw2-temp-4242-1",
                                              "savedgames.ars.20200102-030405-2.sw2-temp-77-3"};
  const std::vector<std::string> others = {"savedgames.ars.mine.sw2-temp-4242-0", "other.ars.sw2-temp-4242-0",
                                           "savedgames.ars.auto-20200102-030405"};
  for (const std::string& name : leftovers) test::WriteFile(DataDir() + "/" + name, test::Record(9));
  for (const std::string& name : others) test::WriteFile(DataDir() + "/" + name, test::Record(9));
  store_.Change([](SavegameBytes c) { return WithSlot(std::move(c), 1, Slot(test::Record(4))); });
  std::vector<std::string> expected = others;
  expected.push_back("savedgames.ars");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(NamesIn(DataDir()), expected);
}

// The game opens the savegame for appending and writes one record, at any moment.
void AppendAsTheGameDoes(int fd, const Bytes& record) {
  ASSERT_EQ(::write(fd, record.data(), record.size()), static_cast<ssize_t>(record.size()));
}

TEST_F(SavegameStoreTest, RecordsTheGameAppendsWhileAChangeRunsAreCarriedIntoTheNewFile) {
  const Slot patched(test::Record(9));
  const auto patch = [&](SavegameBytes c) { return WithSlot(std::move(c), 1, patched); };

  // Saved after the change read the file, before its rename: found by the last look before it.
  MakeSavegame(2);
  store_.Change(patch, [&] {
    const int fd = ::open(SavePath().c_str(), O_WRONLY | O_APPEND);
    AppendAsTheGameDoes(fd, test::Record(7));
    ::close(fd);
  });
  EXPECT_EQ(Saved(), test::Concat({test::Record(9), test::Record(2), test::Record(7)}));

  // Opened before the rename, written after it, into the file that is no longer the savegame:
  // found there once the game has closed it, and carried over by another replacement.
  MakeSavegame(2);
  Child game = StartChild([&](const std::function<void()>& ready) {
    const int fd = ::open(SavePath().c_str(), O_WRONLY | O_APPEND);
    ready();
    std::this_thread::sleep_for(300ms);
    AppendAsTheGameDoes(fd, test::Record(8));
    ::close(fd);
  });
  store_.Change(patch);
  game.Wait();
  EXPECT_EQ(Saved(), test::Concat({test::Record(9), test::Record(2), test::Record(8)}));
  EXPECT_EQ(NamesIn(DataDir()), std::vector<std::string>{"savedgames.ars"});
  // The carried file is the store's own write: the next change goes through.
  store_.Change([](SavegameBytes c) { return WithSlot(std::move(c), 2, Slot(test::Record(3))); });
  EXPECT_EQ(Saved(), test::Concat({test::Record(9), test::Record(3), test::Record(8)}));
}

// The change is written; only the look for a late save could not be made: a warning, never a
// failure.
TEST_F(SavegameStoreTest, AProgramThatKeepsTheOldFileOpenForWritingIsReportedNotPassedOver) {
  MakeSavegame(2);
  Child holder = StartChild([&](const std::function<void()>& ready) {
    const int fd = ::open(SavePath().c_str(), O_WRONLY | O_APPEND);
    ready();
    std::this_thread::sleep_for(3000ms);
    ::close(fd);
  });
  const std::string message =
      MessageOf([&] { store_.Change([](SavegameBytes c) { return WithSlot(std::move(c), 1, Slot(test::Record(4))); }); });
  ::kill(holder.pid, SIGKILL);
  holder.Wait();
  EXPECT_EQ(message, "no error");
  EXPECT_EQ(store_.Warning().value_or("none"),
            "The change was written, but records another program may have added to the savegame at the same moment "
            "could not be checked: another program keeps the previous file open for writing. Check the game's last "
            "save.");
  EXPECT_EQ(Saved(), test::Concat({test::Record(4), test::Record(2)}));
  // The next change without doubt has no warning.
  store_.Change([](SavegameBytes c) { return WithSlot(std::move(c), 2, Slot(test::Record(5))); });
  EXPECT_FALSE(store_.Warning().has_value());
}

TEST_F(SavegameStoreTest, ASavegameTooLargeForOneIsRefusedWithoutReadingItWhole) {
  const std::string tooLarge = SavePath() + " is too large for a savegame (more than 100000 slots, 80800000 bytes); "
                                            "it was not read.";
  // A link to a device that never ends.
  const auto readInPieces = [](SavegameStore& store) {
    store.ReadInPieces([](std::size_t, std::span<const std::uint8_t>) {});
  };
  ASSERT_EQ(::symlink("/dev/zero", SavePath().c_str()), 0);
  EXPECT_EQ(MessageOf([&] { store_.ReadAll(); }), tooLarge);
  EXPECT_EQ(MessageOf([&] { readInPieces(store_); }), tooLarge);
  EXPECT_EQ(MessageOf([&] { store_.Change([](SavegameBytes c) { return c; }); }), tooLarge);
  // The backup button reads the savegame whole too.
  EXPECT_EQ(MessageOf([&] { BackupSavegame(fields_, LocalDateTime{2024, 5, 6, 7, 8, 9}); }), tooLarge);
  ::unlink(SavePath().c_str());
  // A sparse file one byte over the bound is refused; one at the bound is a savegame.
  for (const std::int64_t size : {MaxSavegameBytes + 1, MaxSavegameBytes}) {
    const int fd = ::open(SavePath().c_str(), O_RDWR | O_CREAT | O_TRUNC, 0666);
    ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(size)), 0);
    ::close(fd);
    SavegameStore store(fields_);
    if (size > MaxSavegameBytes) {
      EXPECT_EQ(MessageOf([&] { store.ReadAll(); }), tooLarge);
      EXPECT_EQ(MessageOf([&] { readInPieces(store); }), tooLarge);
      EXPECT_EQ(MessageOf([&] { store.Change([](SavegameBytes c) { return c; }); }), tooLarge);
    } else {
      EXPECT_EQ(static_cast<std::int64_t>(store.ReadAll().size()), size);
      readInPieces(store);
      EXPECT_EQ(static_cast<std::int64_t>(store.Seen()->checkedSize), size);
    }
    struct stat info {};
    ::stat(SavePath().c_str(), &info);
    EXPECT_EQ(info.st_size, size) << "nothing written";
  }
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
    // Kills are spread over a few times what an undisturbed change takes in a child process,
    // as the killed ones run (forking and ending count too); the quickest of three, as one flush
    // to a busy disk can take far longer than the rest.
    std::chrono::microseconds took = std::chrono::seconds(1);
    for (int i = 0; i < 3; ++i) {
      test::WriteFile(SavePath(), oldContent);
      const auto started = std::chrono::steady_clock::now();
      const pid_t child = ::fork();
      ASSERT_GE(child, 0);
      if (child == 0) {
        changeOnce();
        ::_exit(0);
      }
      int status = 0;
      ::waitpid(child, &status, 0);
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
