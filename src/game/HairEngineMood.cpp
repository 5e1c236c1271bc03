// The client's moods: faces drawn from the tool's reaction list while a stroke changes the
// hair, spaced by a distance of styling ticks; forced moods show at once and silently.
#include <cmath>

#include "game/HairEngine.h"
#include "runtime/display/Random.h"
#include "runtime/display/Stage.h"

namespace {
double ticksPerSecond(const rt::DisplayObject& o) { return o.stage() ? o.stage()->frameRate() : rt::Stage::DEFAULT_FRAME_RATE; }
}  // namespace

void HairEngine::setMood(const std::vector<std::string>& moods, bool forced) {
  if (_moodDistance > 0 && !forced) return;
  if (moods.empty()) return;
  setMood(moods[rt::Random::pick(moods.size())], forced);
}

void HairEngine::setMood(const std::string& mood, bool forced) {
  if (_moodDistance > 0 && !forced) return;
  if (mood != _currentMood) {
    if (auto figure = clientFigure(); figure && figure->frameOfLabel(mood) > 0) figure->gotoAndPlay(mood);
    if (!forced && mood != "neutral" && mood != "blower")
      playToolSound("s_client" + std::to_string(_clientId) + "_" + mood, false, 2);
  }
  _currentMood = mood;
  if (!forced) resetMoodDistance();
}

void HairEngine::resetMoodDistance(double seconds) {
  const double f = ticksPerSecond(*this);
  if (seconds == 0) {
    double r = rt::Random::next();
    _moodDistance = rt::toInt(
        f * (std::floor(r * (_t->MOOD_MAX_FREQUENCY - _t->MOOD_MIN_FREQUENCY)) + _t->MOOD_MIN_FREQUENCY));
  } else {
    _moodDistance = rt::toInt(f * seconds);
  }
}

void HairEngine::initMoodManager() {
  if (_currentTool == "blower") {
    setMood("blower", true);
    return;
  }
  if (_currentTool == "ribbons") return;
  _hairHasChanged = false;
  addEventListener(rt::EventType::ENTER_FRAME, this, &HairEngine::moodManager);
}

void HairEngine::moodManager(rt::Event&) {
  if (!_hairHasChanged) return;
  --_moodDistance;
  const std::vector<std::string>* list = nullptr;
  if (_currentTool == "trimmer") {
    list = &_t->MOODS_TRIMMER;
  } else if (_currentTool == "scissors" || _currentTool == "comb") {
    --_moodDistance;
    list = &_t->MOODS_SCISSORS_COMB;
  } else if (_currentTool == "grower") {
    list = &_t->MOODS_GROWER;
  } else if (_currentTool == "color") {
    list = &_t->MOODS_COLOR;
  } else if (_currentTool == "curler" || _currentTool == "straightener") {
    list = &_t->MOODS_STYLE_NORMAL;
  }
  if (list) setMood(*list);
}

void HairEngine::endMoodManager() {
  removeEventListener(rt::EventType::ENTER_FRAME, this, &HairEngine::moodManager);
  if (_currentTool == "ribbons") {
    _moodDistance -= 20;
    setMood(_ribbonsData.size() < 2 ? _t->MOODS_RIBBONS_FEW : _t->MOODS_RIBBONS_MANY);
  } else if (_currentTool == "blower") {
    setMood(_t->MOODS_AFTER_BLOWER, true);
    resetMoodDistance(2);
  }
}
