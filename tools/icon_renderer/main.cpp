// sw2_icon_renderer <icon.svg> <folder> <size>...: renders the SVG icon at each size into
// <folder>/<size>x<size>/apps/<name>.png, the layout of the freedesktop icon theme, so the
// folder installs as it is. Run by the build; the SVG is the only drawing of the icon.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "Usage: sw2_icon_renderer <icon.svg> <folder> <size>...\n");
    return 2;
  }
  const QString svg = QString::fromLocal8Bit(argv[1]);
  QSvgRenderer renderer(svg);
  if (!renderer.isValid()) {
    std::fprintf(stderr, "sw2_icon_renderer: %s is no SVG drawing that can be rendered\n", argv[1]);
    return 1;
  }
  const QString name = QFileInfo(svg).completeBaseName();
  for (int i = 3; i < argc; ++i) {
    bool isNumber = false;
    const int size = QString::fromLocal8Bit(argv[i]).toInt(&isNumber);
    if (!isNumber || size < 8 || size > 1024) {
      std::fprintf(stderr, "sw2_icon_renderer: %s is no icon size\n", argv[i]);
      return 2;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, size, size));
    painter.end();
    const QString folder = QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[2])).arg(size);
    const QString file = folder + "/" + name + ".png";
    if (!QDir().mkpath(folder) || !image.save(file, "PNG")) {
      std::fprintf(stderr, "sw2_icon_renderer: cannot write %s\n", qPrintable(file));
      return 1;
    }
  }
  return 0;
}
