#pragma once
// A small pool of threads that draw the pictures and then the bands of one frame at once.
// Internal to the renderer.
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace rt {

class RenderThreads {
 public:
  /// A pool that runs up to `threads` jobs at once, the caller's thread being one of them;
  /// the others start on the first run that needs them.
  explicit RenderThreads(int threads);
  RenderThreads(const RenderThreads&) = delete;
  RenderThreads& operator=(const RenderThreads&) = delete;
  ~RenderThreads();
  int threads() const { return _threads; }
  /// Runs job(0) … job(count − 1) and returns when all have ended; the first exception one
  /// threw is thrown again here. Called from one thread at a time.
  void run(int count, const std::function<void(int)>& job);

 private:
  void work();
  bool takeJob(std::unique_lock<std::mutex>& lock);
  int _threads;
  std::vector<std::thread> _workers;
  std::mutex _mutex;
  std::condition_variable _wake, _done;
  const std::function<void(int)>* _job = nullptr;
  int _count = 0, _next = 0, _running = 0;
  std::exception_ptr _error;
  bool _quit = false;
};

/// How many threads draw a large redraw's bands: SNIP_RENDER_THREADS when set (1 draws on
/// the calling thread alone), else the cores the process may use, at most 4.
int defaultRenderThreads();

}  // namespace rt
