// The slot commands: export and import through exchange files, delete, backup, rename, and the
// automatic copy kept before the first change of a run. Every check ends on the file bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "editor_test_support.h"

namespace sw2::test {
namespace {


// Slot record n of the fixtures; 5 is the one that arrives from outside (exchange files, the game).
std::vector<std::u16string> FourRows() { return {u"Slot 1 > Alice", u"Slot 2 > Bob", u"Slot 3 > Carol", u"Slot 4 > Dave"}; }

// A trailing part shorter than a record, in a pattern of its own.
Bytes Tail(std::size_t size) {
  Bytes tail(size);
  for (std::size_t i = 0; i < size; ++i) tail[i] = static_cast<std::uint8_t>(0xA0 + i);
  return tail;
}

std::u16string U(const std::string& text) { return FromUtf8(text); }

// A clock one second later at every reading, from 2020-01-02 03:04:05 on: a second automatic
// copy would get a name of its own instead of replacing the first.
Clock AdvancingClock() {
  auto readings = std::make_shared<int>(0);
  return [readings] {
    LocalDateTime time = FixedTime();
    time.second += (*readings)++;
    return time;
  };
}

const std::string kAutoCopy = "savedgames.ars.auto-20200102-030405";
const std::string kButtonBackup = "savedgames.ars.20200102-030405";

// An editor on a savegame holding `savegame`, with an exchange folder beside it.
struct Session : EditorSession {
  explicit Session(const Bytes& savegame, Adjust adjust = {}) : EditorSession(savegame, true, std::move(adjust)) {
    Installation::MakeFolder(exchange());
  }
  std::string exchange() const { return installation.exeFolder() + "exchange"; }
  std::string exchangeFile(const std::string& name) const { return exchange() + Installation::Delimiter() + name; }
  std::string data(const std::string& name) const { return installation.gameFolder() + "data" + Installation::Delimiter() + name; }
  std::vector<std::string> dataFiles() const { return FolderEntries(installation.gameFolder() + "data"); }
  std::vector<std::u16string> rows() const {
    std::vector<std::u16string> texts;
    for (int row = 0; row < view.rows.Count(); ++row) texts.push_back(view.rows.Row(row).text);
    return texts;
  }
  // Every dialog shown, one line each: "kind: title | text", with " | folder | filter" for a
  // file dialog.
  std::vector<std::u16string> conversation() const {
    std::vector<std::u16string> lines;
    for (const ShownDialog& d : dialogs.shown) {
      std::u16string line = U(d.kind) + u": " + d.title + u" | " + d.text;
      if (d.kind == "open" || d.kind == "save") line += u" | " + U(d.folder) + u" | " + d.filter;
      lines.push_back(line);
    }
    return lines;
  }
  std::u16string exchangeDialog(const std::u16string& proposed) const {
    return u"save: Save slot as... | " + proposed + u" | " + U(exchange()) + u" | Slotwright 2 files (*.sw2)|*.sw2";
  }
  std::u16string importDialog() const {
    return u"open: Import slot | *.sw2 | " + U(exchange()) + u" | Slotwright 2 files (*.sw2)|*.sw2";
  }
  std::u16string errorLine(const std::u16string& text) const { return u"error: " + editor->ApplicationTitle() + u" | " + text; }
};

std::vector<std::u16string> OutsideChange(int count) {
  return {u"The savegame was changed by another program since it was read (it now holds " + U(std::to_string(count)) +
          u" slots). Nothing was written; use Refresh all."};
}

// ---- export and import ----

TEST(ExportImport, ASlotExportedComesBackAsANewLastSlot) {
  for (const int row : {2, 0, 3}) {
    SCOPED_TRACE(row);
    Session s(PlayerSavegame(4));
    s.Pick(row);
    ASSERT_EQ(s.editor->CurrentSlot(), row + 1);
    const std::u16string proposed = u"Slot-" + U(std::to_string(row + 1)) + u".sw2";
    const std::string exchangeFile = s.exchangeFile(ToUtf8(proposed));
    s.dialogs.fileAnswers.push_back(exchangeFile);
    s.editor->Run(Command::kExportSlot);
    EXPECT_EQ(s.conversation(), std::vector<std::u16string>{s.exchangeDialog(proposed)});
    EXPECT_EQ(ReadFile(exchangeFile), PlayerRecord(row + 1));
    EXPECT_EQ(s.Saved(), PlayerSavegame(4));

    s.dialogs.fileAnswers.push_back(exchangeFile);
    s.editor->Run(Command::kImportSlot);
    EXPECT_EQ(s.conversation(), (std::vector<std::u16string>{s.exchangeDialog(proposed), s.importDialog()}));
    EXPECT_EQ(s.Saved(), JoinBytes({PlayerSavegame(4), PlayerRecord(row + 1)}));
    std::vector<std::u16string> rows = FourRows();
    rows.push_back(u"Slot 5 > " + U(kPlayerNames[row]));
    EXPECT_EQ(s.rows(), rows);
    // The rebuilt list has the imported slot selected and loaded.
    EXPECT_EQ(s.view.selectedSlotRow, 4);
    EXPECT_EQ(s.editor->CurrentSlot(), 5);
    EXPECT_EQ(s.view.money, U(std::to_string(1000 * (row + 1))));
    EXPECT_EQ(s.view.status, u"Slot 5 imported");
  }
}

TEST(ExportImport, ExportAddsTheExtensionWhenTheNameHasAnother) {
  const std::pair<std::string, std::string> cases[] = {
      {"mine", "mine.sw2"},         {"mine.txt", "mine.txt.sw2"}, {"MINE.SW2", "MINE.SW2"},
      {"Mine.sW2", "Mine.sW2"},     {"dir.d/mine", "dir.d/mine.sw2"},  // a dot in the folder only
      {"mine.", "mine..sw2"},
  };
  for (const auto& [chosen, written] : cases) {
    SCOPED_TRACE(chosen);
    Session s(PlayerSavegame(4));
    Installation::MakeFolder(s.exchangeFile("dir.d"));
    s.Pick(1);
    s.dialogs.fileAnswers.push_back(s.exchange() + "/" + chosen);
    s.editor->Run(Command::kExportSlot);
    EXPECT_TRUE(s.dialogs.Texts("error").empty());
    std::vector<std::string> expected{"dir.d", written};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FolderEntries(s.exchange()), expected);
    EXPECT_EQ(ReadFile(s.exchange() + "/" + written), PlayerRecord(2));
  }
}

TEST(ExportImport, ACancelledImportStillListsTheSlotsAnew) {
  Session s(PlayerSavegame(4));
  s.Pick(2);
  ASSERT_EQ(s.view.money, u"3000");
  // The game saved a fifth slot while the editor was open.
  const Bytes fiveSlots = JoinBytes({PlayerSavegame(4), PlayerRecord(5)});
  WriteFile(s.installation.savegame(), fiveSlots);

  s.editor->Run(Command::kImportSlot);  // no answer queued: the dialog is cancelled

  EXPECT_EQ(s.conversation(), std::vector<std::u16string>{s.importDialog()});
  std::vector<std::u16string> rows = FourRows();
  rows.push_back(u"Slot 5 > Eve");
  EXPECT_EQ(s.rows(), rows);
  // The slot the player was on stays selected and is loaded anew.
  EXPECT_EQ(s.view.selectedSlotRow, 2);
  EXPECT_EQ(s.view.money, u"3000");
  EXPECT_EQ(s.Saved(), fiveSlots);
  EXPECT_EQ(s.dataFiles(), std::vector<std::string>{"savedgames.ars"});  // nothing changed, nothing copied
}

TEST(ExportImport, AnUnusableSourceAddsNothing) {
  const std::pair<int, std::u16string> cases[] = {
      {0, u"Read beyond end of file."},
      {SlotRecordSize - 1, u"Read beyond end of file."},
      {-1, u"The specified file was not found."},  // no such file
  };
  for (const auto& [sourceSize, error] : cases) {
    SCOPED_TRACE(sourceSize);
    Session s(PlayerSavegame(4));
    const std::string source = s.exchangeFile("short.sw2");
    if (sourceSize >= 0) {
      const Bytes record = PlayerRecord(5);
      WriteFile(source, Bytes(record.begin(), record.begin() + sourceSize));
    }
    s.dialogs.fileAnswers.push_back(source);
    s.editor->Run(Command::kImportSlot);
    EXPECT_EQ(s.dialogs.Texts("error"), std::vector<std::u16string>{error});
    EXPECT_EQ(s.conversation().back(), s.errorLine(error));
    EXPECT_EQ(s.Saved(), PlayerSavegame(4));
    EXPECT_EQ(s.rows(), FourRows());
    // Nothing changed, so no automatic copy was kept.
    EXPECT_EQ(s.dataFiles(), std::vector<std::string>{"savedgames.ars"});
  }
}

TEST(ExportImport, TheImportedRecordGoesRightAfterTheLastWholeSlot) {
  struct Case {
    const char* name;
    Bytes savegame;
    Bytes source;
    Bytes expected;
    std::vector<std::u16string> rows;
  };
  const Bytes twoSlots = JoinBytes({PlayerRecord(1), PlayerRecord(2)});
  const std::vector<std::u16string> threeRows{u"Slot 1 > Alice", u"Slot 2 > Bob", u"Slot 3 > Eve"};
  const Case cases[] = {
      {"whole records", twoSlots, PlayerRecord(5), JoinBytes({twoSlots, PlayerRecord(5)}), threeRows},
      {"source longer than a record", twoSlots, JoinBytes({PlayerRecord(5), Tail(192)}), JoinBytes({twoSlots, PlayerRecord(5)}),
       threeRows},
      {"100 bytes after the last record", JoinBytes({twoSlots, Tail(100)}), PlayerRecord(5),
       JoinBytes({twoSlots, PlayerRecord(5), Tail(100)}), threeRows},
      {"empty savegame", {}, PlayerRecord(5), PlayerRecord(5), {u"Slot 1 > Eve"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s(c.savegame);
    const std::string source = s.exchangeFile("incoming.sw2");
    WriteFile(source, c.source);
    s.dialogs.fileAnswers.push_back(source);
    s.editor->Run(Command::kImportSlot);
    EXPECT_TRUE(s.dialogs.Texts("error").empty());
    EXPECT_EQ(s.Saved(), c.expected);
    EXPECT_EQ(s.rows(), c.rows);
    EXPECT_EQ(s.editor->CurrentSlot(), static_cast<int>(c.rows.size()));  // the imported slot
    EXPECT_EQ(ReadFile(source), c.source);
  }
}

// Rename, export and race progress work on the selected row: without one they say so and do
// nothing else (no question, no file, no copy); a delete then does nothing at all.
TEST(SlotCommands, WithNoSlotSelectedTheySaySoAndChangeNothing) {
  const Command commands[] = {Command::kRenamePlayer, Command::kExportSlot, Command::kRaceProgress, Command::kDeleteSlot};
  for (const bool anySlot : {true, false}) {  // false: the savegame holds no slot at all
    for (const Command command : commands) {
      SCOPED_TRACE(std::to_string(anySlot) + " " + std::to_string(static_cast<int>(command)));
      const Bytes savegame = anySlot ? PlayerSavegame(4) : Tail(300);
      Session s(savegame);
      // An exchange file of the name the export would once have proposed stays as it is.
      const std::string existing = s.exchangeFile("Slot-0.sw2");
      WriteFile(existing, PlayerRecord(5));
      if (anySlot) s.Pick(2);
      s.view.selectedSlotRow = -1;
      const int slotBefore = s.editor->CurrentSlot();
      s.dialogs.inputAnswers.push_back(u"Max");
      s.dialogs.fileAnswers.push_back(existing);
      s.dialogs.onRaceProgress = [](RaceProgressForm&) { return true; };
      s.view.statuses.clear();

      s.editor->Run(command);

      if (command == Command::kDeleteSlot) {
        EXPECT_TRUE(s.conversation().empty());
        EXPECT_TRUE(s.view.statuses.empty());
      } else {
        EXPECT_EQ(s.conversation(),
                  std::vector<std::u16string>{u"message: " + s.editor->ApplicationTitle() + u" | Select a slot first."});
      }
      EXPECT_EQ(s.editor->CurrentSlot(), slotBefore);
      EXPECT_EQ(s.Saved(), savegame);
      EXPECT_EQ(s.dataFiles(), std::vector<std::string>{"savedgames.ars"});
      EXPECT_EQ(FolderEntries(s.exchange()), std::vector<std::string>{"Slot-0.sw2"});
      EXPECT_EQ(ReadFile(existing), PlayerRecord(5));
    }
  }
}

// A change that its own checks refuse changes nothing, so it keeps no automatic copy either.
TEST(SlotCommands, AChangeOfASlotTheGameTookAwayIsRefusedAndKeepsNoCopy) {
  for (const bool rename : {false, true}) {  // false: a patch
    SCOPED_TRACE(rename);
    Session s(PlayerSavegame(4));
    s.Pick(3);
    // The game rewrote its savegame with three slots while slot 4 was loaded.
    const Bytes onDisk = JoinBytes({PlayerRecord(1), PlayerRecord(2), PlayerRecord(3)});
    WriteFile(s.installation.savegame(), onDisk);
    if (rename) {
      s.dialogs.inputAnswers.push_back(u"Max");
      s.editor->Run(Command::kRenamePlayer);
    } else {
      s.editor->Patch();
    }
    EXPECT_EQ(s.dialogs.Texts("error"), OutsideChange(3));
    EXPECT_EQ(s.Saved(), onDisk);
    EXPECT_EQ(s.dataFiles(), std::vector<std::string>{"savedgames.ars"});
  }
}

TEST(SlotCommands, ExportAndDeleteComeBackWithSlots) {
  Session s(PlayerSavegame(4));
  std::filesystem::remove(PathFromUtf8(s.installation.savegame()));
  s.editor->Run(Command::kRefreshAll);
  EXPECT_EQ(s.view.status, u"No savegame found");
  EXPECT_FALSE(s.view.MenuEntryEnabled(Command::kExportSlot));
  EXPECT_FALSE(s.view.MenuEntryEnabled(Command::kDeleteSlot));

  // An import brings a slot: both entries serve again.
  const std::string incoming = s.exchangeFile("incoming.sw2");
  WriteFile(incoming, PlayerRecord(5));
  s.dialogs.fileAnswers.push_back(incoming);
  s.editor->Run(Command::kImportSlot);
  EXPECT_EQ(s.rows(), std::vector<std::u16string>{u"Slot 1 > Eve"});
  EXPECT_TRUE(s.view.MenuEntryEnabled(Command::kExportSlot));
  EXPECT_TRUE(s.view.MenuEntryEnabled(Command::kDeleteSlot));

  // Gone again and brought back by the game, found by a refresh.
  std::filesystem::remove(PathFromUtf8(s.installation.savegame()));
  s.editor->Run(Command::kRefreshAll);
  EXPECT_FALSE(s.view.MenuEntryEnabled(Command::kExportSlot));
  WriteFile(s.installation.savegame(), JoinBytes({PlayerRecord(1), PlayerRecord(2)}));
  s.editor->Run(Command::kRefreshAll);
  EXPECT_TRUE(s.view.MenuEntryEnabled(Command::kExportSlot));
  EXPECT_TRUE(s.view.MenuEntryEnabled(Command::kDeleteSlot));

  // And they work: slot 2 is exported, then deleted.
  s.Pick(1);
  const std::string exported = s.exchangeFile("Slot-2.sw2");
  s.dialogs.fileAnswers.push_back(exported);
  s.editor->Run(Command::kExportSlot);
  EXPECT_EQ(ReadFile(exported), PlayerRecord(2));
  s.editor->Run(Command::kDeleteSlot);
  EXPECT_TRUE(s.dialogs.Texts("error").empty());
  EXPECT_EQ(s.Saved(), PlayerRecord(1));
}

// ---- delete ----

TEST(Delete, RebuildsTheSavegameWithoutTheSlot) {
  struct Case {
    int row;
    Bytes expected;
    std::vector<std::u16string> rows;
  };
  const Case cases[] = {
      {1, JoinBytes({PlayerRecord(1), PlayerRecord(3), PlayerRecord(4)}), {u"Slot 1 > Alice", u"Slot 2 > Carol", u"Slot 3 > Dave"}},
      {0, JoinBytes({PlayerRecord(2), PlayerRecord(3), PlayerRecord(4)}), {u"Slot 1 > Bob", u"Slot 2 > Carol", u"Slot 3 > Dave"}},
      {3, JoinBytes({PlayerRecord(1), PlayerRecord(2), PlayerRecord(3)}), {u"Slot 1 > Alice", u"Slot 2 > Bob", u"Slot 3 > Carol"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    Session s(PlayerSavegame(4));
    s.Pick(c.row);
    s.view.statuses.clear();
    s.editor->Run(Command::kDeleteSlot);  // the question is answered with its default, Yes

    EXPECT_EQ(s.dialogs.Texts("question"),
              std::vector<std::u16string>{u"Delete slot " + U(std::to_string(c.row + 1)) + u" > " + U(kPlayerNames[c.row]) +
                                          u"?\r\n\r\n\"Restore an earlier copy...\" brings it back."});
    EXPECT_EQ(s.dialogs.askDefaults, std::vector<DefaultAnswer>{DefaultAnswer::kYes});
    EXPECT_EQ(s.Saved(), c.expected);
    std::vector<std::u16string> statuses;
    const auto number = [](int n) { return U(std::to_string(n)); };
    for (int n = 1; n <= 4; ++n) statuses.push_back(u"Extracting savegame in slot number " + number(n) + u"...");
    statuses.push_back(u"Deleting savegame in slot number " + number(c.row + 1) + u"...");
    for (int n = 1; n <= 4; ++n) statuses.push_back(u"Importing savegame in slot number " + number(n) + u"...");
    statuses.push_back(u"Ready...");
    statuses.push_back(u"Ready...");  // from the rebuilt slot list
    statuses.push_back(u"Slot " + number(c.row + 1) + u" deleted");
    EXPECT_EQ(s.view.statuses, statuses);
    EXPECT_EQ(s.rows(), c.rows);
    // The slot that took the deleted one's place is selected; after the last, the new last.
    const int selected = std::min(c.row, 2);
    EXPECT_EQ(s.view.selectedSlotRow, selected);
    EXPECT_EQ(s.editor->CurrentSlot(), selected + 1);
    EXPECT_EQ(s.view.money, U(std::to_string(1000 * (c.row == 3 ? 3 : c.row + 2))));
    // Only the savegame and the copy kept just before the delete: the rebuild left nothing beside them.
    EXPECT_EQ(s.dataFiles(), (std::vector<std::string>{"savedgames.ars", kAutoCopy}));
  }
}

// A delete works on the savegame the list shows: a file another program changed since is left
// alone until the list is read again; bytes after the last record are no slot.
TEST(Delete, WithTheFileBeyondTheList) {
  struct Case {
    const char* name;
    Bytes onDisk;
    bool refreshed;  // Refresh all after the file changed
    Bytes expected;
    std::vector<std::u16string> rows;
  };
  const Bytes fiveSlots = JoinBytes({PlayerSavegame(4), PlayerRecord(5)});
  const Bytes withoutSlot2 = JoinBytes({PlayerRecord(1), PlayerRecord(3), PlayerRecord(4), PlayerRecord(5)});
  const std::vector<std::u16string> fourRows = {u"Slot 1 > Alice", u"Slot 2 > Carol", u"Slot 3 > Dave", u"Slot 4 > Eve"};
  const Case cases[] = {
      // The slot picked is the one the player saw: the game's save is kept behind the others.
      {"a slot saved after the list was filled", fiveSlots, false, withoutSlot2, fourRows},
      {"the same after Refresh all", fiveSlots, true, withoutSlot2, fourRows},
      {"bytes after the last record", JoinBytes({PlayerSavegame(4), Tail(100)}), true,
       JoinBytes({PlayerRecord(1), PlayerRecord(3), PlayerRecord(4), Tail(100)}), {u"Slot 1 > Alice", u"Slot 2 > Carol", u"Slot 3 > Dave"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s(PlayerSavegame(4));
    WriteFile(s.installation.savegame(), c.onDisk);
    if (c.refreshed) s.editor->Run(Command::kRefreshAll);
    s.Pick(1);
    s.editor->Run(Command::kDeleteSlot);

    EXPECT_EQ(s.Saved(), c.expected);
    EXPECT_TRUE(s.dialogs.Texts("error").empty());
    EXPECT_EQ(s.rows(), c.rows);
    EXPECT_EQ(ReadFile(s.data(kAutoCopy)), c.onDisk);
  }
}

TEST(Delete, TheOnlySlotLeavesAnEmptySavegame) {
  Session s(PlayerRecord(1));
  s.view.statuses.clear();
  s.editor->Run(Command::kDeleteSlot);

  EXPECT_EQ(s.dialogs.Texts("question"),
            std::vector<std::u16string>{u"Delete slot 1 > Alice?\r\n\r\n\"Restore an earlier copy...\" brings it back."});
  EXPECT_EQ(s.dialogs.shown.size(), 1u);
  ASSERT_TRUE(FileExists(s.installation.savegame()));
  EXPECT_TRUE(s.Saved().empty());
  EXPECT_EQ(s.view.rows.Count(), 0);
  EXPECT_EQ(s.view.statuses,
            (std::vector<std::u16string>{u"Extracting savegame in slot number 1...", u"Deleting savegame in slot number 1...",
                                         u"Importing savegame in slot number 1...", u"Ready...", u"Slot 1 deleted"}));
}

TEST(Delete, OneThatFailsKeepsEverySlot) {
  Session s(PlayerSavegame(4));
  s.Pick(1);
  // Another program rewrites slot 1 after the list was read: the delete would build on what
  // the player no longer sees.
  Bytes rewritten = PlayerSavegame(4);
  rewritten[4] ^= 0x20;
  WriteFile(s.installation.savegame(), rewritten);
  s.view.statuses.clear();
  s.editor->Run(Command::kDeleteSlot);

  EXPECT_EQ(s.dialogs.Texts("error"), OutsideChange(4));
  EXPECT_EQ(s.Saved(), rewritten);
  EXPECT_EQ(s.dataFiles(), std::vector<std::string>{"savedgames.ars"}) << "no copy is kept for a refused delete";
  EXPECT_EQ(s.rows(), FourRows());
  EXPECT_EQ(std::count(s.view.statuses.begin(), s.view.statuses.end(), u"Ready..."), 0);
}

// ---- backup ----

TEST(Backup, CopiesTheSavegameAndTellsWhere) {
  Session s(PlayerSavegame(4));
  const std::string backup = s.data(kButtonBackup);
  s.editor->Run(Command::kBackupSavegame);

  const std::u16string information = u"information: Information | The savegame has been backuped to \r\n" + U(backup);
  EXPECT_EQ(s.conversation(), std::vector<std::u16string>{information});
  EXPECT_EQ(ReadFile(backup), PlayerSavegame(4));

  // A second backup within the same second takes a fresh name; the first stays.
  const Bytes fiveSlots = JoinBytes({PlayerSavegame(4), PlayerRecord(5)});
  WriteFile(s.installation.savegame(), fiveSlots);
  s.editor->Run(Command::kBackupSavegame);
  EXPECT_EQ(s.conversation(), (std::vector<std::u16string>{information, information + u"-2"}));
  EXPECT_EQ(ReadFile(backup), PlayerSavegame(4));
  EXPECT_EQ(ReadFile(backup + "-2"), fiveSlots);
  // A backup changes nothing, so no automatic copy is made for it.
  EXPECT_EQ(s.dataFiles(), (std::vector<std::string>{"savedgames.ars", kButtonBackup, std::string(kButtonBackup) + "-2"}));
  EXPECT_EQ(s.Saved(), fiveSlots);
}

TEST(Backup, OfAMissingSavegameSaysSoAndKeepsTheOlderBackup) {
  Session s(PlayerSavegame(4));
  // An older file of the backup's name stays whole.
  WriteFile(s.data(kButtonBackup), PlayerRecord(5));
  std::filesystem::remove(PathFromUtf8(s.installation.savegame()));
  s.editor->Run(Command::kBackupSavegame);

  EXPECT_EQ(s.conversation(), std::vector<std::u16string>{s.errorLine(u"The specified file was not found.")});
  EXPECT_EQ(ReadFile(s.data(kButtonBackup)), PlayerRecord(5));
  EXPECT_EQ(s.dataFiles(), std::vector<std::string>{kButtonBackup});
}

// ---- the automatic copy before the first change ----

TEST(AutomaticCopy, BeforeTheFirstChangeOfTheRunOnly) {
  // A delete keeps a copy of its own before each delete (the delete question's tests).
  enum class Change { kPatch, kRename, kImport };
  for (const Change change : {Change::kPatch, Change::kRename, Change::kImport}) {
    SCOPED_TRACE(static_cast<int>(change));
    Session s(PlayerSavegame(4), [](EditorServices& services) { services.clock = AdvancingClock(); });
    const std::string incoming = s.exchangeFile("incoming.sw2");
    WriteFile(incoming, PlayerRecord(5));
    // The n-th change of the kind, each one changing the file.
    const auto makeChange = [&](int n) {
      switch (change) {
        case Change::kPatch:
          s.Pick(n);
          s.view.money = U(std::to_string(n));
          s.editor->Patch();
          break;
        case Change::kRename:
          s.Pick(n);
          s.dialogs.inputAnswers.push_back(u"Zed " + U(std::to_string(n)));
          s.editor->Run(Command::kRenamePlayer);
          break;
        case Change::kImport:
          s.dialogs.fileAnswers.push_back(incoming);
          s.editor->Run(Command::kImportSlot);
          break;
      }
    };

    makeChange(1);
    EXPECT_TRUE(s.dialogs.Texts("error").empty());
    const Bytes afterFirst = s.Saved();
    EXPECT_NE(afterFirst, PlayerSavegame(4));
    EXPECT_EQ(s.dataFiles(), (std::vector<std::string>{"savedgames.ars", kAutoCopy}));
    EXPECT_EQ(ReadFile(s.data(kAutoCopy)), PlayerSavegame(4));

    // The clock has moved on, so a second copy would carry a name of its own.
    makeChange(2);
    EXPECT_TRUE(s.dialogs.Texts("error").empty());
    EXPECT_NE(s.Saved(), afterFirst);
    EXPECT_EQ(s.dataFiles(), (std::vector<std::string>{"savedgames.ars", kAutoCopy}));
    EXPECT_EQ(ReadFile(s.data(kAutoCopy)), PlayerSavegame(4));
  }
}

TEST(AutomaticCopy, NeverRemovesButtonBackups) {
  Session s(PlayerSavegame(4));
  // Ten automatic copies from earlier runs a day apart, two button backups and a file the user named.
  std::vector<std::string> earlier;
  for (int i = 0; i < 10; ++i) {
    earlier.push_back("savedgames.ars.auto-201901" + std::string(i + 1 < 10 ? "0" : "") + std::to_string(i + 1) +
                      "-000000");
    WriteFile(s.data(earlier.back()), Bytes{static_cast<std::uint8_t>(i)});
  }
  const std::vector<std::string> kept{"savedgames.ars.20190101-000000", "savedgames.ars.20190101-000001",
                                      "savedgames.ars.auto-mine"};
  for (const std::string& name : kept) WriteFile(s.data(name), PlayerRecord(5));

  s.editor->Run(Command::kBackupSavegame);
  s.Pick(1);
  s.dialogs.inputAnswers.push_back(u"Zed");
  s.editor->Run(Command::kRenamePlayer);
  EXPECT_TRUE(s.dialogs.Texts("error").empty());

  // The oldest automatic copy made room for this run's; nothing else went.
  std::vector<std::string> expected = kept;
  expected.insert(expected.end(), {"savedgames.ars", kButtonBackup, kAutoCopy});
  expected.insert(expected.end(), earlier.begin() + 1, earlier.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(s.dataFiles(), expected);
  for (const std::string& name : kept) EXPECT_EQ(ReadFile(s.data(name)), PlayerRecord(5)) << name;
  EXPECT_EQ(ReadFile(s.data(kButtonBackup)), PlayerSavegame(4));
  EXPECT_EQ(ReadFile(s.data(kAutoCopy)), PlayerSavegame(4));
}

// ---- rename ----

TEST(Rename, WritesTheTrimmedNameAndListsTheSlotsAnew) {
  struct Case {
    const char* name;
    std::u16string answer;
    std::string stored;  // the 11 bytes of the name
    std::u16string listed;
  };
  const Case cases[] = {
      {"blanks around", u"  Max  ", std::string("Max\0\0\0\0\0\0\0\0", 11), u"Max"},
      {"control characters around", u"\t\r\n\x01Max\x1f ", std::string("Max\0\0\0\0\0\0\0\0", 11), u"Max"},
      {"inner blank kept", u"Mad Max", std::string("Mad Max\0\0\0\0", 11), u"Mad Max"},
      {"exactly 11 characters", u"Elevenchars", "Elevenchars", u"Elevenchars"},
      {"11 characters after trimming", u"  Elevenchars \t", "Elevenchars", u"Elevenchars"},
      {"one byte per Latin-1 character", u"Zo\u00e9", std::string("Zo\xe9\0\0\0\0\0\0\0\0", 11), u"Zo\u00e9"},
      {"Windows-1252 letters", u"\u20acuro \u0160", std::string("\x80uro \x8a\0\0\0\0\0", 11), u"\u20acuro \u0160"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Session s(PlayerSavegame(4));
    s.Pick(2);
    s.dialogs.inputAnswers.push_back(c.answer);
    s.editor->Run(Command::kRenamePlayer);

    EXPECT_EQ(s.conversation(), std::vector<std::u16string>{u"input: Enter new name for player (11ch max) | Player Name:"});
    Bytes expected = PlayerSavegame(4);
    std::copy(c.stored.begin(), c.stored.end(), expected.begin() + 2 * SlotRecordSize + PlayerName);
    EXPECT_EQ(s.Saved(), expected);
    EXPECT_EQ(s.rows(), (std::vector<std::u16string>{u"Slot 1 > Alice", u"Slot 2 > Bob", u"Slot 3 > " + c.listed,
                                                     u"Slot 4 > Dave"}));
    // The renamed slot stays selected and loaded.
    EXPECT_EQ(s.view.selectedSlotRow, 2);
    EXPECT_EQ(s.editor->CurrentSlot(), 3);
    EXPECT_EQ(s.view.money, u"3000");
  }
}

TEST(Rename, RefusedOrCancelledChangesNothing) {
  const std::pair<std::optional<std::u16string>, std::u16string> cases[] = {
      {u"TwelveCharsX", u"Name is too long!"},
      {u" TwelveCharsX\t", u"Name is too long!"},
      {u"   ", u"Empty name entered, please type one"},
      {u"", u"Empty name entered, please type one"},
      {u"\u0141ukasz", u"The game cannot store the letter \u0141 (U+0141) in a name."},
      {std::nullopt, u""},  // cancelled: no message
  };
  for (const auto& [answer, message] : cases) {
    SCOPED_TRACE(answer ? ToUtf8(*answer) : "cancel");
    Session s(PlayerSavegame(4));
    s.Pick(2);
    s.dialogs.inputAnswers.push_back(answer);
    s.editor->Run(Command::kRenamePlayer);

    const std::u16string input = u"input: Enter new name for player (11ch max) | Player Name:";
    std::vector<std::u16string> dialogs{input};
    // After a refusal the box opens again (and is cancelled here).
    if (!message.empty()) dialogs.insert(dialogs.end(), {u"message: " + s.editor->ApplicationTitle() + u" | " + message, input});
    EXPECT_EQ(s.conversation(), dialogs);
    EXPECT_EQ(s.Saved(), PlayerSavegame(4));
    EXPECT_EQ(s.dataFiles(), std::vector<std::string>{"savedgames.ars"});
    // The list was not rebuilt: slot 3 stays selected and loaded.
    EXPECT_EQ(s.view.selectedSlotRow, 2);
    EXPECT_EQ(s.editor->CurrentSlot(), 3);
    EXPECT_EQ(s.view.money, u"3000");
  }
}

}  // namespace
}  // namespace sw2::test
