#pragma once
// The status bar along the bottom edge of the window: two sunken text panels side by side.
// The second is wider than the window; its text is cut at the window's edge, never
// scrolled or shortened with an ellipsis. There is no size grip.
#include <QFrame>
#include <QString>
#include <array>

class QLabel;

namespace sw2 {

class StatusPanels : public QFrame {
  Q_OBJECT

 public:
  static constexpr int kPanelCount = 2;
  static constexpr std::array<int, kPanelCount> kPanelWidths{150, 1000};
  // The space between two panels.
  static constexpr int kPanelGap = 2;

  explicit StatusPanels(QWidget* parent = nullptr);

  // The text of panel `panel` (0 or 1), shown as it is.
  // Throws ListIndexError for any other panel number.
  void setPanelText(int panel, const QString& text);
  QString panelText(int panel) const;

 Q_SIGNALS:
  // Every text set on a panel, also one equal to the text it replaces.
  void panelTextSet(int panel, const QString& text);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QLabel* panelAt(int panel) const;
  void placePanels();

  std::array<QLabel*, kPanelCount> panels_{};
};

}  // namespace sw2
