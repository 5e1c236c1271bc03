#pragma once
// For tests and benchmarks only: the engine's private state, to set a case up without playing
// to it and to look at the tools' working lists. Game code reads the engine through its
// public accessors.
#include "game/HairEngine.h"

class HairEngineTestAccess {
 public:
  explicit HairEngineTestAccess(HairEngine& engine) : _e(engine) {}

  int& clientId() { return _e._clientId; }
  std::unique_ptr<TuningData>& t() { return _e._t; }
  std::string& currentToolColor() { return _e._currentToolColor; }
  int currentToolRibbon() const { return _e._currentToolRibbon; }
  bool hairHasChanged() const { return _e._hairHasChanged; }
  std::vector<UndoSnapshot>& undoBuffer() { return _e._undoBuffer; }
  std::vector<std::shared_ptr<RibbonRecord>>& ribbonsData() { return _e._ribbonsData; }
  int& moodDistance() { return _e._moodDistance; }
  std::vector<TrailSegment>& mouseHitTrails() { return _e._mouseHitTrails; }
  std::vector<FallingCutting>& hairCuts() { return _e._hairCuts; }
  double combRotation() const { return _e._combRotation; }
  const std::vector<int>& hairsGrowSpeeds() const { return _e._hairsGrowSpeeds; }
  const std::shared_ptr<rt::Bitmap>& drawFx() const { return _e._drawFx; }
  const std::shared_ptr<rt::BitmapData>& drawFxData() const { return _e._drawFxData; }
  const std::shared_ptr<rt::Bitmap>& hairMask() const { return _e._hairMask; }
  const std::vector<FxParticle>& sprayFx() const { return _e._sprayFx; }
  const std::vector<std::shared_ptr<RibbonRecord>>& ribbonsFlying() const { return _e._ribbonsFlying; }

 private:
  HairEngine& _e;
};
