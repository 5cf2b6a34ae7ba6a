// HTTP: the scripted client (scripts, recording, engine-time delays, stalls and time-outs), the
// test world's default client, and the libcurl client against a raw listener on 127.0.0.1.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/Listener.h"
#include "common/TestWorld.h"
#include "engine/GameObject.h"
#include "engine/Http.h"
#include "engine/HttpFake.h"
#include "engine/Routine.h"
#include "engine/Threads.h"
#include "engine/Time.h"

namespace EngineTest {
namespace {

using Engine::Http::Exchange;
using Engine::Http::FakeClient;
using Engine::Http::FakeMatch;
using Engine::Http::FakeReply;
using Engine::Http::Method;
using Engine::Http::Outcome;
using Engine::Http::Request;
using Engine::Http::Response;
using Engine::Testing::World;

// Sends from a routine and keeps what the awaited exchange ended with.
class Fetcher : public Engine::Component {
 public:
  // The request is taken by value, so the coroutine owns it for as long as it is suspended.
  Engine::Routine Fetch(Request request) {
    Exchange exchange = Engine::Http::Send(std::move(request));
    // Read between the send and the wait, this tells whether the exchange had already ended inside
    // Send.
    sentDone = exchange.isDone();
    co_await exchange;
    response = exchange.response();
    doneFrame = Engine::Time::frameCount();
  }

  bool sentDone = false;
  // Empty until the routine resumes, so tests also use it as the sign that the wait has ended.
  std::optional<Response> response;
  int doneFrame = -1;
};

Fetcher* MakeFetcher() { return Engine::GameObject::Create("fetcher")->AddComponent<Fetcher>(); }

// A timeout of 0 leaves the choice to the client, which then uses DEFAULT_TIMEOUT_SECONDS.
Request Make(Method method, std::string url, double timeout = 0) {
  Request request;
  request.method = method;
  request.url = std::move(url);
  request.timeoutSeconds = timeout;
  return request;
}

// Real transfers take wall-clock time: step and sleep, bounded.
bool StepUntil(World& world, const std::function<bool()>& done) {
  // The bound is 10000 sleeps of at least 1 ms, so 10 s or more. The condition is asked before
  // each step, so one that already holds costs no frame, and the result is asked afresh at the
  // end.
  for (int i = 0; i < 10000 && !done(); ++i) {
    world.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

// ---- the scripted client ----

TEST(HttpFake, ScriptedReplyArrivesOnALaterFrameAndTheExchangeIsRecorded) {
  World world;
  // The pattern names a method and a URL whose trailing * stands for any rest, here the query
  // string.
  world.http().Script({Method::Post, "http://backend.test/users*"},
                      FakeReply::Status(201, R"({"id":"p1"})").WithHeader("X-Request-Id", "7"));
  Fetcher* fetcher = MakeFetcher();
  Request request = Make(Method::Post, "http://backend.test/users?auth_player_id=p1", 5);
  request.headers = {{"Content-Type", "application/json"}, {"X-Swervix", "1"}};
  request.body = R"({"locale":"en"})";
  fetcher->StartRoutine(fetcher->Fetch(request));

  // StartRoutine runs the routine up to its co_await, so the request has been sent by now, but
  // even an undelayed reply must wait for the next frame.
  EXPECT_FALSE(fetcher->sentDone);
  EXPECT_FALSE(fetcher->response);
  world.Step();
  ASSERT_TRUE(fetcher->response);
  EXPECT_EQ(fetcher->doneFrame, 1);
  EXPECT_EQ(fetcher->response->outcome, Outcome::Received);
  EXPECT_EQ(fetcher->response->status, 201);
  EXPECT_EQ(fetcher->response->body, R"({"id":"p1"})");
  EXPECT_EQ(fetcher->response->error, "");
  // The lookup ignores case: the script wrote X-Request-Id and this asks for it in lower case.
  const std::string* id = Engine::Http::FindHeader(fetcher->response->headers, "x-request-id");
  ASSERT_NE(id, nullptr);
  EXPECT_EQ(*id, "7");

  ASSERT_EQ(world.http().sent().size(), 1u);
  const Request& sent = world.http().sent()[0].request;
  EXPECT_EQ(sent.method, Method::Post);
  EXPECT_EQ(sent.url, request.url);
  EXPECT_EQ(sent.headers, request.headers);
  EXPECT_EQ(sent.body, request.body);
  EXPECT_EQ(sent.timeoutSeconds, 5);
}

TEST(HttpFake, OneOffScriptsComeFirstInOrderThenTheNewestLastingScript) {
  World world;
  FakeClient& fake = world.http();
  fake.Script("http://a.test/*", FakeReply::Status(200, "any"));
  fake.Script({Method::Get, "http://a.test/items/*"}, FakeReply::Status(200, "items"));
  fake.ScriptOnce("http://a.test/items/*", FakeReply::Status(503, "first"));
  fake.ScriptOnce("http://a.test/items/*", FakeReply::Status(202, "second"));
  // A function can stand in for a fixed reply; it gets the request and builds the answer from it.
  fake.Script({Method::Put, "http://a.test/dynamic"},
              [](const Request& request) { return FakeReply::Status(200, "echo " + request.body); });

  struct Case {
    Method method;
    std::string url, body;
    Outcome outcome;
    int status;
    std::string replyBody;
  };
  // The first two requests use up the one-off scripts in the order they were added. The third
  // falls to the GET script for items, which is newer than the general one; the POST does not fit
  // that script's method and gets "any". No script covers b.test, so that request ends without a
  // connection.
  const std::vector<Case> cases = {
      {Method::Get, "http://a.test/items/1", "", Outcome::Received, 503, "first"},
      {Method::Get, "http://a.test/items/2", "", Outcome::Received, 202, "second"},
      {Method::Get, "http://a.test/items/3?x=1", "", Outcome::Received, 200, "items"},
      {Method::Post, "http://a.test/items/4", "", Outcome::Received, 200, "any"},
      {Method::Put, "http://a.test/dynamic", "ping", Outcome::Received, 200, "echo ping"},
      {Method::Get, "http://b.test/items/1", "", Outcome::NoConnection, 0, ""},
  };
  // The exchanges are all sent before the single step, so the order of sending alone decides which
  // script each one gets.
  std::vector<Exchange> exchanges;
  for (const Case& c : cases) {
    Request request = Make(c.method, c.url);
    request.body = c.body;
    exchanges.push_back(Engine::Http::Send(request));
  }
  world.Step();
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].url);
    ASSERT_TRUE(exchanges[i].isDone());
    EXPECT_EQ(exchanges[i].outcome(), cases[i].outcome);
    EXPECT_EQ(exchanges[i].status(), cases[i].status);
    EXPECT_EQ(exchanges[i].body(), cases[i].replyBody);
  }
  // A 503 still counts as Received, since a reply did arrive; the error text is what marks it as a
  // failure.
  EXPECT_EQ(exchanges[0].error(), "HTTP 503");
  // Items 1, 2 and 3 match; item 4 was a POST and the last request went to another host.
  EXPECT_EQ(fake.SentMatching({Method::Get, "http://a.test/items/*"}).size(), 3u);
  EXPECT_EQ(fake.sent().size(), cases.size());
}

TEST(HttpFake, DelaysAndTimeOutsRunOnRealEngineTime) {
  World world;
  Engine::Time::SetTimeScale(0);  // replies keep real time, so a paused game does not hold them
  struct Case {
    const char* name;
    FakeReply reply;
    double timeout;
    double doneAfter;
    Outcome outcome;
    const char* error;
  };
  // Whichever comes first ends the exchange: a reply due after 5 s under a time-out of 2 s ends at
  // 2 s as timed out. A stall without a time-out of its own runs to the default one.
  const std::vector<Case> cases = {
      {"delay", FakeReply::Status(200, "late").After(0.5), 0, 0.5, Outcome::Received, ""},
      {"frames", FakeReply::Status(200).AfterFrames(3), 0, 3 * World::FRAME, Outcome::Received, ""},
      {"no connection", FakeReply::NoConnection("refused").After(0.25), 0, 0.25, Outcome::NoConnection, "refused"},
      {"stall", FakeReply::Stall(), 2, 2, Outcome::NoConnection, "timed out"},
      {"slower than its time-out", FakeReply::Status(200).After(5), 2, 2, Outcome::NoConnection, "timed out"},
      {"stall, default time-out", FakeReply::Stall(), 0, Engine::Http::DEFAULT_TIMEOUT_SECONDS,
       Outcome::NoConnection, "timed out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string url = std::string("http://t.test/") + c.name;
    world.http().Script(url, c.reply);
    const double start = Engine::Time::realtimeSinceStartupAsDouble();
    Exchange exchange = Engine::Http::Send(Make(Method::Get, url, c.timeout));
    // The frame limit keeps an exchange that does not end from looping for ever.
    ASSERT_TRUE(world.RunUntil([&] { return exchange.isDone(); }, 10000));
    // Frames of 1/64 s are exact in binary, so the elapsed time can be compared without a
    // tolerance; a reply one frame late would fail.
    EXPECT_DOUBLE_EQ(Engine::Time::realtimeSinceStartupAsDouble() - start, c.doneAfter);
    EXPECT_EQ(exchange.outcome(), c.outcome);
    EXPECT_NE(exchange.error().find(c.error), std::string::npos) << exchange.error();
    if (c.outcome != Outcome::Received) {
      EXPECT_EQ(exchange.status(), 0);
      EXPECT_EQ(exchange.body(), "");
    }
  }
  // Exchanges that timed out must leave the pending list too, not just those that got their reply.
  EXPECT_EQ(world.http().pendingCount(), 0u);
}

TEST(HttpFake, UnscriptedNotStartedAndAbortedExchanges) {
  World world;
  FakeClient& fake = world.http();

  Exchange unscripted = Engine::Http::Send(Make(Method::Get, "http://nowhere.test/x"));
  // A URL without a script does not fail inside Send. It ends on the next frame like a lost
  // connection, with a warning in the log that names the method and the URL.
  EXPECT_FALSE(unscripted.isDone());
  world.Step();
  EXPECT_EQ(unscripted.outcome(), Outcome::NoConnection);
  EXPECT_EQ(unscripted.status(), 0);
  EXPECT_NE(unscripted.error().find("http://nowhere.test/x"), std::string::npos);
  EXPECT_TRUE(world.HasLog(Engine::Log::Level::Warning, "no script for GET http://nowhere.test/x"));

  fake.Script("http://down.test/*", FakeReply::NoResponse());
  Exchange notStarted = Engine::Http::Send(Make(Method::Get, "http://down.test/x"));
  EXPECT_TRUE(notStarted.isDone());  // could not start: ends inside Send
  EXPECT_EQ(notStarted.outcome(), Outcome::NoResponse);

  fake.Script("http://slow.test/*", FakeReply::Stall());
  Fetcher* fetcher = MakeFetcher();
  // Two exchanges now stall, one held by the routine and one by the test, so that aborting the
  // second can be shown to leave the first alone.
  fetcher->StartRoutine(fetcher->Fetch(Make(Method::Get, "http://slow.test/x")));
  Exchange other = Engine::Http::Send(Make(Method::Get, "http://slow.test/y"));
  world.Frames(3);
  EXPECT_FALSE(fetcher->response);
  // Abort ends the exchange at once, before another frame runs, with the same outcome as a lost
  // connection; the error text tells the two apart.
  other.Abort();
  EXPECT_TRUE(other.isDone());
  EXPECT_EQ(other.outcome(), Outcome::NoConnection);
  EXPECT_EQ(other.error(), "aborted");
  world.Step();
  EXPECT_EQ(fake.pendingCount(), 1u);  // the routine's exchange still stalls
  // The four are the unscripted, the not started and the two stalled requests, so an exchange that
  // could not start is recorded as well.
  EXPECT_EQ(fake.sent().size(), 4u);

  // An exchange that was not made by Send counts as finished, so a wait on it has nothing to wait
  // for.
  const Exchange empty;
  EXPECT_TRUE(empty.isDone());
  EXPECT_EQ(empty.outcome(), Outcome::NoResponse);
}

TEST(HttpFake, ARequestsOwnCapReplacesTheDefaultAndProgressArrivesWithTheReply) {
  World world;
  const std::string body(100, 'x');
  world.http().Script("http://cap.test/plain", FakeReply::Status(200, body));
  world.http().Script("http://cap.test/announced", FakeReply::Status(200, "short").WithHeader("Content-Length", "500"));
  struct Case {
    const char* name;
    const char* url;
    size_t cap;
    Outcome outcome;
    const char* error;
  };
  // The cap is inclusive: a body of 100 bytes passes a cap of 100 and fails one of 99. A declared
  // length is judged by itself, so the five bytes of "short" are refused because their header
  // announces 500. A cap of 0 means the default.
  const std::vector<Case> cases = {
      {"under its cap", "http://cap.test/plain", 100, Outcome::Received, ""},
      {"body over its cap", "http://cap.test/plain", 99, Outcome::Rejected, "larger than 99 bytes (received)"},
      {"announced over its cap", "http://cap.test/announced", 499, Outcome::Rejected, "larger than 499 bytes (declared)"},
      {"the default cap", "http://cap.test/plain", 0, Outcome::Received, ""},
  };
  Engine::Http::SetMaxReplyBytes(1000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Request request = Make(Method::Get, c.url);
    request.maxReplyBytes = c.cap;
    Exchange exchange = Engine::Http::Send(request);
    // Right after sending, nothing has been received and no size is known, which is an empty
    // optional and not 0.
    EXPECT_EQ(exchange.progress().received, 0u);
    EXPECT_FALSE(exchange.progress().announced);
    world.Step();
    ASSERT_TRUE(exchange.isDone());
    EXPECT_EQ(exchange.outcome(), c.outcome);
    EXPECT_NE(exchange.error().find(c.error), std::string::npos) << exchange.error();
    if (c.outcome == Outcome::Received) {
      EXPECT_EQ(exchange.progress().received, body.size());
      // The script set no Content-Length for this reply, so the scripted client announces the size
      // of the body itself.
      EXPECT_EQ(exchange.progress().announced, body.size());
    }
  }
  // A request without a cap of its own keeps to the default one.
  Engine::Http::SetMaxReplyBytes(99);
  Exchange capped = Engine::Http::Send(Make(Method::Get, "http://cap.test/plain"));
  world.Step();
  EXPECT_EQ(capped.outcome(), Outcome::Rejected);
  EXPECT_EQ(Exchange().progress().received, 0u);
}

TEST(Http, TheTestWorldInstallsTheFakeUntilATestInstallsTheRealClient) {
  {
    // The inner block ends this world before the next one starts. The real client installed here
    // must not carry over into the next world.
    World world;
    EXPECT_EQ(&Engine::Http::Client(), &world.http());
    Engine::Http::SetClient(Engine::Http::MakeCurlClient());
    EXPECT_NE(&Engine::Http::Client(), &world.http());
  }
  World next;
  EXPECT_EQ(&Engine::Http::Client(), &next.http());
}

TEST(Http, UrlEscapeKeepsOnlyUnreservedCharacters) {
  EXPECT_EQ(Engine::Http::UrlEscape("AZaz09-._~"), "AZaz09-._~");
  // A space becomes %20 and a plus %2B, so the two stay distinct for a server that reads a bare
  // plus as a space.
  EXPECT_EQ(Engine::Http::UrlEscape("a b+c&d=e/f?g#h%"), "a%20b%2Bc%26d%3De%2Ff%3Fg%23h%25");
  // Escaping works on bytes: the accented letter is two bytes in UTF-8, C3 and A9, and each gets
  // its own escape.
  EXPECT_EQ(Engine::Http::UrlEscape("{\"é\":null}"), "%7B%22%C3%A9%22%3Anull%7D");
}

// ---- the libcurl client ----

using Engine::Testing::Listener;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(HttpCurl, SendsMethodsQueriesHeadersAndBodiesAndReadsReplies) {
  struct Case {
    Method method;
    std::string path;
    Engine::Http::Headers headers;
    // The GET case carries a body as well, to show that the client leaves it out of the request.
    std::string body;
    // The listener sends this text as it stands, so each reply must be complete HTTP, with its own
    // line ends and a Content-Length that fits. The HEAD reply declares 5 bytes but has none, and
    // the client must finish without waiting for them.
    std::string reply;
    // Text that must occur in the raw request, and text that must not. The second list covers what
    // libcurl can add by itself: an Expect header on a request with a body, and a form content
    // type when the caller gave none.
    std::vector<std::string> sentParts, notSent;
    int status;
    // For a failing status the error is the reply's whole status line, where the scripted client
    // gives just "HTTP 503".
    std::string replyBody, error;
  };
  const std::string query = "/users/p1?request_data=" + Engine::Http::UrlEscape(R"({"args":{"q":"a b+c"}})");
  const std::vector<Case> cases = {
      {Method::Get, query, {}, "never sent",
       "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nX-Reply: yes\r\nConnection: close\r\n\r\nhello",
       {"GET /users/p1?request_data=%7B%22args%22%3A%7B%22q%22%3A%22a%20b%2Bc%22%7D%7D HTTP/1.1\r\n"},
       {"Content-Length", "never sent"}, 200, "hello", ""},
      {Method::Post, "/users?auth_player_id=p1", {{"Content-Type", "application/json"}, {"X-Swervix", "1"}},
       R"({"locale":"en"})", "HTTP/1.1 201 Created\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}",
       {"POST /users?auth_player_id=p1 HTTP/1.1\r\n", "Content-Type: application/json\r\n", "X-Swervix: 1\r\n",
        "Content-Length: 15\r\n", "\r\n\r\n{\"locale\":\"en\"}"},
       {"Expect:"}, 201, "{}", ""},
      {Method::Put, "/users/p1", {}, "raw",
       "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 4\r\nConnection: close\r\n\r\nbusy",
       {"PUT /users/p1 HTTP/1.1\r\n", "\r\n\r\nraw"}, {"application/x-www-form-urlencoded"}, 503, "busy",
       "HTTP/1.1 503 Service Unavailable"},
      {Method::Head, "/games-settings", {}, "", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\nConnection: close\r\n\r\n",
       {"HEAD /games-settings HTTP/1.1\r\n"}, {}, 200, "", ""},
  };
  World world;
  Engine::Http::SetClient(Engine::Http::MakeCurlClient());
  for (const Case& c : cases) {
    SCOPED_TRACE(Engine::Http::MethodName(c.method));
    // One listener per case, so requests() holds this case's request alone.
    Listener listener(c.reply);
    Request request = Make(c.method, listener.Url(c.path), 10);
    request.headers = c.headers;
    request.body = c.body;
    Fetcher* fetcher = MakeFetcher();
    fetcher->StartRoutine(fetcher->Fetch(request));
    ASSERT_TRUE(StepUntil(world, [&] { return fetcher->response.has_value(); }));
    EXPECT_EQ(fetcher->response->outcome, Outcome::Received);
    EXPECT_EQ(fetcher->response->status, c.status);
    EXPECT_EQ(fetcher->response->body, c.replyBody);
    EXPECT_EQ(fetcher->response->error, c.error);
    const std::vector<std::string> received = listener.requests();
    // It must be exactly one: more would mean a repeated request, and with none the checks on
    // received[0] would read past the end.
    ASSERT_EQ(received.size(), 1u);
    for (const std::string& part : c.sentParts) EXPECT_TRUE(Contains(received[0], part)) << part << " in\n" << received[0];
    for (const std::string& part : c.notSent) EXPECT_FALSE(Contains(received[0], part)) << part << " in\n" << received[0];
    if (c.method == Method::Get) {
      const std::string* header = Engine::Http::FindHeader(fetcher->response->headers, "X-Reply");
      ASSERT_NE(header, nullptr);
      EXPECT_EQ(*header, "yes");
    }
  }
}

TEST(HttpCurl, FailuresBeforeAStatusAreNoConnection) {
  // A port that nothing listens on: bound, read, closed.
  int refusedPort = 0;
  {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0 from the initialiser, so the system picks a free one at bind and
    // getsockname reads back which.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length), 0);
    // Socket addresses hold the port in network byte order, so it is converted before it goes into
    // the URL.
    refusedPort = ntohs(address.sin_port);
    ::close(probe);
  }
  // It accepts the connection but does not answer, which leaves the time-out as the one way for
  // that case to end.
  Listener silent("", /*stall=*/true);
  World world;
  Engine::Http::SetClient(Engine::Http::MakeCurlClient());
  struct Case {
    const char* name;
    std::string url;
    double timeout;
    const char* error;
  };
  // The first letter of "onnect" is left off so the check fits the word with or without a capital
  // C.
  const std::vector<Case> cases = {
      {"refused", "http://127.0.0.1:" + std::to_string(refusedPort) + "/users", 5, "onnect"},
      {"time-out", silent.Url("/users"), 0.25, "timed out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Exchange exchange = Engine::Http::Send(Make(Method::Get, c.url, c.timeout));
    ASSERT_TRUE(StepUntil(world, [&] { return exchange.isDone(); }));
    EXPECT_EQ(exchange.outcome(), Outcome::NoConnection);
    EXPECT_EQ(exchange.status(), 0);
    EXPECT_EQ(exchange.body(), "");
    EXPECT_TRUE(Contains(exchange.error(), c.error)) << exchange.error();
  }
}

TEST(HttpCurl, ExchangesThatCannotStartAreNoResponse) {
  World world;
  Engine::Http::SetClient(Engine::Http::MakeCurlClient());
  // These must end inside Send, with no frame stepped. The client has to turn ftp and file URLs
  // down although libcurl can handle such schemes, and the last URL has an unclosed bracket around
  // its host.
  for (const char* url : {"", "ftp://127.0.0.1/file", "file:///etc/hostname", "http://[::1/x"}) {
    SCOPED_TRACE(url);
    Exchange exchange = Engine::Http::Send(Make(Method::Get, url));
    EXPECT_TRUE(exchange.isDone());
    EXPECT_EQ(exchange.outcome(), Outcome::NoResponse);
    EXPECT_FALSE(exchange.error().empty());
  }
  // A refused exchange must not have started a transfer thread.
  EXPECT_EQ(Engine::Threads::dedicatedCount(), 0);
}

std::string Gzip(const std::string& data) {
  z_stream stream{};
  // Adding 16 to the window bits of 15 makes zlib write a gzip header and trailer in place of its
  // own format.
  EXPECT_EQ(deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY), Z_OK);
  // deflateBound needs the initialised stream, as the bound depends on its settings. With this
  // much room a single deflate call can finish the whole input, which the Z_STREAM_END check
  // relies on.
  std::string out(deflateBound(&stream, data.size()) + 32, '\0');
  // zlib declares its input pointer without const but does not write through it, so the cast does
  // not change the caller's data.
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
  // The buffer was sized for the worst case; total_out is the number of bytes really written.
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

// Bytes that gzip cannot shrink, so the reply is larger on the wire than decompressed.
std::string Incompressible(size_t size) {
  std::string out(size, '\0');
  // A fixed start value gives the same bytes in every run, so the sizes asserted in the cap test
  // do not vary.
  uint32_t state = 12345;
  for (char& c : out) {
    state = state * 1664525u + 1013904223u;
    // The top byte is used because the low bits of such a generator repeat after short periods.
    c = static_cast<char>(state >> 24);
  }
  return out;
}

// Each header passed in must end with its own line end, because the next header follows directly;
// the blank line before the body is added here.
std::string Reply(const std::string& headers, const std::string& body) {
  return "HTTP/1.1 200 OK\r\n" + headers + "Connection: close\r\n\r\n" + body;
}

std::string Sized(const std::string& body) { return "Content-Length: " + std::to_string(body.size()) + "\r\n"; }

// With no length declared, only counting what arrives can stop it.
std::string Chunked(const std::string& headers, const std::string& body) {
  char size[32];
  // Chunk sizes are written in hexadecimal, so 4001 bytes are announced as fa1. The whole body is
  // one chunk, and the chunk of size 0 after it ends the reply.
  std::snprintf(size, sizeof size, "%zx\r\n", body.size());
  return Reply(headers + "Transfer-Encoding: chunked\r\n", size + body + "\r\n0\r\n\r\n");
}

TEST(HttpCurl, RepliesOverTheCapAreRejectedAndNothingOfThemIsKept) {
  constexpr size_t CAP = 4000;
  const std::string atCap(CAP, 'a');
  const std::string zeros = Gzip(std::string(100'000, '\0'));
  // Ten bytes under the cap: the data itself would be allowed, but the gzip header and trailer
  // push the compressed form over it.
  const std::string noise = Incompressible(CAP - 10);
  const std::string noiseZipped = Gzip(noise);
  // These two hold the cases to their meaning: one reply is small on the wire and large when
  // unpacked, the other the reverse. If compression behaved otherwise, the test would stop here.
  ASSERT_LT(zeros.size(), CAP);
  ASSERT_GT(noiseZipped.size(), CAP);
  struct Case {
    const char* name;
    std::string reply;
    Outcome outcome;
    const char* error;
  };
  // Each rejected case reaches the cap by another count: the declared length, the unpacked body,
  // the bytes received, or the headers. The text in brackets in the error names the count, so a
  // reply stopped for the wrong reason fails too. A reply of exactly 4000 bytes is accepted.
  const std::vector<Case> cases = {
      {"at the cap", Reply(Sized(atCap), atCap), Outcome::Received, ""},
      {"declared over it", Reply(Sized(atCap + "a"), atCap + "a"), Outcome::Rejected, "larger than 4000 bytes (declared)"},
      {"no length", Chunked("", std::string(CAP + 1, 'b')), Outcome::Rejected, "larger than 4000 bytes (decompressed)"},
      {"small gzip that decompresses over it", Reply("Content-Encoding: gzip\r\n" + Sized(zeros), zeros),
       Outcome::Rejected, "(decompressed)"},
      {"gzip over it that decompresses under it, no length", Chunked("Content-Encoding: gzip\r\n", noiseZipped),
       Outcome::Rejected, "larger than 4000 bytes (received)"},
      {"headers over it", Reply("X-Filler: " + std::string(CAP, 'h') + "\r\n" + Sized(std::string("ok")), "ok"),
       Outcome::Rejected, "(headers)"},
  };
  World world;
  Engine::Http::SetClient(Engine::Http::MakeCurlClient());
  Engine::Http::SetMaxReplyBytes(CAP);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Listener listener(c.reply);
    Exchange exchange = Engine::Http::Send(Make(Method::Get, listener.Url("/big"), 10));
    ASSERT_TRUE(StepUntil(world, [&] { return exchange.isDone(); }));
    EXPECT_EQ(exchange.outcome(), c.outcome) << exchange.error();
    EXPECT_TRUE(Contains(exchange.error(), c.error)) << exchange.error();
    if (c.outcome == Outcome::Rejected) {
      // The status survives a rejection, unlike in a failed connection where it is 0, while the
      // body and the headers are dropped whole.
      EXPECT_EQ(exchange.status(), 200);
      EXPECT_EQ(exchange.body(), "");
      EXPECT_TRUE(exchange.response().headers.empty());
    } else {
      EXPECT_EQ(exchange.body(), atCap);
    }
  }
}

TEST(HttpCurl, ARequestsOwnCapAndProgressWhileTheReplyArrives) {
  World world;
  Engine::Http::SetClient(Engine::Http::MakeCurlClient());
  const std::string body(100, 'c');
  struct Case {
    const char* name;
    size_t cap;
    Outcome outcome;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"declared over its cap", 99, Outcome::Rejected, "larger than 99 bytes (declared)"},
      {"at its cap", 100, Outcome::Received, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Listener listener(Reply(Sized(body), body));
    Request request = Make(Method::Get, listener.Url("/img"), 10);
    // The default cap is left alone in this test, so the request's own value must be what refuses
    // 100 bytes at 99 and accepts them at 100.
    request.maxReplyBytes = c.cap;
    Exchange exchange = Engine::Http::Send(request);
    ASSERT_TRUE(StepUntil(world, [&] { return exchange.isDone(); }));
    EXPECT_EQ(exchange.outcome(), c.outcome);
    EXPECT_TRUE(Contains(exchange.error(), c.error)) << exchange.error();
  }

  // Headers announcing 1000 bytes, then 300 of them, then nothing: the exchange is still running.
  Listener partial("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + std::string(300, 'p'), false, true);
  Exchange running = Engine::Http::Send(Make(Method::Get, partial.Url("/slow"), 10));
  // Progress is polled while the transfer runs; the wait ends once all 300 bytes have been
  // counted, however they were split on arrival.
  ASSERT_TRUE(StepUntil(world, [&] { return running.progress().received == 300; }));
  EXPECT_EQ(running.progress().announced, 1000u);
  EXPECT_FALSE(running.isDone());
  // The rest of the body will not come, so without this the transfer would go on until its
  // time-out.
  running.Abort();
}

TEST(HttpCurl, AbortAndTeardownEndStalledTransfers) {
  Listener silent("", /*stall=*/true);  // outlives the world, so only the stop request can end the transfers
  World world;
  Engine::Http::SetClient(Engine::Http::MakeCurlClient());
  Exchange aborted = Engine::Http::Send(Make(Method::Get, silent.Url("/a")));
  Exchange left = Engine::Http::Send(Make(Method::Get, silent.Url("/b")));
  // Waiting until the listener has both requests makes sure that the transfers are under way, so
  // the abort meets a running one and not one that has yet to connect.
  ASSERT_TRUE(StepUntil(world, [&] { return silent.requests().size() == 2; }));
  aborted.Abort();
  // The caller sees the end at once, without a frame step, even though a worker may still be
  // winding the transfer down.
  EXPECT_TRUE(aborted.isDone());
  EXPECT_EQ(aborted.outcome(), Outcome::NoConnection);
  EXPECT_EQ(aborted.error(), "aborted");
  // Aborting one exchange must not touch the other, which is left running on purpose.
  EXPECT_FALSE(left.isDone());
  // The world's teardown fails the test if the transfer still running does not end on its stop request.
}

}  // namespace
}  // namespace EngineTest
