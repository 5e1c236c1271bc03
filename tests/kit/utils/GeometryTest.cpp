/*
 * Checks the plane geometry helpers: conversion and difference of angles, points along lines, and
 * crossings of lines, squares and circles. The tests share no state; most push a table of inputs
 * through a static function and print the row that failed. Functions that speak degrees use 57.29
 * per radian, while shortestAngleDiff works in radians. Screen coordinates apply, with y growing
 * downwards, which makes a positive angle turn clockwise.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "kit/utils/Geometry.h"

using rt::Point;

namespace {
constexpr double PI = 3.14159265358979323846;
}

TEST(Geometry, DegreesUseTheGamesFactorBothWays) {
  // With this factor a half turn converts to about 179.98 rather than 180, so these angles must
  // not be mixed with exact degrees.
  EXPECT_DOUBLE_EQ(Geometry::toDegrees(1), 57.29);
  EXPECT_DOUBLE_EQ(Geometry::toRadians(57.29), 1);
  for (double d : {-359.0, -180.0, -12.5, 0.0, 45.0, 89.991, 180.0, 720.0})
    EXPECT_NEAR(Geometry::toDegrees(Geometry::toRadians(d)), d, 1e-12) << d;
}

TEST(Geometry, LineAngleAndPolarPointAgree) {
  double down = Geometry::getLineAngle({0, 0}, {0, 10});
  EXPECT_NEAR(down, PI / 2 * 57.29, 1e-12);
  EXPECT_NEAR(down, 89.991, 1e-3);
  // The angle goes back through the same factor, so its 0.009 shortfall from 90 cancels and the
  // point lands at (0, 10).
  Point p = Geometry::getPolarPoint({0, 0}, 10, down);
  EXPECT_NEAR(p.x, 0, 1e-9);
  EXPECT_NEAR(p.y, 10, 1e-9);
  // Clockwise on screen: pointing up is negative, pointing left is about ±180.
  EXPECT_LT(Geometry::getLineAngle({0, 0}, {0, -5}), 0);
  EXPECT_NEAR(std::abs(Geometry::getLineAngle({0, 0}, {-5, 0})), PI * 57.29, 1e-9);
  Point q = Geometry::getPolarPoint({-81, 31}, 279, Geometry::getLineAngle({-81, 31}, {-135.72, 304.58}));
  EXPECT_NEAR(q.x, -135.72, 0.01);
  EXPECT_NEAR(q.y, 304.58, 0.01);
  EXPECT_DOUBLE_EQ(Geometry::pointDistance({1, 2}, {4, 6}), 5);
}

TEST(Geometry, AnglesDiff) {
  struct Case {
    double a, b, diff;
  };
  // The result is a - b brought within half a turn: 10 - 350 = -340 becomes 20, and 725 loses two
  // turns to leave 5. An exact half turn changes sign, so 180 - 0 gives -180 and 0 - 180 gives
  // 180.
  const Case cases[] = {
      {10, 350, 20},   {350, 10, -20}, {180, 0, -180}, {0, 180, 180},    {-180, 0, 180},  {0, 0, 0},
      {90, -90, -180}, {725, 0, 5},    {-725, 0, -5},  {170, -170, -20}, {-170, 170, 20}, {30, 10, 20},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(Geometry::getAnglesDiff(c.a, c.b), c.diff) << c.a << " - " << c.b;
}

// The order is the reverse of getAnglesDiff: the first angle is subtracted from the second. From
// 0.1 to 2π - 0.1 the plain difference is 2π - 0.2, which wraps to -0.2.
TEST(Geometry, ShortestAngleDiffIsInRadiansAndWraps) {
  EXPECT_NEAR(Geometry::shortestAngleDiff(0.1, 2 * PI - 0.1), -0.2, 1e-12);
  EXPECT_NEAR(Geometry::shortestAngleDiff(2 * PI - 0.1, 0.1), 0.2, 1e-12);
  EXPECT_NEAR(Geometry::shortestAngleDiff(1, 2), 1, 1e-12);
}

TEST(Geometry, LineCoordinatesFromTheOther) {
  Point p1{0, 1}, p2{2, 5};  // slope 2
  // The line is y = 2x + 1. Both queries lie beyond p2, so the line is extended past the two
  // points.
  EXPECT_DOUBLE_EQ(Geometry::getLineYfromX(3, p1, p2), 7);
  EXPECT_DOUBLE_EQ(Geometry::getLineXfromY(9, p1, p2), 4);
}

TEST(Geometry, LineIntersectLine) {
  struct Case {
    const char* what;
    Point p1, p2, p3, p4;
    bool segmentsOnly;
    std::optional<Point> expected;
  };
  // End points belong to their segments, so touching there counts. No point is expected for
  // collinear segments, even when they overlap, nor for a segment without length.
  const Case cases[] = {
      {"an X", {0, 0}, {10, 10}, {0, 10}, {10, 0}, true, Point{5, 5}},
      {"meeting at an end point", {0, 0}, {10, 0}, {10, 0}, {10, 10}, true, Point{10, 0}},
      {"a T on the end", {0, 0}, {10, 0}, {5, 0}, {5, 8}, true, Point{5, 0}},
      {"parallel", {0, 0}, {10, 0}, {0, 1}, {10, 1}, true, std::nullopt},
      {"collinear", {0, 0}, {10, 0}, {5, 0}, {15, 0}, true, std::nullopt},
      {"zero-length segment", {3, 3}, {3, 3}, {0, 0}, {10, 10}, true, std::nullopt},
      {"lines crossing beyond the segments", {0, 0}, {1, 0}, {5, -1}, {5, 1}, true, std::nullopt},
      {"the same, as infinite lines", {0, 0}, {1, 0}, {5, -1}, {5, 1}, false, Point{5, 0}},
      {"just short of the other segment", {0, 0}, {4.999, 0}, {5, -1}, {5, 1}, true, std::nullopt},
  };
  for (const auto& c : cases) {
    auto got = Geometry::lineIntersectLine(c.p1, c.p2, c.p3, c.p4, c.segmentsOnly);
    // Stops the test on a mismatch, since the lines below dereference both optionals.
    ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.what;
    if (got) {
      EXPECT_NEAR(got->x, c.expected->x, 1e-9) << c.what;
      EXPECT_NEAR(got->y, c.expected->y, 1e-9) << c.what;
    }
  }
}

TEST(Geometry, LineIntersectsSquareTestsTheBoundingBox) {
  struct Case {
    Point p1, p2, c;
    // Half the side of the square centred on c: centre 102 with h = 2 starts at x = 100 and only
    // touches the box, while 101.9 starts at 99.9 and overlaps it.
    double h;
    bool hit;
  };
  const Case cases[] = {
      {{0, 0}, {100, 100}, {90, 10}, 2, true},    // far from the diagonal, inside its box
      {{100, 100}, {0, 0}, {90, 10}, 2, true},    // either end order
      {{0, 0}, {100, 100}, {103, 50}, 2, false},  // right of the box
      {{0, 0}, {100, 100}, {102, 50}, 2, false},  // touching edges do not count
      {{0, 0}, {100, 100}, {101.9, 50}, 2, true},
      {{0, 0}, {100, 0}, {50, 1}, 2, true},  // a flat segment has a flat box
      {{0, 0}, {100, 0}, {50, -3}, 2, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Geometry::lineIntersectsSquare(c.p1, c.p2, c.c, c.h), c.hit) << c.c.x << "," << c.c.y;
}

TEST(Geometry, CircleTests) {
  const Point c{0, -70};
  const double r = 160;
  struct Case {
    const char* what;
    Point p1, p2;
    // inside needs both ends within the circle and no crossing of its edge; a segment without
    // length gives false for all four, even at the centre.
    bool crosses, inside, intersects, tangent;
    // enter is where the segment, walked from p1 to p2, comes into the circle, and exit where it
    // leaves; starting or ending inside leaves the matching one empty.
    std::optional<Point> enter, exit;
  };
  const Case cases[] = {
      {"wholly inside", {-10, -70}, {10, -70}, false, true, false, false, std::nullopt, std::nullopt},
      {"wholly outside, before", {200, -70}, {300, -70}, false, false, false, false, std::nullopt, std::nullopt},
      {"wholly outside, line misses", {-300, 200}, {300, 200}, false, false, false, false, std::nullopt, std::nullopt},
      {"from the centre out", {0, -70}, {400, -70}, true, false, true, false, std::nullopt, Point{160, -70}},
      {"from outside in", {-400, -70}, {0, -70}, true, false, true, false, Point{-160, -70}, std::nullopt},
      {"right through", {-400, -70}, {400, -70}, true, false, true, false, Point{-160, -70}, Point{160, -70}},
      {"zero length", {0, -70}, {0, -70}, false, false, false, false, std::nullopt, std::nullopt},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(Geometry::lineIntersectsCircle(k.p1, k.p2, c, r), k.crosses) << k.what;
    auto o = Geometry::lineIntersectCircleObj(k.p1, k.p2, c, r);
    EXPECT_EQ(o.inside, k.inside) << k.what;
    EXPECT_EQ(o.intersects, k.intersects) << k.what;
    EXPECT_EQ(o.tangent, k.tangent) << k.what;
    ASSERT_EQ(o.enter.has_value(), k.enter.has_value()) << k.what;
    ASSERT_EQ(o.exit.has_value(), k.exit.has_value()) << k.what;
    if (o.enter) {
      EXPECT_NEAR(Geometry::pointDistance(*o.enter, *k.enter), 0, 1e-9) << k.what;
    }
    if (o.exit) {
      EXPECT_NEAR(Geometry::pointDistance(*o.exit, *k.exit), 0, 1e-9) << k.what;
    }
  }
}

TEST(Geometry, CircleGrazingAndEndPoints) {
  // A line just touching the circle has a zero discriminant: no crossing at all.
  auto touch = Geometry::lineIntersectCircleObj({-2, 1}, {2, 1}, {0, 0}, 1);
  EXPECT_FALSE(touch.intersects || touch.inside || touch.tangent || touch.enter || touch.exit);
  // A hair inside it, both crossings exist, close together but distinct, so not a tangent.
  auto graze = Geometry::lineIntersectCircleObj({-2, 1 - 1e-9}, {2, 1 - 1e-9}, {0, 0}, 1);
  ASSERT_TRUE(graze.enter && graze.exit);
  // Half the chord is √(1 - (1 - 1e-9)²), about 4.5e-5, so the crossings are some 9e-5 apart.
  EXPECT_NEAR(graze.enter->x, graze.exit->x, 1e-3);
  EXPECT_LT(graze.enter->x, graze.exit->x);
  EXPECT_FALSE(graze.tangent);
  // A segment ending exactly on the circle from outside has an entry and no exit.
  auto ends = Geometry::lineIntersectCircleObj({-3, 0}, {-1, 0}, {0, 0}, 1);
  EXPECT_TRUE(ends.intersects);
  ASSERT_TRUE(ends.enter);
  EXPECT_FALSE(ends.exit);
  EXPECT_FALSE(ends.tangent);
  // The default radius is 1.
  EXPECT_TRUE(Geometry::lineIntersectsCircle({0, 0}, {2, 0}, {0, 0}));
  EXPECT_FALSE(Geometry::lineIntersectsCircle({0, 0}, {0.9, 0}, {0, 0}));
}

TEST(Geometry, PointInsideCircleIsStrict) {
  EXPECT_TRUE(Geometry::pointInsideCircle({0, 0}, {0, 0}, 1));
  EXPECT_TRUE(Geometry::pointInsideCircle({0.99, 0}, {0, 0}, 1));
  EXPECT_FALSE(Geometry::pointInsideCircle({1, 0}, {0, 0}, 1));
  EXPECT_FALSE(Geometry::pointInsideCircle({0, -231}, {0, -70}, 160));
}
