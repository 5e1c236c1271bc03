#pragma once
// The program's command line, parsed by a pure function so every case is testable:
//   snip-and-style [--headless] [--seed N] [--ticks N] [--replay FILE] [--record FILE]
//                  [--screenshot FILE.png] [--dump-tree FILE.json] [--size WxH]
//                  [--gallery [PAGE]] [--portal-url URL] [--ad-url URL] [--loaded-from URL]
//                  [--preview SYMBOL[:FRAME]] [--device PROFILE|list] [--help]
// Values may follow as the next argument or after '=' (--seed=7).
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace rt {

struct ShellOptions {
  bool headless = false;
  bool help = false;
  /// Show a review screen of the kit's components instead of the game.
  bool gallery = false;
  /// The gallery's page; empty: its first. The program knows the pages' names.
  std::string galleryPage;
  /// Replaces the portal's address of the settings for the run.
  std::optional<std::string> portalURL;
  /// The ad definition's address for the gallery's ad page.
  std::optional<std::string> adURL;
  /// The address the root clip was loaded from, as a web edition would be ("https://host/game");
  /// none: the installed program's own, whose host is "offline".
  std::optional<std::string> loadedFrom;
  /// A library symbol to show alone, "SYMBOL" or "SYMBOL:FRAME-or-LABEL".
  std::string preview;
  std::optional<uint64_t> seed;
  /// Ticks to run; headless without it: up to the last replayed event's tick + 1, else 1.
  /// In the window it ends the session after that many ticks.
  std::optional<uint64_t> ticks;
  std::string replayFile, recordFile, screenshotFile, dumpTreeFile;
  /// A simulated phone's profile name ("" for the desktop); "list" asks for the names.
  std::string device;
  /// Headless: the screenshot's size. Window: the window's first size in screen points.
  std::optional<int> width, height;
  friend bool operator==(const ShellOptions&, const ShellOptions&) = default;
};

/// Either the options or one line naming what is wrong (without the program name).
using ShellOptionsResult = std::variant<ShellOptions, std::string>;

/// Parses the arguments after the program name. Never throws.
ShellOptionsResult parseShellOptions(const std::vector<std::string>& args);

/// The --help text, several lines ending in a newline.
std::string shellUsage();

/// The program's name as used in its messages.
inline constexpr const char* PROGRAM_NAME = "snip-and-style";

}  // namespace rt
