// Renders the editor's main window, started on a given installation folder, into a PNG:
// the README's screenshot. Run it under a real X server (xvfb-run) for the desktop's fonts.
//   sw2_window_screenshot <folder holding config.ini> <out.png>
#include <QApplication>
#include <QPixmap>
#include <QTest>
#include <cstdio>

#include "window/form_main.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <folder holding config.ini> <out.png>\n", argv[0]);
    return 2;
  }
  sw2::FormServices services;
  services.executableFolder = std::string(argv[1]) + "/";
  sw2::TFormMain window(services);
  window.show();
  if (!QTest::qWaitFor([&] { return !window.StartTimer->isActive() && window.CurrentSlot > 0; }, 10000)) {
    std::fprintf(stderr, "the window did not load a slot\n");
    return 1;
  }
  QTest::qWait(200);
  if (!window.grab().save(QString::fromLocal8Bit(argv[2]))) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
