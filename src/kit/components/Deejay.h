#pragma once
// Plays the game's sounds: loops that are never stopped but muted, one-shot effects,
// random variants, fades, and the global switch. The state lives on the facade.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/display/Event.h"

namespace rt {
class DisplayObject;
class Sound;
class SoundChannel;
}  // namespace rt

/// The options of one sound request; playSound fills the defaults into the caller's record.
struct SoundOptions {
  std::optional<std::string> _soundID;
  std::optional<bool> _loop;
  std::optional<double> _volume;
  std::optional<double> _offset;  // ms
  std::optional<int> _repeat;
  std::optional<int> _versions;
  std::optional<bool> _fade;
};

struct LoopRecord {
  std::shared_ptr<rt::Sound> _sound;
  std::shared_ptr<SoundOptions> _settings;
  std::shared_ptr<rt::SoundChannel> _channel;
  bool _active = true;
  bool _busy = false;
  double _volume = 0;
  std::optional<int> _pickedVersion;  // none: no variants
  std::optional<rt::ListenerKey> _fadeStep;
};

using Loops = std::vector<std::shared_ptr<LoopRecord>>;

class Deejay {
 public:
  /// Plays or resumes a sound; null when an effect is asked for while sound is off.
  /// Throws std::invalid_argument when the library has no sound of that id.
  static std::shared_ptr<rt::SoundChannel> playSound(rt::DisplayObject& root, Loops& loops,
                                                     const std::shared_ptr<SoundOptions>& options);
  /// Silences every loop of `options._soundID` (variants included); the channels play on muted.
  static void stopSound(rt::DisplayObject& root, Loops& loops, const SoundOptions& options);
  /// Flips the facade's `_soundOn` and mutes or restores the loops.
  static void toggleSound(rt::DisplayObject& root, Loops& loops);
};
