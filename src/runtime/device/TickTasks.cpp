/*
 * Wraps one-shot calls as polls that answer true at once, so a single list serves both kinds, and
 * a frame event runs through it, keeping what answers false.
 */
#include "runtime/device/TickTasks.h"

#include "runtime/display/DisplayObjectContainer.h"

namespace rt {

TickTasks::TickTasks() : _ticker(Sprite::create()) {}

TickTasks::~TickTasks() { _ticker->removeAllEventListeners(EventType::ENTER_FRAME); }

void TickTasks::later(std::function<void()> fn) {
  untilDone([fn = std::move(fn)] {
    fn();
    return true;
  });
}

void TickTasks::untilDone(std::function<bool()> poll) {
  if (_tasks.empty()) _ticker->addEventListener(EventType::ENTER_FRAME, this, &TickTasks::onTick);
  _tasks.push_back(std::move(poll));
}

void TickTasks::onTick(Event&) {
  // A task may add tasks (an answer that causes another): those wait for the next tick.
  auto due = std::move(_tasks);
  // Emptied before the loop, because a running task may push here while `due` is walked.
  _tasks.clear();
  std::vector<std::function<bool()>> left;
  for (auto& task : due)
    if (!task()) left.push_back(std::move(task));
  // Unfinished tasks go ahead of those added during this tick, so the order of adding holds.
  left.insert(left.end(), std::make_move_iterator(_tasks.begin()), std::make_move_iterator(_tasks.end()));
  _tasks = std::move(left);
  if (_tasks.empty()) _ticker->removeEventListener(EventType::ENTER_FRAME, this, &TickTasks::onTick);
}

}  // namespace rt
