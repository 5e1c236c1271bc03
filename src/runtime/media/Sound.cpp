// SDL_mixer backend of the sound channels. What it does: decodes each short library sound
// into one Mix_Chunk on first use (or when the game is idle), plays chunks on SDL_mixer's
// mixing channels, starts at an offset by playing a chunk that points into the same
// samples, and tells whether a channel is still ours by remembering which of our channels
// last took it. A long sound (the music) plays on SDL_mixer's one music stream, decoded as
// it plays: decoding its 30 s whole took ~85 ms of the start. A second one at once, or one
// that repeats from an offset (the stream repeats from the start), is decoded and takes a
// channel like the others. What it does not do: any callback from the audio thread:
// everything is polled from the game's one thread.
#include "runtime/media/Sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <stdexcept>

#include "runtime/display/Runtime.h"
#include "runtime/display/Trace.h"

namespace rt {

namespace {
// The device's state is the process's, not a runtime's: SDL_mixer opens one device per
// process and its mixing channels are shared by everything that plays.
bool deviceOpen = false;
double globalVolume = 1;
// The curler and the straightener play a short sound for every strand they change: a
// ten-second stroke over thick hair keeps up to 54 of them playing at once (measured by the
// game's tests), and the loops hold a channel each for good. Twice that leaves room.
constexpr int CHANNEL_COUNT = 128;
// Which of our channels last started on each SDL_mixer channel, and on the music stream.
std::vector<std::weak_ptr<SoundChannel>> owners(CHANNEL_COUNT);
std::weak_ptr<SoundChannel> streamOwner;
// Repeat counts from this one on loop for good.
constexpr int LOOP_FOREVER = 99999;
// Files larger than this stream: the music is ~380 kB, the effects under 30 kB.
constexpr std::uintmax_t STREAM_FILE_BYTES = 128 * 1024;
// Streams opened, closed with the device: each is set up for the device's format.
std::set<SoundData*> openStreams;
}  // namespace

class SoundData {
 public:
  std::string path;
  bool streams = false;
  double lengthMs = 0;
  Mix_Chunk* chunk = nullptr;
  Mix_Music* music = nullptr;
  bool failed = false;  // said once: a broken file is not decoded again on every play
  ~SoundData() {
    closeStream();
    if (chunk) Mix_FreeChunk(chunk);
  }
  bool waitsForDecoding() const { return !streams && !chunk && !failed && !path.empty(); }
  void decode() {
    if (chunk || failed || path.empty() || !deviceOpen) return;
    chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
      failed = true;
      trace("Error loading sound:", path, Mix_GetError());
      return;
    }
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&freq, &format, &channels);
    int bytesPerFrame = channels * (SDL_AUDIO_BITSIZE(format) / 8);
    if (freq > 0 && bytesPerFrame > 0) lengthMs = 1000.0 * chunk->alen / (double(bytesPerFrame) * freq);
  }
  /// The file opened for streaming (reads only its headers), or null.
  Mix_Music* stream() {
    if (music || !streams || path.empty() || !deviceOpen) return music;
    music = Mix_LoadMUS(path.c_str());
    if (!music) {
      trace("Error opening sound for streaming:", path, Mix_GetError());
      streams = false;  // decoded whole instead
      return nullptr;
    }
    openStreams.insert(this);
    if (double s = Mix_MusicDuration(music); s > 0) lengthMs = 1000 * s;
    return music;
  }
  void closeStream() {
    if (!music) return;
    Mix_FreeMusic(music);
    music = nullptr;
    openStreams.erase(this);
  }
};

// --- channels -------------------------------------------------------------------------------

static bool ownsMixChannel(const SoundChannel* c, int mix) {
  if (mix < 0 || mix >= CHANNEL_COUNT) return false;
  auto o = owners[mix].lock();
  return o.get() == c && Mix_Playing(mix);
}

static bool ownsStream(const SoundChannel* c) { return streamOwner.lock().get() == c && Mix_PlayingMusic(); }

static int mixVolume(double v) { return static_cast<int>(v * globalVolume * MIX_MAX_VOLUME + 0.5); }

void SoundChannel::setVolume(double v) {
  _volume = std::clamp(v, 0.0, 1.0);
  if (_streamed) {
    if (ownsStream(this)) Mix_VolumeMusic(mixVolume(_volume));
  } else if (ownsMixChannel(this, _mixChannel)) {
    Mix_Volume(_mixChannel, mixVolume(_volume));
  }
}

bool SoundChannel::playing() const {
  if (_stopped) return false;
  if (_streamed) return ownsStream(this);
  if (_mixChannel >= 0) return ownsMixChannel(this, _mixChannel);
  return true;
}

void SoundChannel::stop() {
  if (_streamed) {
    if (ownsStream(this)) Mix_HaltMusic();
  } else if (ownsMixChannel(this, _mixChannel)) {
    Mix_HaltChannel(_mixChannel);
  }
  _stopped = true;
}

// Starts `ch` on the music stream; false when the stream is taken or cannot play the request.
static bool playStreamed(SoundData& data, SoundChannel& ch, const std::shared_ptr<SoundChannel>& owner) {
  if (!data.streams || Mix_PlayingMusic()) return false;
  // The stream repeats from the start, not from an offset.
  if (ch.startMs() > 0 && ch.repeats() > 0) return false;
  Mix_Music* music = data.stream();
  if (!music) return false;
  // A start past the end plays the whole sound, as on a channel.
  double from = ch.startMs() > 0 && (data.lengthMs <= 0 || ch.startMs() < data.lengthMs) ? ch.startMs() / 1000 : 0;
  int plays = ch.repeats() >= LOOP_FOREVER ? -1 : ch.repeats() + 1;
  if (Mix_FadeInMusicPos(music, plays, 0, from) != 0) {
    trace("Error streaming sound:", data.path, Mix_GetError());
    return false;
  }
  Mix_VolumeMusic(mixVolume(ch.volume()));
  streamOwner = owner;
  return true;
}

std::shared_ptr<SoundChannel> Sound::play(double startMs, int repeats, double volume) {
  auto ch = std::make_shared<SoundChannel>();
  ch->_id = _id;
  ch->_startMs = startMs;
  ch->_repeats = repeats;
  ch->_volume = std::clamp(volume, 0.0, 1.0);
  ch->_data = _data;
  if (_data && deviceOpen && playStreamed(*_data, *ch, ch)) {
    ch->_streamed = true;
  } else if (_data && deviceOpen) {
    _data->decode();
    Mix_Chunk* chunk = _data->chunk;
    if (chunk) {
      if (startMs > 0) {
        int freq = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&freq, &format, &channels);
        Uint32 frame = channels * (SDL_AUDIO_BITSIZE(format) / 8);
        Uint32 skip = static_cast<Uint32>(startMs / 1000.0 * freq) * frame;
        if (skip < chunk->alen) {
          Mix_Chunk* sub = Mix_QuickLoad_RAW(chunk->abuf + skip, chunk->alen - skip);
          if (sub) {
            ch->_subChunk = std::shared_ptr<void>(sub, [](void* p) { Mix_FreeChunk(static_cast<Mix_Chunk*>(p)); });
            chunk = sub;
          }
        }
      }
      int loops = repeats >= LOOP_FOREVER ? -1 : repeats;
      int mix = Mix_PlayChannel(-1, chunk, loops);
      if (mix >= 0 && mix < CHANNEL_COUNT) {
        owners[mix] = ch;
        ch->_mixChannel = mix;
        Mix_Volume(mix, mixVolume(ch->_volume));
      } else if (sounds()._noChannelReported.insert(_id).second) {
        trace("No free sound channel for", _id, "(said once per sound)");
      }
    }
  }
  auto& lib = sounds();
  std::erase_if(lib._started, [](const std::weak_ptr<SoundChannel>& w) { return w.expired(); });
  lib._started.push_back(ch);
  lib._startedIds.push_back(_id);
  if (lib._startedIds.size() > 256) lib._startedIds.pop_front();
  return ch;
}

double Sound::lengthMs() const {
  if (!_data) return 0;
  if (_data->lengthMs <= 0 && deviceOpen) {
    _data->stream();
    if (_data->lengthMs <= 0) _data->decode();
  }
  return _data->lengthMs;
}

// --- library ----------------------------------------------------------------------------------

SoundLibrary& sounds() { return Runtime::current().service<SoundLibrary>(); }

void SoundLibrary::loadDir(const std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    auto ext = entry.path().extension().string();
    if (ext != ".ogg" && ext != ".wav") continue;
    auto data = std::make_shared<SoundData>();
    data->path = entry.path().string();
    std::error_code sizeError;
    data->streams = entry.file_size(sizeError) > STREAM_FILE_BYTES && !sizeError;
    _sounds[entry.path().stem().string()] = data;
  }
  if (ec) trace("Error reading the sound folder", dir + ":", ec.message());
}

bool SoundLibrary::decodeNext() {
  if (!deviceOpen) return false;
  // In id order; a few dozen entries, looked through only while the game is idle.
  for (const auto& [id, data] : _sounds)
    if (data->waitsForDecoding()) {
      data->decode();
      return true;
    }
  return false;
}

size_t SoundLibrary::undecoded() const {
  return static_cast<size_t>(
      std::count_if(_sounds.begin(), _sounds.end(), [](const auto& s) { return s.second->waitsForDecoding(); }));
}

void SoundLibrary::registerSilent(const std::string& id, double lengthMs) {
  auto data = std::make_shared<SoundData>();
  data->lengthMs = lengthMs;
  _sounds[id] = data;
}

std::shared_ptr<Sound> SoundLibrary::create(const std::string& id) const {
  auto it = _sounds.find(id);
  if (it == _sounds.end()) throw std::invalid_argument("no sound named '" + id + "'");
  return std::make_shared<Sound>(it->second, id);
}

std::vector<std::string> SoundLibrary::ids() const {
  std::vector<std::string> out;
  for (const auto& [id, _] : _sounds) out.push_back(id);
  return out;
}

std::string SoundLibrary::defaultDir() {
  if (const char* dir = std::getenv("SNIP_ASSETS_DIR")) return std::string(dir) + "/sounds";
  return std::string(SNIP_SOURCE_DIR) + "/assets/sounds";
}

// --- device ---------------------------------------------------------------------------------

namespace Audio {

bool open() {
  if (deviceOpen) return true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    trace("No audio device:", SDL_GetError());
    return false;
  }
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    trace("No audio device:", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(CHANNEL_COUNT);
  deviceOpen = true;
  return true;
}

void close() {
  if (!deviceOpen) return;
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  for (SoundData* d : std::set<SoundData*>(openStreams)) d->closeStream();
  deviceOpen = false;
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool isOpen() { return deviceOpen; }

int channelCount() { return CHANNEL_COUNT; }

double masterVolume() { return globalVolume; }

void setMasterVolume(double v) {
  globalVolume = std::clamp(v, 0.0, 1.0);
  if (!deviceOpen) return;
  for (int i = 0; i < CHANNEL_COUNT; ++i)
    if (auto o = owners[i].lock(); o && Mix_Playing(i)) Mix_Volume(i, mixVolume(o->volume()));
  if (auto o = streamOwner.lock(); o && Mix_PlayingMusic()) Mix_VolumeMusic(mixVolume(o->volume()));
}

}  // namespace Audio

}  // namespace rt
