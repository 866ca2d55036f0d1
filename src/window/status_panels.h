#pragma once
// The status bar along the bottom edge of the window: two sunken text panels side by side, the
// first 150 pixels wide, the second taking the rest of the bar. A text longer than its panel is
// shortened in the middle (editor/middle_shortening.h), so its end stays in view, and the panel
// then shows the whole text as its tooltip. There is no size grip.
#include <QFrame>
#include <QString>
#include <array>

#include "editor/main_window_layout.h"

class QLabel;

namespace sw2 {

class StatusPanels : public QFrame {
  Q_OBJECT

 public:
  static constexpr int kPanelCount = 2;
  static constexpr int kFirstPanelWidth = layout::kStatusPanel0Width;
  // The space between two panels.
  static constexpr int kPanelGap = 2;

  explicit StatusPanels(QWidget* parent = nullptr);

  // The text of panel `panel` (0 or 1), whole; the panel shows it shortened when it is too long.
  // Throws ListIndexError for any other panel number.
  void setPanelText(int panel, const QString& text);
  QString panelText(int panel) const;
  // What the panel shows: its text, or the text shortened in the middle.
  QString shownText(int panel) const;
  // The panel itself, for its geometry and tooltip.
  QLabel* panel(int panel) const { return panelAt(panel); }

 Q_SIGNALS:
  // Every text set on a panel, also one equal to the text it replaces.
  void panelTextSet(int panel, const QString& text);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QLabel* panelAt(int panel) const;
  void placePanels();
  void showText(int panel);

  std::array<QLabel*, kPanelCount> panels_{};
  std::array<QString, kPanelCount> texts_{};
};

}  // namespace sw2
