// HTTP backend.
//
// Does: GET over http and https with libcurl's multi interface, connect and total timeouts,
// verified TLS, a few redirects, a cap on the answer's size, the answer decoded as
// URL-encoded variables or handed over as bytes; an HTTP error status is an error; no signals.
//
// Does not: POST, cookies, authentication, retries, or any proxy setting of its own
// (libcurl reads the usual proxy variables from the environment).
#include "runtime/net/HttpClient.h"

#include <curl/curl.h>

#include <stdexcept>

#include "runtime/display/Runtime.h"

namespace rt {

namespace {

// The static is initialised on the first call only, so a failed start is remembered and each later
// call throws as well.
void initCurlOnce() {
  static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
  if (!done) throw std::runtime_error("cannot start libcurl");
}

void check(CURLcode code, const char* what) {
  if (code != CURLE_OK)
    throw std::runtime_error(std::string("libcurl refused ") + what + ": " + curl_easy_strerror(code));
}

}  // namespace

HttpClient::HttpClient(HttpOptions options) : _options(options) {
  initCurlOnce();
  _multi = curl_multi_init();
  if (!_multi) throw std::runtime_error("cannot make a libcurl multi handle");
}

// Requests still under way end here without a handler being called. Each easy handle leaves the
// multi handle before it is freed, and the multi handle goes last, the order libcurl asks for.
HttpClient::~HttpClient() {
  for (auto& [easy, request] : _requests) {
    curl_multi_remove_handle(static_cast<CURLM*>(_multi), static_cast<CURL*>(easy));
    curl_easy_cleanup(static_cast<CURL*>(easy));
  }
  curl_multi_cleanup(static_cast<CURLM*>(_multi));
}

// libcurl calls this from curl_multi_perform, possibly many times for one answer. The size is
// tested before appending, so the stored answer never exceeds the limit: with a limit of 1000 and
// 900 bytes held, a piece of 100 is taken and one of 101 ends the transfer.
size_t HttpClient::takeAnswer(char* data, size_t size, size_t count, void* user) {
  auto* request = static_cast<HttpRequest*>(user);
  const size_t n = size * count;
  if (request->_answer.size() + n > request->_maxAnswer) {
    // Returning less than was given ends the transfer with a write error.
    request->_tooLarge = true;
    return 0;
  }
  request->_answer.append(data, n);
  return n;
}

std::shared_ptr<HttpRequest> HttpClient::get(const std::string& url, const UrlVariables& variables) {
  auto request = std::make_shared<HttpRequest>();
  request->_url = url;
  // A query already in the address is extended: "list" with a=1 becomes "list?a=1", and "list?b=2"
  // becomes "list?b=2&a=1".
  if (!variables.empty()) request->_url += (url.find('?') == std::string::npos ? "?" : "&") + variables.encode();
  request->_maxAnswer = _options.maxAnswerBytes;
  start(request);
  return request;
}

std::shared_ptr<HttpRequest> HttpClient::getBytes(const std::string& url, size_t maxAnswerBytes) {
  auto request = std::make_shared<HttpRequest>();
  request->_url = url;
  request->_maxAnswer = maxAnswerBytes;
  // Makes finishDone() skip the decoding and hand the answer to onBytes instead of onComplete.
  request->_raw = true;
  start(request);
  return request;
}

// Only queues the transfer: data moves in poll() or waitAll(), and handlers run from there, so a
// caller can still set them after get() or getBytes() returns. If an option is refused, the handle
// is freed and the exception passes on.
void HttpClient::start(const std::shared_ptr<HttpRequest>& request) {
  CURL* easy = curl_easy_init();
  if (!easy) throw std::runtime_error("cannot make a libcurl handle");
  try {
    check(curl_easy_setopt(easy, CURLOPT_URL, request->_url.c_str()), "the address");
    check(curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L), "GET");
    check(curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https"), "the protocols");
    check(curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"), "the redirect protocols");
    check(curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L), "redirects");
    check(curl_easy_setopt(easy, CURLOPT_MAXREDIRS, _options.maxRedirects), "the redirect limit");
    check(curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, _options.connectTimeoutMs), "the connect timeout");
    check(curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, _options.totalTimeoutMs), "the timeout");
    check(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L), "certificate checks");
    check(curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L), "host name checks");
    check(curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L), "no signals");
    check(curl_easy_setopt(easy, CURLOPT_USERAGENT, "snip-and-style"), "the user agent");
    check(curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpClient::takeAnswer), "the answer's writer");
    // libcurl keeps this bare pointer and the error buffer's below without owning them, so the
    // request must outlive the easy handle.
    check(curl_easy_setopt(easy, CURLOPT_WRITEDATA, request.get()), "the answer's buffer");
    check(curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, request->_curlError), "the error buffer");
    if (curl_multi_add_handle(static_cast<CURLM*>(_multi), easy) != CURLM_OK)
      throw std::runtime_error("libcurl refused a new request");
  } catch (...) {
    curl_easy_cleanup(easy);
    throw;
  }
  // This shared pointer keeps the request alive while libcurl writes into it, even if the caller
  // drops its own.
  _requests.emplace_back(easy, request);
}

void HttpClient::poll() {
  if (_requests.empty()) return;
  int running = 0;
  curl_multi_perform(static_cast<CURLM*>(_multi), &running);
  finishDone();
}

void HttpClient::waitAll() {
  while (!_requests.empty()) {
    int running = 0;
    curl_multi_perform(static_cast<CURLM*>(_multi), &running);
    // Sleeps until a socket is ready or 100 ms pass, so the loop does not spin. Requests started
    // by handlers in finishDone() are waited for too.
    if (running > 0) curl_multi_poll(static_cast<CURLM*>(_multi), nullptr, 0, 100, nullptr);
    finishDone();
  }
}

void HttpClient::finishDone() {
  struct Finished {
    std::shared_ptr<HttpRequest> request;
    CURLcode code;
    long status;
  };
  std::vector<Finished> finished;
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(static_cast<CURLM*>(_multi), &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    CURL* easy = msg->easy_handle;
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    for (auto it = _requests.begin(); it != _requests.end(); ++it)
      if (it->first == easy) {
        // The result is copied out now because removing the easy handle below invalidates msg.
        finished.push_back({it->second, msg->data.result, status});
        _requests.erase(it);
        break;
      }
    curl_multi_remove_handle(static_cast<CURLM*>(_multi), easy);
    curl_easy_cleanup(easy);
  }
  // Handlers run after the bookkeeping, so they may start new requests.
  for (auto& f : finished) {
    HttpRequest& r = *f.request;
    std::string error;
    // Set only when an answer that is not raw decodes, so its presence below means success.
    std::optional<UrlVariables> answer;
    // Tested before the curl code, since a transfer stopped by takeAnswer() also ends with a curl
    // error, which would not name the limit.
    if (r._tooLarge) {
      error = "answer larger than " + std::to_string(r._maxAnswer) + " bytes";
    } else if (f.code != CURLE_OK) {
      // libcurl may leave the buffer empty; the general text for the code is used then.
      error = r._curlError[0] ? r._curlError : curl_easy_strerror(f.code);
    } else if (f.status >= 400) {
      error = "HTTP status " + std::to_string(f.status);
    } else if (r._raw) {
    } else if (!(answer = UrlVariables::decode(r._answer))) {
      error = "the answer is not URL-encoded variables";
    }
    std::string bytes = r._raw && error.empty() ? std::move(r._answer) : std::string();
    r._answer.clear();
    // The handlers go with the request's end: a handler holding its caller, which holds the
    // request, would otherwise keep both alive.
    auto onComplete = std::move(r.onComplete);
    auto onError = std::move(r.onError);
    auto onBytes = std::move(r.onBytes);
    // A moved-from std::function has an unspecified value, so each is emptied explicitly.
    r.onComplete = nullptr;
    r.onError = nullptr;
    r.onBytes = nullptr;
    if (r._raw && error.empty()) {
      // The state is set before the handler runs, so a handler that looks at the request finds it
      // ended.
      r._state = HttpRequest::State::Complete;
      if (onBytes) onBytes(bytes);
    } else if (answer) {
      r._state = HttpRequest::State::Complete;
      if (onComplete) onComplete(*answer);
    } else {
      r._state = HttpRequest::State::Failed;
      if (onError) onError("request of " + r._url + " failed: " + error);
    }
  }
}

HttpClient& httpClient() { return Runtime::current().service<HttpClient>(); }

// Returns null when no runtime is live, where httpClient() goes through Runtime::current().
HttpClient* existingHttpClient() {
  Runtime* runtime = Runtime::tryCurrent();
  return runtime ? runtime->findServiceOf<HttpClient>() : nullptr;
}

}  // namespace rt
