#pragma once
// Empty stand-ins for the artwork the game's settings record holds, for suites that build
// the record without the real artwork library; a symbol already loaded is left alone.
#include <memory>

#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"

namespace testgame {

inline void registerStandInSettingsArt() {
  auto& lib = rt::symbols();
  for (const char* name : {"GameSettings_EmbedPreloader", "GameSettings_EmbedCredits", "GameSettings_EmbedButtonLogo",
                           "GameSettings_EmbedIngameLogo", "GameSettings_EmbedButtonAssets",
                           "GameSettings_EmbedWindowAssets", "GameSettings_EmbedConsoleButton"})
    if (!lib.has(name)) lib.registerTimeline(name, std::make_shared<rt::TimelineDef>());
  if (!lib.has("GameSettings_EmbedAssetsVersion")) {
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

}  // namespace testgame
