// The baseline of the start-up benchmark: a plain Qt Widgets program that shows a window with
// the editor's kinds and numbers of controls, in the editor's fonts, and ends once the window
// has drawn its first frame, the same way the editor's probe ends once its frame shows slot 1
// (saying so first, ready_after_frame.h). What it leaves out is the editor's own work: the
// settings, the savegame, the catalogue, the slot rows and the preview pictures.
//
// The controls, as in the editor's window: eleven labels sized to their text, a list of rows,
// a check box, four editable combo boxes, two sunken picture panels with a caption, a second
// list, a read-only field, six spin boxes in a larger font, seven buttons, a status bar of
// two panels, a memo in a fixed-width font, and three popup menus of fifteen entries.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QWidget>

#include "ready_after_frame.h"

namespace {

// The editor's fonts: Verdana 10 px for the window, 11 px for the spin boxes, Courier New
// 11 px for the memo (the nearest sans-serif and fixed-width fonts where they are missing).
QFont FontOf(const char* family, QFont::StyleHint hint, int pixels) {
  QFont font(QString::fromLatin1(family));
  font.setStyleHint(hint);
  font.setPixelSize(pixels);
  return font;
}

QListWidget* MakeList(QWidget* parent, int x, int y) {
  auto* list = new QListWidget(parent);
  list->addItems({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
  list->setGeometry(x, y, 194, 187);
  return list;
}

QComboBox* MakeBox(QWidget* parent, int x, int y) {
  auto* box = new QComboBox(parent);
  box->setEditable(true);
  box->addItems({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
  box->setGeometry(x, y, 194, 20);
  return box;
}

void MakePicturePanel(QWidget* parent, int x, int y) {
  auto* panel = new QFrame(parent);
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel->setGeometry(x, y, 195, 152);
  auto* caption = new QLabel(QStringLiteral("Picture"), panel);
  caption->setAlignment(Qt::AlignCenter);
  caption->setGeometry(panel->contentsRect());
  (new QWidget(panel))->setGeometry(panel->contentsRect());
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QWidget window;
  window.setFixedSize(579, 439);
  window.setFont(FontOf("Verdana", QFont::SansSerif, 10));
  QPalette background = window.palette();
  background.setColor(QPalette::Window, QColor(0xAB, 0xAB, 0xAB));
  window.setPalette(background);
  window.setAutoFillBackground(true);

  for (int i = 0; i < 11; ++i) {
    auto* label = new QLabel(QStringLiteral("Label %1").arg(i), &window);
    label->adjustSize();
    label->move(8 + (i % 3) * 200, 8 + (i / 3) * 50);
  }
  MakeList(&window, 8, 23);
  (new QCheckBox(QStringLiteral("Check"), &window))->setGeometry(91, 218, 112, 17);
  MakeBox(&window, 8, 234);
  MakeBox(&window, 210, 234);
  MakeBox(&window, 409, 64);
  MakeBox(&window, 408, 190);
  MakePicturePanel(&window, 9, 262);
  MakePicturePanel(&window, 210, 262);
  MakeList(&window, 208, 23);
  auto* field = new QLineEdit(QStringLiteral("Text"), &window);
  field->setReadOnly(true);
  field->setGeometry(410, 23, 160, 20);
  for (int i = 0; i < 6; ++i) {
    auto* spin = new QSpinBox(&window);
    spin->setFont(FontOf("Verdana", QFont::SansSerif, 11));
    spin->setGeometry(460 + (i % 2) * 36, 92 + (i / 2) * 28, 36, 22);
  }
  for (int i = 0; i < 7; ++i)
    (new QPushButton(QStringLiteral("Button %1").arg(i), &window))->setGeometry(410 + (i % 2) * 86, 234 + (i / 2) * 52, 80, 50);
  auto* statusBar = new QFrame(&window);
  statusBar->setGeometry(0, 420, 579, 19);
  for (int i = 0; i < 2; ++i) {
    auto* panel = new QLabel(statusBar);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setGeometry(i * 290, 0, 289, 19);
  }
  auto* memo = new QPlainTextEdit(&window);
  memo->setGeometry(600, 0, 100, 100);
  memo->setFont(FontOf("Courier New", QFont::Monospace, 11));
  memo->setPlainText(QStringLiteral("Memo"));
  memo->setReadOnly(true);
  for (const int entries : {9, 5, 1}) {
    auto* menu = new QMenu(&window);
    for (int i = 0; i < entries; ++i) menu->addAction(new QAction(QStringLiteral("Entry %1").arg(i), &window));
  }

  const ReadyAfterFrame ready([] { return true; });
  window.show();
  return application.exec();
}
