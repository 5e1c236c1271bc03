#pragma once
// Work of the device backends that runs on the runtime's ticks: answers of an extension, which
// arrive between ticks and never inside the call that caused them, and helper programs polled
// until they end. It hears ticks through an object on no stage, and only while it has work.
#include <functional>
#include <memory>
#include <vector>

namespace rt {

class Sprite;
struct Event;

class TickTasks {
 public:
  /// Needs a current runtime, whose ticks it hears.
  TickTasks();
  ~TickTasks();
  TickTasks(const TickTasks&) = delete;
  TickTasks& operator=(const TickTasks&) = delete;

  /// Runs `fn` on the next tick.
  void later(std::function<void()> fn);
  /// Runs `poll` on every tick, starting with the next, until it answers true.
  void untilDone(std::function<bool()> poll);
  bool idle() const { return _tasks.empty(); }

 private:
  void onTick(Event& e);
  std::shared_ptr<Sprite> _ticker;
  std::vector<std::function<bool()>> _tasks;
};

}  // namespace rt
