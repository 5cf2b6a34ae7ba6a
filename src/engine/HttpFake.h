#pragma once
// The scripted in-process HTTP client, the test world's client unless a test installs another.
// Replies come from scripts matched by method and URL pattern and arrive on the main thread at the
// start of a later frame, timed on the engine clock (real time), so tests step them like any wait.
// Every exchange is recorded; one that no script answers ends as no connection, and a body or a
// Content-Length over the request's cap (or the reply cap) ends Rejected, as with the real client.
// Progress jumps from nothing to the whole body when the reply arrives.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Http.h"

namespace Engine::Http {

struct FakeReply {
  Outcome outcome = Outcome::Received;  // Received, NoConnection or NoResponse (ends inside Send)
  int status = 200;
  Headers headers;
  std::string body;
  std::string error;        // empty: "HTTP <status>" for a status >= 400, "no connection" without one
  double delaySeconds = 0;  // real time on the engine clock after the send
  int delayFrames = 1;      // and no sooner than this many frames after it (at least 1)
  bool stall = false;       // never answered: the exchange ends at its time-out

  static FakeReply Status(int status, std::string body = {});
  static FakeReply NoConnection(std::string error = {});
  static FakeReply NoResponse(std::string error = "could not start the exchange");
  static FakeReply Stall();
  FakeReply After(double seconds) const;
  FakeReply AfterFrames(int frames) const;
  FakeReply WithHeader(std::string name, std::string value) const;
};

// Which exchanges a script answers: an optional method and a URL pattern over the whole URL, query
// included, in which '*' stands for any run of characters (also none).
struct FakeMatch {
  // Implicit, so that a bare pattern matches any method.
  FakeMatch(const char* urlPattern) : url(urlPattern) {}             // NOLINT(google-explicit-constructor)
  FakeMatch(std::string urlPattern) : url(std::move(urlPattern)) {}  // NOLINT(google-explicit-constructor)
  FakeMatch(Method onlyMethod, std::string urlPattern) : method(onlyMethod), url(std::move(urlPattern)) {}

  bool Matches(const Request& request) const;

  std::optional<Method> method;
  std::string url;
};

class FakeClient final : public IClient {
 public:
  using Responder = std::function<FakeReply(const Request&)>;

  struct Sent {
    Request request;
    int frame = 0;         // Time::frameCount() at the send
    double realtime = 0;   // Time::realtimeSinceStartupAsDouble() at the send
  };

  FakeClient();
  ~FakeClient() override;
  FakeClient(const FakeClient&) = delete;
  FakeClient& operator=(const FakeClient&) = delete;

  // A send takes the oldest matching one-off script (used up by it), else the newest matching
  // lasting script. A responder runs inside Send, on the main thread.
  void Script(FakeMatch match, FakeReply reply);
  void Script(FakeMatch match, Responder responder);
  void ScriptOnce(FakeMatch match, FakeReply reply);
  void ClearScripts();

  // Main thread, inside a world: the replies are delivered by a frame hook of the current world.
  Exchange Send(Request request) override;

  const std::vector<Sent>& sent() const;
  std::vector<Sent> SentMatching(const FakeMatch& match) const;
  // Exchanges sent and not yet ended.
  size_t pendingCount() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace Engine::Http
