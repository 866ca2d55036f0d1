// The exit splash's caption as an X server holds it, read back with xwininfo: the text a
// window manager draws in the caption bar. Qt hands an empty caption to the window system as
// the program's name, so this is only seen on a real window system. The test runs its own
// X server (Xvfb) and skips, saying why, when that cannot be done.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <string>

#include "window/form_exit_splash.h"

namespace {

// A private X server for this process, started with Xvfb on a display it picks itself.
class PrivateXServer {
 public:
  PrivateXServer() {
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
      problem_ = "no pipe";
      return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(report[1], 3);  // Xvfb tells its display number on this descriptor once it is ready
      const int quiet = ::open("/dev/null", O_WRONLY);
      ::dup2(quiet, 1);
      ::dup2(quiet, 2);
      ::execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "800x600x24", "-nolisten", "tcp", nullptr);
      ::_exit(127);
    }
    ::close(report[1]);
    std::string number;
    char c = 0;
    while (::read(report[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(report[0]);
    if (pid_ < 0 || number.empty()) {
      problem_ = "Xvfb could not be started (scripts/setup installs it)";
      return;
    }
    display_ = ":" + number;
  }
  ~PrivateXServer() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
      }
    }
  }
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;

  const std::string& display() const { return display_; }
  const std::string& problem() const { return problem_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
  std::string problem_;
};

PrivateXServer* server = nullptr;

}  // namespace

class SplashCaptionTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void captionBarIsBlank() {
    if (!server->problem().empty()) QSKIP(server->problem().c_str());
    sw2::TFormExitSplash splash;
    splash.ExitTimer->stop();
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));

    QProcess xwininfo;
    xwininfo.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(splash.winId()),
                                                QStringLiteral("-display"), QString::fromStdString(server->display())});
    if (!xwininfo.waitForStarted(5000)) QSKIP("xwininfo is not installed (scripts/setup installs x11-utils)");
    QVERIFY(xwininfo.waitForFinished(10000));
    // "xwininfo: Window id: 0x1a00003 "caption"", or "(has no name)" for none at all.
    const QString report = QString::fromUtf8(xwininfo.readAllStandardOutput());
    const QString idLine = report.split(u'\n').filter(QStringLiteral("Window id:")).value(0);
    const qsizetype open = idLine.indexOf(u'"');
    const qsizetype close = idLine.lastIndexOf(u'"');
    QVERIFY2(open >= 0 && close > open, qPrintable(report));
    const QString caption = idLine.mid(open + 1, close - open - 1);
    QVERIFY2(caption.trimmed().isEmpty(), qPrintable(QStringLiteral("the caption bar shows \"%1\"").arg(caption)));
  }
};

int main(int argc, char** argv) {
  PrivateXServer xServer;
  server = &xServer;
  if (xServer.problem().empty()) {
    qputenv("DISPLAY", QByteArray::fromStdString(xServer.display()));
    qputenv("QT_QPA_PLATFORM", "xcb");
  } else {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication application(argc, argv);
  SplashCaptionTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "splash_caption_test.moc"
