#pragma once
// A small credits button at the bottom centre that opens into a panel with the credits of
// the language taken when it was built, and closes again on the next click. It shows the
// settings' one credits artwork itself, not a copy, and leaves when the root clip shows
// another frame.
#include <memory>
#include <string>

#include "kit/components/FrameBound.h"
#include "runtime/display/MovieClip.h"

struct KitSettings;

class Credits : public rt::MovieClip {
 public:
  /// The artwork's frame of the open panel; the closed buttons are before it.
  static constexpr int OPEN_FRAME = 3;
  /// Pixels between the artwork's origin and the bottom edge of the stage.
  static constexpr double BOTTOM_MARGIN = 20;

  /// Builds itself when it first reaches the stage.
  Credits();
  ~Credits() override;

  /// The artwork (the settings' `_creditsClip`); null until built or when the settings hold none.
  const std::shared_ptr<rt::MovieClip>& artwork() const { return _artwork; }
  /// The language code taken when built.
  const std::string& language() const { return _language; }
  bool isOpen() const;

 private:
  void onAddedToStage(rt::Event& e);
  void onClick(rt::Event& e);
  void onTick(rt::Event& e);
  void build();
  void showClosed();

  std::shared_ptr<rt::MovieClip> _artwork;
  std::shared_ptr<KitSettings> _settings;
  std::string _language;
  std::weak_ptr<rt::DisplayObjectContainer> _parentClip;
  FrameBound _frameBound;
  bool _built = false;
};
