/*
 * Checks how the copies lying beside a savegame are recognised by name, listed with their
 * contents, compared with the savegame and written back over it. Names and byte strings go
 * straight to the parsing and difference functions; the other tests plant files in a game folder,
 * list them and hand an entry of the list to the restore. A restore works against what its store
 * last read of the savegame, and calls back before it replaces the file so that the present
 * savegame can be kept. The tests therefore look at whether the callback ran as well as at the
 * files left behind.
 */
#include "savegame/earlier_copies.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "savegame/auto_backup.h"
#include "game_folder.h"
#include "support/error_text.h"

namespace sw2 {
namespace {

using test::Bytes;
using test::Concat;
using test::Record;

// A record whose player name is `name` over the pattern of Record(n).
Bytes Named(int n, const std::u16string& name) {
  // The name is patched into the slot's own bytes, which are then copied out so that the result
  // outlives the local slot.
  Slot slot(Record(n));
  slot.SetPlayerName(name);
  return Bytes(slot.bytes().begin(), slot.bytes().end());
}

// Puts a parse result on one line, so that the table can hold plain strings and a failure can be
// read at once. A name without a number shows as #1. The longest text in the table is well under
// the 64 bytes.
std::string Describe(const std::optional<CopyName>& name) {
  if (!name) return "no copy";
  char text[64];
  std::snprintf(text, sizeof text, "%s %04d-%02d-%02d %02d:%02d:%02d #%d",
                name->kind == CopyKind::kAutomatic ? "automatic" : "backup", name->stamp.year, name->stamp.month,
                name->stamp.day, name->stamp.hour, name->stamp.minute, name->stamp.second, name->sequence);
  return text;
}

// The stamp must be a date and time that exist, and each copy has exactly one spelling: the first
// of a second carries no number, later ones count from 2 without leading zeros. The savegame's own
// name is matched with its case.
TEST(CopyNameTest, OnlyTheProgramsOwnNamesAreCopies) {
  const struct {
    const char* name;
    const char* expected;
  } cases[] = {
      {"savedgames.ars.auto-20240501-100203", "automatic 2024-05-01 10:02:03 #1"},
      {"savedgames.ars.auto-20240501-100203-2", "automatic 2024-05-01 10:02:03 #2"},
      {"savedgames.ars.auto-20240501-100203-17", "automatic 2024-05-01 10:02:03 #17"},
      {"savedgames.ars.19991231-235959", "backup 1999-12-31 23:59:59 #1"},
      {"savedgames.ars", "no copy"},
      {"savedgames.ars.auto-20240501-100203-1", "no copy"},   // the first copy of a second has no number
      {"savedgames.ars.auto-20240501-100203-02", "no copy"},  // one name per copy
      {"savedgames.ars.auto-20240501-100203-", "no copy"},
      {"savedgames.ars.auto-20240501-100203.bak", "no copy"},
      {"savedgames.ars.19991231-235959-2", "backup 1999-12-31 23:59:59 #2"},  // the button's second that second
      {"savedgames.ars.19991231-235959-1", "no copy"},
      {"savedgames.ars.auto-notes.txt", "no copy"},
      {"savedgames.ars.auto-2024050-1002030", "no copy"},
      {"savedgames.ars.2024050110020", "no copy"},
      {"savedgames.ars.sw2-temp-4242-1", "no copy"},  // a replacement still being written
      {"savedgames.arsx.20240501-100203", "no copy"},
      {"other.ars.auto-20240501-100203", "no copy"},
      {"Savedgames.ars.20240501-100203", "no copy"},
      // Stamps no clock gives are not the program's names.
      {"savedgames.ars.auto-99999999-999999", "no copy"},
      {"savedgames.ars.20241301-000000", "no copy"},    // month 13
      {"savedgames.ars.auto-20240001-000000", "no copy"},  // month 0
      {"savedgames.ars.auto-20230229-000000", "no copy"},  // no 29 February in 2023
      {"savedgames.ars.auto-20240229-000000", "automatic 2024-02-29 00:00:00 #1"},
      {"savedgames.ars.auto-20240431-000000", "no copy"},
      {"savedgames.ars.auto-20240501-240000", "no copy"},
      {"savedgames.ars.auto-20240501-106000", "no copy"},
      {"savedgames.ars.auto-20240501-100061", "no copy"},
      {"savedgames.ars.00000101-000000", "no copy"},  // year 0
  };
  for (const auto& c : cases) EXPECT_EQ(Describe(ParseCopyName("savedgames.ars", c.name)), c.expected) << c.name;

  const LocalDateTime stamp{2024, 5, 1, 10, 2, 3};
  // Without a sequence argument the name gets no suffix, which the parser above reads as #1.
  EXPECT_EQ(AutomaticCopyName("savedgames.ars", stamp), "savedgames.ars.auto-20240501-100203");
  EXPECT_EQ(AutomaticCopyName("savedgames.ars", stamp, 3), "savedgames.ars.auto-20240501-100203-3");
  // Writing and parsing have to agree, or the program would not find the copies it made itself.
  EXPECT_EQ(Describe(ParseCopyName("savedgames.ars", AutomaticCopyName("savedgames.ars", stamp, 3))),
            "automatic 2024-05-01 10:02:03 #3");
}

// The tests derive from this class, so they reach the folder's helpers and its store_ and fields_
// directly.
class EarlierCopiesTest : public ::testing::Test, protected test::GameFolder {
 protected:
  // Writes past the store, which lets a test plant files that the program itself would not make.
  void Put(const std::string& name, const Bytes& bytes) { test::WriteFile(DataDir() + "/" + name, bytes); }
  // Keeps the order of the list, so comparing the names also checks the sorting.
  static std::vector<std::string> FileNames(const std::vector<EarlierCopy>& copies) {
    std::vector<std::string> names;
    for (const EarlierCopy& copy : copies) names.push_back(copy.fileName);
    return names;
  }
};

TEST_F(EarlierCopiesTest, ListsEveryCopyNewestFirstWithWhatItHolds) {
  MakeSavegame(2);
  // A slot is 808 bytes, so these 908 bytes hold one whole slot and 100 bytes over.
  const Bytes misaligned = Concat({Named(1, u"Max"), test::Tail(100)});
  // This copy and the next two share one second, which leaves the order to the tie-break: the
  // higher number comes first, and an automatic copy comes before the button's backup.
  Put("savedgames.ars.auto-20240501-100000", Concat({Named(1, u"Ann"), Named(2, u"Bo")}));
  Put("savedgames.ars.auto-20240501-100000-2", Concat({Named(1, u"Ann")}));
  Put("savedgames.ars.20240501-100000", Concat({Named(3, u"Cy")}));
  Put("savedgames.ars.20240502-090000", misaligned);
  // An empty file is still a copy: it is listed with no slots and no player names, and does not
  // count as unreadable.
  Put("savedgames.ars.auto-20231231-235959", {});
  // Files that only look alike, and names that are no regular file.
  Put("savedgames.ars.auto-notes.txt", Record(1));
  Put("savedgames.ars.bak", Record(1));
  // Stamped later than the real copies, so it would head the list if the savegame's name were not
  // checked. The folder and the link below have late stamps for the same reason.
  Put("other.ars.auto-20240601-000000", Record(1));
  ::mkdir((DataDir() + "/savedgames.ars.20240601-000000").c_str(), 0777);
  Put("elsewhere", Record(4));
  // The link leads to a perfectly good record, so only its being a link can keep it out of the
  // list.
  ASSERT_EQ(::symlink((DataDir() + "/elsewhere").c_str(), (DataDir() + "/savedgames.ars.auto-20240701-000000").c_str()), 0);

  const std::vector<EarlierCopy> copies = ListEarlierCopies(SavePath());
  // Fatal, because the checks below go by position. The stamp decides before the kind: the backup
  // of 2 May stands ahead of the automatic copies of 1 May.
  ASSERT_EQ(FileNames(copies), (std::vector<std::string>{
                                   "savedgames.ars.20240502-090000",
                                   "savedgames.ars.auto-20240501-100000-2",
                                   "savedgames.ars.auto-20240501-100000",
                                   "savedgames.ars.20240501-100000",
                                   "savedgames.ars.auto-20231231-235959",
                               }));
  EXPECT_EQ(copies[0].name.kind, CopyKind::kBackup);
  EXPECT_EQ(copies[1].name.kind, CopyKind::kAutomatic);
  EXPECT_EQ(copies[0].path, DataDir() + "/savedgames.ars.20240502-090000");
  EXPECT_EQ(copies[0].bytes, misaligned);
  EXPECT_EQ(copies[0].SlotCount(), 1);
  EXPECT_EQ(copies[0].TrailingBytes(), 100);
  EXPECT_EQ(copies[0].PlayerNames(), std::vector<std::u16string>{u"Max"});
  EXPECT_EQ(copies[2].SlotCount(), 2);
  EXPECT_EQ(copies[2].TrailingBytes(), 0);
  EXPECT_EQ(copies[2].PlayerNames(), (std::vector<std::u16string>{u"Ann", u"Bo"}));
  EXPECT_EQ(copies[4].SlotCount(), 0);
  EXPECT_TRUE(copies[4].PlayerNames().empty());
  // An empty text means that the bytes were read. The misaligned and the empty copy pass too: an
  // odd size is no reading error.
  for (const EarlierCopy& copy : copies) EXPECT_EQ(copy.unreadable, "") << copy.fileName;
}

// A file under a copy's name may be anything. A 2 GB sparse file is listed as too large without
// reading a byte (it once took 27 s and 2.4 GB to list); a FIFO never holds the listing up.
TEST_F(EarlierCopiesTest, CopiesTooLargeForASavegameAreListedUnreadAndNotRestored) {
  const Bytes before = MakeSavegame(2);
  const std::string huge = DataDir() + "/savedgames.ars.auto-20240501-100000";
  test::WriteFile(huge, {});
  // Extending by truncate leaves a hole and writes no data. The 64-bit type is needed because 2 <<
  // 30 is 2147483648, one more than a 32-bit int holds.
  ASSERT_EQ(::truncate(huge.c_str(), std::int64_t{2} << 30), 0);
  const std::string largest = DataDir() + "/savedgames.ars.auto-20240501-090000";
  test::WriteFile(largest, {});
  ASSERT_EQ(::truncate(largest.c_str(), MaxSavegameBytes), 0);  // the largest that is read
  const std::string justOver = DataDir() + "/savedgames.ars.auto-20240501-080000";
  test::WriteFile(justOver, {});
  // One byte over the limit, which with the file above pins the comparison from both sides.
  ASSERT_EQ(::truncate(justOver.c_str(), MaxSavegameBytes + 1), 0);
  // Opening a FIFO for reading waits for a writer, and none ever comes here. It has to be passed
  // over by its type; its stamp would otherwise put it first.
  ASSERT_EQ(::mkfifo((DataDir() + "/savedgames.ars.auto-20240501-110000").c_str(), 0666), 0);

  const std::vector<EarlierCopy> copies = ListEarlierCopies(SavePath());
  ASSERT_EQ(FileNames(copies), (std::vector<std::string>{"savedgames.ars.auto-20240501-100000",
                                                         "savedgames.ars.auto-20240501-090000",
                                                         "savedgames.ars.auto-20240501-080000"}));
  EXPECT_TRUE(copies[0].tooLarge);
  EXPECT_EQ(copies[0].unreadable, "Too large to be a savegame: 2147483648 bytes");
  EXPECT_TRUE(copies[0].bytes.empty());
  EXPECT_FALSE(copies[1].tooLarge);
  // 100000 slots of 808 bytes are 80,800,000 bytes, so a savegame of that many slots can still be
  // restored.
  EXPECT_EQ(copies[1].SlotCount(), 100000);
  EXPECT_TRUE(copies[2].tooLarge);
  SavegameStore store(fields_);
  // The store reads the savegame first, so that the refusal below comes from the copy and not from
  // a store that has read nothing.
  store.ReadAll();
  bool copied = false;
  EXPECT_EQ(test::MessageOf([&] { RestoreEarlierCopy(store, copies[0], [&] { copied = true; }); }),
            "Too large to be a savegame: 2147483648 bytes");
  // The refusal comes before the callback, so a restore that cannot happen leaves no extra
  // automatic copy behind.
  EXPECT_FALSE(copied);
  EXPECT_EQ(Saved(), before);
}

TEST_F(EarlierCopiesTest, ACopyThatCannotBeReadIsListedWithTheReasonAndNotRestored) {
  const Bytes before = MakeSavegame(2);
  Put("savedgames.ars.20240501-100000", Record(3));
  ::chmod((DataDir() + "/savedgames.ars.20240501-100000").c_str(), 0600);  // root's, unreadable to others
  // Root can read the file whatever its mode, so the reading has to happen without privileges, and
  // only root can set that up.
  if (geteuid() != 0) GTEST_SKIP() << "needs root to make a copy that the unprivileged step cannot read";
  // The step hands back a single string with everything it saw, and the comparison is made outside
  // it.
  const std::string result = test::RunUnprivileged([&] {
    const std::vector<EarlierCopy> copies = ListEarlierCopies(SavePath());
    // Returns early with the count, since indexing an empty list below would be undefined.
    if (copies.size() != 1) return std::string("copies: ") + std::to_string(copies.size());
    SavegameStore store(fields_);
    store.ReadAll();
    bool copied = false;
    std::string refusal = "no error";
    try {
      RestoreEarlierCopy(store, copies[0], [&] { copied = true; });
    } catch (const Error& e) {
      refusal = e.what();
    }
    // The last part is added only if the callback ran, so the exact comparison below also proves
    // that no copy was made before the refusal.
    return copies[0].unreadable + " / " + refusal + (copied ? " / copied" : "");
  });
  EXPECT_EQ(result, "File access denied / File access denied");
  EXPECT_EQ(Saved(), before);
}

// Each case gives the copy first and the savegame second, and the difference is told from the side
// of restoring: what only the copy has is added, what only the savegame has is removed. With slots
// of 808 bytes, the byte flipped at 808 + 516 lies in slot 2.
TEST(CopyDifferenceTest, SaysWhatRestoringChanges) {
  const Bytes one = Record(1), two = Record(2), three = Record(3), other = Record(9);
  const struct {
    const char* what;
    Bytes copy;
    Bytes savegame;
    // Added slots carry the copy's numbers, removed ones the savegame's. Copy 2, 3, 9, 1 against
    // savegame 1, 2, 3 matches the run 2, 3; that leaves the copy's slots 3 and 4 as added and the
    // savegame's slot 1 as removed. Unmatched slots that face each other between matches count as
    // changed instead.
    std::vector<std::int32_t> added, removed, changed;
    bool trailing;
    const char* sentence;
  } cases[] = {
      {"same", Concat({one, two}), Concat({one, two}), {}, {}, {}, false,
       "It holds the same bytes as the savegame now."},
      {"the game saved twice since", Concat({one}), Concat({one, two, three}), {}, {2, 3}, {}, false,
       "Restoring it removes slots 2 and 3."},
      {"a slot deleted since: it comes back", Concat({one, two, three}), Concat({one, three}), {2}, {}, {}, false,
       "Restoring it adds slot 2."},
      {"a slot imported in the middle since: it goes", Concat({one, three}), Concat({one, two, three}), {}, {2}, {}, false,
       "Restoring it removes slot 2."},
      {"a slot moved: the longest run in order is matched", Concat({two, three, other, one}), Concat({one, two, three}),
       {3, 4}, {1}, {}, false, "Restoring it adds slots 3 and 4 and removes slot 1."},
      {"one byte patched", Concat({one, two}), [&] { Bytes b = Concat({one, two}); b[808 + 516] ^= 1; return b; }(),
       {}, {}, {2}, false, "Restoring it changes slot 2."},
      {"everything", Concat({other, two, three, one}), Concat({one, two, other}), {4}, {}, {1, 3}, false,
       "Restoring it adds slot 4 and changes slots 1 and 3."},
      {"one changed, one removed", Concat({other, two}), Concat({one, two, three}), {}, {3}, {1}, false,
       "Restoring it removes slot 3 and changes slot 1."},
      {"a misaligned copy", Concat({one, test::Tail(5)}), Concat({one}), {}, {}, {}, true,
       "Restoring it changes the bytes after the last whole slot."},
      {"an empty savegame", Concat({one, two}), {}, {1, 2}, {}, {}, false, "Restoring it adds slots 1 and 2."},
      {"a copy with one more save", Concat({other, two, three, one}), Concat({one, two, three}), {4}, {}, {1}, false,
       "Restoring it adds slot 4 and changes slot 1."},
  };
  // The sentence is made from the computed difference, so a wrong difference usually fails both
  // its list and its wording.
  for (const auto& c : cases) {
    const CopyDifference difference = DifferenceOf(c.copy, c.savegame);
    EXPECT_EQ(difference.added, c.added) << c.what;
    EXPECT_EQ(difference.removed, c.removed) << c.what;
    EXPECT_EQ(difference.changed, c.changed) << c.what;
    EXPECT_EQ(difference.trailingBytesDiffer, c.trailing) << c.what;
    EXPECT_EQ(DescribeDifference(difference), c.sentence) << c.what;
  }
  // Filled in by hand to reach the wording that the table does not: a list of three numbers, and
  // all four clauses in one sentence, with "and" only before the last of each.
  CopyDifference many;
  many.added = {7, 8, 9};
  many.removed = {1};
  many.changed = {2, 4};
  many.trailingBytesDiffer = true;
  EXPECT_EQ(DescribeDifference(many),
            "Restoring it adds slots 7, 8 and 9, removes slot 1, changes slots 2 and 4 and changes the bytes after "
            "the last whole slot.");
}

TEST_F(EarlierCopiesTest, RestoreWritesTheCopyWholeAfterTheCopyOfTheSavegameNow) {
  const Bytes now = MakeSavegame(3);
  // One whole slot and 11 bytes over. The restore has to write the odd tail as well and not round
  // down to whole slots.
  const Bytes earlier = Concat({Record(7), test::Tail(11)});
  Put("savedgames.ars.auto-20240501-100000", earlier);
  const std::vector<EarlierCopy> copies = ListEarlierCopies(SavePath());
  ASSERT_EQ(copies.size(), 1u);

  // The clock stands at the very second of the planted copy, which forces the name clash checked
  // below.
  AutoBackup backup([] { return LocalDateTime{2024, 5, 1, 10, 0, 0}; });
  std::optional<std::string> kept;
  // The callback has to run while the old savegame is still in place; run after the write, it
  // would keep the restored bytes instead.
  RestoreEarlierCopy(store_, copies[0], [&] { kept = backup.KeepCopyNow(SavePath()); });
  EXPECT_EQ(Saved(), earlier);
  // Same second as the copy restored: the copy of the savegame as it was takes the next name.
  ASSERT_EQ(kept, DataDir() + "/savedgames.ars.auto-20240501-100000-2");
  EXPECT_EQ(test::ReadFile(*kept), now);
  // The copy is read and not moved, so it can be restored again later.
  EXPECT_EQ(test::ReadFile(copies[0].path), earlier);

  // The store has seen its own write: going back again is allowed at once.
  const std::vector<EarlierCopy> again = ListEarlierCopies(SavePath());
  ASSERT_EQ(again.size(), 2u);
  EXPECT_EQ(again[0].fileName, "savedgames.ars.auto-20240501-100000-2");
  // An empty callback is accepted and nothing is kept first. The list entry carries the bytes, and
  // they bring back the savegame from before the first restore.
  RestoreEarlierCopy(store_, again[0], {});
  EXPECT_EQ(Saved(), now);
}

// Since the list was read the game saved (restored, its save kept after the copy), or another
// program rewrote the savegame (refused, nothing written).
TEST_F(EarlierCopiesTest, RestoreKeepsTheGamesSaveSinceTheListWasReadAndStopsAtAnyOtherChange) {
  // Both rounds use the same folder, so each one starts by making the savegame and the copy
  // afresh.
  for (const bool gameSaved : {true, false}) {
    SCOPED_TRACE(gameSaved ? "the game saved" : "another program rewrote slot 1");
    MakeSavegame(2);
    store_.ReadAll();
    Put("savedgames.ars.20240501-100000", Record(5));
    const std::vector<EarlierCopy> copies = ListEarlierCopies(SavePath());
    // The game only appends: the two slots already read are unchanged and record 3 follows them.
    // In the other round the size stays the same but slot 1 differs, so comparing lengths would
    // not notice it.
    const Bytes onDisk = gameSaved ? Concat({Record(1), Record(2), Record(3)}) : Concat({Record(7), Record(2)});
    // Goes past the store, which still holds the two slots read above.
    test::WriteFile(SavePath(), onDisk);
    bool copied = false;
    std::string error;
    try {
      // Only the outside-change error is caught, so an exception of another kind fails the test
      // instead of passing for a refusal.
      RestoreEarlierCopy(store_, copies.at(0), [&] { copied = true; });
    } catch (const OutsideChangeError& e) {
      error = e.what();
    }
    if (gameSaved) {
      EXPECT_EQ(error, "");
      EXPECT_TRUE(copied);
      // The copy replaces the two slots that were read, and only what the game added after them is
      // carried over: record 5, then record 3.
      EXPECT_EQ(Saved(), Concat({Record(5), Record(3)}));
    } else {
      EXPECT_EQ(error,
                "The savegame was changed by another program since it was read (it now holds 2 slots). Nothing was "
                "written; use Refresh all.");
      // The check for outside changes comes before the callback, so a refused restore makes no
      // automatic copy either.
      EXPECT_FALSE(copied);
      EXPECT_EQ(Saved(), onDisk);
    }
  }
}

TEST_F(EarlierCopiesTest, AFullDiskLeavesTheSavegameAsItWas) {
  const Bytes now = MakeSavegame(1);
  // Four slots are 3232 bytes, over the limit of 2000 set below, while the savegame of 808 bytes
  // would fit. Only writing the restored content can fail.
  Put("savedgames.ars.20240501-100000", Concat({Record(1), Record(2), Record(3), Record(4)}));
  // The limit holds for a whole process, so it is set in a child and the test's own writes stay
  // free of it.
  const std::string result = test::RunInChild(test::FileSizeLimit(2000), [&] {
    AutoBackup backup([] { return LocalDateTime{2024, 6, 1, 0, 0, 0}; });
    const std::vector<EarlierCopy> copies = ListEarlierCopies(SavePath());
    // The callback would leave a file stamped 20240601. That none is found afterwards shows that
    // the new content is written out in full before the callback runs.
    RestoreEarlierCopy(store_, copies.at(0), [&] { backup.KeepCopyNow(SavePath()); });
    return std::string("restored");
  });
  // 27 is EFBIG on Linux, the error for a write past the file size limit. Had the restore gone
  // through, the text would be "restored".
  EXPECT_EQ(result, "exception: I/O error 27");
  EXPECT_EQ(Saved(), now);
  // The new content did not fit, so no automatic copy was made: the savegame is as it was.
  EXPECT_EQ(NamesIn(DataDir()), (std::vector<std::string>{"savedgames.ars", "savedgames.ars.20240501-100000"}));
}

TEST_F(EarlierCopiesTest, KeepCopyNowNeverReplacesACopyAndCountsAsTheRunsCopy) {
  const Bytes first = MakeSavegame(1);
  int clockReadings = 0;
  // The clock counts its readings, which shows whether a call tried to make a copy. It always
  // gives the same second, so the names can differ only by their number. The 2 is how many of the
  // newest copies to keep.
  AutoBackup backup(
      [&] {
        ++clockReadings;
        return LocalDateTime{2024, 5, 1, 10, 0, 0};
      },
      2);
  backup.BeforeChange(SavePath());  // the run's first change
  const Bytes second = ReplaceSavegame(2);
  // Makes a copy although the run already has one, unlike BeforeChange, which copies only before
  // the run's first change.
  EXPECT_EQ(backup.KeepCopyNow(SavePath()), DataDir() + "/savedgames.ars.auto-20240501-100000-2");
  const Bytes third = ReplaceSavegame(3);
  EXPECT_EQ(backup.KeepCopyNow(SavePath()), DataDir() + "/savedgames.ars.auto-20240501-100000-3");
  // More than `keep` copies now, none removed: the one being restored may be the oldest.
  EXPECT_EQ(test::ReadFile(DataDir() + "/savedgames.ars.auto-20240501-100000"), first);
  EXPECT_EQ(test::ReadFile(DataDir() + "/savedgames.ars.auto-20240501-100000-2"), second);
  EXPECT_EQ(test::ReadFile(DataDir() + "/savedgames.ars.auto-20240501-100000-3"), third);
  // Three copies took three readings; this call must add neither a copy nor a reading.
  backup.BeforeChange(SavePath());
  EXPECT_EQ(clockReadings, 3) << "the run already keeps its copy";

  // The next run's first change keeps the newest `keep`, numbered copies ordered by their number,
  // and the first copy of the earlier session: the savegame before that run's changes.
  ReplaceSavegame(4);
  // A new object stands for a new run, so its first change makes a copy again and prunes. The
  // clock is a day on, which makes that copy a session of its own.
  AutoBackup nextRun([] { return LocalDateTime{2024, 5, 2, 8, 0, 0}; }, 2);
  nextRun.BeforeChange(SavePath());
  // The two newest are the copy of 2 May and number 3 of 1 May. The three of 1 May share one stamp
  // and so form one session, whose first copy stays too; only number 2 is removed.
  EXPECT_EQ(NamesIn(DataDir()), (std::vector<std::string>{"savedgames.ars", "savedgames.ars.auto-20240501-100000",
                                                           "savedgames.ars.auto-20240501-100000-3",
                                                           "savedgames.ars.auto-20240502-080000"}));

  // Nothing to keep of a savegame that is not there.
  ::unlink(SavePath().c_str());
  // A missing savegame gives no path and no exception, so a caller can tell that nothing was kept.
  EXPECT_EQ(nextRun.KeepCopyNow(SavePath()), std::nullopt);
}

}  // namespace
}  // namespace sw2
