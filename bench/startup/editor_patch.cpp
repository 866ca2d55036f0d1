// Starts the editor offscreen on the installation folder given (it holds config.ini), waits
// until slot 1 is loaded with both preview pictures shown, puts a new amount of money into
// the money box and presses the patch button, as a player would. Prints the seconds from the
// press to the moment the button's work is done (the status says so and the savegame was
// replaced) on standard output, then ends the process without closing the window.
//
// The savegame must then hold the new money in slot 1, every other byte of the record as it
// was, and keep its size; anything else ends the run with a message and exit status 1, so that
// a patch that wrote nothing is never timed as one. After the patch the editor's watch on the
// savegame's folder sees the replacement and the editor looks at the file again; the time
// until that is handled is printed on standard error ("look at its own write: <s>"), for
// information: it is part of what the patch costs the window, not of the button's work.
#include <QApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

#include "../patched_slot.h"
#include "savegame/slot.h"
#include "silent_dialogs.h"
#include "window/action_button.h"
#include "window/completing_combo_box.h"
#include "window/form_main.h"
#include "window/picture_panel.h"
#include "window/status_panels.h"

namespace {

using Clock = std::chrono::steady_clock;

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "editor_patch: %s\n", why.c_str());
  std::fflush(stderr);
  ::_exit(1);
}

double SecondsBetween(Clock::time_point start, Clock::time_point end) {
  return std::chrono::duration<double>(end - start).count();
}

// Runs the event loop until the editor has handled the notification of its savegame's watch
// that its own replacement of the file raises. Gives the moment, or nothing when the window
// watches nothing or no notification came within five seconds.
std::optional<Clock::time_point> WhenOwnWriteIsLookedAt(sw2::TFormMain& window) {
  const auto watches = window.findChildren<QSocketNotifier*>(Qt::FindDirectChildrenOnly);
  if (watches.size() != 1) return std::nullopt;
  std::optional<Clock::time_point> handled;
  // Connected after the editor's own handler, so it runs once that one has returned.
  QObject::connect(watches.front(), &QSocketNotifier::activated, &window, [&handled] {
    if (!handled) handled = Clock::now();
  });
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
  while (!handled && Clock::now() < deadline) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
  return handled;
}

void PatchSlot1(sw2::TFormMain& window) {
  const std::string savegame = QFile::encodeName(window.StatusBar->panelText(1)).toStdString();
  const sw2::Slot before = sw2::bench::FirstRecordOf(savegame, Fail);
  const std::uintmax_t sizeBefore = sw2::bench::SizeOf(savegame, Fail);
  if (window.MoneyComboBox->currentText() != QString::number(before.Money()))
    Fail("slot 1 shows money " + window.MoneyComboBox->currentText().toStdString() + ", the file holds " +
         std::to_string(before.Money()));
  const std::int32_t money =
      before.Money() < std::numeric_limits<std::int32_t>::max() ? before.Money() + 1 : before.Money() - 1;
  window.MoneyComboBox->setEditText(QString::number(money));

  const Clock::time_point pressed = Clock::now();
  window.PatchBtn->click();
  const Clock::time_point done = Clock::now();
  const std::optional<Clock::time_point> lookedAt = WhenOwnWriteIsLookedAt(window);

  // The status is checked after the editor looked at its own write: a look that took the
  // replacement for another program's change would say so there.
  const QString status = window.StatusBar->panelText(0);
  if (status != QStringLiteral("Slot 1 patched")) Fail("the status after the patch is \"" + status.toStdString() + "\"");
  sw2::bench::CheckPatched(savegame, before, sizeBefore, money, Fail);

  if (lookedAt) {
    std::fprintf(stderr, "look at its own write: %.6f\n", SecondsBetween(done, *lookedAt));
  } else {
    std::fprintf(stderr, "look at its own write: none seen within 5 s\n");
  }
  std::printf("%.6f\n", SecondsBetween(pressed, done));
  std::fflush(stdout);
  std::fflush(stderr);
  ::_exit(0);
}

}  // namespace

int main(int argc, char* argv[]) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder holding config.ini>\n", argv[0]);
    return 2;
  }
  sw2::bench::SilentDialogs dialogs;
  sw2::FormServices services;
  services.dialogs = &dialogs;
  services.editor.executableFolder = std::string(argv[1]) + "/";
  sw2::TFormMain window(services);
  window.show();
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (window.CurrentSlot() != 1 || !window.CarPicture->hasPicture() || !window.RacePicture->hasPicture()) return;
    poll.stop();
    PatchSlot1(window);
  });
  poll.start(0);
  // A savegame of the most slots the editor reads loads in seconds even on a busy machine.
  QTimer::singleShot(60000, [] { Fail("slot 1 was not shown within 60 s"); });
  return application.exec();
}
