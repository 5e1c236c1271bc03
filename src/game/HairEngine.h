#pragma once
// The play screen's engine: one client's head and hair, the two palettes over three
// scenes, the tool protocol that turns pointer strokes into styling, undo, hints, and
// the client's moods. The same class serves as a live preview on the client-choice screen.
//
// The engine's operations are spread over files by family: HairEngine.cpp (start-up,
// scenes, palettes, strokes, undo, hints), HairEngineStrands.cpp (building and drawing
// strands), HairEngineCutters.cpp, HairEngineMood.cpp, and the tool files that plug into
// the tool table.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "classes/HairObject.h"
#include "game/HairCap.h"
#include "game/TuningData.h"
#include "kit/components/ButtonOptions.h"
#include "runtime/display/MovieClip.h"

class LanguageBook;
class DashedLine;
struct KeptLook;
class GameRoot;
namespace rt {
class Bitmap;
class BitmapData;
}  // namespace rt

/// A palette clip (`Tool`, `ToolColor`, `DressupTool`): a library clip the engine labels.
class PaletteClip : public rt::MovieClip {
 public:
  std::string _type;
  std::string _color;
  std::map<std::string, std::string> dumpFields() const override;
};

/// A ribbon stuck to a strand.
struct RibbonRecord {
  std::shared_ptr<rt::MovieClip> _clip;
  /// The `_id` of the strand it is stuck to; none while it flies or falls.
  std::optional<int> _hairId;
  // Placing and flying (HairEngineDecor.cpp).
  rt::Point _point;                     // where it was placed, head space
  int _animFrames = 0;                  // ticks left of its flight or fall
  std::optional<int> _animFramesTotal;  // taken on the flight's first tick
  std::optional<double> _animSpeedX;    // only for ribbons taken off a strand
  double _animSpeedY = 0;
};

/// A spray or sparkle particle in `_effectsContainer` (head space).
struct FxParticle {
  std::shared_ptr<rt::MovieClip> _clip;
  int _rotationDirection = 1;
  double _xDirection = 1, _yDirection = 1;  // ±1 for the spray, −4..4 for sparkles
  double _scale = 1;
  int _animFrames = 0;
};

/// One straight piece of a cut trail, in head space.
struct TrailSegment {
  rt::Point _startPoint, _endPoint;
};

/// A cut-off piece falling away.
struct FallingCutting {
  std::shared_ptr<rt::MovieClip> _clip;
  double _length = 0;
  int _animFrames = 0;
  int _xDirection = 1, _rotationDirection = 1;
  double _speedX = 0, _speedY = 0;
};

/// A strand as an undo snapshot keeps it.
struct StrandState {
  std::shared_ptr<HairObject> _hairRef;
  rt::Point _startPoint, _endPoint, _endlessPoint;
  double _rotation = 0, _length = 0;
  std::string _color, _style, _variation, _direction;
};

struct UndoSnapshot {
  std::vector<StrandState> _hairs;
  std::string _mood;
};

class HairEngine;

/// A tool's sound: a sound id and, for a sound with variants, their number (the sound manager
/// appends one drawn from 1 to N).
struct ToolSound {
  const char* _id = nullptr;
  std::optional<int> _versions;
};

/// One tool of the palettes, as the press, the stroke's ticks and the release read it. The
/// engine keeps one per tool name (`HairEngine::toolDefs`); "none" is the tool before a pick.
struct ToolDef {
  std::string _name;
  /// Starts the stroke, after the press sounds.
  void (HairEngine::*_init)() = nullptr;
  /// Runs at the release after its sounds and before `_end`: the scissors cut there.
  void (HairEngine::*_release)() = nullptr;
  /// Ends the stroke.
  void (HairEngine::*_end)() = nullptr;
  ToolSound _pressSound;    ///< once at the press
  ToolSound _loopSound;     ///< looping from the press until the release stops it
  ToolSound _releaseSound;  ///< once at the release, after the loop stops
  /// The reactions drawn while the stroke changes hair, a list of the client's tuning.
  const std::vector<std::string> TuningData::*_moods = nullptr;
  /// Ticks of mood distance each tick of the stroke that changes hair is worth.
  int _moodSpeed = 1;
  /// A face forced at the press (the blower's).
  const char* _pressMood = nullptr;
  /// Whether the stroke draws reactions; `_hairHasChanged` is cleared at its press.
  bool _watchesStroke = true;
  /// The reaction at the release, once the tool has ended.
  void (HairEngine::*_releaseMood)() = nullptr;
  /// Whether the stroke knocks stuck ribbons off under the pointer.
  bool _knocksRibbonsOff = true;
  /// Whether its press in scene 1 takes an undo snapshot.
  bool _makesUndoStep = true;
  /// The switch of the tool's drag hint: the press point is kept, and a release that did
  /// not move shows "clickDrag" until a stroke of the tool has changed the hair.
  bool HairEngine::*_dragHint = nullptr;
  /// The scissors: a dashed trail, cut along at the release, never below the minimum length.
  bool _cutsAtRelease = false;
  /// The trimmer: each segment of the stroke cuts at once, down to the root.
  bool _cutsAsItGoes = false;
  /// The ribbons: the palette clip and the cursor show the next ribbon's design.
  bool _showsDesign = false;
};

class HairEngine : public rt::MovieClip {
 public:
  HairEngine();
  ~HairEngine() override;
  /// Registers the engine and its palette classes with the symbol library.
  static void registerClasses();

  // --- the engine's state, as the state dump and tests read it -------------------------------
  int clientId() const { return _clientId; }
  /// The client's tuning; there from the engine's start on the stage.
  const TuningData& tuning() const { return *_t; }
  /// The strands in depth order.
  const std::vector<std::shared_ptr<HairObject>>& hairsData() const { return _hairsData; }
  int hairsDataLength() const { return _hairsDataLength; }
  int currentScene() const { return _currentScene; }
  /// The picked tool's name, or "none".
  const std::string& currentTool() const { return _currentTool->_name; }
  const std::string& currentToolColor() const { return _currentToolColor; }
  const std::shared_ptr<rt::MovieClip>& toolCursor() const { return _toolCursor; }
  bool inAction() const { return _inAction; }
  const std::vector<UndoSnapshot>& undoBuffer() const { return _undoBuffer; }
  /// The ribbons stuck to strands, in the order they were stuck.
  const std::vector<std::shared_ptr<RibbonRecord>>& ribbonsData() const { return _ribbonsData; }
  const std::string& currentMood() const { return _currentMood; }
  int moodDistance() const { return _moodDistance; }

  // --- the artwork ------------------------------------------------------------------------
  std::shared_ptr<rt::MovieClip> clients() const;
  /// A named layer of `_clients`; throws naming it when the artwork lacks it.
  std::shared_ptr<rt::DisplayObjectContainer> clientsLayer(const char* name) const;
  std::shared_ptr<rt::MovieClip> clientFigure() const;
  /// The pointer in head space (the local position of `_hairsContainer`).
  rt::Point headPointer() const;

  // --- start-up, scenes, palettes -------------------------------------------------------------
  void initialization();
  void handleEditor();
  void selectClient();
  void setupScene(const std::string& direction);
  void gotoNextScene();
  void gotoPrevScene();
  void initTools(const std::vector<std::string>& names);
  void initDressupTools(const std::vector<std::string>& names);
  void selectTool(const std::shared_ptr<PaletteClip>& clip);
  void onPressDressupTool(const std::shared_ptr<PaletteClip>& clip);

  // --- strokes ----------------------------------------------------------------------------------
  void eventMouseDown();
  void eventMouseUp();
  void showHint(const std::string& label, double x, double y, double seconds);
  void takeUndoSnapshot();
  void undo();
  void destructor();
  void removeListeners();

  // --- strands (HairEngineStrands.cpp) --------------------------------------------------------
  void initHairs();
  void updateHairGfx(const std::vector<std::shared_ptr<HairObject>>& list);
  void updateHairDepth(const std::vector<std::shared_ptr<HairObject>>& list);
  /// Redraws the cap under the bases when a base was shown, hidden or dyed since the last time.
  void updateHairCap();
  /// Takes a ribbon off its strand.
  void removeRibbon(const std::shared_ptr<RibbonRecord>& ribbon);
  /// The strand whose `_id` is `id`, or null.
  std::shared_ptr<HairObject> strandById(int id) const;

  // --- cutting tools (HairEngineCutters.cpp) --------------------------------------------------
  void initCutters();
  void formMouseHitSegments(rt::Event&);
  void useCutters();
  void endCutters();
  void addHairCuts(const std::vector<std::shared_ptr<HairObject>>& strands);
  void animateHairCuts(rt::Event&);

  // --- moods (HairEngineMood.cpp) ---------------------------------------------------------------
  void setMood(const std::string& mood, bool forced = false);
  void setMood(const std::vector<std::string>& moods, bool forced = false);
  void resetMoodDistance(double seconds = 0);
  void initMoodManager();
  void moodManager(rt::Event&);
  void endMoodManager();

  // --- shaping tools (HairEngineShaping.cpp) --------------------------------------------------
  void initComb();
  void useComb(rt::Event&);
  void endComb();
  void initBlower();
  void useBlower(rt::Event&);
  void endBlower();
  void initGrower();
  void useGrower(rt::Event&);
  void endGrower();
  void initCurler();
  void useCurler(rt::Event&);
  void endCurler();
  void initStraightener();
  void useStraightener(rt::Event&);
  void endStraightener();
  /// The comb's and grower's sound: due every F + 2 ticks once the stroke has changed hair.
  void playRepeatingToolSound(const char* id, int versions);
  /// The curler's and straightener's tick: a few strands under the pointer take `style`.
  void restyleUnderPointer(const std::string& style);

  // --- colour and decoration tools (HairEngineColor.cpp, HairEngineDecor.cpp) -------------------
  void initColor();
  void useColor(rt::Event&);
  void endColor();
  void useRibbons();
  void initStampTool();
  void useStampTool(rt::Event&);
  void endStampTool();
  void initCleaner();
  void useCleaner(rt::Event&);
  void endCleaner();
  /// Makes the empty effect layer and the silhouette of the hair as it is now (entering scene 2).
  void initHairDraw();
  /// Drops the effect layer and the silhouette and unmasks both draw layers (back in scene 1).
  void removeHairDraw();
  /// A spray particle at a head-space point, in the picked colour.
  void addFxSpray(const rt::Point& point);
  void animateFxSpray(rt::Event&);
  /// A sparkle particle at a head-space point, in one of SPARK_COLORS.
  void addFxSparkle(const rt::Point& point);
  void animateFxSparkle(rt::Event&);
  /// Per tick during other tools' strokes: stuck ribbons under the pointer come off.
  void ribbonsHitRemover(rt::Event&);
  void animateRibbon(rt::Event&);
  /// Ticks per second of the stage (30 off stage).
  int frameTicks() const;
  /// Plays a strand clip's animation from `label`; artwork without the label is logged once
  /// per engine.
  void playStrandAnimation(rt::MovieClip& clip, const char* label);

  /// Every tool, "none" first.
  static const std::vector<ToolDef>& toolDefs();
  /// The tool of that name; throws naming it when there is none.
  static const ToolDef& toolDef(const std::string& name);

  // --- kept looks (HairEngineLooks.cpp) -------------------------------------------------------
  /// The look as it stands now, without its thumbnail (the root draws that, controls hidden).
  KeptLook keepLook() const;
  /// Brings this play engine, just started for the look's client, to the kept look: strands,
  /// undo steps, scene, pictures, ribbons, dress-up items, face and tool. Throws LookError,
  /// before changing anything, when the look does not fit this engine.
  void reopenLook(const KeptLook& look);

  std::map<std::string, std::string> dumpFields() const override;

 protected:
  void constructed() override;

 private:
  bool isPlayRole() const { return name() == "_gameEngine"; }
  void onAdded(rt::Event&);
  void onRemoved(rt::Event&);
  void onHitAreaDown(rt::Event&);
  void onStageUp(rt::Event&);
  void onPointerMove(rt::Event&);
  void onPaletteDown(rt::Event&);
  void onDressupDown(rt::Event&);
  void onUndoDown(rt::Event&);
  void onNextDown(rt::Event&);
  void onBackDown(rt::Event&);
  void onExitDown(rt::Event&);
  void onTraceDown(rt::Event&);
  void onPreviewOver(rt::Event&);
  void onPreviewOut(rt::Event&);
  void onPreviewDown(rt::Event&);
  void onPlayMoreGames(rt::Event&);
  void updateUndoButton();
  /// Puts a strand back as a snapshot kept it, pictures included.
  static void restoreStrand(const StrandState& s);
  /// The palette clip of `className` showing `type` (and `color`, when given), or null.
  std::shared_ptr<PaletteClip> paletteClip(const char* className, const std::string& type,
                                           const std::string& color = {}) const;
  void pickToolsHint();
  void reactToRibbon();
  void reactAfterBlower();
  /// The finished look: a happy face, a happy line and a burst of confetti over the stage.
  void celebrate();
  void playToolSound(const std::string& id, bool loop = false, std::optional<int> versions = std::nullopt);
  void stopToolSound(const std::string& id);
  std::shared_ptr<rt::DisplayObject> find(const char* name) const { return getChildByName(name); }
  rt::Stage* _listeningStage = nullptr;
  bool _initialised = false;
  bool _reportedMissingLabel = false;  // playStrandAnimation has logged artwork without a label

  // --- state --------------------------------------------------------------------------------
  std::weak_ptr<GameRoot> _rootMC;
  std::shared_ptr<LanguageBook> _langObj;
  int _clientId = 1;
  std::unique_ptr<TuningData> _t;
  std::vector<std::shared_ptr<HairObject>> _hairsData;
  int _hairsDataLength = 0;
  HairCap _hairCap;  // drawn under the bases, from them
  int _currentScene = 1;
  const ToolDef* _currentTool = &toolDef("none");
  std::shared_ptr<PaletteClip> _currentToolRef;
  std::string _currentToolColor;
  int _currentToolRibbon = 1;
  bool _lockTools = false;
  std::shared_ptr<rt::MovieClip> _toolCursor;
  bool _inAction = false;
  bool _hairHasChanged = false;
  rt::Point _mousePointInit, _mousePoint, _mousePointPrev;
  std::vector<UndoSnapshot> _undoBuffer;
  bool _scissorsHintEnabled = true, _combHintEnabled = true;
  int _soundDelayCounter = 0;
  std::vector<std::shared_ptr<RibbonRecord>> _ribbonsData;

  // Cutting tools.
  std::vector<TrailSegment> _mouseHitTrails;
  std::unique_ptr<DashedLine> _cutterTrails;
  std::vector<FallingCutting> _hairCuts;

  // Moods.
  std::string _currentMood;
  int _moodDistance = 0;

  // Shaping tools.
  double _combRotation = 0;           // degrees; 0 is no direction yet
  std::vector<int> _hairsGrowSpeeds;  // the grower's counters, by strand `_id`

  // Colour and decoration tools.
  std::shared_ptr<rt::Bitmap> _drawFx;          // the effect layer, in `_drawContainer._inside`
  std::shared_ptr<rt::BitmapData> _drawFxData;  // its stage-sized pixels
  std::shared_ptr<rt::Bitmap> _hairMask;        // the hair silhouette masking both draw layers
  std::vector<FxParticle> _sprayFx, _sparkleFx;
  std::vector<std::shared_ptr<RibbonRecord>> _ribbonsFlying;  // taken off or missed, until gone
  int _stampsPlaced = 0;                                      // sparkles stamped by the running sparkler stroke
  bool _cleanerErased = false;                                // the running cleaner stroke wiped sparkles

  friend class HairEngineTestAccess;
};
