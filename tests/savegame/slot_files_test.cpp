#include "savegame/slot_files.h"
#include "savegame/earlier_copies.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>

#include "game_folder.h"

namespace sw2 {
namespace {

using test::Bytes;
using test::Concat;
using test::ErrorText;
using test::Record;
using test::Tail;

// gtest builds a new fixture for each test, so none sees another's reported_ list or store state.
// There is no savegame until a test makes one.
class SlotFilesTest : public ::testing::Test, protected test::GameFolder {};

// ---- ExportSlot -----------------------------------------------------------------------------

TEST_F(SlotFilesTest, ExportWritesTheRecordAtTheListIndexReplacingTheTarget) {
  MakeSavegame(3, 100);
  const std::string target = *this / "slot.sw2";
  test::WriteFile(target, Bytes(2000, 0x55));  // longer than a record: nothing of it may stay
  // The list index counts from 0 and Record from 1: index 2 must give slot 3, the 808 bytes from
  // offset 1616.
  for (int index = 0; index < 3; ++index) {
    ExportSlot(store_, index, target);
    EXPECT_EQ(test::ReadFile(target), Record(index + 1)) << index;
  }
  EXPECT_GE(reported_.size(), 3u);
  // How many reports come is left open. What counts is that each one names the savegame and none
  // the export target.
  EXPECT_EQ(reported_, std::vector<std::string>(reported_.size(), SavePath()));
  EXPECT_EQ(NamesIn(dir_.path()), (std::vector<std::string>{"data", "slot.sw2"}));  // nothing left beside it
}

TEST_F(SlotFilesTest, ExportThatCannotReadARecordLeavesAnExistingTargetAlone) {
  struct Case { const char* what; int slots; std::int32_t index; const char* error; };
  // With two slots and 300 more bytes the file ends at 1916, while index 2 would need bytes 1616
  // to 2423. Index -1 asks for slot 0, which ReadSlot refuses with the same text. A case of 0
  // slots makes no savegame at all.
  const Case cases[] = {
      {"index past the last whole record", 2, 2, "Read beyond end of file"},
      {"nothing selected", 2, -1, "I/O error 131"},
      {"missing savegame", 0, 0, "The specified file was not found"},
  };
  for (const Case& c : cases) {
    ::unlink(SavePath().c_str());
    if (c.slots > 0) MakeSavegame(c.slots, 300);  // the 300 bytes are no record either
    const std::string kept = *this / "kept.sw2";
    test::WriteFile(kept, Record(9));
    EXPECT_EQ(ErrorText([&] { ExportSlot(store_, c.index, kept); }), c.error) << c.what;
    EXPECT_EQ(test::ReadFile(kept), Record(9)) << c.what;
    // Without an older file there is nothing to keep, and nothing is created either.
    EXPECT_EQ(ErrorText([&] { ExportSlot(store_, c.index, *this / "new.sw2"); }), c.error) << c.what;
    EXPECT_FALSE(test::FileExists(*this / "new.sw2")) << c.what;
  }
}

TEST_F(SlotFilesTest, ExportOverTheSavegameItselfIsRefused) {
  MakeSavegame(3);
  const Bytes before = test::ReadFile(SavePath());
  // The second path reaches the same file by a detour, so comparing the two names as text would
  // let it through.
  for (const std::string& target : {SavePath(), *this / "data/../data/savedgames.ars"}) {
    try {
      ExportSlot(store_, 1, target);
      // Reached only if the export did not throw. ADD_FAILURE notes the failure and goes on, so
      // the comparison below still tells whether the savegame was overwritten.
      ADD_FAILURE() << "exported over " << target;
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), "A slot cannot be exported over the savegame itself: " + target);
    }
    EXPECT_EQ(test::ReadFile(SavePath()), before);
  }
}

// A pipe would take the 808 bytes and the export would say it was written; nothing but a
// regular file (or a new one) is an exchange file.
TEST_F(SlotFilesTest, ExportIntoAFifoOrFolderIsRefused) {
  MakeSavegame(2);
  const std::string fifo = *this / "pipe.sw2";
  const std::string folder = *this / "folder.sw2";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
  ASSERT_EQ(::mkdir(folder.c_str(), 0777), 0);
  for (const std::string& target : {fifo, folder, std::string("/dev/null")}) {
    EXPECT_EQ(ErrorText([&] { ExportSlot(store_, 1, target); }), "Not a regular file: " + target);
  }
  EXPECT_EQ(std::filesystem::symlink_status(fifo).type(), std::filesystem::file_type::fifo);
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

// A read-only savegame (a copy from a CD) can be looked at and exported from; only changes are
// refused.
TEST_F(SlotFilesTest, ExportFromAReadOnlySavegameWorks) {
  const Bytes content = MakeSavegame(2);
  ASSERT_EQ(::chmod(SavePath().c_str(), 0444), 0);
  const std::string target = *this / "slot.sw2";
  const std::string result = test::RunUnprivileged([&] {
    SavegameStore store(fields_);
    ExportSlot(store, 1, target);
    return std::string("exported");
  });
  EXPECT_EQ(result, "exported");
  EXPECT_EQ(test::ReadFile(target), Record(2));
  EXPECT_EQ(Saved(), content);
}

TEST_F(SlotFilesTest, ExportOntoAReadOnlyExchangeFileIsRefused) {
  MakeSavegame(2);
  const std::string target = *this / "kept.sw2";
  test::WriteFile(target, Record(7));
  ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
  // The folder would allow a rename over it; the file's own permission is what counts.
  const std::string result = test::RunUnprivileged([&] {
    ExportSlot(store_, 1, target);
    return std::string("exported");
  });
  EXPECT_EQ(result, "exception: File access denied");
  EXPECT_EQ(test::ReadFile(target), Record(7));
}

TEST_F(SlotFilesTest, ExportThatFailsWritingKeepsTheOlderTargetWhole) {
  MakeSavegame(2);
  // A device takes no exchange file (a full file system itself: atomic_file_test).
  EXPECT_EQ(ErrorText([&] { ExportSlot(store_, 1, "/dev/full"); }), "Not a regular file: /dev/full");

  const std::string target = *this / "slot.sw2";
  test::WriteFile(target, Record(7));
  const std::string result = test::RunInChild(test::FileSizeLimit(500), [&] {
    ExportSlot(store_, 1, target);
    return std::string("exported");
  });
  EXPECT_EQ(result, "exception: I/O error 27");  // EFBIG
  EXPECT_EQ(test::ReadFile(target), Record(7));
  EXPECT_EQ(NamesIn(dir_.path()), (std::vector<std::string>{"data", "slot.sw2"}));
}

// ---- ImportSlot -----------------------------------------------------------------------------

TEST_F(SlotFilesTest, ImportAppendsTheFirstRecordOfTheSourceAsTheLastSlot) {
  const std::string source = *this / "in.sw2";
  test::WriteFile(source, Concat({Record(8), Tail(50)}));  // bytes after the record are no part of it

  ImportSlot(store_, source);  // no savegame yet: it is created
  EXPECT_EQ(Saved(), Record(8));
  MakeSavegame(2);
  store_.ReadAll();  // as the editor reads the list
  ImportSlot(store_, source);
  EXPECT_EQ(Saved(), Concat({Record(1), Record(2), Record(8)}));
  test::WriteFile(SavePath(), {});
  // The line above emptied the file behind the store's back. Without this read the import would be
  // refused as a change by another program.
  store_.ReadAll();
  ImportSlot(store_, source);
  EXPECT_EQ(Saved(), Record(8));
  EXPECT_EQ(NamesIn(DataDir()), std::vector<std::string>{"savedgames.ars"});
}

TEST_F(SlotFilesTest, ImportIntoASavegameWithATrailingPartPutsTheRecordOnTheGrid) {
  const std::string source = *this / "in.sw2";
  test::WriteFile(source, Record(8));
  // One byte and 807 bytes are the shortest and the longest part that is not a whole record. With
  // 300, the new record must start at 1616 and push the tail back; put after the tail it would
  // start at 1916, which is no multiple of 808, and could not be read as a slot.
  for (const std::size_t tail : {std::size_t{1}, std::size_t{300}, std::size_t{807}}) {
    MakeSavegame(2, tail);
    ::chmod(SavePath().c_str(), 0640);
    store_.ReadAll();
    ImportSlot(store_, source);
    EXPECT_EQ(Saved(), Concat({Record(1), Record(2), Record(8), Tail(tail)})) << tail;
    // The mode was set to 0640 above because MakeSavegame leaves 0666: a new file that did not
    // take over the old mode would show.
    struct stat info {};
    ASSERT_EQ(::stat(SavePath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u) << "the new file keeps the old one's permissions";
    EXPECT_EQ(NamesIn(DataDir()), std::vector<std::string>{"savedgames.ars"});
  }
}

TEST_F(SlotFilesTest, ImportWithABadSourceChangesNothing) {
  const Bytes original = MakeSavegame(2);
  test::WriteFile(*this / "short.sw2", Bytes(500, 1));
  EXPECT_EQ(ErrorText([&] { ImportSlot(store_, *this / "short.sw2"); }), "Read beyond end of file");
  EXPECT_EQ(Saved(), original);
  EXPECT_EQ(ErrorText([&] { ImportSlot(store_, *this / "missing.sw2"); }), "The specified file was not found");
  EXPECT_EQ(Saved(), original);

  ::unlink(SavePath().c_str());
  // The source has to be read before a missing savegame is created; in the other order this failed
  // import would leave an empty one.
  EXPECT_EQ(ErrorText([&] { ImportSlot(store_, *this / "missing.sw2"); }), "The specified file was not found");
  EXPECT_FALSE(test::FileExists(SavePath())) << "no empty savegame left behind";
}

// The window keeps its automatic copy of the savegame in this step: a source that is refused
// must not reach it, and the savegame it sees must still be the old one.
TEST_F(SlotFilesTest, ImportRunsItsStepBeforeTheFirstWriteOnlyForAWholeSource) {
  const Bytes original = MakeSavegame(2);
  // One byte short of a record, the closest a source can come to being whole.
  test::WriteFile(*this / "short.sw2", Bytes(807, 1));
  test::WriteFile(*this / "in.sw2", Record(8));
  std::vector<Bytes> seen;
  // Each run stores what the savegame holds at that moment, so seen tells both how often the step
  // ran and whether anything had been written by then.
  const auto step = [&] { seen.push_back(Saved()); };

  EXPECT_EQ(ErrorText([&] { ImportSlot(store_, *this / "short.sw2", step); }), "Read beyond end of file");
  EXPECT_EQ(ErrorText([&] { ImportSlot(store_, *this / "missing.sw2", step); }), "The specified file was not found");
  EXPECT_TRUE(seen.empty());

  ImportSlot(store_, *this / "in.sw2", step);
  EXPECT_EQ(seen, std::vector<Bytes>{original});
  EXPECT_EQ(Saved(), Concat({original, Record(8)}));

  // A step that fails stops the import before anything is written.
  const Bytes threeSlots = Saved();
  // The step's own exception must come out of ImportSlot with its text unchanged, so that the user
  // learns why the copy could not be made.
  EXPECT_EQ(ErrorText([&] { ImportSlot(store_, *this / "in.sw2", [] { throw IoError(ENOSPC, "Disk full"); }); }), "Disk full");
  EXPECT_EQ(Saved(), threeSlots);
}

TEST_F(SlotFilesTest, ImportFromOrIntoAReadOnlyFileIsRefused) {
  const std::string source = *this / "in.sw2";
  test::WriteFile(source, Record(8));
  struct Case { const char* what; std::size_t tail; const char* readOnly; };
  // The cases keep bare pointers into this string and into source. SavePath() returns a temporary,
  // and a pointer taken from that would dangle once its line ends.
  const std::string savePath = SavePath();
  // An import only reads its source, but a read-only source is refused just as a read-only
  // savegame is.
  const Case cases[] = {
      {"read-only source", 0, source.c_str()},
      {"read-only savegame", 0, savePath.c_str()},
      {"read-only savegame with a trailing part", 10, savePath.c_str()},
  };
  for (const Case& c : cases) {
    // This sets the savegame back to 0666, and the next line does the same for the source, so that
    // exactly one of the two files is read-only in each case.
    const Bytes original = MakeSavegame(1, c.tail);
    ::chmod(source.c_str(), 0666);
    ASSERT_EQ(::chmod(c.readOnly, 0444), 0);
    const std::string result = test::RunUnprivileged([&] {
      ImportSlot(store_, source);
      return std::string("imported");
    });
    EXPECT_EQ(result, "exception: File access denied") << c.what;
    EXPECT_EQ(Saved(), original) << c.what;
    ::chmod(c.readOnly, 0666);
  }
}

TEST_F(SlotFilesTest, ImportThatFailsMidwayLeavesTheSavegameAsItWas) {
  const std::string source = *this / "in.sw2";
  test::WriteFile(source, Record(8));
  for (const std::size_t tail : {std::size_t{0}, std::size_t{100}}) {
    // Two slots are 1616 bytes, so the limit below is 1916 without a tail and 2016 with 100 bytes
    // of it. Both lie inside the new record, which takes bytes 1616 to 2423: the old slots still
    // fit and the write breaks off in the middle of the imported one.
    const Bytes original = MakeSavegame(2, tail);
    // Room for part of the new record only.
    const std::string result = test::RunInChild(test::FileSizeLimit(original.size() + 300), [&] {
      ImportSlot(store_, source);
      return std::string("imported");
    });
    EXPECT_EQ(result, "exception: I/O error 27") << tail;
    EXPECT_EQ(Saved(), original) << tail;
    EXPECT_EQ(NamesIn(DataDir()), std::vector<std::string>{"savedgames.ars"}) << tail;
  }
}

TEST_F(SlotFilesTest, AFileSizeLimitEndsAnImportWithAnErrorNotTheProcess) {
  const std::string source = *this / "in.sw2";
  test::WriteFile(source, Record(8));
  // With whole records or a trailing part, the file is rebuilt beside the old one.
  for (const std::size_t tail : {std::size_t{0}, std::size_t{100}}) {
    const Bytes original = MakeSavegame(2, tail);
    const rlim_t limit = original.size() + 300;
    const auto import = [&] {
      ImportSlot(store_, source);
      return std::string("imported");
    };
    // Without IgnoreFileSizeSignal the signal ends the process in the middle of the write.
    const std::string killed = test::RunInChild(
        [limit] {
          // This lowers the same limit as FileSizeLimit but leaves SIGXFSZ at its default action,
          // which ends the process.
          const rlimit lowered{limit, limit};
          if (::setrlimit(RLIMIT_FSIZE, &lowered) != 0) throw std::runtime_error("setrlimit failed");
        },
        import);
    EXPECT_EQ(killed, "killed by signal " + std::to_string(SIGXFSZ)) << tail;
    EXPECT_EQ(Saved(), original) << "even a killed import leaves the old savegame whole";
    // With the signal ignored, the same write returns EFBIG instead and the import can report it.
    EXPECT_EQ(test::RunInChild(test::FileSizeLimit(limit), import), "exception: I/O error 27") << tail;
    EXPECT_EQ(Saved(), original) << tail;
    // The killed child had no chance to remove its unfinished file. The limit was the children's
    // alone, and the savegame is still the one store_ read, so this import goes through.
    ImportSlot(store_, *this / "in.sw2");  // clears what the killed child left
    EXPECT_EQ(NamesIn(DataDir()), std::vector<std::string>{"savedgames.ars"}) << tail;
  }
}

TEST_F(SlotFilesTest, ALinkUnderTheExportNameIsReplacedNotWrittenThrough) {
  MakeSavegame(3);
  test::WriteFile(*this / "elsewhere.txt", Tail(30));
  const std::string target = *this / "slot.sw2";
  ASSERT_EQ(::symlink((*this / "elsewhere.txt").c_str(), target.c_str()), 0);
  ExportSlot(store_, 2, target);
  struct stat info {};
  // lstat looks at the name itself. stat would follow a link and report a regular file even if the
  // link were still there.
  ASSERT_EQ(::lstat(target.c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_EQ(test::ReadFile(target), Record(3));
  EXPECT_EQ(test::ReadFile(*this / "elsewhere.txt"), Tail(30));
}

TEST_F(SlotFilesTest, ASavegameThatIsALinkStaysALinkToTheChangedFile) {
  struct Case {
    const char* what;
    std::size_t tail;
    std::function<void()> change;
    Bytes expected;
  };
  const std::string source = *this / "in.sw2";
  test::WriteFile(source, Record(8));
  const Case cases[] = {
      {"import, whole records", 0, [&] { ImportSlot(store_, source); }, Concat({Record(1), Record(2), Record(3), Record(8)})},
      {"import, rebuilt", 9, [&] { ImportSlot(store_, source); },
       Concat({Record(1), Record(2), Record(3), Record(8), Tail(9)})},
      {"delete", 0, [&] { DeleteSlot(store_, 3, 0, [](const std::string&) {}); },
       Concat({Record(2), Record(3)})},
  };
  const std::string real = *this / "real.ars";
  for (const Case& c : cases) {
    ::unlink(SavePath().c_str());
    MakeSavegame(3, c.tail);
    ::unlink(real.c_str());
    ASSERT_EQ(::rename(SavePath().c_str(), real.c_str()), 0);
    ASSERT_EQ(::symlink("../real.ars", SavePath().c_str()), 0);
    c.change();
    struct stat info {};
    ASSERT_EQ(::lstat(SavePath().c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode)) << c.what;
    EXPECT_EQ(test::ReadFile(real), c.expected) << c.what;
  }
}

TEST_F(SlotFilesTest, RebuiltFilesKeepTheirOwnerAndGroup) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another owner needs root";
  const std::string source = *this / "in.sw2";
  test::WriteFile(source, Record(8));
  const std::string exchange = *this / "kept.sw2";
  const auto give = [](const std::string& path) {
    ASSERT_EQ(::chown(path.c_str(), 12345, 12345), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  };
  struct Case {
    const char* what;
    std::string file;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"delete", SavePath(), [&] { DeleteSlot(store_, 3, 1, [](const std::string&) {}); }},
      {"import into a savegame with a trailing part", SavePath(), [&] { ImportSlot(store_, source); }},
      {"export over an exchange file", exchange, [&] { ExportSlot(store_, 0, exchange); }},
  };
  for (const Case& c : cases) {
    MakeSavegame(3, 10);
    test::WriteFile(exchange, Record(9));
    give(c.file);
    const Bytes before = test::ReadFile(c.file);
    c.change();
    struct stat info {};
    ASSERT_EQ(::stat(c.file.c_str(), &info), 0);
    EXPECT_NE(test::ReadFile(c.file), before) << c.what << ": nothing was replaced";
    EXPECT_EQ(info.st_uid, 12345u) << c.what;
    EXPECT_EQ(info.st_gid, 12345u) << c.what;
    EXPECT_EQ(info.st_mode & 07777, 0640u) << c.what;
  }
}

// ---- DeleteSlot -----------------------------------------------------------------------------

class DeleteSlotTest : public SlotFilesTest {
 protected:
  void Delete(std::int32_t count, std::int32_t sel) {
    DeleteSlot(store_, count, sel, [this](const std::string& s) { statuses_.push_back(s); });
  }
  std::vector<std::string> statuses_;
};

TEST_F(DeleteSlotTest, DeletesTheSelectedSlotAndKeepsTheOthersAndTheTrailingBytesInOrder) {
  MakeSavegame(4, 50);
  Delete(4, 1);
  EXPECT_EQ(Saved(), Concat({Record(1), Record(3), Record(4), Tail(50)}));
  EXPECT_EQ(statuses_, (std::vector<std::string>{
                           "Extracting savegame in slot number 1...", "Extracting savegame in slot number 2...",
                           "Extracting savegame in slot number 3...", "Extracting savegame in slot number 4...",
                           "Deleting savegame in slot number 2...",
                           "Importing savegame in slot number 1...", "Importing savegame in slot number 2...",
                           "Importing savegame in slot number 3...", "Importing savegame in slot number 4...",
                           "Ready..."}));
  EXPECT_EQ(NamesIn(DataDir()), std::vector<std::string>{"savedgames.ars"});
  EXPECT_EQ(NamesIn(*this / ""), (std::vector<std::string>{"data"})) << "no working files anywhere";
}

TEST_F(DeleteSlotTest, DeletingTheOnlySlotLeavesOnlyWhatWasNoSlot) {
  for (const std::size_t tail : {std::size_t{0}, std::size_t{7}}) {
    MakeSavegame(1, tail);
    Delete(1, 0);
    ASSERT_TRUE(test::FileExists(SavePath()));
    EXPECT_EQ(Saved(), Tail(tail)) << tail;
  }
}

TEST_F(DeleteSlotTest, WithNoSlotSelectedNothingHappens) {
  const Bytes original = MakeSavegame(3);
  for (const std::int32_t sel : {-1, 3, 7}) {
    Delete(3, sel);
    EXPECT_EQ(Saved(), original) << sel;
    EXPECT_EQ(statuses_, std::vector<std::string>{}) << sel;
  }
}

TEST_F(DeleteSlotTest, SlotsSavedAfterTheListWasFilledAreKept) {
  MakeSavegame(3);
  // store_ has read all three slots, so only the count given here lags behind. Rebuilding from
  // that count alone would drop Record(3).
  Delete(2, 0);  // the list showed two slots; the game has saved a third since
  EXPECT_EQ(Saved(), Concat({Record(2), Record(3)}));
}

TEST_F(DeleteSlotTest, ADeleteThatFailsLeavesTheOldSavegameWhole) {
  using Step = std::function<std::string()>;
  struct Case {
    const char* what;
    std::function<std::string(const Step&)> run;
    std::function<void()> before;
    std::int32_t count;
    std::string error;
  };
  const auto unprivileged = [](const Step& step) { return test::RunUnprivileged(step); };
  const auto withRoomFor = [](rlim_t bytes) {
    return [bytes](const Step& step) { return test::RunInChild(test::FileSizeLimit(bytes), step); };
  };
  const auto nothing = [] {};
  const Case cases[] = {
      {"read-only savegame folder", unprivileged, [this] { ::chmod(DataDir().c_str(), 0555); }, 4,
       "File access denied"},
      {"new savegame cut short", withRoomFor(2 * SlotRecordSize + 100), nothing, 4, "I/O error 27"},
      {"the list showed more slots than the file holds", unprivileged, nothing, 5, "Read beyond end of file"},
  };
  for (const Case& c : cases) {
    const Bytes original = MakeSavegame(4, 20);
    c.before();
    const std::string result = c.run([&] {
      DeleteSlot(store_, c.count, 1, [](const std::string&) {});
      return std::string("deleted");
    });
    EXPECT_EQ(result, "exception: " + c.error) << c.what;
    EXPECT_EQ(Saved(), original) << c.what;
    EXPECT_EQ(NamesIn(DataDir()), std::vector<std::string>{"savedgames.ars"}) << c.what;
    ::chmod(DataDir().c_str(), 0777);
  }
}

// ---- BackupSavegame -------------------------------------------------------------------------

TEST_F(SlotFilesTest, BackupCopiesTheSavegameUnderItsTimeStamp) {
  const Bytes first = MakeSavegame(2, 5);
  const LocalDateTime now{2020, 1, 2, 3, 4, 5};
  const std::string expected = SavePath() + ".20200102-030405";
  EXPECT_EQ(BackupSavegame(fields_, now), expected);
  EXPECT_EQ(test::ReadFile(expected), first);
  EXPECT_EQ(BackupSavegame(fields_, {1999, 12, 31, 23, 59, 58}), SavePath() + ".19991231-235958");

  // A second and a third backup within the same second take fresh names; the first stays.
  const Bytes second = MakeSavegame(1);
  EXPECT_EQ(BackupSavegame(fields_, now), expected + "-2");
  const Bytes third = MakeSavegame(3);
  EXPECT_EQ(BackupSavegame(fields_, now), expected + "-3");
  EXPECT_EQ(test::ReadFile(expected), first);
  EXPECT_EQ(test::ReadFile(expected + "-2"), second);
  EXPECT_EQ(test::ReadFile(expected + "-3"), third);
  EXPECT_EQ(NamesIn(DataDir()),
            (std::vector<std::string>{"savedgames.ars", "savedgames.ars.19991231-235958", "savedgames.ars.20200102-030405",
                                      "savedgames.ars.20200102-030405-2", "savedgames.ars.20200102-030405-3"}));
  // Each is listed as a copy, newest first.
  const std::vector<EarlierCopy> copies = ListEarlierCopies(SavePath());
  ASSERT_EQ(copies.size(), 4u);
  EXPECT_EQ(copies[0].fileName, "savedgames.ars.20200102-030405-3");
  EXPECT_EQ(copies[1].fileName, "savedgames.ars.20200102-030405-2");
  EXPECT_EQ(copies[2].fileName, "savedgames.ars.20200102-030405");
}

TEST_F(SlotFilesTest, BackupOfAReadOnlySavegameWorks) {
  const Bytes original = MakeSavegame(1);
  ASSERT_EQ(::chmod(SavePath().c_str(), 0444), 0);
  // Only the source is read-only. The copy is a new file, for which write permission on data/ is
  // enough.
  const std::string result = test::RunUnprivileged([&] { return BackupSavegame(fields_, {2021, 5, 6, 7, 8, 9}); });
  EXPECT_EQ(result, SavePath() + ".20210506-070809");
  EXPECT_EQ(test::ReadFile(result), original);
}

TEST_F(SlotFilesTest, BackupThatFailsSaysWhyAndKeepsAnOlderCopyWhole) {
  const LocalDateTime now{2020, 1, 2, 3, 4, 5};
  EXPECT_EQ(ErrorText([&] { BackupSavegame(fields_, now); }), "The specified file was not found");

  MakeSavegame(2);
  const std::string backup = SavePath() + ".20200102-030405";
  test::WriteFile(backup, Record(5));
  ::chmod(backup.c_str(), 0666);
  const std::string full = test::RunInChild(test::FileSizeLimit(1000), [&] { return BackupSavegame(fields_, now); });
  EXPECT_EQ(full, "exception: I/O error 27");
  EXPECT_EQ(test::ReadFile(backup), Record(5));
  EXPECT_EQ(NamesIn(DataDir()), (std::vector<std::string>{"savedgames.ars", "savedgames.ars.20200102-030405"}));

  ::unlink(backup.c_str());
  ASSERT_EQ(::chmod(DataDir().c_str(), 0555), 0);
  const std::string denied = test::RunUnprivileged([&] { return BackupSavegame(fields_, now); });
  EXPECT_EQ(denied, "exception: File access denied");
  EXPECT_FALSE(test::FileExists(backup));
}

}  // namespace
}  // namespace sw2
