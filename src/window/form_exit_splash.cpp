#include "window/form_exit_splash.h"

#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

#include "window/centre_on_screen.h"
#include "window/layout.h"
#include "window/workspace_colours.h"

namespace sw2 {
namespace {

// The room the title keeps from the splash's right edge, and the size it shrinks to at most.
constexpr int kTitleMargin = 4;
constexpr int kSmallestTitlePixels = 20;

QFont Verdana(int pixels = 0, bool bold = false) {
  QFont font(QStringLiteral("Verdana"));
  font.setStyleHint(QFont::SansSerif);
  if (pixels > 0) font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, QPoint at, const QFont& font) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setFont(font);
  label->adjustSize();
  label->move(at);
  return label;
}

}  // namespace

TFormExitSplash::TFormExitSplash(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FormExitSplash"));
  // A tool window: a narrow caption bar with an empty caption and no buttons (no close,
  // minimise or maximise). The window system is handed a blank caption, not an empty one: for
  // an empty one it shows the application's name.
  setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowTitle(QStringLiteral(" "));
  setFixedSize(layout::kSplashWidth, layout::kSplashHeight);
  CentreOnScreen(*this);
  UseWorkspaceColours(*this);
  setFont(Verdana(layout::kFontPixels));

  TitleLabel = MakeLabel(this, "TitleLabel", QString::fromUtf16(layout::kSplashTitleText), layout::At(layout::kSplashTitle),
                         Verdana(layout::kSplashTitlePixels, true));
  // Where Verdana is missing its stand-in may be wider: the title is made smaller until it fits.
  for (int pixels = layout::kSplashTitlePixels - 1;
       TitleLabel->geometry().right() >= width() - kTitleMargin && pixels >= kSmallestTitlePixels; --pixels) {
    TitleLabel->setFont(Verdana(pixels, true));
    TitleLabel->adjustSize();
  }
  CreditLabel = MakeLabel(this, "CreditLabel", QString::fromUtf16(layout::kSplashCreditText),
                          layout::At(layout::kSplashCredit), Verdana());
  ThanksLabel = MakeLabel(this, "ThanksLabel", QString::fromUtf16(layout::kSplashThanksText),
                          layout::At(layout::kSplashThanks), Verdana());

  // Drawn once off screen before it is shown: the large title's glyphs are made now, so the
  // splash appears whole at once instead of empty while they are made.
  grab();

  // The 1.5 seconds count from here, the splash ready to be shown.
  ExitTimer = new QTimer(this);
  ExitTimer->setObjectName(QStringLiteral("ExitTimer"));
  ExitTimer->setInterval(layout::kExitTimerMs);
  connect(ExitTimer, &QTimer::timeout, this, &TFormExitSplash::ExitTimerTimer);
  ExitTimer->start();
}

void TFormExitSplash::FormClick() { done(QDialog::Accepted); }

void TFormExitSplash::ExitTimerTimer() { done(QDialog::Accepted); }

void TFormExitSplash::reject() {}

void TFormExitSplash::mousePressEvent(QMouseEvent* event) {
  // Labels pass their clicks on to us; only a click on the surface itself closes.
  if (childAt(event->position().toPoint()) == nullptr) FormClick();
}

}  // namespace sw2
