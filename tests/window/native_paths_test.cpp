// File names are the system's bytes from end to end: a game folder and an editor folder whose
// names are not UTF-8 (Latin-1 "café", bytes 63 61 66 E9) are picked, stored in config.ini,
// read back and used by every command, byte for byte.
#include <sys/stat.h>

#include <QByteArray>
#include <QFile>
#include <QTest>
#include <QUrl>
#include <filesystem>

#include "savegame/slot_record.h"
#include "window/action_button.h"
#include "window/completing_combo_box.h"
#include "window/native_path.h"
#include "window/popup_list_box.h"
#include "window/status_panels.h"
#include "window_test_support.h"

namespace sw2::test {
namespace {


// The file: URL a desktop's own file dialog gives for `path`, every byte outside the plain
// characters percent-encoded.
QUrl FileUrl(const std::string& path) {
  return QUrl::fromEncoded("file://" + QByteArray::fromStdString(path).toPercentEncoding("/"));
}

}  // namespace

class NativePathsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void bytesSurviveTheTripThroughText_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("utf8");  // well-formed UTF-8: the text is what Qt itself reads
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("plain") << QByteArray("/games/carma2/") << true;
    QTest::newRow("UTF-8 cafe") << QByteArray("/games/caf\xC3\xA9/") << true;
    QTest::newRow("four-byte character") << QByteArray("/x/\xF0\x9F\x98\x80/") << true;
    // U+10080: its second UTF-16 half is U+DC80, which alone would stand for the byte 80.
    QTest::newRow("four-byte character, then a stray byte") << QByteArray("\xF0\x90\x82\x80\xE9") << false;
    QTest::newRow("Latin-1 cafe") << QByteArray("/games/caf\xE9/") << false;
    QTest::newRow("Latin-1 before a UTF-8 lead byte") << QByteArray("\xE9\xC3\xA9") << false;
    QTest::newRow("overlong slash") << QByteArray("/a\xC0\xAF" "b") << false;
    QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80") << false;
    QTest::newRow("encoded low surrogate, as the escape itself") << QByteArray("\xED\xB3\xA9") << false;
    QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << false;
    QTest::newRow("cut short") << QByteArray("caf\xC3") << false;
    QTest::newRow("lone continuation and FF") << QByteArray("\x80\xFF") << false;
  }
  void bytesSurviveTheTripThroughText() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, utf8);
    const std::string path = bytes.toStdString();
    const QString text = PathText(path);
    QCOMPARE(QByteArray::fromStdString(PathBytes(text)), bytes);
    if (utf8) {
      QCOMPARE(text, QFile::decodeName(bytes));
      QCOMPARE(QByteArray::fromStdString(PathBytes(QFile::decodeName(bytes))), bytes);
    } else {
      QVERIFY(QFile::encodeName(QFile::decodeName(bytes)) != bytes);  // why Qt's own pair will not do
      QCOMPARE(PathForDisplay(path), QFile::decodeName(bytes));
    }
    // A desktop's dialog hands such a name over as a URL; the bytes come through that too.
    QCOMPARE(QByteArray::fromStdString(LocalPathOfUrl(FileUrl("/dir/" + path))), "/dir/" + bytes);
  }

  void textWithoutBytesOfItsOwnIsUtf8() {
    QCOMPARE(QByteArray::fromStdString(PathBytes(QString::fromUtf8("caf\xC3\xA9"))), QByteArray("caf\xC3\xA9"));
    // A lone surrogate that stands for no byte has no UTF-8 form: it becomes U+FFFD.
    QCOMPARE(QByteArray::fromStdString(PathBytes(QString(QChar(0xD800)) + u'x')), QByteArray("\xEF\xBF\xBDx"));
    QCOMPARE(QByteArray::fromStdString(LocalPathOfUrl(QUrl::fromLocalFile(QString::fromUtf8("/a b/x#y\xC3\xA9.exe")))),
             QByteArray("/a b/x#y\xC3\xA9.exe"));
  }

  // The editor in a folder named in Latin-1, the game in another: the game folder is picked
  // through the dialog, stored, and every command reaches the files by their bytes.
  void latin1FoldersWorkEndToEnd() {
    ScratchDir root;
    const std::string latin = root / "caf\xE9/";
    const std::string exe = latin + "exe/";
    const std::string game = latin + "jeu \xE9t\xE9/";
    for (const std::string& folder : {latin, exe, game, game + "data/", exe + "exchange/"}) {
      QVERIFY2(::mkdir(folder.c_str(), 0777) == 0, folder.c_str());
    }
    WriteFile(game + "carma2.exe", {});
    WriteFile(game + "data/savedgames.ars", PlayerSavegame(2));

    QList<QByteArray> launched;
    ScriptedDialogs dialogs;
    // What the program's file dialog answers when a desktop's dialog picked the game.
    dialogs.fileAnswers.push_back(PathText(LocalPathOfUrl(FileUrl(game + "carma2.exe"))));
    FormServices services;
    services.dialogs = &dialogs;
    services.editor.startProgram = [&](const ProgramStart& start) {
      launched << QByteArray::fromStdString(start.file) << QByteArray::fromStdString(start.workingFolder);
      return 42;
    };
    services.editor.environment = FakeEnvironment({});  // no home: portable, and no installed game found
    services.editor.clock = FixedTime;
    services.editor.executableFolder = exe;
    auto window = std::make_unique<TFormMain>(services);
    QVERIFY(QTest::qWaitFor([&] { return !window->StartTimer->isActive(); }, 5000));

    QCOMPARE(dialogs.Errors(), QStringList());
    QCOMPARE(QByteArray::fromStdString(window->GamePath()), QByteArray::fromStdString(game));
    const Bytes config = ReadFile(exe + "config.ini");
    QCOMPARE(QByteArray(reinterpret_cast<const char*>(config.data()), static_cast<qsizetype>(config.size())),
             QByteArray::fromStdString("[General]\nPath=" + game + "\n"));
    QCOMPARE(ListEntries(window->SlotListBox), (QStringList{"Slot 1 > Alice", "Slot 2 > Bob"}));
    QCOMPARE(window->StatusBar->panelText(1), QFile::decodeName(QByteArray::fromStdString(game + "data/savedgames.ars")));

    // Patch, export into the editor's exchange folder, import back, start the game.
    window->MoneyComboBox->setEditText(QStringLiteral("4242"));
    QTest::mouseClick(window->PatchBtn, Qt::LeftButton);
    QCOMPARE(dialogs.Errors(), QStringList());
    const Bytes afterPatch = ReadFile(game + "data/savedgames.ars");
    QCOMPARE(Bytes(afterPatch.begin() + Money, afterPatch.begin() + Money + 4), (Bytes{0x92, 0x10, 0, 0}));  // 4242

    ClickListRow(window->SlotListBox, 1);
    dialogs.shown.clear();
    QTest::mouseClick(window->ExportCurrentSlotBtn, Qt::LeftButton);  // no answer: cancelled
    QCOMPARE(dialogs.shown.size(), std::size_t{1});
    QCOMPARE(QByteArray::fromStdString(PathBytes(dialogs.shown[0].folder)), QByteArray::fromStdString(exe + "exchange"));
    dialogs.fileAnswers.push_back(dialogs.shown[0].folder + QStringLiteral("/Slot-2.sw2"));
    QTest::mouseClick(window->ExportCurrentSlotBtn, Qt::LeftButton);
    QCOMPARE(dialogs.Errors(), QStringList());
    QCOMPARE(ByteDifference(ReadFile(exe + "exchange/Slot-2.sw2"), PlayerRecord(2)), QString());

    dialogs.fileAnswers.push_back(dialogs.shown[0].folder + QStringLiteral("/Slot-2.sw2"));
    QTest::mouseClick(window->ImportSlotBtn, Qt::LeftButton);
    QCOMPARE(dialogs.Errors(), QStringList());
    QCOMPARE(window->SlotListBox->count(), 3);
    const Bytes saved = ReadFile(game + "data/savedgames.ars");
    QCOMPARE(ByteDifference(Bytes(saved.begin() + 2 * SlotRecordSize, saved.end()), PlayerRecord(2)), QString());

    QTest::mouseClick(window->StartCarmageddonBtn, Qt::LeftButton);
    QCOMPARE(dialogs.Errors(), QStringList());
    QCOMPARE(launched, (QList<QByteArray>{QByteArray::fromStdString(game + "carma2.exe"), QByteArray::fromStdString(game)}));

    // The next start reads the folder back from config.ini and asks nothing.
    window.reset();
    ScriptedDialogs again;
    services.dialogs = &again;
    window = std::make_unique<TFormMain>(services);
    QVERIFY(QTest::qWaitFor([&] { return !window->StartTimer->isActive(); }, 5000));
    QCOMPARE(again.shown.size(), std::size_t{0});
    QCOMPARE(QByteArray::fromStdString(window->GamePath()), QByteArray::fromStdString(game));
    QCOMPARE(window->SlotListBox->count(), 3);
  }
};

}  // namespace sw2::test

SW2_WINDOW_TEST_MAIN(sw2::test::NativePathsTest)
#include "native_paths_test.moc"
