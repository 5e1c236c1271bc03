/*
 * Shares the indices of one job between the calling thread and workers that sleep between runs:
 * each free thread takes the next index under one mutex, so uneven jobs balance themselves.
 */
#include "runtime/render/RenderThreads.h"

#include <sched.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace rt {

RenderThreads::RenderThreads(int threads) : _threads(std::max(1, threads)) {}

RenderThreads::~RenderThreads() {
  {
    // Set under the mutex, or a worker that has just checked its wait condition could miss the
    // wake and never be joined.
    std::lock_guard<std::mutex> lock(_mutex);
    _quit = true;
  }
  _wake.notify_all();
  for (auto& t : _workers) t.join();
}

// Entered and left with `lock` held; it is released only while the job runs.
bool RenderThreads::takeJob(std::unique_lock<std::mutex>& lock) {
  if (!_job || _next >= _count) return false;
  int index = _next++;
  ++_running;
  const auto* job = _job;
  lock.unlock();
  std::exception_ptr error;
  try {
    (*job)(index);
  } catch (...) {
    error = std::current_exception();
  }
  lock.lock();
  // A throw doesn't stop the remaining indices; later exceptions are dropped.
  if (error && !_error) _error = error;
  if (--_running == 0 && _next >= _count) _done.notify_all();
  return true;
}

void RenderThreads::work() {
  std::unique_lock<std::mutex> lock(_mutex);
  for (;;) {
    _wake.wait(lock, [this] { return _quit || (_job && _next < _count); });
    if (_quit) return;
    while (takeJob(lock)) {
    }
  }
}

void RenderThreads::run(int count, const std::function<void(int)>& job) {
  if (count <= 0) return;
  std::unique_lock<std::mutex> lock(_mutex);
  while (static_cast<int>(_workers.size()) < std::min(_threads, count) - 1) _workers.emplace_back([this] { work(); });
  _job = &job;
  _count = count;
  _next = 0;
  _error = nullptr;
  _wake.notify_all();
  while (takeJob(lock)) {
  }
  // No index is left here, but workers may still be using the caller's `job`.
  _done.wait(lock, [this] { return _running == 0; });
  _job = nullptr;
  _count = 0;
  if (std::exception_ptr error = std::exchange(_error, nullptr)) std::rethrow_exception(error);
}

int defaultRenderThreads() {
  if (const char* forced = std::getenv("SNIP_RENDER_THREADS")) {
    int n = std::atoi(forced);
    if (n >= 1) return std::min(n, 16);
  }
  int cores = static_cast<int>(std::thread::hardware_concurrency());
  cpu_set_t set;
  // Pinned to 2 of 8 cores, this gives 2.
  if (sched_getaffinity(0, sizeof set, &set) == 0) cores = CPU_COUNT(&set);
  return std::clamp(cores, 1, 4);
}

}  // namespace rt
