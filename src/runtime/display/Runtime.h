#pragma once
// The runtime context, as a physics engine's world: everything that would otherwise be a
// process-wide global (the symbol library, the random source, the debug log, the clipboard,
// the list of objects that hear ticks) lives in one Runtime, and every stage belongs to one.
//
// Code reaches it through one current-context pointer, as Dear ImGui does: constructing a
// Runtime makes it current, destroying it makes the one before current again, so runtimes
// nest. A stage keeps the runtime current at its creation and makes it current again while
// it ticks, so a tick's handlers and factories always use the stage's own runtime.
//
// Layers above the display keep their per-runtime state in services: objects of their own
// types that the runtime makes on first use and destroys with itself, without knowing what
// they are (the sound library, the loader's registry, the tree dump's extension; the place
// for any other per-runtime service, such as a renderer's budgets).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "runtime/display/Random.h"
#include "runtime/display/Trace.h"

namespace rt {

class DisplayObject;
class Stage;
class SymbolLibrary;

/// The text clipboard of text fields: the shell's hooks when it installs them (SDL's in a
/// window), else a string kept in memory.
class Clipboard {
 public:
  /// Routes text() and setText() to `get` and `set`; empty functions bring back the memory one.
  void setHooks(std::function<std::string()> get, std::function<void(const std::string&)> set);
  /// The clipboard's text (UTF-8).
  std::string text() const;
  /// Replaces the clipboard's text (UTF-8).
  void setText(const std::string& s);

 private:
  std::function<std::string()> _get;
  std::function<void(const std::string&)> _set;
  std::string _memory;
};

/// How a runtime starts.
struct RuntimeDef {
  uint64_t seed = RandomSource::DEFAULT_SEED;  ///< seed of the random source
  bool traceToStderr = true;                   ///< whether logged lines also go to standard error
};

class Runtime {
 public:
  /// Makes a runtime and makes it current; it must outlive every stage made while it is current.
  explicit Runtime(const RuntimeDef& def = {});
  /// Destroys the services (newest first) and the libraries, then makes the runtime that was
  /// current before this one current again. Aborts when one of its stages is still alive.
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  /// The innermost live runtime (or the one a ticking stage made current); throws
  /// std::logic_error when no runtime is live.
  static Runtime& current() {
    if (!_current) noRuntime();
    return *_current;
  }
  /// The current runtime, or null when none is live (for code that may run outside one).
  static Runtime* tryCurrent() { return _current; }

  /// Makes `runtime` current until the scope ends, without owning it (a stage's tick does this).
  class Scope {
   public:
    /// Makes `runtime` current; the previous one comes back at the end of the scope.
    explicit Scope(Runtime& runtime) : _saved(std::exchange(_current, &runtime)) {}
    ~Scope() { _current = _saved; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    Runtime* _saved;
  };

  /// The symbol library: timelines and classes by name; owned by the runtime.
  SymbolLibrary& symbols() { return *_symbols; }
  /// The one source of random draws; owned by the runtime.
  RandomSource& random() { return _random; }
  /// The debug log's sink; owned by the runtime.
  TraceSink& traceSink() { return _trace; }
  /// The clipboard of text fields; owned by the runtime.
  Clipboard& clipboard() { return _clipboard; }

  /// The runtime's one `T`, made (default-constructed) on first use and destroyed with the
  /// runtime, newest first. Upper layers keep their per-runtime state here; the reference
  /// stays valid until the runtime is destroyed.
  template <class T>
  T& service() {
    if (void* p = findService(typeid(T))) return *static_cast<T*>(p);
    auto made = std::make_unique<T>();
    T& ref = *made;
    _services.push_back({typeid(T), ServicePtr(made.release(), [](void* p) { delete static_cast<T*>(p); })});
    return ref;
  }
  /// The runtime's `T` when one has been made, else null (nothing is made).
  template <class T>
  T* findServiceOf() {
    return static_cast<T*>(findService(typeid(T)));
  }

  /// Live stages of this runtime.
  size_t stageCount() const { return _stageCount; }
  /// Frames begun so far: a stage's tick begins a new frame unless it is that stage's first
  /// tick since the current frame began (so two stages ticking once each make one frame).
  uint64_t frameCount() const { return _frame; }

 private:
  friend class Stage;
  friend class DisplayObject;
  using ServicePtr = std::unique_ptr<void, void (*)(void*)>;
  struct Service {
    std::type_index type;
    ServicePtr object;
  };
  void* findService(std::type_index type) const;
  [[noreturn]] static void noRuntime();

  // --- what stages and display objects do through their runtime ---------------------------
  /// Adds (`on`) or removes an object that has tick listeners; the list keeps the order asked.
  void registerTicker(DisplayObject* o, bool on);
  /// Dispatches the tick to the listeners of `stage`'s objects, and to those on no stage when
  /// this tick begins a frame of the runtime.
  void tickListeners(Stage& stage);
  /// A generation for a stage's dirty list, never handed out before by this runtime.
  uint64_t freshDirtyGeneration() { return ++_lastDirtyGeneration; }

  static Runtime* _current;  // the one deliberate global: the current-context pointer
  Runtime* _previous;        // current before this one was made
  std::unique_ptr<SymbolLibrary> _symbols;
  RandomSource _random;
  TraceSink _trace;
  Clipboard _clipboard;
  std::vector<Service> _services;
  // Objects with tick listeners, in registration order. Raw pointers are safe: an object
  // leaves the list in its destructor, and the runtime detaches those left in its own.
  std::vector<DisplayObject*> _tickers;
  int _tickWalks = 0;  // tick walks in progress; the list is compacted when none is
  uint64_t _frame = 0;
  uint64_t _lastDirtyGeneration = 0;
  size_t _stageCount = 0;
};

}  // namespace rt
