/*
 * Fits a stretchable frame around a text once, when the tooltip first reaches the stage, and from
 * then on can move it with the pointer at each tick. The text is measured first, the frame is laid
 * out from that size, and the text is then centred in the finished frame. Closing ends the ticks
 * and detaches the clip.
 */
#include "kit/components/Tooltip.h"

#include <cmath>

#include "kit/KitSettings.h"
#include "kit/components/Button.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"

Tooltip::Tooltip(std::shared_ptr<TooltipOptions> options)
    : _options(options ? std::move(options) : std::make_shared<TooltipOptions>()) {
  setClassName("Tooltip");
  addEventListener(rt::EventType::ADDED_TO_STAGE, this, &Tooltip::onAddedToStage);
}

Tooltip::~Tooltip() = default;

void Tooltip::onAddedToStage(rt::Event&) {
  if (_built) return;
  build();
}

void Tooltip::build() {
  _built = true;
  TooltipOptions& o = *_options;
  setMouseEnabled(false);
  setMouseChildren(false);
  _parentClip = parent();
  _rootClip = root();

  _skin = Button::makeSkin(*this, o._assets, &KitSettings::_tooltipAssets, "Tooltip");
  setPosition(0, 0);

  auto content = _skin->getChildByName("_content");
  auto* contentClip = dynamic_cast<rt::DisplayObjectContainer*>(content.get());
  if (auto body = contentClip ? contentClip->child<rt::TextField>("_bodyTXT") : nullptr) {
    body->setAutoSize(rt::AutoSize::Left);
    body->setHtmlText(o._body.value_or(""));
  }
  o._padding = PADDING;
  const double contentW = content ? content->width() : 0, contentH = content ? content->height() : 0;
  o._height = std::ceil(contentH);
  // Only the width includes padding: content of 100.2 by 18 asks for a frame of 111 by 18.
  o._width = std::ceil(contentW + 2 * PADDING);
  if (content) content->setPosition(PADDING - 1, PADDING);
  Button::layoutNinePieces(*_skin, *o._width, *o._height);
  // Measured with the content still at y 5, so the frame's own height decides the centring.
  if (content) content->setY((_skin->height() - contentH) / 2 - 1);
  setPosition(o._x.value_or(0), o._y.value_or(0));

  addChild(_skin);
  // Where it stands now its pieces meet on whole device pixels, as a button's do.
  Button::snapNinePieces(*_skin);
  addEventListener(rt::EventType::ENTER_FRAME, this, &Tooltip::onTick);
}

void Tooltip::onTick(rt::Event&) {
  if (!_options->_followMouse.value_or(false)) return;
  auto root = _rootClip.lock();
  if (!root || !stage()) return;
  rt::Point pointer = root->globalToLocal({stage()->mouseX(), stage()->mouseY()});
  // Subtracting the height puts the bottom edge, not the top, at the pointer.
  setPosition(pointer.x, pointer.y - height());
}

void Tooltip::closeWindow() {
  removeEventListener(rt::EventType::ENTER_FRAME, this, &Tooltip::onTick);
  auto p = _parentClip.lock();
  // The recorded parent must still be the current one, so a repeated call removes nothing.
  if (p && parentRaw() == p.get()) p->removeChild(this);
}
