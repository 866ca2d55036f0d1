// The main block: the application, its main window, the message loop.
#include <QApplication>

#include "window/form_main.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  sw2::TFormMain FormMain;
  // Centred on the screen: Qt centres a new top-level window when it is first shown.
  FormMain.show();
  return application.exec();
}
