// The slot list's first read, made ahead on another thread: listed only while the savegame is
// still the file it read, and then seen by the editor's store exactly as its own read sees it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "editor/slot_list_read.h"
#include "editor_test_support.h"

namespace sw2::test {
namespace {

TEST(SlotListReadAhead, IsTakenOnlyWhileTheSavegameIsTheFileItRead) {
  struct Case {
    const char* name;
    // What happens after the read ahead ended, before it is taken.
    std::function<void(const Installation&)> meanwhile;
    std::int32_t asked = 1;
    bool taken;
  };
  const auto path = [](const Installation& installation) { return PathFromUtf8(installation.savegame()); };
  const Case cases[] = {
      {"nothing", [](const Installation&) {}, 1, true},
      {"the game saved (a record appended)",
       [](const Installation& installation) {
         WriteFile(installation.savegame(), JoinBytes({PlayerSavegame(4), PlayerRecord(5)}));
       },
       1, false},
      {"rewritten in place, as long", [&](const Installation& installation) {
         const auto written = std::filesystem::last_write_time(path(installation));
         WriteFile(installation.savegame(), JoinBytes({SlotRecordFixture(9, "Zed"), PlayerSavegame(3)}));
         // Written a second later than the read: the clock of the file system is coarser.
         std::filesystem::last_write_time(path(installation), written + std::chrono::seconds(1));
       },
       1, false},
      {"replaced by another file with the same bytes",
       [&](const Installation& installation) {
         WriteFile(installation.savegame() + ".new", PlayerSavegame(4));
         std::filesystem::rename(PathFromUtf8(installation.savegame() + ".new"), path(installation));
       },
       1, false},
      {"removed", [&](const Installation& installation) { std::filesystem::remove(path(installation)); }, 1, false},
      {"another slot asked for", [](const Installation&) {}, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Installation installation;
    WriteFile(installation.savegame(), PlayerSavegame(4));
    SlotListReadAhead ahead(installation.gameFolder(), 1);
    ahead.Wait();
    c.meanwhile(installation);

    SavegameFields fields(installation.gameFolder(), {});
    SavegameStore store(fields);
    const std::optional<ListedSlots> listed = ahead.Take(store, c.asked);
    ASSERT_EQ(listed.has_value(), c.taken);
    if (!c.taken) {
      EXPECT_FALSE(store.Seen());  // the store reads for itself
      continue;
    }
    EXPECT_EQ(listed->rows.Count(), 4);
    ASSERT_TRUE(listed->shown);
    EXPECT_EQ(Bytes(listed->shown->bytes().begin(), listed->shown->bytes().end()), PlayerRecord(1));
    // Seen as the store's own read would have seen it: its next change is checked against it.
    SavegameStore reader(fields);
    reader.ReadAll();
    ASSERT_TRUE(store.Seen() && reader.Seen());
    EXPECT_EQ(store.Seen()->stamp, reader.Seen()->stamp);
    EXPECT_EQ(store.Seen()->checkedSize, reader.Seen()->checkedSize);
    EXPECT_EQ(store.Seen()->digest, reader.Seen()->digest);
  }
}

TEST(SlotListReadAhead, OfAnotherGameFolderOrOfAFileItCouldNotReadIsNotTaken) {
  Installation installation;
  WriteFile(installation.savegame(), PlayerSavegame(2));
  Installation other;  // no savegame: the read fails, and its error is the store's to meet
  SlotListReadAhead ofThis(installation.gameFolder(), 1);
  SlotListReadAhead ofOther(other.gameFolder(), 1);

  SavegameFields otherFields(other.gameFolder(), {});
  SavegameStore otherStore(otherFields);
  EXPECT_FALSE(ofThis.Take(otherStore, 1));
  EXPECT_FALSE(ofOther.Take(otherStore, 1));
  EXPECT_FALSE(otherStore.Seen());
}

}  // namespace
}  // namespace sw2::test
