// The baseline of the start-up benchmark: a plain Qt Widgets program that shows one
// window with thirty ordinary controls and ends once the window is shown, the same way the
// editor's probe ends.
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QWidget window;
  window.setFixedSize(579, 439);
  for (int i = 0; i < 30; ++i) {
    QWidget* control = nullptr;
    switch (i % 6) {
      case 0: control = new QLabel(QStringLiteral("Label %1").arg(i), &window); break;
      case 1: control = new QLineEdit(QStringLiteral("Text %1").arg(i), &window); break;
      case 2: control = new QPushButton(QStringLiteral("Button %1").arg(i), &window); break;
      case 3: control = new QCheckBox(QStringLiteral("Check %1").arg(i), &window); break;
      case 4: {
        auto* box = new QComboBox(&window);
        box->setEditable(true);
        box->addItems({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
        control = box;
        break;
      }
      default: {
        auto* list = new QListWidget(&window);
        list->addItems({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
        control = list;
        break;
      }
    }
    control->setGeometry(8 + (i % 3) * 190, 8 + (i / 3) * 42, 180, 36);
  }
  window.show();
  QTimer::singleShot(0, [] { ::_exit(0); });
  return application.exec();
}
