#include <gtest/gtest.h>

#include <cmath>

#include "kit/utils/DashedLine.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Trace.h"

using rt::PathOp;
using rt::Point;

namespace {

// One drawn piece: where its path starts and where it ends, with the control point of
// the last curve command when it is a curve.
struct Piece {
  Point from, to;
  bool curve = false;
  Point control;
};

std::vector<Piece> pieces(const rt::DisplayObject& clip) {
  std::vector<Piece> out;
  for (const auto& path : clip.graphicsIfAny()->paths()) {
    Point pen;
    for (const auto& c : path.cmds) {
      switch (c.op) {
        case PathOp::Move:
          pen = {c.x1, c.y1};
          break;
        case PathOp::Line:
          out.push_back({pen, {c.x1, c.y1}, false, {}});
          pen = {c.x1, c.y1};
          break;
        case PathOp::Quad:
          out.push_back({pen, {c.x2, c.y2}, true, {c.x1, c.y1}});
          pen = {c.x2, c.y2};
          break;
        default:
          ADD_FAILURE() << "unexpected path command";
      }
    }
  }
  return out;
}

// Adjacent pieces of one dash (a dash running across two calls) joined into one.
std::vector<std::pair<Point, Point>> dashes(const rt::DisplayObject& clip) {
  std::vector<std::pair<Point, Point>> out;
  for (const auto& p : pieces(clip)) {
    if (!out.empty() && out.back().second == p.from)
      out.back().second = p.to;
    else
      out.push_back({p.from, p.to});
  }
  return out;
}

void expectNear(const Point& a, const Point& b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-9) << what;
  EXPECT_NEAR(a.y, b.y, 1e-9) << what;
}

struct DashedLineTest : ::testing::Test {
  std::shared_ptr<rt::Sprite> clip = rt::Sprite::create();
  DashedLine line{clip, 10, 5};
  void SetUp() override { line.lineStyle(2, 0xFFFFFF, 1); }
};

}  // namespace

TEST_F(DashedLineTest, PatternRunsOnAcrossSegments) {
  line.moveTo(0, 0);
  line.lineTo(30, 0);
  line.lineTo(37, 0);
  auto d = dashes(*clip);
  ASSERT_EQ(d.size(), 3u);
  const double expected[3][2] = {{0, 10}, {15, 25}, {30, 37}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(d[i].first.x, expected[i][0], 1e-9) << i;
    EXPECT_NEAR(d[i].second.x, expected[i][1], 1e-9) << i;
    EXPECT_EQ(d[i].first.y, 0);
    EXPECT_EQ(d[i].second.y, 0);
  }
  EXPECT_TRUE(line.isLine());
  EXPECT_NEAR(line.overflow(), 3, 1e-9);
  expectNear(line.pen(), {37, 0}, "pen");
}

TEST_F(DashedLineTest, ManyShortSegmentsDashLikeOneLong) {
  line.moveTo(0, 0);
  for (int x = 4; x <= 60; x += 4) line.lineTo(x, 0);
  auto d = dashes(*clip);
  ASSERT_EQ(d.size(), 4u);
  for (size_t i = 0; i < d.size(); ++i) {
    EXPECT_NEAR(d[i].first.x, 15.0 * i, 1e-9) << i;
    EXPECT_NEAR(d[i].second.x, 15.0 * i + 10, 1e-9) << i;
  }
}

TEST_F(DashedLineTest, MoveToKeepsTheDashUnderWay) {
  line.moveTo(0, 0);
  line.lineTo(4, 0);  // 6 px of this dash still to run
  line.moveTo(0, 100);
  line.lineTo(0, 20);  // finishes the dash at y 94, gap to 89, dash to 79 ...
  auto d = dashes(*clip);
  ASSERT_GE(d.size(), 3u);
  expectNear(d[1].first, {0, 100}, "resumed dash start");
  expectNear(d[1].second, {0, 94}, "resumed dash end");
  expectNear(d[2].first, {0, 89}, "next dash start");
  expectNear(d[2].second, {0, 79}, "next dash end");
}

TEST_F(DashedLineTest, EndingExactlyOnADashOrGapBoundary) {
  line.moveTo(0, 0);
  line.lineTo(10, 0);  // exactly one dash
  EXPECT_FALSE(line.isLine());
  EXPECT_EQ(line.overflow(), 0);
  line.lineTo(13, 0);  // inside the gap: nothing drawn
  EXPECT_FALSE(line.isLine());
  EXPECT_NEAR(line.overflow(), 2, 1e-9);
  line.lineTo(30, 0);  // rest of the gap, then a whole period 15..30
  auto d = dashes(*clip);
  ASSERT_EQ(d.size(), 2u);
  EXPECT_NEAR(d[1].first.x, 15, 1e-9);
  EXPECT_NEAR(d[1].second.x, 25, 1e-9);
  // Ending on a period boundary leaves a whole dash to run.
  EXPECT_TRUE(line.isLine());
  EXPECT_NEAR(line.overflow(), 10, 1e-9);
}

TEST_F(DashedLineTest, DiagonalLineDashesAlongItsDirection) {
  line.moveTo(0, 0);
  line.lineTo(30, 40);  // length 50: dashes at 0-10, 15-25, 30-40, 45-50
  auto d = dashes(*clip);
  ASSERT_EQ(d.size(), 4u);
  expectNear(d[1].first, {9, 12}, "second dash start");
  expectNear(d[1].second, {15, 20}, "second dash end");
  expectNear(d[3].second, {30, 40}, "last dash ends at the end point");
  EXPECT_NEAR(line.overflow(), 5, 1e-9);
}

TEST_F(DashedLineTest, StraightCurveDashesLikeALine) {
  // The control point in the middle makes the curve a line run at constant speed, so
  // the curve parameter is exactly proportional to length.
  line.moveTo(0, 0);
  line.curveTo(15, 0, 30, 0);
  line.curveTo(33.5, 0, 37, 0);
  auto p = pieces(*clip);
  ASSERT_EQ(p.size(), 3u);
  const double expected[3][2] = {{0, 10}, {15, 25}, {30, 37}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(p[i].curve);
    EXPECT_NEAR(p[i].from.x, expected[i][0], 1e-9) << i;
    EXPECT_NEAR(p[i].to.x, expected[i][1], 1e-9) << i;
    EXPECT_NEAR(p[i].control.x, (expected[i][0] + expected[i][1]) / 2, 1e-9) << i;
  }
  EXPECT_NEAR(line.overflow(), 3, 1e-9);
}

TEST_F(DashedLineTest, CurvedDashesFollowTheCurveParameter) {
  const Point p0{0, 0}, c{50, 80}, p2{100, 0};
  auto on = [&](double t) {
    double s = 1 - t;
    return Point{s * s * p0.x + 2 * s * t * c.x + t * t * p2.x, s * s * p0.y + 2 * s * t * c.y + t * t * p2.y};
  };
  // The curve's length as six chords; positions along it are taken as proportional to it.
  double len = 0;
  for (int i = 1; i <= 6; ++i) len += (on(i / 6.0) - on((i - 1) / 6.0)).length();
  line.moveTo(p0.x, p0.y);
  line.curveTo(c.x, c.y, p2.x, p2.y);
  auto p = pieces(*clip);
  const size_t whole = static_cast<size_t>(len / 15);
  ASSERT_EQ(p.size(), whole + 1);
  for (size_t i = 0; i < p.size(); ++i) {
    double t0 = 15 * i / len, t1 = std::min(1.0, t0 + 10 / len);
    expectNear(p[i].from, on(t0), "dash start");
    expectNear(p[i].to, on(t1), "dash end");
    // The piece's control point keeps it on the original curve: its middle is the curve's.
    Point mid = p[i].from * 0.25 + p[i].control * 0.5 + p[i].to * 0.25;
    expectNear(mid, on((t0 + t1) / 2), "dash middle");
  }
  expectNear(line.pen(), p2, "pen ends at the curve's end");
}

TEST_F(DashedLineTest, LineThenCurveCarriesTheGap) {
  line.moveTo(0, 0);
  line.lineTo(12, 0);  // 3 px of gap left
  line.curveTo(21, 0, 30, 0);
  auto p = pieces(*clip);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_FALSE(p[0].curve);
  EXPECT_TRUE(p[1].curve);
  EXPECT_NEAR(p[1].from.x, 15, 1e-9);
  EXPECT_NEAR(p[1].to.x, 25, 1e-9);
}

TEST_F(DashedLineTest, SetDashAndGetDash) {
  EXPECT_EQ(line.getDash(), (std::vector<double>{10, 5}));
  line.setDash(4, 2);
  EXPECT_EQ(line.getDash(), (std::vector<double>{4, 2}));
  line.moveTo(0, 0);
  line.lineTo(12, 0);
  EXPECT_EQ(dashes(*clip).size(), 2u);
}

TEST_F(DashedLineTest, ClearWipesTheDrawing) {
  line.moveTo(0, 0);
  line.lineTo(100, 0);
  line.clear();
  EXPECT_TRUE(clip->graphics().paths().empty());
}

TEST(DashedLine, BadInputIsLoggedNotFatal) {
  rt::setTraceToStderr(false);
  DashedLine noClip(nullptr, 10, 5);
  noClip.moveTo(0, 0);
  noClip.lineTo(50, 0);
  noClip.curveTo(1, 2, 3, 4);
  EXPECT_TRUE(rt::traceContains("DashedLine"));

  auto clip = rt::Sprite::create();
  DashedLine zero(clip, 0, 0);
  zero.lineStyle(1, 0, 1);
  zero.moveTo(0, 0);
  zero.lineTo(20, 0);  // nothing to dash with: a solid line, and no endless loop
  zero.lineTo(NAN, 0);
  EXPECT_EQ(clip->graphics().paths().size(), 1u);
  DashedLine negative(clip, -1, 5);
  EXPECT_EQ(negative.getDash(), (std::vector<double>{1, 0}));
}
