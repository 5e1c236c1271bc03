/*
 * Draws a push button from nine skin pieces and keeps the seams between them on whole device
 * pixels. The first arrival on the stage runs build(), which picks the skin, measures the label,
 * lays the pieces out and only then adds and snaps them, because snapping needs the stage's
 * transform. Sizes that the options left open are computed on the way and stored in the shared
 * options record. After that a frame listener compares the skin's transform with the one last
 * snapped for, snaps again when it differs, and takes the button away once the root clip has left
 * its frame. The static helpers work on any skin container, not just this button's.
 */
#include "kit/components/Button.h"

#include <cmath>

#include "kit/KitRoot.h"
#include "kit/OzzleAPI.h"
#include "kit/utils/MiscUtils.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/display/Trace.h"

namespace {

constexpr const char* PIECES[] = {"_topLeftCorner",    "_top",    "_topRightCorner",
                                  "_leftSide",         "_middle", "_rightSide",
                                  "_bottomLeftCorner", "_bottom", "_bottomRightCorner"};

// Matching is exact, so a missing, misspelt or capitalised mode such as "Left" ends up centred.
rt::TextAlign alignOf(const std::string& mode) {
  if (mode == "left") return rt::TextAlign::Left;
  if (mode == "right") return rt::TextAlign::Right;
  if (mode == "justify") return rt::TextAlign::Justify;
  return rt::TextAlign::Center;
}

}  // namespace

// A null record is replaced by an empty one, so the other methods can dereference _buttonSettings
// without a check.
Button::Button(std::shared_ptr<ButtonOptions> options)
    : _buttonSettings(options ? std::move(options) : std::make_shared<ButtonOptions>()) {
  setClassName("Button");
  addEventListener(rt::EventType::ADDED_TO_STAGE, this, &Button::onAddedToStage);
}

Button::~Button() = default;

std::optional<std::string> Button::getLabel() const { return _buttonSettings->_label; }

void Button::gotoLabel(rt::MovieClip* clip, std::string_view label) {
  if (clip && clip->frameOfLabel(label) > 0) clip->gotoAndStop(label);
}

void Button::showNinePieces(rt::DisplayObjectContainer& skin, std::string_view label) {
  for (const char* name : PIECES) gotoLabel(skin.child<rt::MovieClip>(name).get(), label);
}

// Corners keep their own size and the edges and middle take up the rest. With w = 100 and corners
// 8 wide, the top piece goes to x = 8 with width 84 and the right corner to x = 92. The order
// matters, since later placements read positions and sizes set by earlier ones.
void Button::layoutNinePieces(rt::DisplayObjectContainer& skin, double w, double h) {
  auto piece = [&](const char* name) { return skin.getChildByName(name); };
  auto tl = piece("_topLeftCorner"), top = piece("_top"), tr = piece("_topRightCorner");
  auto left = piece("_leftSide"), mid = piece("_middle"), right = piece("_rightSide");
  auto bl = piece("_bottomLeftCorner"), bottom = piece("_bottom"), br = piece("_bottomRightCorner");
  // A faulty skin lacks pieces; lay out what is there, measuring missing ones as nothing.
  auto X = [](const auto& p) { return p ? p->x() : 0.0; };
  auto Y = [](const auto& p) { return p ? p->y() : 0.0; };
  auto W = [](const auto& p) { return p ? p->width() : 0.0; };
  auto H = [](const auto& p) { return p ? p->height() : 0.0; };
  auto place = [](const auto& p, double x, double y) {
    if (p) p->setPosition(x, y);
  };
  // Clamped at zero: for w = 10 and two corners 8 wide the top piece gets width 0 rather than -6,
  // and the skin comes out 16 wide, more than was asked.
  auto sizeW = [](const auto& p, double v) {
    if (p) p->setWidth(std::max(0.0, v));
  };
  auto sizeH = [](const auto& p, double v) {
    if (p) p->setHeight(std::max(0.0, v));
  };

  place(tl, 0, 0);
  place(left, 0, H(tl));
  // This height also drives the middle and right pieces below, so it must be set before they are
  // sized.
  sizeH(left, h - H(tl) - H(bl));
  place(bl, 0, Y(left) + H(left));

  place(top, X(tl) + W(tl), Y(tl));
  sizeW(top, w - W(tl) - W(tr));
  place(mid, X(top), Y(top) + H(top));
  sizeW(mid, W(top));
  sizeH(mid, H(left));
  place(bottom, X(top), Y(mid) + H(mid));
  sizeW(bottom, W(top));

  place(tr, X(top) + W(top), 0);
  place(right, X(tr), Y(tr) + H(tr));
  sizeH(right, H(left));
  place(br, X(tr), Y(right) + H(right));
}

rt::Matrix Button::skinToDevice(const rt::DisplayObject& skin) {
  const rt::Stage* s = skin.stage();
  if (!s) return {0, 0, 0, 0, 0, 0};
  const rt::Matrix m = skin.concatenatedMatrix();
  const double sx = s->deviceScaleX(), sy = s->deviceScaleY();
  // a, c and tx contribute to device x and take the horizontal scale; b, d and ty contribute to
  // device y and take the vertical one.
  return {m.a * sx, m.b * sy, m.c * sx, m.d * sy, m.tx * sx, m.ty * sy};
}

rt::Matrix Button::snapNinePieces(rt::DisplayObjectContainer& skin) {
  const rt::Matrix dev = skinToDevice(skin);
  // Off the stage, or turned: no pixel grid to meet.
  if (dev.b != 0 || dev.c != 0 || dev.a == 0 || dev.d == 0) return dev;
  auto piece = [&](const char* name) { return skin.getChildByName(name); };
  const std::shared_ptr<rt::DisplayObject> grid[3][3] = {
      {piece("_topLeftCorner"), piece("_top"), piece("_topRightCorner")},
      {piece("_leftSide"), piece("_middle"), piece("_rightSide")},
      {piece("_bottomLeftCorner"), piece("_bottom"), piece("_bottomRightCorner")}};
  const auto& tl = grid[0][0];
  const auto& tr = grid[0][2];
  const auto& bl = grid[2][0];
  // These four pieces supply the edges computed below. The transform is still returned, so onTick
  // does not try again until the skin moves or is rescaled.
  if (!tl || !tr || !bl || !grid[1][0]) return dev;
  // The four column edges and the four row edges, in the skin's space.
  double xs[4] = {tl->x(), grid[0][1] ? grid[0][1]->x() : tr->x(), tr->x(), tr->x() + tr->width()};
  // Row edges are read from the left column and column edges from the top row, then applied to the
  // whole grid, so pieces in one row or column share the same edge.
  double ys[4] = {tl->y(), grid[1][0]->y(), bl->y(), bl->y() + bl->height()};
  // Goes to device pixels, rounds with halves going up, and comes back. For v = 10.3, scale 1.5
  // and offset 0.2 the device position is 15.65, which rounds to 16 and returns as about 10.533.
  auto snap = [](double v, double scale, double offset) {
    return (std::floor((v * scale + offset) + 0.5) - offset) / scale;
  };
  for (double& x : xs) x = snap(x, dev.a, dev.tx);
  for (double& y : ys) y = snap(y, dev.d, dev.ty);
  // Differences below the tolerance are left alone, so pieces already on the grid are not written
  // again.
  auto set = [](double now, double want, auto apply) {
    if (std::abs(now - want) > 1e-9) apply(want);
  };
  // Sizes are the distance between two snapped edges instead of being rounded by themselves, so a
  // piece ends exactly where its neighbour begins.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      const auto& p = grid[r][c];
      if (!p) continue;
      set(p->x(), xs[c], [&](double v) { p->setX(v); });
      set(p->y(), ys[r], [&](double v) { p->setY(v); });
      set(p->width(), xs[c + 1] - xs[c], [&](double v) { p->setWidth(std::max(0.0, v)); });
      set(p->height(), ys[r + 1] - ys[r], [&](double v) { p->setHeight(std::max(0.0, v)); });
    }
  return dev;
}

// The member pointer chooses which artwork of the settings to copy, so one function serves
// different components. Both throws below are caught here and end in the same empty skin as a
// failed library lookup.
std::shared_ptr<rt::MovieClip> Button::makeSkin(rt::DisplayObject& from, const std::optional<std::string>& assets,
                                                Clip KitSettings::*global, const char* who) {
  try {
    if (assets && *assets != "global") return rt::symbols().create(*assets);
    OzzleAPI* api = KitRoot::api(from);
    if (!api) throw std::logic_error("no facade on the root clip");
    const Clip& art = (*api->_settings).*global;
    if (!art) throw std::logic_error("the settings hold no artwork for it");
    return MiscUtils::cloneClip(*art);
  } catch (const std::exception& e) {
    // Broken artwork must not take the game down: an empty skin, and a line saying why.
    rt::trace(std::string(who) + ": no skin (" + e.what() + ")");
    // An empty clip instead of null lets build() carry on: its piece lookups find nothing and
    // count as size 0.
    return rt::MovieClip::create();
  }
}

void Button::onAddedToStage(rt::Event&) {
  // Coming back to the stage must not build again, which would add a second skin and a second set
  // of listeners.
  if (_addedToStage) return;
  build();
}

void Button::build() {
  _addedToStage = true;
  ButtonOptions& o = *_buttonSettings;
  _parentClip = parent();

  _button = makeSkin(*this, o._assets, &KitSettings::_buttonAssets, "Button");

  if (o._x && o._y) setPosition(*o._x, *o._y);

  auto label = _button->child<rt::TextField>("_labelTXT");
  if (label) {
    // With auto-size on, the field's width follows the text, and the default button width below is
    // computed from it.
    label->setAutoSize(rt::AutoSize::Center);
    label->setText(o._label.value_or(""));
  }
  if (!o._labelIndent) o._labelIndent = static_cast<int>(LABEL_INDENT);
  const int indent = *o._labelIndent;

  if (auto tl = _button->getChildByName("_topLeftCorner")) tl->setPosition(0, 0);
  // The left column gives the skin's natural height: pieces 8, 20 and 8 high make 36.
  auto naturalHeight = [&] {
    double h = 0;
    for (const char* name : {"_topLeftCorner", "_leftSide", "_bottomLeftCorner"})
      if (auto p = _button->getChildByName(name)) h += p->height();
    return rt::toInt(h);
  };
  // A label 61.3 wide is rounded up to 62 and gets an indent of 10 on both sides, giving 82.
  // Without a label field only the indents remain.
  if (!o._width) o._width = rt::toInt(std::ceil(label ? label->width() : 0)) + 2 * indent;
  if (!o._height) o._height = naturalHeight();

  layoutNinePieces(*_button, *o._width, *o._height);

  if (label) {
    // The frame's bounds: the field still stands where its artwork put it, and may reach
    // past a frame laid out narrower than the artwork was drawn.
    rt::BoundsBuilder frame;
    for (const auto& c : _button->children())
      if (c != label) frame.add(c->getBounds(_button.get()));
    rt::Rect skin = frame.rect();
    // Fixed from here on: the field spans the skin between the indents.
    label->setAutoSize(rt::AutoSize::None);
    label->setX(indent);
    // Centred on a whole pixel before the nudge is added: a skin 36 high and a label 17 high give
    // 9.5, which becomes 10.
    label->setY(std::floor((skin.height - label->height()) / 2 + 0.5) + o._fontNudge.value_or(0));
    rt::TextFormat f = label->defaultTextFormat();
    f.align = alignOf(o._labelAlign.value_or("center"));
    // The default format covers text set later; the next call restyles the text already in the
    // field.
    label->setDefaultTextFormat(f);
    label->setTextFormat(f);
    label->setBoxSize(std::max(0.0, skin.width - 2 * indent), label->boxHeight());
  }

  // The skin is shifted inside the button, so the button's own x stays what the caller set. A
  // centred skin 83 wide goes to -42, and a value other than "right" or "center" puts it at 0.
  const double w = std::trunc(_button->width());
  const std::string align = o._buttonAlign.value_or("center");
  if (align == "right")
    _button->setX(-w);
  else if (align == "center")
    _button->setX(-std::floor(w / 2 + 0.5));
  else
    _button->setX(0);

  showNinePieces(*_button, "out");

  if (o._instanceName) setName(*o._instanceName);
  setButtonMode(true);
  setUseHandCursor(true);
  // The pointer then meets the button as one target instead of its separate pieces.
  setMouseChildren(false);
  addChild(_button);
  // Must follow addChild: off the stage the transform is all zeros and nothing would be snapped.
  _snappedFor = snapNinePieces(*_button);
  addEventListener(rt::EventType::MOUSE_OVER, this, &Button::onOver);
  addEventListener(rt::EventType::MOUSE_OUT, this, &Button::onOut);
  addEventListener(rt::EventType::CLICK, this, &Button::onClick);

  _frameBound.bind(*this);
  // A static button gets no tick at all, so it neither leaves with the root's frame nor snaps
  // again after a move.
  if (!o._static.value_or(false)) addEventListener(rt::EventType::ENTER_FRAME, this, &Button::onTick);
}

void Button::onOver(rt::Event&) {
  if (_button) showNinePieces(*_button, "over");
}

void Button::onOut(rt::Event&) {
  if (_button) showNinePieces(*_button, "out");
}

void Button::onClick(rt::Event& e) {
  if (_buttonSettings->_function) _buttonSettings->_function(e);
}

void Button::onTick(rt::Event&) {
  // A button moved (a dialog stacks its buttons a tick after making them) or a window resized
  // to another scale needs the joins on its new pixels.
  if (_button && skinToDevice(*_button) != _snappedFor) _snappedFor = snapNinePieces(*_button);
  if (!_frameBound.rootLeftFrame()) return;
  removeEventListener(rt::EventType::MOUSE_OVER, this, &Button::onOver);
  removeEventListener(rt::EventType::MOUSE_OUT, this, &Button::onOut);
  removeEventListener(rt::EventType::CLICK, this, &Button::onClick);
  removeEventListener(rt::EventType::ENTER_FRAME, this, &Button::onTick);
  // Kept last, since the parent may hold the last reference to this button.
  if (auto p = parent()) p->removeChild(this);
}
