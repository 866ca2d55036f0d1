// Starts the editor on the installation folder given, waits until the window has drawn a frame
// with slot 1 loaded and both preview pictures in it, says so to the benchmark
// (ready_after_frame.h) and ends the process right there: the process from its start up to
// that moment is what the start-up benchmark times (closing the window would add the exit
// splash).
#include <QApplication>
#include <QTimer>
#include <unistd.h>

#include <cstdio>

#include "ready_after_frame.h"
#include "window/form_main.h"
#include "window/picture_panel.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder holding config.ini>\n", argv[0]);
    return 2;
  }
  sw2::FormServices services;
  services.editor.executableFolder = std::string(argv[1]) + "/";
  sw2::TFormMain window(services);
  window.show();
  const ReadyAfterFrame ready(
      [&] { return window.CurrentSlot() == 1 && window.CarPicture->hasPicture() && window.RacePicture->hasPicture(); });
  QTimer::singleShot(10000, [] { ::_exit(1); });
  return application.exec();
}
