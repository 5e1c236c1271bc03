#pragma once
// A small showcase of the display runtime that the program shows until the game's own
// root clip takes over: gradients, rounded shapes, text fields (one of them editable),
// a timeline clip with motion tweens, and a button that reacts to clicks.
#include <memory>
#include <vector>

#include "runtime/display/MovieClip.h"

namespace rt {
class Stage;
class TextField;
class Shape;
}  // namespace rt

class DemoScene : public rt::Sprite {
 public:
  /// Stage point at the centre of the big button (what the end-to-end test clicks).
  static constexpr double BUTTON_X = 360, BUTTON_Y = 380;

  DemoScene();
  static std::shared_ptr<DemoScene> create();
  /// Builds a demo scene and puts it on `stage`; the scene builder the shells take.
  static void addTo(rt::Stage& stage);

  int clicks() const { return _clicks; }
  std::map<std::string, std::string> dumpFields() const override;

 private:
  void build();
  void buildDance();
  void buildButton();
  void paintButton();
  void onButtonClick(rt::Event& e);
  void onTick(rt::Event& e);
  void addSparkles();

  std::shared_ptr<rt::Sprite> _button;
  std::shared_ptr<rt::Shape> _buttonFace, _marker;
  std::shared_ptr<rt::TextField> _counter;
  std::shared_ptr<rt::MovieClip> _dance;
  std::shared_ptr<rt::Sprite> _sparkles;
  struct Sparkle {
    std::shared_ptr<rt::Shape> shape;
    double vx, vy, spin;
    int age;
  };
  std::vector<Sparkle> _live;
  int _clicks = 0;
  size_t _colour = 0;
};
