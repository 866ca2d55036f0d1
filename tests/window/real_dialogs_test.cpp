// The program's own dialogs, not the scripted stand-in: the file dialogs, the input box, the
// message and error boxes and the exit splash are opened for real on the offscreen platform
// and driven as the user drives them, by keys and clicks, while the command waits for them.
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QAbstractButton>
#include <QMessageBox>
#include <QTableWidget>
#include <QPointer>
#include <QSettings>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <deque>
#include <functional>

#include "window/action_button.h"
#include "window/completing_combo_box.h"
#include "window/qt_editor_dialogs.h"
#include "window/form_exit_splash.h"
#include "window/popup_list_box.h"
#include "window/restore_dialog.h"
#include "window/status_panels.h"
#include "window_test_support.h"

namespace sw2::test {
namespace {


// Steps for the modal windows the next commands open, one step per window, in order. A step
// runs as soon as its window is up, inside the command that waits for it. A window that
// appears with no step left for it is noted and closed; a window still open long after its
// step ran is noted and closed too. So a failing step never leaves a test waiting.
class ModalScript : public QObject {
 public:
  ModalScript() {
    poll_.setInterval(10);
    connect(&poll_, &QTimer::timeout, this, [this] { Poll(); });
    poll_.start();
  }

  void Then(std::function<void(QWidget*)> step) { steps_.push_back(std::move(step)); }
  bool Done() const { return steps_.empty(); }

  // "<kind>: <title> | <text>" of each window that came with no step for it, or stayed open.
  QStringList unexpected;

 private:
  static QString Describe(QWidget* window) {
    QString text;
    if (auto* box = qobject_cast<QMessageBox*>(window)) text = box->text();
    return QString::fromLatin1(window->metaObject()->className()) + QStringLiteral(": ") + window->windowTitle() +
           QStringLiteral(" | ") + text;
  }

  static void Close(QWidget* window) {
    if (auto* dialog = qobject_cast<QDialog*>(window)) {
      dialog->done(QDialog::Rejected);
    } else {
      window->close();
    }
  }

  void Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal == current_) {
      if (++ticksOpen_ > 800) {  // 8 seconds
        unexpected.append(QStringLiteral("left open: ") + Describe(modal));
        Close(modal);
      }
      return;
    }
    if (!modal || !modal->isVisible()) return;
    if (steps_.empty()) {
      unexpected.append(Describe(modal));
      Close(modal);
      return;
    }
    current_ = modal;
    ticksOpen_ = 0;
    const std::function<void(QWidget*)> step = std::move(steps_.front());
    steps_.pop_front();
    step(modal);
  }

  QTimer poll_;
  std::deque<std::function<void(QWidget*)>> steps_;
  QPointer<QWidget> current_;
  int ticksOpen_ = 0;
};

// The names the file dialog lists in its current folder.
QStringList ListedNames(QFileDialog* dialog) {
  QStringList names;
  auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
  if (!view) return {QStringLiteral("<no list>")};
  const QModelIndex root = view->rootIndex();
  for (int row = 0; row < view->model()->rowCount(root); ++row) names.append(view->model()->index(row, 0, root).data().toString());
  names.sort();
  return names;
}

// The listing once `settled` holds for it (the dialog lists a folder in the background), or as
// it stands after five seconds.
QStringList ListingWhen(QFileDialog* dialog, const std::function<bool(const QStringList&)>& settled) {
  QStringList names;
  static_cast<void>(QTest::qWaitFor(
      [&] {
        names = ListedNames(dialog);
        return settled(names);
      },
      5000));
  return names;
}

auto Count(qsizetype n) {
  return [n](const QStringList& names) { return names.size() == n; };
}
auto Exactly(const QStringList& expected) {
  return [expected](const QStringList& names) { return names == expected; };
}

// The dialog's name field, without its list of completions: that list pops up whenever the
// dialog has read a folder, taking the activation at moments of its own. Typing and Enter
// work the same without it.
QLineEdit* NameField(QFileDialog* dialog) {
  auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  if (field) field->setCompleter(nullptr);
  return field;
}

// A step for a file dialog: `step` gets the dialog and its name field.
std::function<void(QWidget*)> OnFileDialog(std::function<void(QFileDialog*, QLineEdit*)> step) {
  return [step = std::move(step)](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    QVERIFY2(dialog, "no file dialog came");
    QLineEdit* name = NameField(dialog);
    QVERIFY2(name, "the file dialog has no name field");
    step(dialog, name);
  };
}

// Types `text` over the whole of `field` and confirms it with Enter, as the user does: into
// the focused field of the active dialog (the file dialog follows typing only then).
void TypeAndEnter(QLineEdit* field, const QString& text) {
  field->window()->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(field->window()));
  field->setFocus();
  QTRY_VERIFY(field->hasFocus());
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Backspace);
  QTest::keyClicks(field, text);
  QTest::keyClick(field, Qt::Key_Return);
}

// A window on a scratch installation whose dialogs are the program's own.
struct RealSession {
  explicit RealSession(const Bytes& savegame, bool configured = true) {
    if (configured) installation.PointConfigAtGame();
    WriteFile(installation.savegame(), savegame);
    ::mkdir(exchange().c_str(), 0777);
    FormServices services;
    services.dialogs = &dialogs;
    services.editor.startProgram = PretendStarted;
    services.editor.environment = FakeEnvironment({});  // no home: portable, and no installed game found
    services.editor.clock = FixedTime;
    services.editor.executableFolder = installation.exeFolder();
    window = std::make_unique<TFormMain>(services);
  }
  bool Started() { return QTest::qWaitFor([&] { return !window->StartTimer->isActive(); }, 15000); }
  bool Activated() {
    window->activateWindow();
    return QTest::qWaitForWindowActive(window.get());
  }
  std::string exchange() const { return installation.exeFolder() + "exchange"; }

  Installation installation;
  QtEditorDialogs dialogs;
  ModalScript script;
  std::unique_ptr<TFormMain> window;
};

}  // namespace

class RealDialogsTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void initTestCase() {
    // The file dialog keeps its history in the user's settings: keep those of this run apart.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QString::fromStdString(settings_.path()));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(settings_.path()));
  }

  // ---- the slot file dialog ----

  void importDialogTakesWildcardsAsFilters() {
    RealSession s(PlayerSavegame(4));
    QVERIFY(s.Started());
    for (const char* name : {"Slot-1.sw2", "incoming.sw2", "old.bak", "notes.txt"}) WriteFile(s.exchange() + "/" + name, PlayerRecord(5));

    QStringList listedFirst, listedAfterBak, listedAfterBoth;
    bool openAfterOwnName = false, openAfterBak = false;
    QString proposed, folder;
    s.script.Then(OnFileDialog([&](QFileDialog* dialog, QLineEdit* name) {
      folder = dialog->directory().absolutePath();
      proposed = name->text();
      listedFirst = ListingWhen(dialog, Count(2));
      // Its own proposal, confirmed as it stands, is a filter and no file to import.
      QTest::keyClick(name, Qt::Key_Return);
      openAfterOwnName = dialog->isVisible();
      TypeAndEnter(name, QStringLiteral("*.bak"));
      openAfterBak = dialog->isVisible();
      listedAfterBak = ListingWhen(dialog, Exactly({"old.bak"}));
      TypeAndEnter(name, QStringLiteral("*.txt;?ld.bak"));
      listedAfterBoth = ListingWhen(dialog, Count(2));
      TypeAndEnter(name, QStringLiteral("incoming.sw2"));
    }));
    QTest::mouseClick(s.window->ImportSlotBtn, Qt::LeftButton);

    QVERIFY2(s.script.unexpected.isEmpty(), qPrintable(s.script.unexpected.join(QStringLiteral("; "))));
    QVERIFY(s.script.Done());
    QCOMPARE(proposed, QStringLiteral("*.sw2"));
    QCOMPARE(folder, QString::fromStdString(s.exchange()));
    QCOMPARE(listedFirst, (QStringList{"Slot-1.sw2", "incoming.sw2"}));
    QVERIFY(openAfterOwnName);
    QVERIFY(openAfterBak);
    QCOMPARE(listedAfterBak, QStringList{"old.bak"});
    QCOMPARE(listedAfterBoth, (QStringList{"notes.txt", "old.bak"}));
    QCOMPARE(ByteDifference(ReadFile(s.installation.savegame()), JoinBytes({PlayerSavegame(4), PlayerRecord(5)})), QString());
    QCOMPARE(ListEntries(s.window->SlotListBox).last(), QStringLiteral("Slot 5 > Eve"));
  }

  void exportDialogTakesWildcardsAsFilters() {
    RealSession s(PlayerSavegame(4));
    QVERIFY(s.Started());
    ::mkdir((s.exchange() + "/old").c_str(), 0777);
    WriteFile(s.exchange() + "/old/one.bak", PlayerRecord(5));
    WriteFile(s.exchange() + "/old/two.sw2", PlayerRecord(5));
    ClickListRow(s.window->SlotListBox, 1);

    QString proposed, folderAfterPattern;
    QStringList listed;
    bool openAfterPattern = false;
    s.script.Then(OnFileDialog([&](QFileDialog* dialog, QLineEdit* name) {
      proposed = name->text();
      // A folder before the pattern is gone to first.
      TypeAndEnter(name, QStringLiteral("old/*.bak"));
      openAfterPattern = dialog->isVisible();
      folderAfterPattern = dialog->directory().absolutePath();
      listed = ListingWhen(dialog, Exactly({"one.bak"}));
      TypeAndEnter(name, QStringLiteral("mine"));
    }));
    QTest::mouseClick(s.window->ExportCurrentSlotBtn, Qt::LeftButton);

    QVERIFY2(s.script.unexpected.isEmpty(), qPrintable(s.script.unexpected.join(QStringLiteral("; "))));
    QCOMPARE(proposed, QStringLiteral("Slot-2.sw2"));
    QVERIFY(openAfterPattern);
    QCOMPARE(folderAfterPattern, QString::fromStdString(s.exchange() + "/old"));
    QCOMPARE(listed, QStringList{"one.bak"});
    QCOMPARE(ByteDifference(ReadFile(s.exchange() + "/old/mine.sw2"), PlayerRecord(2)), QString());
  }

  // ---- the game folder dialog ----

  void gameFolderDialogCancelledThenAnswered() {
    RealSession s(PlayerSavegame(4), /*configured=*/false);
    WriteFile(s.installation.gameFolder() + "setup.exe", {});
    WriteFile(s.installation.gameFolder() + "readme.txt", {});
    QString title;
    s.script.Then([&](QWidget* modal) {
      title = modal->windowTitle();
      QTest::keyClick(modal, Qt::Key_Escape);
    });
    QVERIFY(s.Started());
    QVERIFY(s.script.Done());
    QCOMPARE(title, QStringLiteral("Path to your Carma2.exe (no game install was found)"));
    QCOMPARE(s.window->StatusBar->panelText(0), QStringLiteral("No game folder chosen"));
    QCOMPARE(s.window->SlotListBox->count(), 0);
    QVERIFY(!FileExists(s.installation.exeFolder() + "config.ini"));

    // "Refresh all" asks again. A pattern there filters too; then the game is picked.
    QStringList listed;
    bool openAfterPattern = false;
    s.script.Then(OnFileDialog([&](QFileDialog* dialog, QLineEdit* name) {
      dialog->setDirectory(QString::fromStdString(s.installation.gameFolder()));
      TypeAndEnter(name, QStringLiteral("*.exe"));
      openAfterPattern = dialog->isVisible();
      listed = ListingWhen(dialog, Count(3));
      TypeAndEnter(name, QString::fromStdString(s.installation.gameFolder() + "carma2.exe"));
    }));
    QTest::mouseClick(s.window->RefreshBtn, Qt::LeftButton);

    QVERIFY2(s.script.unexpected.isEmpty(), qPrintable(s.script.unexpected.join(QStringLiteral("; "))));
    QVERIFY(openAfterPattern);
    QCOMPARE(listed, (QStringList{"carma2.exe", "data", "setup.exe"}));  // folders stay in sight
    QCOMPARE(QString::fromStdString(s.window->GamePath()), QString::fromStdString(s.installation.gameFolder()));
    QCOMPARE(QString::fromLatin1(ReadFile(s.installation.exeFolder() + "config.ini")),
             QStringLiteral("[General]\nPath=") + QString::fromStdString(s.installation.gameFolder()) + QStringLiteral("\n"));
    QCOMPARE(s.window->SlotListBox->count(), 4);
    QCOMPARE(s.window->StatusBar->panelText(0), QStringLiteral("Refreshed: 4 slots"));
  }

  // ---- the input box ----

  void inputBoxRenamesOrCancels() {
    RealSession s(PlayerSavegame(4));
    QVERIFY(s.Started());
    ClickListRow(s.window->SlotListBox, 2);
    QString caption, prompt;
    s.script.Then([&](QWidget* modal) {
      auto* box = qobject_cast<QInputDialog*>(modal);
      QVERIFY(box);
      caption = box->windowTitle();
      prompt = box->labelText();
      auto* field = box->findChild<QLineEdit*>();
      QVERIFY(field);
      QTest::keyClicks(field, QStringLiteral("  Max  "));
      QTest::keyClick(field, Qt::Key_Return);
    });
    s.window->RenamePlayerMenu->trigger();

    QVERIFY2(s.script.unexpected.isEmpty(), qPrintable(s.script.unexpected.join(QStringLiteral("; "))));
    QCOMPARE(caption, QStringLiteral("Enter new name for player (11ch max)"));
    QCOMPARE(prompt, QStringLiteral("Player Name:"));
    Bytes expected = PlayerSavegame(4);
    const char name[11] = {'M', 'a', 'x'};
    std::copy(std::begin(name), std::end(name), expected.begin() + 2 * SlotRecordSize + PlayerName);
    QCOMPARE(ByteDifference(ReadFile(s.installation.savegame()), expected), QString());
    QCOMPARE(ListEntries(s.window->SlotListBox).at(2), QStringLiteral("Slot 3 > Max"));

    // Escape cancels: nothing is written.
    ClickListRow(s.window->SlotListBox, 1);
    s.script.Then([&](QWidget* modal) {
      QTest::keyClicks(modal->findChild<QLineEdit*>(), QStringLiteral("Zed"));
      QTest::keyClick(modal, Qt::Key_Escape);
    });
    s.window->RenamePlayerMenu->trigger();
    QVERIFY2(s.script.unexpected.isEmpty(), qPrintable(s.script.unexpected.join(QStringLiteral("; "))));
    QVERIFY(s.script.Done());
    QCOMPARE(ByteDifference(ReadFile(s.installation.savegame()), expected), QString());
  }

  // ---- the message and error boxes ----

  void messageBoxTellsToSelectASlot() {
    RealSession s(PlayerSavegame(4));
    QVERIFY(s.Started());
    s.window->SlotListBox->clearSelection();
    QString text, title;
    QMessageBox::Icon icon = QMessageBox::Critical;
    s.script.Then([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      QVERIFY(box);
      text = box->text();
      title = box->windowTitle();
      icon = box->icon();
      QTest::keyClick(box, Qt::Key_Return);
    });
    QTest::mouseClick(s.window->ExportCurrentSlotBtn, Qt::LeftButton);

    QVERIFY2(s.script.unexpected.isEmpty(), qPrintable(s.script.unexpected.join(QStringLiteral("; "))));
    QVERIFY(s.script.Done());
    QCOMPARE(text, QStringLiteral("Select a slot first."));
    QCOMPARE(title, s.window->ApplicationTitle());
    QCOMPARE(icon, QMessageBox::NoIcon);
    QCOMPARE(FolderEntries(s.exchange()), QStringList());
  }

  void errorBoxThenTheWrongBoxHasTheFocus() {
    RealSession s(PlayerSavegame(4));
    QVERIFY(s.Started());
    QVERIFY(s.Activated());
    CompletingComboBox* money = s.window->MoneyComboBox;
    money->lineEdit()->selectAll();
    QTest::keyClicks(money, QStringLiteral("12x"));
    s.window->SlotListBox->setFocus();
    QTRY_VERIFY(s.window->SlotListBox->hasFocus());
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    s.script.Then([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      QVERIFY(box);
      text = box->text();
      icon = box->icon();
      QTest::keyClick(box, Qt::Key_Return);
    });
    QTest::mouseClick(s.window->PatchBtn, Qt::LeftButton);

    QVERIFY2(s.script.unexpected.isEmpty(), qPrintable(s.script.unexpected.join(QStringLiteral("; "))));
    QCOMPARE(text, QStringLiteral("''12x'' is not a valid integer value."));
    QCOMPARE(icon, QMessageBox::Critical);
    // The window system hands the activation back to the window once the box is gone (the
    // offscreen platform leaves that to the test); the focus is then in the wrong box.
    QCOMPARE(s.window->focusWidget(), money);
    QVERIFY(s.Activated());
    QTRY_VERIFY(money->hasFocus());
    QCOMPARE(money->lineEdit()->selectedText(), QStringLiteral("12x"));
    QCOMPARE(ByteDifference(ReadFile(s.installation.savegame()), PlayerSavegame(4)), QString());
  }

  // ---- the question about edits that were not patched, and the restore dialog ----

  void unpatchedQuestionOffersPatchDiscardAndCancel() {
    RealSession s(PlayerSavegame(4));
    QVERIFY(s.Started());
    QVERIFY(s.Activated());
    s.window->MoneyComboBox->setEditText(QStringLiteral("4242"));
    QString text, title;
    QStringList buttons;
    s.script.Then([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      QVERIFY(box);
      text = box->text();
      title = box->windowTitle();
      for (const QAbstractButton* button : box->buttons()) buttons.append(button->text());
      QTest::keyClick(box, Qt::Key_Escape);
    });
    ClickListRow(s.window->SlotListBox, 2);
    QVERIFY2(s.script.unexpected.isEmpty(), qPrintable(s.script.unexpected.join(QStringLiteral("; "))));
    QVERIFY(s.script.Done());
    QCOMPARE(text, QStringLiteral("Slot 1 has changes that are not patched yet."));
    QCOMPARE(title, s.window->ApplicationTitle());
    buttons.sort();
    QCOMPARE(buttons, (QStringList{"Cancel", "Discard", "Patch"}));
    // Escape is Cancel: still on slot 1 with the edit.
    QCOMPARE(s.window->CurrentSlot(), 1);
    QCOMPARE(s.window->SlotListBox->selectedIndex(), 0);
    QCOMPARE(s.window->MoneyComboBox->currentText(), QStringLiteral("4242"));

    s.script.Then([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      QVERIFY(box);
      for (QAbstractButton* button : box->buttons())
        if (button->text() == QStringLiteral("Discard")) button->click();
    });
    ClickListRow(s.window->SlotListBox, 2);
    QVERIFY2(s.script.unexpected.isEmpty(), qPrintable(s.script.unexpected.join(QStringLiteral("; "))));
    QVERIFY(s.script.Done());
    QCOMPARE(s.window->CurrentSlot(), 3);
    QCOMPARE(ByteDifference(ReadFile(s.installation.savegame()), PlayerSavegame(4)), QString());
  }

  void restoreDialogShownForRealAndCancelled() {
    RealSession s(PlayerSavegame(4));
    QVERIFY(s.Started());
    WriteFile(s.installation.savegame() + ".20191231-120000", JoinBytes({PlayerRecord(5)}));
    QString title;
    int rows = -1;
    s.script.Then([&](QWidget* modal) {
      auto* dialog = qobject_cast<RestoreDialog*>(modal);
      QVERIFY(dialog);
      title = dialog->windowTitle();
      rows = dialog->CopyTable->rowCount();
      // Escape cancels (Enter restores: restore_test).
      QTest::keyClick(dialog, Qt::Key_Escape);
    });
    s.window->RestoreMenu->trigger();
    QVERIFY2(s.script.unexpected.isEmpty(), qPrintable(s.script.unexpected.join(QStringLiteral("; "))));
    QVERIFY(s.script.Done());
    QCOMPARE(title, QStringLiteral("Restore an earlier copy"));
    QCOMPARE(rows, 1);
    QCOMPARE(ByteDifference(ReadFile(s.installation.savegame()), PlayerSavegame(4)), QString());
    QCOMPARE(FolderEntries(s.installation.gameFolder() + "data"),
             (QStringList{"savedgames.ars", "savedgames.ars.20191231-120000"}));
  }

  // ---- the exit splash ----

  void exitSplashOutlastsEscape() {
    RealSession s(PlayerSavegame(4));
    QVERIFY(s.Started());
    bool openAfterEscape = false, openAfterCloseRequest = false, closedByItsTimer = false;
    QString caption, systemCaption;
    s.script.Then([&](QWidget* modal) {
      auto* splash = qobject_cast<TFormExitSplash*>(modal);
      QVERIFY(splash);
      caption = splash->windowTitle();
      systemCaption = splash->windowHandle() ? splash->windowHandle()->title() : QStringLiteral("<no window>");
      connect(splash->ExitTimer, &QTimer::timeout, splash, [&] { closedByItsTimer = true; });
      QTest::keyClick(splash, Qt::Key_Escape);
      openAfterEscape = splash->isVisible();
      splash->close();
      openAfterCloseRequest = splash->isVisible();
    });
    QVERIFY(s.window->close());

    QVERIFY2(s.script.unexpected.isEmpty(), qPrintable(s.script.unexpected.join(QStringLiteral("; "))));
    QVERIFY(s.script.Done());
    QVERIFY(openAfterEscape);
    QVERIFY(openAfterCloseRequest);
    QVERIFY(closedByItsTimer);
    // The caption handed to the window system is blank: an empty one would make it show the
    // program's name there instead.
    QVERIFY(!systemCaption.isEmpty());
    QCOMPARE(systemCaption.trimmed(), QString());
    QCOMPARE(caption, systemCaption);
  }

  void exitSplashClosesOnAClickOnItsSurface() {
    RealSession s(PlayerSavegame(4));
    QVERIFY(s.Started());
    bool openAfterLabelClick = false, openAfterSurfaceClick = true;
    s.script.Then([&](QWidget* modal) {
      auto* splash = qobject_cast<TFormExitSplash*>(modal);
      QVERIFY(splash);
      splash->ExitTimer->stop();
      QTest::mouseClick(splash->TitleLabel, Qt::LeftButton, {}, splash->TitleLabel->rect().center());
      openAfterLabelClick = splash->isVisible();
      QTest::mouseClick(splash, Qt::LeftButton, {}, QPoint(5, 5));
      openAfterSurfaceClick = splash->isVisible();
    });
    QVERIFY(s.window->close());

    QVERIFY2(s.script.unexpected.isEmpty(), qPrintable(s.script.unexpected.join(QStringLiteral("; "))));
    QVERIFY(openAfterLabelClick);
    QVERIFY(!openAfterSurfaceClick);
  }

  // The splash is drawn whole before it shows (its large title's glyphs are the slow part), and
  // its 1.5 seconds count from then: it never shows empty, nor longer than that.
  void exitSplashIsDrawnBeforeItShows() {
    struct PaintLog : QObject {
      QList<QObject*> painted;
      bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted.append(object);
        return false;
      }
    } log;
    qApp->installEventFilter(&log);
    TFormExitSplash splash;
    qApp->removeEventFilter(&log);

    QVERIFY(!splash.isVisible());
    QVERIFY(log.painted.contains(splash.TitleLabel));
    QVERIFY(splash.ExitTimer->isActive());
    QVERIFY(splash.ExitTimer->interval() <= 1500);
    // Its title fits inside it whatever font stands in for Verdana; it is a tool window
    // without border icons.
    QVERIFY2(splash.TitleLabel->geometry().right() < splash.width(),
             qPrintable(QString::number(splash.TitleLabel->geometry().right())));
    QVERIFY(splash.TitleLabel->fontMetrics().horizontalAdvance(splash.TitleLabel->text()) <= splash.TitleLabel->width());
    QCOMPARE(splash.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    QVERIFY(!(splash.windowFlags() & (Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)));
  }

 private:
  ScratchDir settings_;
};

}  // namespace sw2::test

SW2_WINDOW_TEST_MAIN(sw2::test::RealDialogsTest)
#include "real_dialogs_test.moc"
