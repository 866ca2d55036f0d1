/*
 * Keeps the whole text of each panel in texts_ and derives what its label shows from that. Every
 * change of text, size or font ends in showText, which shortens the whole text afresh, so a panel
 * that grows gets its missing letters back.
 */
#include "window/status_panels.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>

#include "editor/middle_shortening.h"
#include "platform/errors.h"

namespace sw2 {

StatusPanels::StatusPanels(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::NoFrame);
  for (QLabel*& panel : panels_) {
    panel = new QLabel(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(1);
    panel->setTextFormat(Qt::PlainText);
    panel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    panel->setIndent(2);
    panel->setWordWrap(false);
  }
  placePanels();
}

void StatusPanels::setPanelText(int panel, const QString& text) {
  panelAt(panel);  // a panel that does not exist fails before anything changes
  QString& held = texts_[static_cast<std::size_t>(panel)];
  // The same text again (the savegame's path, at every read of it) is shortened already.
  if (held != text) {
    held = text;
    showText(panel);
  }
  // Emitted even when the text is unchanged and the label was left alone.
  Q_EMIT panelTextSet(panel, text);
}

QString StatusPanels::panelText(int panel) const {
  panelAt(panel);
  return texts_[static_cast<std::size_t>(panel)];
}

QString StatusPanels::shownText(int panel) const { return panelAt(panel)->text(); }

void StatusPanels::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  placePanels();
}

void StatusPanels::changeEvent(QEvent* event) {
  QFrame::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    for (int panel = 0; panel < kPanelCount; ++panel) showText(panel);
  }
}

// The range check for the public methods; showText indexes the arrays directly and relies on its
// callers for a valid number.
QLabel* StatusPanels::panelAt(int panel) const {
  if (panel < 0 || panel >= kPanelCount) {
    throw ListIndexError(panel);
  }
  return panels_[static_cast<std::size_t>(panel)];
}

void StatusPanels::placePanels() {
  const QRect inside = contentsRect();
  const int secondLeft = inside.left() + kFirstPanelWidth + kPanelGap;
  panels_[0]->setGeometry(inside.left(), inside.top(), kFirstPanelWidth, inside.height());
  // QRect's right edge is left + width - 1, hence the + 1. With a first panel of 150 and a gap of
  // 2, a bar 400 wide from 0 leaves 399 + 1 - 152 = 248 pixels. A bar too narrow for the second
  // panel gives it width 0.
  panels_[1]->setGeometry(secondLeft, inside.top(), std::max(0, inside.right() + 1 - secondLeft), inside.height());
  for (int panel = 0; panel < kPanelCount; ++panel) showText(panel);
}

void StatusPanels::showText(int panel) {
  QLabel* label = panels_[static_cast<std::size_t>(panel)];
  const QString& text = texts_[static_cast<std::size_t>(panel)];
  // The room inside the frame, less the indent on both sides.
  const int room = label->contentsRect().width() - 2 * label->indent();
  const QFontMetrics metrics(label->font());
  const QString shown = QString::fromStdU16String(ShortenInMiddle(
      text.toStdU16String(), std::max(0, room),
      [&metrics](const std::u16string& part) { return metrics.horizontalAdvance(QString::fromStdU16String(part)); }));
  if (label->text() != shown) label->setText(shown);
  // An empty tooltip removes the one left from a longer text.
  label->setToolTip(shown == text ? QString() : text);
}

}  // namespace sw2
