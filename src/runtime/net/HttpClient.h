#pragma once
// HTTP GET requests whose answers are URL-encoded variables, on libcurl's multi interface.
// Nothing blocks: poll() moves the transfers on and hands finished answers to their
// handlers, so a shell calls it between ticks and answers arrive as events between ticks.
// A headless run calls waitAll() instead, so that a replay gets its answers at the same
// tick every time.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/net/UrlVariables.h"

namespace rt {

struct HttpOptions {
  long connectTimeoutMs = 3000;   ///< to make the connection (name lookup included)
  long totalTimeoutMs = 5000;     ///< for the whole request, redirects and answer included
  long maxRedirects = 3;          ///< redirects followed; one more is an error
  size_t maxAnswerBytes = 65536;  ///< a longer answer is cut off as an input/output error
};

/// One request in flight. The client keeps it until it finishes, so the caller may let go
/// of it; exactly one of the handlers is called, from poll() or waitAll(), never from get().
class HttpRequest {
 public:
  enum class State { Pending, Complete, Failed };
  /// The answer, decoded.
  std::function<void(const UrlVariables&)> onComplete;
  /// The answer as it came, for requests started with getBytes() (onComplete is not called).
  std::function<void(const std::string&)> onBytes;
  /// Why there is no answer: no connection, a timeout, an HTTP error status, an answer too
  /// large or not URL-encoded variables. The text names the address.
  std::function<void(const std::string&)> onError;

  State state() const { return _state; }
  const std::string& url() const { return _url; }

 private:
  friend class HttpClient;
  State _state = State::Pending;
  std::string _url;
  std::string _answer;
  size_t _maxAnswer = 0;
  bool _tooLarge = false;
  bool _raw = false;
  char _curlError[256] = {};
};

class HttpClient {
 public:
  explicit HttpClient(HttpOptions options = {});
  /// Drops the requests in flight without calling their handlers.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  /// Starts a GET of `url` with `variables` appended to its query string. Only http and
  /// https are spoken; TLS certificates and host names are verified.
  std::shared_ptr<HttpRequest> get(const std::string& url, const UrlVariables& variables = {});
  /// Starts a GET of `url` whose answer goes to onBytes undecoded; an answer longer than
  /// `maxAnswerBytes` is an error.
  std::shared_ptr<HttpRequest> getBytes(const std::string& url, size_t maxAnswerBytes);
  /// Moves the transfers on without waiting, then calls the handlers of those that finished.
  void poll();
  /// Waits until no request is in flight (each ends within its timeouts), calling handlers
  /// as they finish; requests that handlers start are waited for too.
  void waitAll();
  size_t inFlight() const { return _requests.size(); }

 private:
  void start(const std::shared_ptr<HttpRequest>& request);
  static size_t takeAnswer(char* data, size_t size, size_t count, void* request);
  /// Removes the finished transfers and calls their handlers.
  void finishDone();

  HttpOptions _options;
  void* _multi;
  std::vector<std::pair<void*, std::shared_ptr<HttpRequest>>> _requests;  // easy handle, request
};

/// The current runtime's client, made on first use and destroyed with the runtime (its
/// requests in flight dropped); the shells move it on between ticks.
HttpClient& httpClient();
/// The current runtime's client when one has been made, else null (nothing is made).
HttpClient* existingHttpClient();

}  // namespace rt
