#pragma once
// The kit's labelled push button: a nine-piece skin sized to its label or to a requested
// size, hover frames and one click action. It builds itself when it first reaches the
// stage, and leaves when the root clip shows another frame unless it is static.
#include <memory>
#include <optional>
#include <string>

#include "kit/KitSettings.h"
#include "kit/components/ButtonOptions.h"
#include "kit/components/FrameBound.h"
#include "runtime/display/MovieClip.h"

class Button : public rt::MovieClip {
 public:
  static constexpr const char* TYPE = "button";
  static constexpr unsigned LABEL_INDENT = 10;

  /// Keeps `options` (shared with the caller, who may read the computed size back).
  explicit Button(std::shared_ptr<ButtonOptions> options);
  ~Button() override;

  /// The `_label` option, unchanged.
  std::optional<std::string> getLabel() const;
  const std::shared_ptr<ButtonOptions>& options() const { return _buttonSettings; }

  /// The skin; null until the button is built.
  std::shared_ptr<rt::MovieClip> _button;
  /// The button's index in a dialog's button list (set by the window; never read here).
  unsigned _id = 0;

  /// Lays the nine pieces of a skin (`_topLeftCorner` ... `_bottomRightCorner`) out for a
  /// w × h frame with the top-left corner at (0, 0); missing pieces are skipped.
  static void layoutNinePieces(rt::DisplayObjectContainer& skin, double w, double h);
  /// Moves the edges where the laid-out pieces meet onto whole device pixels, as the skin
  /// stands on the stage now (its position, scale and the stage's device scale): a seam on a
  /// half pixel would let the background through as a darker line. Returns skinToDevice(skin)
  /// as it snapped for, so that a move or a new device scale can be told and snapped again.
  static rt::Matrix snapNinePieces(rt::DisplayObjectContainer& skin);
  /// The transform from `skin`'s space to device pixels; all zeros when it is off the stage.
  static rt::Matrix skinToDevice(const rt::DisplayObject& skin);
  /// Sends every one of the nine pieces that is a clip to `label` ("out" or "over").
  static void showNinePieces(rt::DisplayObjectContainer& skin, std::string_view label);
  /// The skin of a kit component: a new instance of `assets` when it names a library class
  /// other than "global", else a fresh copy of the settings' artwork `global`. Never throws:
  /// broken artwork gives an empty clip and a debug line naming `who`.
  static std::shared_ptr<rt::MovieClip> makeSkin(rt::DisplayObject& from, const std::optional<std::string>& assets,
                                                 Clip KitSettings::*global, const char* who);
  /// Sends a clip to a frame label when it has that label; a missing label is skipped.
  static void gotoLabel(rt::MovieClip* clip, std::string_view label);

 private:
  void onAddedToStage(rt::Event& e);
  void onOver(rt::Event& e);
  void onOut(rt::Event& e);
  void onClick(rt::Event& e);
  void onTick(rt::Event& e);
  void build();

  std::shared_ptr<ButtonOptions> _buttonSettings;
  FrameBound _frameBound;
  rt::Matrix _snappedFor{0, 0, 0, 0, 0, 0};
  bool _addedToStage = false;
  std::weak_ptr<rt::DisplayObjectContainer> _parentClip;
};
