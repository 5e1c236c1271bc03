// HTTP GET with URL-encoded variables against a real server on a loopback port.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "../../support/PortalServer.h"
#include "runtime/net/HttpClient.h"

namespace {

using rt::HttpClient;
using rt::HttpOptions;
using rt::HttpRequest;
using rt::UrlVariables;

// Checks the encoding of URL variables and the life of a request, from start to exactly one
// completion or error. The fixture's server answers on paths that echo, stall or misbehave, and
// start() wires a request's handlers to an Outcome that counts them. Handlers run while the client
// is polled or waited on, so a test starts its requests, drives the client and then reads the
// counts. An Outcome must outlive the last poll or wait that can reach it.
TEST(UrlVariables, EncodingKeepsOnlyUnreservedCharacters) {
  UrlVariables v{{"name", "Ana Maria & co"}, {"score", "50"}, {"u", "\xC3\xA9=+%"}};
  // A space becomes %20 rather than +, and the separators & and = inside a value are escaped, so
  // they cannot split it on the way back. Text beyond ASCII is escaped byte by byte.
  EXPECT_EQ(v.encode(), "name=Ana%20Maria%20%26%20co&score=50&u=%C3%A9%3D%2B%25");
  EXPECT_EQ(UrlVariables::decode(v.encode())->pairs(), v.pairs());
}

TEST(UrlVariables, DecodingAcceptsVariablesAndRefusesAnythingElse) {
  // Decoding is looser than encoding: + reads as a space, empty pieces between & are skipped, a
  // pair splits at its first = so "a=b=c" gives "b=c", and line breaks at the end are dropped.
  struct Good {
    const char* text;
    std::vector<std::pair<std::string, std::string>> pairs;
  } good[] = {
      {"_error=0;", {{"_error", "0;"}}},
      {"&_user=Ana+Maria&x=", {{"_user", "Ana Maria"}, {"x", ""}}},
      {"a=b=c&&d=%41%c3%a9\n", {{"a", "b=c"}, {"d", "A\xC3\xA9"}}},
      {"", {}},
      {"\r\n", {}},
  };
  for (const auto& g : good) {
    auto got = UrlVariables::decode(g.text);
    // ASSERT stops the test here, because the next line reads through the result.
    ASSERT_TRUE(got) << g.text;
    EXPECT_EQ(got->pairs(), g.pairs) << g.text;
  }
  // One fault per entry, among them a missing =, an empty name, a cut or non-hex escape, and raw
  // spaces, markup or non-ASCII bytes. A line break is refused in the middle although it is
  // accepted at the end.
  for (const char* bad :
       {"garbage", "=1", "a=%4", "a=%zz", "a b=1", "a=1 2", "<html lang=\"en\">", "a=\xC3\xA9", "a=1\nb=2", "a=<b>"})
    EXPECT_FALSE(UrlVariables::decode(bad)) << bad;
  // The explicit length keeps the zero byte in the text; as a plain C string it would end there
  // and read as the valid "a=1".
  EXPECT_FALSE(UrlVariables::decode(std::string_view("a=1\0b", 5)));
}

class HttpClientTest : public ::testing::Test {
 protected:
  testkit::PortalServer server;

  // Starts a request that records how it ended.
  struct Outcome {
    // Counters rather than flags, so a handler called twice shows up.
    int completions = 0, errors = 0;
    UrlVariables answer;
    std::string error;
  };
  // The handlers keep a reference to out. Callers may drop the returned pointer, as the client
  // holds on to a running request.
  std::shared_ptr<HttpRequest> start(HttpClient& client, const std::string& url, Outcome& out,
                                     const UrlVariables& vars = {}) {
    auto r = client.get(url, vars);
    r->onComplete = [&out](const UrlVariables& v) { ++out.completions, out.answer = v; };
    r->onError = [&out](const std::string& e) { ++out.errors, out.error = e; };
    return r;
  }
};

// A port nothing listens on: bound, then closed again.
int closedPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // Zeroed, so the port is 0 and the system picks a free one; getsockname below then tells which.
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

TEST_F(HttpClientTest, VariablesTravelInTheQueryAndComeBackDecoded) {
  HttpClient client;
  Outcome out;
  UrlVariables sent{{"name", "<font color='#ff0000'>x & y"}, {"score", "50"}, {"u", "\xC3\xA9l\xC3\xA8ve"}};
  start(client, server.base() + "/echo", out, sent);
  client.waitAll();
  EXPECT_EQ(out.completions, 1);
  EXPECT_EQ(out.errors, 0);
  EXPECT_EQ(out.answer.pairs(), sent.pairs());
}

TEST_F(HttpClientTest, EveryFaultEndsInOneErrorWithinTheTimeouts) {
  HttpOptions options;
  options.connectTimeoutMs = 1000;
  options.totalTimeoutMs = 1500;
  HttpClient client(options);
  struct Case {
    // Part of the expected message. Some leave out the first letter, so "onnect" matches both
    // "Connect" and "connect".
    std::string url, inError;
  } cases[] = {
      {"http://127.0.0.1:" + std::to_string(closedPort()) + "/x", "onnect"},
      {server.base() + "/slow", "timed out"},
      {server.base() + "/garbage", "not URL-encoded variables"},
      {server.base() + "/big", "larger than 65536 bytes"},
      {server.base() + "/status500", "HTTP status 500"},
      {server.base() + "/nowhere", "HTTP status 404"},
      {server.base() + "/loop", "edirect"},
      {"ftp://127.0.0.1/file", "rotocol"},
      {"file:///etc/hostname", "rotocol"},
  };
  // Sized before any request starts, because the handlers refer to the elements and a growing
  // vector would move them.
  std::vector<Outcome> outs(std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) start(client, cases[i].url, outs[i]);
  const auto t0 = std::chrono::steady_clock::now();
  client.waitAll();
  // Shows that the requests run side by side: nine in a row, each allowed 1.5 s, could take 13.5
  // s.
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(4));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(outs[i].completions, 0) << cases[i].url;
    EXPECT_EQ(outs[i].errors, 1) << cases[i].url;
    EXPECT_NE(outs[i].error.find(cases[i].inError), std::string::npos) << outs[i].error;
    // The message must also name the URL, so a log tells which request failed.
    EXPECT_NE(outs[i].error.find(cases[i].url), std::string::npos) << outs[i].error;
  }
}

TEST_F(HttpClientTest, PollNeverWaitsAndHandlersComeOnlyFromPolling) {
  HttpClient client;
  Outcome slow, fast;
  auto pending = start(client, server.base() + "/slow", slow);
  start(client, server.base() + "/echo?a=1", fast);
  EXPECT_EQ(client.inFlight(), 2u);
  const auto t0 = std::chrono::steady_clock::now();
  // The 3 s limit ends the loop if the fast answer never comes; the check after it then reports
  // the failure.
  while (fast.completions == 0 && std::chrono::steady_clock::now() - t0 < std::chrono::seconds(3)) {
    const auto before = std::chrono::steady_clock::now();
    client.poll();
    // Measured on every round while the slow request is still open, so a poll that waited for it
    // would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(50));
    ::usleep(2000);
  }
  EXPECT_EQ(fast.completions, 1);
  EXPECT_EQ(fast.answer.get("a"), "1");
  EXPECT_EQ(pending->state(), HttpRequest::State::Pending);
  EXPECT_EQ(slow.completions + slow.errors, 0);
}

TEST_F(HttpClientTest, WaitingCoversRequestsThatHandlersStartAndRequestsNobodyHolds) {
  HttpClient client;
  Outcome second;
  int firstDone = 0;
  {
    // This pointer is gone before waitAll, leaving the client as the one that keeps the request
    // alive.
    auto first = client.get(server.base() + "/echo?step=1");
    first->onComplete = [&](const UrlVariables&) {
      ++firstDone;
      // Runs inside waitAll, which must therefore go on until nothing is in flight, not just
      // finish the requests it began with.
      start(client, server.base() + "/echo?step=2", second);
    };
  }
  client.waitAll();
  EXPECT_EQ(firstDone, 1);
  EXPECT_EQ(second.answer.get("step"), "2");
  EXPECT_EQ(client.inFlight(), 0u);
}

// A server whose certificate no authority signed (made here with openssl) is refused.
TEST(HttpClientTls, AnUnverifiedCertificateIsRefused) {
  std::string dir = (std::filesystem::temp_directory_path() / "tls-test-XXXXXX").string();
  // mkdtemp replaces the six X characters in place, so dir holds the real name only from here on.
  ASSERT_NE(::mkdtemp(dir.data()), nullptr);
  const std::string cert = dir + "/cert.pem", key = dir + "/key.pem";
  // The certificate names the very address the client connects to, so a mismatched name cannot be
  // the cause of the refusal.
  const std::string make =
      "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -addext "
      "subjectAltName=IP:127.0.0.1 -keyout " +
      key + " -out " + cert + " >/dev/null 2>&1";
  if (std::system(make.c_str()) != 0) {
    std::filesystem::remove_all(dir);
    GTEST_SKIP() << "openssl could not make a certificate";
  }
  {
    // The inner block ends the server and the client before the directory with their key files is
    // removed.
    testkit::PortalServer tls(SNIP_SCORE_CONSTANT, cert, key);
    HttpClient client;
    int errors = 0, completions = 0;
    std::string error;
    auto r = client.get(tls.base() + "/echo", {{"a", "1"}});
    r->onComplete = [&](const UrlVariables&) { ++completions; };
    r->onError = [&](const std::string& e) { ++errors, error = e; };
    client.waitAll();
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(errors, 1);
    EXPECT_NE(error.find("certificate"), std::string::npos) << error;
  }
  std::filesystem::remove_all(dir);
}

TEST_F(HttpClientTest, AClientGoneWithRequestsInFlightCallsNoHandler) {
  Outcome out;
  {
    // The client is destroyed at the end of this block with its request unfinished, while out
    // lives on to record any late handler call.
    HttpClient client;
    start(client, server.base() + "/slow", out);
    client.poll();
  }
  EXPECT_EQ(out.completions + out.errors, 0);
}

}  // namespace
