#pragma once
// The stand-in portal server (portal_server.py) on a loopback port, started for a test and
// stopped with it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "BuildSettings.h"

namespace testkit {

class PortalServer {
 public:
  /// Starts the server (checking score pushes against `scoreConstant`) and waits until it
  /// listens; with a certificate and its key (PEM files) it speaks HTTPS.
  explicit PortalServer(const std::string& scoreConstant = SNIP_SCORE_CONSTANT, const std::string& certFile = "",
                        const std::string& keyFile = "") {
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("no pipe for the test server");
    _pid = ::fork();
    if (_pid < 0) throw std::runtime_error("cannot fork the test server");
    if (_pid == 0) {
      ::dup2(out[1], 1);
      ::close(out[0]);
      ::close(out[1]);
      const std::string script = std::string(SNIP_TEST_DIR) + "/support/portal_server.py";
      if (certFile.empty())
        ::execlp("python3", "python3", script.c_str(), scoreConstant.c_str(), static_cast<char*>(nullptr));
      else
        ::execlp("python3", "python3", script.c_str(), scoreConstant.c_str(), "--tls", certFile.c_str(),
                 keyFile.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(out[1]);
    FILE* in = ::fdopen(out[0], "r");
    int port = 0;
    if (!in || std::fscanf(in, "%d", &port) != 1 || port <= 0) {
      if (in) std::fclose(in);
      stop();
      throw std::runtime_error("the test server did not start (is python3 installed?)");
    }
    std::fclose(in);
    _base = (certFile.empty() ? "http://127.0.0.1:" : "https://127.0.0.1:") + std::to_string(port);
  }
  ~PortalServer() { stop(); }
  PortalServer(const PortalServer&) = delete;
  PortalServer& operator=(const PortalServer&) = delete;

  /// "http://127.0.0.1:PORT" (or https), without a slash at the end.
  const std::string& base() const { return _base; }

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
