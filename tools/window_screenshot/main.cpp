// Renders the editor's main window, started on a given installation folder, into a PNG, and
// optionally the race progress dialog of the newest save into a second one: the README's
// screenshots. Run it under a real X server (xvfb-run) for the desktop's fonts.
//   sw2_window_screenshot <folder holding config.ini> <out.png> [<race-progress.png>]
#include <QApplication>
#include <QPixmap>
#include <QTest>
#include <cstdio>

#include "catalogue/catalogue.h"
#include "savegame/savegame_store.h"
#include "window/form_main.h"
#include "window/race_progress_dialog.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: %s <folder holding config.ini> <out.png> [<race-progress.png>]\n", argv[0]);
    return 2;
  }
  sw2::FormServices services;
  services.editor.executableFolder = std::string(argv[1]) + "/";
  sw2::TFormMain window(services);
  window.show();
  if (!QTest::qWaitFor([&] { return !window.StartTimer->isActive() && window.CurrentSlot() > 0; }, 10000)) {
    std::fprintf(stderr, "the window did not load a slot\n");
    return 1;
  }
  QTest::qWait(200);
  if (!window.grab().save(QString::fromLocal8Bit(argv[2]))) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  if (argc == 4) {
    sw2::SavegameFields fields(window.GamePath(), nullptr);
    sw2::SavegameStore store(fields);
    const sw2::SavegameBytes savegame = store.ReadAll();
    const std::int32_t newest = sw2::SlotCountOf(savegame);
    const sw2::Slot slot = sw2::SlotAt(savegame, newest);
    sw2::RaceProgressForm form(slot, newest, sw2::LoadCatalogue("Races"), slot.FirstByte(sw2::CurrentRace));
    sw2::RaceProgressDialog dialog(form);
    dialog.show();
    QTest::qWait(200);
    if (!dialog.grab().save(QString::fromLocal8Bit(argv[3]))) {
      std::fprintf(stderr, "cannot write %s\n", argv[3]);
      return 1;
    }
  }
  return 0;
}
