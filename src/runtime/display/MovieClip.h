#pragma once
// A container with a timeline: frames from 1, labels, stop/play, go-to, frame scripts,
// and children placed on keyframes that live as long as the frames they span.
#include <functional>
#include <map>
#include <set>

#include "runtime/display/DisplayObjectContainer.h"

namespace rt {

/// How a timeline child stands on one keyframe.
struct PlacementKey {
  int frame = 1;
  double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
  std::optional<ColorTransform> colorTransform;
  /// Named children move between this keyframe and the next one of the same placement.
  bool tweenToNext = false;
};

/// One child on the timeline: made when its first frame is entered, kept while the
/// playhead stays within [firstFrame, lastFrame], removed when it leaves that span.
struct Placement {
  std::string name;                                      // instance name, may be empty
  std::function<std::shared_ptr<DisplayObject>()> make;  // builds a new instance
  int depth = 0;                                         // stacking among timeline children
  int firstFrame = 1, lastFrame = 1;
  std::vector<PlacementKey> keys;  // ascending frames within the span
  /// Starting frame or label for a clip instance (`<use data-start="...">`), or empty.
  std::string startAt;
};

/// A timeline shared by every instance of a symbol.
struct TimelineDef {
  int totalFrames = 1;
  std::vector<std::pair<std::string, int>> labels;  // in frame order
  std::set<int> stopFrames;                         // frames whose action is stop
  std::vector<Placement> placements;                // in depth order
};

struct FrameLabel {
  std::string name;
  int frame;
};

class MovieClip : public Sprite {
 public:
  MovieClip();
  ~MovieClip() override;
  static std::shared_ptr<MovieClip> create() { return std::make_shared<MovieClip>(); }

  /// Gives the clip its timeline and enters frame 1 (children made, frame 1 script run).
  void setTimeline(std::shared_ptr<const TimelineDef> def);
  const std::shared_ptr<const TimelineDef>& timeline() const { return _def; }

  int currentFrame() const { return _currentFrame; }
  int totalFrames() const { return _def ? _def->totalFrames : 1; }
  /// The label of the current frame or of the nearest labelled frame before it; "" when none.
  std::string currentLabel() const;
  /// The label on exactly the current frame, or "".
  std::string currentFrameLabel() const;
  std::vector<FrameLabel> currentLabels() const;
  /// The frame of a label, or 0.
  int frameOfLabel(std::string_view label) const;
  bool isPlaying() const { return _playing; }

  void play() { _playing = true; }
  void stop() { _playing = false; }
  /// Goes to a frame (clamped to 1..totalFrames) and stops there.
  void gotoAndStop(int frame);
  /// Goes to a label and stops; throws std::invalid_argument naming the clip and label if missing.
  void gotoAndStop(std::string_view label);
  void gotoAndPlay(int frame);
  void gotoAndPlay(std::string_view label);
  void nextFrame();
  void prevFrame();

  /// Runs `script` whenever the playhead enters `frame` (replacing an earlier script there).
  void addFrameScript(int frame, std::function<void()> script);

  /// One tick of a playing clip: the next frame, looping after the last.
  void advanceFrame();

  std::map<std::string, std::string> dumpFields() const override;

  /// Called once a library instance has its timeline and frame-1 children, the place for
  /// a class made from artwork to find its named children.
  virtual void constructed() {}

 protected:
  void childRemoved(DisplayObject* child) override;

 private:
  void enterFrame(int frame, bool runScripts);
  int resolveLabel(std::string_view label) const;
  void applyKey(DisplayObject& o, const Placement& p, int frame, bool entering);

  std::shared_ptr<const TimelineDef> _def;
  int _currentFrame = 1;
  bool _playing = true;
  std::map<int, std::function<void()>> _scripts;
  // Live instances of the timeline's placements, by placement index.
  std::map<size_t, std::weak_ptr<DisplayObject>> _live;
  int _scriptDepth = 0;
};

/// Makes library clips by class name. Artwork registers timelines; code may register a
/// class that the symbol's instances are made as (its timeline comes from the artwork).
class SymbolLibrary {
 public:
  using Factory = std::function<std::shared_ptr<MovieClip>()>;

  void registerTimeline(const std::string& name, std::shared_ptr<const TimelineDef> def);
  /// Instances of `name` are made by `factory` (a subclass) and then given the timeline.
  void registerClass(const std::string& name, Factory factory);
  template <class T>
  void registerClass(const std::string& name) {
    registerClass(name, [] { return std::make_shared<T>(); });
  }
  bool has(const std::string& name) const;
  /// A new instance; throws std::invalid_argument naming the class when it is unknown.
  std::shared_ptr<MovieClip> create(const std::string& name) const;
  template <class T>
  std::shared_ptr<T> create(const std::string& name) const {
    return std::dynamic_pointer_cast<T>(create(name));
  }
  std::shared_ptr<const TimelineDef> timeline(const std::string& name) const;
  std::vector<std::string> names() const;
  void clear();

 private:
  std::map<std::string, std::shared_ptr<const TimelineDef>> _timelines;
  std::map<std::string, Factory> _classes;
};

/// The current runtime's symbol library (Runtime::current().symbols()); throws
/// std::logic_error when no runtime is live.
SymbolLibrary& symbols();

}  // namespace rt
