/*
 * Works the console toolbar as a player would, by clicking its buttons, and checks the pictures,
 * dialogs, windows and hook calls that follow. Each test has its own home folder and an empty
 * PATH, so a save goes straight to the pictures folder unless the test puts a zenity script on
 * PATH. Such a script is a real child process, so those tests tick the stage until its answer has
 * been handled. Options given to setupConsole carry over to the next call on the same root, so
 * cases that need a clean start build their own world.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <turbojpeg.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "../../support/FileSizeLimit.h"
#include "ComponentFixture.h"

namespace {

namespace fs = std::filesystem;

/// Sets environment variables for one test and puts the old values back.
class EnvGuard {
 public:
  void set(const char* name, const std::string& value) {
    // Only the first change to a name records the old value. PATH is set in SetUp and again by the
    // dialog scripts, and a second recording would keep the test's value instead of the real one.
    if (!_saved.count(name)) {
      const char* old = std::getenv(name);
      // An unset variable is stored as nullopt, which keeps it apart from one that was set but
      // empty; the destructor unsets it again.
      _saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    ::setenv(name, value.c_str(), 1);
  }
  ~EnvGuard() {
    for (const auto& [name, value] : _saved) {
      if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
      else
        ::unsetenv(name.c_str());
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> _saved;
};

std::vector<uint8_t> readFile(const fs::path& p) {
  // A file that is missing or cannot be opened gives an empty vector, not an error, so callers
  // check for emptiness before they use the bytes.
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The quantisation table entries of a JPEG, read from its DQT segments.
std::vector<int> quantisationValues(const std::vector<uint8_t>& jpeg) {
  std::vector<int> values;
  size_t i = 2;  // after SOI
  // Each turn starts at a marker: 0xFF, the marker's code and a two-byte length. The walk ends at
  // the scan, at a byte that is not 0xFF or when fewer than four bytes are left.
  while (i + 4 <= jpeg.size() && jpeg[i] == 0xFF) {
    const uint8_t marker = jpeg[i + 1];
    // Big-endian, and it counts its own two bytes but not the marker's two, which is why the next
    // segment is at i + 2 + length.
    const size_t length = (size_t(jpeg[i + 2]) << 8) | jpeg[i + 3];
    if (marker == 0xDA) break;  // the scan: no tables after it in a baseline file
    if (marker == 0xDB) {
      size_t p = i + 4, end = i + 2 + length;
      // One segment may hold several tables. A length of 67 holds exactly one of single bytes: 2
      // for the length, 1 for the table's header and 64 entries.
      while (p < end) {
        // The high half of the header byte gives the precision: zero means one byte per entry,
        // anything else two bytes, high byte first.
        const bool wide = (jpeg[p] >> 4) != 0;
        ++p;
        for (int k = 0; k < 64; ++k, p += wide ? 2 : 1) values.push_back(wide ? (jpeg[p] << 8) | jpeg[p + 1] : jpeg[p]);
      }
    }
    i += 2 + length;
  }
  return values;
}

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep test programs running at the same time out of each
    // other's folders.
    _home = fs::temp_directory_path() / ("kitui-home-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an aborted run with the same process id may have left, since leftover pictures
    // would change the free file names.
    fs::remove_all(_home);
    fs::create_directories(_home / "bin");
    // The pictures folder is looked up under HOME, so this keeps the tests out of the user's own
    // pictures.
    env.set("HOME", _home.string());
    env.set("PATH", "");                    // no dialog program: the fallback into the pictures folder
    env.set("CUPS_SERVER", "127.0.0.1:1");  // no print server answers there
  }
  void TearDown() override { fs::remove_all(_home); }

  // Calling this again in one test re-dresses the console already on the root and keeps the hooks
  // and targets given earlier.
  std::shared_ptr<Console> setup(const ConsoleOptions& o) { return OzzleAPI::setupConsole(*world.root, o); }
  std::shared_ptr<rt::MovieClip> button(const Console& c, const std::string& name) {
    for (const auto& b : c.buttons())
      if (b->name() == name) return b;
    // Null when the toolbar has no button of that name; press turns this into a test failure.
    return nullptr;
  }
  void press(const Console& c, const std::string& name) {
    auto b = button(c, name);
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_TRUE(b) << name;
    world.click(*b);
  }
  /// A save-dialog double on PATH: prints `answer` and exits with `status`; records its arguments.
  void fakeZenity(const std::string& answer, int status) {
    fs::path script = _home / "bin" / "zenity";
    // The script writes its arguments to the file "args", one per line, then prints the answer if
    // there is one. It uses nothing but shell built-ins, because PATH will hold only the bin
    // folder.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << (_home / "args").string() << "'\n"
                          << (answer.empty() ? "" : "printf '%s\\n' '" + answer + "'\n") << "exit " << status << "\n";
    // Without the execute permission the script could not be started as a program.
    fs::permissions(script, fs::perms::owner_all);
    env.set("PATH", (_home / "bin").string());
  }
  /// Ticks until `done` (the dialog double runs as a real child process).
  void tickUntil(const std::function<bool()>& done) {
    // Gives up after 400 rounds of at least 5 ms, about two seconds, and reports nothing itself.
    // The checks after the call show whether the wait succeeded.
    for (int i = 0; i < 400 && !done(); ++i) {
      world.ticks(1);
      ::usleep(5000);
    }
  }
  std::shared_ptr<rt::Sprite> saveTarget() {
    auto target = rt::Sprite::create();
    // Covers 10 to 60 in both directions within the target, so its middle is at (35, 35).
    auto red = testkit::box(50, 50, 0xFF0000);
    red->setPosition(10, 10);
    target->addChild(red);
    target->setPosition(300, 200);  // not applied to the picture
    world.root->addChild(target);
    return target;
  }

  // Members are destroyed in reverse order, so the world is gone before the environment gets its
  // old values back.
  EnvGuard env;
  fs::path _home;
  testkit::ComponentWorld world;
};

TEST_F(ConsoleTest, ToolbarPositions) {
  struct Case {
    const char* name;
    ConsoleOptions options;
    std::vector<double> xs;
    double x, y;
  } cases[] = {
      // One 32-px sound button, its right edge 10 px from the stage's right edge.
      {"main menu", {._buttons = "sound", ._align = "right", ._padding = 10}, {0}, 720 - 32 - 10, 10},
      // Each starts at the one before plus the first frame's 30 px plus 5; the last is fb, 60 wide.
      {"play screen", {._buttons = "save,print,sound,quit,fb"}, {0, 35, 70, 105, 140}, 720 - 200 - 5, 5},
      {"after fb comes 27 px later", {._buttons = "fb,save", ._align = "left", ._padding = 8}, {0, 27}, 8, 8},
  };
  for (const auto& c : cases) {
    // A new world for each case, because options left out of a call, such as the padding, could
    // otherwise come from the case before.
    testkit::ComponentWorld fresh;
    auto console = OzzleAPI::setupConsole(*fresh.root, c.options);
    ASSERT_EQ(console->buttons().size(), c.xs.size()) << c.name;
    for (size_t i = 0; i < c.xs.size(); ++i) EXPECT_DOUBLE_EQ(console->buttons()[i]->x(), c.xs[i]) << c.name << i;
    // A right-aligned toolbar starts at the stage width minus its own width and the padding. For
    // the play screen the last button begins at 140 and is 60 wide, so x is 720 - 200 - 5 = 515.
    // That case gives neither alignment nor padding, so it also fixes the defaults.
    EXPECT_DOUBLE_EQ(console->x(), c.x) << c.name;
    EXPECT_DOUBLE_EQ(console->y(), c.y) << c.name;
  }
}

TEST_F(ConsoleTest, ButtonsShowTheirFramesAndHover) {
  auto console = setup({._buttons = "save,print"});
  auto print = button(*console, "print");
  EXPECT_EQ(print->currentFrameLabel(), "print");
  auto inner = print->child<rt::MovieClip>("_button");
  EXPECT_EQ(inner->currentFrameLabel(), "out");
  // The mark belongs to the sound button when sound is off; on other buttons it has to stay
  // hidden.
  EXPECT_FALSE(print->getChildByName("_toggle")->visible());
  rt::Rect r = print->getBounds(nullptr);
  // Two pixels in is outside the inner clip, which starts at 5. The inner clip must change for a
  // pointer anywhere on the toolbar button.
  world.stage->queuePointerMove(r.x + 2, r.y + 2);
  world.ticks(1);
  EXPECT_EQ(inner->currentFrameLabel(), "over");
  EXPECT_TRUE(world.stage->wantsHandCursor());
}

TEST_F(ConsoleTest, ReDressingKeepsEarlierOptionsAndOneToolbar) {
  int quits = 0, outputs = 0;
  auto target = saveTarget();
  setup({._buttons = "save,print,sound,quit,fb",
         ._saveTarget = target,
         ._onOutput = [&] { ++outputs; },
         ._onEndOutput = [](rt::Event*) {},
         ._onQuit = [&] { ++quits; },
         ._pauseOnLoseFocus = true});
  // Leaves out the target and the hooks, which must survive, and gives a shorter button list,
  // which must replace the old one: four buttons, not five.
  auto console = setup({._buttons = "save,print,sound,fb"});
  EXPECT_EQ(world.root->child<Console>("_console"), console);
  int consoles = 0;
  for (const auto& c : world.root->children()) consoles += c->name() == "_console";
  EXPECT_EQ(consoles, 1);
  EXPECT_EQ(console->buttons().size(), 4u);
  // The options hold the target weakly, so it has to be locked; the root is what keeps it alive
  // here.
  EXPECT_EQ(console->options()._saveTarget.lock(), target);
  EXPECT_TRUE(console->options()._onQuit && console->options()._onOutput && console->options()._onEndOutput);
  // Taken from each call alone: the second call switched it off.
  EXPECT_FALSE(console->options()._pauseOnLoseFocus.value_or(false));
  // The stage losing focus would open a pause window if the first call's setting were still in
  // force.
  world.stage->queueActivation(false);
  world.ticks(1);
  EXPECT_FALSE(console->pauseWindow());
  // On top of its parent after every re-dressing.
  world.root->addChild(rt::Sprite::create());
  setup({._buttons = "sound"});
  // The sprite just added lay above the console, so the last index shows that re-dressing moved
  // the console back to the top.
  EXPECT_EQ(world.root->getChildIndex(console.get()), world.root->numChildren() - 1);
}

TEST_F(ConsoleTest, SoundButtonAndItsToggleMark) {
  auto console = setup({._buttons = "sound"});
  press(*console, "sound");
  EXPECT_FALSE(world.api()._soundOn);
  EXPECT_TRUE(button(*console, "sound")->getChildByName("_toggle")->visible());
  // Re-dressing must show the sound as it is now, off, and not start again with the mark hidden.
  console = setup({._buttons = "save,sound"});
  EXPECT_TRUE(button(*console, "sound")->getChildByName("_toggle")->visible());
  EXPECT_FALSE(button(*console, "save")->getChildByName("_toggle")->visible());
  press(*console, "sound");
  EXPECT_TRUE(world.api()._soundOn);
  EXPECT_FALSE(button(*console, "sound")->getChildByName("_toggle")->visible());
}

TEST_F(ConsoleTest, SaveWithoutADialogGoesToThePicturesFolderUnderFreeNames) {
  std::vector<std::string> calls;
  auto console = setup({._buttons = "save",
                        ._saveTarget = saveTarget(),
                        ._onOutput = [&] { calls.push_back("output"); },
                        ._onEndOutput = [&](rt::Event* e) { calls.push_back(e ? e->type : "none"); }});
  // No wait is needed: with no dialog to start, the whole save ends within the tick of the click.
  press(*console, "save");
  press(*console, "save");
  // The output hook runs before the picture is drawn up and the end hook after it, once for each
  // save.
  EXPECT_EQ(calls, (std::vector<std::string>{"output", "complete", "output", "complete"}));
  const fs::path pictures = _home / "Pictures";
  EXPECT_TRUE(fs::exists(pictures / "test-game.jpg"));
  // The first picture is not overwritten; the second gets the next free name, with -2 before the
  // extension.
  EXPECT_TRUE(fs::exists(pictures / "test-game-2.jpg"));
  EXPECT_TRUE(rt::traceContains((pictures / "test-game-2.jpg").string()));
}

TEST_F(ConsoleTest, SavedPictureIsStageSizedOnWhiteAtQuality100) {
  auto console = setup({._buttons = "save", ._saveTarget = saveTarget(), ._saveName = "my-look"});
  press(*console, "save");
  const auto jpeg = readFile(_home / "Pictures" / "my-look.jpg");
  ASSERT_FALSE(jpeg.empty());

  const auto q = quantisationValues(jpeg);
  // Needed because all_of is true for an empty range, so a file without tables would pass the next
  // check.
  ASSERT_FALSE(q.empty());
  // At quality 100 the JPEG library scales the standard tables down until each entry is at its
  // lowest value, 1. A lower quality would leave larger entries.
  EXPECT_TRUE(std::all_of(q.begin(), q.end(), [](int v) { return v == 1; }));

  tjhandle tj = tjInitDecompress();
  int w = 0, h = 0, sub = 0, space = 0;
  ASSERT_EQ(tjDecompressHeader3(tj, jpeg.data(), jpeg.size(), &w, &h, &sub, &space), 0);
  EXPECT_EQ(w, 720);
  EXPECT_EQ(h, 480);
  std::vector<unsigned char> rgb(size_t(w) * h * 3);
  // The 0 after the width is the pitch and means rows packed without padding, which the index
  // arithmetic in px relies on.
  ASSERT_EQ(tjDecompress2(tj, jpeg.data(), jpeg.size(), rgb.data(), w, 0, h, TJPF_RGB, 0), 0);
  tjDestroy(tj);
  auto px = [&](int x, int y) {
    // Three bytes per pixel, row by row: (35, 35) in a picture 720 wide starts at byte (35 * 720 +
    // 35) * 3 = 75705.
    const unsigned char* p = &rgb[(size_t(y) * w + x) * 3];
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  // JPEG is lossy even at quality 100, so each channel may be off by up to 3.
  auto near = [](std::array<int, 3> a, std::array<int, 3> b) {
    for (int i = 0; i < 3; ++i)
      if (std::abs(a[i] - b[i]) > 3) return false;
    return true;
  };
  // The target is drawn in its own coordinates: the red square at (10, 10), not at (310, 210).
  EXPECT_TRUE(near(px(35, 35), {255, 0, 0}));
  // This is where the square's middle would be if the target's own position of (300, 200) had been
  // applied.
  EXPECT_TRUE(near(px(335, 235), {255, 255, 255}));
  // A spot that nothing was drawn on, which shows that the empty part of the picture is white.
  EXPECT_TRUE(near(px(700, 460), {255, 255, 255}));
}

TEST_F(ConsoleTest, ALargeSaveIsOfferedBesideTheStageSizedOneAndDrawnWhenChosen) {
  // With a scale of 3 the stage's 720 by 480 becomes 2160 by 1440. An answer that matches neither
  // line of the list counts as the stage size.
  struct Case {
    const char* name;
    const char* answer;  // the list's answer
    int width, height;
    const char* file;
  } cases[] = {
      {"large", "2160 \u00d7 1440 (large)", 2160, 1440, "my-look-large.jpg"},
      {"stage-sized", "720 \u00d7 480", 720, 480, "my-look.jpg"},
      {"an answer of neither", "something else", 720, 480, "my-look.jpg"},
  };
  for (const auto& c : cases) {
    const fs::path saved = _home / "saved.jpg";
    // All cases save to the same path, so a picture from the case before must not be able to pass
    // for this one's.
    fs::remove(saved);
    // The double answers the list with the case's line and the file dialog with a path.
    fs::path script = _home / "bin" / "zenity";
    // One script plays both dialogs, told apart by the first argument. Each writes its arguments
    // to its own file, so the second call does not wipe out what the list was given.
    std::ofstream(script) << "#!/bin/sh\nif [ \"$1\" = --list ]; then printf '%s\\n' \"$@\" > '"
                          << (_home / "list-args").string() << "'; printf '%s\\n' '" << c.answer
                          << "'; else printf '%s\\n' \"$@\" > '" << (_home / "args").string() << "'; echo '"
                          << saved.string() << "'; fi\n";
    fs::permissions(script, fs::perms::owner_all);
    env.set("PATH", (_home / "bin").string());
    std::vector<std::string> calls;
    auto console = setup({._buttons = "save",
                          ._saveTarget = saveTarget(),
                          ._saveName = "my-look",
                          ._largeSaveScale = 3,
                          ._onOutput = [&] { calls.push_back("output"); },
                          ._onEndOutput = [&](rt::Event* e) { calls.push_back(e ? e->type : "none"); }});
    press(*console, "save");
    // The save counts as running across both dialogs, so this wait covers the list, the file
    // dialog and the writing.
    tickUntil([&] { return !console->saving(); });
    EXPECT_EQ(calls, (std::vector<std::string>{"output", "complete"})) << c.name;
    const auto list = readFile(_home / "list-args");
    const std::string listText(list.begin(), list.end());
    // The list gets each size as an argument of its own, and the newline in the search makes sure
    // that the line ends there.
    EXPECT_NE(listText.find("720 \u00d7 480\n"), std::string::npos) << c.name;
    EXPECT_NE(listText.find("2160 \u00d7 1440 (large)\n"), std::string::npos) << c.name;
    const auto args = readFile(_home / "args");
    // The slash before and the newline after pin down the whole file name, so neither case can
    // match the other's suggestion.
    EXPECT_NE(std::string(args.begin(), args.end()).find(std::string("/") + c.file + "\n"), std::string::npos)
        << c.name;
    const auto jpeg = readFile(saved);
    ASSERT_FALSE(jpeg.empty()) << c.name;
    tjhandle tj = tjInitDecompress();
    int w = 0, h = 0, sub = 0, space = 0;
    ASSERT_EQ(tjDecompressHeader3(tj, jpeg.data(), jpeg.size(), &w, &h, &sub, &space), 0);
    std::vector<unsigned char> rgb(size_t(w) * h * 3);
    ASSERT_EQ(tjDecompress2(tj, jpeg.data(), jpeg.size(), rgb.data(), w, 0, h, TJPF_RGB, 0), 0);
    tjDestroy(tj);
    EXPECT_EQ(w, c.width) << c.name;
    EXPECT_EQ(h, c.height) << c.name;
    // Drawn from the tree at its scale: the red square's middle and the white beside it.
    const int k = w / 720;
    // k is 1 or 3, so the same spot of the target is sampled at either size: (35, 35) becomes
    // (105, 105) in the large picture.
    const unsigned char* red = &rgb[(size_t(35 * k) * w + 35 * k) * 3];
    const unsigned char* white = &rgb[(size_t(35 * k) * w + 100 * k) * 3];
    EXPECT_TRUE(red[0] > 250 && red[1] < 5 && red[2] < 5) << c.name;
    EXPECT_TRUE(white[0] > 250 && white[1] > 250 && white[2] > 250) << c.name;
  }
}

TEST_F(ConsoleTest, SaveWithOnlyOneHookCallsNeither) {
  int outputs = 0;
  // The hooks work as a pair: with the end hook missing, the output hook is not called either, but
  // the picture is still saved.
  auto console = setup({._buttons = "save", ._saveTarget = saveTarget(), ._onOutput = [&] { ++outputs; }});
  press(*console, "save");
  EXPECT_EQ(outputs, 0);
  EXPECT_TRUE(fs::exists(_home / "Pictures" / "test-game.jpg"));
}

TEST_F(ConsoleTest, SaveThroughTheDialog) {
  struct Case {
    const char* name;
    std::string answer;
    int status;
    // The type of the event that the end hook receives. Each way a save can end has its own, so a
    // game can tell a cancel from a failure.
    const char* event;
    bool written;
  } cases[] = {
      {"chosen", "chosen.jpg", 0, "complete", true},
      {"cancelled", "", 1, "cancel", false},
      {"unwritable", "missing-dir/x.jpg", 0, "ioError", false},
  };
  for (const auto& c : cases) {
    // A path in a folder that does not exist makes the write fail. No answer together with exit
    // status 1 is how the script plays a cancel.
    std::string answer = c.answer.empty() ? "" : (_home / c.answer).string();
    fakeZenity(answer, c.status);
    std::vector<std::string> ends;
    int outputs = 0;
    auto console = setup({._buttons = "save",
                          ._saveTarget = saveTarget(),
                          ._onOutput = [&] { ++outputs; },
                          ._onEndOutput = [&](rt::Event* e) { ends.push_back(e ? e->type : "none"); }});
    press(*console, "save");
    // The output hook has already run when the click's tick ends, without waiting for the dialog's
    // answer.
    EXPECT_EQ(outputs, 1) << c.name;
    tickUntil([&] { return !ends.empty(); });
    EXPECT_EQ(ends, std::vector<std::string>{c.event}) << c.name;
    EXPECT_FALSE(console->saving()) << c.name;
    if (!answer.empty()) {
      EXPECT_EQ(fs::exists(answer), c.written) << c.name;
    }
    std::ifstream args(_home / "args");
    std::string all((std::istreambuf_iterator<char>(args)), std::istreambuf_iterator<char>());
    // The dialog is offered the free name in the pictures folder as its starting point.
    EXPECT_NE(all.find("--filename=" + (_home / "Pictures" / "test-game.jpg").string()), std::string::npos)
        << c.name << ": " << all;
    // The suggested name is only a suggestion: nothing may be written there when the player chose
    // another path or none.
    EXPECT_FALSE(fs::exists(_home / "Pictures" / "test-game.jpg")) << c.name;
  }
  EXPECT_TRUE(rt::traceContains("Could not save the picture to"));
}

TEST_F(ConsoleTest, OverwritingAPictureOnAFullDiskKeepsTheOldPicture) {
  const fs::path old = _home / "look.jpg";
  std::ofstream(old, std::ios::binary) << "the old picture";
  // The script must be written before the limit below applies, and it answers with the path of the
  // existing picture.
  fakeZenity(old.string(), 0);
  std::vector<std::string> ends;
  auto console = setup({._buttons = "save",
                        ._saveTarget = saveTarget(),
                        ._onOutput = [] {},
                        ._onEndOutput = [&](rt::Event* e) { ends.push_back(e ? e->type : "none"); }});
  {
    // Room for the dialog's answer, not for a picture of the stage.
    testsupport::FileSizeLimit full(4096);
    press(*console, "save");
    // The waiting stays inside the block because the picture is written only after the dialog has
    // answered, and the limit must still hold at that moment.
    tickUntil([&] { return !ends.empty(); });
  }
  EXPECT_EQ(ends, std::vector<std::string>{"ioError"});
  std::ifstream in(old, std::ios::binary);
  // A failed save must leave the earlier file whole, neither emptied nor partly overwritten.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the old picture");
  // The failed attempt must not leave a temporary file beside the picture either.
  for (const auto& f : fs::directory_iterator(_home)) EXPECT_NE(f.path().extension(), ".tmp") << f.path();
  EXPECT_TRUE(rt::traceContains("Could not save the picture to " + old.string()));
}

TEST_F(ConsoleTest, AFailedSaveOrPrintTellsThePlayerInTheirLanguageAndACancelDoesNot) {
  // The texts of this language begin with XX, so the checks below can tell a translated message
  // from a default one.
  world.api().setLanguage("xx");
  struct Case {
    const char* name;
    std::string answer;
    int status;
    const char* button;
    const char* body;  // nullptr: no window
  } cases[] = {
      {"save refused", "missing-dir/x.jpg", 0, "save", "XX not saved."},
      {"save cancelled", "", 1, "save", nullptr},
      {"no printer", "", 0, "print", "XX not printed."},
  };
  for (const auto& c : cases) {
    fakeZenity(c.answer.empty() ? "" : (_home / c.answer).string(), c.status);
    auto console = setup({._buttons = "save,print", ._saveTarget = saveTarget(), ._printTarget = saveTarget()});
    press(*console, c.button);
    // One wait serves both buttons: whichever job was not started is already idle.
    tickUntil([&] { return !console->saving() && !console->printing(); });
    auto window = console->failureWindow();
    // The ASSERT also protects the lines below, where the window is used whenever a body text is
    // expected.
    ASSERT_EQ(window != nullptr, c.body != nullptr) << c.name;
    if (!window) continue;
    EXPECT_EQ(window->options()->_title, "XX ERROR") << c.name;
    EXPECT_EQ(window->options()->_body, c.body) << c.name;
    EXPECT_EQ(window->options()->_width, Console::FAILURE_WINDOW_WIDTH) << c.name;
    // A new window is hidden for its first ticks and its buttons cannot be clicked until it shows.
    world.ticks(3);
    ASSERT_EQ(window->buttonClips().size(), 1u);
    world.click(*window->buttonClips()[0]);
    EXPECT_TRUE(window->closed()) << c.name;
  }
  // The log keeps its lines.
  EXPECT_TRUE(rt::traceContains("Could not save the picture to"));
  EXPECT_TRUE(rt::traceContains("error printing"));
}

TEST_F(ConsoleTest, PrintWithoutAPrinterStillRestoresThePlayArea) {
  std::vector<std::string> calls;
  auto console = setup({._buttons = "print",
                        ._printTarget = saveTarget(),
                        ._onOutput = [&] { calls.push_back("output"); },
                        ._onEndOutput = [&](rt::Event* e) { calls.push_back(e ? e->type : "none"); }});
  press(*console, "print");
  // The end hook runs even though nothing was printed, so a game can always undo what its output
  // hook did. Printing passes a null event here, recorded as "none", unlike a save.
  EXPECT_EQ(calls, (std::vector<std::string>{"output", "none"}));
  EXPECT_TRUE(rt::traceContains("error printing"));
}

TEST_F(ConsoleTest, PauseWindowOpensOnceAndItsButtons) {
  std::vector<std::string> calls;
  auto console = setup({._buttons = "sound,quit",
                        ._onPause = [&] { calls.push_back("pause"); },
                        ._onResume = [&] { calls.push_back("resume"); },
                        ._onQuit = [&] { calls.push_back("quit"); },
                        ._windowSettings = ConsoleWindowSettings{._width = 300},
                        ._pauseOnLoseFocus = true});
  // The toolbar's quit button does not quit at once; it opens the pause window, and the player
  // decides there.
  press(*console, "quit");
  auto window = console->pauseWindow();
  ASSERT_TRUE(window);
  EXPECT_TRUE(world.api()._pauseOn);
  EXPECT_EQ(window->options()->_title, "GAME PAUSED");
  EXPECT_EQ(window->options()->_width, 300);
  // The settings gave only a width, so the title and the padding keep their default values.
  EXPECT_EQ(window->options()->_vPadding, 30);
  // Losing focus would pause the game too, but it is paused already: no second window may open and
  // the pause hook may not run again.
  world.stage->queueActivation(false);
  world.ticks(3);
  int windows = 0;
  // Counts closed windows as well, so even one that opened and closed at once would be noticed.
  for (const auto& c : world.root->children()) windows += std::dynamic_pointer_cast<Window>(c) != nullptr;
  EXPECT_EQ(windows, 1);
  EXPECT_EQ(calls, std::vector<std::string>{"pause"});

  world.click(*window->buttonClips()[0]);  // resume
  EXPECT_TRUE(window->closed());
  EXPECT_FALSE(world.api()._pauseOn);
  EXPECT_EQ(calls, (std::vector<std::string>{"pause", "resume"}));

  console->pause();
  // The first window is closed for good. Pausing again makes a new one, so the pointer has to be
  // fetched anew.
  window = console->pauseWindow();
  world.ticks(3);
  world.click(*window->buttonClips()[1]);  // quit
  // Quitting ends the pause without the resume hook, moves the root to "splash" and clears the
  // pause flag.
  EXPECT_EQ(calls, (std::vector<std::string>{"pause", "resume", "pause", "quit"}));
  EXPECT_EQ(world.root->currentFrameLabel(), "splash");
  EXPECT_FALSE(world.api()._pauseOn);
}

TEST_F(ConsoleTest, WithAKeepHookThePauseWindowOffersToKeepThenQuitsOrTellsOfTheFailure) {
  struct Case {
    const char* name;
    // What the keep hook returns. True leads on to quitting; false resumes the game where it was,
    // so that nothing is lost, and opens the failure window.
    bool kept;
    std::vector<std::string> calls;
    const char* label;
  } cases[] = {
      {"kept", true, {"pause", "keep", "quit"}, "splash"},
      {"not kept", false, {"pause", "keep", "resume"}, "all"},
  };
  for (const auto& c : cases) {
    // Each case needs a root that still stands on "all", and a console without hooks from the case
    // before.
    testkit::ComponentWorld fresh;
    std::vector<std::string> calls;
    auto console = OzzleAPI::setupConsole(*fresh.root, {._buttons = "quit",
                                                        ._onPause = [&] { calls.push_back("pause"); },
                                                        ._onResume = [&] { calls.push_back("resume"); },
                                                        ._onQuit = [&] { calls.push_back("quit"); },
                                                        ._onKeep =
                                                            [&] {
                                                              calls.push_back("keep");
                                                              return c.kept;
                                                            }});
    console->pause();
    auto window = console->pauseWindow();
    ASSERT_TRUE(window) << c.name;
    // The keep hook adds a fourth button to the usual three, and it is placed third, before the
    // one for more games.
    ASSERT_EQ(window->buttonClips().size(), 4u) << c.name;
    fresh.ticks(3);
    fresh.click(*window->buttonClips()[2]);  // after resume and quit
    EXPECT_EQ(calls, c.calls) << c.name;
    EXPECT_EQ(fresh.root->currentFrameLabel(), c.label) << c.name;
    EXPECT_FALSE(fresh.api()._pauseOn) << c.name;
    // The failure window appears exactly when the hook returned false.
    EXPECT_EQ(console->failureWindow() != nullptr, !c.kept) << c.name;
  }
  // Without the hook the window is as it always was: resume, quit, play more games.
  auto console = setup({._buttons = "quit"});
  // This console is on the fixture's own world, which no keep hook has reached.
  console->pause();
  ASSERT_TRUE(console->pauseWindow());
  EXPECT_EQ(console->pauseWindow()->buttonClips().size(), 3u);
}

TEST_F(ConsoleTest, ADoubleClickOnQuitOpensOneWindowAndOneResumeClosesIt) {
  int pauses = 0;
  auto console = setup({._buttons = "quit", ._onPause = [&] { ++pauses; }});
  // The second click comes 33 ms later, while the new window is still hidden.
  press(*console, "quit");
  // Each press ticks once, so this click arrives when the window exists but the toolbar can still
  // be hit.
  press(*console, "quit");
  // Skips closed windows, because here the question is how many the player still has to deal with.
  auto windows = [&] {
    int n = 0;
    for (const auto& c : world.root->children())
      if (auto w = std::dynamic_pointer_cast<Window>(c); w && !w->closed()) ++n;
    return n;
  };
  EXPECT_EQ(windows(), 1);
  EXPECT_EQ(pauses, 1);
  world.ticks(3);
  auto window = console->pauseWindow();
  ASSERT_TRUE(window);
  world.click(*window->buttonClips()[0]);  // resume
  // If a second window had opened beneath the first, one resume would leave it standing.
  EXPECT_EQ(windows(), 0);
  EXPECT_FALSE(world.api()._pauseOn);
}

TEST_F(ConsoleTest, PlayMoreGamesWithoutAQuitHookOnlyClosesTheWindow) {
  auto console = setup({._buttons = "pause"});
  press(*console, "pause");
  auto window = console->pauseWindow();
  ASSERT_TRUE(window);
  world.ticks(3);
  // The third button is the one for more games. Without a quit hook the root stays on "all" and
  // the game is no longer paused.
  world.click(*window->buttonClips()[2]);
  EXPECT_TRUE(window->closed());
  EXPECT_EQ(world.root->currentFrameLabel(), "all");
  EXPECT_FALSE(world.api()._pauseOn);
}

TEST_F(ConsoleTest, SocialButtonWithoutALinkForTheLanguage) {
  auto console = setup({._buttons = "fb"});
  press(*console, "fb");
  // Checked before the language changes, since the trace keeps its lines and the message from the
  // second press would stay in it.
  EXPECT_FALSE(rt::traceContains("No Facebook links defined in GameSettings"));
  // The toolbar is not dressed again after this, so the link must be looked up at the click and
  // not when the button is made.
  world.api().setLanguage("pt");
  press(*console, "fb");
  EXPECT_TRUE(rt::traceContains("No Facebook links defined in GameSettings"));
}

}  // namespace
