/*
 * Turns an options record into a dialog, laid out in two passes. Reaching the stage triggers
 * build(), which makes the skin and calls resize(); that fills the texts, creates the buttons
 * through setupButtons() and sizes and centres the frame. If there are button descriptors, the
 * first onTick() stacks the clips and calls resize() again so the frame grows around them. Later
 * ticks re-snap the skin and watch for the root leaving its frame. closeWindow() undoes the
 * listeners and detaches the window.
 */
#include "kit/components/Window.h"

#include <cmath>

#include "kit/components/Button.h"
#include "kit/components/Logo.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/display/Trace.h"

namespace {

// Halves go towards positive infinity, unlike std::round: 2.5 gives 3 and -2.5 gives -2.
double roundHalfUp(double v) { return std::floor(v + 0.5); }

// Names the close button's click listener, because a lambda cannot be compared when closeWindow()
// has to remove it.
const rt::ListenerKey CLOSE_CLICK{nullptr, "Window.closeClick"};

}  // namespace

Window::Window(std::shared_ptr<WindowOptions> options)
    : _windowSettings(options ? std::move(options) : std::make_shared<WindowOptions>()) {
  setClassName("Window");
  // Stays hidden until the timer started in build() fires, so the unstacked first layout is not
  // shown at once.
  setVisible(false);
  WindowOptions& o = *_windowSettings;
  // The alternative spellings are folded in here once; the layout code reads just _vPadding and
  // _hPadding.
  if (o._padding) o._vPadding = o._padding;
  if (o._hpadding) o._hPadding = o._hpadding;
  if (!o._hPadding) o._hPadding = DEFAULT_HPADDING;
  addEventListener(rt::EventType::ADDED_TO_STAGE, this, &Window::onAddedToStage);
}

Window::~Window() = default;

std::optional<std::string> Window::getLabel() const { return _windowSettings->_label; }

std::shared_ptr<rt::MovieClip> Window::content() const {
  return _window ? _window->child<rt::MovieClip>("_content") : nullptr;
}

std::shared_ptr<rt::MovieClip> Window::closeButton() const {
  return _window ? _window->child<rt::MovieClip>("_close") : nullptr;
}

void Window::onAddedToStage(rt::Event&) {
  if (_addedToStage || _closed) return;
  build();
}

void Window::build() {
  _addedToStage = true;
  _parentClip = parent();
  _buttonsSetCount = 0;
  if (_windowSettings->_buttons) _buttons = *_windowSettings->_buttons;

  _window = Button::makeSkin(*this, _windowSettings->_assets, &KitSettings::_windowAssets, "Window");
  if (auto tl = _window->getChildByName("_topLeftCorner")) tl->setPosition(0, 0);
  _buttonsContainer = rt::Sprite::create();
  _buttonsContainer->setName("_buttonsContainer");
  // As a child of the content clip, the container adds its buttons to the content height, from
  // which resize() derives the frame height.
  if (auto c = content()) c->addChild(_buttonsContainer);
  resize();

  if (_windowSettings->_instanceName) setName(*_windowSettings->_instanceName);
  addChild(_window);

  _frameBound.bind(*this);
  addEventListener(rt::EventType::ENTER_FRAME, this, &Window::onTick);
  _closed = false;

  if (rt::Stage* s = stage()) {
    // The timer may fire after the window is gone, so it holds a weak reference and does nothing
    // if the lock fails.
    std::weak_ptr<rt::DisplayObject> self = weak_from_this();
    s->setTimeout(50, [self] {
      if (auto w = self.lock()) w->setVisible(true);
    });
  }
}

void Window::resize() {
  WindowOptions& o = *_windowSettings;
  if (!_hider) _hider = _window->getChildByName("_hider");
  // The backdrop is as large as the stage and would swamp the skin's measured size, so it is taken
  // out for the whole layout and put back at the end. _hider keeps it alive meanwhile.
  if (_hider && _hider->parentRaw() == _window.get()) _window->removeChild(_hider);

  if (!o._width) {
    rt::trace("Warning| " + o._instanceName.value_or("") + " : _width property not set.");
    o._width = DEFAULT_WIDTH;
  }
  if (!o._vPadding) o._vPadding = DEFAULT_INDENT;
  const int hPadding = o._hPadding.value_or(DEFAULT_HPADDING);
  const int vPadding = *o._vPadding;

  auto c = content();
  auto title = c ? c->child<rt::TextField>("_titleTXT") : nullptr;
  auto body = c ? c->child<rt::TextField>("_bodyTXT") : nullptr;
  if (title) {
    title->setAutoSize(rt::AutoSize::Center);
    title->setText(o._title.value_or(""));
  }
  if (body) {
    body->setAutoSize(rt::AutoSize::None);
    // The text gets the width between the side paddings: a width of 400 with a padding of 20
    // leaves 360.
    body->setBoxSize(*o._width - 2 * hPadding, body->boxHeight());
    body->setAutoSize(rt::AutoSize::Center);
    body->setHtmlText(o._body.value_or(""));
    body->setX(0);
  }
  // Centres the title over the body: with a body 360 wide at x 0 and a title 121 wide, 119.5
  // rounds to 120.
  if (title && body) title->setX(body->x() + roundHalfUp((body->width() - title->width()) / 2));

  // Must follow the placing of the title, on which the button container is centred, and precede
  // the height reading below, which includes the buttons.
  setupButtons();

  const double contentHeight = c ? c->height() : 0;
  // Content 200 high with a vertical padding of 30 gives a frame 260 high.
  o._height = rt::toInt(contentHeight + 2 * vPadding);
  if (c) c->setPosition(hPadding, vPadding);

  // Parked at the origin so that its earlier position cannot stretch the skin size measured below;
  // placeClose() puts it back in its corner once the frame is laid out.
  if (auto close = closeButton()) close->setPosition(0, 0);
  Button::layoutNinePieces(*_window, *o._width, *o._height);

  const double skinW = _window->width(), skinH = _window->height();
  if (c) {
    // Replaces the padding position set above with a centred one plus the nudge: a skin 260 high,
    // content 200 high and a nudge of 5 give y 35.
    c->setY(roundHalfUp((skinH - c->height()) / 2) + o._vContentNudge.value_or(0));
    c->setX(roundHalfUp((skinW - c->width()) / 2) + o._hContentNudge.value_or(0));
  }

  // The window's parents sit at the stage's origin, so stage coordinates are theirs.
  const rt::Stage* s = stage();
  const double stageW = s ? s->stageWidth() : rt::Stage::DEFAULT_WIDTH,
               stageH = s ? s->stageHeight() : rt::Stage::DEFAULT_HEIGHT;
  // Both halves are rounded separately, which keeps the window on whole pixels: a stage 800 wide
  // and a skin 401 wide give 400 - 201 = 199.
  setPosition(roundHalfUp(stageW / 2) - roundHalfUp(skinW / 2), roundHalfUp(stageH / 2) - roundHalfUp(skinH / 2));

  placeClose();
  _snappedFor = Button::snapNinePieces(*_window);

  if (_hider) {
    // Index 0 puts the backdrop behind the rest of the skin, and the negated window position below
    // brings its corner back to the stage's origin.
    _window->addChildAt(_hider, 0);
    _hider->setWidth(stageW);
    _hider->setHeight(stageH);
    _hider->setPosition(-x(), -y());
  }
}

void Window::placeClose() {
  auto close = closeButton();
  if (!close) return;
  const WindowOptions& o = *_windowSettings;
  // Measured without the backdrop, which is out of the skin whenever this runs.
  close->setPosition(_window->width() - o._hPadding.value_or(DEFAULT_HPADDING) - close->width(),
                     o._vPadding.value_or(DEFAULT_INDENT));
}

void Window::setupButtons() {
  // Hidden by default; setupClose() shows it again when a descriptor is labelled "close".
  if (auto close = closeButton()) close->setVisible(false);
  if (_buttons.empty()) return;
  _buttonY = 0;
  for (const auto& d : _buttons)
    if (d._label == "close") setupClose(d);

  // Once the container holds a clip, later resize() calls skip creation, so buttons are not made
  // twice.
  if (_buttonsContainer->numChildren() == 0) {
    _buttonClips.assign(_buttons.size(), nullptr);
    for (size_t i = 0; i < _buttons.size(); ++i) {
      const WindowButton& d = _buttons[i];
      const std::string label = d._label.value_or("");
      if (label == "close") {
        setupClose(d);
      } else if (label == "playmoregames") {
        auto lo = std::make_shared<LogoOptions>();
        lo->_type = "button";
        lo->_medium = d._medium;
        lo->_x = 0;
        lo->_y = 0;
        auto logo = std::make_shared<Logo>(lo);
        logo->_id = static_cast<unsigned>(i);
        _buttonClips[i] = logo;
        _buttonsContainer->addChild(logo);
      } else {
        auto bo = std::make_shared<ButtonOptions>();
        bo->_buttonAlign = "left";
        bo->_instanceName = "_button" + std::to_string(i);
        bo->_label = d._label;
        if (d._function) {
          // The action is copied into the closure, which therefore does not depend on the
          // descriptor's lifetime. The wrapper turns the event reference into the pointer that
          // descriptors expect.
          auto fn = d._function;
          bo->_function = [fn](rt::Event& e) { fn(&e); };
        }
        bo->_assets = d._assets;
        bo->_fontNudge = d._fontNudge;
        auto button = std::make_shared<Button>(bo);
        if (d._closeWindow.value_or(false)) {
          // Registered before the button's own action, so the dialog is gone when it runs.
          std::weak_ptr<rt::DisplayObject> self = weak_from_this();
          button->addEventListener(rt::EventType::CLICK, [self](rt::Event& e) {
            if (auto w = std::static_pointer_cast<Window>(self.lock())) w->closeWindow(&e);
          });
        }
        button->_id = static_cast<unsigned>(i);
        _buttonClips[i] = button;
        _buttonsContainer->addChild(button);
      }
    }
  }
  // 0 means no buttons have been set up, 1 that they wait to be stacked by onTick(), 2 that they
  // are stacked. Testing for 0 keeps the second resize() from restarting the cycle.
  if (_buttonsSetCount == 0) _buttonsSetCount = 1;

  auto c = content();
  auto title = c ? c->child<rt::TextField>("_titleTXT") : nullptr;
  // The container's x is the title's middle, so onTick() can centre a button by giving it minus
  // half its width.
  if (title) _buttonsContainer->setX(roundHalfUp(title->x() + title->width() / 2));
}

void Window::setupClose(const WindowButton& descriptor) {
  auto close = closeButton();
  if (!close) return;
  Button::gotoLabel(close.get(), "out");
  placeClose();
  close->setVisible(true);
  close->setButtonMode(true);
  close->setUseHandCursor(true);
  close->setMouseChildren(false);
  _closeDescriptor = descriptor;
  // A strong reference here would form a cycle, since the window owns the skin, which holds the
  // button and its listener.
  std::weak_ptr<rt::DisplayObject> self = weak_from_this();
  close->addEventListener(rt::EventType::CLICK, CLOSE_CLICK, [self](rt::Event&) {
    auto w = std::static_pointer_cast<Window>(self.lock());
    if (!w) return;
    // Read at click time, so the descriptor stored by the latest setupClose() call is the one that
    // runs.
    auto fn = w->_closeDescriptor ? w->_closeDescriptor->_function : nullptr;
    if (fn) fn(nullptr);
    w->closeWindow();
  });
  close->addEventListener(rt::EventType::MOUSE_OVER, this, &Window::onCloseOver);
  close->addEventListener(rt::EventType::MOUSE_OUT, this, &Window::onCloseOut);
}

void Window::onCloseOver(rt::Event&) { Button::gotoLabel(closeButton().get(), "over"); }
void Window::onCloseOut(rt::Event&) { Button::gotoLabel(closeButton().get(), "out"); }

void Window::onTick(rt::Event&) {
  if (_buttonsSetCount == 1) {
    // Advanced before resize() is called, so stacking happens once.
    _buttonsSetCount = 2;
    auto c = content();
    // Read before the buttons are spread out, so the height does not yet include the column. A
    // height of 120 and the default distance of 40 put the container at y 160.
    _buttonsContainer->setY((c ? c->height() : 0) +
                            _windowSettings->_textToButtonsDistance.value_or(DEFAULT_TEXT_TO_BUTTONS));
    for (const auto& child : _buttonsContainer->children()) {
      child->setPosition(-roundHalfUp(child->width() / 2), _buttonY);
      // Leaves a gap of 5 px: two buttons 30 high land at y 0 and 35.
      _buttonY += rt::toInt(child->height()) + 5;
    }
    resize();
  }
  // Snapping suits one device transform, so it is repeated when the skin's transform no longer
  // equals the one recorded.
  if (_window && Button::skinToDevice(*_window) != _snappedFor) _snappedFor = Button::snapNinePieces(*_window);
  if (_frameBound.rootLeftFrame()) closeWindow();
}

void Window::closeWindow(rt::Event*) {
  if (_closed) return;
  // Set before anything is detached, so a nested call during the teardown returns at once.
  _closed = true;
  if (auto close = closeButton()) {
    close->removeEventListener(rt::EventType::CLICK, CLOSE_CLICK);
    close->removeEventListener(rt::EventType::MOUSE_OVER, this, &Window::onCloseOver);
    close->removeEventListener(rt::EventType::MOUSE_OUT, this, &Window::onCloseOut);
  }
  removeEventListener(rt::EventType::ENTER_FRAME, this, &Window::onTick);
  if (_hider && _hider->parentRaw() == _window.get()) _window->removeChild(_hider);
  // Kept last: if the parent holds the final strong reference, the window's members must not be
  // touched afterwards.
  if (auto p = parent()) p->removeChild(this);
}
