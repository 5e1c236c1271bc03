/*
 * Chooses an artwork by type, then places, scales and aligns it once, when the logo first reaches
 * the stage; after that the tick just watches the root's frame. The position is set on the logo
 * itself, the scale and alignment on the artwork inside, so the given point stays the anchor.
 */
#include "kit/components/Logo.h"

#include <algorithm>
#include <cmath>

#include "kit/KitRoot.h"
#include "kit/OzzleAPI.h"
#include "kit/components/Button.h"
#include "runtime/display/Trace.h"

Logo::Logo(std::shared_ptr<LogoOptions> options)
    : _options(options ? std::move(options) : std::make_shared<LogoOptions>()) {
  setClassName("Logo");
  addEventListener(rt::EventType::ADDED_TO_STAGE, this, &Logo::onAddedToStage);
}

Logo::~Logo() = default;

void Logo::onAddedToStage(rt::Event&) {
  if (_built) return;
  build();
}

void Logo::build() {
  _built = true;
  LogoOptions& o = *_options;
  _parentClip = parent();
  if (OzzleAPI* api = KitRoot::api(*this)) _settings = api->_settings;

  const std::string type = o._type.value_or("");
  if (type == "button")
    _artwork = Button::makeSkin(*this, std::nullopt, &KitSettings::_buttonLogoClip, "Logo");
  else if (type == "ribbon")
    _artwork = Button::makeSkin(*this, std::nullopt, &KitSettings::_ingameLogoClip, "Logo");
  if (_artwork) addChild(_artwork);

  _frameBound.bind(*this);
  // Added before the early returns below, so a logo without a position still leaves with its
  // frame.
  addEventListener(rt::EventType::ENTER_FRAME, this, &Logo::onTick);

  if (!o._x) {
    rt::trace("Error Logo: (x, y) not set");
    return;
  }
  setPosition(*o._x, o._y.value_or(0));
  if (!_artwork || (!o._width && !o._height)) return;

  auto content = _artwork->getChildByName("_content");
  const double cx = content ? content->x() : 0, cy = content ? content->y() : 0;
  // An artwork of no size cannot be fitted to a box; it keeps the factor of a missing side.
  auto factor = [](const std::optional<double>& want, double have) { return want && have > 0 ? *want / have : 1000; };
  const double fx = factor(o._width, _artwork->width() + cx);
  const double fy = factor(o._height, _artwork->height() + cy);
  // The smaller factor fits both sides: an artwork 200 wide in a box 100 wide gives 0.5, and a
  // missing height's 1000 loses to it.
  _artwork->setScale(std::min(fx, fy));

  // Measured after scaling: a final width of 121.6 counts as 121 and, centred, puts the artwork at
  // -61.
  const double w = std::trunc(_artwork->width());
  const std::string align = o._align.value_or("center");
  if (align == "right")
    _artwork->setX(-w);
  else if (align == "center")
    _artwork->setX(-std::floor(w / 2 + 0.5));
  else
    _artwork->setX(0);
}

void Logo::onTick(rt::Event&) {
  if (!_frameBound.rootLeftFrame()) return;
  removeEventListener(rt::EventType::ENTER_FRAME, this, &Logo::onTick);
  if (auto p = parent()) p->removeChild(this);
}
