#include "kit/utils/NetUtils.h"

#include "runtime/net/HttpClient.h"
#include "runtime/text/Utf8.h"

std::shared_ptr<PendingScript> NetUtils::executeScript(const std::string& url, const rt::UrlVariables& variables) {
  auto pending = std::make_shared<PendingScript>();
  auto request = client().get(url, variables);
  // The client holds the request until it ends, and the request holds the pending script,
  // so the caller may let go of it.
  request->onComplete = [pending](const rt::UrlVariables& answer) {
    rt::UrlVariables clean;
    for (const auto& [name, value] : answer.pairs()) clean.set(name, rt::utf8::sanitize(value));
    if (pending->onComplete) pending->onComplete(clean);
  };
  request->onError = [pending](const std::string& error) {
    if (pending->onIOError) pending->onIOError(error);
  };
  return pending;
}

rt::HttpClient& NetUtils::client() { return rt::httpClient(); }
