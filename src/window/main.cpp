// The main block: the application, its main window, the message loop.
#include <QApplication>

#include "platform/file_size_signal.h"
#include "window/form_main.h"

int main(int argc, char* argv[]) {
  sw2::IgnoreFileSizeSignal();
  QApplication application(argc, argv);
  sw2::TFormMain FormMain;
  FormMain.show();
  return application.exec();
}
