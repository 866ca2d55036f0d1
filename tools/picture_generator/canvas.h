// Small drawing helpers shared by the car and race pictures.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <string_view>
#include <vector>

class QPainter;

namespace sw2::pictures {

// The pictures are committed, so regenerating them must not shuffle every
// tree and star: we use our own generator rather than <random>, whose
// distributions differ between standard libraries.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    static Rng fromText(std::string_view text, std::uint64_t salt = 0);

    std::uint64_t next();
    double uniform(double lo, double hi);
    int between(int lo, int hiInclusive);
    bool chance(double probability) { return uniform(0.0, 1.0) < probability; }

private:
    std::uint64_t state_;
};

// Loads the bold face the pictures are lettered in. Loading the file itself,
// instead of asking fontconfig for a family, keeps the lettering identical on
// machines whose font set-up differs. Returns an empty string on failure.
QString loadLetteringFont();
QFont letteringFont(int pixelSize);

// A closed outline through the points whose corners are rounded off, used
// for car bodies so they do not look cut from cardboard.
QPainterPath roundedOutline(const std::vector<QPointF>& points, double radius);

// Text that stays readable over any background: a dark rim around the
// letters. `centre` is the centre of the text's box.
void drawOutlinedText(QPainter& painter, const QString& text, const QFont& font, QPointF centre,
                      const QColor& fill, const QColor& rim, double rimWidth);

// Width the text takes when lettered in `font`, measured on the outline so it
// agrees with drawOutlinedText.
double textWidth(const QString& text, const QFont& font);

// The largest size from `largest` down to `smallest` at which the text fits
// `maxWidth` on at most `maxLines` lines, and the lines at that size. Words
// are never split; if nothing fits, the smallest size is returned.
struct FittedText {
    int pixelSize = 0;
    QStringList lines;
};
FittedText fitText(const QString& text, double maxWidth, int largest, int smallest, int maxLines);

QColor mix(const QColor& a, const QColor& b, double t);

}  // namespace sw2::pictures
