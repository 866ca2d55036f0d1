// Draws every preview picture the editor carries and writes them as JPEG
// files into the directory given on the command line:
//   CARnn.jpg   car nn (00..52, but no 39, which has no picture),
//   RACEnn.jpg  race nn + 1 (00..39).
// Run through tools/make-pictures, which builds this and replaces
// resources/pictures/.

#include "canvas.h"
#include "car_picture.h"
#include "jpeg_writer.h"
#include "names.h"
#include "race_picture.h"

#include <QDir>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>
#include <exception>

namespace {

using namespace sw2::pictures;

constexpr int kQuality = 85;
constexpr int kCarWithoutPicture = 39;

bool writeFile(const QString& path, const std::vector<std::uint8_t>& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    return file.commit();
}

}  // namespace

int main(int argc, char** argv) {
    // Drawing needs no screen; default to the offscreen platform so a plain
    // invocation works on a build machine too.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: sw2_picture_generator OUTPUT_DIRECTORY\n");
        return 2;
    }
    const QDir out(args.at(1));
    if (!out.exists() && !QDir().mkpath(out.path())) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(out.path()));
        return 1;
    }
    if (loadLetteringFont().isEmpty()) {
        std::fprintf(stderr, "the DejaVu Sans Bold font is missing; run scripts/setup\n");
        return 1;
    }

    int written = 0;
    qint64 totalBytes = 0;
    auto save = [&](const QString& name, const QImage& image) {
        const std::vector<std::uint8_t> bytes = encodeJpeg(image, kQuality);
        const QString path = out.filePath(name);
        if (!writeFile(path, bytes)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return false;
        }
        ++written;
        totalBytes += static_cast<qint64>(bytes.size());
        return true;
    };

    try {
        for (int number = 0; number < static_cast<int>(kCarNames.size()); ++number) {
            if (number == kCarWithoutPicture) {
                continue;
            }
            const QString name = QStringLiteral("CAR%1.jpg").arg(number, 2, 10, QLatin1Char('0'));
            if (!save(name, paintCar(number))) {
                return 1;
            }
        }
        for (int race = 1; race <= static_cast<int>(kRaceNames.size()); ++race) {
            const QString name = QStringLiteral("RACE%1.jpg").arg(race - 1, 2, 10, QLatin1Char('0'));
            if (!save(name, paintRace(race))) {
                return 1;
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }

    std::printf("wrote %d pictures, %lld bytes, to %s\n", written, static_cast<long long>(totalBytes),
                qPrintable(QDir::toNativeSeparators(out.absolutePath())));
    return 0;
}
