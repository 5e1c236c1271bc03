// The program: reads the shell options, then runs the game (or a review screen) in a
// window or headless.
#include "game/Main.h"

#include <algorithm>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "game/Game.h"
#include "game/KitGallery.h"
#include "runtime/assets/AssetError.h"
#include "runtime/device/DeviceProfile.h"
#include "runtime/display/Runtime.h"
#include "runtime/shell/HeadlessShell.h"
#include "runtime/shell/Preview.h"
#include "runtime/shell/Replay.h"
#include "runtime/shell/ShellOptions.h"
#include "runtime/shell/WindowShell.h"

namespace {

// Wrong options and malformed replays exit with this, as command-line tools do.
constexpr int USAGE_ERROR = 2;

int fail(const std::string& message, int code) {
  std::cerr << rt::PROGRAM_NAME << ": " << message << '\n';
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  rt::ShellOptionsResult parsed = rt::parseShellOptions(args);
  if (auto* error = std::get_if<std::string>(&parsed)) return fail(*error, USAGE_ERROR);
  const auto& options = std::get<rt::ShellOptions>(parsed);
  if (options.help) {
    std::cout << rt::shellUsage() << "\ngallery pages:";
    for (const auto& page : KitGallery::pages()) std::cout << ' ' << page;
    std::cout << '\n';
    return 0;
  }
  if (options.gallery && !options.galleryPage.empty()) {
    const auto& pages = KitGallery::pages();
    if (std::find(pages.begin(), pages.end(), options.galleryPage) == pages.end())
      return fail("option '--gallery': no page named '" + options.galleryPage + "'", USAGE_ERROR);
  }

  if (options.device == "list") {
    for (auto& p : rt::simulatedProfiles()) std::cout << rt::describeProfile(p) << '\n';
    return 0;
  }

  rt::Replay replay;
  if (!options.replayFile.empty()) {
    auto loaded = rt::loadReplayFile(options.replayFile);
    if (auto* error = std::get_if<std::string>(&loaded)) return fail(*error, USAGE_ERROR);
    replay = std::move(std::get<rt::Replay>(loaded));
  }

  // Everything the session makes lives in this one runtime, the shell's stage included.
  rt::Runtime runtime;
  try {
    rt::SceneBuilder scene = [](rt::Stage& stage) { Game::addTo(stage); };
    if (options.gallery)
      scene = [page = options.galleryPage.empty() ? KitGallery::pages().front() : options.galleryPage,
               portal = options.portalURL,
               ad = options.adURL](rt::Stage& stage) { KitGallery::addTo(stage, page, portal, ad); };
    if (!options.preview.empty())
      scene = [symbol = options.preview](rt::Stage& stage) {
        Game::loadLibraries();
        Main::registerClasses();
        rt::addSymbolPreview(stage, symbol);
      };
    if (options.headless) return rt::HeadlessShell(options, std::move(replay)).run(scene);
    return rt::WindowShell(options, std::move(replay)).run(scene);
  } catch (const rt::AssetError& e) {
    // Broken artwork stops the game before it shows half a screen.
    return fail(e.what(), 1);
  } catch (const std::exception& e) {
    return fail(e.what(), 1);
  }
}
