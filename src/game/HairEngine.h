#pragma once
// The play screen's engine: the client's head, her strands and the layers over them.
// This file holds the strand passes every tool runs after changing strands; the tools,
// scenes, palettes and undo build on them.
#include <memory>
#include <string>
#include <vector>

#include "classes/HairObject.h"
#include "game/TuningData.h"
#include "runtime/display/MovieClip.h"

/// A ribbon stuck to a strand.
struct RibbonRecord {
  std::shared_ptr<rt::MovieClip> _clip;
  HairObject* _hair = nullptr;
};

class HairEngine : public rt::MovieClip {
 public:
  HairEngine();

  int _clientId = 1;
  std::unique_ptr<TuningData> _t;
  std::vector<std::shared_ptr<HairObject>> _hairsData;
  int _hairsDataLength = 0;
  bool _hairHasChanged = false;
  std::string _currentToolColor;
  std::vector<std::shared_ptr<RibbonRecord>> _ribbonsData;

  /// The client's head clip and its named layers (found on the engine's current frame).
  std::shared_ptr<rt::MovieClip> clients() const;
  std::shared_ptr<rt::DisplayObjectContainer> clientsLayer(const char* name) const;

  /// Builds the strands of `_t.INITIAL_HAIR_STYLE` into the layers of `_clients`, then
  /// draws and stacks them all. `_t` must be set.
  void initHairs();
  /// Rescales (when the length changed) and turns the given strands; knocks off their ribbons.
  void updateHairGfx(const std::vector<std::shared_ptr<HairObject>>& list);
  /// Scores the given strands by how far their ray runs across the face, then re-sorts all
  /// strands by score and restacks their clips in that order.
  void updateHairDepth(const std::vector<std::shared_ptr<HairObject>>& list);
  /// Takes a ribbon off its strand.
  void removeRibbon(const std::shared_ptr<RibbonRecord>& ribbon);
};
