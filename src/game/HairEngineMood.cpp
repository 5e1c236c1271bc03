// The client's moods: faces drawn from the tool's reaction list while a stroke changes the
// hair, spaced by a distance of styling ticks; forced moods show at once and silently.
#include <cmath>

#include "game/GameRoot.h"
#include "game/HairEngine.h"
#include "runtime/display/ConfettiBurst.h"
#include "runtime/display/Random.h"
#include "runtime/display/Stage.h"

namespace {
constexpr int RIBBON_MOOD_STEP = 20;  // ticks of mood distance a placed ribbon is worth
constexpr double CELEBRATION_SECONDS = 2;
constexpr uint32_t CONFETTI_SEED = 0x5A1017;
double ticksPerSecond(const rt::DisplayObject& o) {
  return o.stage() ? o.stage()->frameRate() : rt::Stage::DEFAULT_FRAME_RATE;
}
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
    _moodDistance =
        rt::toInt(f * (std::floor(r * (_t->MOOD_MAX_FREQUENCY - _t->MOOD_MIN_FREQUENCY)) + _t->MOOD_MIN_FREQUENCY));
  } else {
    _moodDistance = rt::toInt(f * seconds);
  }
}

void HairEngine::initMoodManager() {
  if (_currentTool->_pressMood) setMood(_currentTool->_pressMood, true);
  if (!_currentTool->_watchesStroke) return;
  _hairHasChanged = false;
  addEventListener(rt::EventType::ENTER_FRAME, this, &HairEngine::moodManager);
}

void HairEngine::moodManager(rt::Event&) {
  if (!_hairHasChanged) return;
  _moodDistance -= _currentTool->_moodSpeed;
  if (_currentTool->_moods) setMood((*_t).*(_currentTool->_moods));
}

void HairEngine::endMoodManager() {
  removeEventListener(rt::EventType::ENTER_FRAME, this, &HairEngine::moodManager);
  if (_currentTool->_releaseMood) (this->*(_currentTool->_releaseMood))();
}

void HairEngine::reactToRibbon() {
  _moodDistance -= RIBBON_MOOD_STEP;
  setMood(_ribbonsData.size() < 2 ? _t->MOODS_RIBBONS_FEW : _t->MOODS_RIBBONS_MANY);
}

void HairEngine::reactAfterBlower() {
  setMood(_t->MOODS_AFTER_BLOWER, true);
  resetMoodDistance(2);
}

// Forced, so the face comes at once; the line is its first version and the confetti has a
// fixed seed of its own: none of it draws on the random source that the styling replays use.
// The burst lies on the root, over the look and outside the engine, so a saved or printed
// picture (drawn from the engine) never holds it.
void HairEngine::celebrate() {
  setMood("happy", true);
  playToolSound("s_client" + std::to_string(_clientId) + "_happy1", false, std::nullopt);
  auto rootMC = _rootMC.lock();
  const rt::Stage* s = stage();
  if (!rootMC || !s) return;
  const rt::Rect area{0, 0, double(s->stageWidth()), double(s->stageHeight())};
  rootMC->addChild(std::make_shared<rt::ConfettiBurst>(area, rt::toInt(ticksPerSecond(*this) * CELEBRATION_SECONDS),
                                                       CONFETTI_SEED + uint32_t(_clientId)));
}
