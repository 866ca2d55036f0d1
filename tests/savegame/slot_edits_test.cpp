/*
 * Checks the refusals that guard edits to a slot, and how a player name turns into the game's
 * bytes and back. A refusal is an optional text, empty when the value may be stored;
 * StorePlayerName throws for a name it cannot store and leaves the slot as it was.
 */
#include "savegame/slot_edits.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/errors.h"

namespace sw2 {
namespace {

TEST(SlotEdits, CarAndRaceNumbersOutsideTheGamesListsAreRefused) {
  EXPECT_EQ(CarNumberRefusal(0), std::nullopt);
  EXPECT_EQ(CarNumberRefusal(52), std::nullopt);
  EXPECT_EQ(CarNumberRefusal(53), "There is no car 53: the cars are numbered 0 to 52.");
  EXPECT_EQ(CarNumberRefusal(-1), "There is no car -1: the cars are numbered 0 to 52.");
  EXPECT_EQ(RaceNumberRefusal(1), std::nullopt);
  EXPECT_EQ(RaceNumberRefusal(40), std::nullopt);
  EXPECT_EQ(RaceNumberRefusal(41), "There is no race 41: the races are numbered 1 to 40.");
  EXPECT_EQ(RaceNumberRefusal(0), "There is no race 0: the races are numbered 1 to 40.");

  const std::vector<std::int32_t> fine = {0, 7, 52};
  const std::vector<std::int32_t> unknown = {0, 7, 999, 53};
  EXPECT_EQ(BoughtCarListRefusal(fine), std::nullopt);
  // Both 999 and 53 are unknown, and the first one in list order is named.
  EXPECT_EQ(BoughtCarListRefusal(unknown), "There is no car 999: the cars are numbered 0 to 52.");
  const std::vector<std::int32_t> tooMany(61, 999);
  EXPECT_EQ(BoughtCarListRefusal(tooMany), BoughtCarsRefusal(61)) << "the length is told first";
}

TEST(SlotEdits, PlayerNamesAreStoredAsTheGamesBytesOrRefusedWithTheLetter) {
  Slot slot;
  slot.SetByte(PlayerName + 11, 0x5A);  // the byte after the name
  // Eight letters become eight single bytes, the euro sign 0x80 as in Windows-1252, and zeros fill
  // the rest of the 11-byte field.
  StorePlayerName(slot, u"\u20acuro \u00e9t\u00e9");
  const std::uint8_t expected[11] = {0x80, 'u', 'r', 'o', ' ', 0xE9, 't', 0xE9, 0, 0, 0};
  for (int i = 0; i < 11; ++i) EXPECT_EQ(slot.Byte(PlayerName + i), expected[i]) << i;
  EXPECT_EQ(slot.Byte(PlayerName + 11), 0x5A);
  EXPECT_EQ(PlayerNameText(slot), u"\u20acuro \u00e9t\u00e9");

  const Slot before = slot;
  EXPECT_EQ(StorablePlayerNameRefusal(u"\u0141ukasz"), "The game cannot store the letter \u0141 (U+0141) in a name.");
  EXPECT_THROW(StorePlayerName(slot, u"\u0141ukasz"), Error);
  EXPECT_EQ(slot, before) << "nothing stored";
  // Twelve letters, one more than the field holds.
  EXPECT_EQ(StorablePlayerNameRefusal(u"TwelveChars!"), "Name is too long!");
  EXPECT_EQ(StorablePlayerNameRefusal(u""), "Empty name entered, please type one");
  // The last letter takes two UTF-16 units, which must be reported together as one code point, not
  // as two halves.
  EXPECT_EQ(StorablePlayerNameRefusal(u"Max\U0001F600"), "The game cannot store the letter \U0001F600 (U+1F600) in a name.");
}

TEST(SlotEdits, TheDeleteQuestionNamesTheSlotAndTheWayBack) {
  EXPECT_EQ(DeleteSlotQuestion(3, u"\u20acuro"),
            u"Delete slot 3 > \u20acuro?\r\n\r\n\"Restore an earlier copy...\" brings it back.");
}

}  // namespace
}  // namespace sw2
