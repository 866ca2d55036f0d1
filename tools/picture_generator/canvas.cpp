/*
 * Supplies repeatable random numbers, rounded shapes, colour blends and fitted, rimmed lettering.
 * loadLetteringFont has to succeed first, because it stores the family name that letteringFont
 * reads, and fitText builds its fonts through letteringFont. fitText then tries sizes and line
 * splits, measuring each line with textWidth on the same kind of outline that drawOutlinedText
 * paints. Random values all come from Rng::next, so adding, dropping or reordering a draw changes
 * everything drawn later from that stream.
 */
#include "canvas.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace sw2::pictures {

namespace {
// Empty until loadLetteringFont succeeds; before that, Qt chooses the face itself.
QString g_fontFamily;

constexpr const char* kLetteringFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}  // namespace

Rng Rng::fromText(std::string_view text, std::uint64_t salt) {
    // FNV-1a: enough to give every name a stream of its own.
    std::uint64_t hash = 0xcbf29ce484222325ULL ^ salt;
    for (char c : text) {
        // The cast keeps bytes above 127 from being sign-extended where char is signed, which
        // would give another hash on other platforms.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return Rng(hash);
}

std::uint64_t Rng::next() {
    // splitmix64
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

double Rng::uniform(double lo, double hi) {
    // The shift keeps 53 bits, as many as a double holds exactly, and the factor is 1 / 2^53. So
    // `unit` can be 0 but stays below 1, and chance(0) is never true while chance(1) is always
    // true.
    const double unit = static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
    return lo + (hi - lo) * unit;
}

int Rng::between(int lo, int hiInclusive) {
    // Needs hiInclusive >= lo: one less makes the span 0 and the modulo divides by zero. For 3 to
    // 5 the span is 3, the remainder 0 to 2, the result 3 to 5.
    const auto span = static_cast<std::uint64_t>(hiInclusive - lo + 1);
    return lo + static_cast<int>(next() % span);
}

QString loadLetteringFont() {
    const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(kLetteringFontFile));
    if (id < 0) {
        return {};
    }
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        return {};
    }
    g_fontFamily = families.front();
    return QString::fromLatin1(kLetteringFontFile);
}

QFont letteringFont(int pixelSize) {
    QFont font(g_fontFamily);
    // Pixels rather than points, so the size does not depend on the screen's resolution.
    font.setPixelSize(pixelSize);
    font.setBold(true);
    // Unhinted outlines scale evenly, which matters once the picture is
    // stretched for display.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QPainterPath roundedOutline(const std::vector<QPointF>& points, double radius) {
    QPainterPath path;
    const std::size_t n = points.size();
    if (n < 3) {
        return path;
    }
    // Moves from a corner along an edge, at most to its middle, so the curves at both ends cannot
    // overlap: on an edge of 10, a radius of 8 is cut to 5. Coinciding points return the corner
    // itself instead of dividing by zero.
    auto towards = [](QPointF from, QPointF to, double distance) {
        const QPointF d = to - from;
        const double length = std::hypot(d.x(), d.y());
        if (length <= 0.0) {
            return from;
        }
        return from + d * (std::min(distance, length / 2.0) / length);
    };
    for (std::size_t i = 0; i < n; ++i) {
        // Adding n first keeps the unsigned index from wrapping below zero: with 4 points, corner
        // 0 gets 3 as its predecessor.
        const QPointF prev = points[(i + n - 1) % n];
        const QPointF corner = points[i];
        const QPointF next = points[(i + 1) % n];
        const QPointF in = towards(corner, prev, radius);
        const QPointF out = towards(corner, next, radius);
        if (i == 0) {
            path.moveTo(in);
        } else {
            path.lineTo(in);
        }
        path.quadTo(corner, out);
    }
    path.closeSubpath();
    return path;
}

double textWidth(const QString& text, const QFont& font) {
    QPainterPath path;
    path.addText(0, 0, font, text);
    return path.boundingRect().width();
}

void drawOutlinedText(QPainter& painter, const QString& text, const QFont& font, QPointF centre,
                      const QColor& fill, const QColor& rim, double rimWidth) {
    QPainterPath path;
    path.addText(0, 0, font, text);
    // Centre on the letters' cap height rather than their ink, so that lines
    // with and without descenders sit on the same baseline.
    const QFontMetricsF metrics(font);
    const QRectF ink = path.boundingRect();
    // Sideways the ink is centred; vertically y is the baseline. With a centre at 100 and capitals
    // 20 high, the baseline lies at 110.
    const QPointF origin(centre.x() - ink.center().x(), centre.y() + metrics.capHeight() / 2.0);
    path.translate(origin);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The rim goes first so that the fill covers its inner half. A rimWidth of 4 thus shows 2
    // pixels outside the letters, which textWidth does not count.
    if (rimWidth > 0.0) {
        painter.setPen(QPen(rim, rimWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(path);
    painter.restore();
}

namespace {
// Splits the words into `lines` lines so that the widest line is as narrow as
// possible. Names are short, so trying every split point is cheap.
QStringList balancedLines(const QStringList& words, int lines, const QFont& font, double* widest) {
    // Ends the recursion. With fewer words than lines, the result simply has fewer lines.
    if (lines <= 1 || words.size() < 2) {
        *widest = textWidth(words.join(QLatin1Char(' ')), font);
        return {words.join(QLatin1Char(' '))};
    }
    QStringList best;
    double bestWidth = 1e18;
    for (qsizetype cut = 1; cut < words.size(); ++cut) {
        const QString first = words.mid(0, cut).join(QLatin1Char(' '));
        double restWidest = 0.0;
        const QStringList rest = balancedLines(words.mid(cut), lines - 1, font, &restWidest);
        const double w = std::max(textWidth(first, font), restWidest);
        // Strictly less, so the earliest cut wins a tie. For words 30, 50 and 40 wide on two
        // lines, ignoring spaces, the cuts give 90 and 80, and the second is kept.
        if (w < bestWidth) {
            bestWidth = w;
            best = QStringList{first} + rest;
        }
    }
    *widest = bestWidth;
    return best;
}
}  // namespace

FittedText fitText(const QString& text, double maxWidth, int largest, int smallest, int maxLines) {
    const QStringList words = text.simplified().split(QLatin1Char(' '));
    FittedText fitted;
    // Size is the outer loop, so larger letters on more lines win over smaller ones on fewer;
    // within a size, the fewest lines that fit win.
    for (int size = largest; size >= smallest; --size) {
        const QFont font = letteringFont(size);
        for (int lines = 1; lines <= maxLines; ++lines) {
            double widest = 0.0;
            QStringList split = balancedLines(words, lines, font, &widest);
            if (widest <= maxWidth) {
                return {size, split};
            }
        }
    }
    // Nothing fitted, so these lines can be wider than maxWidth.
    double ignored = 0.0;
    return {smallest, balancedLines(words, maxLines, letteringFont(smallest), &ignored)};
}

QColor mix(const QColor& a, const QColor& b, double t) {
    // Expects t from 0 (all a) to 1 (all b); beyond that a channel can leave 0 to 255. Channels 10
    // and 20 at 0.25 give 12.5, rounded to 13.
    auto lerp = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()),
                  lerp(a.alpha(), b.alpha()));
}

}  // namespace sw2::pictures
