#pragma once
// The stand-in portal server (portal_server.py) on a loopback port, started for a test and
// stopped with it.
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "ScriptServer.h"

namespace testkit {

class PortalServer {
 public:
  /// Starts the server (checking score pushes against `scoreConstant`) and waits until it
  /// listens; with a certificate and its key (PEM files) it speaks HTTPS.
  explicit PortalServer(const std::string& scoreConstant = SNIP_SCORE_CONSTANT, const std::string& certFile = "",
                        const std::string& keyFile = "")
      : _server("test server", "portal_server.py", arguments(scoreConstant, certFile, keyFile)),
        _base((certFile.empty() ? "http://127.0.0.1:" : "https://127.0.0.1:") + std::to_string(_server.port())) {}

  /// "http://127.0.0.1:PORT" (or https), without a slash at the end.
  const std::string& base() const { return _base; }

 private:
  static std::vector<std::string> arguments(const std::string& scoreConstant, const std::string& certFile,
                                            const std::string& keyFile) {
    if (certFile.empty()) return {scoreConstant};
    return {scoreConstant, "--tls", certFile, keyFile};
  }
  ScriptServer _server;
  std::string _base;
};

}  // namespace testkit
