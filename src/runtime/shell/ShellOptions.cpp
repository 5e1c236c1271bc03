/*
 * Parses the command line into one options value, or into the text of the first error. Each
 * argument is split at '=' where it has one, matched by name, and its value is checked before it
 * is stored. Rules that involve two options wait until all arguments are read, so the order on the
 * command line does not matter to them. A simulated phone's screen size is filled in last, as a
 * default for a size that was not given. The usage text at the end is kept by hand and must follow
 * changes to the options.
 */
#include "runtime/shell/ShellOptions.h"

#include <charconv>
#include <string_view>

#include "runtime/device/DeviceProfile.h"
#include "runtime/display/Bitmap.h"
#include "runtime/shell/Replay.h"

namespace rt {

namespace {

// Largest accepted screenshot or window side; beyond it Cairo refuses the surface anyway.
constexpr int MAX_SIDE = BitmapData::MAX_SIDE;

// Accepts decimal digits only and needs the whole text to be used: "12x" stops early and is
// refused, and a value past 64 bits sets an error code. An empty text or a leading sign is refused
// at once.
std::optional<uint64_t> parseUnsigned(std::string_view s) {
  uint64_t v = 0;
  if (s.empty() || s.front() == '+' || s.front() == '-') return std::nullopt;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

// Splits at the first x of either case, so "1080x720" gives 1080 and 720. In "10x20x30" the second
// part is "20x30", which is no number, so it fails. On failure w and h are left alone.
bool parseSize(std::string_view s, int& w, int& h) {
  size_t x = s.find_first_of("xX");
  if (x == std::string_view::npos) return false;
  auto a = parseUnsigned(s.substr(0, x)), b = parseUnsigned(s.substr(x + 1));
  // The limits are checked on the 64-bit values, before the casts to int could cut them.
  if (!a || !b || *a == 0 || *b == 0 || *a > MAX_SIDE || *b > MAX_SIDE) return false;
  w = static_cast<int>(*a);
  h = static_cast<int>(*b);
  return true;
}

}  // namespace

// Options that take a value may be repeated, and the last one wins. Parsing does not stop at
// --help, so an error in a later argument is still reported.
ShellOptionsResult parseShellOptions(const std::vector<std::string>& args) {
  ShellOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    std::string_view name = arg, inlineValue;
    bool hasInline = false;
    if (arg.starts_with("--")) {
      // Only the first '=' splits, so a value may contain more of them: "--replay=a=b" names the
      // file "a=b". Short options are not split, which makes "-h=1" an unknown option.
      if (size_t eq = arg.find('='); eq != std::string_view::npos) {
        name = arg.substr(0, eq);
        inlineValue = arg.substr(eq + 1);
        hasInline = true;
      }
    }
    // For options without a value: refuses forms such as "--headless=1" instead of ignoring the
    // value.
    auto flag = [&]() -> std::optional<std::string> {
      if (hasInline) return "option '" + std::string(name) + "' takes no value";
      return std::nullopt;
    };
    // The value of an option: after '=' or the next argument.
    std::string value;
    // Fills value for the branch that calls it and returns an error text, or nothing on success.
    // Taking the next argument moves i forward, so the main loop does not see that argument again
    // as an option.
    auto takeValue = [&]() -> std::optional<std::string> {
      if (hasInline) {
        value = inlineValue;
      } else {
        if (i + 1 >= args.size()) return "option '" + std::string(name) + "' needs a value";
        value = args[++i];
      }
      // Covers both "--seed=" and an empty argument after "--seed".
      if (value.empty()) return "option '" + std::string(name) + "' needs a value";
      return std::nullopt;
    };
    // Quotes value, so it is meaningful only after takeValue() has filled it.
    auto bad = [&](const char* what) { return "option '" + std::string(name) + "': '" + value + "' is not " + what; };

    if (name == "--help" || name == "-h") {
      if (auto e = flag()) return *e;
      o.help = true;
    } else if (name == "--headless") {
      if (auto e = flag()) return *e;
      o.headless = true;
    } else if (name == "--gallery") {
      // The page is optional: a following word that is no option names it.
      o.gallery = true;
      // An inline page must not be empty, but a missing page is fine: in "--gallery --headless"
      // the next word starts with '-', so it is left for the loop and galleryPage keeps its
      // earlier value.
      if (hasInline) {
        if (inlineValue.empty()) return "option '--gallery' needs a page after '='";
        o.galleryPage = inlineValue;
      } else if (i + 1 < args.size() && !args[i + 1].empty() && args[i + 1][0] != '-') {
        o.galleryPage = args[++i];
      }
    } else if (name == "--loaded-from") {
      if (auto e = takeValue()) return *e;
      if (value.empty()) return bad("an address");
      o.loadedFrom = value;
    } else if (name == "--ad-url") {
      if (auto e = takeValue()) return *e;
      // Only the start of the address is checked here, and it must be in lower case.
      if (!value.starts_with("http://") && !value.starts_with("https://")) return bad("an http:// or https:// address");
      o.adURL = value;
    } else if (name == "--portal-url") {
      if (auto e = takeValue()) return *e;
      if (!value.starts_with("http://") && !value.starts_with("https://")) return bad("an http:// or https:// address");
      o.portalURL = value;
    } else if (name == "--seed" || name == "--ticks") {
      if (auto e = takeValue()) return *e;
      auto v = parseUnsigned(value);
      if (!v) return bad("a whole number >= 0");
      // The limit applies to ticks only; a seed may use the full 64 bits. The message names the
      // limit from the constant, so it follows a change.
      if (name == "--ticks" && *v > MAX_REPLAY_TICK) return bad(("at most " + std::to_string(MAX_REPLAY_TICK)).c_str());
      (name == "--seed" ? o.seed : o.ticks) = *v;
    } else if (name == "--size") {
      if (auto e = takeValue()) return *e;
      int w = 0, h = 0;
      if (!parseSize(value, w, h)) return bad("a size WxH (1 to 16384 each)");
      // Width and height are set together, which lets the phone default below test the width
      // alone.
      o.width = w;
      o.height = h;
    } else if (name == "--preview") {
      if (auto e = takeValue()) return *e;
      // ":3" has no symbol before the colon. Whether the symbol and the frame exist is not checked
      // until the preview is built.
      if (value.empty() || value.front() == ':') return bad("a symbol name, SYMBOL or SYMBOL:FRAME");
      o.preview = value;
    } else if (name == "--device") {
      if (auto e = takeValue()) return *e;
      // "list" is not a profile but is let through and stored like one, so the caller must look
      // for it before treating device as a phone.
      if (value != "list" && !findSimulatedProfile(value)) return bad("a device profile (--device list names them)");
      o.device = value;
    } else if (name == "--replay" || name == "--record" || name == "--screenshot" || name == "--dump-tree") {
      if (auto e = takeValue()) return *e;
      // The four file options differ only in where the name goes, so a reference picks the field.
      // The last arm stands for --dump-tree; another name added to the condition above needs its
      // own arm.
      std::string& slot = name == "--replay"       ? o.replayFile
                          : name == "--record"     ? o.recordFile
                          : name == "--screenshot" ? o.screenshotFile
                                                   : o.dumpTreeFile;
      slot = value;
    } else if (arg.starts_with("-") && arg.size() > 1) {
      // A lone "-" does not come here because of the size test; it is reported as an unexpected
      // argument.
      return "unknown option '" + std::string(name) + "'";
    } else {
      return "unexpected argument '" + std::string(arg) + "'";
    }
  }
  if (!o.recordFile.empty() && o.headless)
    return "option '--record' records a window session; it cannot go with '--headless'";
  // Needs a record file first, since two unset names would otherwise compare equal. Recording over
  // the file being replayed would replace the input of the run.
  if (!o.recordFile.empty() && o.recordFile == o.replayFile)
    return "options '--record' and '--replay' name the same file";
  // The game is played in landscape: a phone's window and screenshot take its screen turned.
  if (auto phone = findSimulatedProfile(o.device); phone && !o.width) {
    // Reached only without --size, so an explicit size wins over the phone's, wherever the two
    // options stand.
    o.width = phone->landscapeWidth();
    o.height = phone->landscapeHeight();
  }
  return o;
}

// 4 × 60 × 60 × 30 = 432000. The usage text spells the number out, so changing the constant stops
// the build here until the text is changed with it.
static_assert(MAX_REPLAY_TICK == 432000, "the usage text names the tick limit");

// The defaults named in this text are plain words, not built from constants; apart from the tick
// limit, nothing checks them when a default changes.
std::string shellUsage() {
  return "usage: snip-and-style [--headless] [--seed N] [--ticks N] [--replay FILE] [--record FILE]\n"
         "                      [--screenshot FILE.png] [--dump-tree FILE.json] [--size WxH]\n"
         "                      [--gallery [PAGE]] [--portal-url URL] [--ad-url URL] [--loaded-from URL]\n"
         "                      [--preview SYMBOL[:FRAME]]\n"
         "                      [--device PROFILE|list]\n"
         "\n"
         "  --headless             run without a window: tick, then write the screenshot and tree dump\n"
         "  --seed N               seed of the random source (headless default: 1; window: the clock)\n"
         "  --ticks N              ticks to run (30 a second, at most 432000: four hours); headless\n"
         "                         default: the replay's last event tick + 1, or 1; in a window,\n"
         "                         close after N ticks\n"
         "  --replay FILE          feed recorded input (JSON lines) before the ticks it names\n"
         "  --record FILE          write the window session's seed and input as JSON lines\n"
         "  --screenshot FILE.png  render the last frame to a PNG\n"
         "  --dump-tree FILE.json  write the display tree after the last tick as JSON\n"
         "  --size WxH             headless: screenshot size (default 720x480);\n"
         "                         window: first window size (default 1080x720)\n"
         "  --gallery [PAGE]       show a page of the kit's components for review (pages below)\n"
         "  --portal-url URL       the portal's address for this run (global high scores)\n"
         "  --ad-url URL           the ad definition shown by the gallery's page \"ad\"\n"
         "  --loaded-from URL      the address the game was loaded from (default: installed, \"offline\")\n"
         "  --preview SYM[:FRAME]  show one artwork symbol at a frame number or label\n"
         "  --device PROFILE       run as the simulated phone PROFILE: its system facts, its screen\n"
         "                         in landscape as the window and screenshot size, a marked\n"
         "                         placeholder where its banner sits; --device list names them\n"
         "  --help                 show this text\n";
}

}  // namespace rt
