// The command line: every option in both spellings, the defaults, and the one-line errors.
#include <gtest/gtest.h>

#include "runtime/shell/ShellOptions.h"

namespace {

using Args = std::vector<std::string>;

// Feeds argument lists to the command-line parser and compares what comes back. The parser returns
// a variant that holds either the options or an error text. parseOk unwraps the options side, and
// on an error it records a failure and returns default options, so the caller's checks still run.
// Good command lines are compared with an expected object built from the defaults by with(), and
// bad ones are matched against the exact error text. Both tables run in a loop inside one test, so
// a scoped trace tells which row failed.
rt::ShellOptions parseOk(const Args& args) {
  auto r = rt::parseShellOptions(args);
  if (auto* e = std::get_if<std::string>(&r)) {
    // ADD_FAILURE records the failure and carries on. The ASSERT macros return without a value, so
    // they cannot be used in a function that returns options.
    ADD_FAILURE() << "unexpected error: " << *e;
    return {};
  }
  // The branch above has returned for the string alternative, so this get cannot throw for holding
  // the wrong type.
  return std::get<rt::ShellOptions>(r);
}

// With no arguments, seed, ticks and width must each test false, which is how a caller tells that
// the option was not given.
TEST(ShellOptions, NoArgumentsGiveTheWindowDefaults) {
  rt::ShellOptions o = parseOk({});
  EXPECT_FALSE(o.headless);
  EXPECT_FALSE(o.help);
  EXPECT_FALSE(o.seed);
  EXPECT_FALSE(o.ticks);
  EXPECT_FALSE(o.width);
  EXPECT_TRUE(o.replayFile.empty() && o.recordFile.empty() && o.screenshotFile.empty() && o.dumpTreeFile.empty());
}

/// The default options with `edit` applied.
template <class F>
rt::ShellOptions with(F edit) {
  // Each call edits its own fresh object, so nothing set for one table row reaches the next.
  rt::ShellOptions o;
  edit(o);
  return o;
}

// Each row gives the complete expected options, including what an option changes on the side:
// android-hdpi alone also sets 800 by 480, while ipad followed by --size keeps 512 by 384. The
// seed row 18446744073709551615 is 2^64 - 1, the largest value 64 bits hold.
TEST(ShellOptions, GoodCommandLines) {
  struct Case {
    Args args;
    // Compared as one object, so a row has to list each field that its arguments move away from
    // the default.
    rt::ShellOptions want;
  };
  using O = rt::ShellOptions;
  const std::vector<Case> cases = {
      {{"--headless"}, with([](O& o) { o.headless = true; })},
      {{"--help"}, with([](O& o) { o.help = true; })},
      {{"-h"}, with([](O& o) { o.help = true; })},
      {{"--seed", "42"}, with([](O& o) { o.seed = 42; })},
      {{"--seed=0"}, with([](O& o) { o.seed = 0; })},
      {{"--seed", "18446744073709551615"}, with([](O& o) { o.seed = 18446744073709551615ull; })},
      {{"--ticks", "90"}, with([](O& o) { o.ticks = 90; })},
      {{"--ticks=0"}, with([](O& o) { o.ticks = 0; })},
      {{"--size", "1440x960"}, with([](O& o) { o.width = 1440, o.height = 960; })},
      {{"--size=1X1"}, with([](O& o) { o.width = 1, o.height = 1; })},
      // A phone's screen turned to landscape is the size, unless --size says otherwise.
      {{"--device", "android-hdpi"}, with([](O& o) { o.device = "android-hdpi", o.width = 800, o.height = 480; })},
      {{"--device=ipad", "--size", "512x384"}, with([](O& o) { o.device = "ipad", o.width = 512, o.height = 384; })},
      {{"--device", "list"}, with([](O& o) { o.device = "list"; })},
      {{"--replay", "in.jsonl"}, with([](O& o) { o.replayFile = "in.jsonl"; })},
      {{"--record=out.jsonl"}, with([](O& o) { o.recordFile = "out.jsonl"; })},
      {{"--screenshot", "a=b.png"}, with([](O& o) { o.screenshotFile = "a=b.png"; })},
      {{"--dump-tree", "tree.json"}, with([](O& o) { o.dumpTreeFile = "tree.json"; })},
      // A value that looks like an option is still the value when an option needs one.
      {{"--screenshot", "--odd.png"}, with([](O& o) { o.screenshotFile = "--odd.png"; })},
      {{"--headless", "--seed", "3", "--ticks", "10", "--replay", "r.jsonl", "--screenshot", "s.png", "--dump-tree",
        "t.json", "--size", "360x240"},
       with([](O& o) {
         // Seven options in one line show that each takes just its own value: --headless takes
         // none, so the --seed after it is read as an option and 3 becomes its value.
         o.headless = true, o.seed = 3, o.ticks = 10, o.replayFile = "r.jsonl", o.screenshotFile = "s.png";
         o.dumpTreeFile = "t.json", o.width = 360, o.height = 240;
       })},
      // The last of a repeated option counts.
      {{"--seed", "1", "--seed", "2"}, with([](O& o) { o.seed = 2; })},
      // The gallery's page is optional: a following option is not one.
      {{"--gallery"}, with([](O& o) { o.gallery = true; })},
      {{"--gallery", "records"}, with([](O& o) { o.gallery = true, o.galleryPage = "records"; })},
      {{"--gallery=records"}, with([](O& o) { o.gallery = true, o.galleryPage = "records"; })},
      {{"--gallery", "--headless"}, with([](O& o) { o.gallery = true, o.headless = true; })},
      {{"--portal-url", "http://127.0.0.1:8000/x"}, with([](O& o) { o.portalURL = "http://127.0.0.1:8000/x"; })},
      {{"--portal-url=https://portal.example.org"}, with([](O& o) { o.portalURL = "https://portal.example.org"; })},
      {{"--ad-url", "http://127.0.0.1:8000/ad.svg"}, with([](O& o) { o.adURL = "http://127.0.0.1:8000/ad.svg"; })},
      {{"--loaded-from", "https://www.games.example.de/snip.swf"},
       with([](O& o) { o.loadedFrom = "https://www.games.example.de/snip.swf"; })},
      {{"--loaded-from=file:///home/a/snip.swf"}, with([](O& o) { o.loadedFrom = "file:///home/a/snip.swf"; })},
  };
  for (const auto& c : cases) {
    std::string shown;
    // The joined arguments are the only name a row has, for example "--seed 42 " with a space
    // after each.
    for (const auto& a : c.args) shown += a + " ";
    SCOPED_TRACE(shown);
    // EXPECT_TRUE can say only that the two objects differ, not in which field, so the trace is
    // what leads back to the row.
    EXPECT_TRUE(parseOk(c.args) == c.want);
  }
}

// Several rows sit just past a limit: 18446744073709551616 is one more than 64 bits hold, 432001
// is one over the tick limit, and a width of 0 is one below the smallest size. A missing value, an
// empty one after '=' and an empty separate argument give the same "needs a value" text. An
// unknown option is quoted without its value, so --frob=1 is reported as '--frob'.
TEST(ShellOptions, BadCommandLinesNameTheirFault) {
  struct Case {
    Args args;
    // The whole message, compared for equality, so a change of wording in the parser has to be
    // made here too.
    std::string error;
  };
  const std::vector<Case> cases = {
      {{"--frob"}, "unknown option '--frob'"},
      {{"--frob=1"}, "unknown option '--frob'"},
      {{"-x"}, "unknown option '-x'"},
      {{"extra"}, "unexpected argument 'extra'"},
      {{"--seed"}, "option '--seed' needs a value"},
      {{"--seed="}, "option '--seed' needs a value"},
      {{"--seed", "-1"}, "option '--seed': '-1' is not a whole number >= 0"},
      {{"--seed", "12abc"}, "option '--seed': '12abc' is not a whole number >= 0"},
      {{"--seed", "18446744073709551616"}, "option '--seed': '18446744073709551616' is not a whole number >= 0"},
      {{"--ticks", "1.5"}, "option '--ticks': '1.5' is not a whole number >= 0"},
      {{"--ticks", "+3"}, "option '--ticks': '+3' is not a whole number >= 0"},
      {{"--ticks", "432001"}, "option '--ticks': '432001' is not at most 432000"},
      {{"--size", "720"}, "option '--size': '720' is not a size WxH (1 to 16384 each)"},
      {{"--device", "nokia"}, "option '--device': 'nokia' is not a device profile (--device list names them)"},
      {{"--size", "0x480"}, "option '--size': '0x480' is not a size WxH (1 to 16384 each)"},
      {{"--size", "720x"}, "option '--size': '720x' is not a size WxH (1 to 16384 each)"},
      {{"--size", "20000x10"}, "option '--size': '20000x10' is not a size WxH (1 to 16384 each)"},
      {{"--size", "-5x10"}, "option '--size': '-5x10' is not a size WxH (1 to 16384 each)"},
      {{"--replay"}, "option '--replay' needs a value"},
      {{"--dump-tree", ""}, "option '--dump-tree' needs a value"},
      {{"--headless=yes"}, "option '--headless' takes no value"},
      {{"--help=1"}, "option '--help' takes no value"},
      {{"--headless", "--record", "r.jsonl"},
       "option '--record' records a window session; it cannot go with '--headless'"},
      {{"--record", "same.jsonl", "--replay", "same.jsonl"}, "options '--record' and '--replay' name the same file"},
      {{"--gallery="}, "option '--gallery' needs a page after '='"},
      {{"--portal-url"}, "option '--portal-url' needs a value"},
      {{"--portal-url", "ftp://host/"}, "option '--portal-url': 'ftp://host/' is not an http:// or https:// address"},
      {{"--ad-url", "file:///ad.svg"}, "option '--ad-url': 'file:///ad.svg' is not an http:// or https:// address"},
      {{"--loaded-from"}, "option '--loaded-from' needs a value"},
      // The first fault is the one reported.
      {{"--ticks", "x", "--frob"}, "option '--ticks': 'x' is not a whole number >= 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    auto r = rt::parseShellOptions(c.args);
    // ASSERT rather than EXPECT, because the get below would throw if the parser had accepted the
    // line. It ends the whole test, so the rows after it are not tried.
    ASSERT_TRUE(std::holds_alternative<std::string>(r));
    const auto& e = std::get<std::string>(r);
    EXPECT_EQ(e, c.error);
    // No line break is allowed even at the end of the message; whoever prints it has to add one.
    EXPECT_EQ(e.find('\n'), std::string::npos);
  }
}

// A plain substring search over the usage text. The list is kept by hand, so a new option is
// covered only once its name is added here.
TEST(ShellOptions, UsageNamesEveryOption) {
  const std::string usage = rt::shellUsage();
  for (const char* name : {"--headless", "--seed", "--ticks", "--replay", "--record", "--screenshot", "--dump-tree",
                           "--size", "--gallery", "--portal-url", "--ad-url", "--loaded-from", "--device", "--help"})
    EXPECT_NE(usage.find(name), std::string::npos) << name;
}

}  // namespace
