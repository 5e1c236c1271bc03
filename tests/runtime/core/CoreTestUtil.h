#pragma once
// Small builders shared by the core display runtime suites.
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/Trace.h"

namespace coretest {

/// A sprite named `name` at (x, y) whose own graphics are a filled w × h rectangle at its origin.
inline std::shared_ptr<rt::Sprite> boxSprite(const std::string& name, double x, double y, double w, double h) {
  auto s = rt::Sprite::create();
  s->setName(name);
  s->setPosition(x, y);
  s->graphics().beginFill(0xFF0000);
  s->graphics().drawRect(0, 0, w, h);
  s->graphics().endFill();
  return s;
}

/// A non-interactive shape with a filled rectangle.
inline std::shared_ptr<rt::Shape> boxShape(const std::string& name, double x, double y, double w, double h) {
  auto s = rt::Shape::create();
  s->setName(name);
  s->setPosition(x, y);
  s->graphics().beginFill(0x00FF00);
  s->graphics().drawRect(0, 0, w, h);
  s->graphics().endFill();
  return s;
}

/// Records "<currentTarget name>:<type>" (and the target when asked) for each event heard.
struct EventLog {
  std::vector<std::string> lines;
  bool withTarget = false;
  void listen(rt::DisplayObject& o, const std::string& type) {
    o.addEventListener(type, [this](rt::Event& e) {
      std::string l = e.currentTarget->name() + ":" + e.type;
      if (withTarget) l += "@" + e.target->name();
      lines.push_back(l);
    });
  }
};

/// Silences the debug log of the test's runtime.
struct QuietTrace {
  QuietTrace() { rt::setTraceToStderr(false); }
};

}  // namespace coretest
