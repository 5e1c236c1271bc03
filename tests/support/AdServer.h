#pragma once
// The stand-in ad server (ad_server.py) on a loopback port, serving the files of a folder,
// started for a test and stopped with it.
#include <string>

#include "ScriptServer.h"

namespace testkit {

class AdServer {
 public:
  /// Starts the server on `folder` and waits until it listens.
  explicit AdServer(const std::string& folder)
      : _server("ad server", "ad_server.py", {folder}), _base("http://127.0.0.1:" + std::to_string(_server.port())) {}

  /// The address of `name` on the server.
  std::string url(const std::string& name) const { return _base + "/" + name; }

 private:
  ScriptServer _server;
  std::string _base;
};

}  // namespace testkit
