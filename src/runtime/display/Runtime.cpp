#include "runtime/display/Runtime.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"

namespace rt {

Runtime* Runtime::_current = nullptr;

void Clipboard::setHooks(std::function<std::string()> get, std::function<void(const std::string&)> set) {
  _get = std::move(get);
  _set = std::move(set);
}

std::string Clipboard::text() const { return _get ? _get() : _memory; }

void Clipboard::setText(const std::string& s) {
  if (_set)
    _set(s);
  else
    _memory = s;
}

Runtime::Runtime(const RuntimeDef& def)
    : _previous(_current), _symbols(std::make_unique<SymbolLibrary>()), _random(def.seed) {
  _trace.setToStderr(def.traceToStderr);
  _current = this;
}

Runtime::~Runtime() {
  if (_stageCount > 0) {
    // Its stages would be left with a dangling runtime: a fault of the program's ownership.
    std::fprintf(stderr, "rt::Runtime destroyed while %zu of its stages are alive\n", _stageCount);
    std::abort();
  }
  // Services and libraries go while this runtime is still current, so what they log or
  // release finds it; newest service first, as they may use older ones.
  while (!_services.empty()) _services.pop_back();
  _symbols.reset();
  for (DisplayObject* o : _tickers)
    if (o) o->_tickRuntime = nullptr;
  _tickers.clear();
  if (_current == this) {
    _current = _previous;
    return;
  }
  // Destroyed out of order: unlink it from the chain of runtimes made after it.
  for (Runtime* r = _current; r; r = r->_previous)
    if (r->_previous == this) {
      r->_previous = _previous;
      break;
    }
}

void Runtime::noRuntime() {
  throw std::logic_error("no rt::Runtime is live: make one (main, the shell or the test) first");
}

void* Runtime::findService(std::type_index type) const {
  for (const auto& s : _services)
    if (s.type == type) return s.object.get();
  return nullptr;
}

void Runtime::registerTicker(DisplayObject* o, bool on) {
  auto it = std::find(_tickers.begin(), _tickers.end(), o);
  if (on && it == _tickers.end()) _tickers.push_back(o);
  if (!on && it != _tickers.end()) *it = nullptr;  // compacted after the walk
}

void Runtime::tickListeners(Stage& stage) {
  bool beginsFrame = stage._runtimeFrame == _frame;
  if (beginsFrame) ++_frame;
  stage._runtimeFrame = _frame;
  ++_tickWalks;
  // Objects that start listening during this walk get their first tick next time.
  size_t n = _tickers.size();
  for (size_t i = 0; i < n && i < _tickers.size(); ++i) {
    DisplayObject* o = _tickers[i];
    if (!o) continue;
    // On a stage: its own stage's tick only. On none: once a frame.
    if (o->stage() ? o->stage() != &stage : !beginsFrame) continue;
    auto keep = o->shared_from_this();
    Event e(EventType::ENTER_FRAME);
    keep->dispatchEvent(e);
  }
  if (--_tickWalks == 0) std::erase(_tickers, nullptr);
}

SymbolLibrary& symbols() { return Runtime::current().symbols(); }

}  // namespace rt
