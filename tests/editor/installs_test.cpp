// The game installs the search finds, when no game folder is set: one is taken, several are
// offered, none (or "Other...") asks for carma2.exe; "Refresh all" looks again.
#include <gtest/gtest.h>

#include "editor_test_support.h"

namespace sw2::test {
namespace {

std::u16string U(const std::string& text) { return FromUtf8(text); }
std::string Text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Two places where the game is installed, each with a savegame of its own, and an editor
// started without config.ini on what the search finds there.
struct Machine {
  explicit Machine(const std::string& kind) {
    WriteFile(steam.savegame(), JoinBytes({SlotRecordFixture(1, "Alice"), SlotRecordFixture(2, "Bob")}));
    WriteFile(wine.savegame(), SlotRecordFixture(3, "Carol"));
    if (kind == "steam" || kind == "both") found.push_back({steam.gameFolder(), "Steam", "282030"});
    if (kind == "wine" || kind == "both") found.push_back({wine.gameFolder(), "Wine prefix ~/.wine", ""});
  }
  // Starts the editor on its own installation (one slot, not found by the search).
  void Start(EditorSession& s) {
    WriteFile(s.installation.savegame(), SlotRecordFixture(4, "Dan"));
    s.installs = found;
    s.view = FakeView{};
    s.Start();
  }
  Installation steam;
  Installation wine;
  std::vector<GameInstall> found;
};

TEST(Installs, StartUpTakesOneOffersSeveralAndAsksWhenNoneIsFound) {
  struct Case {
    const char* name;
    std::string kind;                  // what the search finds: steam, wine, both, none
    std::optional<int> chooserAnswer;  // an index, kChooseOther; none: cancel
    bool answerFileDialog;             // picks the editor's own installation's carma2.exe
    std::vector<std::string> dialogs;  // kinds shown, in order
    std::string game;                  // steam, wine, own or "" (none chosen)
    std::u16string status;             // "<game>" stands for the game folder
    int slots;
  };
  const Case cases[] = {
      {"Steam only: taken, no question", "steam", std::nullopt, false, {}, "steam", u"Game found: <game> (Steam)", 2},
      {"Wine prefix only: taken, no question", "wine", std::nullopt, false, {}, "wine",
       u"Game found: <game> (Wine prefix ~/.wine)", 1},
      {"both: the chooser, the Wine one picked", "both", 1, false, {"choose"}, "wine", u"Ready...", 1},
      {"both: the chooser, Other... and a folder of the player's", "both", kChooseOther, true, {"choose", "open"}, "own",
       u"Ready...", 1},
      {"both: the chooser cancelled, nothing else asked", "both", std::nullopt, false, {"choose"}, "",
       u"No game folder chosen", 0},
      {"neither: the file dialog at once", "none", std::nullopt, true, {"open"}, "own", u"Ready...", 1},
      {"neither, the file dialog cancelled", "none", std::nullopt, false, {"open"}, "", u"No game folder chosen", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Machine machine(c.kind);
    // A home folder, where the file dialog starts when nothing was found.
    const std::string home = machine.steam.root / "home";
    Installation::MakeFolder(home);
    EditorSession s(Bytes{}, false, [&](EditorServices& services) {
      services.environment = FakeEnvironment({{"HOME", home}, {"USERPROFILE", home}});
    });
    s.dialogs = ScriptedDialogs{};
    s.dialogs.gameAnswers.push_back(c.chooserAnswer);
    if (c.answerFileDialog) s.dialogs.fileAnswers.push_back(s.installation.gameFolder() + "setup.exe");
    machine.Start(s);

    EXPECT_EQ(s.dialogs.Kinds(), c.dialogs);
    if (!c.dialogs.empty() && c.dialogs.front() == "choose") {
      EXPECT_EQ(s.dialogs.shown.front().title, u"Choose your Carma2.exe");
      EXPECT_EQ(s.dialogs.shown.front().text,
                u"Carmageddon 2 is installed in more than one place. Which one do you play?");
      ASSERT_EQ(s.dialogs.offered.size(), 2u);
      EXPECT_EQ(s.dialogs.offered[0].folder, U(machine.steam.gameFolder()));
      EXPECT_EQ(s.dialogs.offered[0].source, u"Steam");
      EXPECT_EQ(s.dialogs.offered[1].folder, U(machine.wine.gameFolder()));
      EXPECT_EQ(s.dialogs.offered[1].source, u"Wine prefix ~/.wine");
    }
    if (!c.dialogs.empty() && c.dialogs.back() == "open") {
      // Said and started at home only when nothing was found; "Other..." asks plainly.
      const bool noneFound = c.kind == "none";
      EXPECT_EQ(s.dialogs.shown.back().title, noneFound ? u"Path to your Carma2.exe (no game install was found)"
                                                        : u"Path to your Carma2.exe");
      EXPECT_EQ(s.dialogs.shown.back().folder, noneFound ? home : std::string());
    }

    const std::string expected = c.game == "steam" ? machine.steam.gameFolder()
                                 : c.game == "wine" ? machine.wine.gameFolder()
                                 : c.game == "own"  ? s.installation.gameFolder()
                                                    : std::string();
    EXPECT_EQ(s.editor->GamePath(), expected);
    std::u16string status = c.status;
    if (const auto at = status.find(u"<game>"); at != std::u16string::npos) status.replace(at, 6, U(expected));
    EXPECT_EQ(s.view.status, status);
    const std::string config = s.editor->Folders().configFile;
    if (expected.empty()) {
      EXPECT_FALSE(FileExists(config));
    } else {
      EXPECT_NE(Text(ReadFile(config)).find("Path=" + expected), std::string::npos);
    }
    EXPECT_EQ(s.view.rows.Count(), c.slots);
    EXPECT_TRUE(s.dialogs.Texts("error").empty());
  }
}

// "Refresh all" with no game folder looks again before it asks: a game installed since
// start-up is found.
TEST(Installs, RefreshAllLooksAgain) {
  Machine machine("none");
  EditorSession s(Bytes{}, false);
  s.dialogs = ScriptedDialogs{};
  machine.Start(s);
  ASSERT_EQ(s.view.status, u"No game folder chosen");
  ASSERT_EQ(s.dialogs.shown.size(), 1u);

  s.installs = {{machine.wine.gameFolder(), "Wine prefix ~/.wine", ""}};
  s.editor->Run(Command::kRefreshAll);

  EXPECT_EQ(s.dialogs.shown.size(), 1u);  // nothing more asked
  EXPECT_EQ(s.editor->GamePath(), machine.wine.gameFolder());
  EXPECT_EQ(s.view.status, u"Game found: " + U(machine.wine.gameFolder()) + u" (Wine prefix ~/.wine)");
  EXPECT_EQ(s.view.rows.Count(), 1);
}

}  // namespace
}  // namespace sw2::test
