// The comb, blower, grower, curler and straightener driven by real pointer strokes.
#include <cmath>
#include <set>

#include "ToolsFixture.h"

using toolstest::ToolsTest;

namespace {

const double F = 30;

rt::Point offset(const rt::Point& p, double distance, double gameDegrees) {
  return Geometry::getPolarPoint(p, distance, gameDegrees);
}

std::vector<double> rotations(const HairEngine& e) {
  std::vector<double> r(e.hairsData().size());
  for (const auto& h : e.hairsData()) r[h->_id] = h->_rotation;
  return r;
}

}  // namespace

class CombTest : public ToolsTest {};

TEST_F(CombTest, TurnsByTheLimitThenSnapsKeepingTheRemaindersSign) {
  struct Case {
    double start, stroke;
    std::vector<double> expected;  // the strand's rotation after each moved tick
    const char* directionBefore;
    const char* directionAfter;
  } cases[] = {
      {90, 0.5, {70, 50, 30, 10, 0.5, 0.5}, "left", "right"},
      {175, -120, {195, 215, 235, -120, -120}, "right", "left"},
      {350, 60, {10, 30, 50, 60}, "right", "left"},
      {-96, -95, {-95, -95}, "right", "right"},  // within 3 degrees the picture keeps its side
  };
  pick("comb");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    auto h = engine->hairsData()[40];
    h->_direction = c.directionBefore;
    setStrand(*h, c.start);
    // The stroke ends beside the root, so the strand stays under the comb however it turns.
    rt::Point end = h->_startPoint + rt::Point{2, 5};
    press(offset(end, -12, c.stroke));
    moveTo(end);
    ASSERT_NEAR(HairEngineTestAccess(*engine).combRotation(), c.stroke, 1e-6);
    for (size_t k = 0; k < c.expected.size(); ++k) {
      if (k > 0) ticks();
      EXPECT_NEAR(h->_rotation, c.expected[k], 1e-6) << "tick " << k;
      EXPECT_NEAR(Geometry::pointDistance(h->_startPoint, h->_endPoint), h->_length, 1e-6);
      rt::Point endless = Geometry::getPolarPoint(h->_startPoint, 400, h->_rotation);
      EXPECT_NEAR(Geometry::pointDistance(h->_endlessPoint, endless), 0, 1e-9);
    }
    EXPECT_EQ(h->_direction, c.directionAfter);
    EXPECT_EQ(h->_clip->currentLabel(), "push");
    EXPECT_EQ(h->_clip->child<rt::MovieClip>("_inside")->currentLabel(), h->shapeLabel());
    release();
    EXPECT_EQ(HairEngineTestAccess(*engine).combRotation(), 0);
  }
}

TEST_F(CombTest, StrokesWithoutADirectionMoveNothingAndDropTheirSnapshot) {
  struct Case {
    const char* what;
    double distance, angle;
  } cases[] = {{"shorter than 10 px", 9.5, 40}, {"straight to the right", 40, 0}};
  pick("comb");
  const rt::Point start{-20, 60};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto before = rotations(*engine);
    size_t undoStates = engine->undoBuffer().size();
    press(start);
    for (int i = 1; i <= 4; ++i) moveTo(offset(start, c.distance * i / 4, c.angle));
    ticks(3);
    EXPECT_EQ(rotations(*engine), before);
    release();
    EXPECT_EQ(engine->undoBuffer().size(), undoStates);
  }
}

TEST_F(CombTest, RepeatingSoundComesTwoTicksAfterTheFirstChangeThenEveryFPlusTwo) {
  struct Case {
    const char* tool;
    const char* sound;
  } cases[] = {{"comb", "s_comb"}, {"grower", "s_grower"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tool);
    pick(c.tool);
    auto h = engine->hairsData()[30];
    rt::Point end = h->_startPoint + rt::Point{2, 5};
    setStrand(*h, 90, 60);
    takeSounds();
    int changedAt = -2;
    std::vector<int> soundTicks;
    for (int t = -1; t < 75; ++t) {  // the press is tick -1
      if (t == -1)
        press(offset(end, -12, 0.5));
      else if (t == 0)
        moveTo(end);
      else
        ticks();
      if (changedAt == -2 && HairEngineTestAccess(*engine).hairHasChanged()) changedAt = t;
      if (takeSounds()[c.sound] > 0) soundTicks.push_back(t);
    }
    ASSERT_GE(changedAt, -1);
    std::vector<int> expected;
    for (int t = changedAt + 2; t < 75; t += static_cast<int>(F) + 2) expected.push_back(t);
    EXPECT_EQ(soundTicks, expected);
    release();
  }
}

class BlowerTest : public ToolsTest {};

TEST_F(BlowerTest, EveryStrandPointsAwayWhileHeldAndTheFlutterLoops) {
  pick("blower");
  const rt::Point chin{0, 60};
  press(chin);
  EXPECT_EQ(engine->currentMood(), "blower");
  EXPECT_EQ(takeSounds()["s_blower_loop"], 1);
  auto expectPointingAway = [&] {
    rt::Point from = engine->headPointer();
    for (const auto& h : engine->hairsData()) {
      EXPECT_NEAR(h->_rotation, Geometry::getLineAngle(from, h->_startPoint), 1e-9);
      EXPECT_NEAR(Geometry::pointDistance(h->_startPoint, h->_endPoint), h->_length, 1e-6);
      EXPECT_NEAR(h->_clip->rotation(), Geometry::getAnglesDiff(h->_rotation, 0), 1e-6);
    }
  };
  expectPointingAway();

  // A still pointer leaves the strands alone.
  auto h = engine->hairsData()[3];
  h->_rotation = 12.5;
  ticks();
  EXPECT_EQ(h->_rotation, 12.5);
  moveTo({80, 0});
  expectPointingAway();

  // Held far longer than the strands' flutter span, every strand still flutters.
  auto& clip = *engine->hairsData()[0]->_clip;
  ticks(clip.totalFrames() - clip.frameOfLabel("blower") + 10);
  for (const auto& s : engine->hairsData()) {
    EXPECT_EQ(s->_clip->currentLabel(), "blower");
    EXPECT_TRUE(s->_clip->isPlaying());
  }

  release();
  EXPECT_EQ(takeSounds()["s_blower_end"], 1);
  std::set<std::string> sides;
  for (const auto& s : engine->hairsData()) {
    EXPECT_EQ(s->_clip->currentLabel(), "default");
    EXPECT_FALSE(s->_clip->isPlaying());
    EXPECT_EQ(s->_clip->child<rt::MovieClip>("_inside")->currentLabel(), s->shapeLabel());
    sides.insert(s->_direction);
  }
  EXPECT_EQ(sides, (std::set<std::string>{"left", "right"}));
}

class GrowerTest : public ToolsTest {};

TEST_F(GrowerTest, GrowsByEachStrandsOwnCounterAndNeverPastTheMaximum) {
  pick("grower");
  const double max = engine->tuning().MAX_HAIR_LENGTH;
  auto nearLimit = engine->hairsData()[50];
  setStrand(*nearLimit, nearLimit->_rotation, max - 5);
  const rt::Point at = nearLimit->_startPoint + rt::Point{3, 3};
  // Strands rooted inside the square stay under it however they droop.
  std::vector<std::shared_ptr<HairObject>> rooted;
  for (const auto& h : engine->hairsData())
    if (std::abs(h->_startPoint.x - at.x) < 20 && std::abs(h->_startPoint.y - at.y) < 20) rooted.push_back(h);
  ASSERT_GE(rooted.size(), 3u);
  std::map<int, double> length0, rotation0;
  for (const auto& h : rooted) {
    length0[h->_id] = h->_length;
    rotation0[h->_id] = h->_rotation;
  }
  std::vector<int> order0;
  for (const auto& h : engine->hairsData()) order0.push_back(h->_id);

  press(at);
  std::map<int, int> counter0;  // the press tick already spent one step of every counter
  for (const auto& h : rooted) counter0[h->_id] = HairEngineTestAccess(*engine).hairsGrowSpeeds()[h->_id] + 1;
  std::set<int> counters;
  for (int c : HairEngineTestAccess(*engine).hairsGrowSpeeds()) counters.insert(c + 1);
  EXPECT_GE(*counters.begin(), 6);  // drawn from 7 to 20, one step spent at most
  EXPECT_LE(*counters.rbegin(), 21);

  for (int t = 0; t < 25; ++t) {
    ticks();
    for (const auto& h : engine->hairsData())
      EXPECT_LE(h->_length, std::max(max, length0.count(h->_id) ? length0[h->_id] : max));
  }
  std::vector<int> order1;
  for (const auto& h : engine->hairsData()) order1.push_back(h->_id);
  EXPECT_NE(order0, order1) << "the strands should have been re-sorted during the stroke";

  for (const auto& h : rooted) {
    SCOPED_TRACE(h->_id);
    // The rule, step by step: counter − 1, counter − 2, ... 1 px, each only when it fits.
    double length = length0[h->_id];
    int steps = 0;
    for (int c = counter0[h->_id] - 1; c > 0; --c)
      if (length + c <= max) {
        length += c;
        ++steps;
      }
    EXPECT_NEAR(h->_length, length, 1e-9);
    double r0 = rotation0[h->_id];
    EXPECT_NEAR(std::abs(h->_rotation - r0), steps, 1e-9);
    EXPECT_NEAR(Geometry::pointDistance(h->_startPoint, h->_endPoint), h->_length, 1e-6);
  }
  EXPECT_GT(nearLimit->_length, max - 5);
  EXPECT_LE(nearLimit->_length, max);

  // Sparkles follow the pointer, white or pink.
  int sparkles = 0;
  for (const auto& kid : layer("_effectsContainer")->children()) {
    if (kid->className() != "SparkleFxClip") continue;
    ++sparkles;
    const auto& ct = kid->colorTransform();
    EXPECT_EQ(ct.redOffset, 255);
    EXPECT_TRUE(ct.greenOffset == 255 || ct.greenOffset == 0x7a);
  }
  EXPECT_GE(sparkles, 25);
  release();

  // The counters are spent now; a second stroke draws new ones and grows the strands again.
  auto cut = rooted.front();
  setStrand(*cut, cut->_rotation, 40);
  press(at);
  ticks(3);
  release();
  EXPECT_GT(cut->_length, 40);
}

class StylerTest : public ToolsTest {};

TEST_F(StylerTest, AboutThreeInTenTouchedStrandsChangeEachTickWithASoundEach) {
  struct Case {
    const char* tool;
    const char* from;
    const char* to;
  } cases[] = {{"curler", "", "curly"}, {"straightener", "curly", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tool);
    HairEngineTestAccess(*engine).undoBuffer().clear();
    for (const auto& h : engine->hairsData()) {
      h->_style = c.from;
      h->updateClipShape(false);
    }
    pick(c.tool);
    auto mid = engine->hairsData()[60];
    const rt::Point at = (mid->_startPoint + mid->_endPoint) * 0.5;
    auto under = strandsUnderSquare(at, 2);
    ASSERT_GE(under.size(), 5u);
    auto rotationsBefore = rotations(*engine);
    std::vector<double> lengths;
    for (const auto& h : engine->hairsData()) lengths.push_back(h->_length);

    press(at);
    int changes = 0, chances = 0;
    for (int t = 0; t < 30; ++t) {
      if (t > 0) ticks();
      int pushed = 0;
      for (const auto& h : engine->hairsData())
        if (h->_clip->currentFrame() == h->_clip->frameOfLabel("push")) {
          ++pushed;
          EXPECT_EQ(h->_style, c.to);
          EXPECT_EQ(h->_clip->child<rt::MovieClip>("_inside")->currentLabel(), h->shapeLabel());
        }
      EXPECT_EQ(takeSounds()["s_comb"], pushed) << "tick " << t;
      changes += pushed;
      chances += static_cast<int>(under.size());
    }
    EXPECT_NEAR(static_cast<double>(changes) / chances, 0.3, 0.06);
    for (const auto& h : under) EXPECT_EQ(h->_style, c.to);
    EXPECT_EQ(rotations(*engine), rotationsBefore);
    for (size_t i = 0; i < lengths.size(); ++i) EXPECT_EQ(engine->hairsData()[i]->_length, lengths[i]);
    release();
    EXPECT_EQ(engine->undoBuffer().size(), 1u);  // the stroke changed the hair, so its snapshot stays
  }
}

// With a real mixer (SDL's dummy device), the busiest tools' sounds all find a channel: the
// curler and the straightener play s_comb for every strand they change, up to several a
// tick. The peak is counted in game time: each effect holds its channel for its length from
// the tick it starts on, and every loop ever started holds one for good.
TEST_F(StylerTest, TheMixerHasAChannelForEverySoundOfALongStrokeOfTheBusiestTools) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_TRUE(rt::Audio::open());
  struct Closer {
    ~Closer() { rt::Audio::close(); }
  } closer;
  const double msPerTick = 1000 / F;
  for (const char* tool : {"comb", "curler", "straightener", "grower"}) {
    SCOPED_TRACE(tool);
    pick(tool);
    takeSounds();
    std::vector<double> endsAt;  // when each started effect lets its channel go, in ticks
    std::set<std::string> loops;
    int peak = 0, tick = 0;
    auto count = [&] {
      for (const std::string& id : rt::sounds().startedIds()) {
        const double length = rt::sounds().create(id)->lengthMs();
        if (id.find("_loop") != std::string::npos || id == "s_music")
          loops.insert(id);
        else
          endsAt.push_back(tick + length / msPerTick);
      }
      rt::sounds().forgetStartedChannels();
      std::erase_if(endsAt, [&](double end) { return end <= tick; });
      peak = std::max(peak, static_cast<int>(endsAt.size() + loops.size()));
      ++tick;
    };
    // Ten seconds back and forth over the densest hair, the hair of the crown and the sides.
    press({-150, -150});
    count();
    for (int t = 0; t < 300; ++t) {
      const double phase = (t % 60) / 60.0, x = -150 + 300 * (phase < 0.5 ? 2 * phase : 2 - 2 * phase);
      moveTo({x, -150 + 150 * std::sin(t / 9.0)});
      count();
    }
    release();
    count();
    RecordProperty(std::string("peak_channels_") + tool, peak);
    EXPECT_LE(peak, rt::Audio::channelCount());
  }
}

class ToolSoundsTest : public ToolsTest {};

TEST_F(ToolSoundsTest, PressAndReleasePlayEachToolsOwnSounds) {
  using Sounds = std::map<std::string, int>;
  struct Case {
    const char* tool;
    Sounds press, release;
  } cases[] = {
      {"scissors", {}, {{"s_scissors", 1}}},
      {"trimmer", {{"s_trimmer_start", 1}, {"s_trimmer_loop", 1}}, {{"s_trimmer_end", 1}}},
      {"blower", {{"s_blower_loop", 1}}, {{"s_blower_end", 1}}},
      {"color", {{"s_color_start", 1}, {"s_color_loop", 1}}, {}},
      {"comb", {}, {}},
  };
  // The client's voice and the strokes' own repeating sounds are not the press's or the release's.
  auto toolSounds = [&] {
    Sounds s = takeSounds();
    std::erase_if(s, [](const auto& kv) { return kv.first.rfind("s_client", 0) == 0 || kv.first == "s_comb"; });
    return s;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tool);
    pick(c.tool);
    takeSounds();
    press({0, 60});
    EXPECT_EQ(toolSounds(), c.press);
    ticks(3);
    takeSounds();
    release();
    EXPECT_EQ(toolSounds(), c.release);
  }
}

TEST(ToolDefs, EveryPaletteNameHasATool) {
  for (int client : {1, 2}) {
    TuningData t(client);
    for (const auto* names : {&t.HAIR_TOOLS, &t.HAIR_TOOLS_2})
      for (const auto& name : *names) EXPECT_EQ(HairEngine::toolDef(name)._name, name);
  }
  EXPECT_EQ(HairEngine::toolDefs().front()._name, "none");
  EXPECT_THROW(HairEngine::toolDef("dryer"), std::invalid_argument);
}
