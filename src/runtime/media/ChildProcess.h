#pragma once
// A desktop helper program (a file or printer dialog) run as a child process.
// Does: starts a program from an argument list, never through a shell; standard input is
// /dev/null, standard output is read through a pipe; polls for the end without blocking.
// Does not: pass a terminal, read standard error (it goes where ours goes), time out.
// The children of a runtime are listed in it, so that a headless run can let each one end
// before its next tick (settleChildProcesses) and a replay sees a dialog's answer at the same
// tick every time, as a window does when the answer comes within a frame.
#include <sys/types.h>

#include <string>
#include <vector>

namespace rt {

class ChildProcessList;

class ChildProcess {
 public:
  /// The full path of an executable `name` in $PATH, or "" (an empty or missing PATH finds nothing).
  static std::string findProgram(const std::string& name);

  /// Starts the program at `path` with `args` (args[0] is its name). Throws
  /// std::runtime_error naming the program when it cannot be started.
  ChildProcess(const std::string& path, const std::vector<std::string>& args);
  /// A child still running is ended (SIGTERM) and reaped.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  /// Whether the program has ended; never waits. Collects what it wrote meanwhile.
  bool poll();
  /// Waits until the program ends.
  void wait();
  /// Waits at most `seconds` for the program to end; whether it has.
  bool waitFor(double seconds);
  /// The exit status once ended; -1 when a signal ended it.
  int exitCode() const { return _exitCode; }
  /// Everything the program wrote to its standard output so far.
  const std::string& output() const { return _output; }

 private:
  friend class ChildProcessList;
  void drain();
  ChildProcessList* _list = nullptr;
  bool _settled = false;  // waited for once by settleChildProcesses
  pid_t _pid = -1;
  int _out = -1;
  bool _ended = false;
  int _exitCode = -1;
  std::string _output;
};

/// Waits for each running child of the current runtime that was not waited for before, at
/// most `secondsEach` each: a child still running then (a real dialog with a person at it) is
/// left to be polled as usual and never waited for again.
void settleChildProcesses(double secondsEach);

}  // namespace rt
