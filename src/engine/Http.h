#pragma once
// HTTP exchanges. A request goes to the installed client (libcurl unless a test installs another) and
// runs off the main thread; the caller gets an Exchange handle that ends in a completion state, which
// a main-thread routine awaits once per frame:
//   Engine::Http::Exchange exchange = Engine::Http::Send(request);
//   co_await exchange;
//   const Engine::Http::Response& response = exchange.response();
// Nothing runs on the transfer thread but the transfer itself.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Routine.h"

namespace Engine::Http {

enum class Method : uint8_t { Get, Post, Put, Head };

const char* MethodName(Method method);
// "GET", "POST", "PUT" or "HEAD" (upper case only).
std::optional<Method> ParseMethod(std::string_view name);

struct Header {
  std::string name;
  std::string value;
  friend bool operator==(const Header&, const Header&) = default;
};
using Headers = std::vector<Header>;

// The first header of that name (names compare case-insensitively), or null.
const std::string* FindHeader(const Headers& headers, std::string_view name);

// Used when a request sets no time-out of its own, so no exchange waits forever.
inline constexpr double DEFAULT_TIMEOUT_SECONDS = 60;

struct Request {
  Method method = Method::Get;
  std::string url;
  Headers headers;
  std::string body;             // not sent with GET or HEAD
  double timeoutSeconds = 0;    // whole exchange; <= 0: DEFAULT_TIMEOUT_SECONDS
  size_t maxReplyBytes = 0;     // this request's cap in place of MaxReplyBytes(); 0: that one
};

enum class Outcome : uint8_t {
  Pending,
  NoResponse,    // the exchange could not be started
  NoConnection,  // the transfer failed before an HTTP status (look-up, connect, TLS, time-out, abort)
  Received,      // an HTTP status came back, whatever it is
  Rejected,      // a reply came, but over the size cap: its status is kept, nothing of it is read
};

// The cap on a reply, in bytes: its headers, its body as received (before decompression) and its body
// decompressed are each held to it. A reply over it ends Rejected, with an error saying so. Read at
// each send of a request that sets no cap of its own; main thread; reset with the statics.
inline constexpr size_t DEFAULT_MAX_REPLY_BYTES = size_t{32} << 20;
void SetMaxReplyBytes(size_t bytes);
size_t MaxReplyBytes();

// How far a reply has come, readable while the exchange runs.
struct Progress {
  uint64_t received = 0;             // body bytes as they came over the wire
  std::optional<uint64_t> announced; // the reply's Content-Length, once its headers are in
};

struct Response {
  Outcome outcome = Outcome::Pending;
  int status = 0;  // 0 unless Received or Rejected
  Headers headers;
  std::string body;
  // Empty when the exchange went through with a status below 400; otherwise what went wrong (the
  // status line for an HTTP error status).
  std::string error;
};

namespace detail {
struct ExchangeState;
}

// Handle to one exchange: cheap to copy, shared with the transfer until it ends. Main thread. An empty
// handle reads as an exchange that could not be started.
class Exchange {
 public:
  Exchange() = default;
  explicit Exchange(std::shared_ptr<detail::ExchangeState> state) : state_(std::move(state)) {}

  bool isDone() const;
  // The outcome so far; the other fields hold only once isDone().
  const Response& response() const;
  Outcome outcome() const { return response().outcome; }
  int status() const { return response().status; }
  const std::string& body() const { return response().body; }
  const std::string& error() const { return response().error; }
  // Any time, also while pending; an empty handle reads as nothing received.
  Progress progress() const;

  // Ends a pending exchange at once as no connection ("aborted") and stops its transfer.
  void Abort();

  // `co_await exchange;` waits until it is done (polled once per frame).
  operator Wait() const;  // NOLINT(google-explicit-constructor): makes the handle awaitable

  explicit operator bool() const { return static_cast<bool>(state_); }

 private:
  std::shared_ptr<detail::ExchangeState> state_;
};

class IClient {
 public:
  virtual ~IClient() = default;
  // Starts the exchange and returns at once. Main thread.
  virtual Exchange Send(Request request) = 0;
};

// The installed client: the libcurl client until SetClient installs another (reset with the world's
// statics). An empty pointer reinstalls the libcurl client. Main thread.
IClient& Client();
void SetClient(std::shared_ptr<IClient> client);
inline Exchange Send(Request request) { return Client().Send(std::move(request)); }

// A libcurl client: every transfer runs on one engine thread of the world through one multi handle,
// whose connection cache reuses connections to the same host; the thread, and the connections with
// it, end at world teardown. Certificate and host name verification on, no redirects followed, no
// cookies.
std::shared_ptr<IClient> MakeCurlClient();

// Percent-encodes everything but the unreserved characters (A-Z a-z 0-9 - . _ ~), so that standard
// form decoding gives the text back unchanged.
std::string UrlEscape(std::string_view text);

}  // namespace Engine::Http
