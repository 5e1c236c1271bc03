#include "runtime/media/ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "runtime/display/Runtime.h"

extern char** environ;

namespace rt {

// A runtime service: the children started while it was current. It outlives none of them
// unknowingly: either side going first unlinks the other.
class ChildProcessList {
 public:
  ~ChildProcessList() {
    for (ChildProcess* c : _live) c->_list = nullptr;
  }
  void add(ChildProcess* c) {
    _live.push_back(c);
    c->_list = this;
  }
  void remove(ChildProcess* c) { std::erase(_live, c); }
  void settle(double secondsEach) {
    // A copy: nothing here starts or ends children, but the list must not move under us.
    for (ChildProcess* c : std::vector<ChildProcess*>(_live)) {
      if (c->_settled) continue;
      c->_settled = true;
      c->waitFor(secondsEach);
    }
  }

 private:
  std::vector<ChildProcess*> _live;
};

void settleChildProcesses(double secondsEach) {
  if (Runtime* runtime = Runtime::tryCurrent())
    if (auto* list = runtime->findServiceOf<ChildProcessList>()) list->settle(secondsEach);
}

std::string ChildProcess::findProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (!path || !*path || name.empty()) return "";
  std::string all(path);
  size_t start = 0;
  while (start <= all.size()) {
    size_t end = all.find(':', start);
    if (end == std::string::npos) end = all.size();
    std::string dir = all.substr(start, end - start);
    if (!dir.empty()) {
      std::string candidate = dir + "/" + name;
      struct stat st {};
      if (::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(candidate.c_str(), X_OK) == 0)
        return candidate;
    }
    start = end + 1;
  }
  return "";
}

ChildProcess::ChildProcess(const std::string& path, const std::vector<std::string>& args) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("cannot start " + path + ": " + std::strerror(errno));
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);

  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int rc = posix_spawn(&_pid, path.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  if (rc != 0) {
    ::close(fds[0]);
    _pid = -1;
    throw std::runtime_error("cannot start " + path + ": " + std::strerror(rc));
  }
  _out = fds[0];
  ::fcntl(_out, F_SETFL, ::fcntl(_out, F_GETFL) | O_NONBLOCK);
  if (Runtime* runtime = Runtime::tryCurrent()) runtime->service<ChildProcessList>().add(this);
}

ChildProcess::~ChildProcess() {
  if (_list) _list->remove(this);
  if (_pid > 0 && !_ended) {
    ::kill(_pid, SIGTERM);
    int status = 0;
    ::waitpid(_pid, &status, 0);
  }
  if (_out >= 0) ::close(_out);
}

void ChildProcess::drain() {
  if (_out < 0) return;
  char buf[4096];
  for (;;) {
    ssize_t n = ::read(_out, buf, sizeof buf);
    if (n > 0) {
      _output.append(buf, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) {
      ::close(_out);
      _out = -1;
    }
    return;  // EAGAIN: nothing more for now
  }
}

bool ChildProcess::poll() {
  if (_ended) return true;
  drain();
  int status = 0;
  pid_t r = ::waitpid(_pid, &status, WNOHANG);
  if (r == 0) return false;
  _ended = true;
  if (r == _pid && WIFEXITED(status)) _exitCode = WEXITSTATUS(status);
  // What it wrote before it ended is in the pipe now; a helper it left running may keep
  // the pipe open, so this read does not wait for the end of the stream.
  drain();
  return true;
}

void ChildProcess::wait() {
  while (!poll()) ::usleep(10000);
}

bool ChildProcess::waitFor(double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!poll()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    ::usleep(1000);
  }
  return true;
}

}  // namespace rt
