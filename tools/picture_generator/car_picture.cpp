/*
 * Draws the side-view picture of one car, chosen by its number, out of simple vector pieces.
 * paintCar() looks up the car's row in kLooks, lets baseShape() build a Shape in car units, raises
 * it with lift() if the row asks for that, and has addExtras() hang decoration on it. The finished
 * Shape is measured and scaled into the picture, then painted back to front: shadow, back layer,
 * body, wheel arches, wheels, front layer. Number badge and name band follow in plain pixels, and
 * the result is stretched to its stored size. Nothing is random and no state outlives a call, so a
 * number gives the same drawing each time.
 */
#include "car_picture.h"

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

// Every car is one of a dozen body plans; two cars of the same plan differ in
// paint and extras. The plan follows the name where the name says something
// (a pickup, a truck, a bug); otherwise it is our own pick.
enum class Body { Sports, Sedan, Compact, Pickup, Truck, Van, Bug, HotRod, Racer, Tractor, Forklift };

// Bits combined with | into CarLook::extras. They are read in three places: kLifted in paintCar(),
// the loads kBoxTrailer, kDumpBody and kLogs in truck() alone, so they do nothing on another body
// plan, and the rest in addExtras().
enum Extra : unsigned {
    kNone = 0,
    kLifted = 1u << 0,  // monster-truck suspension and wheels
    kSpoiler = 1u << 1,
    kSpikes = 1u << 2,
    kPlow = 1u << 3,
    kHorns = 1u << 4,
    kStripes = 1u << 5,
    kSpots = 1u << 6,
    kFlames = 1u << 7,
    kFlowers = 1u << 8,
    kLightBar = 1u << 9,
    kTaxi = 1u << 10,
    kBoxTrailer = 1u << 11,
    kDumpBody = 1u << 12,
    kLogs = 1u << 13,
    kFin = 1u << 14,
    kJetFlame = 1u << 15,
    kHeader = 1u << 16,  // a harvester's cutting bar
    kPropeller = 1u << 17,
    kTeeth = 1u << 18,
    kDoorPanel = 1u << 19,  // two-tone doors in the accent colour
};

// One row of kLooks. The colours are 0xAARRGGBB; paintCar() converts them with QColor::fromRgb,
// which ignores the alpha byte.
struct CarLook {
    Body body;
    QRgb paint;
    QRgb accent;
    unsigned extras;
};

// Indexed by car number. Car 39 has no picture but keeps its row so that the
// numbers stay the index.
constexpr std::array<CarLook, 53> kLooks = {{
    {Body::Sports, 0xffc8202a, 0xfff0f0f0, kSpoiler | kStripes},      // 00 Eagle 3
    {Body::Bug, 0xff3fae49, 0xfff4d03f, kNone},                       // 01 Bugga
    {Body::Bug, 0xffd8231f, 0xff111111, kSpots},                      // 02 Ladybug2
    {Body::Pickup, 0xff7d2fa8, 0xffe9c46a, kLifted},                  // 03 Purple Piledriver
    {Body::Van, 0xfff2b705, 0xff222222, kStripes},                    // 04 The Buzzemobile
    {Body::Sports, 0xffff8c1a, 0xff202020, kSpoiler},                 // 05 Lamb O'Genie
    {Body::Racer, 0xff6b7d3a, 0xffd0d0c0, kFin},                      // 06 The Supastuka
    {Body::HotRod, 0xff2457c5, 0xfff5f5f5, kStripes},                 // 07 Street Machine
    {Body::Sports, 0xff505860, 0xffd0d4d8, kSpikes},                  // 08 Razorback
    {Body::Racer, 0xff1f8fa6, 0xfff5f5f5, kTeeth},                    // 09 Piranha
    {Body::Pickup, 0xffa0522d, 0xffd9c9a3, kNone},                    // 10 Hick Pickup
    {Body::Truck, 0xffe07b00, 0xff9ea7ad, kPlow | kBoxTrailer},                     // 11 The Plow Mk.2
    {Body::Sedan, 0xff2e8b57, 0xffe8e8e8, kNone},                     // 12 Slam Sedan
    {Body::Pickup, 0xfff0f0f0, 0xff1a1a1a, kHorns | kSpots},          // 13 Cow Poker
    {Body::Compact, 0xff1d6fb8, 0xfff5f5f5, kStripes},                // 14 Mad Morris
    {Body::Bug, 0xff8bc34a, 0xff303030, kLifted},                     // 15 Monster Beatle
    {Body::Forklift, 0xfff5c400, 0xff303030, kNone},                  // 16 Forking Ada
    {Body::Sports, 0xff1e5fbf, 0xfff5f5f5, kStripes},                 // 17 DC Codbra
    {Body::Sedan, 0xff8b1e3f, 0xffe0c080, kNone},                     // 18 Coupe de Grace
    {Body::Sedan, 0xff2a2a2e, 0xffc0c0c0, kSpikes},                   // 19 Deathcruiser
    {Body::Racer, 0xffe8e8e8, 0xffd02020, kFin | kJetFlame},          // 20 Jetcar
    {Body::Racer, 0xffd62828, 0xfff5f5f5, kStripes},                  // 21 Mach 13
    {Body::Sports, 0xff6d4c2f, 0xfff2e2c0, kStripes | kSpoiler},      // 22 Hawk 3
    {Body::Sports, 0xfff4a6b8, 0xff8a2040, kNone},                    // 23 Porker 2
    {Body::Sedan, 0xffa3121b, 0xfff0e6d0, kDoorPanel},               // 24 Blood Riviera
    {Body::Truck, 0xff1f4e8c, 0xffdcdcdc, kBoxTrailer},               // 25 Semi Mk.2
    {Body::Compact, 0xffc0c6cc, 0xffd32f2f, kSpoiler},                // 26 Tashita 2
    {Body::Sports, 0xffe01010, 0xfff5f5f5, kNone},                    // 27 The Red Vet
    {Body::Sedan, 0xff151515, 0xff8a0a0a, kStripes},                  // 28 Vlad 3
    {Body::Sedan, 0xfff7d117, 0xff151515, kTaxi},                     // 29 Abba Cab
    {Body::Van, 0xff8fd3c9, 0xffffffff, kFlowers},                    // 30 Flower Power
    {Body::HotRod, 0xff3b3b8f, 0xfffcbf49, kFlames},                  // 31 Thunderbucket
    {Body::Truck, 0xff2f6f3e, 0xff8b5a2b, kLogs},                     // 32 Loggerhead
    {Body::Sedan, 0xff4a6fa5, 0xffe8e8e8, kStripes},                  // 33 The Bimmer
    {Body::Racer, 0xfff08a24, 0xff303030, kPropeller},                // 34 Prop Shafter
    {Body::Tractor, 0xffc62828, 0xfff2c94c, kHeader},                 // 35 The Harvester
    {Body::Sports, 0xff00897b, 0xffffd54f, kSpoiler},                 // 36 Degory'un 2
    {Body::Compact, 0xff9c27b0, 0xfffff176, kNone},                   // 37 Screwie 2
    {Body::Truck, 0xfff2a900, 0xff7a6a58, kDumpBody},                 // 38 Big Dump
    {Body::Tractor, 0xfff5b700, 0xff303030, kNone},                   // 39 Digga
    {Body::Sports, 0xff1c1c1c, 0xff9a9a9a, kSpoiler | kStripes},      // 40 Eagle 3 (black)
    {Body::Sports, 0xff1535d4, 0xfff0f0f0, kSpoiler | kStripes},      // 41 Eagle 3 (blue)
    {Body::Sports, 0xff4f8fe0, 0xfff0f0f0, kSpoiler | kStripes},      // 42 Eagle 3 (blue2)
    {Body::Sports, 0xff19c6d6, 0xfff0f0f0, kSpoiler | kStripes},      // 43 Eagle 3 (cyan)
    {Body::Sports, 0xffd4a21c, 0xff6b4e00, kSpoiler | kStripes},      // 44 Eagle 3 (gold)
    {Body::Sports, 0xff1f9a3a, 0xfff0f0f0, kSpoiler | kStripes},      // 45 Eagle 3 (green)
    {Body::Sports, 0xff9be22d, 0xff2a2a2a, kSpoiler | kStripes},      // 46 Eagle 3 (lime)
    {Body::Sports, 0xfff06aa8, 0xfff0f0f0, kSpoiler | kStripes},      // 47 Eagle 3 (pink)
    {Body::Sports, 0xff7b35c0, 0xfff0f0f0, kSpoiler | kStripes},      // 48 Eagle 3 (purple)
    {Body::Sports, 0xfff4f4f4, 0xffc8202a, kSpoiler | kStripes},      // 49 Eagle 3 (white)
    {Body::Sports, 0xfff7d51d, 0xff202020, kSpoiler | kStripes},      // 50 Eagle 3 (yellow)
    {Body::Sedan, 0xff16161a, 0xfff4f4f4, kLightBar | kDoorPanel},    // 51 CopCar
    {Body::HotRod, 0xff141414, 0xffff6a00, kFlames | kSpikes},        // 52 HellRod
}};
// paintCar() uses one number to index both tables, so a row added to only one of them stops the
// build here. The check covers the length, not the order.
static_assert(kLooks.size() == kCarNames.size());

// What a piece is made of rather than its colour. Paint, Accent and Trim take their colour from
// the car's palette in fillFor(); the others look the same on every car. Paint has a second
// meaning: in the body layer it marks what Shape::bodywork() counts as bodywork.
enum class Fill { Paint, Accent, Trim, Glass, Dark, Chrome, Lamp, Tail, Siren, Wood, Flame, White };

// One filled path. Pieces are painted in the order they are pushed, so a later piece covers an
// earlier one in the same layer.
struct Piece {
    QPainterPath path;
    Fill fill;
    bool outlined = true;
    bool clipToBody = false;  // decoration painted onto the bodywork
};

// A wheel touches the ground when centre.y() is -radius; the shapes below and lift() keep to that.
struct Wheel {
    QPointF centre;
    double radius;
};

// A car in its own units: about 160 long, facing right, the ground at y = 0
// and up being negative y, as in the picture.
struct Shape {
    std::vector<Piece> back;   // behind the body (trailers, loads)
    std::vector<Piece> body;   // bodywork, cabin and glass
    std::vector<Wheel> wheels;
    std::vector<Piece> front;  // in front of the wheels (fenders, tools, extras)
    // When true, paintCar() paints dark discs a little larger than the wheels onto the bodywork
    // before drawing the wheels. Plans with fenders of their own, or whose wheels sit under a
    // chassis, turn it off.
    bool wheelArches = true;

    // The union of the Paint pieces in the body layer. Extras are placed against this outline and
    // clipToBody pieces are cut to it. Painted fenders live in the front layer, so they are not
    // part of it.
    QPainterPath bodywork() const {
        QPainterPath all;
        for (const Piece& p : body) {
            if (p.fill == Fill::Paint) {
                all = all.united(p.path);
            }
        }
        return all;
    }

    // The box that paintCar() fits into the picture. It takes in extras that stick out, so a plow
    // or a jet flame makes the whole car smaller. Pieces marked clipToBody count at their uncut
    // size, and outline width is not included.
    QRectF bounds() const {
        QRectF r;
        for (const auto* layer : {&back, &body, &front}) {
            for (const Piece& p : *layer) {
                r = r.united(p.path.boundingRect());
            }
        }
        for (const Wheel& w : wheels) {
            r = r.united(QRectF(w.centre.x() - w.radius, w.centre.y() - w.radius, 2 * w.radius, 2 * w.radius));
        }
        return r;
    }
};

QPainterPath poly(std::vector<QPointF> points, double radius) { return roundedOutline(points, radius); }

// Takes two opposite corners in either order, since normalized() swaps them where needed. A radius
// of 0 gives square corners.
QPainterPath box(double x1, double y1, double x2, double y2, double radius = 0.0) {
    QPainterPath p;
    const QRectF r = QRectF(QPointF(x1, y1), QPointF(x2, y2)).normalized();
    if (radius > 0.0) {
        p.addRoundedRect(r, radius, radius);
    } else {
        p.addRect(r);
    }
    return p;
}

QPainterPath circle(double x, double y, double radius) {
    QPainterPath p;
    p.addEllipse(QPointF(x, y), radius, radius);
    return p;
}

QPainterPath ellipse(double x, double y, double rx, double ry) {
    QPainterPath p;
    p.addEllipse(QPointF(x, y), rx, ry);
    return p;
}

// The topmost point of the bodywork above x, or `fallback` if there is none.
double topAt(const QPainterPath& bodywork, double x, double fallback) {
    const QRectF r = bodywork.boundingRect();
    // Scans downwards in steps of half a unit, so the answer can lie up to 0.5 below the true
    // edge. The first hit wins: under the cabin that is the roof, elsewhere the bonnet or the rear
    // deck.
    for (double y = r.top(); y <= r.bottom(); y += 0.5) {
        if (bodywork.contains(QPointF(x, y))) {
            return y;
        }
    }
    return fallback;
}

// Adds a painted shell with glass on top of it and, if pillarX is above 0, a painted post 4 units
// wide that splits the window. A pillarX of 0 means one undivided window.
void addCabin(Shape& s, std::vector<QPointF> shell, std::vector<QPointF> glass, double pillarX) {
    s.body.push_back({poly(std::move(shell), 5), Fill::Paint});
    s.body.push_back({poly(std::move(glass), 3), Fill::Glass});
    if (pillarX > 0) {
        // back() is the glass pushed just above, so the post gets exactly the window's height. A
        // piece pushed in between would change what is measured here.
        const QRectF g = s.body.back().path.boundingRect();
        s.body.push_back({box(pillarX - 2, g.top(), pillarX + 2, g.bottom()), Fill::Paint, false});
    }
}

// The rear wheel goes in first. lift() runs its axle from wheels.front() to wheels.back(), so the
// list has to go from one end of the car to the other.
void twoWheels(Shape& s, double rearX, double frontX, double radius) {
    s.wheels.push_back({{rearX, -radius}, radius});
    s.wheels.push_back({{frontX, -radius}, radius});
}

// The pattern most plans follow: painted hull, cabin, then trim and lamps, which must come after
// the hull or it would cover them. The hull ends at y = -7, above the ground, and the wheels reach
// up into it.
Shape sports() {
    Shape s;
    s.body.push_back({poly({{3, -7}, {2, -22}, {10, -26}, {52, -30}, {120, -27}, {152, -19}, {159, -12}, {157, -7}}, 5),
                      Fill::Paint});
    addCabin(s, {{48, -29}, {72, -46}, {104, -46}, {130, -27}}, {{58, -30}, {75, -43}, {101, -43}, {120, -29}}, 89);
    s.body.push_back({box(42, -10, 118, -7), Fill::Trim, false});
    s.body.push_back({ellipse(152, -17, 5, 2.5), Fill::Lamp});
    s.body.push_back({box(2, -24, 6, -18, 1), Fill::Tail});
    twoWheels(s, 34, 128, 13);
    return s;
}

Shape sedan() {
    Shape s;
    s.body.push_back({poly({{3, -7}, {2, -29}, {34, -32}, {124, -32}, {156, -28}, {159, -9}}, 5), Fill::Paint});
    addCabin(s, {{34, -31}, {52, -55}, {108, -55}, {128, -31}}, {{44, -33}, {57, -51}, {104, -51}, {119, -33}}, 80);
    // The door seam, centred on x = 80 like the pillar passed to addCabin() above, so the two read
    // as one line. compact() does the same at 76; move seam and pillar together.
    s.body.push_back({box(79.5, -31, 80.5, -11), Fill::Trim, false});
    s.body.push_back({box(-1, -13, 12, -8, 2), Fill::Chrome});
    s.body.push_back({box(148, -13, 161, -8, 2), Fill::Chrome});
    s.body.push_back({ellipse(155, -24, 4, 3), Fill::Lamp});
    s.body.push_back({box(2, -28, 6, -20, 1), Fill::Tail});
    twoWheels(s, 32, 128, 14);
    return s;
}

// Only about 125 units long, the shortest plan. paintCar() fits each car to the picture, so being
// short changes its proportions and does not by itself make it look small.
Shape compact() {
    Shape s;
    s.body.push_back({poly({{20, -7}, {18, -32}, {24, -36}, {136, -36}, {142, -30}, {143, -9}}, 5), Fill::Paint});
    addCabin(s, {{24, -35}, {36, -61}, {116, -61}, {132, -35}}, {{31, -37}, {40, -57}, {112, -57}, {124, -37}}, 76);
    s.body.push_back({box(75.5, -35, 76.5, -11), Fill::Trim, false});
    s.body.push_back({circle(138, -27, 4), Fill::Lamp});
    s.body.push_back({box(18, -31, 22, -24, 1), Fill::Tail});
    twoWheels(s, 42, 120, 12);
    return s;
}

Shape pickup() {
    Shape s;
    s.body.push_back({poly({{3, -9}, {2, -38}, {118, -38}, {156, -34}, {159, -11}}, 4), Fill::Paint});
    addCabin(s, {{62, -37}, {62, -65}, {102, -65}, {122, -37}}, {{70, -41}, {70, -60}, {100, -60}, {113, -41}}, 0);
    s.body.push_back({box(4, -38, 60, -35), Fill::Dark, false});  // the open bed
    s.body.push_back({box(60, -37.5, 62, -12), Fill::Trim, false});
    s.body.push_back({box(-1, -15, 8, -10, 2), Fill::Chrome});
    s.body.push_back({box(150, -16, 161, -10, 2), Fill::Chrome});
    s.body.push_back({box(154, -32, 159, -25, 1), Fill::Lamp});
    s.body.push_back({box(2, -36, 6, -28, 1), Fill::Tail});
    twoWheels(s, 30, 130, 15);
    return s;
}

// The hull is a single tall outline without addCabin(), so the roof belongs to the same painted
// piece. topAt() therefore finds the roof along most of the length.
Shape van() {
    Shape s;
    s.body.push_back({poly({{3, -8}, {2, -74}, {10, -78}, {126, -78}, {146, -60}, {158, -44}, {159, -9}}, 5),
                      Fill::Paint});
    // Four windows 24 wide with gaps of 4: 12 to 36, 40 to 64, 68 to 92 and 96 to 120. The
    // windscreen then starts at 122.
    for (double x : {12.0, 40.0, 68.0, 96.0}) {
        s.body.push_back({box(x, -70, x + 24, -52, 2), Fill::Glass});
    }
    s.body.push_back({poly({{122, -72}, {127, -72}, {145, -54}, {122, -54}}, 2), Fill::Glass});
    s.body.push_back({box(2, -46, 158, -44), Fill::Trim, false});
    s.body.push_back({box(-1, -13, 10, -8, 2), Fill::Chrome});
    s.body.push_back({box(150, -13, 161, -8, 2), Fill::Chrome});
    s.body.push_back({circle(154, -36, 4), Fill::Lamp});
    s.body.push_back({box(2, -40, 6, -30, 1), Fill::Tail});
    twoWheels(s, 30, 130, 14);
    return s;
}

Shape bug() {
    Shape s;
    s.body.push_back({poly({{4, -9}, {3, -24}, {20, -32}, {40, -60}, {62, -68}, {96, -68}, {120, -52}, {138, -34},
                            {156, -27}, {157, -10}},
                           14),
                      Fill::Paint});
    s.body.push_back({poly({{46, -38}, {56, -57}, {80, -63}, {80, -38}}, 4), Fill::Glass});
    s.body.push_back({poly({{85, -38}, {85, -63}, {98, -61}, {116, -42}}, 4), Fill::Glass});
    s.body.push_back({box(46, -12, 112, -9), Fill::Trim, false});
    twoWheels(s, 32, 126, 13);
    // Round fenders over the wheels are what make it read as a bug.
    for (const Wheel& w : s.wheels) {
        // For a radius of 13 the ellipse reaches 18.85 sideways and 16.25 up and down. The
        // intersection keeps only the part above y = -11, just under the wheel's centre, so the
        // lower half of the wheel stays visible. The 40 units to each side are merely wider than
        // the ellipse.
        QPainterPath fender = ellipse(w.centre.x(), w.centre.y(), w.radius * 1.45, w.radius * 1.25);
        fender = fender.intersected(box(w.centre.x() - 40, w.centre.y() - 40, w.centre.x() + 40, w.centre.y() + 2));
        // In the front layer, so it covers the top of the wheel. The size comes from the wheel
        // before lift(), which later raises the fender with the body but does not enlarge it.
        s.front.push_back({fender, Fill::Paint});
    }
    s.front.push_back({circle(134, -28, 4), Fill::Lamp});
    s.wheelArches = false;
    return s;
}

Shape hotRod() {
    Shape s;
    s.body.push_back({poly({{2, -10}, {2, -32}, {40, -36}, {146, -28}, {158, -18}, {157, -9}}, 5), Fill::Paint});
    addCabin(s, {{12, -35}, {22, -55}, {56, -55}, {64, -36}}, {{21, -38}, {27, -51}, {52, -51}, {56, -38}}, 0);
    s.front.push_back({box(64, -15, 120, -10, 2.5), Fill::Chrome});  // side pipes
    s.front.push_back({box(84, -46, 114, -31, 2), Fill::Chrome});    // engine
    s.front.push_back({box(88, -55, 110, -46, 2), Fill::Dark});      // blower
    s.front.push_back({box(93, -61, 105, -55, 1), Fill::Chrome});
    s.body.push_back({ellipse(154, -20, 3, 3), Fill::Lamp});
    s.body.push_back({box(2, -30, 6, -22, 1), Fill::Tail});
    // Pushed one by one because twoWheels() gives both wheels the same radius. Rear still comes
    // before front.
    s.wheels.push_back({{32, -18}, 18});
    s.wheels.push_back({{136, -12}, 12});
    return s;
}

Shape racer() {
    Shape s;
    s.body.push_back({poly({{2, -8}, {3, -20}, {40, -24}, {66, -27}, {120, -20}, {158, -12}, {158, -7}}, 4),
                      Fill::Paint});
    // Glass without a painted shell beneath it, so the canopy is not bodywork: clipped decoration
    // stops at the hull, and topAt() looks through the canopy to the hull below.
    s.body.push_back({poly({{66, -25}, {78, -39}, {100, -39}, {116, -21}}, 8), Fill::Glass});
    s.body.push_back({box(4, -10, 152, -8), Fill::Trim, false});
    s.body.push_back({box(2, -19, 6, -13, 1), Fill::Tail});
    twoWheels(s, 32, 130, 12);
    return s;
}

Shape tractor() {
    Shape s;
    s.body.push_back({box(40, -30, 150, -20), Fill::Dark});
    s.body.push_back({poly({{60, -26}, {60, -52}, {148, -46}, {152, -28}}, 5), Fill::Paint});
    // The cab is one block of glass; the roof, the two posts and the sill pushed after it cover
    // its edges and leave the window.
    s.body.push_back({box(20, -94, 66, -54), Fill::Glass});
    s.body.push_back({box(14, -101, 73, -94, 2), Fill::Paint});
    s.body.push_back({box(15, -96, 21, -48), Fill::Paint});
    s.body.push_back({box(66, -96, 72, -48), Fill::Paint});
    s.body.push_back({box(14, -54, 72, -46, 2), Fill::Paint});
    s.body.push_back({box(118, -72, 123, -48), Fill::Dark});  // exhaust stack
    s.body.push_back({box(146, -42, 153, -34, 1), Fill::Lamp});
    s.wheels.push_back({{40, -28}, 28});
    s.wheels.push_back({{130, -15}, 15});
    // Keeps the part of a 34 by 33 ellipse above y = -34. Taking away a 30 by 29 ellipse leaves a
    // band about 4 thick, just clear of the rear wheel, whose radius is 28.
    QPainterPath fender = ellipse(40, -28, 34, 33).intersected(box(0, -70, 80, -34));
    fender = fender.subtracted(ellipse(40, -28, 30, 29));
    s.front.push_back({fender, Fill::Paint});
    s.wheelArches = false;
    return s;
}

Shape forklift() {
    Shape s;
    s.body.push_back({poly({{20, -8}, {20, -40}, {30, -46}, {112, -46}, {118, -36}, {118, -8}}, 4), Fill::Paint});
    s.body.push_back({box(8, -42, 26, -10, 4), Fill::Trim});  // counterweight
    s.body.push_back({box(40, -97, 44, -46), Fill::Dark});
    s.body.push_back({box(98, -97, 102, -46), Fill::Dark});
    s.body.push_back({box(36, -101, 106, -95, 2), Fill::Dark});
    s.body.push_back({box(52, -66, 70, -46, 3), Fill::Dark});  // seat
    // Mast and forks are in front, so they cover the hull's nose and the front wheel where they
    // meet. The mast reaches y = -108, which makes this the tallest plan.
    s.front.push_back({box(121, -108, 125, -4), Fill::Dark});  // mast
    s.front.push_back({box(129, -108, 133, -4), Fill::Dark});
    s.front.push_back({box(126, -42, 136, -9, 1), Fill::Chrome});
    s.front.push_back({box(128, -14, 166, -9, 1), Fill::Chrome});  // forks
    twoWheels(s, 44, 102, 14);
    s.wheelArches = false;
    return s;
}

// The only plan that reads the extras, because its load is part of the shape. At most one load is
// built: kDumpBody is tested before kLogs and kLogs before kBoxTrailer. With none of them the
// chassis stays bare.
Shape truck(unsigned extras) {
    Shape s;
    s.body.push_back({box(4, -22, 156, -12), Fill::Dark});  // chassis
    s.body.push_back({poly({{110, -14}, {108, -86}, {146, -86}, {156, -64}, {159, -16}}, 5), Fill::Paint});
    s.body.push_back({poly({{121, -81}, {143, -81}, {151, -63}, {121, -63}}, 3), Fill::Glass});
    s.body.push_back({box(153, -48, 160, -20, 1), Fill::Chrome});  // grille
    s.body.push_back({box(152, -56, 159, -50, 1), Fill::Lamp});
    s.body.push_back({box(102, -100, 106, -60, 1), Fill::Chrome});  // exhaust stack
    if (extras & kDumpBody) {
        // The loads go into the back layer, so cab, chassis and exhaust stack are painted over
        // them.
        s.back.push_back({poly({{2, -74}, {106, -74}, {100, -24}, {12, -24}}, 3), Fill::Accent});
        for (double x : {26.0, 50.0, 74.0}) {
            s.back.push_back({box(x, -74, x + 3, -24), Fill::Dark, false});
        }
    } else if (extras & kLogs) {
        s.back.push_back({box(2, -28, 104, -22), Fill::Dark});
        for (int row = 0; row < 3; ++row) {
            const double y = -28 - row * 12;
            const double inset = row * 4;
            // Each row is 12 high and 4 shorter at both ends than the one below: x 4 to 100 at y
            // -40 to -28, then 8 to 96, then 12 to 92 with its top at -64. The corner radius of 6
            // is half the height, which rounds the ends fully.
            s.back.push_back({box(4 + inset, y - 12, 100 - inset, y, 6), Fill::Wood});
            s.back.push_back({circle(100 - inset, y - 6, 5.5), Fill::Accent});  // sawn ends
        }
        // Stakes that end at y = -68, just above the top row; more rows would need longer ones.
        s.back.push_back({box(6, -68, 9, -22), Fill::Dark});
        s.back.push_back({box(96, -68, 99, -22), Fill::Dark});
    } else if (extras & kBoxTrailer) {
        s.back.push_back({box(2, -80, 104, -24, 3), Fill::Accent});
        s.back.push_back({box(2, -30, 104, -27), Fill::Trim, false});
    }
    s.wheels.push_back({{20, -13}, 13});
    s.wheels.push_back({{48, -13}, 13});
    s.wheels.push_back({{136, -13}, 13});
    s.wheelArches = false;
    return s;
}

Shape baseShape(const CarLook& look) {
    switch (look.body) {
    case Body::Sports: return sports();
    case Body::Sedan: return sedan();
    case Body::Compact: return compact();
    case Body::Pickup: return pickup();
    case Body::Truck: return truck(look.extras);
    case Body::Van: return van();
    case Body::Bug: return bug();
    case Body::HotRod: return hotRod();
    case Body::Racer: return racer();
    case Body::Tractor: return tractor();
    case Body::Forklift: return forklift();
    }
    // Every Body value has a case above, so only a value outside the enum gets here.
    return sedan();
}

// Monster-truck treatment: the same body raised on big wheels.
void lift(Shape& s) {
    const double height = 30;
    // Moves the existing pieces first. The struts and axle added below are already in final
    // positions and must not be raised again.
    for (auto* layer : {&s.back, &s.body, &s.front}) {
        for (Piece& p : *layer) {
            p.path.translate(0, -height);
        }
    }
    for (Wheel& w : s.wheels) {
        // Grows the wheel and then sets its centre back to -radius, so that it still stands on the
        // ground. A pickup's radius of 15 becomes 28.5.
        w.radius *= 1.9;
        w.centre.setY(-w.radius);
    }
    for (const Wheel& w : s.wheels) {
        // A strut from the wheel's centre up to y = -44. A lifted pickup's hull ends at about -39,
        // so the strut's top disappears behind the body and no gap shows.
        s.back.push_back({box(w.centre.x() - 4, -height - 14, w.centre.x() + 4, w.centre.y()), Fill::Dark});
    }
    const double axle = s.wheels.front().centre.y();
    s.back.push_back({box(s.wheels.front().centre.x(), axle - 3, s.wheels.back().centre.x(), axle + 3), Fill::Dark});
    s.wheelArches = false;
}

QPainterPath flower(double x, double y, double size) {
    QPainterPath petals;
    for (int i = 0; i < 5; ++i) {
        const double a = i * 2.0 * std::numbers::pi / 5.0;
        // Petals of radius 0.45 of the size, centred 0.55 out, so the tips reach exactly `size`.
        // Neighbours overlap, but a small hole is left in the middle; for the flowers of size 12,
        // addExtras() covers it with a circle.
        petals = petals.united(circle(x + std::cos(a) * size * 0.55, y + std::sin(a) * size * 0.55, size * 0.45));
    }
    return petals;
}

// Bodywork and its bounds are measured once, before anything is added, so the extras do not affect
// each other's position. For a lifted car lift() must have run already. Extras in the body layer
// are marked clipToBody; those in back and front may stick out past the car.
void addExtras(Shape& s, const CarLook& look) {
    const QPainterPath bodywork = s.bodywork();
    const QRectF b = bodywork.boundingRect();
    const unsigned x = look.extras;

    if (x & kStripes) {
        // Along the flank, halfway between the sill and the bonnet.
        const double bonnet = topAt(bodywork, b.right() - 22, b.top());
        // On the sports plan the bonnet is at about -22.8 there and the sill at -7, so mid is
        // about -14.9: a broad stripe from -18.9 to -14.9 and a thin one from -12.9 to -11.4. Both
        // run the full length and rely on clipping to follow nose and tail.
        const double mid = (bonnet + b.bottom()) / 2;
        s.body.push_back({box(b.left(), mid - 4, b.right(), mid), Fill::Accent, false, true});
        s.body.push_back({box(b.left(), mid + 2, b.right(), mid + 3.5), Fill::Accent, false, true});
    }
    if (x & kDoorPanel) {
        // The height is taken at the tail, not the roof, so the panel starts 6 below the rear deck
        // and stays under the windows.
        const double top = topAt(bodywork, b.left() + 4, b.top());
        s.body.push_back({box(b.left() + 44, top + 6, b.right() - 44, b.bottom() - 3, 2), Fill::Accent, true, true});
    }
    if (x & kSpots) {
        // Fractions of the body's width and height, so the spots spread over any plan. One that
        // lies partly outside the outline is cut off at its edge.
        const std::array<QPointF, 6> spots = {{{0.2, 0.55}, {0.38, 0.3}, {0.55, 0.62}, {0.7, 0.35}, {0.85, 0.6},
                                               {0.08, 0.3}}};
        for (const QPointF& f : spots) {
            s.body.push_back({circle(b.left() + f.x() * b.width(), b.top() + f.y() * b.height(), 5.5), Fill::Accent,
                              false, true});
        }
    }
    if (x & kFlames) {
        const double y0 = b.bottom() - 4;
        // At most 24 high, and no more than 60% of a low body. A hot rod is about 46 high, which
        // would allow 27.6, so 24 applies.
        const double h = std::min(24.0, b.height() * 0.6);
        const double r = b.right();
        // Starts at the nose and runs back in three tongues, 40, 62 and 72 units long, each lower
        // one longer than the one above.
        s.body.push_back({poly({{r, y0 - h}, {r - 40, y0 - h * 0.95}, {r - 28, y0 - h * 0.7}, {r - 62, y0 - h * 0.6},
                                {r - 36, y0 - h * 0.4}, {r - 72, y0 - h * 0.2}, {r - 34, y0 - h * 0.05}, {r, y0}},
                               2),
                          Fill::Flame, false, true});
    }
    if (x & kFlowers) {
        // On the van, about 70 high with its sill at -8, this is roughly y = -27.6. Petals of size
        // 12 then end near -39.6, below the trim line at -46 to -44.
        const double y = b.bottom() - (b.height()) * 0.28;
        for (double fx : {0.2, 0.45, 0.7}) {
            s.body.push_back({flower(b.left() + fx * b.width(), y, 12), Fill::White, true, true});
            s.body.push_back({circle(b.left() + fx * b.width(), y, 3.5), Fill::Lamp, false, true});
        }
        s.body.push_back({flower(b.left() + 0.58 * b.width(), b.top() + 12, 8), Fill::Accent, true, true});
    }
    if (x & kSpoiler) {
        const double deck = topAt(bodywork, b.left() + 12, b.top());
        for (double sx : {b.left() + 6, b.left() + 17}) {
            // The posts reach 3 into the deck and 1 into the wing, so no gap shows at either end
            // even though topAt() is only accurate to half a unit.
            s.front.push_back({box(sx, deck - 12, sx + 3.5, deck + 3), Fill::Dark, false});
        }
        s.front.push_back({poly({{b.left() - 2, deck - 17}, {b.left() + 27, deck - 15}, {b.left() + 27, deck - 11},
                                 {b.left() - 2, deck - 11}},
                                1.5),
                           Fill::Accent});
    }
    if (x & kSpikes) {
        for (double sx = b.left() + 14; sx < b.right() - 12; sx += 16) {
            // Measured anew for each spike, so the row follows bonnet, windscreen and roof. The
            // spikes are in the back layer, and the body hides the 3 units by which their feet go
            // below its edge.
            const double top = topAt(bodywork, sx, b.top());
            s.back.push_back({poly({{sx - 5, top + 3}, {sx + 2, top - 11}, {sx + 5, top + 3}}, 0.5), Fill::Chrome});
        }
    }
    if (x & kHorns) {
        // A pair: the far horn a little behind and darker.
        const double hx = b.right() - 30;
        const double top = topAt(bodywork, hx, b.top());
        // `at` is the horn's foot along the car. Both horns use the height measured at hx, so the
        // far one, 10 units further back, sits level with the near one.
        auto horn = [top](double at) {
            QPainterPath h;
            h.moveTo(at - 4, top + 2);
            h.cubicTo(at + 6, top - 10, at + 26, top - 8, at + 34, top - 24);
            h.cubicTo(at + 30, top - 6, at + 12, top - 2, at + 6, top + 2);
            h.closeSubpath();
            return h;
        };
        s.front.push_back({horn(hx - 10), Fill::Chrome});
        s.front.push_back({horn(hx), Fill::White});
    }
    if (x & kLightBar) {
        const double top = topAt(bodywork, b.center().x(), b.top());
        // Red on the rear half and blue on the front half, meeting at the middle of the body and
        // resting on the roof.
        s.front.push_back({box(b.center().x() - 14, top - 6, b.center().x(), top, 1.5), Fill::Tail});
        s.front.push_back({box(b.center().x(), top - 6, b.center().x() + 14, top, 1.5), Fill::Siren});
    }
    if (x & kTaxi) {
        const double top = topAt(bodywork, b.center().x(), b.top());
        s.front.push_back({box(b.center().x() - 12, top - 9, b.center().x() + 12, top, 2), Fill::White});
        const double y = b.bottom() - 14;
        for (double cx = b.left() + 14; cx < b.right() - 14; cx += 8) {
            // One square in the upper row and one in the lower, shifted by 4. Repeated every 8
            // units this makes an unbroken chequered band of two rows.
            s.body.push_back({box(cx, y, cx + 4, y + 4), Fill::Accent, false, true});
            s.body.push_back({box(cx + 4, y + 4, cx + 8, y + 8), Fill::Accent, false, true});
        }
    }
    if (x & kFin) {
        // The height is fixed, not taken from the bodywork, as with the jet flame, propeller,
        // teeth, header and plow below. These suit a car at its normal height; in kLooks, kLifted
        // is not combined with any of them.
        s.back.push_back({poly({{b.left() + 2, -20}, {b.left() + 4, -48}, {b.left() + 18, -48}, {b.left() + 34, -22}}, 3),
                          Fill::Accent});
    }
    if (x & kJetFlame) {
        // A long flame reaching 22 behind the car with a paler one of 11 inside it. Both begin 3
        // units inside the tail, where the body covers their blunt ends.
        s.back.push_back({poly({{b.left() + 3, -20}, {b.left() - 22, -14}, {b.left() + 3, -9}}, 2), Fill::Flame, false});
        s.back.push_back({poly({{b.left() + 3, -18}, {b.left() - 11, -14}, {b.left() + 3, -11}}, 1.5), Fill::Lamp, false});
    }
    if (x & kPropeller) {
        s.front.push_back({ellipse(b.right() + 2, -15, 3, 20), Fill::Dark});
        s.front.push_back({circle(b.right() + 2, -15, 3.5), Fill::Chrome});
    }
    if (x & kTeeth) {
        // Five teeth, starting 30, 24, 18, 12 and 6 units before the nose; the last one ends right
        // at it.
        for (double tx = b.right() - 30; tx < b.right() - 4; tx += 6) {
            s.front.push_back({poly({{tx, -9}, {tx + 3, -15}, {tx + 6, -9}}, 0.3), Fill::White});
        }
    }
    if (x & kHeader) {
        // Fixed x positions that fit the tractor's nose at about 152, so on another plan the
        // header would not necessarily meet the body. The loop adds three tines, at -24, -18 and
        // -12.
        s.front.push_back({poly({{150, -44}, {178, -30}, {180, -6}, {150, -6}}, 3), Fill::Accent});
        for (double ty = -24; ty < -6; ty += 6) {
            s.front.push_back({box(176, ty, 186, ty + 2.5), Fill::Chrome, false});
        }
    }
    if (x & kPlow) {
        QPainterPath blade = poly({{158, -6}, {182, -2}, {178, -48}, {160, -44}}, 3);
        // The arm is pushed before the blade, which covers its outer end. Its x positions fit the
        // truck's nose at about 159.
        s.front.push_back({box(154, -30, 164, -24), Fill::Dark});
        s.front.push_back({blade, Fill::Accent});
    }
}

struct Palette {
    QColor paint;
    QColor accent;
};

// `area` is the piece's bounding box in car units. Gradients are laid across it, so each piece is
// shaded over its own height, whatever its place on the car.
QBrush fillFor(Fill fill, const Palette& c, const QRectF& area) {
    auto vertical = [&area](const QColor& top, const QColor& bottom) {
        QLinearGradient g(area.topLeft(), area.bottomLeft());
        g.setColorAt(0, top);
        g.setColorAt(1, bottom);
        return QBrush(g);
    };
    switch (fill) {
    case Fill::Paint: {
        // Light from above; mixing rather than QColor::lighter keeps black
        // and white cars shaded too.
        QLinearGradient g(area.topLeft(), area.bottomLeft());
        g.setColorAt(0, mix(c.paint, Qt::white, 0.4));
        g.setColorAt(0.35, c.paint);
        g.setColorAt(1, mix(c.paint, Qt::black, 0.35));
        return g;
    }
    case Fill::Accent: return vertical(mix(c.accent, Qt::white, 0.2), mix(c.accent, Qt::black, 0.2));
    case Fill::Trim: return QBrush(mix(c.paint, Qt::black, 0.5));
    case Fill::Glass: return vertical(QColor(0xd8, 0xee, 0xff), QColor(0x3a, 0x5a, 0x7c));
    case Fill::Dark: return QBrush(QColor(0x26, 0x26, 0x2a));
    case Fill::Chrome: return vertical(QColor(0xf4, 0xf4, 0xf4), QColor(0x86, 0x8c, 0x94));
    case Fill::Lamp: return QBrush(QColor(0xff, 0xf3, 0xb0));
    case Fill::Tail: return QBrush(QColor(0xe0, 0x1b, 0x1b));
    case Fill::Siren: return QBrush(QColor(0x1e, 0x5b, 0xff));
    case Fill::Wood: return vertical(QColor(0xb0, 0x7a, 0x45), QColor(0x6b, 0x43, 0x20));
    case Fill::Flame: {
        // Runs from right to left, yellow to dark red. That suits both uses: flames on the flank
        // start at the nose and the jet flame starts at the tail, and each points backwards.
        QLinearGradient g(area.topRight(), area.topLeft());
        g.setColorAt(0, QColor(0xff, 0xe0, 0x40));
        g.setColorAt(0.5, QColor(0xff, 0x80, 0x10));
        g.setColorAt(1, QColor(0xd0, 0x20, 0x10));
        return g;
    }
    case Fill::White: return QBrush(QColor(0xf8, 0xf6, 0xee));
    }
    // Every Fill value returns above; a value outside the enum would show up as glaring magenta.
    return QBrush(Qt::magenta);
}

void drawPieces(QPainter& p, const std::vector<Piece>& pieces, const Palette& colours, const QPainterPath& bodywork,
               double outlineWidth) {
    const QPen outline(QColor(0x14, 0x14, 0x18), outlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    for (const Piece& piece : pieces) {
        // Cut before drawing rather than with a painter clip, so an outlined piece such as the
        // door panel gets its rim along the cut edge too.
        const QPainterPath path = piece.clipToBody ? piece.path.intersected(bodywork) : piece.path;
        p.setPen(piece.outlined ? outline : QPen(Qt::NoPen));
        // Uses the uncut path's box, so clipping a piece does not shift its gradient.
        p.setBrush(fillFor(piece.fill, colours, piece.path.boundingRect()));
        p.drawPath(path);
    }
}

void drawWheel(QPainter& p, const Wheel& w, double outlineWidth) {
    const QPointF c = w.centre;
    const double r = w.radius;
    p.setPen(QPen(QColor(0x08, 0x08, 0x08), outlineWidth));
    p.setBrush(QColor(0x1e, 0x1e, 0x20));
    p.drawEllipse(c, r, r);
    // The highlight sits up and to the left of the hub, in keeping with light from above. The
    // outline pen set for the tyre also rims the two smaller discs.
    QRadialGradient rim(c - QPointF(r * 0.2, r * 0.2), r * 0.7);
    rim.setColorAt(0, QColor(0xf0, 0xf0, 0xf0));
    rim.setColorAt(1, QColor(0x7a, 0x80, 0x88));
    p.setBrush(rim);
    p.drawEllipse(c, r * 0.58, r * 0.58);
    p.setBrush(QColor(0x40, 0x40, 0x46));
    p.drawEllipse(c, r * 0.18, r * 0.18);
}

// The sky takes the hue opposite the paint: a red of hue 356 gives (356 + 180) % 360 = 176, a
// cyan. hslHue() is -1 for pure greys, and a saturation under 40 of 255 counts as grey too; both
// get hue 210.
void drawBackdrop(QPainter& p, QSize size, const QColor& paint, double floorY) {
    // A colour well away from the paint so the car stands out; grey cars get
    // a blue sky.
    const int hue = paint.hslHue() < 0 || paint.hslSaturation() < 40 ? 210 : (paint.hslHue() + 180) % 360;
    QLinearGradient sky(0, 0, 0, floorY);
    sky.setColorAt(0, QColor::fromHsl(hue, 90, 225));
    sky.setColorAt(1, QColor::fromHsl(hue, 70, 175));
    p.fillRect(QRectF(0, 0, size.width(), floorY), sky);
    QLinearGradient floor(0, floorY, 0, size.height());
    floor.setColorAt(0, QColor(0x9a, 0x9a, 0xa2));
    floor.setColorAt(1, QColor(0x60, 0x60, 0x68));
    p.fillRect(QRectF(0, floorY, size.width(), size.height() - floorY), floor);
    p.fillRect(QRectF(0, floorY, size.width(), 1), QColor(0xd8, 0xd8, 0xdc));
}

}  // namespace

// `number` must be a valid index into kLooks. Otherwise at() throws std::out_of_range, also for a
// negative number, which the cast turns into a huge one.
QImage paintCar(int number) {
    // Cars 30 and 43 are painted on a narrower canvas. The layout below takes its width from
    // `size`, never from the constants.
    const QSize size((number == 30 || number == 43) ? kNarrowCarPictureWidth : kCarPictureWidth, kCarPictureHeight);
    const CarLook& look = kLooks.at(static_cast<std::size_t>(number));
    const Palette colours{QColor::fromRgb(look.paint), QColor::fromRgb(look.accent)};

    Shape shape = baseShape(look);
    // Must come before addExtras(), which measures the body where it finally stands.
    if (look.extras & kLifted) {
        lift(shape);
    }
    addExtras(shape, look);

    // A new QImage holds undefined pixels. drawBackdrop() fills both the part above the floor line
    // and the part below, so nothing undefined remains.
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);

    // The bottom band carries the name; the car stands just above it.
    const double nameBand = 24;
    const double ground = size.height() - nameBand - 5;
    // The floor begins 14 pixels above the line the car stands on, so the wheels rest on the floor
    // and not on the horizon.
    drawBackdrop(p, size, colours.paint, ground - 14);

    const QRectF room(8, 22, size.width() - 16, ground - 22);
    const QRectF bounds = shape.bounds();
    // The smaller ratio keeps the whole car inside the room: a long car is limited by width, a
    // tall one by height.
    const double scale = std::min(room.width() / bounds.width(), room.height() / bounds.height());
    // The painter scales pens too, so dividing by the scale keeps outlines 1.1 pixels wide on
    // every car. At a scale of 0.5 the pen is 2.2 units.
    const double outlineWidth = 1.1 / scale;

    p.save();
    // Set before scale(), so the offsets are in pixels. The middle of the bounds lands on the
    // middle of the room and their lowest point on the ground line. That point is y = 0 where the
    // wheels are lowest; the propeller's blade reaches down to 5, so that car stands 5 units
    // higher.
    p.translate(room.center().x() - bounds.center().x() * scale, ground - bounds.bottom() * scale);
    p.scale(scale, scale);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawEllipse(QPointF(bounds.center().x(), 0), bounds.width() * 0.52, 5);

    const QPainterPath bodywork = shape.bodywork();
    drawPieces(p, shape.back, colours, bodywork, outlineWidth);
    drawPieces(p, shape.body, colours, bodywork, outlineWidth);
    if (shape.wheelArches) {
        p.save();
        // Without the clip the arches would show outside the body. On the sports plan the front
        // arch reaches about y = -28.3 while the bonnet there is near -25.
        p.setClipPath(bodywork);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x12, 0x12, 0x14));
        for (const Wheel& w : shape.wheels) {
            p.drawEllipse(w.centre, w.radius * 1.18, w.radius * 1.18);
        }
        p.restore();
    }
    for (const Wheel& w : shape.wheels) {
        drawWheel(p, w, outlineWidth);
    }
    drawPieces(p, shape.front, colours, bodywork, outlineWidth);
    p.restore();

    // Number in the corner, name along the bottom: the list shows the picture
    // stretched, so both are lettered as large as the room allows.
    const QString numberText = QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
    const QFont numberFont = letteringFont(17);
    // The badge grows with the number's width, leaving 5 pixels on each side.
    const double badgeWidth = textWidth(numberText, numberFont) + 10;
    p.setPen(QPen(QColor(255, 255, 255, 200), 1));
    p.setBrush(QColor(0x1a, 0x1a, 0x1e, 215));
    p.drawRoundedRect(QRectF(3.5, 3.5, badgeWidth, 21), 4, 4);
    drawOutlinedText(p, numberText, numberFont, QPointF(3.5 + badgeWidth / 2, 14), Qt::white, Qt::black, 0);

    const QRectF band(0, size.height() - nameBand, size.width(), nameBand);
    p.fillRect(band, QColor(0x12, 0x12, 0x16, 225));
    const QString name = QString::fromUtf8(kCarNames.at(static_cast<std::size_t>(number)).data(),
                                           static_cast<qsizetype>(kCarNames.at(static_cast<std::size_t>(number)).size()));
    // One line, from 16 pixels down to 9, with 4 pixels free at each side. A name too long even at
    // 9 is still drawn at that size.
    const FittedText fitted = fitText(name, size.width() - 8, 16, 9, 1);
    drawOutlinedText(p, fitted.lines.join(QLatin1Char(' ')), letteringFont(fitted.pixelSize), band.center(),
                     Qt::white, Qt::black, 0);
    // Painting has to be finished before the image is read for scaling.
    p.end();
    // The aspect ratio is dropped on purpose: wide and narrow canvases both end up at the one
    // stored size.
    return image.scaled(kStoredCarWidth, kStoredCarHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace sw2::pictures
