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
#include "kit/components/ButtonOptions.h"
#include "game/TuningData.h"
#include "runtime/display/MovieClip.h"

class Book;
class DashedLine;
class GameRoot;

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
  HairObject* _hair = nullptr;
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

class HairEngine : public rt::MovieClip {
 public:
  HairEngine();
  ~HairEngine() override;
  /// Registers the engine and its palette classes with the symbol library.
  static void registerClasses();

  // --- state --------------------------------------------------------------------------------
  GameRoot* _rootMC = nullptr;
  std::shared_ptr<Book> _langObj;
  int _clientId = 1;
  std::unique_ptr<TuningData> _t;
  std::vector<std::shared_ptr<HairObject>> _hairsData;
  int _hairsDataLength = 0;
  int _currentScene = 1;
  std::string _currentTool = "none";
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
  /// Takes a ribbon off its strand.
  void removeRibbon(const std::shared_ptr<RibbonRecord>& ribbon);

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

  /// The tools' start and end operations, by tool name; tool families add themselves here.
  struct ToolOps {
    void (HairEngine::*start)() = nullptr;
    void (HairEngine::*end)() = nullptr;
  };
  static std::map<std::string, ToolOps>& toolTable();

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
  void playToolSound(const std::string& id, bool loop = false, std::optional<int> versions = std::nullopt);
  void stopToolSound(const std::string& id);
  std::shared_ptr<rt::DisplayObject> find(const char* name) const { return getChildByName(name); }
  rt::Stage* _listeningStage = nullptr;
  bool _initialised = false;
};
