#include "window/status_panels.h"

#include <QLabel>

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
  panelAt(panel)->setText(text);
  Q_EMIT panelTextSet(panel, text);
}

QString StatusPanels::panelText(int panel) const { return panelAt(panel)->text(); }

void StatusPanels::resizeEvent(QResizeEvent* event) {
  QFrame::resizeEvent(event);
  placePanels();
}

QLabel* StatusPanels::panelAt(int panel) const {
  if (panel < 0 || panel >= kPanelCount) {
    throw ListIndexError(panel);
  }
  return panels_[static_cast<std::size_t>(panel)];
}

void StatusPanels::placePanels() {
  // Fixed widths from the left; whatever lies beyond the bar's right edge is clipped.
  const QRect inside = contentsRect();
  int left = inside.left();
  for (int panel = 0; panel < kPanelCount; ++panel) {
    const int width = kPanelWidths[static_cast<std::size_t>(panel)];
    panels_[static_cast<std::size_t>(panel)]->setGeometry(left, inside.top(), width, inside.height());
    left += width + kPanelGap;
  }
}

}  // namespace sw2
