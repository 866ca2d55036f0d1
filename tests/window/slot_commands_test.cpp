// The slot commands of the main window, driven through the buttons and menu entries that
// carry them: export and import through exchange files, delete, backup, rename, and the
// automatic copy kept before the first change of a run. Every check ends on the file bytes.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "savegame/slot_record.h"
#include "window/action_button.h"
#include "window/completing_combo_box.h"
#include "window/popup_list_box.h"
#include "window/status_panels.h"
#include "window_test_support.h"

namespace sw2::test {
namespace {

// Slot n is named by entry n - 1, so Record() takes 1 to 5 and checks nothing.
const char* const kNames[] = {"Alice", "Bob", "Carol", "Dave", "Eve"};

// Slot record n of the fixtures; 5 is the one that arrives from outside (exchange files, the game).
Bytes Record(int slotNumber) { return SlotRecordFixture(slotNumber, kNames[slotNumber - 1]); }
// The usual starting savegame. FourEntries() is what the slot list shows for it, so the two change
// together.
Bytes FourSlots() { return JoinBytes({Record(1), Record(2), Record(3), Record(4)}); }
QStringList FourEntries() { return {"Slot 1 > Alice", "Slot 2 > Bob", "Slot 3 > Carol", "Slot 4 > Dave"}; }

// The data tables carry file contents as QByteArray, which QFETCH can handle as it is; these two
// helpers convert to and from the Bytes the file helpers use.
Bytes ToBytes(const QByteArray& bytes) { return Bytes(bytes.begin(), bytes.end()); }
QByteArray ToByteArray(const Bytes& bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// A trailing part shorter than a record, in a pattern of its own.
Bytes Tail(std::size_t size) {
  Bytes tail(size);
  // The cast wraps after 0xFF: byte 95 is 0xFF and byte 96 is 0x00, so Tail(100) ends in 00 01 02
  // 03.
  for (std::size_t i = 0; i < size; ++i) tail[i] = static_cast<std::uint8_t>(0xA0 + i);
  return tail;
}

// A window started on a game folder whose savegame holds `savegame`, with an exchange folder.
struct Session : GameSession {
  // The base class takes the savegame and the clock first; the exchange folder is created
  // afterwards, in the body. With the default clock every reading gives the same second, which is
  // why the names of copies can be constants below.
  explicit Session(const Bytes& savegame, Clock clock = FixedTime) : GameSession(savegame, std::move(clock)) {
    ::mkdir(exchange().c_str(), 0777);
  }
  std::string exchange() const { return installation.exeFolder() + "exchange"; }
  std::string dataFolder() const { return installation.gameFolder() + "data"; }
  std::string savegame() const { return installation.savegame(); }
  // Builds the line DescribeDialogs gives for an error box, with the title read from the running
  // window.
  QString errorLine(const QString& text) const { return QStringLiteral("error: ") + window->ApplicationTitle() + QStringLiteral(" | ") + text; }
  // The line for the file dialog of both export and import: an export proposes a name such as
  // Slot-3.sw2, an import proposes the pattern *.sw2.
  QString saveDialogLine(const QString& proposed) const {
    return QStringLiteral("save: Save slot as... | ") + proposed + QStringLiteral(" | ") + QString::fromStdString(exchange()) +
           QStringLiteral(" | Slotwright 2 files (*.sw2)|*.sw2");
  }
};

// Every text set on status panel 0 while it lives; `onText` runs right after each one is set,
// so a test can make something fail at a chosen step of a command.
class StatusLog {
 public:
  // `onText` may be left empty, in which case the texts are merely recorded.
  explicit StatusLog(TFormMain& window, std::function<void(const QString&)> onText = {}) : onText_(std::move(onText)) {
    // context_ is the receiver, so the connection ends with this object and the captured `this` is
    // not used after it. The slot runs inside the call that sets the text, which lets `onText` act
    // between two steps of a command.
    QObject::connect(window.StatusBar, &StatusPanels::panelTextSet, &context_, [this](int panel, const QString& text) {
      if (panel != 0) return;
      // Recorded before the callback runs, so the log also holds the step at which a failure was
      // provoked.
      texts.append(text);
      if (onText_) onText_(text);
    });
  }
  QStringList texts;

 private:
  std::function<void(const QString&)> onText_;
  // Declared last and so destroyed first: the connection is cut while onText_ and texts still
  // exist.
  QObject context_;
};

// Lowers this process's file size limit while it lives. With SIGXFSZ ignored a write past the
// limit fails with EFBIG ("I/O error 27") instead of ending the process.
class FileSizeLimit {
 public:
  // The limit holds for the whole process, including files the test itself writes, so fixtures are
  // written before it is set and it is lifted as soon as the command returns.
  explicit FileSizeLimit(rlim_t bytes) {
    // The signal is ignored before the limit drops; in the other order a write in between could
    // end the process.
    oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit lowered = old_;
    // Only the soft limit is lowered. The hard limit stays, so an ordinary process may raise the
    // soft one back in the destructor.
    lowered.rlim_cur = bytes;
    // Without the limit the writes would succeed and the tests would check something else, so the
    // run stops here.
    if (::setrlimit(RLIMIT_FSIZE, &lowered) != 0) qFatal("setrlimit failed");
  }
  // The reverse of the constructor: the old limit comes back first, and SIGXFSZ stays ignored
  // until then.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, oldHandler_);
  }
  // A copy would put the old limit and handler back a second time, possibly while another limit is
  // meant to hold.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  sighandler_t oldHandler_ = SIG_DFL;
};

// A clock one second later at every reading, from 2020-01-02 03:04:05 on: a second automatic
// copy would get a name of its own instead of replacing the first.
Clock AdvancingClock() {
  // The count is shared, so copies of the clock go on from one another instead of each starting
  // again at 03:04:05.
  auto readings = std::make_shared<int>(0);
  return [readings] {
    LocalDateTime time = FixedTime();
    // The first reading adds 0, the second 1. Nothing carries into the minutes, so the 56th
    // reading would give second 60; a test has to stay below that.
    time.second += (*readings)++;
    return time;
  };
}

// Both names carry the second FixedTime gives; "auto-" is what tells an automatic copy from one
// made with the backup button.
const QString kAutoCopy = QStringLiteral("savedgames.ars.auto-20200102-030405");
const QString kButtonBackup = QStringLiteral("savedgames.ars.20200102-030405");

}  // namespace

// Each test starts a window on a savegame it states itself. It queues the answers to the coming
// dialogs, triggers the command, and then compares the dialogs shown, the bytes on disk and, where
// it matters, the folder contents. The order counts: dialogs are answered while the click or
// trigger is still running. ByteDifference gives an empty string for equal contents.
class SlotCommandsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // ---- export and import ----

  void exportThenImport_data() {
    // A list row counts from 0, a slot from 1: row 2 is slot 3. The rows cover the first, a middle
    // and the last slot.
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("throughMenu");
    QTest::newRow("slot 3 by the buttons") << 2 << false;
    QTest::newRow("slot 1 by the menu entries") << 0 << true;
    QTest::newRow("slot 4 by the buttons") << 3 << false;
  }
  void exportThenImport() {
    QFETCH(int, row);
    QFETCH(bool, throughMenu);
    Session s(FourSlots());
    ClickListRow(s.window->SlotListBox, row);
    QCOMPARE(s.window->CurrentSlot(), row + 1);

    // The proposal comes from the slot number, so row 2 proposes Slot-3.sw2.
    const QString proposed = QStringLiteral("Slot-%1.sw2").arg(row + 1);
    const QString exchangeFile = QString::fromStdString(s.exchange()) + u'/' + proposed;
    s.dialogs.fileAnswers.push_back(exchangeFile);
    if (throughMenu) {
      s.window->ExportMenu->trigger();
    } else {
      QTest::mouseClick(s.window->ExportCurrentSlotBtn, Qt::LeftButton);
    }
    QCOMPARE(DescribeDialogs(s.dialogs.shown), QStringList{s.saveDialogLine(proposed)});
    QCOMPARE(ByteDifference(ReadFile(exchangeFile.toStdString()), Record(row + 1)), QString());
    // An export reads the savegame and leaves its bytes alone.
    QCOMPARE(ByteDifference(ReadFile(s.savegame()), FourSlots()), QString());

    s.dialogs.fileAnswers.push_back(exchangeFile);
    if (throughMenu) {
      s.window->ImportMenu->trigger();
    } else {
      QTest::mouseClick(s.window->ImportSlotBtn, Qt::LeftButton);
    }
    // `shown` gathers the dialogs of the whole session, so the export's line is still there in
    // front of the import's.
    QCOMPARE(DescribeDialogs(s.dialogs.shown),
             (QStringList{s.saveDialogLine(proposed), s.saveDialogLine(QStringLiteral("*.sw2"))}));
    // An import appends and does not go back to the slot the file came from: a record exported
    // from slot 3 becomes slot 5, and slot 3 stays.
    QCOMPARE(ByteDifference(ReadFile(s.savegame()), JoinBytes({FourSlots(), Record(row + 1)})), QString());
    QCOMPARE(ListEntries(s.window->SlotListBox),
             FourEntries() << QStringLiteral("Slot 5 > ") + QString::fromLatin1(kNames[row]));
    // The rebuilt list has the imported slot selected and loaded.
    QCOMPARE(s.window->SlotListBox->selectedIndex(), 4);
    QCOMPARE(s.window->CurrentSlot(), 5);
    // The fixture's money is 1000 times its slot number. Importing slot 3's record must show 3000
    // here, which proves that the new slot's data was loaded and not just its row selected.
    QCOMPARE(s.window->MoneyComboBox->currentText(), QString::number(1000 * (row + 1)));
    QCOMPARE(s.window->StatusBar->panelText(0), QStringLiteral("Slot 5 imported"));
  }

  void exportAddsTheExtension_data() {
    // The rule in these rows: ".sw2" is added unless the name already ends in it, in whatever
    // case. Another extension is kept and added to, so mine.txt becomes mine.txt.sw2, and a final
    // dot is not swallowed.
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("no extension") << "mine" << "mine.sw2";
    QTest::newRow("another extension") << "mine.txt" << "mine.txt.sw2";
    QTest::newRow("upper case") << "MINE.SW2" << "MINE.SW2";
    QTest::newRow("mixed case") << "Mine.sW2" << "Mine.sW2";
    // The dot belongs to the folder, so it must not count as an extension of the file.
    QTest::newRow("a dot in the folder only") << "dir.d/mine" << "dir.d/mine.sw2";
    QTest::newRow("ends in a dot") << "mine." << "mine..sw2";
  }
  void exportAddsTheExtension() {
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    Session s(FourSlots());
    ::mkdir((s.exchange() + "/dir.d").c_str(), 0777);
    ClickListRow(s.window->SlotListBox, 1);
    s.dialogs.fileAnswers.push_back(QString::fromStdString(s.exchange()) + u'/' + chosen);
    QTest::mouseClick(s.window->ExportCurrentSlotBtn, Qt::LeftButton);

    QCOMPARE(s.dialogs.Errors(), QStringList());
    // The folder listing includes subfolders and the files in them by relative path, so dir.d is
    // expected in every row, and the comparison also fails if a file was written under some second
    // name.
    QStringList expected{QStringLiteral("dir.d"), written};
    // The listing is compared in order. Upper case sorts before lower case, so MINE.SW2 comes
    // before dir.d.
    expected.sort();
    QCOMPARE(FolderEntries(s.exchange()), expected);
    QCOMPARE(ByteDifference(ReadFile(s.exchange() + "/" + written.toStdString()), Record(2)), QString());
  }

  void importCancelledStillRebuildsTheList() {
    Session s(FourSlots());
    ClickListRow(s.window->SlotListBox, 2);
    // Slot 3 is loaded before the file changes, so there is a selection for the rebuild to keep.
    QCOMPARE(s.window->MoneyComboBox->currentText(), QStringLiteral("3000"));
    // The game saved a fifth slot while the editor was open.
    const Bytes fiveSlots = JoinBytes({FourSlots(), Record(5)});
    // Written behind the window's back: the list still shows four slots until a command reads the
    // file again.
    WriteFile(s.savegame(), fiveSlots);

    s.window->ImportMenu->trigger();  // no answer queued: the dialog is cancelled

    QCOMPARE(DescribeDialogs(s.dialogs.shown), QStringList{s.saveDialogLine(QStringLiteral("*.sw2"))});
    // The fifth entry proves that the list was read from disk again although no file was chosen.
    QCOMPARE(ListEntries(s.window->SlotListBox), FourEntries() << QStringLiteral("Slot 5 > Eve"));
    // The slot the player was on stays selected and is loaded anew.
    QCOMPARE(s.window->SlotListBox->selectedIndex(), 2);
    QCOMPARE(s.window->MoneyComboBox->currentText(), QStringLiteral("3000"));
    QCOMPARE(ByteDifference(ReadFile(s.savegame()), fiveSlots), QString());
    QCOMPARE(FolderEntries(s.dataFolder()), QStringList{"savedgames.ars"});  // nothing changed, nothing copied
  }

  void importOfAnUnusableSourceAddsNothing_data() {
    // 0 writes an empty file and -1 writes none; the two lead to different errors.
    QTest::addColumn<int>("sourceSize");  // -1: no such file
    QTest::addColumn<QString>("error");
    QTest::newRow("empty file") << 0 << "Read beyond end of file.";
    // One byte less than a record is refused as a whole and not padded.
    QTest::newRow("one byte short") << SlotRecordSize - 1 << "Read beyond end of file.";
    QTest::newRow("missing file") << -1 << "The specified file was not found.";
  }
  void importOfAnUnusableSourceAddsNothing() {
    QFETCH(int, sourceSize);
    QFETCH(QString, error);
    Session s(FourSlots());
    const std::string source = s.exchange() + "/short.sw2";
    if (sourceSize >= 0) {
      // Cut from the front of a valid record, so its length is the one thing wrong with the file.
      const Bytes record = Record(5);
      WriteFile(source, Bytes(record.begin(), record.begin() + sourceSize));
    }
    s.dialogs.fileAnswers.push_back(QString::fromStdString(source));
    QTest::mouseClick(s.window->ImportSlotBtn, Qt::LeftButton);

    QCOMPARE(s.dialogs.Errors(), QStringList{error});
    // The error must come last, after the file dialog that led to it.
    QCOMPARE(DescribeDialogs(s.dialogs.shown).last(), s.errorLine(error));
    QCOMPARE(ByteDifference(ReadFile(s.savegame()), FourSlots()), QString());
    QCOMPARE(ListEntries(s.window->SlotListBox), FourEntries());
    // Nothing changed, so no automatic copy was kept.
    QCOMPARE(FolderEntries(s.dataFolder()), QStringList{"savedgames.ars"});
  }

  void importPutsTheRecordOnTheGrid_data() {
    QTest::addColumn<QByteArray>("savegame");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QStringList>("entries");
    // The expected files are put together from the same pieces as the inputs, so each row shows
    // where the new record has to land.
    const QByteArray twoSlots = ToByteArray(JoinBytes({Record(1), Record(2)}));
    const QByteArray incoming = ToByteArray(Record(5));
    const QByteArray tail = ToByteArray(Tail(100));
    const QStringList threeEntries{"Slot 1 > Alice", "Slot 2 > Bob", "Slot 3 > Eve"};
    // The plain case: two records and one more make three.
    QTest::newRow("whole records") << twoSlots << incoming << twoSlots + incoming << threeEntries;
    // Exactly one record is taken from the source; the 192 bytes behind it do not reach the
    // savegame.
    QTest::newRow("source longer than a record")
        << twoSlots << incoming + ToByteArray(Tail(192)) << twoSlots + incoming << threeEntries;
    // Slots lie at multiples of SlotRecordSize. The new record goes in at 2 * SlotRecordSize,
    // before the 100 stray bytes, which move behind it unchanged. Appending at the end of the file
    // would leave the record off the grid and unreadable as slot 3.
    QTest::newRow("100 bytes after the last record") << twoSlots + tail << incoming << twoSlots + incoming + tail << threeEntries;
    QTest::newRow("empty savegame") << QByteArray() << incoming << incoming << QStringList{"Slot 1 > Eve"};
  }
  void importPutsTheRecordOnTheGrid() {
    QFETCH(QByteArray, savegame);
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, expected);
    QFETCH(QStringList, entries);
    Session s(ToBytes(savegame));
    const std::string sourcePath = s.exchange() + "/incoming.sw2";
    WriteFile(sourcePath, ToBytes(source));
    s.dialogs.fileAnswers.push_back(QString::fromStdString(sourcePath));
    QTest::mouseClick(s.window->ImportSlotBtn, Qt::LeftButton);

    QCOMPARE(s.dialogs.Errors(), QStringList());
    QCOMPARE(ByteDifference(ReadFile(s.savegame()), ToBytes(expected)), QString());
    QCOMPARE(ListEntries(s.window->SlotListBox), entries);
    // The new slot is the last one, so its number equals the number of entries.
    QCOMPARE(s.window->CurrentSlot(), entries.size());  // the imported slot
    // The exchange file is a source and must come out of the import unchanged.
    QCOMPARE(ByteDifference(ReadFile(sourcePath), ToBytes(source)), QString());
  }

  void renameAndExportNeedASelectedSlot_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("anySlot");  // false: the savegame holds no slot at all
    // The two kinds of "no slot" differ: here the list has rows but none is selected, in the other
    // rows the list is empty.
    QTest::newRow("rename, nothing selected") << "rename" << true;
    QTest::newRow("rename, no slot at all") << "rename" << false;
    QTest::newRow("export, nothing selected") << "export" << true;
    QTest::newRow("export, no slot at all") << "export" << false;
  }
  void renameAndExportNeedASelectedSlot() {
    QFETCH(QString, command);
    QFETCH(bool, anySlot);
    // 300 bytes are less than one record, so the savegame exists and has content but holds no
    // slot.
    const Bytes savegame = anySlot ? FourSlots() : Tail(300);
    Session s(savegame);
    // An exchange file of the name the export would once have proposed stays as it is.
    const std::string existing = s.exchange() + "/Slot-0.sw2";
    WriteFile(existing, Record(5));
    if (anySlot) {
      // The click loads slot 3 before the selection is cleared, so a command that went by the slot
      // last loaded and not by the selection would act on it and be caught.
      ClickListRow(s.window->SlotListBox, 2);
      s.window->SlotListBox->clearSelection();
    }
    QCOMPARE(s.window->SlotListBox->selectedIndex(), -1);
    const int slotBefore = s.window->CurrentSlot();
    // Neither answer should be used. They are queued so that a box opened by mistake is accepted
    // and its damage shows in the files, not just in the list of dialogs.
    s.dialogs.inputAnswers.push_back(QStringLiteral("Max"));
    s.dialogs.fileAnswers.push_back(QString::fromStdString(existing));

    if (command == QStringLiteral("rename")) {
      s.window->RenamePlayerMenu->trigger();
    } else {
      QTest::mouseClick(s.window->ExportCurrentSlotBtn, Qt::LeftButton);
    }

    // One plain message and nothing else: no question, no file, no copy.
    QCOMPARE(DescribeDialogs(s.dialogs.shown),
             QStringList{QStringLiteral("message: ") + s.window->ApplicationTitle() + QStringLiteral(" | Select a slot first.")});
    // Whatever slot was current once the selection was gone has to be current still; the refusal
    // itself loads nothing.
    QCOMPARE(s.window->CurrentSlot(), slotBefore);
    QCOMPARE(ByteDifference(ReadFile(s.savegame()), savegame), QString());
    QCOMPARE(FolderEntries(s.dataFolder()), QStringList{"savedgames.ars"});
    QCOMPARE(FolderEntries(s.exchange()), QStringList{"Slot-0.sw2"});
    QCOMPARE(ByteDifference(ReadFile(existing), Record(5)), QString());
  }

  // A change that its own checks refuse changes nothing, so it keeps no automatic copy either.
  void refusedChangeKeepsNoCopy_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("error");
    // The number is how many slots the changed file holds: three here, five in the delete test
    // further down.
    const QString changed = OutsideChangeText(3);
    QTest::newRow("patch of a slot the game took away") << "patch" << changed;
    QTest::newRow("rename of a slot the game took away") << "rename" << changed;
  }
  void refusedChangeKeepsNoCopy() {
    QFETCH(QString, command);
    QFETCH(QString, error);
    Session s(FourSlots());
    // Row 3 is slot 4, the one the file is about to lose.
    ClickListRow(s.window->SlotListBox, 3);
    // The game rewrote its savegame with three slots while slot 4 was loaded.
    const Bytes onDisk = JoinBytes({Record(1), Record(2), Record(3)});
    WriteFile(s.savegame(), onDisk);
    if (command == QStringLiteral("rename")) {
      s.dialogs.inputAnswers.push_back(QStringLiteral("Max"));
      s.window->RenamePlayerMenu->trigger();
    } else {
      QTest::mouseClick(s.window->PatchBtn, Qt::LeftButton);
    }

    // Just the errors are compared, so this test leaves open whether the rename asks for a name
    // before it finds the change.
    QCOMPARE(s.dialogs.Errors(), QStringList{error});
    // The outside version has to survive: writing slot 4 back would put the editor's stale data
    // over what the game saved.
    QCOMPARE(ByteDifference(ReadFile(s.savegame()), onDisk), QString());
    QCOMPARE(FolderEntries(s.dataFolder()), QStringList{"savedgames.ars"});
  }

  void exportAndDeleteComeBackWithSlots() {
    Session s(FourSlots());
    QVERIFY(::unlink(s.savegame().c_str()) == 0);
    // The window learns of the deletion when it reads the folder again, so the menu entries are
    // checked after a refresh.
    QTest::mouseClick(s.window->RefreshBtn, Qt::LeftButton);
    QCOMPARE(s.window->StatusBar->panelText(0), QStringLiteral("No savegame found"));
    QVERIFY(!s.window->ExportMenu->isEnabled());
    QVERIFY(!s.window->DeleteMenu->isEnabled());

    // An import brings a slot: both entries serve again.
    const std::string incoming = s.exchange() + "/incoming.sw2";
    WriteFile(incoming, Record(5));
    // This import starts with no savegame at all, so it also has to create the file.
    s.dialogs.fileAnswers.push_back(QString::fromStdString(incoming));
    s.window->ImportMenu->trigger();
    QCOMPARE(ListEntries(s.window->SlotListBox), QStringList{"Slot 1 > Eve"});
    QVERIFY(s.window->ExportMenu->isEnabled());
    QVERIFY(s.window->DeleteMenu->isEnabled());

    // Gone again and brought back by the game, found by a refresh.
    QVERIFY(::unlink(s.savegame().c_str()) == 0);
    QTest::mouseClick(s.window->RefreshBtn, Qt::LeftButton);
    QVERIFY(!s.window->ExportMenu->isEnabled());
    // Two slots, so that after the delete below one remains and its bytes can be compared.
    WriteFile(s.savegame(), JoinBytes({Record(1), Record(2)}));
    QTest::mouseClick(s.window->RefreshBtn, Qt::LeftButton);
    QVERIFY(s.window->ExportMenu->isEnabled());
    QVERIFY(s.window->DeleteMenu->isEnabled());

    // And they work: slot 2 is exported, then deleted.
    ClickListRow(s.window->SlotListBox, 1);
    const QString exported = QString::fromStdString(s.exchange()) + QStringLiteral("/Slot-2.sw2");
    s.dialogs.fileAnswers.push_back(exported);
    s.window->ExportMenu->trigger();
    QCOMPARE(ByteDifference(ReadFile(exported.toStdString()), Record(2)), QString());
    s.window->DeleteMenu->trigger();
    QCOMPARE(s.dialogs.Errors(), QStringList());
    // The delete runs after the export of the same slot, which shows that exporting leaves the
    // selection usable.
    QCOMPARE(ByteDifference(ReadFile(s.savegame()), Record(1)), QString());
  }

  void exportThatCannotWriteKeepsTheTarget() {
    Session s(FourSlots());
    ClickListRow(s.window->SlotListBox, 1);
    const std::string target = s.exchange() + "/out.sw2";
    // Filled with slot 4's record while slot 2 is exported, so an overwritten target could not
    // pass for an untouched one.
    WriteFile(target, Record(4));
    // Held in an optional so that it can be lifted right after the click. If the test leaves
    // early, its destructor lifts it all the same.
    std::optional<FileSizeLimit> limit;
    // 500 bytes are less than a record, so the export fails partway through its write.
    limit.emplace(500);
    // The answer has no extension, so the export has to add it and then meets the existing
    // out.sw2.
    s.dialogs.fileAnswers.push_back(QString::fromStdString(s.exchange() + "/out"));
    QTest::mouseClick(s.window->ExportCurrentSlotBtn, Qt::LeftButton);
    limit.reset();

    QCOMPARE(s.dialogs.Errors(), QStringList{QStringLiteral("I/O error 27.")});
    QCOMPARE(FolderEntries(s.exchange()), QStringList{"out.sw2"});  // no half-written file beside it
    // The old bytes survive the failed write, so the target may not be opened and emptied before
    // the new contents are completely written.
    QCOMPARE(ByteDifference(ReadFile(target), Record(4)), QString());
    QCOMPARE(ByteDifference(ReadFile(s.savegame()), FourSlots()), QString());
  }

  void exportOverALinkReplacesTheLink_data() {
    QTest::addColumn<QString>("destination");  // "<file>": a file of the user's outside the exchange folder
    QTest::newRow("link to a file elsewhere") << "<file>";
    // Each write to /dev/full fails for lack of space. An export that followed the link would
    // report an error, so success here proves that the link was replaced.
    QTest::newRow("link to a full device") << "/dev/full";
  }
  void exportOverALinkReplacesTheLink() {
    QFETCH(QString, destination);
    Session s(FourSlots());
    ClickListRow(s.window->SlotListBox, 1);
    const std::string elsewhere = s.installation.root / "elsewhere.txt";
    WriteFile(elsewhere, Tail(30));
    const std::string pointed = destination == QStringLiteral("<file>") ? elsewhere : destination.toStdString();
    const std::string target = s.exchange() + "/out.sw2";
    QVERIFY(::symlink(pointed.c_str(), target.c_str()) == 0);
    // As above, "out" becomes out.sw2, which is the link.
    s.dialogs.fileAnswers.push_back(QString::fromStdString(s.exchange() + "/out"));
    QTest::mouseClick(s.window->ExportCurrentSlotBtn, Qt::LeftButton);

    QCOMPARE(s.dialogs.Errors(), QStringList());
    // Checked apart from the contents, because reading the target would follow a link and could
    // find the right bytes in the wrong file.
    QVERIFY(!std::filesystem::is_symlink(target));
    QCOMPARE(ByteDifference(ReadFile(target), Record(2)), QString());
    // The file the link pointed to belongs to the user and keeps its 30 bytes.
    QCOMPARE(ByteDifference(ReadFile(elsewhere), Tail(30)), QString());
    QCOMPARE(FolderEntries(s.exchange()), QStringList{"out.sw2"});
  }

  // ---- delete ----

  void deleteSlot_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QStringList>("entries");
    // The slots behind the deleted one move up and are numbered anew: Carol goes from slot 3 to
    // slot 2, with her record otherwise unchanged.
    QTest::newRow("second of four") << 1 << ToByteArray(JoinBytes({Record(1), Record(3), Record(4)}))
                                    << QStringList{"Slot 1 > Alice", "Slot 2 > Carol", "Slot 3 > Dave"};
    QTest::newRow("first of four") << 0 << ToByteArray(JoinBytes({Record(2), Record(3), Record(4)}))
                                   << QStringList{"Slot 1 > Bob", "Slot 2 > Carol", "Slot 3 > Dave"};
    QTest::newRow("last of four") << 3 << ToByteArray(JoinBytes({Record(1), Record(2), Record(3)}))
                                  << QStringList{"Slot 1 > Alice", "Slot 2 > Bob", "Slot 3 > Carol"};
  }
  void deleteSlot() {
    QFETCH(int, row);
    QFETCH(QByteArray, expected);
    QFETCH(QStringList, entries);
    Session s(FourSlots());
    ClickListRow(s.window->SlotListBox, row);
    // Created after the click, so the texts set by loading the slot are not in the log.
    StatusLog log(*s.window);
    s.window->DeleteMenu->trigger();  // the question is answered with its default, Yes

    QCOMPARE(s.dialogs.Texts("question"),
             QStringList{QStringLiteral("Delete slot %1 > %2?\r\n\r\n\"Restore an earlier copy...\" brings it back.")
                             .arg(row + 1)
                             .arg(QString::fromLatin1(kNames[row]))});
    // The question must offer Yes as its default; the scripted answer is that default, so another
    // one would also change the outcome.
    QCOMPARE(s.dialogs.askDefaults, std::vector<DefaultAnswer>{DefaultAnswer::kYes});
    QCOMPARE(ByteDifference(ReadFile(s.savegame()), ToBytes(expected)), QString());
    QStringList statuses;
    // A delete takes the whole savegame apart into working files, drops one and puts the file
    // together again. For row 1 the log holds 4 extracting texts, 1 deleting, 4 importing, 2
    // "Ready..." and "Slot 2 deleted", 12 in all.
    for (int n = 1; n <= 4; ++n) statuses << QStringLiteral("Extracting savegame in slot number %1...").arg(n);
    statuses << QStringLiteral("Deleting savegame in slot number %1...").arg(row + 1);
    // Up to 4 again, although three records remain: the deleted slot's number is announced in the
    // rebuild too.
    for (int n = 1; n <= 4; ++n) statuses << QStringLiteral("Importing savegame in slot number %1...").arg(n);
    statuses << QStringLiteral("Ready...");
    statuses << QStringLiteral("Ready...");  // from the rebuilt slot list
    statuses << QStringLiteral("Slot %1 deleted").arg(row + 1);
    QCOMPARE(log.texts, statuses);
    QCOMPARE(ListEntries(s.window->SlotListBox), entries);
    // After a delete the selection goes to the first slot, whichever one was removed.
    QCOMPARE(s.window->SlotListBox->selectedIndex(), 0);
    QCOMPARE(s.window->CurrentSlot(), 1);
    // Only the savegame and the copy kept just before the delete: the rebuild left nothing beside them.
    QCOMPARE(FolderEntries(s.dataFolder()), (QStringList{"savedgames.ars", kAutoCopy}));
  }

  // A delete works on the savegame the list shows: a file another program changed since is
  // left alone until the list is read again; bytes after the last record are no slot.
  void deleteWithTheFileBeyondTheList_data() {
    QTest::addColumn<QByteArray>("onDisk");
    QTest::addColumn<bool>("changedSinceTheList");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QStringList>("entries");
    const QByteArray fiveSlots = ToByteArray(JoinBytes({FourSlots(), Record(5)}));
    // The file is refused and so has to stay as it is. The test returns before it looks at
    // `entries`, which is why that column is empty.
    QTest::newRow("a slot saved after the list was filled") << fiveSlots << true << fiveSlots << QStringList{};
    // The same bytes on disk, but the list has read them, so the delete goes ahead and keeps the
    // fifth slot.
    QTest::newRow("the same after Refresh all")
        << fiveSlots << false << ToByteArray(JoinBytes({Record(1), Record(3), Record(4), Record(5)}))
        << QStringList{"Slot 1 > Alice", "Slot 2 > Carol", "Slot 3 > Dave", "Slot 4 > Eve"};
    // The rebuilt file consists of whole records, so a delete drops the 100 stray bytes, while an
    // import keeps them.
    QTest::newRow("bytes after the last record")
        << ToByteArray(JoinBytes({FourSlots(), Tail(100)})) << false
        << ToByteArray(JoinBytes({Record(1), Record(3), Record(4)}))
        << QStringList{"Slot 1 > Alice", "Slot 2 > Carol", "Slot 3 > Dave"};
  }
  void deleteWithTheFileBeyondTheList() {
    QFETCH(QByteArray, onDisk);
    QFETCH(bool, changedSinceTheList);
    QFETCH(QByteArray, expected);
    QFETCH(QStringList, entries);
    Session s(FourSlots());
    WriteFile(s.savegame(), ToBytes(onDisk));
    // Reading the list again is what makes the file on disk the one the user sees, and so lifts
    // the refusal.
    if (!changedSinceTheList) s.window->ActionRefreshAll->trigger();
    ClickListRow(s.window->SlotListBox, 1);
    s.window->DeleteMenu->trigger();

    QCOMPARE(ByteDifference(ReadFile(s.savegame()), ToBytes(expected)), QString());
    if (changedSinceTheList) {
      QCOMPARE(s.dialogs.Errors(),
               QStringList{OutsideChangeText(5)});
      // The refusal comes before anything is written, so there is no automatic copy either.
      QCOMPARE(FolderEntries(s.dataFolder()), QStringList{"savedgames.ars"});
      return;
    }
    QCOMPARE(s.dialogs.Errors(), QStringList());
    QCOMPARE(ListEntries(s.window->SlotListBox), entries);
    // The copy is the file as it was on disk, including bytes that belong to no slot, so what the
    // rebuild drops can still be brought back.
    QCOMPARE(ByteDifference(ReadFile(s.dataFolder() + "/" + kAutoCopy.toStdString()), ToBytes(onDisk)), QString());
  }

  void deleteOnlySlotLeavesAnEmptySavegame() {
    // Nothing is clicked: the started window already has its first slot selected, and the question
    // below names it.
    Session s(Record(1));
    StatusLog log(*s.window);
    s.window->DeleteMenu->trigger();

    QCOMPARE(s.dialogs.Texts("question"),
             QStringList{QStringLiteral("Delete slot 1 > Alice?\r\n\r\n\"Restore an earlier copy...\" brings it back.")});
    QCOMPARE(s.dialogs.shown.size(), std::size_t{1});
    // The file stays with a length of zero and is not removed.
    QVERIFY(FileExists(s.savegame()));
    QVERIFY(ReadFile(s.savegame()).empty());
    QCOMPARE(s.window->SlotListBox->count(), 0);
    // One "Ready..." and not two as with slots left: the rebuilt list is empty, so it loads no
    // slot and sets no such text.
    QCOMPARE(log.texts, (QStringList{"Extracting savegame in slot number 1...", "Deleting savegame in slot number 1...",
                                     "Importing savegame in slot number 1...", "Ready...", "Slot 1 deleted"}));
  }

  void deleteWithNothingSelectedChangesNothing() {
    Session s(FourSlots());
    s.window->SlotListBox->clearSelection();
    StatusLog log(*s.window);
    s.window->DeleteMenu->trigger();

    // Unlike rename and export, a delete without a selection shows no message at all.
    QCOMPARE(DescribeDialogs(s.dialogs.shown), QStringList());
    QCOMPARE(log.texts, QStringList());
    QCOMPARE(ByteDifference(ReadFile(s.savegame()), FourSlots()), QString());
    QCOMPARE(FolderEntries(s.dataFolder()), QStringList{"savedgames.ars"});
    // The working folder exists and is empty, so the delete stopped before it extracted anything.
    QVERIFY(std::filesystem::is_directory(s.window->TempDir()));
    QCOMPARE(FolderEntries(s.window->TempDir()), QStringList());
    QCOMPARE(ListEntries(s.window->SlotListBox), FourEntries());
  }

  void deleteThatFailsKeepsEverySlot_data() {
    // The failures strike at different stages: the first while the slots are extracted, the other
    // two while the savegame is rebuilt.
    QTest::addColumn<QString>("failure");
    QTest::newRow("temp folder missing") << "temp folder missing";
    QTest::newRow("working file gone while rebuilding") << "working file gone";
    QTest::newRow("file size limit while rebuilding") << "file size limit";
  }
  void deleteThatFailsKeepsEverySlot() {
    QFETCH(QString, failure);
    Session s(FourSlots());
    ClickListRow(s.window->SlotListBox, 1);
    const std::string temp = s.window->TempDir();
    QString error;
    std::optional<FileSizeLimit> limit;
    std::function<void(const QString&)> atStep;
    if (failure == QStringLiteral("temp folder missing")) {
      // rmdir removes nothing but an empty folder, so this also checks that no working files are
      // lying about beforehand.
      QVERIFY(::rmdir(temp.c_str()) == 0);
      // The working files are numbered from 0, so slot 1's file "0" is the first that cannot be
      // created. The final dot ends the sentence and is not part of the name.
      error = QStringLiteral("Invalid file name - ") + QString::fromStdString(temp) + QStringLiteral("0.");
    } else if (failure == QStringLiteral("working file gone")) {
      // The working copy of slot 4 vanishes once every slot has been extracted.
      atStep = [&](const QString& status) {
        // The text of the first import step comes when extracting and deleting are done, so the
        // file is there to be removed. It is "3" for slot 4, one less than the slot number.
        if (status == QStringLiteral("Importing savegame in slot number 1...")) ::unlink((temp + "3").c_str());
      };
      error = QStringLiteral("The specified file was not found.");
    } else {
      // Room for the working files (one record each) but not for the rebuilt savegame.
      atStep = [&](const QString& status) {
        // Set this late, the limit spares the extraction. Three records have to be written and one
        // record plus 100 bytes are allowed, so the write breaks off in the second record.
        if (status == QStringLiteral("Importing savegame in slot number 1...")) limit.emplace(SlotRecordSize + 100);
      };
      error = QStringLiteral("I/O error 27.");
    }
    // For the missing folder `atStep` is still empty and the log just records. The log is declared
    // after `limit`, which the callback refers to, and so is destroyed before it.
    StatusLog log(*s.window, atStep);
    s.window->DeleteMenu->trigger();
    limit.reset();

    QCOMPARE(s.dialogs.Errors(), QStringList{error});
    // All four slots are intact even when the rebuild breaks off, so the savegame must not be
    // touched until the new contents are complete.
    QCOMPARE(ByteDifference(ReadFile(s.savegame()), FourSlots()), QString());
    // The copy is kept once every working file is back; a delete that fails before keeps none.
    QCOMPARE(FolderEntries(s.dataFolder()), QStringList{"savedgames.ars"});
    QCOMPARE(ListEntries(s.window->SlotListBox), FourEntries());
    // "Ready..." would tell the player that the delete had finished.
    QVERIFY(!log.texts.contains(QStringLiteral("Ready...")));
  }

  // ---- backup ----

  void backupCopiesTheSavegame() {
    Session s(FourSlots());
    // The time in the name is the fixed clock's, in the same form as kButtonBackup.
    const std::string backup = s.savegame() + ".20200102-030405";
    QTest::mouseClick(s.window->BackupButton, Qt::LeftButton);

    const QString information = QStringLiteral("information: Information | The savegame has been backuped to \r\n") +
                                QString::fromStdString(backup);
    QCOMPARE(DescribeDialogs(s.dialogs.shown), QStringList{information});
    QCOMPARE(ByteDifference(ReadFile(backup), FourSlots()), QString());

    // A second backup within the same second replaces the first.
    const Bytes fiveSlots = JoinBytes({FourSlots(), Record(5)});
    // The savegame differs the second time, so the backup's bytes show whether it was really
    // replaced.
    WriteFile(s.savegame(), fiveSlots);
    QTest::mouseClick(s.window->BackupButton, Qt::LeftButton);
    QCOMPARE(DescribeDialogs(s.dialogs.shown), (QStringList{information, information}));
    QCOMPARE(ByteDifference(ReadFile(backup), fiveSlots), QString());
    // A backup changes nothing, so no automatic copy is made for it.
    QCOMPARE(FolderEntries(s.dataFolder()), (QStringList{"savedgames.ars", kButtonBackup}));
    QCOMPARE(ByteDifference(ReadFile(s.savegame()), fiveSlots), QString());
  }

  void backupThatFailsShowsWhy_data() {
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("files");
    // The file list tells the two failures apart: here the savegame itself is gone, and the backup
    // attempt must not create one.
    QTest::newRow("savegame missing") << "savegame missing" << "The specified file was not found."
                                      << QStringList{kButtonBackup};
    QTest::newRow("file size limit") << "file size limit" << "I/O error 27."
                                     << QStringList{"savedgames.ars", kButtonBackup};
  }
  void backupThatFailsShowsWhy() {
    QFETCH(QString, failure);
    QFETCH(QString, error);
    QFETCH(QStringList, files);
    Session s(FourSlots());
    // An older file of the backup's name stays whole.
    const std::string backup = s.savegame() + ".20200102-030405";
    // Written before the limit is set, and with other contents than the savegame, so a damaged or
    // replaced backup would be noticed.
    WriteFile(backup, Record(5));
    std::optional<FileSizeLimit> limit;
    if (failure == QStringLiteral("savegame missing")) {
      QVERIFY(::unlink(s.savegame().c_str()) == 0);
    } else {
      // Half of the four-slot savegame fits, so the copy fails midway and not at its first byte.
      limit.emplace(2 * SlotRecordSize);
    }
    QTest::mouseClick(s.window->BackupButton, Qt::LeftButton);
    limit.reset();

    // The error is the one dialog shown; the message that the savegame was backed up must not
    // appear as well.
    QCOMPARE(DescribeDialogs(s.dialogs.shown), QStringList{s.errorLine(error)});
    QCOMPARE(ByteDifference(ReadFile(backup), Record(5)), QString());
    // No partly written file may be left in the data folder.
    QCOMPARE(FolderEntries(s.dataFolder()), files);
  }

  // ---- the automatic copy before the first change ----

  void automaticCopyBeforeTheFirstChangeOnly_data() {
    QTest::addColumn<QString>("change");
    QTest::newRow("patch") << "patch";
    QTest::newRow("rename") << "rename";
    QTest::newRow("import") << "import";
    // A delete keeps a copy of its own before each delete (the editor's delete question tests).
  }
  void automaticCopyBeforeTheFirstChangeOnly() {
    QFETCH(QString, change);
    // With a clock that stands still, a second copy would take the first one's name and the folder
    // listing could not reveal it.
    Session s(FourSlots(), AdvancingClock());
    const std::string incoming = s.exchange() + "/incoming.sw2";
    WriteFile(incoming, Record(5));
    // The n-th change of the kind, each one changing the file.
    const auto makeChange = [&](int n) {
      if (change == QStringLiteral("patch")) {
        // Row n, so the first change hits slot 2 and the second slot 3. Each call works on a slot
        // not changed yet and is sure to alter the file.
        ClickListRow(s.window->SlotListBox, n);
        // No field is edited first: patching a fixture slot changes its bytes by itself, as the
        // comparison with FourSlots() below confirms.
        QTest::mouseClick(s.window->PatchBtn, Qt::LeftButton);
      } else if (change == QStringLiteral("rename")) {
        ClickListRow(s.window->SlotListBox, n);
        // Each rename takes its name from n, "Zed 1" and then "Zed 2".
        s.dialogs.inputAnswers.push_back(QStringLiteral("Zed %1").arg(n));
        s.window->RenamePlayerMenu->trigger();
      } else if (change == QStringLiteral("import")) {
        // The same file is imported each time; the savegame still changes because it grows by one
        // record.
        s.dialogs.fileAnswers.push_back(QString::fromStdString(incoming));
        s.window->ImportMenu->trigger();
      } else {
        ClickListRow(s.window->SlotListBox, n);
        s.window->DeleteMenu->trigger();
      }
    };

    makeChange(1);
    QCOMPARE(s.dialogs.Errors(), QStringList());
    const Bytes afterFirst = ReadFile(s.savegame());
    // A change that altered nothing would make the rest of the test meaningless, so this is
    // checked first.
    QVERIFY(ByteDifference(afterFirst, FourSlots()) != QString());
    // The name ends in 030405, the clock's first reading, so nothing may read the clock before
    // this copy is named.
    QCOMPARE(FolderEntries(s.dataFolder()), (QStringList{"savedgames.ars", kAutoCopy}));
    // The copy holds the state before the change, so it has to be made before the savegame is
    // written.
    QCOMPARE(ByteDifference(ReadFile(s.dataFolder() + "/" + kAutoCopy.toStdString()), FourSlots()), QString());

    // The clock has moved on, so a second copy would carry a name of its own.
    makeChange(2);
    QCOMPARE(s.dialogs.Errors(), QStringList());
    // Shows that the second change took place, so the missing second copy is not due to a change
    // that failed.
    QVERIFY(ByteDifference(ReadFile(s.savegame()), afterFirst) != QString());
    QCOMPARE(FolderEntries(s.dataFolder()), (QStringList{"savedgames.ars", kAutoCopy}));
    QCOMPARE(ByteDifference(ReadFile(s.dataFolder() + "/" + kAutoCopy.toStdString()), FourSlots()), QString());
  }

  void automaticCopiesNeverRemoveButtonBackups() {
    Session s(FourSlots());
    const std::string data = s.dataFolder() + "/";
    // Ten automatic copies from earlier runs a day apart, two button backups and a file the user named.
    for (int i = 0; i < 10; ++i) {
      // i + 1 is padded to two digits, which gives the dates 20190101 to 20190110. The oldest is
      // therefore the one written with i = 0.
      WriteFile(data + QStringLiteral("savedgames.ars.auto-201901%1-000000").arg(i + 1, 2, 10, QLatin1Char('0')).toStdString(), Bytes{static_cast<std::uint8_t>(i)});
    }
    // The first two are as old as the oldest automatic copy but lack "auto-"; the last has "auto-"
    // but no time after it. Age or prefix alone must not be enough to remove a file.
    const QStringList kept{"savedgames.ars.20190101-000000", "savedgames.ars.20190101-000001", "savedgames.ars.auto-mine"};
    for (const QString& name : kept) WriteFile(data + name.toStdString(), Record(5));

    // The backup comes before the rename, so it holds the same four slots as the automatic copy
    // the rename makes.
    QTest::mouseClick(s.window->BackupButton, Qt::LeftButton);
    ClickListRow(s.window->SlotListBox, 1);
    s.dialogs.inputAnswers.push_back(QStringLiteral("Zed"));
    s.window->RenamePlayerMenu->trigger();
    QCOMPARE(s.dialogs.Errors(), QStringList());

    // The oldest automatic copy made room for this run's; nothing else went.
    QStringList expected = kept;
    expected << "savedgames.ars" << kButtonBackup << kAutoCopy;
    // Starts at 1 because the copy of 20190101 is the one removed. Nine old copies and this run's
    // make ten again.
    for (int i = 1; i < 10; ++i) expected << QStringLiteral("savedgames.ars.auto-201901%1-000000").arg(i + 1, 2, 10, QLatin1Char('0'));
    expected.sort();
    QCOMPARE(FolderEntries(s.dataFolder()), expected);
    // Being listed is not enough; the contents must be untouched too.
    for (const QString& name : kept) QCOMPARE(ByteDifference(ReadFile(data + name.toStdString()), Record(5)), QString());
    QCOMPARE(ByteDifference(ReadFile(data + kButtonBackup.toStdString()), FourSlots()), QString());
    QCOMPARE(ByteDifference(ReadFile(data + kAutoCopy.toStdString()), FourSlots()), QString());
  }

  // ---- rename ----

  void renamePlayer_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QByteArray>("stored");  // the 11 bytes at offsets 4 to 14
    QTest::addColumn<QString>("listed");
    // The length is passed because the zeros are part of the field: without it the array would end
    // after "Max". The unused bytes of a stored name are zero, so nothing of "Carol" may remain.
    QTest::newRow("blanks around") << "  Max  " << QByteArray("Max\0\0\0\0\0\0\0\0", 11) << "Max";
    QTest::newRow("control characters around") << "\t\r\n\x01Max\x1f " << QByteArray("Max\0\0\0\0\0\0\0\0", 11) << "Max";
    QTest::newRow("inner blank kept") << "Mad Max" << QByteArray("Mad Max\0\0\0\0", 11) << "Mad Max";
    // Eleven characters fill the field, leaving no room for a closing zero, and the list must
    // still show exactly these.
    QTest::newRow("exactly 11 characters") << "Elevenchars" << QByteArray("Elevenchars", 11) << "Elevenchars";
    // The length is judged after trimming; the answer as typed has 15 characters.
    QTest::newRow("11 characters after trimming") << "  Elevenchars \t" << QByteArray("Elevenchars", 11) << "Elevenchars";
    QTest::newRow("one byte per Latin-1 character") << QString::fromUtf8("Zo\u00e9") << QByteArray("Zo\xe9\0\0\0\0\0\0\0\0", 11)
                                                    << QString::fromUtf8("Zo\u00e9");
    // The stored bytes are Windows-1252, where the euro sign is 0x80 and the S with caron 0x8A.
    // Latin-1 has neither letter, so this row tells the two encodings apart.
    QTest::newRow("Windows-1252 letters") << QString::fromUtf8("\u20acuro \u0160") << QByteArray("\x80uro \x8a\0\0\0\0\0", 11)
                                          << QString::fromUtf8("\u20acuro \u0160");
  }
  void renamePlayer() {
    QFETCH(QString, answer);
    QFETCH(QByteArray, stored);
    QFETCH(QString, listed);
    Session s(FourSlots());
    ClickListRow(s.window->SlotListBox, 2);
    s.dialogs.inputAnswers.push_back(answer);
    s.window->RenamePlayerMenu->trigger();

    QCOMPARE(DescribeDialogs(s.dialogs.shown),
             QStringList{QStringLiteral("input: Enter new name for player (11ch max) | Player Name:")});
    Bytes expected = FourSlots();
    // Skips two records to reach slot 3 and then PlayerName bytes into it. The rest of `expected`
    // stays as it was, so a rename that touched any other byte would fail.
    std::copy(stored.begin(), stored.end(), expected.begin() + 2 * SlotRecordSize + PlayerName);
    QCOMPARE(ByteDifference(ReadFile(s.savegame()), expected), QString());
    QCOMPARE(ListEntries(s.window->SlotListBox),
             (QStringList{"Slot 1 > Alice", "Slot 2 > Bob", QStringLiteral("Slot 3 > ") + listed, "Slot 4 > Dave"}));
    // The renamed slot stays selected and loaded.
    QCOMPARE(s.window->SlotListBox->selectedIndex(), 2);
    QCOMPARE(s.window->CurrentSlot(), 3);
    QCOMPARE(s.window->MoneyComboBox->currentText(), QStringLiteral("3000"));
  }

  void renameRefused_data() {
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("message");  // empty: none
    QTest::newRow("12 characters") << false << "TwelveCharsX" << "Name is too long!";
    // Trimming takes away the blank and the tab, and 12 characters are still one too many.
    QTest::newRow("12 characters after trimming") << false << " TwelveCharsX\t" << "Name is too long!";
    QTest::newRow("blanks only") << false << "   " << "Empty name entered, please type one";
    QTest::newRow("nothing typed") << false << "" << "Empty name entered, please type one";
    // This letter has no place in Windows-1252. The name is refused with the letter named, and no
    // substitute is stored.
    QTest::newRow("a letter the game cannot store") << false << QString::fromUtf8("\u0141ukasz")
                                                    << QString::fromUtf8("The game cannot store the letter \u0141 (U+0141) in a name.");
    QTest::newRow("cancel") << true << "" << "";
  }
  void renameRefused() {
    QFETCH(bool, cancel);
    QFETCH(QString, answer);
    QFETCH(QString, message);
    Session s(FourSlots());
    ClickListRow(s.window->SlotListBox, 2);
    // An empty queue means that the box is cancelled, which differs from an empty answer: that one
    // is refused with a message.
    if (!cancel) s.dialogs.inputAnswers.push_back(answer);
    s.window->RenamePlayerMenu->trigger();

    const QString input = QStringLiteral("input: Enter new name for player (11ch max) | Player Name:");
    QStringList dialogs{input};
    // After a refusal the box opens again (and is cancelled here).
    if (!message.isEmpty()) dialogs << QStringLiteral("message: ") + s.window->ApplicationTitle() + QStringLiteral(" | ") + message << input;
    QCOMPARE(DescribeDialogs(s.dialogs.shown), dialogs);
    QCOMPARE(ByteDifference(ReadFile(s.savegame()), FourSlots()), QString());
    // A refused or cancelled rename is no change, so it keeps no automatic copy.
    QCOMPARE(FolderEntries(s.dataFolder()), QStringList{"savedgames.ars"});
    // The list was not rebuilt: slot 3 stays selected and loaded.
    QCOMPARE(s.window->SlotListBox->selectedIndex(), 2);
    QCOMPARE(s.window->CurrentSlot(), 3);
    QCOMPARE(s.window->MoneyComboBox->currentText(), QStringLiteral("3000"));
  }
};

}  // namespace sw2::test

// The test class is defined in this source file, so the code moc generates for it is included
// below, where the class is complete.
SW2_WINDOW_TEST_MAIN(sw2::test::SlotCommandsTest)
#include "slot_commands_test.moc"
