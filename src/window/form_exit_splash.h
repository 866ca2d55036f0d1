#pragma once
// The small splash shown when the editor closes: it closes itself 1.5 seconds after it
// was created, or at once when its surface (not a label) is clicked, and in no other way:
// neither Escape nor a close request of the window system ends it early.
#include <QDialog>

class QLabel;
class QTimer;

namespace sw2 {

class TFormExitSplash : public QDialog {
  Q_OBJECT

 public:
  explicit TFormExitSplash(QWidget* parent = nullptr);

  void FormClick();
  void ExitTimerTimer();

  // Escape and the window system's close request land here; they do nothing.
  void reject() override;

  QLabel* TitleLabel = nullptr;   // the product's name
  QLabel* CreditLabel = nullptr;  // credit line
  QLabel* ThanksLabel = nullptr;  // line of thanks
  QTimer* ExitTimer = nullptr;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace sw2
