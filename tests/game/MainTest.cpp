/*
 * Plays the whole game from its root object: menu, client choice, scenes, quitting, saving hooks
 * and the phone's signals. The Game fixture builds a stage with the root on it, and most tests
 * then press Play and drive the engine by calls or by queued pointer events. Queued events are
 * delivered by a tick, so a check that depends on input must come after one. State is read from
 * the root's frame label, its console's buttons and the music channel.
 */
#include <optional>

#include "EngineFixture.h"
#include "game/Main.h"
#include "kit/components/Button.h"
#include "kit/components/Console.h"
#include "kit/components/Window.h"
#include "mobile/AneGlobal.h"
#include "mobile/android/NE.h"
#include "runtime/device/Device.h"
#include "runtime/display/ConfettiBurst.h"
#include "runtime/display/Runtime.h"
#include "runtime/display/TextField.h"
#include "runtime/media/Sound.h"
#include "runtime/render/BitmapDraw.h"

namespace {

struct Game {
  std::shared_ptr<rt::Stage> stage = rt::Stage::create();
  std::shared_ptr<Main> root;
  // The order matters: the device profile is chosen before the stage is attached to it, and the
  // art and classes are loaded before the root is created by its symbol name. An unknown device
  // name has no profile to dereference, so callers must pass a known one.
  explicit Game(const char* language = "en", bool skipSelection = true, const char* device = nullptr) {
    rt::setTraceToStderr(false);
    if (device) rt::Device::current().useSimulatedPhone(*rt::findSimulatedProfile(device));
    rt::Device::current().attachStage(stage);
    testgame::loadGameArt();
    Main::registerClasses();
    root = std::dynamic_pointer_cast<Main>(rt::symbols().create("Main"));
    // With selection skipped, Play goes straight to the "play" frame with client 1; otherwise it
    // stops at "preplay".
    root->_skipSelection = skipSelection;
    stage->addChild(root);
    if (std::string(language) != "en") root->_ozzleAPI->setLanguage(language);
  }
  void tick(int n = 1) {
    for (int i = 0; i < n; ++i) stage->tick();
  }
  // Names come in button order, and the comparisons depend on that order. Without a console the
  // list is empty.
  std::vector<std::string> toolbar() const {
    std::vector<std::string> names;
    if (auto console = root->child<Console>("_console"))
      for (const auto& b : console->buttons()) names.push_back(b->name());
    return names;
  }
  // Looks among the running loops, so the result is null when the music is not one of them.
  std::shared_ptr<rt::SoundChannel> music() const {
    for (const auto& rec : root->_ozzleAPI->_loops)
      if (rec->_settings->_soundID == "s_music") return rec->_channel;
    return nullptr;
  }
  // Move, press and release are delivered in one tick as a full click. The point is in stage
  // coordinates and has to lie on the Play button.
  void pressPlay() {
    stage->queuePointerMove(610, 340);
    stage->queuePointerDown(610, 340);
    stage->queuePointerUp(610, 340);
    tick();
  }
};

}  // namespace

TEST(Main, StartsOnTheMainMenuWithTheSoundSwitchAndPlayStartsSophie) {
  Game g;
  EXPECT_EQ(g.root->currentLabel(), "all");
  EXPECT_EQ(g.toolbar(), std::vector<std::string>{"sound"});
  ASSERT_TRUE(g.music());
  EXPECT_DOUBLE_EQ(g.music()->volume(), 1);
  g.pressPlay();
  EXPECT_EQ(g.root->currentLabel(), "play");
  auto engine = g.root->gameEngine();
  ASSERT_TRUE(engine);
  EXPECT_EQ(engine->clientId(), 1);
  // The music drops to half during play; the quit test checks that it returns to 1 on the menu.
  EXPECT_DOUBLE_EQ(g.music()->volume(), 0.5);
  EXPECT_EQ(g.toolbar(), (std::vector<std::string>{"save", "print", "sound", "quit", "fb"}));
}

TEST(Main, ClientChoiceShowsTheNamesOfTheLanguage) {
  struct Case {
    const char* language;
    const char* first;
  } cases[] = {{"en", "Sophie"}, {"ro", "Sofia"}};
  for (const auto& c : cases) {
    Game g(c.language, false);
    g.pressPlay();
    EXPECT_EQ(g.root->currentLabel(), "preplay");
    EXPECT_EQ(g.root->child<rt::TextField>("_clientName1")->text(), c.first);
    EXPECT_EQ(g.root->child<rt::TextField>("_clientName2")->text(), "Pug");
    // The choices on this frame are engines themselves, and choosing one is a direct call here
    // rather than a click.
    auto pug = g.root->child<HairEngine>("_clientSelect2");
    ASSERT_TRUE(pug);
    pug->selectClient();
    EXPECT_EQ(g.root->currentLabel(), "play");
    EXPECT_EQ(g.root->gameEngine()->clientId(), 2);
  }
}

TEST(Main, QuitReturnsToTheMenuAndTheNextPlayIsFresh) {
  Game g;
  g.pressPlay();
  auto first = g.root->gameEngine();
  // Marks the old hair with a length of 3, so a longer first strand later proves that the hair was
  // built anew.
  first->hairsData().front()->_length = 3;
  g.root->onQuit();
  EXPECT_EQ(g.root->currentLabel(), "all");
  EXPECT_FALSE(g.root->_selectedClient);
  EXPECT_DOUBLE_EQ(g.music()->volume(), 1);
  g.tick(2);
  EXPECT_EQ(g.toolbar(), std::vector<std::string>{"sound"});
  g.pressPlay();
  auto second = g.root->gameEngine();
  ASSERT_TRUE(second);
  // The first engine is still held here, so its address cannot be reused and the comparison means
  // something.
  EXPECT_NE(second, first);
  EXPECT_GT(second->hairsData().front()->_length, 3);
}

TEST(Main, SoundSwitchedOffStaysOffAfterQuitting) {
  Game g;
  g.pressPlay();
  OzzleAPI::toggleSound(*g.root);
  g.root->onQuit();
  EXPECT_FALSE(g.root->_ozzleAPI->_soundOn);
  // Quitting otherwise brings the music back to 1, so 0 shows that the player's switch wins.
  EXPECT_DOUBLE_EQ(g.music()->volume(), 0);
}

TEST(Main, OutputHooksLayTheWatermarkAndHideTheControls) {
  for (const char* language : {"en", "ro"}) {
    Game g(language);
    g.pressPlay();
    auto engine = g.root->gameEngine();
    engine->gotoNextScene();
    engine->gotoNextScene();  // scene 3: the hint and the button container are there too
    g.root->onOutput();
    auto mark = engine->child<rt::MovieClip>("_watermark");
    ASSERT_TRUE(mark);
    // The last child is drawn on top, so the watermark lies over everything else in the picture.
    EXPECT_EQ(engine->getChildIndex(mark.get()), engine->numChildren() - 1);
    EXPECT_EQ(mark->child<rt::MovieClip>("_inside")->currentLabel(), std::string(language) == "ro" ? "ro" : "");
    for (const char* name :
         {"_toolCursor", "_backBtn", "_exitBtn", "logoQV", "_btnContainer", "showSavePrint", "_editorConsole"}) {
      // Existence is asserted first, because the next line dereferences the child.
      ASSERT_TRUE(engine->getChildByName(name)) << name;
      EXPECT_FALSE(engine->getChildByName(name)->visible()) << name;
    }
    // Ending the output must undo both changes: the mark goes and each hidden control comes back.
    g.root->onEndOutput();
    EXPECT_FALSE(engine->getChildByName("_watermark"));
    for (const char* name :
         {"_toolCursor", "_backBtn", "_exitBtn", "logoQV", "_btnContainer", "showSavePrint", "_editorConsole"})
      EXPECT_TRUE(engine->getChildByName(name)->visible()) << name;
  }
}

TEST(Main, GameOverSceneHasNoQuitButton) {
  Game g;
  g.pressPlay();
  auto engine = g.root->gameEngine();
  engine->gotoNextScene();
  // Play starts in scene 1, so two steps lead to scene 3, whose toolbar lacks "quit".
  engine->gotoNextScene();
  EXPECT_EQ(g.toolbar(), (std::vector<std::string>{"save", "print", "sound", "fb"}));
  engine->gotoPrevScene();
  EXPECT_EQ(g.toolbar(), (std::vector<std::string>{"save", "print", "sound", "quit", "fb"}));
}

TEST(Main, GoingBackFromTheGameOverSceneLeavesItsButtonBehind) {
  Game g;
  g.pressPlay();
  auto engine = g.root->gameEngine();
  engine->gotoNextScene();
  engine->gotoNextScene();
  ASSERT_TRUE(engine->getChildByName("_btnContainer"));
  engine->gotoPrevScene();
  EXPECT_FALSE(engine->getChildByName("_btnContainer"));
  engine->gotoNextScene();
  auto container = engine->child<rt::DisplayObjectContainer>("_btnContainer");
  ASSERT_TRUE(container);
  // A button left over from the first visit would make this 2.
  EXPECT_EQ(container->numChildren(), 1);
}

TEST(Main, QuittingLeavesNoEngineBehindAndNothingOfItTicks) {
  Game g;
  g.pressPlay();
  auto engine = g.root->gameEngine();
  ASSERT_TRUE(engine);
  for (const auto& c : engine->children())
    if (auto p = std::dynamic_pointer_cast<PaletteClip>(c); p && p->_type == "scissors") engine->selectTool(p);
  // A cut, so that pieces are falling when the player quits.
  auto hairs = engine->clientsLayer("_hairsContainer");
  std::vector<rt::Point> path;
  // The path is laid out in the hair layer's coordinates and converted, because pointer events
  // take stage coordinates. Steps of 25 from -320 give 26 points, the last at 305.
  for (double x = -320; x <= 320; x += 25) path.push_back(hairs->localToGlobal({x, 200}));
  g.stage->queuePointerMove(path.front().x, path.front().y);
  g.stage->queuePointerDown(path.front().x, path.front().y);
  g.tick();
  for (const auto& p : path) {
    // One move per tick lets the engine see each point of the drag rather than just its end.
    g.stage->queuePointerMove(p.x, p.y);
    g.tick();
  }
  g.stage->queuePointerUp(path.back().x, path.back().y);
  g.tick();
  auto effects = engine->clientsLayer("_effectsContainer");
  ASSERT_GT(effects->numChildren(), 0);
  auto piece = effects->getChildAt(0);
  // A piece of hair is in the effects layer by now; its height is noted after one more tick, as
  // the value it must keep after quitting.
  g.tick();
  const double y = piece->y();

  // Watches the engine without owning it. The local pointer keeps it alive through the first
  // checks; once that is reset, expiry proves that nobody else held it, not even the piece still
  // held here.
  std::weak_ptr<HairEngine> weak = engine;
  g.root->onQuit();
  g.tick(3);
  // Held by someone else after quitting, the engine no longer runs: its piece stays put.
  EXPECT_FALSE(engine->stage());
  EXPECT_EQ(piece->y(), y);
  engine.reset();
  g.tick();
  EXPECT_TRUE(weak.expired());
}

TEST(Main, QuittingFromThePauseWindowLeavesOnePlayButton) {
  Game g;
  auto playButtons = [&] {
    int n = 0;
    // Adds 1 for each direct child of the root that is a button; buttons inside other containers
    // do not count.
    for (const auto& c : g.root->children()) n += std::dynamic_pointer_cast<Button>(c) != nullptr;
    return n;
  };
  // Several rounds, because a leak adds up: one surplus button per quit would give 2, 3 and 4.
  for (int quit = 0; quit < 3; ++quit) {
    g.pressPlay();
    ASSERT_EQ(g.root->currentLabel(), "play");
    auto console = g.root->child<Console>("_console");
    console->pause();
    // The window needs ticks to lay out its buttons, so the bounds below are read after them.
    g.tick(3);
    auto window = console->pauseWindow();
    ASSERT_TRUE(window);
    // The window's quit button: the toolbar's quit and the game's quit hook both go to "splash".
    rt::Rect r = window->buttonClips()[1]->getBounds(nullptr);
    g.stage->queuePointerMove(r.x + r.width / 2, r.y + r.height / 2);
    g.stage->queuePointerDown(r.x + r.width / 2, r.y + r.height / 2);
    g.stage->queuePointerUp(r.x + r.width / 2, r.y + r.height / 2);
    g.tick(2);
    EXPECT_EQ(g.root->currentLabel(), "all");
    EXPECT_EQ(playButtons(), 1) << "after quit " << quit + 1;
  }
}

TEST(Main, ThreeQuickTapsOnNextEndOnTheGameOverSceneWithTheLookIntact) {
  Game g;
  g.pressPlay();
  auto engine = g.root->gameEngine();
  ASSERT_TRUE(engine);
  engine->hairsData().front()->_length = 33;  // the look the player made
  // The button's place is taken once, in scene 1. Two taps lead to scene 3, and the third lands on
  // the same spot there, where it must neither leave the game nor start it again.
  rt::Rect r = engine->getChildByName("_nextBtn")->getBounds(nullptr);
  const double x = r.x + r.width / 2, y = r.y + r.height / 2;
  // A tap a tick, as fast as a finger goes: press, release, press, release, ...
  for (int tap = 0; tap < 3; ++tap) {
    g.stage->queuePointerMove(x, y);
    g.stage->queuePointerDown(x, y);
    g.tick();
    g.stage->queuePointerUp(x, y);
    g.tick();
  }
  // Leaves time for anything the last tap set off to show itself.
  g.tick(5);
  EXPECT_EQ(g.root->currentLabel(), "play");
  ASSERT_EQ(g.root->gameEngine(), engine);
  EXPECT_EQ(engine->currentScene(), 3);
  // The length of 33 set above survives only if the hair was not rebuilt on the way.
  EXPECT_EQ(engine->hairsData().front()->_length, 33);
}

TEST(Main, EveryButtonOfEveryScreenLiesInsideTheStage) {
  Game g;
  auto inside = [&](const char* screen) {
    // A std::function, because the lambda has to call itself to go down the tree.
    std::function<void(const rt::DisplayObject&)> walk = [&](const rt::DisplayObject& o) {
      const bool button = dynamic_cast<const Button*>(&o) || o.buttonMode();
      // Counts both the kit's buttons and any other object in button mode.
      if (button && o.visible()) {
        // Bounds without a target are in stage coordinates, and the stage is 720 by 480: a button
        // at x 700 that is 30 wide ends at 730 and fails.
        const rt::Rect b = o.getBounds(nullptr);
        EXPECT_GE(b.x, 0) << screen << " " << o.name();
        EXPECT_GE(b.y, 0) << screen << " " << o.name();
        EXPECT_LE(b.right(), 720) << screen << " " << o.name();
        EXPECT_LE(b.bottom(), 480) << screen << " " << o.name();
      }
      // Children are visited even when the object itself is hidden or is no button.
      if (auto c = dynamic_cast<const rt::DisplayObjectContainer*>(&o))
        for (const auto& kid : c->children()) walk(*kid);
    };
    walk(*g.root);
  };
  inside("menu");
  g.pressPlay();
  // Gives the new screen a few ticks to settle before it is measured.
  g.tick(3);
  inside("scene 1");
  auto engine = g.root->gameEngine();
  engine->gotoNextScene();
  g.tick(3);
  inside("scene 2");
  engine->gotoNextScene();
  g.tick(3);
  inside("scene 3");
}

namespace {
// Depth-first search that returns the first burst found, or null. The container check comes first
// because it is what makes the static cast valid.
std::shared_ptr<rt::ConfettiBurst> findBurst(const rt::DisplayObject& o) {
  if (!o.isContainer()) return nullptr;
  for (const auto& c : static_cast<const rt::DisplayObjectContainer&>(o).children()) {
    if (auto b = std::dynamic_pointer_cast<rt::ConfettiBurst>(c)) return b;
    if (auto b = findBurst(*c)) return b;
  }
  return nullptr;
}
// Draws the engine alone on white and samples every second pixel both ways, 360 by 240 or 86400
// values. A difference confined to the skipped pixels would go unnoticed.
std::vector<uint32_t> savedPicture(const HairEngine& engine) {
  rt::BitmapData picture(720, 480, false, 0xFFFFFFFF);
  rt::drawIntoBitmap(picture, engine);
  std::vector<uint32_t> px;
  for (int y = 0; y < 480; y += 2)
    for (int x = 0; x < 720; x += 2) px.push_back(picture.getPixel32(x, y));
  return px;
}
}  // namespace

TEST(Main, TheFinishedLookIsCelebratedOverThePictureNotInIt) {
  Game g;
  g.pressPlay();
  auto engine = g.root->gameEngine();
  engine->gotoNextScene();
  // Clears the list of started sounds, so the happy voice found below must have started with the
  // last scene.
  rt::sounds().forgetStartedChannels();
  engine->gotoNextScene();
  g.tick(10);
  EXPECT_EQ(engine->currentMood(), "happy");
  const auto& started = rt::sounds().startedIds();
  EXPECT_NE(std::find(started.begin(), started.end(), "s_client1_happy1"), started.end());
  auto burst = findBurst(*g.stage);
  ASSERT_TRUE(burst);
  // The confetti has spread by now, so the comparison below is not made against an empty burst.
  EXPECT_GT(burst->getBounds(g.stage.get()).width, 100);
  // What the save and the print draw is the same with the burst as without it.
  const auto during = savedPicture(*engine);
  // No tick runs between the two pictures, so the burst is the only thing that changes. The local
  // pointer keeps it alive to be put back.
  burst->parent()->removeChild(burst.get());
  EXPECT_EQ(during, savedPicture(*engine));
  g.root->addChild(burst);
  // The burst has to end and leave the tree by itself; these ticks come on top of the ten above.
  g.tick(60);
  EXPECT_FALSE(findBurst(*g.stage)) << "the burst lasts about two seconds";
}

TEST(Main, StartsThePhoneBannerFirstAsTheDeviceCalls) {
  struct Case {
    const char* device;
    const char* platform;
    std::optional<rt::AdRect> shown;
    bool desktopMessage;
  } cases[] = {{nullptr, AneGlobal::TYPE_ADMOB, std::nullopt, false},
               {"windows", AneGlobal::TYPE_ADMOB, rt::AdRect{0, 0, 192, 30}, true},
               {"android-xhdpi", AneGlobal::TYPE_ADMOB, rt::AdRect{0, 0, 640, 100}, false},
               {"ipad", AneGlobal::TYPE_ADSMOGO, rt::AdRect{0, 0, 728, 90}, false}};
  for (auto& c : cases) {
    // Each case gets its own runtime, declared before the game so that it outlives it.
    rt::Runtime runtime;
    Game g("en", true, c.device);
    EXPECT_EQ(AneGlobal::getIns().adPlatform(), c.platform) << (c.device ? c.device : "desktop");
    // An empty optional means that no banner is shown, as on the plain desktop; otherwise position
    // and size must match exactly.
    EXPECT_EQ(rt::Device::current().shownBanner(), c.shown) << (c.device ? c.device : "desktop");
    EXPECT_EQ(rt::traceContains(AneGlobal::DESKTOP_MESSAGE), c.desktopMessage);
    EXPECT_FALSE(AneGlobal::getIns().overlayShown());
  }
}

TEST(Main, BackgroundSilencesTheMixAndComingBackKeepsThePlayersSoundSwitch) {
  Game g;
  g.pressPlay();
  // The player's switch is off before the app goes to the background, so the test can tell it from
  // the master volume.
  OzzleAPI::toggleSound(*g.root);
  g.stage->queueActivation(false);
  g.tick();
  EXPECT_TRUE(NE::getIns().gamePaused);
  EXPECT_EQ(rt::Audio::masterVolume(), 0);
  EXPECT_EQ(g.root->currentLabel(), "play") << "the game goes on underneath";
  g.stage->queueActivation(true);
  g.tick();
  // Returning restores the master volume only; the music channel stays at 0 because the player's
  // switch is still off.
  EXPECT_EQ(rt::Audio::masterVolume(), 1);
  EXPECT_FALSE(g.root->_ozzleAPI->_soundOn);
  EXPECT_DOUBLE_EQ(g.music()->volume(), 0);
}
