// The window on real installs: the game is looked for in a home folder built by the test
// (a Steam library with its manifest, a Wine prefix, both, neither) before the player is
// asked; the editor's own files go to the freedesktop places unless it is portable; and
// Start Game hands the launcher the program, argv and environment the install needs.
#include <sys/stat.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <map>

#include "fake_home.h"
#include "savegame/demo_savegame.h"
#include "savegame/slot_record.h"
#include "window/action_button.h"
#include "window/dialogs.h"
#include "window/game_chooser.h"
#include "window/popup_list_box.h"
#include "window/status_panels.h"
#include "window_test_support.h"

namespace sw2::test {
namespace {

namespace fs = std::filesystem;

// A scratch machine: a pretend executable folder without config.ini (so the editor is
// installed, not portable), a home folder with the game installed as the case says, a
// runtime folder, and programs on PATH that stand in for steam and wine.
struct Machine {
  explicit Machine(const QString& kind) {
    fs::create_directories(home);
    WriteFile(installation.savegame(), SlotRecordFixture(1, "Alice"));
    if (kind == "steam" || kind == "both") steamGame = fake::MakeHome(home, "steam");
    if (kind == "wine" || kind == "both") wineGame = fake::MakeHome(home, "wine");
    fs::create_directories(runtime);
    ::chmod(runtime.c_str(), 0700);
    fs::create_directories(bin);
    for (const char* program : {"steam", "wine", "xdg-open"}) {
      WriteFile(bin + program, {'#', '!'});
      ::chmod((bin + program).c_str(), 0755);
    }
  }

  FormServices Services(ScriptedDialogs& dialogs) {
    FormServices services = ServicesFor(installation, dialogs);
    services.environment = FakeEnvironment(variables);
    services.launcher = [this](const ProgramStart& start) {
      launched.push_back(start);
      return 42;
    };
    return services;
  }

  // Its exe/ holds no config.ini; its game/, with one slot, is a copy outside any install.
  Installation installation;
  std::string home = installation.root / "home";
  std::string runtime = installation.root / "run";
  std::string bin = installation.root / "bin/";
  std::map<std::string, std::string> variables{
      {"HOME", home}, {"XDG_RUNTIME_DIR", runtime}, {"PATH", installation.root / "bin"}};
  std::string steamGame;  // where the fake home has the game, ending in '/'; empty when not
  std::string wineGame;
  std::vector<ProgramStart> launched;
};

// The slots of the savegame a fake home's game holds.
int DemoSlots() { return static_cast<int>(MakeDemoSavegame().size() / SlotRecordSize); }

QString Text(const std::string& bytes) { return QString::fromStdString(bytes); }

QString ConfigText(const std::string& path) {
  if (!FileExists(path)) return QStringLiteral("<none>");
  const Bytes bytes = ReadFile(path);
  return QString::fromStdString(std::string(bytes.begin(), bytes.end()));
}

int ModeOf(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 07777) : -1;
}

// Runs `step` on the first modal dialog that comes up while the caller waits in it.
void WhenModal(std::function<void(QWidget*)> step) {
  auto* poll = new QTimer;
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, [poll, step = std::move(step)] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    poll->stop();
    poll->deleteLater();
    step(modal);
  });
  poll->start();
}

}  // namespace

class InstallsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // What start-up does when no game folder is set, for each home.
  void startUpLooksForTheGame_data() {
    QTest::addColumn<QString>("kind");                // the fake home: steam, wine, both, none
    QTest::addColumn<QList<int>>("chooserAnswers");  // an index, kChooseOther; none: cancel
    QTest::addColumn<bool>("answerFileDialog");       // pick the scratch game/carma2.exe in it
    QTest::addColumn<QStringList>("dialogs");         // kinds shown, in order
    QTest::addColumn<QString>("game");                // steam, wine, other or "" (none chosen)
    QTest::addColumn<QString>("status");              // "<game>" stands for the game folder

    QTest::newRow("Steam only: taken, no question")
        << "steam" << QList<int>{} << false << QStringList{} << "steam" << "Game found: <game> (Steam)";
    QTest::newRow("Wine prefix only: taken, no question")
        << "wine" << QList<int>{} << false << QStringList{} << "wine" << "Game found: <game> (Wine prefix ~/.wine)";
    QTest::newRow("both: the chooser, the Wine one picked")
        << "both" << QList<int>{1} << false << QStringList{"choose"} << "wine" << "Ready...";
    QTest::newRow("both: the chooser, Other... and a folder of the player's")
        << "both" << QList<int>{kChooseOther} << true << QStringList{"choose", "open"} << "other" << "Ready...";
    QTest::newRow("both: the chooser cancelled, nothing else asked")
        << "both" << QList<int>{} << false << QStringList{"choose"} << "" << "No game folder chosen";
    QTest::newRow("neither: the file dialog at once") << "none" << QList<int>{} << true << QStringList{"open"}
                                                      << "other" << "Ready...";
    QTest::newRow("neither, the file dialog cancelled")
        << "none" << QList<int>{} << false << QStringList{"open"} << "" << "No game folder chosen";
  }
  void startUpLooksForTheGame() {
    QFETCH(QString, kind);
    QFETCH(QList<int>, chooserAnswers);
    QFETCH(bool, answerFileDialog);
    QFETCH(QStringList, dialogs);
    QFETCH(QString, game);
    QFETCH(QString, status);
    Machine machine(kind);
    ScriptedDialogs scripted;
    for (const int answer : chooserAnswers) scripted.gameAnswers.push_back(answer);
    if (answerFileDialog) scripted.fileAnswers.push_back(Text(machine.installation.gameFolder() + "setup.exe"));
    auto window = StartWindow(machine.Services(scripted));

    QStringList kinds;
    for (const ShownDialog& shown : scripted.shown) kinds.append(shown.kind);
    QCOMPARE(kinds, dialogs);
    if (kinds.contains("choose")) {
      const ShownDialog& chooser = scripted.shown.front();
      QCOMPARE(chooser.title, QString("Choose your Carma2.exe"));
      QCOMPARE(chooser.choices, (QStringList{Text(machine.steamGame) + " | Steam",
                                             Text(machine.wineGame) + " | Wine prefix ~/.wine"}));
    }
    if (kinds.contains("open")) QCOMPARE(scripted.shown.back().title, QString("Path to your Carma2.exe"));

    const std::string expected = game == "steam"  ? machine.steamGame
                                 : game == "wine" ? machine.wineGame
                                 : game == "other" ? machine.installation.gameFolder()
                                                   : std::string();
    QCOMPARE(Text(window->GamePath()), Text(expected));
    QCOMPARE(window->StatusBar->panelText(0), status.replace("<game>", Text(expected)));
    const std::string config = machine.home + "/.config/slotwright2/config.ini";
    QCOMPARE(ConfigText(config), expected.empty() ? QString("<none>") : "[General]\nPath=" + Text(expected) + "\n");
    if (!expected.empty()) QCOMPARE(window->SlotListBox->count(), game == "other" ? 1 : DemoSlots());
    QCOMPARE(scripted.Errors(), QStringList());
    // Installed, the editor writes nothing beside its executable.
    QCOMPARE(FolderEntries(machine.installation.exeFolder()), QStringList());
  }

  // "Refresh all" with no game folder looks again before it asks: a game installed since
  // start-up is found.
  void refreshAllLooksAgain() {
    Machine machine("none");
    ScriptedDialogs scripted;
    auto window = StartWindow(machine.Services(scripted));
    QCOMPARE(window->StatusBar->panelText(0), QString("No game folder chosen"));
    QCOMPARE(scripted.shown.size(), std::size_t{1});

    fake::MakeHome(machine.home, "wine");
    QTest::mouseClick(window->RefreshBtn, Qt::LeftButton);

    QCOMPARE(scripted.shown.size(), std::size_t{1});  // nothing more asked
    QCOMPARE(Text(window->GamePath()), Text(machine.home + "/.wine/drive_c/GOG Games/Carmageddon 2/"));
    QCOMPARE(window->StatusBar->panelText(0), "Game found: " + Text(window->GamePath()) + " (Wine prefix ~/.wine)");
    QCOMPARE(window->SlotListBox->count(), DemoSlots());
  }

  // Installed (no config.ini beside the executable), every file of the editor's own is in the
  // freedesktop folders the environment names, made private; nothing beside the executable.
  void installedFilesGoToTheFreedesktopPlaces() {
    Machine machine("steam");
    const std::string config = machine.installation.root / "xdg-config";
    const std::string data = machine.installation.root / "xdg-data";
    machine.variables["XDG_CONFIG_HOME"] = config;
    machine.variables["XDG_DATA_HOME"] = data;
    ScriptedDialogs scripted;
    auto window = StartWindow(machine.Services(scripted));

    QCOMPARE(ConfigText(config + "/slotwright2/config.ini"), "[General]\nPath=" + Text(machine.steamGame) + "\n");
    QCOMPARE(ModeOf(config + "/slotwright2"), 0700);
    QVERIFY(!FileExists(machine.home + "/.config"));
    // The run's working folder is made in the runtime folder.
    const std::string temp = window->TempDir();
    QCOMPARE(Text(temp.substr(0, temp.rfind('/', temp.size() - 2) + 1)), Text(machine.runtime + "/slotwright2/"));
    QVERIFY(fs::is_directory(temp));
    QCOMPARE(ModeOf(machine.runtime + "/slotwright2"), 0700);
    // The exchange dialog opens in the data folder, made for it.
    QTest::mouseClick(window->ExportCurrentSlotBtn, Qt::LeftButton);
    QCOMPARE(scripted.shown.back().kind, QString("save"));
    QCOMPARE(scripted.shown.back().folder, Text(data + "/slotwright2/exchange"));
    QCOMPARE(ModeOf(data + "/slotwright2/exchange"), 0700);
    QCOMPARE(FolderEntries(machine.installation.exeFolder()), QStringList());

    // The next start reads the game folder back and asks nothing; closing removes the run's folder.
    window->close();
    QVERIFY(!fs::exists(temp));
    window.reset();
    ScriptedDialogs again;
    window = StartWindow(machine.Services(again));
    QCOMPARE(again.shown.size(), std::size_t{0});
    QCOMPARE(Text(window->GamePath()), Text(machine.steamGame));
    QCOMPARE(window->StatusBar->panelText(0), QString("Ready..."));
    QCOMPARE(FolderEntries(machine.installation.exeFolder()), QStringList());
  }

  // The settings folder cannot be made (a file has its name): the error names it, the game
  // found is used all the same, and as when config.ini cannot be written the window stays
  // unfilled until "Refresh all".
  void settingsFolderThatCannotBeMade() {
    Machine machine("steam");
    const std::string blocker = machine.installation.root / "not-a-folder";
    WriteFile(blocker, {'x'});
    machine.variables["XDG_CONFIG_HOME"] = blocker;
    ScriptedDialogs scripted;
    auto window = StartWindow(machine.Services(scripted));

    QCOMPARE(scripted.Errors(), QStringList{"Unable to create folder " + Text(blocker) + ": Not a directory."});
    QCOMPARE(Text(window->GamePath()), Text(machine.steamGame));
    QCOMPARE(window->SlotListBox->count(), 0);
    QCOMPARE(ReadFile(blocker), Bytes{'x'});
    QTest::mouseClick(window->RefreshBtn, Qt::LeftButton);
    QCOMPARE(window->SlotListBox->count(), DemoSlots());
    QCOMPARE(scripted.Errors().size(), 1);
    QCOMPARE(FolderEntries(machine.installation.exeFolder()), QStringList());
  }

  // A config.ini beside the executable keeps the editor portable, even with a home that has
  // the game: its folder is used, nothing is searched, nothing goes to the home folder.
  void portableStaysPortable() {
    Machine machine("steam");
    machine.installation.PointConfigAtGame();
    const QString before = ConfigText(machine.installation.exeFolder() + "config.ini");
    ScriptedDialogs scripted;
    auto window = StartWindow(machine.Services(scripted));

    QCOMPARE(scripted.shown.size(), std::size_t{0});
    QCOMPARE(Text(window->GamePath()), Text(machine.installation.gameFolder()));
    QCOMPARE(ConfigText(machine.installation.exeFolder() + "config.ini"), before);
    QVERIFY(!fs::exists(machine.home + "/.config"));
    QVERIFY(!fs::exists(machine.home + "/.local/share/slotwright2"));
    QVERIFY(!fs::exists(machine.runtime + "/slotwright2"));
    QCOMPARE(Text(window->TempDir()).left(static_cast<qsizetype>(machine.installation.exeFolder().size())),
             Text(machine.installation.exeFolder()));
  }

  // Start Game hands the launcher what the install needs.
  void startGameTheWayItIsInstalled_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("program");      // in the scratch bin/
    QTest::addColumn<QStringList>("arguments");  // "<game>" for the game folder
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QString>("file");
    QTest::newRow("Steam: steam with the game's address, nothing to check beforehand")
        << "steam" << "steam" << QStringList{"steam", "steam://rungameid/282030"} << QStringList{} << "";
    QTest::newRow("Wine prefix: wine in that prefix")
        << "wine" << "wine" << QStringList{"wine", "<game>CARMA2.EXE"} << QStringList{"WINEPREFIX=<home>/.wine"}
        << "<game>CARMA2.EXE";
  }
  void startGameTheWayItIsInstalled() {
    QFETCH(QString, kind);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QString, file);
    Machine machine(kind);
    ScriptedDialogs scripted;
    auto window = StartWindow(machine.Services(scripted));
    const QString game = Text(window->GamePath());
    QVERIFY(!game.isEmpty());

    QTest::mouseClick(window->StartCarmageddonBtn, Qt::LeftButton);

    QCOMPARE(scripted.Errors(), QStringList());
    QCOMPARE(machine.launched.size(), std::size_t{1});
    const ProgramStart& start = machine.launched.front();
    const auto expand = [&](QString text) { return text.replace("<game>", game).replace("<home>", Text(machine.home)); };
    QCOMPARE(Text(start.program), Text(machine.bin) + program);
    QStringList argv;
    for (const std::string& argument : start.arguments) argv.append(Text(argument));
    QStringList expectedArgv;
    for (const QString& argument : arguments) expectedArgv.append(expand(argument));
    QCOMPARE(argv, expectedArgv);
    QStringList added;
    for (const auto& [name, value] : start.environment) added.append(Text(name + "=" + value));
    QStringList expectedAdded;
    for (const QString& entry : environment) expectedAdded.append(expand(entry));
    QCOMPARE(added, expectedAdded);
    QCOMPARE(Text(start.workingFolder), game);
    QCOMPARE(Text(start.file), expand(file));
  }

  // Nothing on PATH can start a Steam game: the error names the address and what to install.
  void startGameWithoutSteamSaysWhatToInstall() {
    Machine machine("steam");
    machine.variables["PATH"] = machine.installation.root / "empty";
    ScriptedDialogs scripted;
    FormServices services = machine.Services(scripted);
    services.launcher = StartProgram;
    auto window = StartWindow(services);

    QTest::mouseClick(window->StartCarmageddonBtn, Qt::LeftButton);

    QCOMPARE(scripted.Errors(),
             QStringList{"No program to start steam://rungameid/282030 was found: install steam or xdg-open."});
  }

  // The program's own chooser, driven as the player drives it.
  void chooserAnswersAsClicked_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("answer");  // -2: cancelled
    QTest::newRow("OK takes the first, selected at once") << "ok" << 0;
    QTest::newRow("a click on the second, then OK") << "second ok" << 1;
    QTest::newRow("a double click on the third") << "double third" << 2;
    QTest::newRow("Other...") << "other" << kChooseOther;
    QTest::newRow("Escape") << "escape" << -2;
  }
  void chooserAnswersAsClicked() {
    QFETCH(QString, action);
    QFETCH(int, answer);
    const std::vector<QtGameChoice> choices{{"/home/p/.steam/steam/steamapps/common/Carmageddon2/", "Steam"},
                                          {"/home/p/.wine/drive_c/GOG Games/Carmageddon 2/", "Wine prefix ~/.wine"},
                                          {"/home/p/Games/gog/drive_c/GOG Games/Carmageddon 2/", "Lutris"}};
    QStringList rows;
    bool clicked = false;
    WhenModal([&](QWidget* modal) {
      auto* list = modal->findChild<QListWidget*>(QStringLiteral("GameList"));
      if (!list) {
        modal->close();
        return;
      }
      for (int i = 0; i < list->count(); ++i) rows.append(list->item(i)->text());
      clicked = true;
      const auto rowCentre = [list](int row) { return list->visualItemRect(list->item(row)).center(); };
      if (action == "ok") {
        QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("OkButton")), Qt::LeftButton);
      } else if (action == "second ok") {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(1));
        QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("OkButton")), Qt::LeftButton);
      } else if (action == "double third") {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(2));
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rowCentre(2));
      } else if (action == "other") {
        QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("OtherButton")), Qt::LeftButton);
      } else {
        QTest::keyClick(modal, Qt::Key_Escape);
      }
      // A step that did not close the dialog must not leave the test waiting.
      if (modal->isVisible()) modal->close();
    });
    QtDialogs real;
    const std::optional<int> chosen = real.ChooseGame("Choose your Carma2.exe", "Which one?", choices);

    QVERIFY(clicked);
    QCOMPARE(rows, (QStringList{"/home/p/.steam/steam/steamapps/common/Carmageddon2/  (Steam)",
                                "/home/p/.wine/drive_c/GOG Games/Carmageddon 2/  (Wine prefix ~/.wine)",
                                "/home/p/Games/gog/drive_c/GOG Games/Carmageddon 2/  (Lutris)"}));
    QCOMPARE(chosen.value_or(-2), answer);
  }
};

}  // namespace sw2::test

SW2_WINDOW_TEST_MAIN(sw2::test::InstallsTest)
#include "installs_test.moc"
