#pragma once
// The stand-in ad server (ad_server.py) on a loopback port, serving the files of a folder,
// started for a test and stopped with it.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "BuildSettings.h"

namespace testkit {

class AdServer {
 public:
  /// Starts the server on `folder` and waits until it listens.
  explicit AdServer(const std::string& folder) {
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("no pipe for the ad server");
    _pid = ::fork();
    if (_pid < 0) throw std::runtime_error("cannot fork the ad server");
    if (_pid == 0) {
      ::dup2(out[1], 1);
      ::close(out[0]);
      ::close(out[1]);
      const std::string script = std::string(SNIP_TEST_DIR) + "/support/ad_server.py";
      ::execlp("python3", "python3", script.c_str(), folder.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(out[1]);
    FILE* in = ::fdopen(out[0], "r");
    int port = 0;
    if (!in || std::fscanf(in, "%d", &port) != 1 || port <= 0) {
      if (in) std::fclose(in);
      stop();
      throw std::runtime_error("the ad server did not start (is python3 installed?)");
    }
    std::fclose(in);
    _base = "http://127.0.0.1:" + std::to_string(port);
  }
  ~AdServer() { stop(); }
  AdServer(const AdServer&) = delete;
  AdServer& operator=(const AdServer&) = delete;

  /// The address of `name` on the server.
  std::string url(const std::string& name) const { return _base + "/" + name; }

 private:
  void stop() {
    if (_pid > 0) {
      ::kill(_pid, SIGKILL);
      ::waitpid(_pid, nullptr, 0);
      _pid = -1;
    }
  }
  pid_t _pid = -1;
  std::string _base;
};

}  // namespace testkit
