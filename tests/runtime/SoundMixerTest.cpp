#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "runtime/display/Trace.h"
#include "runtime/media/Sound.h"

namespace {

// The real SDL_mixer channel layer on SDL's dummy audio driver: every sound of the game's
// library decodes, and channels keep their volume, start position and repeat rules.
class SoundMixer : public ::testing::Test {
 protected:
  // The device is the process's; the library is each test's runtime's.
  static void SetUpTestSuite() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(rt::Audio::open());
  }
  static void TearDownTestSuite() { rt::Audio::close(); }
  void SetUp() override {
    rt::setTraceToStderr(false);
    rt::sounds().loadDir(rt::SoundLibrary::defaultDir());
  }
};

TEST_F(SoundMixer, EverySoundOfTheLibraryPlaysOnARealChannel) {
  auto ids = rt::sounds().ids();
  ASSERT_GE(ids.size(), 42u);
  for (const auto& id : ids) {
    auto sound = rt::sounds().create(id);
    EXPECT_GT(sound->lengthMs(), 50) << id;
    auto ch = sound->play(0, 0, 0.7);
    EXPECT_TRUE(ch->playing()) << id;
    EXPECT_DOUBLE_EQ(ch->volume(), 0.7);
    ch->stop();
    EXPECT_FALSE(ch->playing()) << id;
  }
}

TEST_F(SoundMixer, LoopsAtAnOffsetKeepPlayingAndTakeVolumes) {
  auto music = rt::sounds().create("s_music");
  ASSERT_GT(music->lengthMs(), 25000);
  auto ch = music->play(1500, 99999, 1);
  EXPECT_TRUE(ch->playing());
  ch->setVolume(0.5);
  EXPECT_DOUBLE_EQ(ch->volume(), 0.5);
  ch->setVolume(2);
  EXPECT_DOUBLE_EQ(ch->volume(), 1);
  rt::Audio::setMasterVolume(0);
  EXPECT_TRUE(ch->playing());
  rt::Audio::setMasterVolume(1);
  ch->stop();
  // A start past the end plays nothing strange: the whole sound from the start.
  auto late = music->play(10 * 60 * 1000, 0, 1);
  EXPECT_TRUE(late->playing());
  late->stop();
}

// Loading reads only the folder. A short sound is decoded when first asked for (its length,
// a play) or by the idle decoding, each once; the music is never decoded whole for a play.
TEST_F(SoundMixer, ShortSoundsAreDecodedOnFirstUseOrWhenIdleEachOnce) {
  auto& lib = rt::sounds();
  const size_t waiting = lib.undecoded();
  ASSERT_EQ(waiting, lib.ids().size() - 1);  // all but the music
  EXPECT_GT(lib.create("s_comb1")->lengthMs(), 50);
  EXPECT_EQ(lib.undecoded(), waiting - 1);
  auto ch = lib.create("s_scissors2")->play(0, 0, 0.5);
  EXPECT_TRUE(ch->playing());
  ch->stop();
  EXPECT_EQ(lib.undecoded(), waiting - 2);
  size_t decoded = 0;
  while (lib.decodeNext()) ++decoded;
  EXPECT_EQ(decoded, waiting - 2);
  EXPECT_EQ(lib.undecoded(), 0u);
  EXPECT_GT(lib.create("s_music")->lengthMs(), 25000);
}

// The music plays on the mixer's music stream with its volume under the global one; a
// second one at once, or one repeating from an offset, takes a channel of its own.
TEST_F(SoundMixer, TheMusicStreamsAndASecondAtOnceTakesAChannel) {
  auto music = rt::sounds().create("s_music");
  auto first = music->play(0, 99999, 0.5);
  ASSERT_TRUE(Mix_PlayingMusic());
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
  first->setVolume(0.25);
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 4);
  rt::Audio::setMasterVolume(0.5);
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 8);
  rt::Audio::setMasterVolume(1);
  for (double offset : {0.0, 1500.0}) {
    auto other = music->play(offset, 99999, 1);
    EXPECT_TRUE(other->playing()) << offset;
    EXPECT_TRUE(first->playing()) << offset;
    other->setVolume(0.1);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 4) << offset;
    other->stop();
    EXPECT_TRUE(Mix_PlayingMusic()) << offset;
  }
  first->stop();
  EXPECT_FALSE(first->playing());
  EXPECT_FALSE(Mix_PlayingMusic());
  // Stopped, the stream is free for the next one, which may start at an offset.
  auto next = music->play(1500, 0, 1);
  EXPECT_TRUE(next->playing());
  EXPECT_TRUE(Mix_PlayingMusic());
  next->stop();
}

TEST_F(SoundMixer, UnknownIdNamesItself) {
  try {
    rt::sounds().create("s_nothing7");
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("s_nothing7"), std::string::npos);
  }
}

}  // namespace

TEST_F(SoundMixer, AFullMixerSaysSoOncePerSound) {
  auto& lib = rt::sounds();
  std::vector<std::shared_ptr<rt::SoundChannel>> held;
  for (int i = 0; i < rt::Audio::channelCount(); ++i) held.push_back(lib.create("s_music")->play(0, 99999, 0));
  rt::clearTraceLog();
  for (int i = 0; i < 5; ++i) {
    lib.create("s_comb1")->play();
    lib.create("s_comb2")->play();
  }
  int comb1 = 0, comb2 = 0;
  for (const auto& line : rt::traceLog()) {
    comb1 += line.find("No free sound channel for s_comb1") != std::string::npos;
    comb2 += line.find("No free sound channel for s_comb2") != std::string::npos;
  }
  EXPECT_EQ(comb1, 1);
  EXPECT_EQ(comb2, 1);
  for (const auto& ch : held) ch->stop();
}
