#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Web.h"
#include "tests/support/TestHttpServer.h"

namespace {

using namespace std::chrono_literals;
using eng::Web;
using eng::WebErrorKind;
using eng::WebResponse;
using test::TestHttpServer;

class WebTest : public ::testing::Test {
 protected:
  void SetUp() override { eng::MainThread::Clear(); }
  void TearDown() override {
    Web::Shutdown();
    eng::MainThread::Clear();
  }

  // Drains the main-thread queue, as the frame loop would, until the reply arrives (bounded).
  std::optional<WebResponse> PumpUntilReply(std::chrono::milliseconds limit = 5s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!reply && std::chrono::steady_clock::now() < end) {
      eng::MainThread::Drain();
      std::this_thread::sleep_for(2ms);
    }
    return reply;
  }

  eng::WebCallback Catch() {
    return [this](const WebResponse& response) {
      EXPECT_EQ(std::this_thread::get_id(), mainThread);
      reply = response;
    };
  }

  std::thread::id mainThread = std::this_thread::get_id();
  std::optional<WebResponse> reply;
};

TEST_F(WebTest, GetDeliversStatusAndBodyOnTheMainThreadAndLogsOnlyTheHost) {
  TestHttpServer server(TestHttpServer::Mode::Answer, TestHttpServer::Reply(200, "OK", R"({"country":"VN"})"));
  eng::LogCapture log;
  Web::Get(server.Url("/lookup?api_key=SECRET123"), Catch(), 3s, {{"Accept", "application/json"}});
  EXPECT_FALSE(reply.has_value());  // nothing arrives before the frame loop drains

  const auto response = PumpUntilReply();
  ASSERT_TRUE(response.has_value());
  EXPECT_TRUE(response->Ok()) << response->errorText;
  EXPECT_EQ(response->statusCode, 200);
  EXPECT_EQ(response->body, R"({"country":"VN"})");

  const auto seen = server.Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].head.rfind("GET /lookup?api_key=SECRET123 HTTP/1.1", 0), 0u);
  EXPECT_NE(seen[0].head.find("Accept: application/json"), std::string::npos);
  EXPECT_TRUE(log.ContainsFragment("GET 127.0.0.1: 200"));
  EXPECT_FALSE(log.ContainsFragment("SECRET123"));
  EXPECT_FALSE(log.ContainsFragment("/lookup"));
}

TEST_F(WebTest, PostSendsBodyContentTypeAndHeaders) {
  TestHttpServer server(TestHttpServer::Mode::Answer, TestHttpServer::Reply(201, "Created", "stored"));
  Web::Post(server.Url("/events"), R"({"name":"level_complete"})", "application/json", Catch(), 3s,
            {{"X-Session", "abc"}});
  const auto response = PumpUntilReply();
  ASSERT_TRUE(response.has_value());
  EXPECT_TRUE(response->Ok()) << response->errorText;
  EXPECT_EQ(response->statusCode, 201);
  EXPECT_EQ(response->body, "stored");

  const auto seen = server.Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].head.rfind("POST /events HTTP/1.1", 0), 0u);
  EXPECT_NE(seen[0].head.find("Content-Type: application/json"), std::string::npos);
  EXPECT_NE(seen[0].head.find("X-Session: abc"), std::string::npos);
  EXPECT_EQ(seen[0].body, R"({"name":"level_complete"})");
}

TEST_F(WebTest, AnHttpErrorStatusKeepsItsBody) {
  TestHttpServer server(TestHttpServer::Mode::Answer, TestHttpServer::Reply(404, "Not Found", "no such page"));
  eng::LogCapture log;
  Web::Get(server.Url("/missing"), Catch(), 3s);
  const auto response = PumpUntilReply();
  ASSERT_TRUE(response.has_value());
  EXPECT_EQ(response->error, WebErrorKind::HttpStatus);
  EXPECT_EQ(response->statusCode, 404);
  EXPECT_EQ(response->body, "no such page");
  EXPECT_TRUE(log.ContainsFragment("GET 127.0.0.1 failed: HTTP status"));
}

TEST_F(WebTest, AServerThatNeverAnswersTimesOut) {
  TestHttpServer server(TestHttpServer::Mode::Silent);
  const auto started = std::chrono::steady_clock::now();
  Web::Get(server.Url("/probe"), Catch(), 300ms);
  const auto response = PumpUntilReply();
  ASSERT_TRUE(response.has_value());
  EXPECT_EQ(response->error, WebErrorKind::Timeout);
  EXPECT_EQ(response->statusCode, 0);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 4s);
}

TEST_F(WebTest, ARefusedConnectionIsAConnectionError) {
  int closedPort;
  { closedPort = TestHttpServer().Port(); }  // the port is free again once the server is gone
  Web::Get("http://127.0.0.1:" + std::to_string(closedPort) + "/", Catch(), 3s);
  const auto response = PumpUntilReply();
  ASSERT_TRUE(response.has_value());
  EXPECT_EQ(response->error, WebErrorKind::Connection) << response->errorText;
}

TEST_F(WebTest, HttpsToAServerWithoutTlsIsATlsError) {
  TestHttpServer server(TestHttpServer::Mode::Blurt, TestHttpServer::Reply(200, "OK", "plain text, no TLS"));
  Web::Get(server.Url("/", "https"), Catch(), 3s);
  const auto response = PumpUntilReply();
  ASSERT_TRUE(response.has_value());
  EXPECT_EQ(response->error, WebErrorKind::Tls) << response->errorText;
}

TEST_F(WebTest, AHeaderWithALineBreakIsRefusedWithoutSending) {
  TestHttpServer server;
  Web::Get(server.Url("/"), Catch(), 3s, {{"X-Evil", "a\r\nHost: elsewhere"}});
  const auto response = PumpUntilReply();
  ASSERT_TRUE(response.has_value());
  EXPECT_EQ(response->error, WebErrorKind::Other);
  EXPECT_TRUE(server.Seen().empty());
}

TEST_F(WebTest, MalformedHeadersAreRefusedOnTheMainThreadWithoutSending) {
  struct Case {
    const char* what;
    eng::WebRequest request;
  };
  auto withHeader = [](std::string name, std::string value) {
    eng::WebRequest request;
    request.headers = {{std::move(name), std::move(value)}};
    return request;
  };
  eng::WebRequest badContentType;
  badContentType.method = eng::WebMethod::Post;
  badContentType.contentType = "text/plain\r\nX-Injected: 1";
  const Case cases[] = {
      {"empty name", withHeader("", "v")},
      {"space in the name", withHeader("X Session", "v")},
      {"colon in the name", withHeader("X-Session:", "v")},
      {"NUL in the value", withHeader("X-Session", std::string("a\0b", 3))},
      {"line feed in the value", withHeader("X-Session", "a\nb")},
      {"line break in the content type", badContentType},
  };
  TestHttpServer server;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reply.reset();
    eng::WebRequest request = c.request;
    request.url = server.Url("/");
    Web::Send(std::move(request), Catch());
    EXPECT_FALSE(reply.has_value());  // refused, but answered through the frame loop all the same
    const auto response = PumpUntilReply();
    ASSERT_TRUE(response.has_value());
    EXPECT_EQ(response->error, WebErrorKind::Other);
  }
  EXPECT_TRUE(server.Seen().empty());
}

TEST_F(WebTest, ShutdownCancelsRunningRequestsPromptlyAndEachStillGetsItsCallback) {
  TestHttpServer server(TestHttpServer::Mode::Silent);
  int cancelled = 0;
  for (int i = 0; i < 3; ++i)
    Web::Get(server.Url("/slow"), [&](const WebResponse& r) { cancelled += r.errorText == "cancelled"; }, 30s);
  EXPECT_EQ(Web::InFlight(), 3u);
  const auto started = std::chrono::steady_clock::now();
  Web::Shutdown();
  EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
  EXPECT_EQ(Web::InFlight(), 0u);
  eng::MainThread::Drain();
  EXPECT_EQ(cancelled, 3);

  // The service starts again on the next request.
  TestHttpServer answering;
  Web::Get(answering.Url("/"), Catch(), 3s);
  const auto response = PumpUntilReply();
  ASSERT_TRUE(response.has_value());
  EXPECT_TRUE(response->Ok()) << response->errorText;
}

TEST(WebHostTest, HostOfNamesOnlyTheHost) {
  EXPECT_EQ(Web::HostOf("https://api.example.com:8443/v1/x?key=abc"), "api.example.com");
  EXPECT_EQ(Web::HostOf("not a url"), "");
}

TEST(WebHostTest, HostOfLeavesOutUserInfoAndPortAndRejectsWhatIsNoAbsoluteUrl) {
  const std::pair<const char*, const char*> cases[] = {
      {"http://user:secret@host.example/x", "host.example"},
      {"http://a:b@c@host.example/", "host.example"},
      {"http://[::1]:8080/x", "[::1]"},
      {"https://[2001:db8::7]/", "[2001:db8::7]"},
      {"http://127.0.0.1:5000", "127.0.0.1"},
      {"http://host.example?key=abc", "host.example"},
      {"http://host.example#part", "host.example"},
      {"HTTP://Host.Example:/", "Host.Example"},
      {"https://a.example/c@d", "a.example"},
      {"host.example/x", ""},
      {"//host.example/x", ""},
      {"1http://host.example/", ""},
      {"http://", ""},
      {"http:///x", ""},
      {"http://user@/x", ""},
      {"http://:80/", ""},
      {"http://ho st/", ""},
      {"http://host:65536/", ""},
      {"http://host:8a/", ""},
      {"http://[::1/", ""},
      {"http://[1.2.3.4]/", ""},
      {"http://[::1]x/", ""},
  };
  for (auto [url, host] : cases) EXPECT_EQ(Web::HostOf(url), host) << url;
}

}  // namespace
