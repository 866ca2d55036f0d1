// The editor's working loop on a real TFormMain: start-up and the game folder, the slot
// list, loading a slot into the controls, patching the controls back into the savegame
// (checked byte for byte over the whole file), starting the game, and closing.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/shell_launch.h"
#include "savegame/slot_record.h"
#include "window/action_button.h"
#include "window/completing_combo_box.h"
#include "window/form_exit_splash.h"
#include "window/picture_panel.h"
#include "window/popup_list_box.h"
#include "window/status_panels.h"
#include "window/upgrade_spin_edit.h"
#include "window_test_support.h"

using sw2::CompletingComboBox;
using sw2::TFormMain;
using sw2::test::Bytes;
using sw2::test::ClickListRow;
using sw2::test::ListEntries;
using sw2::test::Installation;
using sw2::test::PickFromList;
using sw2::test::ReadFile;
using sw2::test::ScriptedDialogs;
using sw2::test::WriteFile;

namespace {

// ---- savegame fixture ----

// The fields of one slot record as a test sets them. Every byte not set here keeps a
// pattern that differs per slot and per offset, so a byte written to the wrong place shows.
struct SlotFields {
  std::string name;  // up to 11 bytes; a shorter one ends with a 0 byte
  std::string date = "17/05/2023";
  std::string time = "21:45:09";
  std::int32_t money = 0;
  std::int32_t difficulty = 0;
  std::int32_t boughtCount = 0;
  std::vector<std::int32_t> boughtCars;  // the first entries; the rest keep the pattern
  std::uint32_t car = 0;
  std::uint32_t race = 0;
  std::uint32_t mission = 0;
  // In the record's order: Armor, Power, Offense, ArmorMax, PowerMax, OffenseMax.
  std::uint32_t upgrades[6] = {};
};

void Put32(Bytes& bytes, std::size_t at, std::uint32_t value) {
  for (int b = 0; b < 4; ++b) bytes.at(at + b) = static_cast<std::uint8_t>(value >> (8 * b));
}

std::size_t At(int slot, std::int32_t offset) {
  return static_cast<std::size_t>((slot - 1) * sw2::SlotRecordSize + offset);
}

void PutText(Bytes& record, std::int32_t offset, const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) record.at(static_cast<std::size_t>(offset) + i) = static_cast<std::uint8_t>(text[i]);
}

Bytes Record(const SlotFields& f, int seed) {
  Bytes record(sw2::SlotRecordSize);
  for (std::size_t i = 0; i < record.size(); ++i) record[i] = static_cast<std::uint8_t>(seed * 53 + i * 7 + 0x11);
  PutText(record, sw2::PlayerName, f.name);
  if (f.name.size() < sw2::PlayerNameLength) record[sw2::PlayerName + f.name.size()] = 0;
  PutText(record, sw2::SavedDate, f.date);
  PutText(record, sw2::SavedTime, f.time);
  Put32(record, sw2::Money, static_cast<std::uint32_t>(f.money));
  Put32(record, sw2::Difficulty, static_cast<std::uint32_t>(f.difficulty));
  Put32(record, sw2::BoughtCarCount, static_cast<std::uint32_t>(f.boughtCount));
  for (std::size_t i = 0; i < f.boughtCars.size(); ++i)
    Put32(record, sw2::BoughtCars + 4 * i, static_cast<std::uint32_t>(f.boughtCars[i]));
  Put32(record, sw2::CurrentCar, f.car);
  Put32(record, sw2::CurrentRace, f.race);
  Put32(record, sw2::MissionEnabled, f.mission);
  const std::int32_t upgradeOffsets[] = {sw2::Armor, sw2::Power, sw2::Offense, sw2::ArmorMax, sw2::PowerMax, sw2::OffenseMax};
  for (int i = 0; i < 6; ++i) Put32(record, upgradeOffsets[i], f.upgrades[i]);
  return record;
}

// Slot 1: a plain slot whose upper bytes of the byte-read fields are all set.
SlotFields Slot1() {
  SlotFields f;
  f.name = "Max Damage";
  f.money = 123456;
  f.difficulty = 1;
  f.boughtCount = 3;
  f.boughtCars = {0, 5, 52};
  f.car = 0xA1B2C32C;       // car 44
  f.race = 0x00FF0004;      // race 05, no mission
  f.mission = 0x01000000;   // only the upper byte set: on
  f.upgrades[0] = 0x12340005;
  f.upgrades[1] = 0x00FF0006;
  f.upgrades[2] = 0x00000007;
  f.upgrades[3] = 0x0A0B0C1E;
  f.upgrades[4] = 0x00000019;
  f.upgrades[5] = 0xFFFFFF14;
  return f;
}

// Slot 2: a full name, more bought cars than a record holds, an unknown car among them.
SlotFields Slot2() {
  SlotFields f;
  f.name = "ABCDEFGHIJK";
  f.date = "01/01/1999";
  f.time = "00:00:01";
  f.money = 16777216;
  f.difficulty = 2;
  f.boughtCount = 75;
  for (int i = 0; i < sw2::BoughtCarCapacity; ++i) f.boughtCars.push_back(i % 54);
  f.car = 39;
  f.race = 39;              // race 40, a mission
  f.mission = 0x0A0B0C00;
  for (int i = 0; i < 6; ++i) f.upgrades[i] = static_cast<std::uint32_t>(i + 1);
  return f;
}

// Slot 3: no name, a negative count, a difficulty outside the list, large upgrade bytes.
SlotFields Slot3() {
  SlotFields f;
  f.name = "";
  f.date = "03/03/2003";
  f.time = "03:03:03";
  f.money = -5;
  f.difficulty = 7;
  f.boughtCount = -3;
  f.car = 0;
  f.race = 1;
  f.mission = 0;
  const std::uint32_t upgrades[6] = {200, 0, 255, 1, 2, 3};
  std::copy(std::begin(upgrades), std::end(upgrades), f.upgrades);
  return f;
}

// Slot 4: a name with a byte above 127, no bought cars, a mission race with mission off.
SlotFields Slot4() {
  SlotFields f;
  f.name = "Zo\xEB";
  f.date = "31/12/2000";
  f.time = "23:59:59";
  f.money = 0;
  f.difficulty = 0;
  f.boughtCount = 0;
  f.car = 51;
  f.race = 11;              // race 12, a mission
  f.mission = 0;
  return f;
}

Bytes Records(std::initializer_list<Bytes> records) {
  Bytes joined;
  for (const Bytes& r : records) joined.insert(joined.end(), r.begin(), r.end());
  return joined;
}

// Four slots and 100 bytes after them that are no slot.
Bytes FixtureSavegame() {
  Bytes bytes = Records({Record(Slot1(), 1), Record(Slot2(), 2), Record(Slot3(), 3), Record(Slot4(), 4)});
  bytes[At(2, sw2::PlayerName + sw2::PlayerNameLength)] = 'Z';  // the name is not 0-terminated
  for (int i = 0; i < 100; ++i) bytes.push_back(static_cast<std::uint8_t>(0xF0 ^ i));
  return bytes;
}

// What a patch writes into a slot.
struct PatchValues {
  std::int32_t difficulty;
  std::int32_t money;
  std::int32_t car;
  std::vector<std::int32_t> boughtCars;
  std::int32_t race;  // race number - 1
  bool mission;
  // In the order of the spin edits: Armor, ArmorMax, Power, PowerMax, Offense, OffenseMax.
  std::int32_t upgrades[6];
};

// The savegame after a patch of `slot` with `v`: whole int32 fields, bought-car entries up to
// the new count only; a ticked mission sets the low byte of its flag, an unticked one clears
// all four.
Bytes Patched(Bytes file, int slot, const PatchValues& v) {
  Put32(file, At(slot, sw2::Difficulty), static_cast<std::uint32_t>(v.difficulty));
  Put32(file, At(slot, sw2::Money), static_cast<std::uint32_t>(v.money));
  Put32(file, At(slot, sw2::CurrentCar), static_cast<std::uint32_t>(v.car));
  Put32(file, At(slot, sw2::BoughtCarCount), static_cast<std::uint32_t>(v.boughtCars.size()));
  for (std::size_t i = 0; i < v.boughtCars.size(); ++i)
    Put32(file, At(slot, sw2::BoughtCars) + 4 * i, static_cast<std::uint32_t>(v.boughtCars[i]));
  Put32(file, At(slot, sw2::CurrentRace), static_cast<std::uint32_t>(v.race));
  if (v.mission) {
    file.at(At(slot, sw2::MissionEnabled)) = 1;
  } else {
    Put32(file, At(slot, sw2::MissionEnabled), 0);
  }
  const std::int32_t offsets[] = {sw2::Armor, sw2::ArmorMax, sw2::Power, sw2::PowerMax, sw2::Offense, sw2::OffenseMax};
  for (int i = 0; i < 6; ++i) Put32(file, At(slot, offsets[i]), static_cast<std::uint32_t>(v.upgrades[i]));
  return file;
}

// Slot 1 as loaded: what a patch without any edit writes.
PatchValues Slot1AsLoaded() { return {1, 123456, 44, {0, 5, 52}, 4, true, {5, 30, 6, 25, 7, 20}}; }

// Where two byte runs first differ, for a readable failure; empty when they are equal.
QString Difference(const Bytes& actual, const Bytes& expected) {
  for (std::size_t i = 0; i < std::min(actual.size(), expected.size()); ++i) {
    if (actual[i] != expected[i]) {
      return QStringLiteral("byte %1 (slot %2, offset %3) is 0x%4, expected 0x%5")
          .arg(i).arg(i / sw2::SlotRecordSize + 1).arg(i % sw2::SlotRecordSize)
          .arg(actual[i], 2, 16, QLatin1Char('0')).arg(expected[i], 2, 16, QLatin1Char('0'));
    }
  }
  if (actual.size() != expected.size()) return QStringLiteral("%1 bytes, expected %2").arg(actual.size()).arg(expected.size());
  return {};
}

QStringList FolderNames(const std::string& folder) {
  QStringList names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.append(QString::fromStdString(entry.path().filename().string()));
  names.sort();
  return names;
}

Bytes TextBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// ---- driving the window ----

// A window started on a scratch installation whose config.ini points at the game folder
// and whose savegame holds `savegame`.
// True when `folder` is a folder made for one run in `parent`: slotwright2-run-XXXXXX/, 0700.
bool IsRunFolderIn(const std::string& folder, const std::string& parent) {
  const QString name = QString::fromStdString(folder.substr(std::min(parent.size(), folder.size())));
  struct stat info {};
  return folder.compare(0, parent.size(), parent) == 0 &&
         QRegularExpression(QStringLiteral("^slotwright2-run-%1-[A-Za-z0-9]{6}/$").arg(::getpid())).match(name).hasMatch() &&
         ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && (info.st_mode & 07777) == 0700;
}

// Sets the immutable flag on a folder while it lives; `error` says why it could not.
class ImmutableFolder {
 public:
  explicit ImmutableFolder(const std::string& folder) : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY)) {
    int flags = 0;
    if (fd_ < 0 || ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) != 0) {
      error = QStringLiteral("cannot read the folder's flags: ") + QString::fromLocal8Bit(std::strerror(errno));
      return;
    }
    flags |= FS_IMMUTABLE_FL;
    if (::ioctl(fd_, FS_IOC_SETFLAGS, &flags) != 0) {
      error = QStringLiteral("cannot make a folder immutable here: ") + QString::fromLocal8Bit(std::strerror(errno));
      return;
    }
    set_ = true;
  }
  ~ImmutableFolder() {
    if (set_) {
      int flags = 0;
      ::ioctl(fd_, FS_IOC_GETFLAGS, &flags);
      flags &= ~FS_IMMUTABLE_FL;
      ::ioctl(fd_, FS_IOC_SETFLAGS, &flags);
    }
    if (fd_ >= 0) ::close(fd_);
  }
  ImmutableFolder(const ImmutableFolder&) = delete;
  ImmutableFolder& operator=(const ImmutableFolder&) = delete;
  QString error;

 private:
  int fd_;
  bool set_ = false;
};

struct Editor {
  explicit Editor(const Bytes& savegame = FixtureSavegame(), sw2::ShellLauncher launcher = {}) {
    installation.PointConfigAtGame();
    WriteFile(installation.savegame(), savegame);
    window = sw2::test::StartWindow(installation, dialogs, std::move(launcher));
  }
  bool activate() {
    window->activateWindow();
    return QTest::qWaitForWindowActive(window.get());
  }
  Bytes savegame() const { return ReadFile(installation.savegame()); }

  Installation installation;
  ScriptedDialogs dialogs;
  std::unique_ptr<TFormMain> window;
};

// Types `keys` over the whole text of a box or spin edit; empty `keys` deletes the text.
void TypeOver(QWidget* widget, const QString& keys) {
  if (auto* box = qobject_cast<CompletingComboBox*>(widget)) box->lineEdit()->selectAll();
  if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget)) spin->selectAll();
  if (keys.isEmpty()) {
    QTest::keyClick(widget, Qt::Key_Backspace);
  } else {
    QTest::keyClicks(widget, keys);
  }
}

QStringList Kinds(const ScriptedDialogs& dialogs) {
  QStringList kinds;
  for (const auto& d : dialogs.shown) kinds.append(d.kind);
  return kinds;
}

const QString kAutoCopy = "savedgames.ars.auto-20200102-030405";  // the stamp of FixedTime

}  // namespace

class EditorTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void startupWithConfiguredGameFolder();
  void startupAsksForGameFolder_data();
  void startupAsksForGameFolder();
  void startupCancelledLeavesNoGameFolder_data();
  void startupCancelledLeavesNoGameFolder();
  void relativeGameFolderIsTheExecutablesBusiness();
  void temporaryFolderThatCannotBeMade();
  void runFolderIsThisRunsOwn();

  void refreshCreatesMissingSavegame();
  void refreshListsWholeRecords_data();
  void refreshListsWholeRecords();

  void loadingSlotFillsControls_data();
  void loadingSlotFillsControls();

  void patchWritesExactlyTheEditedFields();
  void patchRefusesTextsThatAreNoNumbers_data();
  void patchRefusesTextsThatAreNoNumbers();
  void patchKeepsWhatNoBoxChose_data();
  void patchKeepsWhatNoBoxChose();
  void patchWritesUnknownBoughtCarsBack();
  void missionUntickClearsTheWholeFlag();
  void patchBoughtCarsUpToCapacity_data();
  void patchBoughtCarsUpToCapacity();
  void patchDifficulty_data();
  void patchDifficulty();
  void maximizeAPOWritesOnlyWithPatch();
  void patchWithoutSlotWritesNothing();

  void startGameInGameFolder_data();
  void startGameInGameFolder();
  void startGameWithSystemLauncher_data();
  void startGameWithSystemLauncher();
  void startGameFailureIsShown_data();
  void startGameFailureIsShown();

  void closeRemovesTemporaryFolderThenShowsSplash();
  void exitSplash();
};

// ---- start-up ----

void EditorTest::startupWithConfiguredGameFolder() {
  Installation installation;
  installation.PointConfigAtGame();
  const Bytes config = ReadFile(installation.exeFolder() + "config.ini");
  WriteFile(installation.savegame(), FixtureSavegame());
  ScriptedDialogs dialogs;
  auto window = sw2::test::StartWindow(installation, dialogs);

  QCOMPARE(Kinds(dialogs), QStringList());
  QCOMPARE(ReadFile(installation.exeFolder() + "config.ini"), config);
  QCOMPARE(QString::fromStdString(window->GamePath()), QString::fromStdString(installation.gameFolder()));
  QVERIFY(window->isVisible());
  QCOMPARE(ListEntries(window->SlotListBox),
           (QStringList{"Slot 1 > Max Damage", "Slot 2 > ABCDEFGHIJK", "Slot 3 > ", QString("Slot 4 > Zo") + QChar(0xEB)}));
  QCOMPARE(window->SlotListBox->selectedIndex(), 0);
  QCOMPARE(window->CurrentSlot(), 1);
  QCOMPARE(window->MoneyComboBox->currentText(), QString("123456"));
  QCOMPARE(window->StatusBar->panelText(0), QString("Ready..."));
  QCOMPARE(window->StatusBar->panelText(1), QString::fromStdString(installation.savegame()));
  QVERIFY(IsRunFolderIn(window->TempDir(), installation.exeFolder()));
  QCOMPARE(ReadFile(installation.savegame()), FixtureSavegame());
}

void EditorTest::startupAsksForGameFolder_data() {
  QTest::addColumn<QString>("config");  // "-": no config.ini; "<game>" stands for the game folder
  QTest::addColumn<QString>("expected");

  QTest::newRow("no config.ini") << "-" << "[General]\nPath=<game>\n";
  QTest::newRow("path to another folder, other settings kept")
      << "; Slotwright 2\r\n[Window]\r\nLeft=10\r\n\r\n[General]\r\nLanguage=en\r\nPath=/no/such/folder/\r\n# last\r\n"
      << "; Slotwright 2\r\n[Window]\r\nLeft=10\r\n\r\n[General]\r\nLanguage=en\r\nPath=<game>\r\n# last\r\n";
  QTest::newRow("no General section") << "[Window]\r\nLeft=10\r\n"
                                      << "[Window]\r\nLeft=10\r\n[General]\r\nPath=<game>\r\n";
  QTest::newRow("empty path") << "[General]\nPath=\nLanguage=en\n" << "[General]\nPath=<game>\nLanguage=en\n";
}

void EditorTest::startupAsksForGameFolder() {
  QFETCH(QString, config);
  QFETCH(QString, expected);

  Installation installation;
  const std::string configPath = installation.exeFolder() + "config.ini";
  if (config != "-") installation.WriteConfig(config.toStdString());
  WriteFile(installation.savegame(), FixtureSavegame());
  WriteFile(installation.gameFolder() + "setup.exe", {});
  ScriptedDialogs dialogs;
  // Any file of the game folder will do; its own name is not looked at.
  dialogs.fileAnswers.push_back(QString::fromStdString(installation.gameFolder() + "setup.exe"));
  auto window = sw2::test::StartWindow(installation, dialogs);

  QCOMPARE(Kinds(dialogs), QStringList{"open"});
  QCOMPARE(dialogs.shown[0].title, QString("Path to your Carma2.exe"));
  QCOMPARE(dialogs.shown[0].filter, QString("Executable|*.exe"));
  const QString game = QString::fromStdString(installation.gameFolder());
  QCOMPARE(QString::fromLatin1(ReadFile(configPath)), expected.replace("<game>", game));
  QCOMPARE(QString::fromStdString(window->GamePath()), game);
  QCOMPARE(window->SlotListBox->count(), 4);
  QCOMPARE(window->StatusBar->panelText(1), QString::fromStdString(installation.savegame()));

  // The next start finds the folder without asking.
  window.reset();
  ScriptedDialogs again;
  window = sw2::test::StartWindow(installation, again);
  QCOMPARE(Kinds(again), QStringList());
  QCOMPARE(window->SlotListBox->count(), 4);
}

void EditorTest::startupCancelledLeavesNoGameFolder_data() {
  QTest::addColumn<QString>("config");  // "-": no config.ini; "<elsewhere>" stands for a folder without the game
  QTest::newRow("no config.ini") << "-";
  QTest::newRow("a folder without the game") << "[General]\r\nPath=<elsewhere>\r\nLanguage=en\r\n";
}

void EditorTest::startupCancelledLeavesNoGameFolder() {
  QFETCH(QString, config);
  Installation installation;
  WriteFile(installation.savegame(), FixtureSavegame());
  // A folder without the game, but with a data folder where a savegame could be created.
  const std::string elsewhere = installation.root / "elsewhere/";
  std::filesystem::create_directories(elsewhere + "data");
  const std::string configPath = installation.exeFolder() + "config.ini";
  if (config != "-") installation.WriteConfig(config.replace("<elsewhere>", QString::fromStdString(elsewhere)).toStdString());
  const bool hadConfig = sw2::test::FileExists(configPath);
  const Bytes configBefore = hadConfig ? ReadFile(configPath) : Bytes();
  // Where a savegame path without a game folder would lead: the current folder and the root.
  QVERIFY(!std::filesystem::exists("data/savedgames.ars"));
  const bool rootSavegameBefore = std::filesystem::exists("/data/savedgames.ars");
  ScriptedDialogs dialogs;  // no answer queued: the dialog is cancelled
  auto window = sw2::test::StartWindow(installation, dialogs);
  TFormMain& w = *window;

  QCOMPARE(Kinds(dialogs), QStringList{"open"});
  QCOMPARE(QString::fromStdString(w.GamePath()), QString());
  QCOMPARE(w.StatusBar->panelText(0), QString("No game folder chosen"));
  QCOMPARE(w.StatusBar->panelText(1), QString());  // no savegame path was ever formed
  QCOMPARE(w.SlotListBox->count(), 0);
  QCOMPARE(w.CurrentSlot(), 0);
  QCOMPARE(w.CarComboBox->count(), 53);  // the boxes are filled all the same
  QCOMPARE(w.RacesComboBox->count(), 40);

  // The slot commands do nothing at all: no question, no message, no file.
  w.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&w));
  dialogs.fileAnswers.push_back(QString::fromStdString(installation.gameFolder() + "carma2.exe"));
  dialogs.inputAnswers.push_back(QString("Max"));
  w.RenamePlayerMenu->trigger();
  w.ExportMenu->trigger();
  w.ImportMenu->trigger();
  w.DeleteMenu->trigger();
  QTest::mouseClick(w.BackupButton, Qt::LeftButton);
  QTest::mouseClick(w.PatchBtn, Qt::LeftButton);
  QCOMPARE(Kinds(dialogs), QStringList{"open"});
  // Starting the game says why it cannot.
  QTest::mouseClick(w.StartCarmageddonBtn, Qt::LeftButton);
  QCOMPARE(dialogs.Errors(), QStringList{"No game folder chosen."});

  QVERIFY(!std::filesystem::exists("data/savedgames.ars"));
  QCOMPARE(std::filesystem::exists("/data/savedgames.ars"), rootSavegameBefore);
  QCOMPARE(FolderNames(elsewhere + "data"), QStringList());
  QCOMPARE(sw2::test::FileExists(configPath), hadConfig);
  if (hadConfig) QCOMPARE(ReadFile(configPath), configBefore);
  QCOMPARE(ReadFile(installation.savegame()), FixtureSavegame());

  // "Refresh all" asks again; cancelled, nothing changes.
  dialogs.shown.clear();
  dialogs.fileAnswers.clear();
  QTest::mouseClick(w.RefreshBtn, Qt::LeftButton);
  QCOMPARE(Kinds(dialogs), QStringList{"open"});
  QCOMPARE(dialogs.shown[0].title, QString("Path to your Carma2.exe"));
  QCOMPARE(w.StatusBar->panelText(0), QString("No game folder chosen"));
  QCOMPARE(QString::fromStdString(w.GamePath()), QString());

  // Answered, it is the start-up question: the folder is stored and the slots are listed.
  dialogs.fileAnswers.push_back(QString::fromStdString(installation.gameFolder() + "carma2.exe"));
  QTest::mouseClick(w.RefreshBtn, Qt::LeftButton);
  const QString game = QString::fromStdString(installation.gameFolder());
  QCOMPARE(QString::fromStdString(w.GamePath()), game);
  QVERIFY(QString::fromLatin1(ReadFile(configPath)).contains("Path=" + game));
  QCOMPARE(w.SlotListBox->count(), 4);
  QCOMPARE(w.CurrentSlot(), 1);
  QCOMPARE(w.StatusBar->panelText(0), QString("Ready..."));
  QCOMPARE(ReadFile(installation.savegame()), FixtureSavegame());

  // From now on "Refresh all" no longer asks.
  dialogs.shown.clear();
  QTest::mouseClick(w.RefreshBtn, Qt::LeftButton);
  QCOMPARE(Kinds(dialogs), QStringList());
}

void EditorTest::relativeGameFolderIsTheExecutablesBusiness() {
  Installation installation;
  // The game folder beside the executable's, written relative to it.
  installation.WriteConfig("[General]\nPath=../game\n");
  WriteFile(installation.savegame(), FixtureSavegame());
  QList<QPair<QString, QString>> launched;
  const auto launcher = [&launched](const sw2::ProgramStart& start) {
    launched.append({QString::fromStdString(start.file), QString::fromStdString(start.workingFolder)});
    return 42;
  };
  ScriptedDialogs dialogs;
  auto window = sw2::test::StartWindow(installation, dialogs, launcher);

  const QString game = QString::fromStdString(installation.exeFolder() + "../game/");
  QCOMPARE(Kinds(dialogs), QStringList());
  QCOMPARE(QString::fromStdString(window->GamePath()), game);
  QCOMPARE(window->SlotListBox->count(), 4);
  QCOMPARE(window->StatusBar->panelText(1), game + "data/savedgames.ars");
  QTest::mouseClick(window->StartCarmageddonBtn, Qt::LeftButton);
  QCOMPARE(launched, (QList<QPair<QString, QString>>{{game + "carma2.exe", game}}));
  QCOMPARE(Kinds(dialogs), QStringList());
}

void EditorTest::temporaryFolderThatCannotBeMade() {
  Installation installation;
  installation.PointConfigAtGame();
  WriteFile(installation.savegame(), FixtureSavegame());
  // The user's own folder named like the one the program would have made stays theirs.
  const std::string lookAlike = installation.exeFolder() + "slotwright2-run-XXXXXX/";
  std::filesystem::create_directories(lookAlike);
  WriteFile(lookAlike + "keep.txt", TextBytes("the user's own file"));
  // Root may write any folder: only an immutable one refuses it a new entry.
  ImmutableFolder locked(installation.exeFolder());
  if (!locked.error.isEmpty()) QSKIP(qPrintable(locked.error));
  const QStringList before = sw2::test::FolderEntries(installation.exeFolder());
  ScriptedDialogs dialogs;
  auto window = sw2::test::StartWindow(installation, dialogs);

  QCOMPARE(dialogs.Errors(), QStringList{"Unable to create temporary folder !"});
  QCOMPARE(dialogs.shown[0].title, QString("Slotwright 2 v0.2.0.3"));
  // Start-up goes on.
  QCOMPARE(window->SlotListBox->count(), 4);
  QCOMPARE(window->CurrentSlot(), 1);
  QCOMPARE(window->StatusBar->panelText(0), QString("Ready..."));

  // Closing removes nothing it did not make.
  window->close();
  QCOMPARE(sw2::test::FolderEntries(installation.exeFolder()), before);
  QCOMPARE(ReadFile(lookAlike + "keep.txt"), TextBytes("the user's own file"));
}

void EditorTest::runFolderIsThisRunsOwn() {
  Installation installation;
  installation.PointConfigAtGame();
  WriteFile(installation.savegame(), FixtureSavegame());
  // A temp/ folder of the user's and a folder left by a run that was killed.
  const std::string temp = installation.exeFolder() + "temp/";
  std::filesystem::create_directories(temp);
  WriteFile(temp + "notes.txt", TextBytes("the user's own file"));
  const std::string leftover = installation.exeFolder() + "slotwright2-run-Ab12Cd/";
  std::filesystem::create_directories(leftover);
  WriteFile(leftover + "0", TextBytes("left by a killed run"));

  ScriptedDialogs firstDialogs, secondDialogs;
  auto first = sw2::test::StartWindow(installation, firstDialogs);
  auto second = sw2::test::StartWindow(installation, secondDialogs);
  const std::string firstFolder = first->TempDir();
  const std::string secondFolder = second->TempDir();
  QVERIFY(IsRunFolderIn(firstFolder, installation.exeFolder()));
  QVERIFY(IsRunFolderIn(secondFolder, installation.exeFolder()));
  QVERIFY(firstFolder != secondFolder);
  QVERIFY(firstFolder != leftover && secondFolder != leftover);

  // The working files of a delete go into the run's own folder.
  ClickListRow(first->SlotListBox, 1);
  first->DeleteMenu->trigger();
  QCOMPARE(firstDialogs.Errors(), QStringList());
  QCOMPARE(sw2::test::FolderEntries(firstFolder), (QStringList{"0", "2", "3"}));

  first->close();
  QVERIFY(!std::filesystem::exists(firstFolder));
  QVERIFY(std::filesystem::is_directory(secondFolder));
  second->close();
  QVERIFY(!std::filesystem::exists(secondFolder));

  QCOMPARE(ReadFile(temp + "notes.txt"), TextBytes("the user's own file"));
  QCOMPARE(ReadFile(leftover + "0"), TextBytes("left by a killed run"));
  QCOMPARE(sw2::test::FolderEntries(installation.exeFolder()),
           (QStringList{"config.ini", "slotwright2-run-Ab12Cd", "slotwright2-run-Ab12Cd/0", "temp", "temp/notes.txt"}));
}

// ---- the slot list ----

void EditorTest::refreshCreatesMissingSavegame() {
  Editor e;
  TFormMain& window = *e.window;
  ClickListRow(window.SlotListBox, 1);
  QCOMPARE(window.CurrentSlot(), 2);
  std::filesystem::remove(e.installation.savegame());

  QTest::mouseClick(window.RefreshBtn, Qt::LeftButton);

  QVERIFY(sw2::test::FileExists(e.installation.savegame()));
  QCOMPARE(e.savegame(), Bytes());
  QCOMPARE(window.SlotListBox->count(), 0);
  QCOMPARE(window.StatusBar->panelText(0), QString("No savegame found"));
  QVERIFY(!window.ExportMenu->isEnabled());
  QVERIFY(!window.DeleteMenu->isEnabled());
  QVERIFY(window.ImportMenu->isEnabled());
  QVERIFY(window.RenamePlayerMenu->isEnabled());
  QVERIFY(window.ActionExportSlot->isEnabled());
  QVERIFY(window.ActionDeleteSlot->isEnabled());
  QVERIFY(window.ExportCurrentSlotBtn->isEnabled());
  QCOMPARE(window.CurrentSlot(), 2);
  QCOMPARE(Kinds(e.dialogs), QStringList());
}

void EditorTest::refreshListsWholeRecords_data() {
  QTest::addColumn<int>("size");
  QTest::addColumn<QStringList>("slots");
  QTest::addColumn<QString>("status");
  QTest::addColumn<int>("currentSlot");

  QTest::newRow("three records and a part") << 808 * 3 + 100
                                            << QStringList{"Slot 1 > Max Damage", "Slot 2 > ABCDEFGHIJK", "Slot 3 > "}
                                            << "Ready..." << 1;
  QTest::newRow("one record") << 808 << QStringList{"Slot 1 > Max Damage"} << "Ready..." << 1;
  QTest::newRow("one byte short of a record") << 807 << QStringList() << "Refreshing..." << 0;
  QTest::newRow("500 bytes") << 500 << QStringList() << "Refreshing..." << 0;
  QTest::newRow("empty file") << 0 << QStringList() << "Refreshing..." << 0;
}

void EditorTest::refreshListsWholeRecords() {
  QFETCH(int, size);

  Bytes savegame = FixtureSavegame();
  savegame.resize(static_cast<std::size_t>(size));
  Editor e(savegame);
  TFormMain& window = *e.window;

  QTEST(ListEntries(window.SlotListBox), "slots");
  QTEST(window.StatusBar->panelText(0), "status");
  QTEST(window.CurrentSlot(), "currentSlot");
  QVERIFY(window.ExportMenu->isEnabled());
  QVERIFY(window.DeleteMenu->isEnabled());
  QCOMPARE(Kinds(e.dialogs), QStringList());
  QCOMPARE(e.savegame(), savegame);

  // The refresh button lists them again the same way.
  QTest::mouseClick(window.RefreshBtn, Qt::LeftButton);
  QTEST(ListEntries(window.SlotListBox), "slots");
  QTEST(window.StatusBar->panelText(0), "status");
  QCOMPARE(e.savegame(), savegame);
}

// ---- loading a slot ----

void EditorTest::loadingSlotFillsControls_data() {
  QTest::addColumn<int>("slot");
  QTest::addColumn<QString>("money");
  QTest::addColumn<QString>("car");
  QTest::addColumn<int>("carIndex");
  QTest::addColumn<bool>("carPicture");
  QTest::addColumn<QString>("race");
  QTest::addColumn<int>("raceIndex");
  QTest::addColumn<QList<int>>("upgrades");  // Armor, ArmorMax, Power, PowerMax, Offense, OffenseMax
  QTest::addColumn<QString>("saved");
  QTest::addColumn<QString>("boughtCount");
  QTest::addColumn<QStringList>("bought");  // the entries; "..." stands for the ones not listed
  QTest::addColumn<int>("boughtEntries");
  QTest::addColumn<bool>("mission");
  QTest::addColumn<QString>("difficulty");
  QTest::addColumn<int>("difficultyIndex");
  QTest::addColumn<QStringList>("memo");

  QTest::newRow("slot 1: upper bytes set")
      << 1 << "123456" << "44 Eagle 3 (gold)" << 44 << true << "05 Twin Shrieks" << 4
      << QList<int>{5, 30, 6, 25, 7, 20} << "17/05/2023 21:45:09" << "3"
      << QStringList{"00 Eagle 3", "05 Lamb O'Genie", "52 HellRod"} << 3 << true << "1 - Normal" << 1
      << QStringList{"Date    : 17/05/2023", "Time    : 21:45:09", "Car     : 44 Eagle 3 (gold)",
                     "Race    : 05 Twin Shrieks", "Money   : 123456", "Armor   : 5 / 30", "Power   : 6 / 25",
                     "Offense : 7 / 20"};
  QTest::newRow("slot 2: 75 bought cars, 60 listed")
      << 2 << "16777216" << "39 Digga" << 39 << false << "40 Mission : Carpocalypse Now!" << 39
      << QList<int>{1, 4, 2, 5, 3, 6} << "01/01/1999 00:00:01" << "75"
      << QStringList{"00 Eagle 3", "01 Bugga", "...", "52 HellRod", "Unknown car <53>", "00 Eagle 3", "...",
                     "05 Lamb O'Genie"}
      << 60 << true << "2 - Hard" << 2
      << QStringList{"Date    : 01/01/1999", "Time    : 00:00:01", "Car     : 39 Digga",
                     "Race    : 40 Mission : Carpocalypse Now!", "Money   : 16777216", "Armor   : 1 / 4",
                     "Power   : 2 / 5", "Offense : 3 / 6"};
  QTest::newRow("slot 3: negative count, difficulty 7")
      << 3 << "-5" << "00 Eagle 3" << 0 << true << "02 Rocky Too" << 1 << QList<int>{200, 1, 0, 2, 255, 3}
      << "03/03/2003 03:03:03" << "-3" << QStringList() << 0 << false << "" << -1
      << QStringList{"Date    : 03/03/2003", "Time    : 03:03:03", "Car     : 00 Eagle 3", "Race    : 02 Rocky Too",
                     "Money   : -5", "Armor   : 200 / 1", "Power   : 0 / 2", "Offense : 255 / 3"};
  QTest::newRow("slot 4: no bought cars, mission race ticks the box")
      << 4 << "0" << "51 CopCar" << 51 << true << "12 Mission : Outbreak!" << 11 << QList<int>{0, 0, 0, 0, 0, 0}
      << "31/12/2000 23:59:59" << "0" << QStringList() << 0 << true << "0 - Easy" << 0
      << QStringList{"Date    : 31/12/2000", "Time    : 23:59:59", "Car     : 51 CopCar",
                     "Race    : 12 Mission : Outbreak!", "Money   : 0", "Armor   : 0 / 0", "Power   : 0 / 0",
                     "Offense : 0 / 0"};
}

void EditorTest::loadingSlotFillsControls() {
  QFETCH(int, slot);
  QFETCH(QStringList, bought);
  QFETCH(int, boughtEntries);
  QFETCH(QList<int>, upgrades);

  Editor e;
  TFormMain& window = *e.window;
  // Every row comes from another slot first, so that nothing is left over by chance.
  ClickListRow(window.SlotListBox, slot == 3 ? 0 : 2);
  ClickListRow(window.SlotListBox, slot - 1);

  QCOMPARE(window.CurrentSlot(), slot);
  QTEST(window.MoneyComboBox->currentText(), "money");
  QTEST(window.CarComboBox->currentText(), "car");
  QTEST(window.CarComboBox->currentIndex(), "carIndex");
  QTEST(window.SelectedCarNumber(), "carIndex");
  QTEST(window.CarPicture->hasPicture(), "carPicture");
  QTEST(window.RacesComboBox->currentText(), "race");
  QTEST(window.RacesComboBox->currentIndex(), "raceIndex");
  QVERIFY(window.RacePicture->hasPicture());
  const sw2::UpgradeSpinEdit* spins[] = {window.ArmorEdit,    window.ArmorMaxEdit, window.PowerEdit,
                                         window.PowerMaxEdit, window.OffenseEdit,  window.OffenseMaxEdit};
  QList<int> shown;
  for (const auto* spin : spins) {
    shown.append(spin->value());
    QCOMPARE(spin->text(), QString::number(spin->value()));
  }
  QCOMPARE(shown, upgrades);
  QTEST(window.EditDateTimeGameSaved->text(), "saved");
  QTEST(window.BoughtCarsCountLabel->text(), "boughtCount");
  QCOMPARE(window.ListBoxBoughtCars->count(), boughtEntries);
  const QStringList listed = ListEntries(window.ListBoxBoughtCars);
  if (!bought.contains("...")) {
    QCOMPARE(listed, bought);
  } else {
    // Slot 2 lists car i % 54 at entry i.
    QCOMPARE(listed.mid(0, 2), bought.mid(0, 2));
    QCOMPARE(listed.mid(52, 3), bought.mid(3, 3));
    QCOMPARE(listed.last(), bought.last());
  }
  QTEST(window.MissionEnabledCheckBox->isChecked(), "mission");
  QTEST(window.DifficultyComboBox->currentText(), "difficulty");
  QTEST(window.DifficultyComboBox->currentIndex(), "difficultyIndex");
  QTEST(window.DebugMemo->toPlainText().split('\n'), "memo");

  // Loading reads only.
  QCOMPARE(Kinds(e.dialogs), QStringList());
  QCOMPARE(e.savegame(), FixtureSavegame());
  QCOMPARE(FolderNames(e.installation.gameFolder() + "data"), QStringList{"savedgames.ars"});
}

// ---- patching ----

void EditorTest::patchWritesExactlyTheEditedFields() {
  Editor e;
  TFormMain& window = *e.window;
  ClickListRow(window.SlotListBox, 1);

  TypeOver(window.MoneyComboBox, "999");
  TypeOver(window.DifficultyComboBox, "0");
  QCOMPARE(window.DifficultyComboBox->currentText(), QString("0 - Easy"));
  PickFromList(window.RacesComboBox, "12 Mission : Outbreak!");
  TypeOver(window.ArmorEdit, "9");
  TypeOver(window.ArmorMaxEdit, "12");
  TypeOver(window.PowerEdit, "-1");
  TypeOver(window.PowerMaxEdit, "99");
  TypeOver(window.OffenseEdit, "");
  TypeOver(window.OffenseMaxEdit, "+7");

  // The bought cars through the list's commands: 00, then 52, 05 and 39 added, 39 removed
  // again, the rest sorted.
  window.ResetToEagleOnlyMenu->trigger();
  for (const QString car : {"52 HellRod", "05 Lamb O'Genie", "39 Digga"}) {
    PickFromList(window.CarComboBox, car);
    window.AddCurrentCarToOwnedMenu->trigger();
  }
  QCOMPARE(ListEntries(window.ListBoxBoughtCars), (QStringList{"00 Eagle 3", "52 HellRod", "05 Lamb O'Genie", "39 Digga"}));
  ClickListRow(window.ListBoxBoughtCars, 3);
  window.RemoveCurrentCarMenu->trigger();
  window.SortCarsMenu->trigger();
  QCOMPARE(ListEntries(window.ListBoxBoughtCars), (QStringList{"00 Eagle 3", "05 Lamb O'Genie", "52 HellRod"}));
  PickFromList(window.CarComboBox, "44 Eagle 3 (gold)");
  QCOMPARE(Kinds(e.dialogs), QStringList());

  QTest::mouseClick(window.PatchBtn, Qt::LeftButton);

  QCOMPARE(Kinds(e.dialogs), QStringList());
  // Slot 2 was ticked (0x0A0B0C00): only the low byte of the flag is written.
  const Bytes expected = Patched(FixtureSavegame(), 2, {0, 999, 44, {0, 5, 52}, 11, true, {9, 12, -1, 99, 0, 7}});
  QCOMPARE(Difference(e.savegame(), expected), QString());
  QCOMPARE(e.savegame()[At(2, sw2::MissionEnabled) + 1], std::uint8_t{0x0C});
  // The first change of the run kept the savegame as it was beside it.
  const std::string data = e.installation.gameFolder() + "data/";
  QCOMPARE(FolderNames(data), (QStringList{"savedgames.ars", kAutoCopy}));
  QCOMPARE(Difference(ReadFile(data + kAutoCopy.toStdString()), FixtureSavegame()), QString());

  // A second patch, with the mission unticked, writes again (the whole flag is cleared); the
  // copy stays the first one.
  QTest::mouseClick(window.MissionEnabledCheckBox, Qt::LeftButton);
  QVERIFY(!window.MissionEnabledCheckBox->isChecked());
  QTest::mouseClick(window.PatchBtn, Qt::LeftButton);
  Bytes unticked = expected;
  Put32(unticked, At(2, sw2::MissionEnabled), 0);
  QCOMPARE(Difference(e.savegame(), unticked), QString());
  QCOMPARE(FolderNames(data), (QStringList{"savedgames.ars", kAutoCopy}));
  QCOMPARE(Difference(ReadFile(data + kAutoCopy.toStdString()), FixtureSavegame()), QString());
}

void EditorTest::patchRefusesTextsThatAreNoNumbers_data() {
  QTest::addColumn<QString>("control");  // the box typed into, which gets the focus back
  QTest::addColumn<QString>("keys");
  QTest::addColumn<QString>("error");

  QTest::newRow("difficulty x") << "DifficultyComboBox" << "x" << "''x'' is not a valid integer value.";
  QTest::newRow("difficulty -1, read by its first character")
      << "DifficultyComboBox" << "-1" << "''-'' is not a valid integer value.";
  QTest::newRow("money 12x") << "MoneyComboBox" << "12x" << "''12x'' is not a valid integer value.";
  QTest::newRow("money emptied") << "MoneyComboBox" << "" << "'''' is not a valid integer value.";
  QTest::newRow("money above int32") << "MoneyComboBox" << "2147483648"
                                     << "''2147483648'' is not a valid integer value.";
  QTest::newRow("car 7x") << "CarComboBox" << "7x" << "''7x'' is not a valid integer value.";
  QTest::newRow("race ab") << "RacesComboBox" << "ab" << "''ab'' is not a valid integer value.";
  QTest::newRow("a typed bought car") << "ListBoxBoughtCars" << "zz" << "''zz'' is not a valid integer value.";
}

void EditorTest::patchRefusesTextsThatAreNoNumbers() {
  QFETCH(QString, control);
  QFETCH(QString, keys);

  Editor e;
  TFormMain& window = *e.window;
  QVERIFY(e.activate());
  // Other fields are edited too: none of them may reach the file.
  TypeOver(window.ArmorEdit, "1");
  window.ActionGiveAllCars->trigger();
  if (control == "ListBoxBoughtCars") {
    // Whatever the car box shows can be added to the list, a typed text too.
    TypeOver(window.CarComboBox, keys);
    window.AddCurrentCarToOwnedMenu->trigger();
    PickFromList(window.CarComboBox, "05 Lamb O'Genie");
  } else {
    TypeOver(window.findChild<QWidget*>(control), keys);
  }
  // The focus is elsewhere when the patch button is pressed.
  window.SlotListBox->setFocus();
  QTRY_VERIFY(window.SlotListBox->hasFocus());
  e.dialogs.shown.clear();

  QTest::mouseClick(window.PatchBtn, Qt::LeftButton);

  QFETCH(QString, error);
  QCOMPARE(e.dialogs.Errors(), QStringList{error});
  QCOMPARE(Kinds(e.dialogs), QStringList{"error"});
  QCOMPARE(e.dialogs.shown[0].title, QString("Slotwright 2 v0.2.0.3"));
  QCOMPARE(Difference(e.savegame(), FixtureSavegame()), QString());
  QCOMPARE(FolderNames(e.installation.gameFolder() + "data"), QStringList{"savedgames.ars"});

  // After the error box, the box that holds the wrong text has the focus, its text selected.
  if (control == "ListBoxBoughtCars") {
    QTRY_VERIFY(window.ListBoxBoughtCars->hasFocus());
    QCOMPARE(window.ListBoxBoughtCars->selectedIndex(), 53);
    QCOMPARE(window.ListBoxBoughtCars->item(53)->text(), keys);
  } else {
    auto* box = window.findChild<CompletingComboBox*>(control);
    QTRY_VERIFY(box->hasFocus());
    QCOMPARE(box->lineEdit()->selectedText(), box->currentText());
    QCOMPARE(box->lineEdit()->selectionStart(), box->currentText().isEmpty() ? -1 : 0);
  }
}

void EditorTest::patchKeepsWhatNoBoxChose_data() {
  QTest::addColumn<bool>("storedOutsideTheLists");  // otherwise the user emptied the boxes
  QTest::newRow("stored outside the lists") << true;
  QTest::newRow("emptied by the user") << false;
}

void EditorTest::patchKeepsWhatNoBoxChose() {
  QFETCH(bool, storedOutsideTheLists);
  // Slot 2 stores a car byte of 60, a race byte of 45 and a difficulty of 9: none is an item
  // of its box, so each box is left empty.
  SlotFields outside = Slot1();
  outside.name = "Outside";
  outside.car = 0x7766553C;
  outside.race = 0x0000012D;
  outside.difficulty = 9;
  const Bytes savegame = Records({Record(Slot1(), 1), Record(outside, 2)});
  Editor e(savegame);
  TFormMain& window = *e.window;
  // Slot 1 (car 44) was loaded first, so a car number is left over from it.
  QCOMPARE(window.SelectedCarNumber(), 44);
  const int slot = storedOutsideTheLists ? 2 : 1;
  if (storedOutsideTheLists) {
    ClickListRow(window.SlotListBox, 1);
  } else {
    TypeOver(window.CarComboBox, "");
    TypeOver(window.RacesComboBox, "");
    TypeOver(window.DifficultyComboBox, "");
  }
  QCOMPARE(window.CarComboBox->currentText(), QString());
  QCOMPARE(window.RacesComboBox->currentText(), QString());
  QCOMPARE(window.DifficultyComboBox->currentText(), QString());
  TypeOver(window.MoneyComboBox, "777");

  QTest::mouseClick(window.PatchBtn, Qt::LeftButton);

  QCOMPARE(Kinds(e.dialogs), QStringList());
  // Everything else is written; car, race and difficulty keep all four stored bytes.
  PatchValues v = Slot1AsLoaded();
  v.money = 777;
  Bytes expected = Patched(savegame, slot, v);
  for (const std::int32_t kept : {sw2::CurrentCar, sw2::CurrentRace, sw2::Difficulty}) {
    const auto at = static_cast<std::ptrdiff_t>(At(slot, kept));
    std::copy_n(savegame.begin() + at, 4, expected.begin() + at);
  }
  QCOMPARE(Difference(e.savegame(), expected), QString());
}

void EditorTest::patchWritesUnknownBoughtCarsBack() {
  // Numbers the catalogue does not know are listed as "Unknown car <..>" entries.
  SlotFields slot = Slot1();
  slot.boughtCount = 4;
  slot.boughtCars = {7, 300, -1, 53};
  const Bytes savegame = Records({Record(slot, 1)});
  Editor e(savegame);
  TFormMain& window = *e.window;
  QCOMPARE(ListEntries(window.ListBoxBoughtCars),
           (QStringList{"07 Street Machine", "Unknown car <300>", "Unknown car <-1>", "Unknown car <53>"}));

  QTest::mouseClick(window.PatchBtn, Qt::LeftButton);

  QCOMPARE(Kinds(e.dialogs), QStringList());
  PatchValues v = Slot1AsLoaded();
  v.boughtCars = {7, 300, -1, 53};
  QCOMPARE(Difference(e.savegame(), Patched(savegame, 1, v)), QString());

  // Sorted, removed from and added to, each entry still stands for its own number.
  window.SortCarsMenu->trigger();
  QCOMPARE(ListEntries(window.ListBoxBoughtCars),
           (QStringList{"07 Street Machine", "Unknown car <-1>", "Unknown car <300>", "Unknown car <53>"}));
  ClickListRow(window.ListBoxBoughtCars, 0);
  window.RemoveCurrentCarMenu->trigger();
  PickFromList(window.CarComboBox, "10 Hick Pickup");
  window.AddCurrentCarToOwnedMenu->trigger();
  QTest::mouseClick(window.PatchBtn, Qt::LeftButton);

  QCOMPARE(Kinds(e.dialogs), QStringList());
  v.car = 10;
  v.boughtCars = {-1, 300, 53, 10};
  QCOMPARE(Difference(e.savegame(), Patched(savegame, 1, v)), QString());
}

void EditorTest::missionUntickClearsTheWholeFlag() {
  // Slot 1 is on through the flag's upper byte only: 00 00 00 01.
  Editor e;
  TFormMain& window = *e.window;
  QVERIFY(window.MissionEnabledCheckBox->isChecked());
  QTest::mouseClick(window.MissionEnabledCheckBox, Qt::LeftButton);
  QVERIFY(!window.MissionEnabledCheckBox->isChecked());

  QTest::mouseClick(window.PatchBtn, Qt::LeftButton);

  QCOMPARE(Kinds(e.dialogs), QStringList());
  PatchValues v = Slot1AsLoaded();
  v.mission = false;
  QCOMPARE(Difference(e.savegame(), Patched(FixtureSavegame(), 1, v)), QString());
  const Bytes saved = e.savegame();
  QCOMPARE(Bytes(saved.begin() + sw2::MissionEnabled, saved.begin() + sw2::MissionEnabled + 4), (Bytes{0, 0, 0, 0}));
  // It stays off when the slot is loaded again; ticking it again sets the low byte.
  ClickListRow(window.SlotListBox, 1);
  ClickListRow(window.SlotListBox, 0);
  QVERIFY(!window.MissionEnabledCheckBox->isChecked());
  QTest::mouseClick(window.MissionEnabledCheckBox, Qt::LeftButton);
  QTest::mouseClick(window.PatchBtn, Qt::LeftButton);
  QCOMPARE(Kinds(e.dialogs), QStringList());
  const Bytes ticked = e.savegame();
  QCOMPARE(Difference(ticked, Patched(saved, 1, Slot1AsLoaded())), QString());
  QCOMPARE(Bytes(ticked.begin() + sw2::MissionEnabled, ticked.begin() + sw2::MissionEnabled + 4), (Bytes{1, 0, 0, 0}));
}

void EditorTest::patchBoughtCarsUpToCapacity_data() {
  QTest::addColumn<int>("added");  // cars added after all 53
  QTest::addColumn<bool>("written");

  QTest::newRow("60 fill the record") << 7 << true;
  QTest::newRow("61 are refused") << 8 << false;
  QTest::newRow("65 are refused") << 12 << false;
}

void EditorTest::patchBoughtCarsUpToCapacity() {
  QFETCH(int, added);
  QFETCH(bool, written);

  Editor e;
  TFormMain& window = *e.window;
  window.GiveAllCarsMenu->trigger();
  QCOMPARE(window.ListBoxBoughtCars->count(), 53);
  PickFromList(window.CarComboBox, "07 Street Machine");
  for (int i = 0; i < added; ++i) window.CarPictureAddCurrentCarMenu->trigger();
  QCOMPARE(window.BoughtCarsCountLabel->text(), QString::number(53 + added));

  QTest::mouseClick(window.PatchBtn, Qt::LeftButton);

  if (written) {
    PatchValues v = Slot1AsLoaded();
    v.car = 7;
    v.boughtCars.clear();
    for (int car = 0; car < 53; ++car) v.boughtCars.push_back(car);
    for (int i = 0; i < added; ++i) v.boughtCars.push_back(7);
    QCOMPARE(Kinds(e.dialogs), QStringList());
    // The sixtieth entry ends right before the car, which gets its own value.
    QCOMPARE(Difference(e.savegame(), Patched(FixtureSavegame(), 1, v)), QString());
  } else {
    QCOMPARE(Kinds(e.dialogs), QStringList{"message"});
    QCOMPARE(e.dialogs.shown[0].title, QString("Slotwright 2 v0.2.0.3"));
    QCOMPARE(Difference(e.savegame(), FixtureSavegame()), QString());
    QCOMPARE(window.ListBoxBoughtCars->count(), 53 + added);
  }
}

void EditorTest::patchDifficulty_data() {
  QTest::addColumn<QString>("how");  // "type" or "pick"
  QTest::addColumn<QString>("input");
  QTest::addColumn<QString>("shown");
  QTest::addColumn<int>("value");

  QTest::newRow("typed 2 completes to 2 - Hard") << "type" << "2" << "2 - Hard" << 2;
  QTest::newRow("picked 0 - Easy") << "pick" << "0 - Easy" << "0 - Easy" << 0;
  QTest::newRow("typed 9") << "type" << "9" << "9" << 9;
  QTest::newRow("only the first character counts") << "type" << "1x" << "1x" << 1;
}

void EditorTest::patchDifficulty() {
  QFETCH(QString, how);
  QFETCH(QString, input);
  QFETCH(int, value);

  Editor e;
  TFormMain& window = *e.window;
  if (how == "pick") {
    PickFromList(window.DifficultyComboBox, input);
  } else {
    TypeOver(window.DifficultyComboBox, input);
  }
  QTEST(window.DifficultyComboBox->currentText(), "shown");

  QTest::mouseClick(window.PatchBtn, Qt::LeftButton);

  QCOMPARE(Kinds(e.dialogs), QStringList());
  PatchValues v = Slot1AsLoaded();
  v.difficulty = value;
  QCOMPARE(Difference(e.savegame(), Patched(FixtureSavegame(), 1, v)), QString());
}

void EditorTest::maximizeAPOWritesOnlyWithPatch() {
  Editor e;
  TFormMain& window = *e.window;

  QTest::mouseClick(window.MaximizeAPOBtn, Qt::LeftButton);

  const sw2::UpgradeSpinEdit* spins[] = {window.ArmorEdit,    window.ArmorMaxEdit, window.PowerEdit,
                                         window.PowerMaxEdit, window.OffenseEdit,  window.OffenseMaxEdit};
  for (const auto* spin : spins) QCOMPARE(spin->text(), QString("30"));
  QCOMPARE(Difference(e.savegame(), FixtureSavegame()), QString());
  QCOMPARE(FolderNames(e.installation.gameFolder() + "data"), QStringList{"savedgames.ars"});

  QTest::mouseClick(window.PatchBtn, Qt::LeftButton);

  QCOMPARE(Kinds(e.dialogs), QStringList());
  PatchValues v = Slot1AsLoaded();
  std::fill(std::begin(v.upgrades), std::end(v.upgrades), 30);
  QCOMPARE(Difference(e.savegame(), Patched(FixtureSavegame(), 1, v)), QString());
}

void EditorTest::patchWithoutSlotWritesNothing() {
  Bytes savegame = FixtureSavegame();
  savegame.resize(500);
  Editor e(savegame);
  TFormMain& window = *e.window;
  QCOMPARE(window.CurrentSlot(), 0);
  TypeOver(window.DifficultyComboBox, "1");
  TypeOver(window.MoneyComboBox, "100");
  PickFromList(window.CarComboBox, "05 Lamb O'Genie");
  PickFromList(window.RacesComboBox, "01 Nice Beaver");
  QCOMPARE(Kinds(e.dialogs), QStringList());

  QTest::mouseClick(window.PatchBtn, Qt::LeftButton);

  QCOMPARE(e.dialogs.Errors(), QStringList{"I/O error 131."});
  QCOMPARE(Difference(e.savegame(), savegame), QString());
  // Refused, it changed nothing, so it kept no automatic copy either.
  QCOMPARE(FolderNames(e.installation.gameFolder() + "data"), QStringList{"savedgames.ars"});
}

// ---- starting the game ----

void EditorTest::startGameInGameFolder_data() {
  QTest::addColumn<QString>("executable");
  QTest::newRow("carma2.exe") << "carma2.exe";
  QTest::newRow("CARMA2.EXE, letter case of a copied disk") << "CARMA2.EXE";
}

void EditorTest::startGameInGameFolder() {
  QFETCH(QString, executable);

  QList<QPair<QString, QString>> launched;
  const auto launcher = [&launched](const sw2::ProgramStart& start) {
    launched.append({QString::fromStdString(start.file), QString::fromStdString(start.workingFolder)});
    return 42;
  };
  Installation installation;
  installation.PointConfigAtGame();
  WriteFile(installation.savegame(), FixtureSavegame());
  std::filesystem::rename(installation.gameFolder() + "carma2.exe", installation.gameFolder() + executable.toStdString());
  ScriptedDialogs dialogs;
  auto window = sw2::test::StartWindow(installation, dialogs, launcher);
  QCOMPARE(Kinds(dialogs), QStringList());
  QVERIFY(launched.isEmpty());

  QTest::mouseClick(window->StartCarmageddonBtn, Qt::LeftButton);

  const QString game = QString::fromStdString(installation.gameFolder());
  QCOMPARE(launched, (QList<QPair<QString, QString>>{{game + executable, game}}));
  QCOMPARE(Kinds(dialogs), QStringList());
  QCOMPARE(ReadFile(installation.savegame()), FixtureSavegame());
}

void EditorTest::startGameWithSystemLauncher_data() {
  QTest::addColumn<QString>("configured");  // the Path= value; "<game>" stands for the game folder
  QTest::newRow("absolute folder") << "<game>";
  QTest::newRow("folder relative to the executable's") << "../game";
}

void EditorTest::startGameWithSystemLauncher() {
  QFETCH(QString, configured);
  Installation installation;
  installation.WriteConfig("[General]\nPath=" + configured.replace("<game>", QString::fromStdString(installation.gameFolder())).toStdString() + "\n");
  WriteFile(installation.savegame(), FixtureSavegame());
  // A stand-in for wine, first on PATH, tells where it was started and with what.
  const std::string bin = installation.root / "bin/";
  const std::string report = installation.root / "wine-report";
  std::filesystem::create_directories(bin);
  WriteFile(bin + "wine", TextBytes("#!/bin/sh\npwd -P > '" + report + ".part'\nprintf '%s\\n' \"$1\" >> '" + report +
                                    ".part'\nmv '" + report + ".part' '" + report + "'\n"));
  std::filesystem::permissions(bin + "wine", std::filesystem::perms::owner_all | std::filesystem::perms::group_exec |
                                                 std::filesystem::perms::others_exec | std::filesystem::perms::group_read |
                                                 std::filesystem::perms::others_read);
  ScriptedDialogs dialogs;
  sw2::FormServices services = sw2::test::ServicesFor(installation, dialogs);
  services.launcher = nullptr;  // the program's own
  services.environment = sw2::test::FakeEnvironment({{"PATH", bin + ":" + qgetenv("PATH").toStdString()}});
  TFormMain window(services);
  QVERIFY(QTest::qWaitFor([&] { return !window.StartTimer->isActive(); }, 5000));
  QCOMPARE(Kinds(dialogs), QStringList());

  QTest::mouseClick(window.StartCarmageddonBtn, Qt::LeftButton);

  // Started once, in the game folder, with the game's own path: the folder is not joined twice.
  QTRY_VERIFY_WITH_TIMEOUT(sw2::test::FileExists(report), 5000);
  const QStringList lines = QString::fromLocal8Bit(ReadFile(report)).split('\n');
  const std::string game = std::filesystem::canonical(installation.gameFolder()).string();
  QCOMPARE(lines.value(0), QString::fromStdString(game));
  QCOMPARE(std::filesystem::canonical(lines.value(1).toStdString()).string(), game + "/carma2.exe");
  QCOMPARE(Kinds(dialogs), QStringList());
}

void EditorTest::startGameFailureIsShown_data() {
  QTest::addColumn<QString>("cause");
  QTest::addColumn<QString>("error");  // "<game>" stands for the game folder
  QTest::newRow("neither wine nor xdg-open") << "no launcher"
                                             << "No program to start <game>carma2.exe was found: install wine or xdg-open.";
  QTest::newRow("the game has gone") << "no game" << "<game>carma2.exe was not found.";
  QTest::newRow("the game folder has gone") << "no folder" << "The folder <game> was not found.";
  QTest::newRow("the launcher cannot run") << "broken launcher" << "<game>carma2.exe could not be started.";
}

void EditorTest::startGameFailureIsShown() {
  QFETCH(QString, cause);
  QFETCH(QString, error);
  Installation installation;
  installation.PointConfigAtGame();
  WriteFile(installation.savegame(), FixtureSavegame());
  const std::string bin = installation.root / "bin/";
  std::filesystem::create_directories(bin);
  if (cause == "broken launcher") {
    // Found and executable, but its interpreter does not exist.
    WriteFile(bin + "wine", TextBytes("#!/nonexistent/interpreter\n"));
    std::filesystem::permissions(bin + "wine", std::filesystem::perms::owner_all);
  } else {
    // A wine that records being started, which must not happen but for the cause under test.
    WriteFile(bin + "wine", TextBytes("#!/bin/sh\ntouch '" + (installation.root / "started") + "'\n"));
    std::filesystem::permissions(bin + "wine", std::filesystem::perms::owner_all);
  }
  ScriptedDialogs dialogs;
  sw2::FormServices services = sw2::test::ServicesFor(installation, dialogs);
  services.launcher = sw2::StartProgram;  // the program's own launcher, and real failures
  services.environment =
      sw2::test::FakeEnvironment({{"PATH", cause == "no launcher" ? installation.root / "empty" : bin}});
  auto window = sw2::test::StartWindow(services);
  if (cause == "no game") std::filesystem::remove(installation.gameFolder() + "carma2.exe");
  if (cause == "no folder") std::filesystem::rename(installation.gameFolder(), installation.root / "moved");

  QTest::mouseClick(window->StartCarmageddonBtn, Qt::LeftButton);

  QCOMPARE(dialogs.Errors(), QStringList{error.replace("<game>", QString::fromStdString(installation.gameFolder()))});
  QCOMPARE(dialogs.shown[0].title, QString("Slotwright 2 v0.2.0.3"));
  QVERIFY(!sw2::test::FileExists(installation.root / "started"));
}

// ---- closing ----

void EditorTest::closeRemovesTemporaryFolderThenShowsSplash() {
  Editor e;
  TFormMain& window = *e.window;
  const std::string temp = window.TempDir();
  QVERIFY(IsRunFolderIn(temp, e.installation.exeFolder()));
  std::filesystem::create_directories(temp + "slot/inner");
  WriteFile(temp + "slot/inner/part", TextBytes("x"));
  WriteFile(temp + ".hidden", TextBytes("y"));

  // What the user sees at the moment the splash comes up.
  bool windowShownThen = true;
  bool tempThereThen = true;
  QString splashTitle;
  e.dialogs.onModal = [&](QDialog& splash) {
    windowShownThen = window.isVisible();
    tempThereThen = std::filesystem::exists(temp);
    splashTitle = splash.windowTitle();
  };

  QVERIFY(window.close());

  QCOMPARE(Kinds(e.dialogs), QStringList{"modal"});
  QCOMPARE(e.dialogs.shown[0].title, QString("FormExitSplash"));
  QVERIFY(!windowShownThen);
  QVERIFY(!tempThereThen);
  // A blank caption: an empty one would have the window system show the program's name.
  QVERIFY(!splashTitle.isEmpty());
  QCOMPARE(splashTitle.trimmed(), QString());
  QVERIFY(!window.isVisible());
  QVERIFY(!std::filesystem::exists(temp));
  // The game's files are left alone.
  QCOMPARE(e.savegame(), FixtureSavegame());
  QVERIFY(std::filesystem::exists(e.installation.exeFolder() + "config.ini"));
}

void EditorTest::exitSplash() {
  sw2::TFormExitSplash splash;
  QCOMPARE(splash.objectName(), QString("FormExitSplash"));
  QCOMPARE(splash.size(), QSize(423, 303));
  QCOMPARE(splash.TitleLabel->text(), QString("SLOTWRIGHT 2"));
  QCOMPARE(splash.TitleLabel->pos(), QPoint(40, 232));
  QCOMPARE(splash.ExitTimer->interval(), 1500);
  QVERIFY(splash.ExitTimer->isActive());
  // From here on only clicks close it.
  splash.ExitTimer->stop();
  splash.show();
  QVERIFY(QTest::qWaitForWindowExposed(&splash));

  for (QLabel* label : {splash.TitleLabel, splash.CreditLabel, splash.ThanksLabel}) {
    QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
    QVERIFY2(splash.isVisible(), qPrintable(label->objectName()));
  }
  // Neither Escape nor the window system's close request ends it early.
  QTest::keyClick(&splash, Qt::Key_Escape);
  QVERIFY(splash.isVisible());
  QVERIFY(!splash.close());
  QVERIFY(splash.isVisible());

  QPoint surface(5, 5);
  QVERIFY(!splash.childAt(surface));
  QTest::mouseClick(&splash, Qt::LeftButton, {}, surface);
  QVERIFY(!splash.isVisible());
}

SW2_WINDOW_TEST_MAIN(EditorTest)

#include "editor_test.moc"
