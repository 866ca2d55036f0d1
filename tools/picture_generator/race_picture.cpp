/*
 * Paints the preview picture of one race. paintRace makes a large canvas, lets Scene paint a
 * landscape on it from back to front, has drawTitle lay the number and name on top, and scales the
 * result down to the stored size. A table gives the scenery and time of day, while a generator
 * seeded with the race's name and number decides where things stand. Scene's methods share the
 * painter, that generator, the horizon and the road geometry, so their order settles both what
 * covers what and which random values each step gets.
 */
#include "race_picture.h"

#include "canvas.h"
#include "names.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace sw2::pictures {

namespace {

// The canvas size as doubles, so that divisions such as kWidth / 2 keep their fraction.
// Coordinates below are in pixels of this large canvas, not of the smaller picture that paintRace
// returns.
constexpr double kWidth = kRacePictureWidth;
constexpr double kHeight = kRacePictureHeight;

// A new kind of scenery needs a case in farLayer, groundColour and roadsideThing. The sky, ground,
// road and nearObjects methods pick out single kinds with plain comparisons, so there a new kind
// silently gets the general treatment.
enum class Scenery { Countryside, City, Forest, Snow, Desert, Quarry, Industrial, Airport, Coast, Fairground };
// shade and the gradient in sky switch over these values, but the sun or moon is chosen by an if
// chain whose last branch stands for Day. Code that compares with Day treats Dusk and Night alike,
// for instance when it lights windows and lamps.
enum class Time { Day, Dusk, Night };

// The two choices made by hand for a race; the rest of its landscape comes from the random
// generator or from fixed shapes.
struct RaceLook {
    Scenery scenery;
    Time time;
};

// Our own pick for each race, mostly suggested by its name; indexed by race
// number - 1.
constexpr std::array<RaceLook, 40> kRaceLooks = {{
    {Scenery::Countryside, Time::Day},  // 01 Nice Beaver
    {Scenery::Quarry, Time::Day},       // 02 Rocky Too
    {Scenery::City, Time::Day},         // 03 City Slicker
    {Scenery::Quarry, Time::Dusk},      // 04 Boulder Dash
    {Scenery::Forest, Time::Dusk},      // 05 Twin Shrieks
    {Scenery::City, Time::Night},       // 06 City Of The Lost Giblets
    {Scenery::Quarry, Time::Day},       // 07 Get Yer Rocks Off
    {Scenery::Countryside, Time::Dusk}, // 08 Eye of the Beaver
    {Scenery::City, Time::Dusk},        // 09 Home Sweet Groan
    {Scenery::Forest, Time::Day},       // 10 Timber!
    {Scenery::Quarry, Time::Night},     // 11 Stoned Again
    {Scenery::Industrial, Time::Day},   // 12 Outbreak!
    {Scenery::Snow, Time::Day},         // 13 Piste Off
    {Scenery::City, Time::Day},         // 14 Shove Thy Neighbour
    {Scenery::Forest, Time::Day},       // 15 Woody Woodwrecker
    {Scenery::Industrial, Time::Dusk},  // 16 Trucking Hell
    {Scenery::Fairground, Time::Day},   // 17 Unfair Unfair
    {Scenery::Snow, Time::Dusk},        // 18 Snow Way Out
    {Scenery::City, Time::Night},       // 19 West Side Gory
    {Scenery::Snow, Time::Night},       // 20 In Cold Blood
    {Scenery::Airport, Time::Day},      // 21 Runway Runaway
    {Scenery::Fairground, Time::Night}, // 22 Scare Devil
    {Scenery::Snow, Time::Day},         // 23 Bob Slay
    {Scenery::Fairground, Time::Dusk},  // 24 Fair Grind
    {Scenery::Coast, Time::Day},        // 25 Seaman Splatter
    {Scenery::Airport, Time::Dusk},     // 26 Con Rod Air
    {Scenery::Fairground, Time::Day},   // 27 Roll Up, Roll Over...
    {Scenery::Airport, Time::Night},    // 28 Control Freak
    {Scenery::Desert, Time::Day},       // 29 Sheik, Rattle & Roll
    {Scenery::Coast, Time::Dusk},       // 30 Going Down
    {Scenery::Airport, Time::Day},      // 31 Airpain 3
    {Scenery::Industrial, Time::Night}, // 32 Hard Core
    {Scenery::Industrial, Time::Dusk},  // 33 2 Minute Warning
    {Scenery::Desert, Time::Dusk},      // 34 Dune Buggered
    {Scenery::Desert, Time::Night},     // 35 Defcon Fused
    {Scenery::Desert, Time::Day},       // 36 Oil Be Blowed
    {Scenery::Industrial, Time::Day},   // 37 Nuclear Arms Race
    {Scenery::City, Time::Dusk},        // 38 The Bruise Brothers
    {Scenery::Countryside, Time::Night},// 39 I Want To Bereave
    {Scenery::Forest, Time::Dusk},      // 40 Carpocalypse Now!
}};
// paintRace uses the same index, number - 1, in both tables, so they must have the same length.
static_assert(kRaceLooks.size() == kRaceNames.size());

// Builds a closed outline from corners in drawing order. addPolygon leaves the outline open, and
// closeSubpath joins the last corner to the first, so callers list the first corner just once.
QPainterPath polygonPath(const std::vector<QPointF>& points) {
    QPainterPath p;
    p.addPolygon(QPolygonF(QList<QPointF>(points.begin(), points.end())));
    p.closeSubpath();
    return p;
}

// Paints the landscape of one race onto a painter it borrows. Helpers come in three groups: the
// sky, things standing on the horizon, and things beside the road, whose sizes are multiplied by a
// scale for their distance. Many helpers set a brush but no pen, so they count on the pen being
// off when they are called, and helpers that stroke beside the road switch it off again.
class Scene {
public:
    // The number counts from 1; outside 1 to 40 the lookup with at() throws std::out_of_range,
    // since 0 wraps round to a huge index. The generator is seeded before the body draws the
    // horizon and the vanishing point from it, so these are the first values of the sequence.
    Scene(QPainter& painter, int number, const RaceLook& look)
        : p_(painter),
          rng_(Rng::fromText(kRaceNames.at(static_cast<std::size_t>(number - 1)), static_cast<std::uint64_t>(number))),
          look_(look) {
        horizon_ = rng_.uniform(235, 265);
        vanishX_ = kWidth / 2 + rng_.uniform(-70, 70);
    }

    // Later steps cover earlier ones, so this goes from far to near. The road must also come
    // before nearObjects because road sets roadHalf_, from which the distance of the roadside
    // objects is worked out. On an airport the half width is 300 instead of the initial 220, and
    // cones placed with the old value could land on the runway.
    void paint() {
        sky();
        farLayer();
        ground();
        road();
        nearObjects();
        // Falling snow is kept for dusk and night, and comes last so that the flakes lie over
        // trees and road too.
        if (look_.scenery == Scenery::Snow && look_.time != Time::Day) {
            snowfall();
        }
    }

private:
    // Everything lit by the sky gets darker and bluer as the day goes; lamps
    // and windows are drawn unshaded so they glow.
    QColor shade(const QColor& c) const {
        // Blends towards a fixed tint, with weight 0.35 at dusk and 0.62 at night, and returns the
        // colour unchanged by day. Shade a colour once: fillPath does it for its callers, so they
        // hand over plain colours, whereas code that sets a brush itself calls shade first.
        switch (look_.time) {
        case Time::Day: return c;
        case Time::Dusk: return mix(c, QColor(0x5a, 0x2a, 0x4a), 0.35);
        case Time::Night: return mix(c, QColor(0x0a, 0x10, 0x30), 0.62);
        }
        // Reached just for a value outside the enumeration, as each case above returns.
        return c;
    }

    QColor lampColour() const { return QColor(0xff, 0xe4, 0x7a); }

    // Fills the upper part of the canvas and puts the moon or sun in it. The fill runs from the
    // top to 2 pixels below the horizon, where ground later paints over it; the overlap keeps a
    // seam from showing at a fractional horizon.
    void sky() {
        QLinearGradient g(0, 0, 0, horizon_);
        switch (look_.time) {
        case Time::Day:
            if (look_.scenery == Scenery::Snow) {
                g.setColorAt(0, QColor(0x7f, 0xa8, 0xd8));
                g.setColorAt(1, QColor(0xe8, 0xf2, 0xff));
            } else if (look_.scenery == Scenery::Desert) {
                g.setColorAt(0, QColor(0x3c, 0x86, 0xd6));
                g.setColorAt(1, QColor(0xff, 0xe6, 0xb0));
            } else {
                g.setColorAt(0, QColor(0x2f, 0x6f, 0xcf));
                g.setColorAt(1, QColor(0xbf, 0xe3, 0xff));
            }
            break;
        case Time::Dusk:
            g.setColorAt(0, QColor(0x2b, 0x1b, 0x4f));
            g.setColorAt(0.6, QColor(0xc0, 0x46, 0x7a));
            g.setColorAt(1, QColor(0xff, 0xb0, 0x60));
            break;
        case Time::Night:
            g.setColorAt(0, QColor(0x04, 0x06, 0x16));
            g.setColorAt(1, QColor(0x1f, 0x2a, 0x58));
            break;
        }
        p_.fillRect(QRectF(0, 0, kWidth, horizon_ + 2), g);

        p_.setPen(Qt::NoPen);
        if (look_.time == Time::Night) {
            // Stars end 30 pixels above the horizon. Each gets its own radius and opacity, so they
            // don't look like a regular pattern.
            for (int i = 0; i < 90; ++i) {
                const double r = rng_.uniform(0.6, 1.8);
                p_.setBrush(QColor(255, 255, 255, rng_.between(120, 255)));
                p_.drawEllipse(QPointF(rng_.uniform(0, kWidth), rng_.uniform(0, horizon_ - 30)), r, r);
            }
            // The height keeps the moon mostly clear of the mission banner, which drawTitle later
            // puts between y = 30 and y = 130: with a radius of 26, a moon at y = 150 reaches up
            // to 124.
            const QPointF moon(rng_.uniform(360, 580), rng_.uniform(150, 190));
            glow(moon, 70, QColor(0xd8, 0xe4, 0xff, 70));
            p_.setBrush(QColor(0xf4, 0xf4, 0xe8));
            p_.drawEllipse(moon, 26, 26);
            p_.setBrush(QColor(0xd4, 0xd4, 0xc8));
            p_.drawEllipse(moon + QPointF(-8, 6), 6, 6);
            p_.drawEllipse(moon + QPointF(9, -7), 4, 4);
        } else if (look_.time == Time::Dusk) {
            // The centre is 10 pixels above the horizon and the radius 44, so the disc hangs 34
            // pixels below it. The ground painted afterwards hides that part, which makes the sun
            // look as if it is setting.
            const QPointF sun(rng_.uniform(200, 520), horizon_ - 10);
            glow(sun, 180, QColor(0xff, 0xc0, 0x60, 150));
            p_.setBrush(QColor(0xff, 0xd8, 0x7a));
            p_.drawEllipse(sun, 44, 44);
        } else {
            const QPointF sun(rng_.uniform(420, 590), rng_.uniform(140, 175));
            glow(sun, 90, QColor(0xff, 0xf8, 0xd0, 170));
            p_.setBrush(QColor(0xff, 0xf6, 0xc0));
            p_.drawEllipse(sun, 28, 28);
            if (look_.scenery != Scenery::Desert) {
                for (int i = 0; i < 3; ++i) {
                    // The horizon is drawn from 235 upwards, so the upper limit here is at least
                    // 175 and the range from 135 is not empty. Raising the clouds' lower bound or
                    // the horizon's position needs a look at both numbers.
                    cloud(QPointF(rng_.uniform(40, 600), rng_.uniform(135, horizon_ - 60)), rng_.uniform(0.7, 1.2));
                }
            }
        }
    }

    // A disc that fades from the given colour in the middle to the same colour at zero alpha on
    // its rim. The colour is not shaded, so the light stays bright at night. The gradient stays
    // set as the brush, hence callers choose a new one before they draw the lamp or sun itself.
    void glow(QPointF centre, double radius, const QColor& colour) {
        QRadialGradient g(centre, radius);
        g.setColorAt(0, colour);
        QColor clear = colour;
        clear.setAlpha(0);
        g.setColorAt(1, clear);
        p_.setPen(Qt::NoPen);
        p_.setBrush(g);
        p_.drawEllipse(centre, radius, radius);
    }

    // Five overlapping ellipses around the given point. Offsets and radii are both multiplied by
    // the size, so the shape stays the same at any scale. The white is unshaded, which suits its
    // one use in the day sky.
    void cloud(QPointF at, double size) {
        p_.setPen(Qt::NoPen);
        p_.setBrush(QColor(255, 255, 255, 225));
        const std::array<QPointF, 5> puffs = {{{-34, 4}, {-14, -8}, {8, -12}, {28, -2}, {0, 6}}};
        for (const QPointF& puff : puffs) {
            p_.drawEllipse(at + puff * size, 22 * size, 15 * size);
        }
    }

    // A skyline of ridges: sums of sines for hills, straight lines between
    // random peaks for mountains.
    QPainterPath ridge(double base, double height, bool jagged, double step) {
        // Both kinds return a closed shape whose lower corners lie 4 pixels below the horizon,
        // where the ground later hides them. The step matters for jagged ridges alone and must be
        // above zero there, as x would otherwise stop advancing and the loop would not end; the
        // smooth callers pass 0.
        std::vector<QPointF> points;
        points.push_back({-10, horizon_ + 4});
        if (jagged) {
            double x = -40;
            bool up = true;
            while (x < kWidth + 60) {
                // Peaks rise 45 to 100 percent of the height and valleys 0 to 35 percent, so a
                // valley stays below the peaks beside it. With a height of 150, peaks are 67.5 to
                // 150 pixels above the base and valleys at most 52.5.
                const double y = up ? base - rng_.uniform(0.45, 1.0) * height : base - rng_.uniform(0.0, 0.35) * height;
                points.push_back({x, y});
                x += rng_.uniform(step * 0.6, step * 1.4);
                up = !up;
            }
        } else {
            const double phase1 = rng_.uniform(0, 6.28);
            const double phase2 = rng_.uniform(0, 6.28);
            const double f1 = rng_.uniform(0.008, 0.014);
            const double f2 = rng_.uniform(0.02, 0.035);
            for (double x = -10; x <= kWidth + 10; x += 8) {
                // The weights 0.65 and 0.35 add up to 1, so the wave stays between -1 and 1. The
                // next line maps that to 0 to 1 of the height, which keeps the ridge between base
                // - height and base.
                const double wave = 0.65 * std::sin(x * f1 + phase1) + 0.35 * std::sin(x * f2 + phase2);
                points.push_back({x, base - height * (0.5 + 0.5 * wave)});
            }
        }
        points.push_back({kWidth + 10, horizon_ + 4});
        return polygonPath(points);
    }

    // Shades both colours and spreads them over the path's own bounding box, so a small tree and a
    // whole ridge both run from the full top colour to the full bottom colour. It leaves the pen
    // off and the gradient as brush; helpers rely on the first and must replace the second before
    // drawing something plain.
    void fillPath(const QPainterPath& path, const QColor& top, const QColor& bottom) {
        const QRectF r = path.boundingRect();
        QLinearGradient g(0, r.top(), 0, r.bottom());
        g.setColorAt(0, shade(top));
        g.setColorAt(1, shade(bottom));
        p_.setPen(Qt::NoPen);
        p_.setBrush(g);
        p_.drawPath(path);
    }

    // Two jagged ridges, the far one taller and mixed with a pale blue for haze, the near one
    // painted over it in the plain rock colour.
    void mountains(const QColor& rock, bool snowCaps) {
        const QPainterPath far = ridge(horizon_, 150, true, 90);
        fillPath(far, mix(rock, QColor(0xa0, 0xb0, 0xd0), 0.45), mix(rock, QColor(0xa0, 0xb0, 0xd0), 0.3));
        if (snowCaps) {
            // The cap is the part of the ridge more than 85 pixels above the horizon, cut out with
            // a rectangle. A peak of 140 gets 55 pixels of snow and one of 80 gets none; if no
            // peak reaches the line the path is empty and nothing is drawn. The lower near ridge
            // uses 50 instead.
            const QPainterPath caps =
                far.intersected(polygonPath({{0, 0}, {kWidth, 0}, {kWidth, horizon_ - 85}, {0, horizon_ - 85}}));
            fillPath(caps, QColor(0xff, 0xff, 0xff), QColor(0xe4, 0xec, 0xf6));
        }
        const QPainterPath near = ridge(horizon_, 80, true, 70);
        fillPath(near, rock, mix(rock, Qt::black, 0.25));
        if (snowCaps) {
            const QPainterPath caps = near.intersected(polygonPath({{0, 0}, {kWidth, 0}, {kWidth, horizon_ - 50}, {0, horizon_ - 50}}));
            fillPath(caps, QColor(0xf6, 0xfa, 0xff), QColor(0xdc, 0xe6, 0xf2));
        }
    }

    // The near ridge is half as high as the far one, so the far hills can show above it. It must
    // come second to lie in front.
    void hills(const QColor& far, const QColor& near) {
        fillPath(ridge(horizon_, 90, false, 0), far, mix(far, Qt::black, 0.1));
        fillPath(ridge(horizon_ + 2, 45, false, 0), near, mix(near, Qt::black, 0.15));
    }

    // Fills a wall with a grid of panes, one to a cell, each half a cell wide and 0.55 of a cell
    // high. The loop limits stop early enough for the last pane to stay inside the wall; a wall
    // too small for a pane gets none. The cell size must be above zero.
    void windows(const QRectF& building, double cell, double lit) {
        for (double y = building.top() + cell * 0.6; y < building.bottom() - cell; y += cell) {
            for (double x = building.left() + cell * 0.4; x < building.right() - cell * 0.6; x += cell) {
                // By day the test ends before it asks the generator. Changing a race from day to
                // dusk therefore consumes more random values here and moves what is drawn
                // afterwards.
                const bool on = look_.time != Time::Day && rng_.chance(lit);
                p_.setBrush(on ? lampColour() : shade(QColor(0x8a, 0xa8, 0xc8)));
                p_.drawRect(QRectF(x, y, cell * 0.5, cell * 0.55));
            }
        }
    }

    // Walks from left to right with towers that overlap by up to 6 pixels or leave a gap of up to
    // 4. Even the narrowest tower, 34 wide, moves x on by at least 28, so the walk reaches the
    // right edge.
    void skyline() {
        double x = -10;
        while (x < kWidth) {
            const double w = rng_.uniform(34, 80);
            const double h = rng_.uniform(60, 190);
            const QRectF b(x, horizon_ - h, w, h + 2);
            p_.setPen(Qt::NoPen);
            p_.setBrush(shade(QColor::fromHsl(rng_.between(200, 230), 25, rng_.between(95, 140))));
            p_.drawRect(b);
            windows(b, 11, 0.45);
            if (rng_.chance(0.25)) {
                p_.setBrush(shade(QColor(0x50, 0x55, 0x60)));
                p_.drawRect(QRectF(b.center().x() - 1.5, b.top() - 26, 3, 26));
            }
            x += w + rng_.uniform(-6, 4);
        }
    }

    // The left edge, width and height describe the wall; roof and chimney rise above it. The
    // wall's brush also fills the roof, so the roof has to be drawn before windows changes the
    // brush.
    void factory(double x, double w, double h, bool chimney) {
        const QColor wall = QColor::fromHsl(rng_.between(15, 40), 25, rng_.between(90, 120));
        p_.setPen(Qt::NoPen);
        p_.setBrush(shade(wall));
        p_.drawRect(QRectF(x, horizon_ - h, w, h + 2));
        // Saw-tooth roof, the shorthand for "factory".
        std::vector<QPointF> roof;
        roof.push_back({x, horizon_ - h});
        // Each tooth goes straight up 16 pixels and slopes back down over 22. For a wall 50 wide
        // the teeth start at 0, 22 and 44, and the last is cut off at 50 by std::min. The - 1
        // avoids a sliver of a tooth when the width is just over a multiple of 22.
        for (double t = x; t < x + w - 1; t += 22) {
            roof.push_back({t, horizon_ - h - 16});
            roof.push_back({std::min(t + 22, x + w), horizon_ - h});
        }
        p_.drawPath(polygonPath(roof));
        windows(QRectF(x, horizon_ - h, w, h), 14, 0.6);
        if (chimney) {
            const double cx = x + w * rng_.uniform(0.2, 0.8);
            const double ch = rng_.uniform(70, 120);
            p_.setBrush(shade(QColor(0x8a, 0x4a, 0x3a)));
            p_.drawRect(QRectF(cx - 7, horizon_ - h - ch, 14, ch));
            p_.setBrush(shade(QColor(0xe8, 0xe8, 0xe8)));
            p_.drawRect(QRectF(cx - 7, horizon_ - h - ch + 8, 14, 6));
            // Smoke puffs drift right and upwards while they grow and thin out: the radius goes
            // from 9 to 29 and the alpha from 150 to 62. With this step a seventh more puff would
            // bring the alpha close to zero, so more puffs need a smaller one.
            for (int i = 0; i < 5; ++i) {
                const double r = 9 + i * 5;
                p_.setBrush(QColor(0xb0, 0xb0, 0xb4, 150 - i * 22));
                p_.drawEllipse(QPointF(cx + i * 14, horizon_ - h - ch - 10 - i * 12), r, r * 0.8);
            }
        }
    }

    void coolingTower(double x) {
        const double h = 130;
        const double w = 90;
        QPainterPath t;
        t.moveTo(x - w / 2, horizon_ + 2);
        // The curve bends towards its control point without reaching it. The half width is 45 at
        // the foot and about 29 at the rim, and the control point lies at about 20, which gives a
        // waist of roughly 26.
        t.quadTo(x - w * 0.22, horizon_ - h * 0.55, x - w * 0.32, horizon_ - h);
        t.lineTo(x + w * 0.32, horizon_ - h);
        t.quadTo(x + w * 0.22, horizon_ - h * 0.55, x + w / 2, horizon_ + 2);
        t.closeSubpath();
        fillPath(t, QColor(0xcf, 0xcf, 0xc8), QColor(0x8f, 0x8f, 0x88));
        // Steam in four widening, fading clouds. They rely on fillPath having switched the pen
        // off.
        for (int i = 0; i < 4; ++i) {
            p_.setBrush(QColor(0xf0, 0xf0, 0xf0, 170 - i * 35));
            p_.drawEllipse(QPointF(x + i * 10, horizon_ - h - 14 - i * 18), 30 + i * 8, 16 + i * 4);
        }
    }

    // The supports run down to the horizon, so the centre must be higher above it than the radius;
    // the caller uses 115 and 95, which leaves the rim 20 pixels clear. The pen is still on when
    // this returns, and the caller sets its own next.
    void ferrisWheel(QPointF centre, double radius) {
        const QColor steel = shade(QColor(0xe8, 0xe8, 0xf0));
        p_.setPen(QPen(steel, 4));
        p_.setBrush(Qt::NoBrush);
        p_.drawLine(centre, QPointF(centre.x() - radius * 0.6, horizon_ + 2));
        p_.drawLine(centre, QPointF(centre.x() + radius * 0.6, horizon_ + 2));
        p_.drawEllipse(centre, radius, radius);
        p_.setPen(QPen(steel, 2));
        for (int i = 0; i < 12; ++i) {
            // Twelve spokes, 30 degrees apart. The cabin's top edge sits on the rim point, so
            // cabins hang upright wherever they are on the wheel. By day the hue follows the
            // spoke, i * 30; otherwise the cabins take the unshaded lamp colour.
            const double a = i * std::numbers::pi / 6;
            const QPointF rim = centre + QPointF(std::cos(a), std::sin(a)) * radius;
            p_.drawLine(centre, rim);
            p_.setBrush(look_.time == Time::Day ? QColor::fromHsl(i * 30, 200, 130) : lampColour());
            p_.drawRect(QRectF(rim.x() - 7, rim.y(), 14, 11));
            p_.setBrush(Qt::NoBrush);
        }
    }

    // The size is half the tent's width in pixels. The eight stripes share the top point and split
    // the foot evenly: with size 70 they are 17.5 wide, the walls reach 31.5 high and the roof 77.
    // Even stripes are red, odd ones off-white.
    void tent(QPointF base, double size) {
        const int stripes = 8;
        for (int i = 0; i < stripes; ++i) {
            const double x0 = base.x() - size + 2 * size * i / stripes;
            const double x1 = base.x() - size + 2 * size * (i + 1) / stripes;
            p_.setPen(Qt::NoPen);
            p_.setBrush(shade(i % 2 ? QColor(0xf4, 0xf0, 0xe6) : QColor(0xd0, 0x22, 0x2a)));
            p_.drawPath(polygonPath({{base.x(), base.y() - size * 1.1}, {x0, base.y() - size * 0.45}, {x0, base.y()},
                                     {x1, base.y()}, {x1, base.y() - size * 0.45}}));
        }
        p_.setBrush(shade(QColor(0xf2, 0xc0, 0x20)));
        p_.drawPath(polygonPath({{base.x(), base.y() - size * 1.1}, {base.x(), base.y() - size * 1.45},
                                 {base.x() + size * 0.3, base.y() - size * 1.35}}));
    }

    void hangar(double x, double w) {
        QPainterPath h;
        h.moveTo(x, horizon_ + 2);
        h.lineTo(x, horizon_ - 30);
        // The control point is 80 above the horizon, but the arch peaks midway between it and the
        // eaves at 30, so at 55. The door, 36 high and starting a fifth of the width in, fits
        // below the arch, which is 46 high there.
        h.quadTo(x + w / 2, horizon_ - 80, x + w, horizon_ - 30);
        h.lineTo(x + w, horizon_ + 2);
        h.closeSubpath();
        fillPath(h, QColor(0xb8, 0xbc, 0xc4), QColor(0x80, 0x84, 0x8c));
        p_.setBrush(shade(QColor(0x40, 0x44, 0x4c)));
        p_.drawRect(QRectF(x + w * 0.2, horizon_ - 36, w * 0.6, 38));
    }

    void controlTower(double x) {
        p_.setPen(Qt::NoPen);
        p_.setBrush(shade(QColor(0xd8, 0xd8, 0xd0)));
        p_.drawRect(QRectF(x - 10, horizon_ - 150, 20, 152));
        p_.drawPath(polygonPath({{x - 34, horizon_ - 150}, {x + 34, horizon_ - 150}, {x + 26, horizon_ - 186},
                                 {x - 26, horizon_ - 186}}));
        // The glass is drawn over the cabin and then the roof slab over its upper edge. The lamp
        // colour is left unshaded so the cabin seems lit after dark.
        p_.setBrush(look_.time == Time::Day ? QColor(0x4a, 0x7a, 0xa8) : lampColour());
        p_.drawRect(QRectF(x - 26, horizon_ - 180, 52, 20));
        p_.setBrush(shade(QColor(0x50, 0x50, 0x58)));
        p_.drawRect(QRectF(x - 30, horizon_ - 192, 60, 7));
    }

    // The point is the middle of the fuselage, which is 120 pixels long at size 1. The tail fin is
    // on the left, so the plane faces right. The red stripe comes last because it runs along the
    // finished body.
    void plane(QPointF at, double size) {
        p_.setPen(Qt::NoPen);
        p_.setBrush(shade(QColor(0xf4, 0xf4, 0xf8)));
        p_.drawRoundedRect(QRectF(at.x() - 60 * size, at.y() - 7 * size, 120 * size, 14 * size), 7 * size, 7 * size);
        p_.drawPath(polygonPath({{at.x() - 10 * size, at.y()}, {at.x() + 20 * size, at.y()},
                                 {at.x() - 18 * size, at.y() + 34 * size}, {at.x() - 34 * size, at.y() + 34 * size}}));
        p_.drawPath(polygonPath({{at.x() - 48 * size, at.y() - 4 * size}, {at.x() - 60 * size, at.y() - 4 * size},
                                 {at.x() - 66 * size, at.y() - 28 * size}, {at.x() - 56 * size, at.y() - 28 * size}}));
        p_.setBrush(shade(QColor(0xc0, 0x20, 0x28)));
        p_.drawRect(QRectF(at.x() - 60 * size, at.y() - 1 * size, 120 * size, 3 * size));
    }

    void derrick(double x, double h) {
        const QColor steel = shade(QColor(0x3a, 0x30, 0x2a));
        p_.setPen(QPen(steel, 3));
        const double w = h * 0.35;
        const double b = horizon_ + 2;
        p_.drawLine(QPointF(x - w / 2, b), QPointF(x, b - h));
        p_.drawLine(QPointF(x + w / 2, b), QPointF(x, b - h));
        // Crossbars at 0.2, 0.4, 0.6 and 0.8 of the height, narrowed by 1 - t to end on the
        // slanting legs. For a derrick 60 high and 21 wide, the bar at 0.4 is 24 up and 12.6 long.
        // The limit of 0.95 rules out a fifth bar at the tip even if the sums are slightly off.
        for (double t = 0.2; t < 0.95; t += 0.2) {
            const double y = b - h * t;
            const double half = w / 2 * (1 - t);
            p_.drawLine(QPointF(x - half, y), QPointF(x + half, y));
        }
        p_.setPen(Qt::NoPen);
    }

    // Draws what stands on the horizon, back to front within each case. Shapes reach a few pixels
    // below the horizon, and ground must follow to cut them off in a straight line. Each case ends
    // with the pen off.
    void farLayer() {
        switch (look_.scenery) {
        case Scenery::Countryside:
            hills(QColor(0x6f, 0xa8, 0x7a), QColor(0x4e, 0x9a, 0x3c));
            break;
        case Scenery::Forest:
            hills(QColor(0x5a, 0x84, 0x70), QColor(0x3c, 0x6e, 0x3a));
            // A tree is at least 7.8 wide on either side of its trunk line and the next one at
            // most 15 further on, so neighbours overlap at the foot and form a closed edge of
            // forest.
            for (double x = -10; x < kWidth + 10; x += rng_.uniform(9, 15)) {
                const double h = rng_.uniform(26, 46);
                fillPath(polygonPath({{x - h * 0.3, horizon_ + 2}, {x, horizon_ - h}, {x + h * 0.3, horizon_ + 2}}),
                         QColor(0x1f, 0x4d, 0x2a), QColor(0x17, 0x3a, 0x20));
            }
            break;
        case Scenery::Snow:
            mountains(QColor(0x7a, 0x86, 0x96), true);
            break;
        case Scenery::Quarry:
            mountains(QColor(0x9a, 0x78, 0x58), false);
            break;
        case Scenery::Desert: {
            // Flat-topped mesas far off, dunes in front.
            for (int i = 0; i < 2; ++i) {
                const double x = rng_.uniform(40, 560);
                const double w = rng_.uniform(90, 160);
                const double h = rng_.uniform(50, 90);
                fillPath(polygonPath({{x - 20, horizon_ + 2}, {x, horizon_ - h}, {x + w, horizon_ - h},
                                      {x + w + 24, horizon_ + 2}}),
                         QColor(0xc0, 0x6a, 0x3c), QColor(0x9a, 0x52, 0x2c));
            }
            fillPath(ridge(horizon_ + 2, 35, false, 0), QColor(0xe8, 0xc0, 0x80), QColor(0xd8, 0xa8, 0x68));
            if (rng_.chance(0.6)) {
                for (int i = 0; i < 3; ++i) {
                    derrick(rng_.uniform(60, 580), rng_.uniform(50, 80));
                }
            }
            break;
        }
        case Scenery::City:
            skyline();
            break;
        case Scenery::Industrial: {
            hills(QColor(0x8a, 0x90, 0x88), QColor(0x7a, 0x7a, 0x70));
            const double towerX = rng_.uniform(80, 560);
            coolingTower(towerX);
            double x = -20;
            while (x < kWidth) {
                const double w = rng_.uniform(70, 140);
                // The tower's foot is 45 to either side, so a factory 70 wide just clears it at a
                // distance of 80 between centres. Wider ones may overlap its edge and lie in
                // front, being drawn later. A skipped factory still moves x on, which leaves a gap
                // around the tower.
                if (std::abs(x + w / 2 - towerX) > 80) {
                    factory(x, w, rng_.uniform(40, 80), rng_.chance(0.5));
                }
                x += w + rng_.uniform(10, 60);
            }
            break;
        }
        case Scenery::Airport: {
            hills(QColor(0x86, 0xa8, 0x9a), QColor(0x6e, 0x9a, 0x5e));
            hangar(rng_.uniform(20, 120), 140);
            hangar(rng_.uniform(330, 440), 120);
            controlTower(rng_.uniform(240, 300));
            plane(QPointF(rng_.uniform(380, 520), rng_.uniform(150, 180)), 0.9);
            break;
        }
        case Scenery::Coast: {
            // The sea fills the far half; an island and a lighthouse on it.
            const double islandX = rng_.uniform(100, 520);
            // The island is a ridge across the whole width, clipped to 240 pixels around islandX.
            // The lighthouse is placed within 60 of the middle and so stays clear of the island's
            // ends.
            fillPath(ridge(horizon_, 40, false, 0).intersected(
                         polygonPath({{islandX - 120, 0}, {islandX + 120, 0}, {islandX + 120, kHeight}, {islandX - 120, kHeight}})),
                     QColor(0x5a, 0x80, 0x66), QColor(0x46, 0x66, 0x50));
            const double lx = islandX + rng_.uniform(-60, 60);
            p_.setPen(Qt::NoPen);
            // Five bands of 16 pixels stacked upwards from 20 above the horizon. The inset grows
            // by 1.5 on both sides, so the widths run 22, 19, 16, 13 and 10 and the tower tapers.
            for (int band = 0; band < 5; ++band) {
                p_.setBrush(shade(band % 2 ? QColor(0xf4, 0xf4, 0xf0) : QColor(0xc8, 0x20, 0x20)));
                const double y0 = horizon_ - 20 - band * 16;
                const double inset = band * 1.5;
                p_.drawRect(QRectF(lx - 11 + inset, y0 - 16, 22 - 2 * inset, 16));
            }
            p_.setBrush(lampColour());
            p_.drawRect(QRectF(lx - 8, horizon_ - 116, 16, 12));
            if (look_.time != Time::Day) {
                glow(QPointF(lx, horizon_ - 110), 60, QColor(0xff, 0xf0, 0xa0, 120));
            }
            break;
        }
        case Scenery::Fairground: {
            hills(QColor(0x70, 0x9c, 0x80), QColor(0x58, 0x94, 0x48));
            ferrisWheel(QPointF(rng_.uniform(420, 540), horizon_ - 115), 95);
            // A roller-coaster track on trestles.
            QPainterPath track;
            const double x0 = rng_.uniform(20, 80);
            const double phase = rng_.uniform(0, 6.28);
            track.moveTo(x0, horizon_ - 60);
            const QColor wood = shade(QColor(0xe0, 0xd8, 0xc8));
            p_.setPen(QPen(wood, 2));
            for (double x = x0; x < x0 + 300; x += 6) {
                const double y = horizon_ - 70 - 45 * std::sin((x - x0) * 0.03 + phase);
                track.lineTo(x, y);
                // The track advances in steps of 6, so this picks about one step in four, at 0,
                // 24, 48 and so on. The posts are drawn at once while the track is just being
                // collected; stroking it afterwards puts the rail over their tops.
                if (std::fmod(x - x0, 24) < 6) {
                    p_.drawLine(QPointF(x, y), QPointF(x, horizon_ + 2));
                }
            }
            p_.setPen(QPen(shade(QColor(0xd8, 0x30, 0x30)), 5));
            p_.setBrush(Qt::NoBrush);
            p_.drawPath(track);
            p_.setPen(Qt::NoPen);
            break;
        }
        }
    }

    QColor groundColour() const {
        switch (look_.scenery) {
        case Scenery::Countryside:
        case Scenery::Fairground: return QColor(0x5c, 0xa8, 0x42);
        case Scenery::Forest: return QColor(0x3e, 0x7e, 0x34);
        case Scenery::Snow: return QColor(0xf2, 0xf6, 0xfc);
        case Scenery::Desert: return QColor(0xe8, 0xc4, 0x84);
        case Scenery::Quarry: return QColor(0xa8, 0x8c, 0x6c);
        case Scenery::City: return QColor(0x9a, 0x9a, 0xa0);
        case Scenery::Industrial: return QColor(0x8c, 0x86, 0x76);
        case Scenery::Airport: return QColor(0x6a, 0xa0, 0x50);
        case Scenery::Coast: return QColor(0xee, 0xd8, 0xa0);
        }
        // For a value outside the enumeration; the cases above cover each kind of scenery.
        return Qt::gray;
    }

    // Fills from the horizon to the bottom, hiding the lower edges of the far layer. On the coast
    // the first 55 pixels are sea and the sand begins below. road repeats that 55 for its far end,
    // and nearObjects leaves out things less than 60 below the horizon, so the three numbers must
    // change together.
    void ground() {
        double top = horizon_;
        if (look_.scenery == Scenery::Coast) {
            const double shore = horizon_ + 55;
            QLinearGradient sea(0, horizon_, 0, shore);
            sea.setColorAt(0, shade(QColor(0x2c, 0x6c, 0xa8)));
            sea.setColorAt(1, shade(QColor(0x3c, 0x9c, 0xc0)));
            p_.fillRect(QRectF(0, horizon_, kWidth, shore - horizon_), sea);
            p_.setPen(QPen(shade(QColor(0xe8, 0xf4, 0xff)), 2));
            for (int i = 0; i < 25; ++i) {
                const double y = rng_.uniform(horizon_ + 6, shore - 4);
                const double x = rng_.uniform(0, kWidth);
                // Waves get longer towards the viewer: about 8 pixels at 6 below the horizon and
                // about 26 near the shore.
                const double len = 6 + (y - horizon_) * 0.4;
                p_.drawLine(QPointF(x, y), QPointF(x + len, y));
            }
            p_.setPen(Qt::NoPen);
            top = shore;
        }
        const QColor c = groundColour();
        QLinearGradient g(0, top, 0, kHeight);
        g.setColorAt(0, shade(mix(c, QColor(0xc0, 0xd0, 0xe0), 0.25)));
        g.setColorAt(1, shade(mix(c, Qt::black, 0.2)));
        p_.fillRect(QRectF(0, top, kWidth, kHeight - top), g);
    }

    // Where the road lies on screen row y: its centre and half its width, both
    // shrinking towards the vanishing point.
    double depth(double y) const { return (y - horizon_) / (kHeight - horizon_); }
    // Moves in a straight line from vanishX_ at the horizon to the middle of the canvas at the
    // bottom, so the road bends neither way and four corners are enough to draw it.
    double roadCentre(double y) const { return vanishX_ + (kWidth / 2 - vanishX_) * depth(y); }
    // Runs from 3 at the horizon to roadHalf_ + 3 at the bottom; with 220 the half width midway is
    // 113. Since it reads roadHalf_, its result is valid for a scene once road has set that.
    double roadHalfWidth(double y) const { return 3 + roadHalf_ * depth(y); }

    void road() {
        const bool dirt = look_.scenery == Scenery::Desert || look_.scenery == Scenery::Quarry;
        const bool snowy = look_.scenery == Scenery::Snow;
        // Set first, because the corners and stripes below, and later nearObjects, derive their
        // widths from it.
        roadHalf_ = look_.scenery == Scenery::Airport ? 300 : 220;
        QColor surface = dirt ? QColor(0xa8, 0x80, 0x58) : snowy ? QColor(0xc4, 0xcc, 0xd8) : QColor(0x4a, 0x4a, 0x52);
        const double top = horizon_ + (look_.scenery == Scenery::Coast ? 55 : 0);
        const QPainterPath road = polygonPath({{roadCentre(top) - roadHalfWidth(top), top},
                                               {roadCentre(top) + roadHalfWidth(top), top},
                                               {roadCentre(kHeight) + roadHalfWidth(kHeight), kHeight},
                                               {roadCentre(kHeight) - roadHalfWidth(kHeight), kHeight}});
        fillPath(road, mix(surface, QColor(0xb0, 0xb8, 0xc8), 0.2), surface);

        // The side is a position across the road, from -1 at the left edge to 1 at the right. The
        // width is half the stripe's width, in pixels at full road size, and shrinks with the
        // road: 6 gives about 6.1 on either side at the bottom and 3.1 midway.
        auto stripe = [&](double side, double width, double y0, double y1, const QColor& colour) {
            auto at = [&](double y, double offset) {
                return QPointF(roadCentre(y) + side * roadHalfWidth(y) + offset * roadHalfWidth(y) / roadHalf_, y);
            };
            p_.setBrush(shade(colour));
            p_.drawPath(polygonPath({at(y0, -width), at(y0, width), at(y1, width), at(y1, -width)}));
        };
        p_.setPen(Qt::NoPen);
        if (dirt || snowy) {
            // Wheel ruts instead of paint.
            const QColor rut = mix(surface, Qt::black, snowy ? 0.15 : 0.2);
            for (double side : {-0.55, -0.35, 0.35, 0.55}) {
                stripe(side, 6, top, kHeight, rut);
            }
            // Dirt and snow roads have ruts alone, so the edge lines and dashes below are skipped.
            return;
        }
        if (look_.scenery != Scenery::Airport) {
            stripe(-0.92, 5, top, kHeight, QColor(0xf0, 0xf0, 0xf0));
            stripe(0.92, 5, top, kHeight, QColor(0xf0, 0xf0, 0xf0));
        }
        // Dashes spaced evenly along the road, hence closer together on screen
        // as they recede.
        for (double d = 0.04; d < 1.0; d += 0.08) {
            const double y0 = top + (kHeight - top) * d * d;
            const double y1 = top + (kHeight - top) * (d + 0.04) * (d + 0.04);
            stripe(0, 6, y0, y1, look_.scenery == Scenery::Airport ? QColor(0xf8, 0xf8, 0xf8) : QColor(0xf4, 0xc8, 0x30));
        }
        if (look_.scenery == Scenery::Airport) {
            // The distance from the horizon grows by a factor of 1.35 per lamp: 30, 40.5, about
            // 54.7 and so on. The start must lie below the horizon, because at the horizon itself
            // the step would be zero and the loop would not end.
            for (double y = top + 30; y < kHeight; y += (y - horizon_) * 0.35) {
                const double r = 1.5 + depth(y) * 5;
                for (double side : {-1.0, 1.0}) {
                    p_.setBrush(QColor(0xff, 0xf0, 0x90));
                    p_.drawEllipse(QPointF(roadCentre(y) + side * (roadHalfWidth(y) + 4), y), r, r);
                }
            }
        }
    }

    // ---- Things along the roadside. `s` is the object's scale at its depth.

    void roundTree(QPointF base, double s) {
        p_.setBrush(shade(QColor(0x6b, 0x44, 0x22)));
        p_.drawRect(QRectF(base.x() - 6 * s, base.y() - 60 * s, 12 * s, 60 * s));
        const QColor leaf = QColor::fromHsl(rng_.between(90, 120), 140, rng_.between(70, 95));
        // Blobs of foliage around the trunk's top, the last one filling the middle. The gradient's
        // centre is moved up and left to make each look round and lit from there. The base point
        // is the foot of the trunk, as it is for the other roadside things.
        const std::array<QPointF, 4> blobs = {{{0, -100}, {-28, -80}, {28, -78}, {0, -70}}};
        for (const QPointF& b : blobs) {
            QRadialGradient g(base + b * s + QPointF(-10 * s, -12 * s), 50 * s);
            g.setColorAt(0, shade(leaf.lighter(130)));
            g.setColorAt(1, shade(leaf.darker(130)));
            p_.setBrush(g);
            p_.drawEllipse(base + b * s, 34 * s, 30 * s);
        }
    }

    void pine(QPointF base, double s, bool snowy) {
        p_.setBrush(shade(QColor(0x5a, 0x3a, 0x1c)));
        p_.drawRect(QRectF(base.x() - 5 * s, base.y() - 20 * s, 10 * s, 20 * s));
        // Three triangles from the bottom up, with half widths of 44, 34 and 24 before scaling.
        // Each is 58 high but starts 34 above the previous one, so it covers that one's tip.
        for (int tier = 0; tier < 3; ++tier) {
            const double w = (44 - tier * 10) * s;
            const double y = base.y() - (16 + tier * 34) * s;
            const QPainterPath t = polygonPath({{base.x() - w, y}, {base.x() + w, y}, {base.x(), y - 58 * s}});
            fillPath(t, QColor(0x2a, 0x6a, 0x36), QColor(0x16, 0x44, 0x22));
            if (snowy) {
                // Cuts off the upper part of the tier with a shape whose lower edge slants from 30
                // to 34, which makes the snow line look uneven. The clip keeps the snow within the
                // tier's sides.
                fillPath(t.intersected(polygonPath({{base.x() - w, y - 58 * s}, {base.x() + w, y - 58 * s},
                                                    {base.x() + w, y - 34 * s}, {base.x() - w, y - 30 * s}})),
                         Qt::white, QColor(0xdc, 0xe6, 0xf4));
            }
        }
    }

    void cactus(QPointF base, double s) {
        const QColor green = QColor(0x3c, 0x8a, 0x3e);
        p_.setBrush(shade(green));
        p_.drawRoundedRect(QRectF(base.x() - 9 * s, base.y() - 110 * s, 18 * s, 110 * s), 9 * s, 9 * s);
        p_.drawRoundedRect(QRectF(base.x() - 34 * s, base.y() - 70 * s, 25 * s, 12 * s), 6 * s, 6 * s);
        p_.drawRoundedRect(QRectF(base.x() - 34 * s, base.y() - 96 * s, 12 * s, 34 * s), 6 * s, 6 * s);
        p_.drawRoundedRect(QRectF(base.x() + 9 * s, base.y() - 56 * s, 22 * s, 12 * s), 6 * s, 6 * s);
        p_.drawRoundedRect(QRectF(base.x() + 19 * s, base.y() - 84 * s, 12 * s, 36 * s), 6 * s, 6 * s);
    }

    void boulder(QPointF base, double s) {
        std::vector<QPointF> points;
        const int corners = 7;
        const double r = rng_.uniform(45, 70) * s;
        for (int i = 0; i < corners; ++i) {
            // Seven corners, 30 degrees apart, from pi to 2 pi. Screen y grows downwards and the
            // sine is negative there, so the corners form an arch standing on the base line. The
            // factor k roughens it, and 1.3 makes it wider than it is high.
            const double a = std::numbers::pi + i * std::numbers::pi / (corners - 1);
            const double k = rng_.uniform(0.75, 1.1);
            points.push_back({base.x() + std::cos(a) * r * 1.3 * k, base.y() + std::sin(a) * r * k});
        }
        // Lighter than the quarry floor and outlined, or they vanish into it.
        const QPainterPath rock = roundedOutline(points, 6 * s);
        fillPath(rock, QColor(0xc8, 0xc0, 0xb8), QColor(0x70, 0x66, 0x5c));
        p_.setPen(QPen(shade(QColor(0x3a, 0x32, 0x2a)), std::max(1.0, 2 * s)));
        p_.setBrush(Qt::NoBrush);
        p_.drawPath(rock);
        p_.setPen(Qt::NoPen);
    }

    void building(QPointF base, double s, bool leftSide) {
        const double w = rng_.uniform(150, 230) * s;
        const double h = rng_.uniform(260, 420) * s;
        // The base point is the corner nearest the road, and the house extends away from it on
        // either side, so that its width doesn't push it onto the road.
        const QRectF b(leftSide ? base.x() - w : base.x(), base.y() - h, w, h);
        p_.setBrush(shade(QColor::fromHsl(rng_.between(0, 40), rng_.between(20, 60), rng_.between(90, 140))));
        p_.drawRect(b);
        // Cells stop shrinking at 10 pixels, which happens once s is below a third. A distant
        // house thus has a few visible windows instead of many specks.
        windows(b, std::max(10.0, 30 * s), 0.5);
    }

    void lampPost(QPointF base, double s, bool leftSide) {
        // The arm points to the road, so it is negative on the right side. The rectangle below
        // takes the smaller x and the absolute length because its width must not be negative.
        const double arm = (leftSide ? 1 : -1) * 30 * s;
        p_.setBrush(shade(QColor(0x40, 0x44, 0x4c)));
        p_.drawRect(QRectF(base.x() - 3 * s, base.y() - 170 * s, 6 * s, 170 * s));
        p_.drawRect(QRectF(std::min(base.x(), base.x() + arm), base.y() - 170 * s, std::abs(arm), 5 * s));
        p_.setBrush(lampColour());
        p_.drawEllipse(QPointF(base.x() + arm, base.y() - 162 * s), 7 * s, 4 * s);
        if (look_.time != Time::Day) {
            glow(QPointF(base.x() + arm, base.y() - 160 * s), 40 * s, QColor(0xff, 0xe8, 0x90, 110));
        }
    }

    void palm(QPointF base, double s) {
        QPainterPath trunk;
        trunk.moveTo(base.x() - 7 * s, base.y());
        trunk.quadTo(base.x() - 4 * s, base.y() - 90 * s, base.x() + 18 * s, base.y() - 150 * s);
        trunk.lineTo(base.x() + 26 * s, base.y() - 148 * s);
        trunk.quadTo(base.x() + 6 * s, base.y() - 90 * s, base.x() + 7 * s, base.y());
        trunk.closeSubpath();
        fillPath(trunk, QColor(0x9a, 0x70, 0x40), QColor(0x6a, 0x48, 0x24));
        const QPointF crown(base.x() + 22 * s, base.y() - 150 * s);
        for (int i = 0; i < 6; ++i) {
            // Six fronds fan out from 9 to 171 degrees above the horizontal. Adding 30 * s to the
            // tip's height makes the outer ones droop about 25 * s below the crown, while the
            // middle ones end nearly level with it.
            const double a = -std::numbers::pi * (0.05 + i * 0.18);
            const QPointF tip = crown + QPointF(std::cos(a) * 70 * s, std::sin(a) * 30 * s + 30 * s);
            QPainterPath leaf;
            leaf.moveTo(crown);
            leaf.quadTo(crown + (tip - crown) * 0.5 + QPointF(0, -30 * s), tip);
            leaf.quadTo(crown + (tip - crown) * 0.5 + QPointF(0, -12 * s), crown);
            fillPath(leaf, QColor(0x3a, 0xa0, 0x44), QColor(0x20, 0x70, 0x2c));
        }
    }

    void barrel(QPointF base, double s) {
        p_.setBrush(shade(rng_.chance(0.5) ? QColor(0xd8, 0x3a, 0x1a) : QColor(0xe8, 0xc0, 0x20)));
        p_.drawRoundedRect(QRectF(base.x() - 18 * s, base.y() - 52 * s, 36 * s, 52 * s), 4 * s, 4 * s);
        p_.setBrush(shade(QColor(0x30, 0x30, 0x30)));
        p_.drawRect(QRectF(base.x() - 18 * s, base.y() - 38 * s, 36 * s, 4 * s));
        p_.drawRect(QRectF(base.x() - 18 * s, base.y() - 18 * s, 36 * s, 4 * s));
    }

    void cone(QPointF base, double s) {
        // Orange and white are not shaded, so cones stay bright at night, like the runway lamps.
        p_.setBrush(QColor(0xff, 0x70, 0x10));
        p_.drawPath(polygonPath({{base.x() - 14 * s, base.y()}, {base.x() + 14 * s, base.y()}, {base.x(), base.y() - 40 * s}}));
        p_.setBrush(Qt::white);
        p_.drawRect(QRectF(base.x() - 7 * s, base.y() - 22 * s, 14 * s, 5 * s));
    }

    void balloonStand(QPointF base, double s) {
        p_.setPen(QPen(shade(QColor(0x60, 0x60, 0x60)), std::max(1.0, 1.5 * s)));
        for (int i = 0; i < 3; ++i) {
            const QPointF top(base.x() + (i - 1) * 16 * s, base.y() - (110 + i % 2 * 14) * s);
            p_.drawLine(base + QPointF(0, -40 * s), top);
        }
        p_.setPen(Qt::NoPen);
        for (int i = 0; i < 3; ++i) {
            // The same point as in the loop above, where the string ends; change both together.
            // The balloon's centre is 14 higher and its radius 15, so it covers the end of the
            // string. The middle one hangs 14 higher than the others.
            const QPointF top(base.x() + (i - 1) * 16 * s, base.y() - (110 + i % 2 * 14) * s);
            p_.setBrush(shade(QColor::fromHsl(rng_.between(0, 359), 220, 140)));
            p_.drawEllipse(top - QPointF(0, 14 * s), 12 * s, 15 * s);
        }
    }

    void gravestone(QPointF base, double s) {
        p_.setBrush(shade(QColor(0xa0, 0xa0, 0xa8)));
        // Reaches 2 * s below the base point, so the stone looks sunk into the ground.
        p_.drawRoundedRect(QRectF(base.x() - 14 * s, base.y() - 44 * s, 28 * s, 46 * s), 12 * s, 12 * s);
        p_.setBrush(shade(QColor(0x50, 0x50, 0x58)));
        p_.drawRect(QRectF(base.x() - 2 * s, base.y() - 36 * s, 4 * s, 18 * s));
        p_.drawRect(QRectF(base.x() - 8 * s, base.y() - 31 * s, 16 * s, 4 * s));
    }

    // Places one object with its foot at the base point. Just buildings and lamp posts need to
    // know their side, as the other shapes do not turn towards the road. tent takes a half width
    // in pixels instead of a scale, hence 70 * s.
    void roadsideThing(QPointF base, double s, bool leftSide) {
        switch (look_.scenery) {
        case Scenery::Countryside:
            if (look_.time == Time::Night && rng_.chance(0.5)) {
                gravestone(base, s);
            } else {
                roundTree(base, s);
            }
            break;
        case Scenery::Forest:
            if (rng_.chance(0.8)) {
                pine(base, s, false);
            } else {
                roundTree(base, s);
            }
            break;
        case Scenery::Snow: pine(base, s, true); break;
        case Scenery::Desert:
            if (rng_.chance(0.65)) {
                cactus(base, s);
            } else {
                boulder(base, s);
            }
            break;
        case Scenery::Quarry: boulder(base, s); break;
        case Scenery::City:
            if (rng_.chance(0.5)) {
                building(base, s, leftSide);
            } else {
                lampPost(base, s, leftSide);
            }
            break;
        case Scenery::Industrial: barrel(base, s); break;
        case Scenery::Airport: cone(base, s); break;
        case Scenery::Coast: palm(base, s); break;
        case Scenery::Fairground:
            if (rng_.chance(0.5)) {
                tent(base, 70 * s);
            } else {
                balloonStand(base, s);
            }
            break;
        }
    }

    void nearObjects() {
        struct Spot {
            double y;
            bool left;
        };
        std::vector<Spot> spots;
        const int count = look_.scenery == Scenery::City ? 10 : look_.scenery == Scenery::Forest ? 22 : 14;
        for (int i = 0; i < count; ++i) {
            const double d = rng_.uniform(0.08, 0.85);
            // Squaring d gathers the spots towards the horizon, as even spacing along a road would
            // look: d = 0.5 lies a quarter of the way down. Sides alternate before sorting, so
            // both get the same number, or one apart if the count is odd.
            spots.push_back({horizon_ + (kHeight - horizon_) * d * d, i % 2 == 0});
        }
        // Farthest first, so that nearer objects cover the ones behind them.
        std::sort(spots.begin(), spots.end(), [](const Spot& a, const Spot& b) { return a.y < b.y; });
        // Several of the roadside helpers set a brush and leave the pen as they find it, so it has
        // to be off before the loop.
        p_.setPen(Qt::NoPen);
        for (const Spot& spot : spots) {
            if (look_.scenery == Scenery::Coast && spot.y < horizon_ + 60) {
                continue;  // that is still sea
            }
            // The lower bound keeps distant objects visible: at d = 0.08 the depth is 0.0064, and
            // 0.06 is used instead, giving s = 0.096. At d = 0.85 s is about 1.16.
            const double s = std::max(0.06, depth(spot.y)) * 1.6;
            const double side = spot.left ? -1 : 1;
            // Measured from the road's centre: half the road plus 20 to 140 pixels scaled by
            // distance, so the foot stays off the road at this row.
            const double gap = roadHalfWidth(spot.y) + (20 + rng_.uniform(0, 120)) * s;
            roadsideThing(QPointF(roadCentre(spot.y) + side * gap, spot.y), s, spot.left);
        }
    }

    void snowfall() {
        p_.setPen(Qt::NoPen);
        p_.setBrush(QColor(255, 255, 255, 200));
        for (int i = 0; i < 160; ++i) {
            const double r = rng_.uniform(1.0, 3.2);
            p_.drawEllipse(QPointF(rng_.uniform(0, kWidth), rng_.uniform(0, kHeight)), r, r);
        }
    }

    // Borrowed, so the painter must outlive the scene and stay active while it paints.
    QPainter& p_;
    // One generator for the whole scene. Adding, removing or moving a draw changes the values that
    // follow, and with them the rest of the picture.
    Rng rng_;
    RaceLook look_;
    // Screen row where sky meets ground. The constructor replaces this and vanishX_ with random
    // values.
    double horizon_ = 250;
    double vanishX_ = kWidth / 2;
    // Half the road's width at the bottom edge, less the 3 pixels roadHalfWidth adds. road sets it
    // for the scenery.
    double roadHalf_ = 220;
};

// Fills the area with yellow and black slanted bars, 18 pixels of each. A bar's top is shifted
// right by the area's height, which gives 45 degrees, so the loop starts that far left of the area
// to fill its upper left corner. Bars stick out at the ends and are clipped; restore lifts the
// clip, without which the text drawn later would be cut off.
void hazardStripes(QPainter& p, const QRectF& area) {
    p.save();
    p.setClipRect(area);
    p.fillRect(area, QColor(0xf6, 0xc8, 0x10));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x16, 0x16, 0x16));
    for (double x = area.left() - area.height(); x < area.right(); x += 36) {
        p.drawPath(polygonPath({{x, area.bottom()}, {x + 18, area.bottom()}, {x + 18 + area.height(), area.top()},
                                {x + area.height(), area.top()}}));
    }
    p.restore();
}

// Puts the number, the mission banner if there is one, and the name over the finished scene. It
// takes the race number counted from 1, since isMission depends on that.
void drawTitle(QPainter& p, int number, std::string_view name) {
    p.setRenderHint(QPainter::Antialiasing, true);

    // Race number, top left.
    const QRectF badge(20, 20, 150, 128);
    p.setPen(QPen(QColor(255, 255, 255, 220), 3));
    p.setBrush(QColor(0x10, 0x10, 0x18, 200));
    p.drawRoundedRect(badge, 14, 14);
    drawOutlinedText(p, QStringLiteral("RACE"), letteringFont(26), QPointF(badge.center().x(), badge.top() + 26),
                     QColor(0xf6, 0xc8, 0x10), Qt::black, 0);
    drawOutlinedText(p, QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')), letteringFont(84),
                     QPointF(badge.center().x(), badge.top() + 82), Qt::white, Qt::black, 0);

    QString title = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    if (isMission(number)) {
        // The banner says "mission"; the title need not say it again.
        const QString prefix = QStringLiteral("Mission : ");
        if (title.startsWith(prefix)) {
            title = title.mid(prefix.size());
        }
        const QRectF banner(190, 30, 430, 100);
        hazardStripes(p, banner);
        // Twelve pixels smaller on each side, which leaves the hazard stripes visible as a frame.
        const QRectF plate = banner.adjusted(12, 12, -12, -12);
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(QColor(0xc8, 0x14, 0x14));
        p.drawRect(plate);
        drawOutlinedText(p, QStringLiteral("MISSION"), letteringFont(62), plate.center(), Qt::white, Qt::black, 6);
    }

    // The list shows the card at under a third of its size, hence the large
    // letters: 48 pixels here are about 15 on screen.
    const double maxWidth = kWidth - 72;
    const FittedText fitted = fitText(title, maxWidth, 66, 48, 2);
    const double lineHeight = fitted.pixelSize * 1.12;
    // The band grows with the text but keeps its lower edge 16 above the bottom, so a second line
    // extends it upwards. Two lines at 48 pixels need 2 * 53.76 + 28, about 136; one line at 66
    // needs about 102.
    const double bandHeight = lineHeight * fitted.lines.size() + 28;
    const QRectF band(16, kHeight - 16 - bandHeight, kWidth - 32, bandHeight);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 150));
    p.drawRoundedRect(band, 16, 16);
    const QFont font = letteringFont(fitted.pixelSize);
    for (qsizetype i = 0; i < fitted.lines.size(); ++i) {
        // Text is placed by its centre, so half a line is added to the 14 pixels of padding. At 48
        // pixels the two centres lie about 41 and 95 below the band's top.
        const QPointF centre(band.center().x(), band.top() + 14 + lineHeight * (static_cast<double>(i) + 0.5));
        drawOutlinedText(p, fitted.lines[i], font, centre, Qt::white, Qt::black, 7);
    }
}

}  // namespace

// Valid for 1 to 40; other numbers throw std::out_of_range from the table lookup. The new image
// starts with undefined contents, which is fine because sky and ground together cover the whole
// canvas.
QImage paintRace(int number) {
    QImage image(kRacePictureWidth, kRacePictureHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    Scene scene(p, number, kRaceLooks.at(static_cast<std::size_t>(number - 1)));
    scene.paint();
    drawTitle(p, number, kRaceNames.at(static_cast<std::size_t>(number - 1)));
    // Ends painting before the image is read for scaling.
    p.end();
    // Returns exactly the stored size, even if its proportions differ from the canvas. Smooth
    // scaling blends neighbouring pixels, so thin lines and letters survive the reduction.
    return image.scaled(kStoredRaceWidth, kStoredRaceHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace sw2::pictures
