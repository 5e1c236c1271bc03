/*
 * Pins the two clients' starting hair and constants to known figures, then checks the conversions
 * between strands, editor clips and rows of text. The starting tables are measured as geometry,
 * with strands counted and roots placed against the face circle, while plain constants are
 * compared value by value. The conversion tests turn clips or strands into texts and parse those
 * texts back, so writer and reader must agree on field order, quoting and two-decimal rounding.
 * Tests that need a tuning object build their own from a client id; what they share is the trace
 * log and its stderr switch, which is turned back on after use.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>

#include "game/TuningData.h"
#include "kit/utils/Geometry.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Trace.h"

namespace {

double length(const HairStyleRow& r) { return std::hypot(r._tipX - r._rootX, r._tipY - r._rootY); }
// Dividing a whole number by 10 gives the double closest to that decimal, the same one a literal
// such as 152.1 compiles to. That is why the results can be compared with EXPECT_DOUBLE_EQ.
double oneDecimal(double v) { return std::round(v * 10) / 10; }

// Expected measurements of one client's starting table. Lengths are given to one decimal, and the
// telling rows must occur in the table exactly, field for field.
struct TableFigures {
  int client;
  size_t rows, left, right;
  bool hasDye;
  double minLength, maxLength;
  double rootReach;  // every root lies within this many px of the face centre
  std::vector<HairStyleRow> telling;
};

// Changing a starting table means measuring these again. The left and right counts add up to the
// row count, 54 + 44 = 98 and 36 + 48 = 84, which leaves no room for a third direction.
const TableFigures TABLES[] = {
    {1,
     98,
     54,
     44,
     true,
     152.1,
     280.0,
     130,
     {{-81, 31, -135.72, 304.58, "", "right", 22},
      {80.25, 31, 103.96, 309.99, "", "left", 22},
      {-31.2, -28.1, -153.87, 222.49, "", "right", 1},
      {-6, -73.1, 144.99, -48.87, "", "left", 22}}},
    {2,
     84,
     36,
     48,
     false,
     53.9,
     112.5,
     186,
     {{10.4, 115, 19.99, 168.03, "", "left", std::nullopt}, {4, -74.7, 108.45, -116.48, "", "right", std::nullopt}}},
};

}  // namespace

TEST(TuningData, StartingTablesMeetTheirFigures) {
  for (const auto& f : TABLES) {
    SCOPED_TRACE("client " + std::to_string(f.client));
    TuningData t(f.client);
    const auto& rows = t.INITIAL_HAIR_STYLE;
    ASSERT_EQ(rows.size(), f.rows);
    size_t left = 0, right = 0;
    // Both limits start beyond any real strand length, so the first row replaces them.
    double lo = 1e9, hi = 0;
    for (const auto& r : rows) {
      EXPECT_EQ(r._style, "");
      // Stops the test before the optional is dereferenced below.
      ASSERT_TRUE(r._direction.has_value());
      left += *r._direction == "left";
      right += *r._direction == "right";
      // Dyes are all or nothing within a table: client 1 gives one on each row, client 2 on none.
      EXPECT_EQ(r._dye.has_value(), f.hasDye);
      lo = std::min(lo, length(r));
      hi = std::max(hi, length(r));
      rt::Point root{r._rootX, r._rootY};
      EXPECT_TRUE(Geometry::pointInsideCircle(root, t.FACE_CENTER, t.FACE_RADIUS));
      // Tighter than the circle test above: 130 against a radius of 160, and 186 against 200.
      EXPECT_LE(Geometry::pointDistance(root, t.FACE_CENTER), f.rootReach) << r._rootX << "," << r._rootY;
      // The depth pass needs the strand's ray to leave the face circle somewhere.
      double angle = Geometry::getLineAngle(root, {r._tipX, r._tipY});
      // 400 px is enough to get out of either circle. A root at most 186 px from the centre of a
      // 200 px circle is at most 386 px from the rim in any direction; for client 1 the figure is
      // 130 + 160 = 290.
      auto exit = Geometry::lineIntersectCircleObj(root, Geometry::getPolarPoint(root, 400, angle), t.FACE_CENTER,
                                                   t.FACE_RADIUS);
      EXPECT_TRUE(exit.exit.has_value());
    }
    EXPECT_EQ(left, f.left);
    EXPECT_EQ(right, f.right);
    EXPECT_DOUBLE_EQ(oneDecimal(lo), f.minLength);
    EXPECT_DOUBLE_EQ(oneDecimal(hi), f.maxLength);
    // Coordinates have at most two decimals, so a strand at full length can measure a hair over
    // the maximum. The 0.01 absorbs that rounding.
    EXPECT_LE(hi, t.MAX_HAIR_LENGTH + 0.01);
    for (const auto& row : f.telling) EXPECT_NE(std::find(rows.begin(), rows.end(), row), rows.end()) << row._rootX;
  }
}

TEST(TuningData, SophiesLengthsDyesAndPictures) {
  TuningData t(1);
  double sum = 0;
  std::map<int, int> dyes;
  for (const auto& r : t.INITIAL_HAIR_STYLE) {
    sum += length(r);
    ++dyes[*r._dye];
    // Her strands bend the way their fall suggests: "left" for a strand pointing right.
    double angle = Geometry::getLineAngle({r._rootX, r._rootY}, {r._tipX, r._tipY});
    // Angles run from 0 for right to 90 for down. The strand from x -81 to -135.72 falls to the
    // left and so bends "right", while the one from 80.25 to 103.96 bends "left". Exactly vertical
    // strands count as "right".
    EXPECT_EQ(*r._direction, angle > -90 && angle < 90 ? "left" : "right") << r._rootX << "," << r._rootY;
  }
  EXPECT_DOUBLE_EQ(oneDecimal(sum / t.INITIAL_HAIR_STYLE.size()), 248.2);
  // Comparing the whole map also rules out any other dye index, and 95 + 2 + 1 accounts for all 98
  // strands.
  EXPECT_EQ(dyes, (std::map<int, int>{{22, 95}, {23, 2}, {1, 1}}));
  EXPECT_EQ(t.HAIR_COLORS[22], "F2DA91");
  EXPECT_EQ(t.HAIR_COLORS[23], "FFE362");
  EXPECT_EQ(t.HAIR_COLORS[1], "de60d6");
}

TEST(TuningData, PugsTuftsAreMostlyAtThreeQuartersOfTheLongest) {
  TuningData t(2);
  size_t full = 0;
  // Three quarters of 150 is 112.5. The tolerance covers rounded coordinates: the strand from (4,
  // -74.7) to (108.45, -116.48) measures about 112.496 and still counts.
  for (const auto& r : t.INITIAL_HAIR_STYLE) full += std::abs(length(r) - 0.75 * t.MAX_HAIR_LENGTH) < 0.05;
  // Doubling the count keeps the majority test in whole numbers: with 84 strands, at least 43 must
  // match.
  EXPECT_GT(full * 2, t.INITIAL_HAIR_STYLE.size());
}

// Case holds a reference to its tuning object, so a and b have to outlive the table. The ribbon
// moods are expected to equal one of the object's own style lists: client 1 uses the normal list
// for few ribbons and the great one for many, client 2 the bad one for both.
TEST(TuningData, ConstantsOfEachClient) {
  TuningData a(1), b(2);
  struct Case {
    const TuningData& t;
    double minLength, maxLength, regrow, moodMin, moodMax, radius;
    const char *color, *mood;
    size_t colours;
    std::vector<std::string> variations, trimmer, afterBlower, ribbonsFew, ribbonsMany;
  };
  const Case cases[] = {
      {a,
       20,
       280,
       20,
       6,
       4,
       160,
       "F2DA91",
       "happy",
       24,
       {"A", "A", "B"},
       {"surprised", "sad"},
       {"surprised", "neutral", "neutral", "neutral"},
       a.MOODS_STYLE_NORMAL,
       a.MOODS_STYLE_GREAT},
      {b,
       15,
       150,
       10,
       8,
       6,
       200,
       "754c1a",
       "neutral",
       25,
       {"B"},
       {"surprised", "smile", "happy"},
       {"smile", "happy", "neutral", "neutral", "neutral"},
       b.MOODS_STYLE_BAD,
       b.MOODS_STYLE_BAD},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("client " + std::to_string(c.t._clientId));
    EXPECT_TRUE(c.t.EDIT_MODE);
    EXPECT_EQ(c.t.UNDO_STATES, 20);
    EXPECT_EQ(c.t.COMB_POWER_LIMIT, 20);
    EXPECT_EQ(c.t.MIN_HAIR_LENGTH, c.minLength);
    EXPECT_EQ(c.t.MAX_HAIR_LENGTH, c.maxLength);
    EXPECT_EQ(c.t.HAIR_REGROW_SPEED, c.regrow);
    EXPECT_EQ(c.t.MOOD_MIN_FREQUENCY, c.moodMin);
    EXPECT_EQ(c.t.MOOD_MAX_FREQUENCY, c.moodMax);
    EXPECT_EQ(c.t.FACE_CENTER, (rt::Point{0, -70}));
    EXPECT_EQ(c.t.FACE_RADIUS, c.radius);
    EXPECT_EQ(c.t.INITIAL_HAIR_COLOR, c.color);
    EXPECT_EQ(c.t.INITIAL_MOOD, c.mood);
    EXPECT_EQ(c.t.HAIR_COLORS.size(), c.colours);
    // The last entry is index 23 for client 1 and 24 for client 2, where it is also the starting
    // colour.
    EXPECT_EQ(c.t.HAIR_COLORS.back(), c.t._clientId == 1 ? "FFE362" : "754c1a");
    EXPECT_EQ(c.t.HAIR_VARIATIONS, c.variations);
    EXPECT_EQ(c.t.MOODS_TRIMMER, c.trimmer);
    EXPECT_EQ(c.t.MOODS_AFTER_BLOWER, c.afterBlower);
    EXPECT_EQ(c.t.MOODS_RIBBONS_FEW, c.ribbonsFew);
    EXPECT_EQ(c.t.MOODS_RIBBONS_MANY, c.ribbonsMany);
    EXPECT_EQ(c.t.HAIR_TOOLS,
              (std::vector<std::string>{"straightener", "curler", "grower", "trimmer", "scissors", "blower", "comb"}));
    EXPECT_EQ(c.t.HAIR_TOOLS_2, (std::vector<std::string>{"cleaner", "sparkler", "ribbons"}));
    EXPECT_EQ(c.t.DRESSUP_TOOLS, (std::vector<std::string>{"dressupPlace1", "dressupPlace2"}));
    EXPECT_EQ(c.t.MOODS_SCISSORS_COMB, (std::vector<std::string>{"surprised", "sad", "smile", "smile", "happy"}));
    EXPECT_EQ(c.t.MOODS_GROWER, (std::vector<std::string>{"surprised", "happy", "smile", "smile"}));
    EXPECT_EQ(c.t.MOODS_COLOR, (std::vector<std::string>{"surprised", "happy", "smile", "smile", "sad", "neutral"}));
    // These literal lists give the ribbon comparisons above their meaning, since those only match
    // one member against another.
    EXPECT_EQ(c.t.MOODS_STYLE_GREAT, (std::vector<std::string>{"smile", "happy"}));
    EXPECT_EQ(c.t.MOODS_STYLE_NORMAL, (std::vector<std::string>{"smile", "smile", "neutral"}));
    EXPECT_EQ(c.t.MOODS_STYLE_BAD, (std::vector<std::string>{"neutral", "neutral", "surprised", "sad"}));
  }
  EXPECT_EQ(b.HAIR_COLORS[0], "ffffff");
  EXPECT_EQ(b.HAIR_COLORS[13], "ebce8a");
  EXPECT_EQ(a.HAIR_COLORS[7], "001c55");
}

// An unknown id does not throw. Shared values are filled in, while the client's own lists stay
// empty and its numbers zero. Stderr tracing is off just for the construction.
TEST(TuningData, UnknownClientGetsOnlyTheSharedValues) {
  rt::setTraceToStderr(false);
  TuningData t(7);
  rt::setTraceToStderr(true);
  EXPECT_TRUE(t.EDIT_MODE);
  EXPECT_EQ(t.UNDO_STATES, 20);
  EXPECT_EQ(t.COMB_POWER_LIMIT, 20);
  EXPECT_EQ(t.SPARK_COLORS, (std::vector<std::string>{"ffffff", "ffffff", "ff7af7", "ff7af7"}));
  EXPECT_TRUE(t.INITIAL_HAIR_STYLE.empty());
  EXPECT_TRUE(t.HAIR_COLORS.empty());
  EXPECT_EQ(t.MAX_HAIR_LENGTH, 0);
}

TEST(TuningData, ClipStyleFromMarkers) {
  struct Case {
    int client;
    double length;
  };
  // The expected lengths are three quarters of each client's maximum: 0.75 * 280 = 210 and 0.75 *
  // 150 = 112.5.
  for (const Case c : {Case{1, 210}, Case{2, 112.5}}) {
    TuningData t(c.client);
    auto editor = rt::MovieClip::create();
    EXPECT_TRUE(t.getClipStyle(*editor).empty());
    auto down = rt::MovieClip::create();
    down->setPosition(-81, 31);
    down->setRotation(Geometry::toDegrees(std::acos(-1.0) / 2));  // straight down in game degrees
    editor->addChild(down);
    editor->addChild(rt::Shape::create());  // not a clip: no row
    auto right = rt::MovieClip::create();
    right->setPosition(12.345, -7);
    editor->addChild(right);
    // A marker's position becomes the root and its rotation the direction in which the tip is laid
    // out. Rows follow child order, with the shape skipped.
    auto rows = t.getClipStyle(*editor);
    ASSERT_EQ(rows.size(), 2u);
    // For client 1 the downward marker keeps x at -81.00 and its tip lands at 31 + 210 = 241.00.
    EXPECT_EQ(rows[0], (StyleRowTexts{"-81.00", "31.00", "-81.00", TuningData::fixed2(31 + c.length)}));
    EXPECT_EQ(rows[1], (StyleRowTexts{"12.35", "-7.00", TuningData::fixed2(12.345 + c.length), "-7.00"}));
    auto parsed = TuningData::parseStyleRow(rows[1]);
    ASSERT_TRUE(parsed);
    // Four fields are a complete row: direction and dye stay unset and the style is empty.
    EXPECT_FALSE(parsed->_direction || parsed->_dye);
    EXPECT_EQ(parsed->_style, "");
  }
}

TEST(TuningData, ExportOfTheUntouchedStartingHair) {
  TuningData t(1);
  std::vector<StrandStyle> strands;
  // The dye index is swapped for its colour text here, so the export has to find the index again
  // from the palette.
  for (const auto& r : t.INITIAL_HAIR_STYLE)
    strands.push_back({{r._rootX, r._rootY}, {r._tipX, r._tipY}, r._style, *r._direction, t.HAIR_COLORS[*r._dye]});
  auto rows = t.getHairObjectStyle(strands);
  ASSERT_EQ(rows.size(), 98u);
  const std::regex twoDecimals("-?[0-9]+\\.[0-9]{2}");
  for (size_t i = 0; i < rows.size(); ++i) {
    ASSERT_EQ(rows[i].size(), 7u);
    for (size_t k = 0; k < 4; ++k) EXPECT_TRUE(std::regex_match(rows[i][k], twoDecimals)) << rows[i][k];
    EXPECT_TRUE(rows[i][6] == "22" || rows[i][6] == "23" || rows[i][6] == "1") << rows[i][6];
    // What the editor writes reads back as the same row.
    auto back = TuningData::parseStyleRow(rows[i]);
    ASSERT_TRUE(back);
    // Exact equality holds because the starting coordinates need no more than the two decimals
    // that are written.
    EXPECT_EQ(*back, t.INITIAL_HAIR_STYLE[i]);
  }
  // Pointers to strands work the same, and a colour off the palette exports as -1.
  auto odd = std::make_shared<StrandStyle>(StrandStyle{{-81, 31}, {-135.72, 304.58}, "curly", "right", "123456"});
  // The null pointer is skipped without leaving a row, so one row is expected from two entries.
  std::vector<std::shared_ptr<StrandStyle>> ptrs{odd, nullptr};
  EXPECT_EQ(t.getHairObjectStyle(ptrs),
            (std::vector<StyleRowTexts>{{"-81.00", "31.00", "-135.72", "304.58", "'curly'", "'right'", "-1"}}));
  // Pug's palette repeats white: the first match counts.
  TuningData pug(2);
  EXPECT_EQ(pug.strandRow({{0, 0}, {1, 1}, "", "left", "ffffff"})[6], "0");
  EXPECT_EQ(pug.strandRow({{0, 0}, {1, 1}, "", "left", "754c1a"})[6], "24");
  // Palette lookup is case sensitive: the same colour in capitals is not found.
  EXPECT_EQ(pug.strandRow({{0, 0}, {1, 1}, "", "left", "754C1A"})[6], "-1");
}

TEST(TuningData, EditorLine) {
  // Fields are joined by a bare comma and rows by a comma and a space. Texts go in as they are, so
  // style and direction must already carry their quotes.
  EXPECT_EQ(TuningData::editorLine({{"1.00", "2.00", "3.00", "4.00", "''", "'left'", "22"},
                                    {"-5.50", "6.00", "7.00", "8.25", "'curly'", "'right'", "-1"}}),
            "\nINITIAL_HAIR_STYLE = [[1.00,2.00,3.00,4.00,'','left',22], "
            "[-5.50,6.00,7.00,8.25,'curly','right',-1]];");
  // With no rows the double brackets remain, leaving one empty inner list.
  EXPECT_EQ(TuningData::editorLine({}), "\nINITIAL_HAIR_STYLE = [[]];");
}

TEST(TuningData, BadEditorRowsAreRefusedWithALogLine) {
  rt::setTraceToStderr(false);
  // Three fields are too few and eight too many. The others fail on a coordinate that is not a
  // number, is empty or is nan, or on a dye that is not whole.
  const StyleRowTexts bad[] = {
      {"1", "2", "3"},
      {"1", "2", "x", "4"},
      {"1", "2", "3", "4", "''", "'left'", "2.5"},
      {"1", "2", "3", "4", "''", "'left'", "22", "9"},
      {"", "2", "3", "4"},
      {"nan", "2", "3", "4"},
  };
  for (const auto& row : bad) {
    // Cleared for each row, so a line logged by an earlier one cannot satisfy the check.
    rt::clearTraceLog();
    EXPECT_FALSE(TuningData::parseStyleRow(row));
    EXPECT_TRUE(rt::traceContains("TuningData"));
  }
  rt::setTraceToStderr(true);
  auto ok = TuningData::parseStyleRow({"-81", "31", "-135.72", "304.58", "''", "'right'", "22"});
  ASSERT_TRUE(ok);
  // Parsing strips the quotes: "''" becomes an empty style and "'right'" becomes right.
  EXPECT_EQ(*ok, (HairStyleRow{-81, 31, -135.72, 304.58, "", "right", 22}));
}
