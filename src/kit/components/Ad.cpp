/*
 * Loads an advertisement's definition when the panel first reaches the stage and shows it
 * according to the fields it carries. Control runs from onAddedToStage through loadDefinition and,
 * once the bytes arrive, showDefinitionText to showAd, which applies the host filter, dresses the
 * border and adds the content for the type. Refused hosts, a missing address, load errors and
 * unreadable definitions all end in noAd, which tells listeners through the NO_AD event.
 */
#include "kit/components/Ad.h"

#include <map>

#include "kit/KitRoot.h"
#include "kit/OzzleAPI.h"
#include "kit/utils/HostUtils.h"
#include "runtime/assets/SvgLoader.h"
#include "runtime/display/Trace.h"
#include "runtime/net/HttpClient.h"

namespace {

// An empty piece is found in every text, so callers for whom that matters must test for it first,
// as setupBorder does with the maker's domain.
bool hasPiece(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

// An absent field stays distinct from an empty one; the name "link" reads "data-ad-link".
std::optional<std::string> field(const std::map<std::string, std::string>& fields, const char* name) {
  auto it = fields.find(std::string("data-ad-") + name);
  if (it == fields.end()) return std::nullopt;
  return it->second;
}

}  // namespace

Ad::Ad(std::optional<std::string> adURL) : _adURL(std::move(adURL)) {
  setClassName("Ad");
  // Loading waits for the stage because host name and facade are both looked up through the panel
  // itself.
  addEventListener(rt::EventType::ADDED_TO_STAGE, this, &Ad::onAddedToStage);
}

Ad::~Ad() = default;

void Ad::onAddedToStage(rt::Event&) {
  // Loaded at the first addition: waiting for a second one would leave the preloader, which
  // adds the panel once, behind a hidden logo for ever.
  if (_added) return;
  _added = true;
  loadDefinition();
}

void Ad::noAd(const std::string& why) {
  rt::trace("Ad: no advertisement (" + why + ")");
  // Set before the event goes out, so a listener that reads the flag finds it already true.
  _noAdSent = true;
  dispatchEvent(NO_AD);
}

void Ad::loadDefinition() {
  const std::string host = HostUtils::getHostName(*this).value_or("");
  // These are plain substring tests, so "test" anywhere in the host name is enough. This case also
  // hides the panel, which the other calls of noAd leave to their surroundings.
  if (host == HostUtils::OFFLINE || hasPiece(host, "test") || hasPiece(host, "sandbox")) {
    noAd("host " + host);
    setVisible(false);
    return;
  }
  // The address given to the constructor wins; the settings' address is used only when none was
  // given.
  std::optional<std::string> url = _adURL;
  if (!url)
    if (OzzleAPI* api = KitRoot::api(*this)) url = api->_settings->_preloaderAd;
  if (!url || url->empty()) {
    noAd("no definition address");
    return;
  }
  try {
    auto request = rt::httpClient().getBytes(*url, MAX_DEFINITION_BYTES);
    // The answer may come after the panel is gone. The weak pointer lets it be dropped then, and
    // does not keep the panel alive while the request runs.
    std::weak_ptr<Ad> weak = std::static_pointer_cast<Ad>(shared_from_this());
    // The address is copied into the callback because the local variable is gone by the time the
    // bytes arrive.
    request->onBytes = [weak, address = *url](const std::string& bytes) {
      if (auto self = weak.lock()) self->showDefinitionText(bytes, address);
    };
    request->onError = [weak](const std::string& why) {
      if (auto self = weak.lock()) self->noAd(why);
    };
  } catch (const std::exception& e) {
    noAd(e.what());
  }
}

void Ad::showDefinitionText(const std::string& svg, const std::string& fileName) {
  try {
    rt::SymbolDefinition d = rt::readSymbolDefinition(svg, fileName, DEFINITION_SYMBOL);
    auto clip = rt::MovieClip::create();
    clip->setClassName(DEFINITION_SYMBOL);
    clip->setTimeline(d.timeline);
    showAd(std::move(clip), d.attributes);
  } catch (const std::exception& e) {
    // Also catches what showAd throws, such as the missing facade, so that too is reported as
    // NO_AD.
    noAd(e.what());
  }
}

void Ad::showAd(std::shared_ptr<rt::MovieClip> definition, const std::map<std::string, std::string>& fields) {
  _definition = std::move(definition);
  OzzleAPI* api = KitRoot::api(*this);
  if (!api) throw std::logic_error("the ad panel's root has no facade");
  // The ad network's servers would be allowed to reach into the panel here; this runtime
  // loads no outside code, so there is nothing to allow.
  const std::string type = field(fields, "type").value_or("");
  const auto filter = field(fields, "filter");
  const std::string filterType = field(fields, "filter-type").value_or("");
  const bool hasBorder = field(fields, "has-border").value_or("") == "true";
  _borLink = field(fields, "border-link");
  _adLink = field(fields, "link");
  const std::string host = HostUtils::getHostName(*this).value_or("");

  if (filter) {
    const bool listed = hasPiece(*filter, host);
    // "onlyOn" turns away hosts that the filter text does not contain; with any other filter type,
    // or none, the listed hosts are turned away. For the filter "alpha,beta", host "beta" passes
    // under "onlyOn" and is refused otherwise.
    if (filterType == "onlyOn" ? !listed : listed) {
      noAd("host " + host + " filtered out");
      return;
    }
  }
  if (_adLink)
    if (auto button = _definition->child<rt::MovieClip>("_button")) {
      button->setButtonMode(true);
      button->setUseHandCursor(true);
      button->addEventListener(rt::EventType::CLICK,
                               [](rt::Event&) { rt::trace("Ad: the advertisement's link is not opened"); });
    }
  if (hasBorder) {
    setupBorder(host);
  } else if (auto own = _definition->getChildByName("_border")) {
    // A definition may bring its own border, which must be hidden when the fields ask for none.
    own->setVisible(false);
  }

  if (type == "none") {
    // The definition is not added to the panel here, so nothing of it is seen.
    noAd("a definition of type none");
  } else if (type == "custom") {
    addDropShadow();
    addChild(_definition);
    OzzleAPI::trackAnalyticsEvent(*this, "event", "showAd_custom");
  } else if (type == "cpmstar") {
    addChild(_definition);
    const KitSettings& s = *api->_settings;
    _cpmstarLoader = rt::adServices().networkView(s._adNetworkViewURL.value_or("") +
                                                  "?poolid=" + s._adNetworkPoolID.value_or("") + "&subpoolid=0");
    // Added after the definition, so the network's view lies on top of it.
    addChild(_cpmstarLoader);
    addDropShadow();
    OzzleAPI::trackAnalyticsEvent(*this, "event", "showAd_cpmstar");
  } else if (type == "mochi") {
    addChild(_definition);
    auto holder = rt::MovieClip::create();
    holder->setName("_holder");
    addChild(holder);
    rt::adServices().showClickAwayAd(*holder, api->_settings->_mochiID.value_or(""));
    addDropShadow();
    OzzleAPI::trackAnalyticsEvent(*this, "event", "showAd_mochi");
  }
}

void Ad::setupBorder(const std::string& host) {
  // The definition's own border is preferred; the library's is made only when there is none.
  _border = _definition->child<rt::MovieClip>("_border");
  if (!_border) {
    try {
      _border = rt::symbols().create("AdBorderMC");
    } catch (const std::exception& e) {
      rt::trace("Ad: no border (" + std::string(e.what()) + ")");
      return;
    }
    // showAd adds the definition after this call, so a library border lies beneath it.
    addChild(_border);
  }
  _border->setButtonMode(true);
  _border->setUseHandCursor(true);
  OzzleAPI* api = KitRoot::api(*this);
  const std::string language = api ? api->_settings->_language.value_or("") : "";
  // Labelled frames count from 1, so a language without a frame leaves the border on its current
  // one.
  if (_border->frameOfLabel(language) > 0) _border->gotoAndStop(language);
  const KitSettings* s = api ? api->_settings.get() : nullptr;
  // On the maker's own site the border is hidden. The test for an empty domain is needed because
  // an empty piece would match every host.
  if (s && s->_makerDomain && !s->_makerDomain->empty() && hasPiece(host, *s->_makerDomain)) _border->setVisible(false);
  // A missing link is not "none": the border then keeps its hand cursor and click handler.
  if (_borLink == "none") {
    _border->setUseHandCursor(false);
  } else {
    _border->addEventListener(rt::EventType::CLICK,
                              [](rt::Event&) { rt::trace("Ad: the border's link is not opened"); });
  }
}

// Distance 0 puts the shadow evenly around the panel as a soft dark edge. The filter is set on the
// panel, so it covers everything added to it.
void Ad::addDropShadow() {
  rt::DropShadowFilter shadow;
  shadow.distance = 0;
  shadow.angle = 0;
  shadow.color = 0x000000;
  shadow.alpha = 0.5;
  shadow.blurX = 10;
  shadow.blurY = 10;
  setFilters({shadow});
}
