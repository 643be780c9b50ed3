// Lines, boxes, circles, arcs and flood fills.
#include <climits>
#include <cmath>
#include <numbers>
#include <set>
#include <utility>

#include "canvas_fixture.h"

namespace vorendal::test {
namespace {

using Pixels = std::set<std::pair<int, int>>;

// The pixels of colour c.
Pixels pixelsOf(int c) {
    // The scan covers just the screen, so a clipped figure gives its visible pixels and nothing
    // else. As a set it holds each pixel once, which lets the tests compare two drawings whatever
    // order they were painted in.
    Pixels s;
    for (int y = 0; y < kScreenHeight; ++y)
        for (int x = 0; x < kScreenWidth; ++x)
            if (platform::frame().pixels[y][x] == c) s.insert({x, y});
    return s;
}

// The moved pixels may have coordinates off the screen, even negative ones; a caller that wants
// only visible pixels has to filter them itself.
Pixels shifted(const Pixels& s, int dx, int dy) {
    Pixels out;
    for (auto [x, y] : s) out.insert({x + dx, y + dy});
    return out;
}

using LineTest = CanvasTest;

// The cases run level, upright, diagonal, shallow and steep, in both directions, and end with a
// line of one point.
TEST_F(LineTest, IncludesBothEndsAndOnePixelPerMajorStep) {
    struct Line {
        int x1, y1, x2, y2;
    };
    const Line lines[] = {
        {10, 10, 50, 10}, {50, 10, 10, 10}, {20, 5, 20, 60},  {10, 10, 40, 40},
        {40, 10, 10, 40}, {5, 100, 75, 131}, {75, 131, 5, 100}, {300, 200, 291, 240},
        {7, 7, 7, 7},
    };
    for (const Line& l : lines) {
        clearScreen();
        drawLine(l.x1, l.y1, l.x2, l.y2, 4);
        const Pixels p = pixelsOf(4);
        EXPECT_TRUE(p.count({l.x1, l.y1}) && p.count({l.x2, l.y2}))
            << l.x1 << "," << l.y1 << " " << l.x2 << "," << l.y2;
        // A line takes one pixel for each step along its longer axis, plus the first. From (5,100)
        // to (75,131) the longer axis spans 70, so 71 pixels are expected; a gap or a doubled
        // pixel in a step changes the count.
        const int steps = std::max(std::abs(l.x2 - l.x1), std::abs(l.y2 - l.y1));
        EXPECT_EQ(static_cast<int>(p.size()), steps + 1);
        // Every pixel stays within half a pixel of the true line.
        for (auto [x, y] : p) {
            const double dx = l.x2 - l.x1, dy = l.y2 - l.y1;
            const double len = std::hypot(dx, dy);
            // A line of one point has no direction, and the distance below would divide by zero.
            if (len == 0) continue;
            // The cross product over the length is the distance at right angles to the line. For
            // (300,200) to (291,240), dx is -9, dy is 40 and the length 41, so pixel (300,201)
            // lies 9 / 41, about 0.22, away.
            const double dist = std::fabs((x - l.x1) * dy - (y - l.y1) * dx) / len;
            EXPECT_LE(dist, 0.75) << x << "," << y;
        }
        // The last point is the second end as given, not the right or lower one; drawLineTo goes
        // on from it.
        EXPECT_EQ(canvas.lastX, l.x2);
        EXPECT_EQ(canvas.lastY, l.y2);
    }
}

// Clipping may not change which pixels a line takes. A line started afresh at the screen's edge
// could round its steps differently from the whole one, and comparing the sets would show it.
TEST_F(LineTest, ClippedLineIsTheOnScreenPartOfTheWholeOne) {
    // Each line also drawn moved by (dx, dy), where it lies wholly on the screen.
    struct Case {
        int x1, y1, x2, y2, dx, dy;
    };
    const Case cases[] = {
        {-20, 10, 50, 47, 300, 200}, {600, -30, 700, 90, -300, 200}, {-100, 470, 200, 490, 300, -200}};
    for (const Case& c : cases) {
        clearScreen();
        drawLine(c.x1 + c.dx, c.y1 + c.dy, c.x2 + c.dx, c.y2 + c.dy, 6);
        Pixels expected;
        // The offset is undone here. The first case is drawn whole from (280,210) to (350,247),
        // then moved back by (-300,-200), and the part with negative x is dropped.
        for (auto [x, y] : shifted(pixelsOf(6), -c.dx, -c.dy))
            if (x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight) expected.insert({x, y});
        clearScreen();
        drawLine(c.x1, c.y1, c.x2, c.y2, 6);
        EXPECT_EQ(pixelsOf(6), expected);
        // Two empty sets would also be equal, so this makes sure the case really crosses the
        // screen.
        EXPECT_FALSE(expected.empty());
    }
}

TEST_F(LineTest, LinesOffTheScreenOrFarOutDrawOnlyWhatIsOnIt) {
    drawLine(-50, -10, -5, -80, 3);
    drawLine(700, 10, 900, 400, 3);
    EXPECT_EQ(countColour(3), 0);
    // The difference between these ends does not fit in an int, so drawing has to work out spans
    // in a wider type.
    drawLine(INT_MIN, 240, INT_MAX, 240, 3);  // the whole row through the screen
    EXPECT_EQ(countColour(3), kScreenWidth);
}

// Boxes leave the last point at the corner passed second. The joined line paints that point again,
// so both ends count: x from 120 to 140 is 21 pixels, y from 250 up to 200 is 51.
TEST_F(LineTest, DrawLineToStartsAtTheLastPoint) {
    fillBox(100, 100, 120, 110, 2);  // last point (120,110)
    drawLineTo(140, 110, 5);
    EXPECT_EQ(countColour(5), 21);
    EXPECT_EQ(px(120, 110), 5);
    drawBox(300, 300, 200, 250, 1);  // last point (200,250)
    drawLineTo(200, 200, 7);
    EXPECT_EQ(countColour(7), 51);
    EXPECT_EQ(px(200, 250), 7);
}

using BoxTest = CanvasTest;

TEST_F(BoxTest, OutlinesInAnyCornerOrderAndClipped) {
    struct Case {
        int x1, y1, x2, y2;
        // A lambda without captures converts to a plain function pointer, so each case can carry
        // its own rule for the visible outline.
        bool (*expected)(int x, int y);
    };
    // A side that falls off the screen is left out, not moved to the edge: with corner (-1,-1)
    // nothing is drawn along x = 0 or y = 0, apart from the ends of the two visible sides.
    const Case cases[] = {
        {0, 0, 639, 479, [](int x, int y) { return x == 0 || x == 639 || y == 0 || y == 479; }},
        {-1, -1, 639, 479, [](int x, int y) { return x == 639 || y == 479; }},
        {10, 20, 3, 4,
         [](int x, int y) {
             return x >= 3 && x <= 10 && y >= 4 && y <= 20 &&
                    (x == 3 || x == 10 || y == 4 || y == 20);
         }},
        {630, 470, 700, 500,
         [](int x, int y) { return (x >= 630 && y == 470) || (y >= 470 && x == 630); }},
        {-40, -40, -10, 10, [](int, int) { return false; }},
    };
    for (const Case& c : cases) {
        // The pattern has colour 14 in it too, so counting that colour would prove little. Each
        // pixel is compared with its old value instead, which also catches stray writes inside the
        // box and around it.
        paintPattern();
        const auto before = snapshot();
        drawBox(c.x1, c.y1, c.x2, c.y2, 14);
        const auto after = snapshot();
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x) {
                const int i = y * kScreenWidth + x;
                ASSERT_EQ(after[i], c.expected(x, y) ? 14 : before[i])
                    << "box " << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2 << " at "
                    << x << "," << y;
            }
        // The last point keeps the corner as it was passed, even when it is off the screen, such
        // as (700,500).
        EXPECT_EQ(canvas.lastX, c.x2);
        EXPECT_EQ(canvas.lastY, c.y2);
    }
}

TEST_F(BoxTest, FillSinglePixelSwappedCornersAndClipped) {
    fillBox(5, 5, 5, 5, 9);
    // The extra parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(pixelsOf(9), (Pixels{{5, 5}}));

    fillBox(3, 4, 10, 20, 2);
    const Pixels ordered = pixelsOf(2);
    clearScreen();
    fillBox(10, 20, 3, 4, 2);
    EXPECT_EQ(pixelsOf(2), ordered);
    // Both corners belong to the box: x from 3 to 10 is 8 columns and y from 4 to 20 is 17 rows.
    EXPECT_EQ(ordered.size(), 8u * 17u);
    EXPECT_EQ(canvas.lastX, 3);
    EXPECT_EQ(canvas.lastY, 4);

    clearScreen();
    // Only columns 0 to 5 and rows 470 to 479 are on the screen, hence 6 by 10 pixels.
    fillBox(-100, 470, 5, 1000, 8);
    EXPECT_EQ(countColour(8), 6 * 10);
}

using CircleTest = CanvasTest;

TEST_F(CircleTest, RoundWithTheRadiusRoundedToWholePixels) {
    struct Case {
        double r;
        int whole;
    };
    const Case cases[] = {{6, 6}, {4.4, 4}, {4.6, 5}, {2, 2}, {8, 8}, {40, 40}};
    for (const Case& c : cases) {
        clearScreen();
        drawCircle(320, 240, c.r, 10);
        const Pixels p = pixelsOf(10);
        // The starting values lie outside the screen on the wrong side, so if nothing was drawn
        // the four checks after the loop fail instead of passing on an empty set.
        int minX = 9999, maxX = -1, minY = 9999, maxY = -1;
        for (auto [x, y] : p) {
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
            EXPECT_NEAR(std::hypot(x - 320, y - 240), c.whole, 0.75) << "r " << c.r;
            // Round: the same under a quarter turn and under mirroring.
            EXPECT_TRUE(p.count({320 - (y - 240), 240 + (x - 320)}));
            EXPECT_TRUE(p.count({640 - x, y}));
        }
        EXPECT_EQ(minX, 320 - c.whole);
        EXPECT_EQ(maxX, 320 + c.whole);
        EXPECT_EQ(minY, 240 - c.whole);
        EXPECT_EQ(maxY, 240 + c.whole);
    }
}

TEST_F(CircleTest, ClippedAtTheEdge) {
    // The circle would span x from -8 to 12 and y from 467 to 487, so it is cut at the left and at
    // the bottom. A pixel wrapped round or pushed to the edge would be at the wrong distance from
    // the centre.
    drawCircle(2, 477, 10, 12);
    for (auto [x, y] : pixelsOf(12)) EXPECT_NEAR(std::hypot(x - 2, y - 477), 10, 0.75);
    EXPECT_GT(countColour(12), 10);
}

// A radio button selected, then cleared: the dot goes, the ring stays.
TEST_F(CircleTest, RadioButtonDotFillsAndErases) {
    fillBox(100, 100, 140, 140, 7);
    fillBox(110, 110, 130, 130, 0);
    drawCircle(120, 120, 6, 15);
    const Pixels ring = pixelsOf(15);
    // The small circle has to come before the fill: floodFill stops at the colour it paints with,
    // so this outline is what keeps the dot from spreading to the ring.
    drawCircle(120, 120, 2, 15);
    floodFill(120, 120, 15);
    const Pixels dot = pixelsOf(15);
    // A solid round dot of radius 2.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) EXPECT_EQ(px(120 + dx, 120 + dy), 15);
    // The limit of 2.3 lets in pixels such as (2,1) from the centre, about 2.24 away, but not
    // (2,2), about 2.83 away.
    for (auto [x, y] : dot) EXPECT_TRUE(ring.count({x, y}) || std::hypot(x - 120, y - 120) <= 2.3);
    EXPECT_EQ(px(123, 120), 0);

    // Now black is the stopping colour, so the fill takes the dot with its outline and ends at the
    // black gap inside the ring. A second fill starts on black and has nothing to do.
    floodFill(120, 120, 0);
    EXPECT_EQ(pixelsOf(15), ring);
    const auto before = snapshot();
    floodFill(120, 120, 0);
    EXPECT_EQ(snapshot(), before);
}

using ArcTest = CanvasTest;

constexpr double kPi = std::numbers::pi;

TEST_F(ArcTest, RightHandThirdLiesRightOfTheCentre) {
    // Angles are in radians, counter-clockwise from the right. A start above the end, here 300 and
    // 60 degrees, makes the arc pass through 0.
    drawArc(52, 72, 8, 11, 5.236, 1.0472);
    const Pixels p = pixelsOf(11);
    ASSERT_FALSE(p.empty());
    for (auto [x, y] : p) EXPECT_GT(x, 52) << x << "," << y;
    // It runs through angle 0 and reaches both ends, 60 degrees either side.
    EXPECT_TRUE(p.count({60, 72}));
    // The exact end is about (56, 65.07), as 8 * cos 60 is 4 and 8 * sin 60 is 6.93; neighbouring
    // pixels are accepted because rounding may pick one of them.
    EXPECT_TRUE(p.count({56, 65}) || p.count({56, 66}) || p.count({57, 65}));
    EXPECT_TRUE(p.count({56, 79}) || p.count({56, 78}) || p.count({57, 79}));
}

TEST_F(ArcTest, ArcsAreFilteredPiecesOfTheCircle) {
    // The full circle is the reference: an arc may leave pixels out but may not place any the
    // circle lacks.
    drawCircle(200, 200, 20, 1);
    const Pixels circle = pixelsOf(1);
    struct Case {
        double start, end;
        bool (*side)(int dx, int dy);  // where its pixels lie, y down
    };
    const Case cases[] = {
        // Each end may reach one pixel further, to close outlines.
        {0, kPi, [](int, int dy) { return dy <= 1; }},                    // upper half
        {kPi, 0, [](int, int dy) { return dy >= -1; }},                   // lower, through 0
        {kPi / 2, kPi, [](int dx, int dy) { return dx <= 1 && dy <= 1; }},  // upper left
        {5.5, 0.5, [](int dx, int) { return dx > 0; }},
    };
    for (const Case& c : cases) {
        clearScreen();
        drawArc(200, 200, 20, 3, c.start, c.end);
        const Pixels arc = pixelsOf(3);
        EXPECT_GT(arc.size(), 10u);
        for (auto [x, y] : arc) {
            EXPECT_TRUE(circle.count({x, y})) << x << "," << y;
            EXPECT_TRUE(c.side(x - 200, y - 200)) << c.start << " " << c.end << " at " << x << "," << y;
        }
    }
}

TEST_F(ArcTest, ThirdsMakeTheWholeCircle) {
    // The thirds are drawn without clearing between them, and their angles are rounded to four
    // places. A pixel lost at a seam would be missing from the union.
    for (int r : {2, 4, 7, 8, 13}) {
        clearScreen();
        drawCircle(100, 100, r, 1);
        const Pixels circle = pixelsOf(1);
        clearScreen();
        drawArc(100, 100, r, 1, 5.236, 1.0472);
        drawArc(100, 100, r, 1, 1.0472, 3.1416);
        drawArc(100, 100, r, 1, 3.1416, 5.236);
        EXPECT_EQ(pixelsOf(1), circle) << "radius " << r;
    }
}

using FloodTest = CanvasTest;

TEST_F(FloodTest, OnItsOwnColourOrOffTheScreenChangesNothing) {
    paintPattern();
    const auto before = snapshot();
    // Painting the pattern changed the frame, so the flag is lowered first; otherwise it would say
    // nothing about the fills.
    platform::frame().changed = false;
    floodFill(10, 10, px(10, 10));
    floodFill(-1, 10, 3);
    floodFill(10, 480, 3);
    floodFill(640, 0, 3);
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(platform::frame().changed);
}

TEST_F(FloodTest, FillsTheWholeScreenPaintingOverOtherColours) {
    fillBox(0, 0, 639, 479, 2);
    for (int i = 0; i < 200; ++i) setPixel((i * 37) % 640, (i * 53) % 480, i % 2 ? 5 : 14);
    // No pixel has colour 9 beforehand, so nothing stops the fill and the specks of 5 and 14 are
    // painted over.
    floodFill(320, 240, 9);
    EXPECT_EQ(countColour(9), kScreenWidth * kScreenHeight);
}

TEST_F(FloodTest, StopsAtItsColourAndNotAtOthers) {
    drawBox(100, 100, 200, 150, 4);
    drawBox(120, 110, 140, 130, 6);  // another colour inside: painted over
    floodFill(150, 125, 4);
    EXPECT_EQ(count([](int x, int y) {
                  return x >= 100 && x <= 200 && y >= 100 && y <= 150 && px(x, y) != 4;
              }),
              0);
    // The box with its outline is 101 by 51, so this total also shows that nothing leaked outside.
    EXPECT_EQ(countColour(4), 101 * 51);
}

TEST_F(FloodTest, DiagonalGapsDoNotLetTheFillThrough) {
    // A staircase of single pixels touching only at corners, from the top
    // edge to the left edge, and a diamond of diagonal lines.
    for (int i = 0; i <= 100; ++i) setPixel(100 - i, i, 5);
    drawLine(300, 200, 340, 240, 5);
    drawLine(340, 240, 300, 280, 5);
    drawLine(300, 280, 260, 240, 5);
    drawLine(260, 240, 300, 200, 5);

    floodFill(10, 10, 5);
    EXPECT_EQ(count([](int x, int y) { return x + y < 100 && px(x, y) != 5; }), 0);
    // The limit of 150 keeps the diamond, which begins at x = 260, out of this count.
    EXPECT_EQ(count([](int x, int y) { return x + y > 100 && x < 150 && y < 150 && px(x, y) == 5; }),
              0);

    floodFill(300, 240, 5);
    EXPECT_EQ(count([](int x, int y) {
                  // The diamond's edge is where the sum of the two distances from (300,240) is 40.
                  // Counted as wrong are coloured pixels outside both the diamond and the
                  // staircase corner, and uncoloured ones within the diamond.
                  const int d = std::abs(x - 300) + std::abs(y - 240);
                  return px(x, y) == 5 ? d > 40 && x + y > 100 : d <= 40;
              }),
              0);
}

}  // namespace
}  // namespace vorendal::test
