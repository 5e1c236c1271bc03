/*
 * Plays sounds and, for loops, keeps a record in the caller's list so that later requests change a
 * volume instead of restarting the channel. One-shot effects get no entry there. A fade is a frame
 * listener on the root that moves the record's volume step by step, and the facade's `_soundOn`
 * decides whether a volume is heard at all.
 */
#include "kit/components/Deejay.h"

#include <cmath>
#include <stdexcept>

#include "kit/KitRoot.h"
#include "kit/OzzleAPI.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/display/Random.h"
#include "runtime/media/Sound.h"

namespace {

constexpr int LOOP_REPEATS = 99999;
// Per frame: a fade-in from 0 to 1 takes about 100 frames, a fade-out from 1 about 20.
constexpr double FADE_IN_STEP = 0.01;
constexpr double FADE_OUT_STEP = 0.05;

bool soundOn(rt::DisplayObject& root) {
  OzzleAPI* api = KitRoot::api(root);
  return api ? api->_soundOn : true;
}

// A record has at most one fade step; two would pull its volume in different directions.
void cancelFade(rt::DisplayObject& root, LoopRecord& r) {
  if (r._fadeStep) root.removeEventListener(rt::EventType::ENTER_FRAME, *r._fadeStep);
  r._fadeStep.reset();
}

/// Sets a record's volume at once, ending any fade on it.
void setVolumeNow(rt::DisplayObject& root, LoopRecord& r, double v) {
  cancelFade(root, r);
  r._busy = false;
  if (r._channel) r._channel->setVolume(v);
  r._volume = v;
}

void startFade(rt::DisplayObject& root, const std::shared_ptr<LoopRecord>& rec, bool fadeIn) {
  cancelFade(root, *rec);
  rec->_busy = true;
  // Held weakly, so the root's listener does not keep a dropped record alive.
  std::weak_ptr<LoopRecord> weak = rec;
  rt::DisplayObject* anchor = &root;
  rec->_fadeStep = root.addEventListener(rt::EventType::ENTER_FRAME, [weak, anchor, fadeIn](rt::Event&) {
    auto r = weak.lock();
    if (!r) return;
    auto finish = [&](double v) {
      r->_volume = v;
      r->_busy = false;
      cancelFade(*anchor, *r);
    };
    if (fadeIn) {
      // The target is read afresh each tick: a new request may have changed it.
      double target = r->_settings->_volume.value_or(1);
      if (std::abs(r->_volume - target) < FADE_IN_STEP)
        finish(target);
      else
        r->_volume += r->_volume < target ? FADE_IN_STEP : -FADE_IN_STEP;
    } else {
      // The last step lands on 0 and not below it: 0.12 goes to 0.07, 0.02, then 0.
      if (std::abs(r->_volume) > FADE_OUT_STEP)
        r->_volume -= FADE_OUT_STEP;
      else
        finish(0);
    }
    if (r->_channel) r->_channel->setVolume(r->_volume);
  });
}

}  // namespace

std::shared_ptr<rt::SoundChannel> Deejay::playSound(rt::DisplayObject& root, Loops& loops,
                                                    const std::shared_ptr<SoundOptions>& options) {
  SoundOptions& o = *options;
  if (!o._soundID) throw std::invalid_argument("playSound: no _soundID");
  std::optional<int> picked;
  if (o._versions) {
    int v = static_cast<int>(std::ceil(rt::Random::next() * *o._versions));
    if (v < 1) v = 1;  // a draw of exactly 0
    picked = v;
    *o._soundID += std::to_string(v);
  }
  auto sound = rt::sounds().create(*o._soundID);
  if (!o._volume) o._volume = 1;
  if (!o._offset) o._offset = 0;
  if (!o._repeat) o._repeat = 0;
  bool on = soundOn(root);
  bool loop = o._loop.value_or(false), fade = o._fade.value_or(false);

  // A known loop keeps its channel. While sound is off only its settings and active mark change,
  // and toggleSound applies the volume later.
  for (auto& rec : loops) {
    if (rec->_settings->_soundID != o._soundID) continue;
    rec->_active = true;
    rec->_settings = options;
    if (!fade) {
      if (on) setVolumeNow(root, *rec, *o._volume);
    } else if (!rec->_busy && on) {
      startFade(root, rec, true);
    }
    return rec->_channel;
  }

  auto rec = std::make_shared<LoopRecord>();
  rec->_sound = sound;
  rec->_settings = options;
  rec->_pickedVersion = picked;
  // An effect is dropped while sound is off, but a loop still starts, at volume 0, so that
  // switching sound on can bring it in.
  if (!loop && !on) return nullptr;
  int repeats = loop ? LOOP_REPEATS : *o._repeat;
  double startVolume = fade || !on ? 0 : *o._volume;
  rec->_channel = sound->play(*o._offset, repeats, startVolume);
  rec->_volume = fade ? 0 : *o._volume;
  if (loop) loops.push_back(rec);
  if (fade && on) startFade(root, rec, true);
  return rec->_channel;
}

void Deejay::stopSound(rt::DisplayObject& root, Loops& loops, const SoundOptions& options) {
  bool on = soundOn(root);
  for (auto& rec : loops) {
    // The caller gives the id without a variant number; each record adds its own pick before
    // comparing.
    std::string id = options._soundID.value_or("");
    if (rec->_pickedVersion) id += std::to_string(*rec->_pickedVersion);
    if (id != rec->_settings->_soundID) continue;
    if (options._fade.value_or(false) && !rec->_busy && rec->_active && on)
      startFade(root, rec, false);
    else
      setVolumeNow(root, *rec, 0);
    rec->_active = false;
  }
}

void Deejay::toggleSound(rt::DisplayObject& root, Loops& loops) {
  OzzleAPI* api = KitRoot::api(root);
  if (!api) throw std::logic_error("toggleSound: the root has no facade");
  if (api->_soundOn) {
    // Muting leaves `_active` alone, which tells the other branch which loops to restore.
    for (auto& rec : loops) setVolumeNow(root, *rec, 0);
    api->_soundOn = false;
  } else {
    for (auto& rec : loops)
      if (rec->_active) setVolumeNow(root, *rec, rec->_settings->_volume.value_or(1));
    api->_soundOn = true;
  }
}
