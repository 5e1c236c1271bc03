/*
 * Runs one client's hair play, from its arrival on the stage through scenes, palettes, strokes,
 * hints and undo. The same class serves as a preview, which reacts to hovering and to the press
 * that picks its client. In play, a press on the hit area starts a stroke and a release anywhere
 * on the stage ends it; the current tool's ToolDef row decides which operations and sounds run at
 * each end. In the first scene, a snapshot taken at the press is what undo goes back to.
 * initialization() has to come first, as it makes the tuning data that the scenes and palettes
 * read.
 */
#include "game/HairEngine.h"

#include <algorithm>
#include <stdexcept>

#include "game/ClipBehaviours.h"
#include "game/GameRoot.h"
#include "kit/LanguageBook.h"
#include "kit/OzzleAPI.h"
#include "kit/utils/DashedLine.h"
#include "kit/utils/ImageUtils.h"
#include "runtime/display/Random.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/display/Trace.h"

namespace {

constexpr double TOOL_LOCK_MS = 500;
constexpr double CURSOR_SCALE = 0.3;
// Sets the cursor's artwork off from the pointer: with the pointer at (100, 100) it stands at
// (115, 120).
const rt::Point CURSOR_OFFSET{15, 20};

// A null parent, or one that cannot hold children, gives null, so lookups can be nested without a
// test at each level.
template <class T = rt::MovieClip>
std::shared_ptr<T> childOf(const rt::DisplayObject* parent, const char* name) {
  auto c = dynamic_cast<const rt::DisplayObjectContainer*>(parent);
  return c ? c->child<T>(name) : nullptr;
}

// Turns off the children of a container as well, since they would otherwise still take the pointer
// themselves. Null is accepted, so the result of a lookup can be passed straight in.
void makeInert(rt::DisplayObject* o) {
  if (!o) return;
  o->setMouseEnabled(false);
  if (auto c = dynamic_cast<rt::DisplayObjectContainer*>(o)) c->setMouseChildren(false);
}

/// A palette clip behaves as one button: hand pointer, children inert.
void makeButton(rt::DisplayObjectContainer& clip) {
  clip.setButtonMode(true);
  clip.setUseHandCursor(true);
  clip.setMouseChildren(false);
}

}  // namespace

std::map<std::string, std::string> PaletteClip::dumpFields() const {
  std::map<std::string, std::string> f{{"_type", _type}};
  if (!_color.empty()) f["_color"] = _color;
  return f;
}

// Start-up waits for the stage, because initialization() needs the root above the engine and the
// name the clip was given.
HairEngine::HairEngine() {
  setClassName("HairEngine");
  addEventListener(rt::EventType::ADDED_TO_STAGE, this, &HairEngine::onAdded);
  addEventListener(rt::EventType::REMOVED_FROM_STAGE, this, &HairEngine::onRemoved);
}

HairEngine::~HairEngine() = default;

// Holds the timeline still; frames are changed by the explicit jumps to "preview" and the scene
// labels.
void HairEngine::constructed() { stop(); }

// Three symbols share the PaletteClip class, so the palette code tells tools, dyes and dress-up
// items apart by className().
void HairEngine::registerClasses() {
  auto& lib = rt::symbols();
  lib.registerClass<HairEngine>("HairEngine");
  for (const char* name : {"Tool", "ToolColor", "DressupTool"}) lib.registerClass<PaletteClip>(name);
  ClipBehaviours::registerClasses();
}

// One row per tool, where a member left out takes ToolDef's default. The press and release
// handlers read these rows instead of testing tool names, so a tool's behaviour is changed here.
// For example, the scissors' {"s_scissors", 5} plays that sound at release with a version count of
// 5.
const std::vector<ToolDef>& HairEngine::toolDefs() {
  // Static, because _currentTool keeps a pointer into this list and toolDef() returns references
  // to its rows.
  static const std::vector<ToolDef> defs{
      {._name = "none", ._init = &HairEngine::pickToolsHint},
      {._name = "scissors",
       ._init = &HairEngine::initCutters,
       ._release = &HairEngine::useCutters,
       ._end = &HairEngine::endCutters,
       ._releaseSound = {"s_scissors", 5},
       ._moods = &TuningData::MOODS_SCISSORS_COMB,
       ._moodSpeed = 2,
       ._dragHint = &HairEngine::_scissorsHintEnabled,
       ._cutsAtRelease = true},
      {._name = "trimmer",
       ._init = &HairEngine::initCutters,
       ._end = &HairEngine::endCutters,
       ._pressSound = {"s_trimmer_start"},
       ._loopSound = {"s_trimmer_loop"},
       ._releaseSound = {"s_trimmer_end"},
       ._moods = &TuningData::MOODS_TRIMMER,
       ._cutsAsItGoes = true},
      {._name = "comb",
       ._init = &HairEngine::initComb,
       ._end = &HairEngine::endComb,
       ._moods = &TuningData::MOODS_SCISSORS_COMB,
       ._moodSpeed = 2,
       ._dragHint = &HairEngine::_combHintEnabled},
      {._name = "blower",
       ._init = &HairEngine::initBlower,
       ._end = &HairEngine::endBlower,
       ._loopSound = {"s_blower_loop"},
       ._releaseSound = {"s_blower_end"},
       ._pressMood = "blower",
       ._watchesStroke = false,
       ._releaseMood = &HairEngine::reactAfterBlower},
      {._name = "grower",
       ._init = &HairEngine::initGrower,
       ._end = &HairEngine::endGrower,
       ._moods = &TuningData::MOODS_GROWER},
      {._name = "curler",
       ._init = &HairEngine::initCurler,
       ._end = &HairEngine::endCurler,
       ._moods = &TuningData::MOODS_STYLE_NORMAL},
      {._name = "straightener",
       ._init = &HairEngine::initStraightener,
       ._end = &HairEngine::endStraightener,
       ._moods = &TuningData::MOODS_STYLE_NORMAL},
      {._name = "color",
       ._init = &HairEngine::initColor,
       ._end = &HairEngine::endColor,
       ._pressSound = {"s_color_start"},
       ._loopSound = {"s_color_loop", 2},
       ._moods = &TuningData::MOODS_COLOR,
       ._knocksRibbonsOff = false},
      {._name = "sparkler",
       ._init = &HairEngine::initStampTool,
       ._end = &HairEngine::endStampTool,
       ._knocksRibbonsOff = false},
      {._name = "cleaner", ._init = &HairEngine::initCleaner, ._end = &HairEngine::endCleaner},
      {._name = "ribbons",
       ._init = &HairEngine::useRibbons,
       ._watchesStroke = false,
       ._releaseMood = &HairEngine::reactToRibbon,
       ._knocksRibbonsOff = false,
       ._makesUndoStep = false,
       ._showsDesign = true},
  };
  return defs;
}

// An unknown name throws, so a tool named in the tuning data needs a row before initTools() hands
// it to a clip.
const ToolDef& HairEngine::toolDef(const std::string& name) {
  for (const auto& d : toolDefs())
    if (d._name == name) return d;
  throw std::invalid_argument("HairEngine: no tool named \"" + name + "\"");
}

std::map<std::string, std::string> HairEngine::dumpFields() const {
  return {{"_currentScene", std::to_string(_currentScene)},
          {"_currentTool", currentTool()},
          {"_currentMood", _currentMood},
          {"_undoStates", std::to_string(_undoBuffer.size())},
          {"_clientId", std::to_string(_clientId)}};
}

// --- the artwork ------------------------------------------------------------------------------

std::shared_ptr<rt::MovieClip> HairEngine::clients() const { return child<rt::MovieClip>("_clients"); }

// Throws where clients() and clientFigure() would give null, because callers such as headPointer()
// use the layer without a test.
std::shared_ptr<rt::DisplayObjectContainer> HairEngine::clientsLayer(const char* name) const {
  auto c = clients();
  auto layer = c ? c->child<rt::DisplayObjectContainer>(name) : nullptr;
  if (!layer) throw std::runtime_error(std::string("HairEngine: the artwork has no _clients.") + name);
  return layer;
}

std::shared_ptr<rt::MovieClip> HairEngine::clientFigure() const {
  auto c = clients();
  return c ? c->child<rt::MovieClip>("_client") : nullptr;
}

// Converts the stage's pointer position into the space of _hairsContainer. With no stage, the
// stage point (0, 0) is converted instead.
rt::Point HairEngine::headPointer() const {
  auto hairs = clientsLayer("_hairsContainer");
  const rt::Stage* s = stage();
  return hairs->globalToLocal({s ? s->mouseX() : 0, s ? s->mouseY() : 0});
}

// --- start-up ---------------------------------------------------------------------------------

void HairEngine::onAdded(rt::Event& e) {
  // Reacts to the engine's own arrival alone, and the flag lets start-up happen once, however
  // often the engine is put on a stage.
  if (e.target.get() != this || _initialised) return;
  _initialised = true;
  initialization();
}

void HairEngine::onRemoved(rt::Event& e) {
  if (e.target.get() != this) return;
  // The stage-wide release handler must not outlive the engine's time on the stage.
  if (_listeningStage) _listeningStage->removeEventListener(rt::EventType::MOUSE_UP, this, &HairEngine::onStageUp);
  _listeningStage = nullptr;
  removeListeners();
  // Off the stage nothing of the engine may run: a piece still falling would count down
  // for a screen that is gone.
  removeAllEventListeners(rt::EventType::ENTER_FRAME);
}

// The client number is settled first, because the figure's frame, the tuning data and the first
// mood all follow from it. A preview returns halfway, so it gets no hit area, no stage-wide
// release handler and no scene.
void HairEngine::initialization() {
  auto rootMC = std::dynamic_pointer_cast<GameRoot>(root());
  _rootMC = rootMC;
  if (auto* api = KitRoot::api(*this)) _langObj = api->_book;
  if (isPlayRole()) {
    if (rootMC) {
      // The root holds this as a weak_ptr, so the field does not keep the engine alive.
      // showHint()'s timer later compares it with its own engine.
      rootMC->_gameEngine = std::static_pointer_cast<HairEngine>(shared_from_this());
      _clientId = rootMC->_selectedClient.value_or(1);
    }
  } else {
    // A preview reads its client from its instance name: "_clientSelect2" gives 2. Another name
    // gives 1, and so does a bare "_clientSelect", where std::stoi throws on the empty rest.
    std::string n = name();
    const std::string prefix = "_clientSelect";
    try {
      _clientId = n.rfind(prefix, 0) == 0 ? std::stoi(n.substr(prefix.size())) : 1;
    } catch (...) {
      _clientId = 1;
    }
  }
  if (auto c = clients()) c->gotoAndStop("client" + std::to_string(_clientId));
  _t = std::make_unique<TuningData>(_clientId);
  _currentToolColor = _t->INITIAL_HAIR_COLOR;
  setMood(_t->INITIAL_MOOD, true);
  // Has to run before the _hairStyleEditor clip is removed, below or in setupScene(), since the
  // starting style may be read from that clip.
  handleEditor();

  if (!isPlayRole()) {
    gotoAndStop("preview");
    initHairs();
    if (auto c = clients(); c && c->getChildByName("_hairStyleEditor"))
      c->removeChild(c->getChildByName("_hairStyleEditor"));
    // The whole preview acts as one button, so its children are kept from taking the pointer.
    setButtonMode(true);
    setUseHandCursor(true);
    setMouseChildren(false);
    addEventListener(rt::EventType::ROLL_OVER, this, &HairEngine::onPreviewOver);
    addEventListener(rt::EventType::ROLL_OUT, this, &HairEngine::onPreviewOut);
    addEventListener(rt::EventType::MOUSE_DOWN, this, &HairEngine::onPreviewDown);
    return;
  }

  initHairs();
  if (auto hit = find("_hitArea")) hit->addEventListener(rt::EventType::MOUSE_DOWN, this, &HairEngine::onHitAreaDown);
  if (stage()) {
    // The stage is remembered so that onRemoved() can take the handler off the same one it was
    // added to.
    _listeningStage = stage();
    _listeningStage->addEventListener(rt::EventType::MOUSE_UP, this, &HairEngine::onStageUp);
  }
  addEventListener(rt::EventType::MOUSE_MOVE, this, &HairEngine::onPointerMove);
  _undoBuffer.clear();
  // The empty direction stands for the first entry: neither the "next" nor the "prev" steps are
  // run.
  setupScene("");
}

// Outside edit mode this removes the console and stops there. In edit mode it wires the trace
// button and, when no starting style is given, reads one from the rows of the _hairStyleEditor
// clip; a row that does not parse is left out.
void HairEngine::handleEditor() {
  auto console = childOf<rt::DisplayObjectContainer>(this, "_editorConsole");
  if (!_t->EDIT_MODE) {
    if (console) removeChild(console);
    return;
  }
  if (console)
    if (auto btn = console->getChildByName("_traceBtn")) {
      btn->setButtonMode(true);
      btn->addEventListener(rt::EventType::MOUSE_DOWN, this, &HairEngine::onTraceDown);
    }
  if (_t->INITIAL_HAIR_STYLE.empty())
    if (auto editor = childOf<rt::DisplayObjectContainer>(clients().get(), "_hairStyleEditor"))
      for (const auto& row : _t->getClipStyle(*editor))
        if (auto parsed = TuningData::parseStyleRow(row)) _t->INITIAL_HAIR_STYLE.push_back(*parsed);
}

// Turns the strands as they are now into style text, and writes it both to the console's field,
// when there is one, and to the trace.
void HairEngine::onTraceDown(rt::Event&) {
  std::string line = TuningData::editorLine(_t->getHairObjectStyle(_hairsData));
  if (auto out = childOf<rt::TextField>(childOf<rt::DisplayObject>(this, "_editorConsole").get(), "_traceOutput"))
    out->appendText(line);
  rt::trace(line);
}

// --- preview role -----------------------------------------------------------------------------

void HairEngine::onPreviewOver(rt::Event&) { setMood(std::vector<std::string>{"smile", "smile", "happy"}, true); }
void HairEngine::onPreviewOut(rt::Event&) { setMood(std::vector<std::string>{"neutral", "neutral", "sad"}, true); }
void HairEngine::onPreviewDown(rt::Event&) { selectClient(); }

// The listener and the mouse are switched off before anything else, so a quick second press cannot
// pick the client again.
void HairEngine::selectClient() {
  removeEventListener(rt::EventType::MOUSE_DOWN, this, &HairEngine::onPreviewDown);
  setMouseEnabled(false);
  auto rootMC = _rootMC.lock();
  if (!rootMC) return;
  // Must be stored before the jump: the engine on the "play" frame reads it during its own
  // start-up.
  rootMC->_selectedClient = _clientId;
  rootMC->gotoAndStop("play");
}

// --- scenes -----------------------------------------------------------------------------------

void HairEngine::gotoNextScene() {
  // The counter moves first, since both the frame label and setupScene() read it: from 1 the jump
  // goes to "scene2". The range 1 to 3 is kept by which buttons setupScene() wires in each scene.
  ++_currentScene;
  gotoAndStop("scene" + std::to_string(_currentScene));
  // Follows the jump because it looks up the buttons and palette clips of the new frame by name.
  setupScene("next");
}

void HairEngine::gotoPrevScene() {
  --_currentScene;
  gotoAndStop("scene" + std::to_string(_currentScene));
  setupScene("prev");
}

// Prepares the frame just shown. The direction tells from which side it was entered, so that a
// step back can reverse what the step forward did: entering scene 2 by "next" calls
// initHairDraw(), and returning to scene 1 by "prev" calls removeHairDraw().
void HairEngine::setupScene(const std::string& direction) {
  // The scene steps act on the click, the release over the button pressed: a step on the
  // press put the next scene's button under a finger still down, and quick taps on Next
  // ran on past the game-over scene.
  auto wire = [this](const char* name, void (HairEngine::*handler)(rt::Event&),
                     const char* type = rt::EventType::CLICK) {
    // A button that the frame lacks is passed over, and the null result lets the caller skip its
    // own extra wiring.
    auto btn = childOf<rt::DisplayObjectContainer>(this, name);
    if (!btn) return btn;
    btn->setButtonMode(true);
    makeInert(btn->getChildByName("_ico").get());
    btn->addEventListener(type, this, handler);
    return btn;
  };
  if (_currentScene == 1) {
    // Undo acts on the press, unlike the scene steps, as it leaves the same button under the
    // finger.
    if (auto undoBtn = wire("_undoBtn", &HairEngine::onUndoDown, rt::EventType::MOUSE_DOWN))
      makeInert(undoBtn->getChildByName("_undoStates").get());
    updateUndoButton();
    wire("_nextBtn", &HairEngine::onNextDown);
    if (auto c = clients(); c && c->getChildByName("_hairStyleEditor"))
      c->removeChild(c->getChildByName("_hairStyleEditor"));
    initTools(_t->HAIR_TOOLS);
    if (direction == "prev") removeHairDraw();
  } else if (_currentScene == 2) {
    if (direction == "next") initHairDraw();
    // Reverses what scene 3 set up: its console, the hit area turned off and the body's "state2".
    if (direction == "prev") {
      if (auto rootMC = _rootMC.lock()) rootMC->setupGameConsole();
      if (auto hit = find("_hitArea")) hit->setMouseEnabled(true);
      if (auto body = childOf(clientFigure().get(), "_body")) body->gotoAndStop("state1");
    }
    initTools(_t->HAIR_TOOLS_2);
    initDressupTools(_t->DRESSUP_TOOLS);
    wire("_nextBtn", &HairEngine::onNextDown);
    wire("_backBtn", &HairEngine::onBackDown);
  } else if (_currentScene == 3) {
    if (auto rootMC = _rootMC.lock()) rootMC->setupEndConsole();
    if (auto container = childOf<rt::DisplayObjectContainer>(this, "_btnContainer")) {
      auto options = std::make_shared<ButtonOptions>();
      options->_label = _langObj ? _langObj->text("_playMoreGames") : std::string();
      options->_x = 1000;
      options->_y = 1000;
      options->_buttonAlign = "center";
      options->_function = [this](rt::Event& e) { onPlayMoreGames(e); };
      OzzleAPI::addButton(*container, options);
    }
    // With the hit area off no stroke can start from it here; the step back to scene 2 turns it on
    // again.
    if (auto hit = find("_hitArea")) hit->setMouseEnabled(false);
    wire("_exitBtn", &HairEngine::onExitDown);
    wire("_backBtn", &HairEngine::onBackDown);
    if (auto body = childOf(clientFigure().get(), "_body")) body->gotoAndStop("state2");
    if (_toolCursor) _toolCursor->gotoAndStop("none");
    // Set along with the cursor, so that the tool shown and the tool a stroke would use stay the
    // same.
    _currentTool = &toolDef("none");
    showHint("showSavePrint", 580, 40, 4);
    celebrate();
  }
}

void HairEngine::onUndoDown(rt::Event&) { undo(); }
void HairEngine::onNextDown(rt::Event&) { gotoNextScene(); }
void HairEngine::onBackDown(rt::Event&) { gotoPrevScene(); }
void HairEngine::onExitDown(rt::Event&) {
  if (auto rootMC = _rootMC.lock()) rootMC->onQuit();
}
void HairEngine::onPlayMoreGames(rt::Event&) {
  if (auto rootMC = _rootMC.lock()) OzzleAPI::addClick(*rootMC, "gameover");
}

// --- palettes ---------------------------------------------------------------------------------

void HairEngine::initTools(const std::vector<std::string>& names) {
  // Names and dyes are handed out in child order: the first "Tool" clip takes names[0], the first
  // "ToolColor" clip HAIR_COLORS[0]. A tool clip beyond the last name is passed over, while a
  // colour clip beyond the last dye still becomes a button, with an empty _color.
  size_t toolIndex = 0, colorIndex = 0;
  auto kids = children();
  for (const auto& kid : kids) {
    auto clip = std::dynamic_pointer_cast<PaletteClip>(kid);
    if (!clip) continue;
    if (clip->className() == "Tool") {
      if (toolIndex >= names.size()) continue;
      clip->_type = names[toolIndex++];
      auto inside = clip->child<rt::MovieClip>("_inside");
      if (inside) inside->gotoAndStop(clip->_type);
      makeButton(*clip);
      clip->addEventListener(rt::EventType::MOUSE_DOWN, this, &HairEngine::onPaletteDown);
      if (toolDef(clip->_type)._showsDesign && inside && inside->numChildren() > 0)
        if (auto design = std::dynamic_pointer_cast<rt::MovieClip>(inside->getChildAt(0))) {
          // Frames count from 1, hence the added 1. The choice is kept so that selectTool() can
          // show the same design on the cursor.
          _currentToolRibbon = static_cast<int>(rt::Random::pick(design->totalFrames())) + 1;
          design->gotoAndStop(_currentToolRibbon);
        }
    } else if (clip->className() == "ToolColor") {
      clip->_type = "color";
      if (colorIndex < _t->HAIR_COLORS.size()) {
        clip->_color = _t->HAIR_COLORS[colorIndex++];
        if (auto part = childOf<rt::DisplayObject>(clip->child<rt::DisplayObject>("_inside").get(), "_color"))
          ImageUtils::addColorTransform(part, clip->_color);
      }
      makeButton(*clip);
      clip->addEventListener(rt::EventType::MOUSE_DOWN, this, &HairEngine::onPaletteDown);
    }
  }
  // Made on the first call and kept through later scenes, which just put it back to "none" below.
  if (!_toolCursor) {
    _toolCursor = rt::symbols().create("ToolCursor");
    _toolCursor->setScale(CURSOR_SCALE);
    _toolCursor->setName("_toolCursor");
    // The cursor travels close to the pointer, so it must not take presses meant for the hit area
    // or a button.
    makeInert(_toolCursor.get());
    addChild(_toolCursor);
  }
  _toolCursor->gotoAndStop("none");
  // A press reads _currentTool without a null test, so it has to point at a row before the first
  // stroke.
  _currentTool = &toolDef("none");
}

void HairEngine::onPaletteDown(rt::Event& e) {
  if (auto clip = std::dynamic_pointer_cast<PaletteClip>(e.currentTarget)) selectTool(clip);
}

void HairEngine::selectTool(const std::shared_ptr<PaletteClip>& clip) {
  // A second finger (or a replay) picking a tool mid-stroke would end the stroke with
  // another tool's end operation: the scissors' dashed trail would stay on screen.
  if (clip == _currentToolRef || _lockTools || _inAction) return;
  // Closed here and opened again by the timer below: a pick 300 ms after this one is ignored,
  // while one after 600 ms can go through.
  _lockTools = true;
  if (_currentToolRef) _currentToolRef->gotoAndPlay("inactivate");
  _currentTool = &toolDef(clip->_type);
  if (_toolCursor) {
    // The tool's name doubles as the cursor's frame label, so a new tool needs a frame of that
    // name.
    _toolCursor->gotoAndStop(currentTool());
    if (_currentTool->_showsDesign && _toolCursor->numChildren() > 0)
      if (auto design = std::dynamic_pointer_cast<rt::MovieClip>(_toolCursor->getChildAt(0)))
        design->gotoAndStop(_currentToolRibbon);
  }
  if (!clip->_color.empty()) {
    _currentToolColor = clip->_color;
    if (_toolCursor)
      if (auto part = childOf<rt::DisplayObject>(_toolCursor->child<rt::DisplayObject>("_inside").get(), "_color"))
        ImageUtils::addColorTransform(part, _currentToolColor);
  } else {
    // A clip without a dye clears the colour, so one picked earlier does not stay set for another
    // tool.
    _currentToolColor.clear();
  }
  clip->gotoAndPlay("activate");
  _currentToolRef = clip;
  if (stage()) {
    // The timer holds a weak reference, so it neither keeps a removed engine alive nor touches one
    // that is gone.
    std::weak_ptr<HairEngine> self = std::static_pointer_cast<HairEngine>(shared_from_this());
    stage()->setTimeout(TOOL_LOCK_MS, [self] {
      if (auto e = self.lock()) e->_lockTools = false;
    });
  }
}

// Goes by child order like initTools(). Each name serves twice, as the button's frame label here
// and as the name of the clip under _clients that onPressDressupTool() changes.
void HairEngine::initDressupTools(const std::vector<std::string>& names) {
  size_t index = 0;
  auto kids = children();
  for (const auto& kid : kids) {
    auto clip = std::dynamic_pointer_cast<PaletteClip>(kid);
    if (!clip || clip->className() != "DressupTool" || index >= names.size()) continue;
    clip->_type = names[index++];
    clip->gotoAndStop(clip->_type);
    makeButton(*clip);
    clip->addEventListener(rt::EventType::MOUSE_DOWN, this, &HairEngine::onDressupDown);
  }
}

void HairEngine::onDressupDown(rt::Event& e) {
  if (auto clip = std::dynamic_pointer_cast<PaletteClip>(e.currentTarget)) onPressDressupTool(clip);
}

void HairEngine::onPressDressupTool(const std::shared_ptr<PaletteClip>& clip) {
  auto inside = clip->child<rt::MovieClip>("_inside");
  if (!inside) return;
  // The button runs one frame behind the client's clip. With three frames in the button, a press
  // at frame 1 shows frame 2 on the client and moves the button to 2; a press at frame 3 shows
  // frame 4 and takes the button back to 1. Presses thus never ask for the client's frame 1, which
  // is left for the look before the first press.
  int k = inside->currentFrame();
  if (auto place = childOf(clients().get(), clip->_type.c_str())) place->gotoAndStop(k + 1);
  inside->gotoAndStop(k >= inside->totalFrames() ? 1 : k + 1);
}

// --- strokes ----------------------------------------------------------------------------------

void HairEngine::onHitAreaDown(rt::Event&) { eventMouseDown(); }
void HairEngine::onStageUp(rt::Event&) { eventMouseUp(); }

void HairEngine::onPointerMove(rt::Event&) {
  if (!_toolCursor || !stage()) return;
  // The stage position plus the offset, taken as engine coordinates.
  _toolCursor->setPosition(stage()->mouseX() + CURSOR_OFFSET.x, stage()->mouseY() + CURSOR_OFFSET.y);
}

// The kit's sound calls go through the root, so this and stopToolSound() do nothing once it is
// gone. _loop keeps its default unless a loop is asked for.
void HairEngine::playToolSound(const std::string& id, bool loop, std::optional<int> versions) {
  auto rootMC = _rootMC.lock();
  if (!rootMC) return;
  auto o = std::make_shared<SoundOptions>();
  o->_soundID = id;
  if (loop) o->_loop = true;
  o->_versions = versions;
  OzzleAPI::playSound(*rootMC, o);
}

void HairEngine::stopToolSound(const std::string& id) {
  auto rootMC = _rootMC.lock();
  if (!rootMC) return;
  SoundOptions o;
  o._soundID = id;
  OzzleAPI::stopSound(*rootMC, o);
}

void HairEngine::eventMouseDown() {
  // A press during a stroke is ignored, so a second finger cannot start the tool again or add
  // another snapshot.
  if (_inAction) return;
  _inAction = true;
  const ToolDef& tool = *_currentTool;
  // Comes before the tool's init operation, so that the snapshot holds the hair as it was before
  // the stroke. Later scenes take none.
  if (_currentScene == 1 && tool._makesUndoStep) takeUndoSnapshot();
  // Kept for the release, which compares it with _mousePoint to tell a click from a drag.
  if (tool._dragHint) _mousePointInit = headPointer();
  if (tool._pressSound._id) playToolSound(tool._pressSound._id, false, tool._pressSound._versions);
  if (tool._loopSound._id) playToolSound(tool._loopSound._id, true, tool._loopSound._versions);
  if (tool._init) (this->*tool._init)();
  if (!_ribbonsData.empty() && tool._knocksRibbonsOff)
    addEventListener(rt::EventType::ENTER_FRAME, this, &HairEngine::ribbonsHitRemover);
  initMoodManager();
}

void HairEngine::eventMouseUp() {
  // The handler listens on the whole stage, so releases that belong to no stroke, such as those
  // over a palette, arrive here too and end at this test.
  if (!_inAction) return;
  _inAction = false;
  // Copied before the release and end operations run, so the undo test and the hint choice below
  // work from the same value.
  bool changed = _hairHasChanged;
  // For a tool that makes undo steps, this drops the snapshot taken at the press, so that a stroke
  // without effect does not stay behind as a step to undo.
  if (_currentScene == 1 && !changed) undo();
  const ToolDef& tool = *_currentTool;
  if (tool._loopSound._id) stopToolSound(tool._loopSound._id);
  if (tool._releaseSound._id) playToolSound(tool._releaseSound._id, false, tool._releaseSound._versions);
  if (tool._release) (this->*tool._release)();
  if (tool._end) (this->*tool._end)();
  // The row points at one of the engine's own flags, one each for scissors and comb. The first
  // stroke that changes hair turns it off; until then, a release at the point of the press shows
  // the drag hint for five seconds.
  if (tool._dragHint) {
    bool& hintOn = this->*tool._dragHint;
    if (changed)
      hintOn = false;
    else if (hintOn && _mousePoint == _mousePointInit)
      showHint("clickDrag", 275, 100, 5);
  }
  if (tool._knocksRibbonsOff) removeEventListener(rt::EventType::ENTER_FRAME, this, &HairEngine::ribbonsHitRemover);
  endMoodManager();
}

// This is the init operation of the "none" row, so a press on the hit area with no tool in hand
// points the player to the tools.
void HairEngine::pickToolsHint() { showHint("pickTools", 122, 256, 2); }

// --- hints ------------------------------------------------------------------------------------

void HairEngine::showHint(const std::string& label, double x, double y, double seconds) {
  // The label is also the clip's name, which is how a hint already on show is found. Asking again
  // neither adds a second one nor extends the first one's time.
  if (getChildByName(label)) return;
  auto hint = rt::symbols().create("HintClip");
  hint->setName(label);
  hint->setPosition(x, y);
  makeInert(hint.get());
  addChild(hint);
  hint->gotoAndStop(label);
  if (!stage()) return;
  // Both the engine and the hint may be gone before the time is up, so the timer holds neither of
  // them alive.
  std::weak_ptr<HairEngine> self = std::static_pointer_cast<HairEngine>(shared_from_this());
  std::weak_ptr<rt::DisplayObject> weakHint = hint;
  stage()->setTimeout(seconds * 1000, [self, weakHint] {
    auto engine = self.lock();
    auto h = weakHint.lock();
    auto rootMC = engine ? engine->_rootMC.lock() : nullptr;
    if (!h || !rootMC) return;
    // Only the engine the root still plays with removes its own hint.
    if (rootMC->_gameEngine.lock() != engine) return;
    // A hint that has already left the engine has another parent or none, and must not be removed
    // a second time.
    if (h->parentRaw() == engine.get()) engine->removeChild(h);
  });
}

// --- undo -------------------------------------------------------------------------------------

void HairEngine::takeUndoSnapshot() {
  // Holds copies of each strand's values beside a reference to the strand itself, because
  // restoreStrand() writes them back into the same object. Ribbons are not recorded.
  UndoSnapshot snap;
  snap._mood = _currentMood;
  snap._hairs.reserve(_hairsData.size());
  for (const auto& h : _hairsData)
    snap._hairs.push_back({h, h->_startPoint, h->_endPoint, h->_endlessPoint, h->_rotation, h->_length, h->_color,
                           h->_style, h->_variation, h->_direction});
  _undoBuffer.push_back(std::move(snap));
  // The oldest snapshot makes room for the newest: with a limit of 5, the sixth push drops the
  // first.
  if (static_cast<int>(_undoBuffer.size()) > _t->UNDO_STATES) _undoBuffer.erase(_undoBuffer.begin());
  updateUndoButton();
}

void HairEngine::undo() {
  if (_undoBuffer.empty()) return;
  // Moved out before pop_back() destroys the element it came from.
  UndoSnapshot snap = std::move(_undoBuffer.back());
  _undoBuffer.pop_back();
  for (const auto& s : snap._hairs) restoreStrand(s);
  // Walks a copy, so that taking a ribbon out of _ribbonsData cannot upset the loop. All stuck
  // ribbons go, whichever stroke is undone.
  auto stuck = _ribbonsData;
  for (const auto& r : stuck) removeRibbon(r);
  // Drawing and depth sorting wait until the last strand is restored, so that neither works on a
  // mix of old and new strands.
  updateHairGfx(_hairsData);
  updateHairDepth(_hairsData);
  setMood(snap._mood, true);
  updateUndoButton();
}

void HairEngine::restoreStrand(const StrandState& s) {
  HairObject& h = *s._hairRef;
  h._startPoint = s._startPoint;
  h._endPoint = s._endPoint;
  h._rotation = s._rotation;
  h._length = s._length;
  h._color = s._color;
  h._endlessPoint = s._endlessPoint;
  h._style = s._style;
  h._variation = s._variation;
  h._direction = s._direction;
  // These two are not part of the snapshot and would still describe the stroke being taken back,
  // so they are emptied. The clip is refreshed last, from the restored fields.
  h._endPointOld.reset();
  h._lengthPrev.reset();
  h.updateClipShape(false);
  h.updateClipColor();
}

// Scenes without the button are passed over. With nothing left to undo the button is dimmed to
// half, but it still takes presses, which undo() then ignores.
void HairEngine::updateUndoButton() {
  auto btn = childOf<rt::DisplayObjectContainer>(this, "_undoBtn");
  if (!btn) return;
  btn->setAlpha(_undoBuffer.empty() ? 0.5 : 1);
  if (auto text = btn->child<rt::TextField>("_undoStates")) text->setText(std::to_string(_undoBuffer.size()));
}

// --- teardown ---------------------------------------------------------------------------------

void HairEngine::destructor() {
  removeListeners();
  // Forgets the chosen client, so a play engine started without a new choice falls back to client
  // 1.
  if (auto rootMC = _rootMC.lock()) rootMC->_selectedClient.reset();
}

// Stops the per-frame tracking of a stroke; onRemoved() goes further and drops the other frame
// handlers as well.
void HairEngine::removeListeners() {
  removeEventListener(rt::EventType::ENTER_FRAME, this, &HairEngine::formMouseHitSegments);
}
