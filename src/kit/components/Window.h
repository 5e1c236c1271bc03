#pragma once
// The kit's modal dialog: a nine-piece frame with a centred title, an HTML body, a column
// of buttons under the text and an optional close button, centred on the stage over a
// full-stage backdrop that keeps the pointer from what lies beneath. It builds itself when
// it reaches the stage, stacks its buttons at the first tick, shows itself 50 ms after it
// was built, and closes on a button, on its owner's call or when the root changes frame.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/components/FrameBound.h"
#include "kit/components/WindowOptions.h"
#include "runtime/display/MovieClip.h"

class Window : public rt::MovieClip {
 public:
  static constexpr int DEFAULT_WIDTH = 400;
  static constexpr int DEFAULT_INDENT = 30;
  static constexpr int DEFAULT_TEXT_TO_BUTTONS = 40;
  static constexpr int DEFAULT_HPADDING = 0;

  /// Keeps `options` (normalised: `_padding` and `_hpadding` win, `_hPadding` defaults to 0).
  explicit Window(std::shared_ptr<WindowOptions> options);
  ~Window() override;

  /// Closes the window; the event may be null. A second call does nothing.
  void closeWindow(rt::Event* e = nullptr);
  /// The `_label` option.
  std::optional<std::string> getLabel() const;
  const std::shared_ptr<WindowOptions>& options() const { return _windowSettings; }
  bool closed() const { return _closed; }
  /// The clips made for the button descriptors, by descriptor index ("close" leaves a null).
  const std::vector<std::shared_ptr<rt::DisplayObject>>& buttonClips() const { return _buttonClips; }

  /// The skin; callers may reach `_content._bodyTXT`. Null until built.
  std::shared_ptr<rt::MovieClip> _window;

 private:
  void onAddedToStage(rt::Event& e);
  void onTick(rt::Event& e);
  void onCloseOver(rt::Event& e);
  void onCloseOut(rt::Event& e);
  void build();
  void resize();
  void setupButtons();
  void setupClose(const WindowButton& descriptor);
  void placeClose();
  std::shared_ptr<rt::MovieClip> content() const;
  std::shared_ptr<rt::MovieClip> closeButton() const;

  std::shared_ptr<WindowOptions> _windowSettings;
  std::vector<WindowButton> _buttons;
  std::vector<std::shared_ptr<rt::DisplayObject>> _buttonClips;
  std::shared_ptr<rt::Sprite> _buttonsContainer;
  std::shared_ptr<rt::DisplayObject> _hider;
  std::optional<WindowButton> _closeDescriptor;
  int _buttonY = 0;
  unsigned _buttonsSetCount = 0;
  FrameBound _frameBound;
  rt::Matrix _snappedFor{0, 0, 0, 0, 0, 0};
  bool _addedToStage = false;
  bool _closed = false;
  std::weak_ptr<rt::DisplayObjectContainer> _parentClip;
};
