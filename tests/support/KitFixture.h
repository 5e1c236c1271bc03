/*
 * Builds a small display tree for testing the kit's facade: a stage that holds a root clip, which
 * holds the facade. Constructing a KitWorld first fills the gaps in the shared symbol library,
 * then makes the facade on the root and attaches both. Tests then reach the facade through api()
 * and advance the tree from the stage with ticks().
 */
#pragma once
// A root clip with a facade, on a stage, with stand-in kit artwork unless the real
// artwork library is loaded.
#include <memory>

#include "kit/KitRoot.h"
#include "kit/OzzleAPI.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"

namespace testkit {

inline void registerStandInKitArt() {
  auto& lib = rt::SymbolLibrary::instance();
  for (const char* name : {"GameSettings_EmbedPreloader", "GameSettings_EmbedCredits", "GameSettings_EmbedButtonLogo",
                           "GameSettings_EmbedIngameLogo", "GameSettings_EmbedButtonAssets",
                           "GameSettings_EmbedWindowAssets", "GameSettings_EmbedConsoleButton"})
    if (!lib.has(name)) lib.registerTimeline(name, std::make_shared<rt::TimelineDef>());
  if (!lib.has("GameSettings_EmbedAssetsVersion")) {
    // This symbol gets content, unlike the others: a text field named _version, which make creates
    // anew on each call.
    auto def = std::make_shared<rt::TimelineDef>();
    rt::Placement p;
    p.name = "_version";
    p.make = [] {
      auto t = rt::TextField::create();
      t->setText("7.3");
      return t;
    };
    def->placements.push_back(p);
    lib.registerTimeline("GameSettings_EmbedAssetsVersion", def);
  }
}

class TestRoot : public rt::MovieClip, public KitRoot {};

struct KitWorld {
  std::shared_ptr<rt::Stage> stage = rt::Stage::create();
  std::shared_ptr<TestRoot> root = std::make_shared<TestRoot>();
  KitWorld() {
    registerStandInKitArt();
    root->_ozzleAPI = std::make_shared<OzzleAPI>(*root);
    root->addChild(root->_ozzleAPI);
    stage->addChild(root);
  }
  OzzleAPI& api() { return *root->_ozzleAPI; }
  void ticks(int n) {
    for (int i = 0; i < n; ++i) stage->tick();
  }
};

}  // namespace testkit
