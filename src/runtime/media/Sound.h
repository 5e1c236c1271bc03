#pragma once
// Sounds addressed by name, played on channels with volume, start position and repeat
// count. With an audio device the channels are SDL_mixer's; without one (headless, tests)
// they are silent channels that keep the same state, so the game behaves the same.
// Nothing is decoded when the library loads: a short sound is decoded on first use or by
// decodeNext() while the game waits for its next tick, and a long one (the music) plays
// streamed from its file, so it starts at once.
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace rt {

class SoundData;

/// One playing sound. Setting the volume of a channel whose sound has ended does nothing.
class SoundChannel {
 public:
  /// Volume 0..1 as last set.
  double volume() const { return _volume; }
  void setVolume(double v);
  /// Whether the sound is still playing (a silent channel plays until stopped, or for
  /// the sound's length × (repeats + 1) when it is known).
  bool playing() const;
  void stop();
  int repeats() const { return _repeats; }
  double startMs() const { return _startMs; }
  const std::string& soundId() const { return _id; }

 private:
  friend class Sound;
  std::string _id;
  double _volume = 1, _startMs = 0;
  int _repeats = 0;
  int _mixChannel = -1;    // SDL_mixer channel, or -1 for a silent channel
  bool _streamed = false;  // on SDL_mixer's one music stream instead of a channel
  bool _stopped = false;
  std::shared_ptr<SoundData> _data;  // keeps the samples alive while they play
  std::shared_ptr<void> _subChunk;   // the samples from the start position on
};

/// An instance of a library sound; play() starts it on a new channel.
class Sound {
 public:
  explicit Sound(std::shared_ptr<SoundData> data, std::string id) : _data(std::move(data)), _id(std::move(id)) {}
  /// Starts at `startMs`, plays 1 + `repeats` times (each repeat returns to startMs), at `volume`.
  std::shared_ptr<SoundChannel> play(double startMs = 0, int repeats = 0, double volume = 1);
  const std::string& id() const { return _id; }
  /// Length in milliseconds, or 0 when unknown (without an audio device, unless registered
  /// with one). With a device a short sound not yet decoded is decoded here.
  double lengthMs() const;

 private:
  std::shared_ptr<SoundData> _data;
  std::string _id;
};

/// The sounds of a runtime by id (a service of the runtime: see sounds()).
class SoundLibrary {
 public:
  /// Registers every sound file (*.ogg, *.wav) of `dir` under its file name without the
  /// extension. Nothing is read but the folder: the samples are decoded later, and only
  /// while an audio device is open.
  void loadDir(const std::string& dir);
  /// Decodes one short sound that is still waiting (while a device is open); false when
  /// there is none left or no device. Lets idle time between ticks spare first uses the wait.
  bool decodeNext();
  /// How many short sounds of the library are not decoded yet.
  size_t undecoded() const;
  /// Registers a sound without samples (tests, and ids whose file could not be read).
  void registerSilent(const std::string& id, double lengthMs = 0);
  bool has(const std::string& id) const { return _sounds.count(id) > 0; }
  /// A new instance of `id`; throws std::invalid_argument naming the id when unknown.
  std::shared_ptr<Sound> create(const std::string& id) const;
  std::vector<std::string> ids() const;
  void clear() { _sounds.clear(); }
  /// Channels started since the last clear (tests inspect them).
  const std::vector<std::weak_ptr<SoundChannel>>& startedChannels() const { return _started; }
  /// The ids of the latest sounds started since the last clear, newest last (effects end
  /// and let their channels go at once, so tests read what was played here).
  const std::deque<std::string>& startedIds() const { return _startedIds; }
  void forgetStartedChannels() {
    _started.clear();
    _startedIds.clear();
  }
  /// The folder of the game's sounds: $SNIP_ASSETS_DIR/sounds, else the source tree's.
  static std::string defaultDir();

 private:
  friend class Sound;
  std::map<std::string, std::shared_ptr<SoundData>> _sounds;
  std::vector<std::weak_ptr<SoundChannel>> _started;
  std::deque<std::string> _startedIds;
  // Ids already reported as finding no free channel: a tool that plays a sound for every
  // strand would otherwise write the same line hundreds of times a stroke.
  std::set<std::string> _noChannelReported;
};

/// The current runtime's sound library, made on first use and destroyed with the runtime;
/// throws std::logic_error when no runtime is live.
SoundLibrary& sounds();

/// The audio device. Opened by the window shell; when it cannot open (no device), every
/// channel is silent and the game goes on.
namespace Audio {
bool open();
void close();
bool isOpen();
/// Global volume 0..1 applied to every channel.
void setMasterVolume(double v);
/// The global volume last set (1 until one is).
double masterVolume();
/// How many sounds can play at once on the device.
int channelCount();
}  // namespace Audio

}  // namespace rt
