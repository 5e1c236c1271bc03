#pragma once
// The kit's requests to the portal's scripts: HTTP GET with URL-encoded variables whose
// answer is URL-encoded variables, through the runtime's HTTP client.
#include <functional>
#include <memory>
#include <string>

#include "runtime/net/UrlVariables.h"

namespace rt {
class HttpClient;
}

/// A request on its way: exactly one handler is called, between two ticks.
class PendingScript {
 public:
  /// The answer's variables; their texts are valid UTF-8 (bad bytes become U+FFFD).
  std::function<void(const rt::UrlVariables&)> onComplete;
  /// An input/output error: no answer, a refused or slow server, an error status, an answer
  /// too large or not URL-encoded variables.
  std::function<void(const std::string&)> onIOError;
};

class NetUtils {
 public:
  /// Starts a GET of `url` with `variables` in its query string; the caller sets the
  /// handlers of the result before the next tick.
  static std::shared_ptr<PendingScript> executeScript(const std::string& url, const rt::UrlVariables& variables = {});
  /// The HTTP client requests go through (the runtime's).
  static rt::HttpClient& client();
};
