#pragma once
// One of the two portal logos at a point, optionally scaled into a box and aligned. Display
// only: no pointer handlers. It leaves when the root clip shows another frame.
#include <memory>

#include "kit/components/FrameBound.h"
#include "kit/components/LogoOptions.h"
#include "runtime/display/MovieClip.h"

struct KitSettings;

class Logo : public rt::MovieClip {
 public:
  /// Keeps `options`; the logo builds itself when it reaches the stage.
  explicit Logo(std::shared_ptr<LogoOptions> options);
  ~Logo() override;

  const std::shared_ptr<LogoOptions>& options() const { return _options; }
  /// The artwork; null until built, and for a `_type` without artwork.
  const std::shared_ptr<rt::MovieClip>& artwork() const { return _artwork; }
  /// The logo's index in a dialog's button list (set by the window).
  unsigned _id = 0;

 private:
  void onAddedToStage(rt::Event& e);
  void onTick(rt::Event& e);
  void build();

  std::shared_ptr<LogoOptions> _options;
  std::shared_ptr<rt::MovieClip> _artwork;
  std::weak_ptr<rt::DisplayObjectContainer> _parentClip;
  std::shared_ptr<KitSettings> _settings;
  FrameBound _frameBound;
  bool _built = false;
};
