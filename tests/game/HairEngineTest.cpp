/*
 * Plays the hair engine as a player would and checks what a stroke, pick or button leaves behind:
 * strand lengths, undo snapshots, hints, scenes, moods and sounds. Each test builds its own
 * `EngineWorld`, and queued pointer input is followed by a tick before its effect is read. A tool
 * has to be picked before a stroke, and `pick()` waits out the pick lock as well. Points on the
 * hair are worked out in head space and turned into stage points by `stageOf`, while buttons and
 * far-off points are given on the stage directly. Started sounds are recorded in the library
 * behind `rt::sounds()`, so tests that listen for a voice clear that record first.
 */
#include <map>

#include "EngineFixture.h"
#include "kit/utils/Geometry.h"

using testgame::EngineWorld;

namespace {

/// Strands whose tip lies below the face, hanging: a horizontal stroke under the chin crosses them.
std::vector<std::shared_ptr<HairObject>> hangingStrands(const HairEngine& e, double y) {
  // The root must be above `y` and the tip below it. With `y` = 200, a strand from 150 to 260
  // counts, while one that ends at 190 or starts at 210 does not. The x position is not looked at,
  // so the stroke has to span the whole width of the hair.
  std::vector<std::shared_ptr<HairObject>> out;
  for (const auto& h : e.hairsData())
    if (h->_startPoint.y < y && h->_endPoint.y > y) out.push_back(h);
  return out;
}

}  // namespace

TEST(HairEngine, PlayRoleDealsThePalettesInOrder) {
  // Pug's palette is one colour longer than the 24 swatches: his own brown, last, gets none.
  struct Case {
    int client, strands;
  };
  for (Case c : {Case{1, 98}, Case{2, 84}}) {
    EngineWorld w(c.client);
    auto& e = *w.engine;
    EXPECT_EQ(e.hairsDataLength(), c.strands);
    EXPECT_EQ(e.currentScene(), 1);
    EXPECT_EQ(e.currentTool(), "none");
    std::vector<std::string> tools, colours;
    // Children are walked in the engine's own order, so the comparisons below check the order of
    // the palettes as well as their contents.
    for (const auto& kid : e.children())
      if (auto p = std::dynamic_pointer_cast<PaletteClip>(kid)) {
        if (p->className() == "Tool") tools.push_back(p->_type);
        if (p->className() != "ToolColor") continue;
        colours.push_back(p->_color);
        // What the swatch shows: its colour part carries the dye as a tint.
        auto inside = p->child<rt::DisplayObjectContainer>("_inside");
        auto part = inside ? inside->getChildByName("_color") : nullptr;
        ASSERT_TRUE(part);
        const auto& ct = part->colorTransform();
        // Packs the three offsets into one number to compare with the hex string: for "3366ff", 51
        // * 65536 + 102 * 256 + 255 = 3368703, which is 0x3366ff.
        EXPECT_EQ(ct.redOffset * 65536 + ct.greenOffset * 256 + ct.blueOffset, std::stoi(p->_color, nullptr, 16))
            << c.client << " " << p->_color;
      }
    EXPECT_EQ(tools, e.tuning().HAIR_TOOLS);
    const auto& palette = e.tuning().HAIR_COLORS;
    // Needs a palette of at least 24 colours; a longer one is cut to its first 24 for the
    // comparison.
    EXPECT_EQ(colours, std::vector<std::string>(palette.begin(), palette.begin() + 24)) << c.client;
    ASSERT_TRUE(e.toolCursor());
    EXPECT_EQ(e.toolCursor()->currentLabel(), "none");
    // Half transparent while there is nothing to undo; the first cut brings the button to full
    // alpha.
    EXPECT_EQ(e.getChildByName("_undoBtn")->alpha(), 0.5);
    EXPECT_EQ(w.root->_gameEngine.lock(), w.engine);
  }
}

TEST(HairEngine, PressWithoutAToolShowsPickToolsOnceForTwoSeconds) {
  EngineWorld w;
  auto area = w.centreOf("_hitArea");
  w.click(area);
  ASSERT_TRUE(w.engine->getChildByName("pickTools"));
  w.click(area);
  // `getChildByName` would not tell one hint from two, so the children of that name are counted.
  int hints = 0;
  for (const auto& c : w.engine->children()) hints += c->name() == "pickTools";
  EXPECT_EQ(hints, 1);
  EXPECT_EQ(w.engine->undoBuffer().size(), 0u);  // nothing changed, so the snapshot went again
  w.tick(61);
  EXPECT_FALSE(w.engine->getChildByName("pickTools"));
}

TEST(HairEngine, SecondPickWithinTheLockIsIgnored) {
  EngineWorld w;
  auto scissors = w.tool("scissors"), trimmer = w.tool("trimmer");
  ASSERT_TRUE(scissors && trimmer);
  // Calls `selectTool` directly, with no ticks between the two picks, so that the second one falls
  // within the lock. `pick()` would have waited it out.
  w.engine->selectTool(scissors);
  w.engine->selectTool(trimmer);
  EXPECT_EQ(w.engine->currentTool(), "scissors");
  // Long enough for the lock to pass, after which the same call is accepted.
  w.tick(16);
  w.engine->selectTool(trimmer);
  EXPECT_EQ(w.engine->currentTool(), "trimmer");
  EXPECT_EQ(w.engine->toolCursor()->currentLabel(), "trimmer");
}

TEST(HairEngine, ScissorsCutAlongTheTrailAtTheReleaseNeverBelowTheMinimum) {
  EngineWorld w;
  auto& e = *w.engine;
  w.pick("scissors");
  auto crossed = hangingStrands(e, 200);
  ASSERT_FALSE(crossed.empty());
  // Keyed by plain pointers, which stay valid because `crossed` shares ownership of the strands.
  std::map<HairObject*, double> before;
  for (const auto& h : crossed) before[h.get()] = h->_length;
  std::vector<rt::Point> path;
  // Steps of 25 from -320 give 26 points, the last at 305.
  for (double x = -320; x <= 320; x += 25) path.push_back(w.stageOf({x, 200}));
  w.press(path.front());
  // The stroke is driven by hand instead of through `stroke()`, because the trail and the lengths
  // have to be checked before the release.
  for (size_t i = 1; i < path.size(); ++i) {
    w.stage->queuePointerMove(path[i].x, path[i].y);
    w.tick();
  }
  // The dashed trail shows while the stroke lasts; nothing is cut yet.
  EXPECT_FALSE(e.getChildByName("_scissorsTracings")->graphics().empty());
  for (const auto& h : crossed) EXPECT_EQ(h->_length, before[h.get()]);
  w.release(path.back());
  EXPECT_TRUE(e.getChildByName("_scissorsTracings")->graphics().empty());
  for (const auto& h : crossed) {
    EXPECT_LT(h->_length, before[h.get()]);
    // The small allowance is for floating-point rounding at the minimum itself.
    EXPECT_GE(h->_length, e.tuning().MIN_HAIR_LENGTH - 1e-9);
    EXPECT_NEAR(h->_endPoint.y, 200, 1.0);
  }
  // One stroke makes one snapshot, however many strands it cuts.
  EXPECT_EQ(e.undoBuffer().size(), 1u);
  EXPECT_EQ(e.getChildByName("_undoBtn")->alpha(), 1);
  // The pieces fall away and are gone after F + 1 ticks.
  auto effects = e.clientsLayer("_effectsContainer");
  // One piece falls for each crossed strand, so the count also shows that the stroke shed nothing
  // from the others.
  EXPECT_EQ(effects->numChildren(), static_cast<int>(crossed.size()));
  w.tick(30);
  EXPECT_EQ(effects->numChildren(), 0);
}

TEST(HairEngine, ScissorsCutNearTheRootLeavesTheMinimumLength) {
  for (int client : {1, 2}) {
    EngineWorld w(client);
    auto& e = *w.engine;
    auto h = e.hairsData().front();
    w.pick("scissors");
    // A short stroke across the strand 10 px from its root.
    rt::Point at = Geometry::getPolarPoint(h->_startPoint, 10, h->_rotation);
    // The two ends lie 30 px to either side of the strand, at right angles to it, so the 60 px
    // stroke crosses it whatever its rotation.
    rt::Point a = Geometry::getPolarPoint(at, 30, h->_rotation + 90),
              b = Geometry::getPolarPoint(at, 30, h->_rotation - 90);
    w.stroke({w.stageOf(a), w.stageOf(b)});
    // The cut point alone would leave 10; the scissors hold the strand at the tuning's minimum.
    EXPECT_NEAR(h->_length, e.tuning().MIN_HAIR_LENGTH, 1e-6) << client;
  }
}

TEST(HairEngine, TrimmerShavesToTheRootAndAStrokeThatCutsNothingLeavesNoSnapshot) {
  EngineWorld w;
  auto& e = *w.engine;
  w.pick("trimmer");
  // Far outside the hair: no strand is crossed, so the snapshot is dropped again.
  w.stroke({{20, 470}, {60, 470}, {100, 470}});
  EXPECT_EQ(e.undoBuffer().size(), 0u);
  // The same kind of stroke as for the scissors, now 5 px from the root. The trimmer has no
  // minimum: the length becomes exactly 0 and the strand's base is hidden too.
  auto h = e.hairsData().front();
  rt::Point at = Geometry::getPolarPoint(h->_startPoint, 5, h->_rotation);
  rt::Point a = Geometry::getPolarPoint(at, 30, h->_rotation + 90),
            b = Geometry::getPolarPoint(at, 30, h->_rotation - 90);
  w.stroke({w.stageOf(a), w.stageOf(b)});
  EXPECT_EQ(h->_length, 0);
  EXPECT_FALSE(h->_hairBaseClip->visible());
  EXPECT_EQ(e.undoBuffer().size(), 1u);
}

TEST(HairEngine, ScissorsClickWithoutMovementShowsTheDragHint) {
  EngineWorld w;
  w.pick("scissors");
  // Press and release at the same point make no trail to cut along, so the player gets the hint
  // and the undo buffer stays empty.
  w.click(w.centreOf("_hitArea"));
  EXPECT_TRUE(w.engine->getChildByName("clickDrag"));
  EXPECT_EQ(w.engine->undoBuffer().size(), 0u);
}

TEST(HairEngine, UndoKeepsTwentySnapshotsAndRestoresMoodAndStrands) {
  EngineWorld w;
  auto& e = *w.engine;
  w.pick("scissors");
  std::vector<double> afterFirst;
  // One stroke more than the buffer holds. The oldest snapshot, of the uncut hair, drops out, so
  // undoing everything leads back to the state after the first stroke.
  for (int stroke = 0; stroke < 21; ++stroke) {
    // Each stroke runs 4 px higher than the last, from 300 up to 220, so that it finds hair to cut
    // and leaves a snapshot of its own.
    double y = 300 - stroke * 4;
    std::vector<rt::Point> path;
    for (double x = -300; x <= 300; x += 30) path.push_back(w.stageOf({x, y}));
    w.stroke(path);
    if (stroke == 0) {
      for (const auto& h : e.hairsData()) afterFirst.push_back(h->_length);
    }
    w.tick(31);
  }
  ASSERT_EQ(e.undoBuffer().size(), 20u);
  // The last snapshot is the one the next undo uses, so its mood is noted before the undo takes it
  // away.
  std::string moodBefore = e.undoBuffer().back()._mood;
  // Clears the record of the cutting strokes, so the check below hears only what the undo starts:
  // the mood changes back without the client's voice.
  rt::sounds().forgetStartedChannels();
  e.undo();
  EXPECT_EQ(e.currentMood(), moodBefore);
  for (const auto& id : rt::sounds().startedIds()) EXPECT_EQ(id.find("s_client"), std::string::npos);
  // With the undo above, this makes 20 and empties the buffer.
  for (int i = 0; i < 19; ++i) e.undo();
  EXPECT_EQ(e.undoBuffer().size(), 0u);
  EXPECT_EQ(e.getChildByName("_undoBtn")->alpha(), 0.5);
  std::vector<double> now;
  for (const auto& h : e.hairsData()) now.push_back(h->_length);
  // Both lists are sorted, so the lengths are compared whatever order the strands are in by now.
  // The comparison is exact, without a tolerance.
  std::sort(afterFirst.begin(), afterFirst.end());
  std::sort(now.begin(), now.end());
  EXPECT_EQ(now, afterFirst);
}

TEST(HairEngine, ScenesMoveForwardAndBack) {
  EngineWorld w;
  auto& e = *w.engine;
  w.click(w.centreOf("_nextBtn"));
  EXPECT_EQ(e.currentScene(), 2);
  std::vector<std::string> tools;
  for (const auto& c : e.children())
    if (auto p = std::dynamic_pointer_cast<PaletteClip>(c); p && p->className() == "Tool") tools.push_back(p->_type);
  EXPECT_EQ(tools, e.tuning().HAIR_TOOLS_2);
  w.click(w.centreOf("_nextBtn"));
  EXPECT_EQ(e.currentScene(), 3);
  EXPECT_EQ(w.root->endConsoles, 1);
  EXPECT_TRUE(e.getChildByName("showSavePrint"));
  EXPECT_EQ(e.clientFigure()->child<rt::MovieClip>("_body")->currentLabel(), "state2");
  EXPECT_EQ(std::dynamic_pointer_cast<rt::DisplayObjectContainer>(e.getChildByName("_btnContainer"))->numChildren(), 1);
  // The play area takes no presses now.
  w.click(w.centreOf("_hitArea"));
  EXPECT_FALSE(e.getChildByName("pickTools"));
  w.click(w.centreOf("_backBtn"));
  EXPECT_EQ(e.currentScene(), 2);
  EXPECT_EQ(w.root->gameConsoles, 1);
  EXPECT_EQ(e.clientFigure()->child<rt::MovieClip>("_body")->currentLabel(), "state1");
  w.click(w.centreOf("_hitArea"));
  EXPECT_TRUE(e.getChildByName("pickTools"));
  w.click(w.centreOf("_nextBtn"));
  // The exit button is pressed in scene 3, which the click before has just reached again from
  // scene 2.
  w.click(w.centreOf("_exitBtn"));
  EXPECT_EQ(w.root->quits, 1);
}

TEST(HairEngine, DressupPressesCycleThroughTheItems) {
  EngineWorld w;
  auto& e = *w.engine;
  // The dress-up tools are looked up after the move to scene 2.
  e.gotoNextScene();
  auto tool = w.tool("dressupPlace1");
  ASSERT_TRUE(tool);
  auto inside = tool->child<rt::MovieClip>("_inside");
  auto place = e.clients()->child<rt::MovieClip>("dressupPlace1");
  ASSERT_TRUE(inside && place);
  int n = inside->totalFrames();
  std::vector<int> seen, expected;
  // One press more than there are items, so that the wrap shows. With `n` = 3 the place goes
  // through frames 2, 3, 4 and back to 2; frame 1 does not come round again.
  for (int i = 0; i < n + 1; ++i) {
    e.onPressDressupTool(tool);
    seen.push_back(place->currentFrame());
    expected.push_back(i % n + 2);
  }
  EXPECT_EQ(seen, expected);
}

TEST(HairEngine, PreviewRoleReactsToThePointerAndOpensThePlayScreen) {
  EngineWorld w(2, "_clientSelect2");
  auto& e = *w.engine;
  EXPECT_EQ(e.clientId(), 2);
  EXPECT_EQ(e.currentLabel(), "preview");
  EXPECT_EQ(e.currentMood(), "neutral");
  rt::Rect r = e.getBounds(nullptr);
  rt::Point inside{r.x + r.width / 2, r.y + r.height / 2};
  w.stage->queuePointerMove(inside.x, inside.y);
  w.tick();
  // Either mood is accepted here, as it is after the pointer leaves.
  EXPECT_TRUE(e.currentMood() == "smile" || e.currentMood() == "happy") << e.currentMood();
  // A point off the stage takes the pointer away from the engine.
  w.stage->queuePointerMove(-50, -50);
  w.tick();
  EXPECT_TRUE(e.currentMood() == "neutral" || e.currentMood() == "sad") << e.currentMood();
  // The hit target is the engine itself and not one of its children, so the preview takes presses
  // as a whole.
  EXPECT_TRUE(w.stage->hitTarget(inside.x, inside.y) == w.engine);
}

TEST(HairEngine, FirstChangingStrokeGetsAReaction) {
  // The seed is fixed so that the mood drawn after the stroke is the same on every run.
  EngineWorld w(1, "_gameEngine", 9);
  auto& e = *w.engine;
  w.pick("scissors");
  rt::sounds().forgetStartedChannels();
  std::vector<rt::Point> path;
  for (double x = -300; x <= 300; x += 30) path.push_back(w.stageOf({x, 220}));
  w.stroke(path);
  EXPECT_GT(e.moodDistance(), 0);
  bool voice = false;
  // `rfind` with position 0 matches only at the start of the id, and `|=` keeps the result true
  // once one voice has been found.
  for (const auto& id : rt::sounds().startedIds()) voice |= id.rfind("s_client1_", 0) == 0;
  // A drawn mood other than the one shown speaks, unless it is "neutral".
  EXPECT_EQ(voice, e.currentMood() != "happy" && e.currentMood() != "neutral") << e.currentMood();
}

TEST(HairEngine, DragHintHandPressesAndLetsGo) {
  EngineWorld w;
  w.pick("scissors");
  w.click(w.centreOf("_hitArea"));
  auto hint = std::dynamic_pointer_cast<rt::MovieClip>(w.engine->getChildByName("clickDrag"));
  ASSERT_TRUE(hint);
  auto anim = hint->child<rt::MovieClip>("_anim");
  ASSERT_TRUE(anim);
  // Looks `_mouse` up afresh at each call, so the label read belongs to the frame the hint is
  // showing then.
  auto frameOfMouse = [&] { return anim->child<rt::MovieClip>("_mouse")->currentLabel(); };
  while (anim->currentFrame() < 18) w.tick();
  EXPECT_EQ(frameOfMouse(), "click");
  while (anim->currentFrame() < 103) w.tick();
  EXPECT_EQ(frameOfMouse(), "default");
  // Thirty more ticks from frame 103 would run past 120, so finding 120 shows that the animation
  // rests there.
  w.tick(30);
  EXPECT_EQ(anim->currentFrame(), 120);
}

TEST(HairEngine, PortalLogoShowsItsHoverFrame) {
  EngineWorld w;
  auto logo = std::dynamic_pointer_cast<rt::MovieClip>(w.engine->getChildByName("logoQV"));
  ASSERT_TRUE(logo);
  EXPECT_EQ(logo->currentFrame(), 1);
  rt::Point c = w.centreOf("logoQV");
  w.stage->queuePointerMove(c.x, c.y);
  w.tick();
  EXPECT_EQ(logo->currentFrame(), 2);
  EXPECT_TRUE(w.stage->wantsHandCursor());
  // A point away from the logo, which has to put the first frame back.
  w.stage->queuePointerMove(360, 470);
  w.tick();
  EXPECT_EQ(logo->currentFrame(), 1);
}

TEST(HairEngine, AScissorsStrokeFarOffTheStageDrawsItsTrailOnlyWhereTheStageShowsIt) {
  EngineWorld w;
  auto& e = *w.engine;
  w.pick("scissors");
  auto tracings = e.getChildByName("_scissorsTracings");
  ASSERT_TRUE(tracings);
  // Far off the stage and back over it: the dashes off the stage are not drawn.
  w.press({300, 300});
  for (rt::Point p : {rt::Point{400, 300}, rt::Point{5e4, 300}, rt::Point{-5e4, -3e4}, rt::Point{200, 100}}) {
    w.stage->queuePointerMove(p.x, p.y);
    w.tick();
  }
  const rt::Rect trail = tracings->getBounds(nullptr);
  // Without this check an empty trail could pass the limits below without having been drawn at
  // all.
  ASSERT_FALSE(trail.isEmpty());
  // The limits leave 2 px around a 720 by 480 stage, for dashes that straddle its edge.
  EXPECT_GE(trail.x, -2);
  EXPECT_GE(trail.y, -2);
  EXPECT_LE(trail.right(), 722);
  EXPECT_LE(trail.bottom(), 482);
  w.release({200, 100});
  EXPECT_TRUE(tracings->graphics().empty());
}

TEST(HairEngine, AToolPickedDuringAStrokeIsIgnoredAndTheStrokeEndsAsItBegan) {
  EngineWorld w;
  auto& e = *w.engine;
  w.pick("scissors");
  w.press({300, 300});
  w.stage->queuePointerMove(360, 300);
  w.tick();
  auto tracings = e.getChildByName("_scissorsTracings");
  ASSERT_FALSE(tracings->graphics().empty());
  // A second finger on the trimmer, as a replay may send it.
  auto trimmer = w.tool("trimmer");
  const rt::Rect r = trimmer->getBounds(nullptr);
  w.stage->queuePointerDown(r.x + r.width / 2, r.y + r.height / 2);
  // Waits as long as a pick's lock lasts, so the trimmer is shown to be refused because of the
  // stroke and not just for a moment.
  w.tick(16);
  EXPECT_EQ(e.currentTool(), "scissors");
  EXPECT_TRUE(e.inAction());
  w.release({360, 300});
  EXPECT_TRUE(tracings->graphics().empty());  // the scissors' end wiped their trail
  // The same tool is accepted once the stroke has ended.
  w.pick("trimmer");
  EXPECT_EQ(e.currentTool(), "trimmer");
}
