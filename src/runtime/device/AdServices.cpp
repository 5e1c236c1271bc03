// Ad service backends.
//
// Does: the simulated backend draws placeholders of the stated sizes and records what was
// asked; its click-away panel removes itself on a click. The desktop backend shows nothing.
//
// Does not: talk to any network, load outside content, or open a link.
#include "runtime/device/AdServices.h"

#include "runtime/display/Runtime.h"
#include "runtime/display/TextField.h"
#include "runtime/display/Trace.h"

namespace rt {

namespace {

// Builds a bordered panel of the advertisement's size, with the caption in a box inset 10 pixels
// from either side. Both simulated advertisements use it.
std::shared_ptr<Sprite> placeholder(const std::string& caption) {
  auto panel = Sprite::create();
  Graphics& g = panel->graphics();
  g.lineStyle(2, 0x5A3A31);
  g.beginFill(0xE6E1F5);
  g.drawRect(0, 0, AdServices::VIEW_WIDTH, AdServices::VIEW_HEIGHT);
  g.endFill();
  auto label = TextField::create();
  TextFormat f;
  f.font = "Quicksand";
  f.size = 16;
  f.bold = true;
  f.color = 0x5A3A31;
  f.align = TextAlign::Center;
  label->setDefaultTextFormat(f);
  label->setMultiline(true);
  label->setWordWrap(true);
  label->setSelectable(false);
  // Keeps the pointer on the panel itself instead of the caption lying over it.
  label->setMouseEnabled(false);
  label->setBoxSize(AdServices::VIEW_WIDTH - 20, 60);
  label->setPosition(10, AdServices::VIEW_HEIGHT / 2 - 24);
  label->setText(caption);
  panel->addChild(label);
  return panel;
}

// Holds a backend from the moment it is made, so adServices() can dereference the pointer without
// a check.
struct AdServicesHolder {
  std::unique_ptr<AdServices> services = std::make_unique<DesktopAdServices>();
};

}  // namespace

// The flag is not set back anywhere in this class, so an unloaded view stays marked even if
// children are added later.
void AdNetworkView::unloadAndStop() {
  _unloaded = true;
  stop();
  removeChildren();
}

std::shared_ptr<AdNetworkView> SimulatedAdServices::networkView(const std::string& address) {
  _asked.push_back(address);
  auto view = std::make_shared<AdNetworkView>();
  view->setClassName("AdNetworkView");
  view->addChild(placeholder("Ad network's advertisement\n(simulated)"));
  return view;
}

void SimulatedAdServices::showClickAwayAd(DisplayObjectContainer& holder, const std::string& account) {
  _asked.push_back(account);
  auto panel = placeholder("Click-away advertisement\n(simulated: click to close)");
  panel->setName("_clickAwayAd");
  panel->setButtonMode(true);
  // The panel owns this listener, so capturing a shared pointer would make the panel keep itself
  // alive. The parent is looked up at the click, and a panel already taken out of the tree is left
  // alone.
  std::weak_ptr<Sprite> weak = panel;
  panel->addEventListener(EventType::CLICK, [weak](Event&) {
    if (auto p = weak.lock())
      if (auto parent = p->parent()) parent->removeChild(p);
  });
  holder.addChild(panel);
}

// Returns an empty view, not null, so the caller can add and unload it as with the simulated
// backend.
std::shared_ptr<AdNetworkView> DesktopAdServices::networkView(const std::string&) {
  auto view = std::make_shared<AdNetworkView>();
  view->setClassName("AdNetworkView");
  return view;
}

void DesktopAdServices::showClickAwayAd(DisplayObjectContainer&, const std::string&) {
  trace("ads: no click-away advertisement on the desktop");
}

AdServices& adServices() { return *Runtime::current().service<AdServicesHolder>().services; }

// A null argument is ignored, which keeps the holder's pointer usable. Replacing the backend
// destroys the old one, so references obtained earlier from adServices() must not be used
// afterwards.
void setAdServices(std::unique_ptr<AdServices> services) {
  if (services) Runtime::current().service<AdServicesHolder>().services = std::move(services);
}

}  // namespace rt
