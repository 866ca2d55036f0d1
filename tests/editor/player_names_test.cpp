// Player names are the game's bytes in Windows-1252: the slot list and the rename box show them
// so, a rename stores them so, and a name with a letter the game cannot store is refused by name
// with nothing written. The rename box opens with the current name and, after a refusal, with
// what was typed; after the rename the renamed slot stays selected.
#include <gtest/gtest.h>

#include "editor_test_support.h"

namespace sw2::test {
namespace {

// Slot 2's name is the bytes "\x80uro", which the game shows as "€uro".
Bytes ThreeSlots() {
  return JoinBytes({SlotRecordFixture(1, "Alice"), SlotRecordFixture(2, "\xC2\x80uro"), SlotRecordFixture(3, "Carol")});
}

std::string StoredName(const Bytes& savegame, int slotNumber) {
  const Bytes record = RecordOf(savegame, slotNumber);
  return std::string(record.begin() + PlayerName, record.begin() + PlayerName + PlayerNameLength);
}

TEST(PlayerNamesListed, ShowTheGamesBytesInWindows1252) {
  EditorSession s(ThreeSlots());
  EXPECT_EQ(s.view.rows.Row(1).text, u"Slot 2 > \u20acuro");
}

TEST(PlayerNamesRenamed, StoredInWindows1252AndTheRenamedSlotStaysSelected) {
  EditorSession s(ThreeSlots());
  s.Pick(1);
  s.dialogs.inputAnswers.push_back(u"Zo\u00e9 \u0160\u20ac");
  s.editor->Run(Command::kRenamePlayer);

  EXPECT_EQ(s.dialogs.inputInitials, std::vector<std::u16string>{u"\u20acuro"});
  EXPECT_EQ(StoredName(s.Saved(), 2), std::string("Zo\xE9 \x8A\x80\0\0\0\0\0", 11));
  EXPECT_EQ(s.view.rows.Row(1).text, u"Slot 2 > Zo\u00e9 \u0160\u20ac");
  EXPECT_EQ(s.view.selectedSlotRow, 1);
  EXPECT_EQ(s.editor->CurrentSlot(), 2);
  EXPECT_EQ(s.view.money, u"2000") << "slot 2 is loaded";
  EXPECT_EQ(s.view.status, u"Slot 2 renamed to Zo\u00e9 \u0160\u20ac");
}

TEST(PlayerNamesRefused, NothingIsWrittenAndTheBoxOpensAgainWithWhatWasTyped) {
  struct Case {
    std::u16string typed;
    std::u16string message;
  };
  const Case cases[] = {
      {u"\u0141ukasz", u"The game cannot store the letter \u0141 (U+0141) in a name."},
      {u"Max \U0001F600", u"The game cannot store the letter \U0001F600 (U+1F600) in a name."},
      {u"Twelve chars", u"Name is too long!"},
      {u"  ", u"Empty name entered, please type one"},
      {u"Max\x1B[1m", u"A name cannot hold the control character U+001B."},
      {u"Ma\tx", u"A name cannot hold the control character U+0009."},
      {u"Ma\rx", u"A name cannot hold the control character U+000D."},
      {u"Ma\ax", u"A name cannot hold the control character U+0007."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.typed));
    EditorSession s(ThreeSlots());
    s.Pick(2);
    s.dialogs.inputAnswers.push_back(c.typed);  // then the box is cancelled
    s.editor->Run(Command::kRenamePlayer);

    EXPECT_EQ(s.dialogs.Kinds(), (std::vector<std::string>{"input", "message", "input"}));
    EXPECT_EQ(s.dialogs.Texts("message"), std::vector<std::u16string>{c.message});
    EXPECT_EQ(s.dialogs.inputInitials, (std::vector<std::u16string>{u"Carol", c.typed}));
    EXPECT_EQ(s.Saved(), ThreeSlots());
    EXPECT_EQ(s.view.selectedSlotRow, 2);
  }
}

TEST(PlayerNamesRefused, TheNameMendedInTheReopenedBoxIsWritten) {
  EditorSession s(ThreeSlots());
  s.Pick(0);
  s.dialogs.inputAnswers.push_back(u"Elevenchars!");
  s.dialogs.inputAnswers.push_back(u"Elevenchars");
  s.editor->Run(Command::kRenamePlayer);
  EXPECT_EQ(s.dialogs.Texts("message"), std::vector<std::u16string>{u"Name is too long!"});
  EXPECT_EQ(StoredName(s.Saved(), 1), "Elevenchars");
  EXPECT_EQ(s.view.rows.Row(0).text, u"Slot 1 > Elevenchars");
}

}  // namespace
}  // namespace sw2::test
