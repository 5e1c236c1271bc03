#pragma once
// A stand-in server written in Python (a script of tests/support/) on a loopback port: the
// script prints the port it listens on as its first output; started for a test and stopped
// (killed) with it.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "BuildSettings.h"

namespace testkit {

class ScriptServer {
 public:
  /// Runs `python3 tests/support/SCRIPT ARGS...` and waits until it has printed its port;
  /// `what` names the server in errors.
  ScriptServer(const std::string& what, const std::string& script, const std::vector<std::string>& args) {
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("no pipe for the " + what);
    std::vector<std::string> argv = {"python3", std::string(SNIP_TEST_DIR) + "/support/" + script};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);
    _pid = ::fork();
    if (_pid < 0) throw std::runtime_error("cannot fork the " + what);
    if (_pid == 0) {
      ::dup2(out[1], 1);
      ::close(out[0]);
      ::close(out[1]);
      ::execvp("python3", cargv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    FILE* in = ::fdopen(out[0], "r");
    if (!in || std::fscanf(in, "%d", &_port) != 1 || _port <= 0) {
      if (in) std::fclose(in);
      stop();
      throw std::runtime_error("the " + what + " did not start (is python3 installed?)");
    }
    std::fclose(in);
  }
  ~ScriptServer() { stop(); }
  ScriptServer(const ScriptServer&) = delete;
  ScriptServer& operator=(const ScriptServer&) = delete;

  /// The loopback port the server listens on.
  int port() const { return _port; }

 private:
  void stop() {
    if (_pid > 0) {
      ::kill(_pid, SIGKILL);
      ::waitpid(_pid, nullptr, 0);
      _pid = -1;
    }
  }
  pid_t _pid = -1;
  int _port = 0;
};

}  // namespace testkit
