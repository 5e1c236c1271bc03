/*
 * Shows the shared credits artwork near the stage's bottom edge and flips it between closed and
 * open on each click. The build waits for the stage, because the facade and the stage size are
 * reached through the tree. Whether the panel is open is not stored but read from the artwork's
 * current frame.
 */
#include "kit/components/Credits.h"

#include <cmath>

#include "kit/KitRoot.h"
#include "kit/OzzleAPI.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/display/Trace.h"

Credits::Credits() {
  setClassName("Credits");
  addEventListener(rt::EventType::ADDED_TO_STAGE, this, &Credits::onAddedToStage);
}

Credits::~Credits() = default;

void Credits::onAddedToStage(rt::Event&) {
  // Reaching the stage again must not add the listeners a second time.
  if (_built) return;
  build();
}

bool Credits::isOpen() const { return _artwork && _artwork->currentFrame() >= OPEN_FRAME; }

void Credits::build() {
  _built = true;
  _parentClip = parent();
  if (OzzleAPI* api = KitRoot::api(*this)) _settings = api->_settings;
  if (!_settings) {
    rt::trace("Credits: no facade on the root clip");
    return;
  }
  _language = _settings->_language.value_or("");
  _artwork = _settings->_creditsClip;
  if (!_artwork) rt::trace("Credits: the settings hold no credits artwork");
  if (_artwork) addChild(_artwork);
  showClosed();
  addEventListener(rt::EventType::CLICK, this, &Credits::onClick);
  // Halves round up: a stage 641 wide puts the button at 321.
  if (rt::Stage* s = stage()) setPosition(std::floor(s->stageWidth() / 2.0 + 0.5), s->stageHeight() - BOTTOM_MARGIN);
  _frameBound.bind(*this);
  addEventListener(rt::EventType::ENTER_FRAME, this, &Credits::onTick);
}

void Credits::showClosed() {
  setButtonMode(true);
  setUseHandCursor(true);
  if (_artwork) _artwork->gotoAndStop(_language == "ro" ? "ro" : "en");
}

void Credits::onClick(rt::Event&) {
  if (!_artwork) return;
  if (isOpen()) {
    showClosed();
    return;
  }
  setUseHandCursor(false);
  _artwork->gotoAndStop(OPEN_FRAME);
  if (auto body = _artwork->child<rt::TextField>("_body")) {
    // A language without credits empties the text, so the artwork's own placeholder does not show.
    auto it = _settings->_credits.find(_language);
    body->setText(it == _settings->_credits.end() ? "" : it->second);
  }
}

void Credits::onTick(rt::Event&) {
  if (!_frameBound.rootLeftFrame()) return;
  removeEventListener(rt::EventType::ENTER_FRAME, this, &Credits::onTick);
  if (auto p = parent()) p->removeChild(this);
}
