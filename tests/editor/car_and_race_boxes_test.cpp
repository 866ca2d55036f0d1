// The car and race boxes: what a pick or a typed text leads to (the car number, the preview
// pictures by name, the mission tick, the focus, the error box).
#include <gtest/gtest.h>

#include "editor_test_support.h"

namespace sw2::test {
namespace {

// An editor on an empty savegame, so the boxes hold the catalogues and no slot has set them.
struct Boxes : EditorSession {
  Boxes() : EditorSession(Bytes{}) {}
  // The user picks or types `text` in the car box (a pick is a typed item's text).
  void Car(const std::u16string& text) {
    view.car.Type(text);
    editor->CarTextChanged();
  }
  void Race(const std::u16string& text) {
    view.race.Type(text);
    editor->RaceTextChanged();
  }
};

TEST(CarBox, APickOrATypedNumberSetsTheCarThePictureAndTheFocus) {
  struct Case {
    std::u16string text;
    int number;
    std::optional<std::string> picture;  // by name: the window shows "Missing image" for a name it has no picture of
  };
  const Case cases[] = {
      {u"05 Lamb O'Genie", 5, "Car05"}, {u"39 Digga", 39, std::nullopt},  // the car without a picture
      {u"52 HellRod", 52, "Car52"},     {u"05", 5, "Car05"},
      {u"9", 9, "Car09"},               {u"53", 53, "Car53"},  // no such car
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToUtf8(c.text));
    Boxes s;
    // Start from another car, so every change shows.
    s.Car(u"01 Bugga");
    ASSERT_EQ(s.editor->SelectedCarNumber(), 1);
    s.view.focus.reset();

    s.Car(c.text);

    EXPECT_EQ(s.editor->SelectedCarNumber(), c.number);
    EXPECT_EQ(s.view.carPicture, c.picture);
    EXPECT_EQ(s.view.focus, EditorBox::kCar);
    EXPECT_TRUE(s.dialogs.shown.empty());
  }
}

TEST(CarBox, ATextThatIsNoNumberShowsTheErrorAndKeepsTheCar) {
  Boxes s;
  s.Car(u"05 Lamb O'Genie");
  // "x" typed after "0" makes the key "0x", which is no number.
  s.Car(u"0x5 Lamb O'Genie");
  EXPECT_EQ(s.dialogs.Texts("error"), std::vector<std::u16string>{u"''0x'' is not a valid integer value."});
  EXPECT_EQ(s.dialogs.shown.at(0).title, s.editor->ApplicationTitle());
  EXPECT_EQ(s.editor->SelectedCarNumber(), 5);
  EXPECT_EQ(s.view.carPicture, std::optional<std::string>("Car05"));

  s.dialogs.shown.clear();
  s.Car(u"7");
  EXPECT_EQ(s.editor->SelectedCarNumber(), 7);
  s.Car(u"7x");
  EXPECT_EQ(s.dialogs.Texts("error"), std::vector<std::u16string>{u"''7x'' is not a valid integer value."});
  EXPECT_EQ(s.editor->SelectedCarNumber(), 7);
  EXPECT_EQ(s.view.carPicture, std::optional<std::string>("Car07"));

  // The box goes on working after the error.
  s.Car(u"9");
  EXPECT_EQ(s.editor->SelectedCarNumber(), 9);
  EXPECT_EQ(s.dialogs.Texts("error").size(), 1u);
}

TEST(RaceBox, AMissionTicksTheBoxAndEveryRaceShowsItsPicture) {
  Boxes s;
  s.view.mission = false;
  s.Race(u"40 Mission : Carpocalypse Now!");
  EXPECT_TRUE(s.view.mission);
  EXPECT_EQ(s.view.racePicture, "Race39");

  // A race that is no mission leaves the tick as it is.
  s.Race(u"01 Nice Beaver");
  EXPECT_TRUE(s.view.mission);
  EXPECT_EQ(s.view.racePicture, "Race00");
  s.view.mission = false;
  s.Race(u"02 Rocky Too");
  EXPECT_FALSE(s.view.mission);

  // "00" counts as a mission (0 is a multiple of four) and names no picture there is.
  s.Race(u"00");
  EXPECT_TRUE(s.view.mission);
  EXPECT_EQ(s.view.racePicture, "Race-1");

  // A race key that is no number: the error box, and the tick and picture stay.
  s.Race(u"08 Mission : Eye of the Beaver");
  EXPECT_EQ(s.view.racePicture, "Race07");
  s.view.mission = false;
  s.Race(u"a");
  s.Race(u"ab");
  EXPECT_EQ(s.dialogs.Texts("error"),
            (std::vector<std::u16string>{u"''a'' is not a valid integer value.", u"''ab'' is not a valid integer value."}));
  EXPECT_FALSE(s.view.mission);
  EXPECT_EQ(s.view.racePicture, "Race07");
  // A race choice never moves the focus.
  EXPECT_EQ(s.view.focus, std::nullopt);
}

TEST(CarAndRaceBoxes, EmptiedBoxesChangeNothing) {
  Boxes s;
  s.Car(u"05 Lamb O'Genie");
  s.Race(u"04 Mission : Boulder Dash");
  s.view.mission = false;

  s.Car(u"");
  s.Race(u"");

  EXPECT_EQ(s.editor->SelectedCarNumber(), 5);
  EXPECT_EQ(s.view.carPicture, std::optional<std::string>("Car05"));
  EXPECT_EQ(s.view.racePicture, "Race03");
  EXPECT_FALSE(s.view.mission);
  EXPECT_TRUE(s.dialogs.shown.empty());
}

}  // namespace
}  // namespace sw2::test
