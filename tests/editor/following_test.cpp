// Following the game as it saves: the editor watches the savegame's folder, and the window's
// event loop hands it each notification. Here the test is the event loop: it waits for the
// handle the editor gave the view, then calls the entry point, as both windows do.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <poll.h>
#endif

#include <fstream>

#include "editor_test_support.h"
#include "platform/path_text.h"

namespace sw2::test {
namespace {

// Waits, as a window's event loop does, until the editor's watch fires; false after 5 s.
bool WatchFires(std::intptr_t handle) {
  if (handle == -1) return false;
#ifdef _WIN32
  return ::WaitForSingleObject(reinterpret_cast<HANDLE>(handle), 5000) == WAIT_OBJECT_0;
#else
  pollfd waiting{static_cast<int>(handle), POLLIN, 0};
  return ::poll(&waiting, 1, 5000) == 1;
#endif
}

// The game's save: one record appended to the file it opens for appending.
void GameSaves(const std::string& savegame, const Bytes& record) {
  std::ofstream file(PathFromUtf8(savegame), std::ios::binary | std::ios::app);
  ASSERT_TRUE(file.good()) << savegame;
  file.write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
}

// The editor as a window runs it: each notification of the watch handed to the entry point.
void FollowNotifications(EditorSession& s) {
  ASSERT_TRUE(WatchFires(s.view.watchHandle)) << "the savegame's folder is watched";
  s.editor->SavegameMayHaveChanged();
}

TEST(Following, TheGamesSaveAddsItsRowAndKeepsTheSlotAndItsEditsOnScreen) {
  EditorSession s(PlayerSavegame(2));
  s.Pick(0);
  s.view.money = u"777";  // an edit not patched yet
  GameSaves(s.installation.savegame(), PlayerRecord(3));
  FollowNotifications(s);

  EXPECT_EQ(s.view.rows.Count(), 3);
  EXPECT_TRUE(s.view.rows.Newest(2));
  EXPECT_FALSE(s.view.rows.Newest(1));
  EXPECT_EQ(s.view.selectedSlotRow, 0);
  EXPECT_EQ(s.editor->CurrentSlot(), 1);
  EXPECT_EQ(s.view.money, u"777");
  EXPECT_EQ(s.view.status, u"The game saved: slot 3 > Carol is the newest save");
  EXPECT_TRUE(s.dialogs.shown.empty());

  // The edit is patched into the slot the player saw; the game's save stays after it.
  s.editor->Patch();
  EXPECT_TRUE(s.dialogs.Texts("error").empty());
  const Bytes saved = s.Saved();
  ASSERT_EQ(saved.size(), 3u * 808);
  EXPECT_EQ(SlotOf(saved, 1).Money(), 777);
  EXPECT_EQ(SlotOf(saved, 2), Slot(PlayerRecord(2)));
  EXPECT_EQ(SlotOf(saved, 3), Slot(PlayerRecord(3)));
}

TEST(Following, OurOwnWriteShowsNothingNew) {
  EditorSession s(PlayerSavegame(2));
  s.Pick(1);
  s.view.money = u"5";
  s.editor->Patch();
  ASSERT_EQ(s.view.status, u"Slot 2 patched");
  const std::size_t statusesBefore = s.view.statuses.size();
  FollowNotifications(s);
  EXPECT_EQ(s.view.statuses.size(), statusesBefore) << "no status: nothing changed but what we wrote";
  EXPECT_EQ(s.view.rows.Count(), 2);
  EXPECT_EQ(s.editor->CurrentSlot(), 2);
}

TEST(Following, AnotherProgramsRewriteIsShownAnewUnlessEditsWait) {
  for (const bool edited : {false, true}) {
    SCOPED_TRACE(edited ? "with an edit on screen" : "nothing edited");
    EditorSession s(PlayerSavegame(3));
    s.Pick(1);
    if (edited) s.view.money = u"99";
    // A restore by the command line: another file with other slots, one fewer.
    const Bytes restored = JoinBytes({PlayerRecord(4), PlayerRecord(5)});
    const std::string replacement = s.installation.savegame() + ".new";
    WriteFile(replacement, restored);
    std::filesystem::rename(PathFromUtf8(replacement), PathFromUtf8(s.installation.savegame()));
    FollowNotifications(s);
    if (!edited) {
      EXPECT_EQ(s.view.rows.Count(), 2);
      EXPECT_EQ(s.editor->CurrentSlot(), 2) << "the same slot stays selected while it exists";
      EXPECT_EQ(s.view.selectedSlotRow, 1);
      EXPECT_EQ(s.view.status, u"The savegame was changed by another program and is shown anew");
      continue;
    }
    EXPECT_EQ(s.view.rows.Count(), 3) << "the list the edits belong to stays";
    EXPECT_EQ(s.view.money, u"99");
    EXPECT_EQ(s.view.status,
              u"The savegame was changed by another program; your edits stay on screen (Refresh all shows the file as "
              u"it is)");
    s.editor->Patch();
    EXPECT_EQ(s.dialogs.Texts("error"),
              std::vector<std::u16string>{u"The savegame was changed by another program since it was read (it now "
                                          u"holds 2 slots). Nothing was written; use Refresh all."});
    EXPECT_EQ(s.Saved(), restored);
  }
}

TEST(Following, TheGameRunningIsSaidAndAPatchBesideItExplainedOnce) {
  EditorSession s(PlayerSavegame(2), true, [](EditorServices& services) { services.gameIsRunning = [] { return true; }; });
  EXPECT_EQ(s.view.status, u"The game is running: the list follows its saves");
  for (int i = 0; i < 2; ++i) {
    s.view.money = u"1" + DecimalText(i);
    s.editor->Patch();
  }
  EXPECT_EQ(s.dialogs.Kinds(), std::vector<std::string>{"information"});
  EXPECT_NE(s.dialogs.shown.at(0).text.find(u"load slot 1 in the game"), std::u16string::npos) << ToUtf8(s.dialogs.shown.at(0).text);
}

}  // namespace
}  // namespace sw2::test
