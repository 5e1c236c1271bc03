/*
 * Plays, stops and switches sounds through OzzleAPI and checks the channel volumes and the loop
 * records kept in `_loops`. A loop keeps one record per sound id, and stopping it or switching
 * sound off takes its volume to 0 while the record stays. One-shot effects leave no record. Fades
 * advance with the world's ticks, so those checks depend on exact tick counts.
 */
#include <gtest/gtest.h>

#include "../KitFixture.h"
#include "runtime/display/Random.h"
#include "runtime/display/Trace.h"
#include "runtime/media/Sound.h"

namespace {

// Arguments left out stay empty optionals, which lets playSound tell "not given" from a given
// value. Build a new record for each call, since playSound writes defaults and the drawn variant
// number into it.
std::shared_ptr<SoundOptions> opts(std::string id, std::optional<bool> loop = {}, std::optional<double> volume = {},
                                   std::optional<bool> fade = {}, std::optional<int> versions = {}) {
  auto o = std::make_shared<SoundOptions>();
  o->_soundID = std::move(id);
  o->_loop = loop;
  o->_volume = volume;
  o->_fade = fade;
  o->_versions = versions;
  return o;
}

class DeejayTest : public ::testing::Test {
 protected:
  // The missing-sound test relies on "s_scissors" and its numbered variants staying out of this
  // list.
  void SetUp() override {
    rt::setTraceToStderr(false);
    auto& lib = rt::sounds();
    for (const char* id : {"s_music", "s_trimmer_loop", "s_achievement", "s_comb1", "s_comb2", "s_comb3", "s_comb4",
                           "s_comb5", "s_color_loop1", "s_color_loop2"})
      lib.registerSilent(id, 1000);
  }
  testkit::KitWorld world;
  rt::DisplayObject& root() { return *world.root; }
  Loops& loops() { return world.api()._loops; }
};

TEST_F(DeejayTest, MusicKeepsOneRecordAndChangesVolumeWithoutRestarting) {
  auto first = OzzleAPI::playSound(root(), opts("s_music", true));
  ASSERT_TRUE(first);
  auto again = OzzleAPI::playSound(root(), opts("s_music", true, 0.5));
  EXPECT_EQ(again, first);
  EXPECT_EQ(loops().size(), 1u);
  EXPECT_DOUBLE_EQ(first->volume(), 0.5);
  // Leaving the volume out means the default of 1, not "keep the current 0.5".
  OzzleAPI::playSound(root(), opts("s_music", true));
  EXPECT_DOUBLE_EQ(first->volume(), 1);
  EXPECT_EQ(first->repeats(), 99999);
}

TEST_F(DeejayTest, SwitchOffAndOnRestoresActiveLoopsOnly) {
  auto music = OzzleAPI::playSound(root(), opts("s_music", true));
  auto trimmer = OzzleAPI::playSound(root(), opts("s_trimmer_loop", true));
  // The trimmer is stopped before the switch goes off, so switching back on must leave it at 0
  // while the music returns at the volume last requested.
  OzzleAPI::stopSound(root(), *opts("s_trimmer_loop"));
  OzzleAPI::toggleSound(root());
  EXPECT_FALSE(world.api()._soundOn);
  // Requested at half volume while sound is off: silent until the switch comes back.
  OzzleAPI::playSound(root(), opts("s_music", true, 0.5));
  EXPECT_DOUBLE_EQ(music->volume(), 0);
  OzzleAPI::toggleSound(root());
  EXPECT_DOUBLE_EQ(music->volume(), 0.5);
  EXPECT_DOUBLE_EQ(trimmer->volume(), 0);
}

TEST_F(DeejayTest, EffectsWhileSoundIsOffNeverPlay) {
  OzzleAPI::toggleSound(root());
  EXPECT_FALSE(OzzleAPI::playSound(root(), opts("s_achievement")));
  auto loop = OzzleAPI::playSound(root(), opts("s_trimmer_loop", true));
  ASSERT_TRUE(loop);
  EXPECT_DOUBLE_EQ(loop->volume(), 0);
  EXPECT_EQ(loops().size(), 1u);
  // Clears the list of started channels, so the check below covers only the second toggle: the
  // loop comes back by raising the volume of its existing channel, not by starting a new one.
  rt::sounds().forgetStartedChannels();
  OzzleAPI::toggleSound(root());
  EXPECT_DOUBLE_EQ(loop->volume(), 1);
  EXPECT_TRUE(rt::sounds().startedChannels().empty());
}

TEST_F(DeejayTest, ToolLoopStartedAndStoppedManyTimesKeepsOneRecord) {
  for (int i = 0; i < 5; ++i) {
    auto ch = OzzleAPI::playSound(root(), opts("s_trimmer_loop", true));
    EXPECT_DOUBLE_EQ(ch->volume(), 1);
    OzzleAPI::stopSound(root(), *opts("s_trimmer_loop"));
    EXPECT_DOUBLE_EQ(ch->volume(), 0);
  }
  EXPECT_EQ(loops().size(), 1u);
}

TEST_F(DeejayTest, DefaultsAreWrittenIntoTheCallersRecord) {
  auto o = opts("s_achievement");
  OzzleAPI::playSound(root(), o);
  EXPECT_EQ(o->_volume, 1);
  EXPECT_EQ(o->_offset, 0);
  EXPECT_EQ(o->_repeat, 0);
  EXPECT_TRUE(loops().empty());
}

TEST_F(DeejayTest, VariantsAppendTheDrawnNumberAndStopMatchesEachVariant) {
  // The fixed seed makes the draws repeatable, so 40 plays reach all five variants on every run.
  rt::Random::seed(3);
  std::set<std::string> seen;
  for (int i = 0; i < 40; ++i) {
    auto o = opts("s_comb", {}, {}, {}, 5);
    OzzleAPI::playSound(root(), o);
    seen.insert(*o->_soundID);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"s_comb1", "s_comb2", "s_comb3", "s_comb4", "s_comb5"}));
  for (int i = 0; i < 20; ++i) OzzleAPI::playSound(root(), opts("s_color_loop", true, {}, {}, 2));
  ASSERT_EQ(loops().size(), 2u);
  // The stop request carries only the bare id, with no version count, yet it must silence both
  // "s_color_loop1" and "s_color_loop2".
  OzzleAPI::stopSound(root(), *opts("s_color_loop"));
  for (auto& rec : loops()) EXPECT_DOUBLE_EQ(rec->_channel->volume(), 0);
}

TEST_F(DeejayTest, MissingSoundIsLoggedWithItsIdAndChangesNothing) {
  rt::Random::seed(1);
  auto o = opts("s_scissors", {}, {}, {}, 5);
  EXPECT_FALSE(OzzleAPI::playSound(root(), o));
  EXPECT_TRUE(rt::traceContains("Error playing sound: " + *o->_soundID));
  // One digit is appended before the lookup fails: 10 characters become 11, and the logged id
  // includes that digit.
  EXPECT_EQ(o->_soundID->size(), std::string("s_scissors").size() + 1);
  EXPECT_TRUE(loops().empty());
}

TEST_F(DeejayTest, FadesStepOnTheTick) {
  auto ch = OzzleAPI::playSound(root(), opts("s_music", true, 1.0, true));
  EXPECT_DOUBLE_EQ(ch->volume(), 0);
  world.ticks(50);
  // Fading in takes about 0.01 a tick, so 50 ticks give 0.5; the tolerance allows for one step
  // more or less.
  EXPECT_NEAR(ch->volume(), 0.5, 0.011);
  world.ticks(60);
  EXPECT_DOUBLE_EQ(ch->volume(), 1);
  EXPECT_FALSE(loops()[0]->_busy);
  OzzleAPI::stopSound(root(), *opts("s_music", {}, {}, true));
  world.ticks(10);
  // Fading out is faster, at 0.05 a tick: 10 ticks bring 1 down to 0.5, and 21 in total are enough
  // for silence.
  EXPECT_NEAR(ch->volume(), 0.5, 0.001);
  world.ticks(11);
  EXPECT_DOUBLE_EQ(ch->volume(), 0);
  // Stopped loops stay silent across the switch.
  OzzleAPI::toggleSound(root());
  OzzleAPI::toggleSound(root());
  EXPECT_DOUBLE_EQ(ch->volume(), 0);
}

}  // namespace
