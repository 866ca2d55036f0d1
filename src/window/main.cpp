// The main block: the application, its main window, the message loop.
#include <QApplication>

#include "window/form_main.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  sw2::TFormMain FormMain;
  FormMain.show();
  return application.exec();
}
