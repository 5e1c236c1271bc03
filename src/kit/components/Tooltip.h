#pragma once
// A short HTML text in a small stretchable frame, at a point or following the pointer. It
// never takes pointer input, and unlike the other components it stays when the root clip
// shows another frame: only closeWindow() takes it away.
#include <memory>

#include "kit/components/TooltipOptions.h"
#include "runtime/display/MovieClip.h"

class Tooltip : public rt::MovieClip {
 public:
  static constexpr double PADDING = 5;

  /// Keeps `options` (shared with the caller, who reads the computed size back); the
  /// tooltip builds itself when it first reaches the stage.
  explicit Tooltip(std::shared_ptr<TooltipOptions> options);
  ~Tooltip() override;

  /// Stops the tick and leaves the parent; does nothing once the tooltip has left it.
  void closeWindow();
  const std::shared_ptr<TooltipOptions>& options() const { return _options; }
  /// The skin; null until built.
  const std::shared_ptr<rt::MovieClip>& skin() const { return _skin; }

 private:
  void onAddedToStage(rt::Event& e);
  void onTick(rt::Event& e);
  void build();

  std::shared_ptr<TooltipOptions> _options;
  std::shared_ptr<rt::MovieClip> _skin;
  std::weak_ptr<rt::DisplayObjectContainer> _parentClip;
  std::weak_ptr<rt::DisplayObject> _rootClip;
  bool _built = false;
};
