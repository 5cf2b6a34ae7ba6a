/*
 * Runs a local HTTP server that imitates a game backend: signed player and economy calls, plus
 * unsigned counters, analytics and file downloads. httplib's pool threads bring each request to
 * Impl::Handle, which answers control calls at once, and otherwise logs the request, applies a
 * matching override and passes the rest to Route. Route serves the unsigned calls first, then has
 * Verify check the signature before a player, economy or fixture reply is built. State lives in
 * memory behind one mutex, apart from the atomic clock and connection counter. Start works once
 * per object; Stop wakes held requests before it joins the listener thread.
 */
#include "backend/BackendServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string_view>
#include <thread>

namespace Backend {
namespace {

using Json = nlohmann::ordered_json;
using Query = std::vector<std::pair<std::string, std::string>>;

constexpr const char* HOST = "127.0.0.1";
// Marks "no fixed time" in Impl::fixedTime. Taking the lowest int64_t leaves 0 and ordinary
// negative times usable as fixed times.
constexpr int64_t SYSTEM_TIME = std::numeric_limits<int64_t>::min();
// httplib closes a kept-alive connection after this many requests, so a client that sends more has
// to reconnect and raises the accepted count.
constexpr size_t KEEP_ALIVE_REQUESTS = 1000;

// What a handler returns before Handle copies it into httplib's response. Handlers
// brace-initialise it in the order status, body, content type, so the order of the fields matters.
struct Reply {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
};

// Compact output. The replace handler swaps invalid UTF-8 for the replacement character, where the
// default would throw; request bodies in the log can hold arbitrary bytes.
std::string Dump(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Value of one hex digit in either case, or -1 for any other character; both decoders use the -1
// to tell a real escape from a stray '%'.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Percent-decoding of one path segment: %XX a byte; '+' and a stray '%' stay as they are.
std::string SegmentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Both digits must lie inside the text: "%41" passes with i + 2 = 2 < 3 and gives 'A' (4 * 16
    // + 1 = 65), while "%4" is copied as it stands.
    if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2])));
      // Skips the two digits; the loop's own ++i then steps over the '%'.
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

// Standard form decoding: '+' is a space, %XX a byte; a stray '%' stays as it is.
std::string FormDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out.push_back(' ');
    } else if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2])));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

// Name and value pairs in the order sent, repeated names kept. Splitting comes before decoding, so
// an encoded '&' or '=' stays inside its name or value. For example "/a?x=1&&y&x=2" gives (x, 1),
// (y, empty), (x, 2).
Query ParseQuery(std::string_view target) {
  Query query;
  const size_t mark = target.find('?');
  if (mark == std::string_view::npos) return query;
  std::string_view rest = target.substr(mark + 1);
  rest = rest.substr(0, rest.find('#'));
  while (!rest.empty()) {
    const size_t amp = rest.find('&');
    const std::string_view item = rest.substr(0, amp);
    // With no further '&' the rest becomes empty, which ends the loop; otherwise amp + 1 drops the
    // separator too.
    rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
    if (item.empty()) continue;
    const size_t eq = item.find('=');
    if (eq == std::string_view::npos) {
      query.emplace_back(FormDecode(item), std::string());
    } else {
      query.emplace_back(FormDecode(item.substr(0, eq)), FormDecode(item.substr(eq + 1)));
    }
  }
  return query;
}

// The first value with that name, or null when there is none. The pointer leads into the query, so
// it must not outlive it.
const std::string* QueryValue(const Query& query, std::string_view name) {
  for (const auto& [key, value] : query)
    if (key == name) return &value;
  return nullptr;
}

std::string Base64(const unsigned char* data, size_t size) {
  // Four characters for each started group of three bytes: a 32-byte digest needs 4 * ((32 + 2) /
  // 3) = 44. EVP_EncodeBlock also writes a closing NUL, which falls on the string's own
  // terminator.
  std::string out(4 * ((size + 2) / 3), '\0');
  const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, static_cast<int>(size));
  out.resize(written > 0 ? static_cast<size_t>(written) : 0);
  return out;
}

// HMAC-SHA256 in Base64. The key is used as the text it is, so a hex key counts by its characters
// and is not turned back into bytes. A failed HMAC gives an empty string, which cannot match in
// Verify because an empty hash is refused there first.
std::string Sign(const std::string& key, const std::string& data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
            data.size(), digest, &length))
    return {};
  return Base64(digest, length);
}

// The sizes are compared first because CRYPTO_memcmp reads the same number of bytes from both
// sides; its running time does not depend on where the first difference lies.
bool SameText(const std::string& a, const std::string& b) {
  return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

// Two lower-case digits per byte, high half first: 0x3F becomes "3f", and 12 bytes give 24
// characters.
std::string RandomHex(size_t bytes) {
  std::vector<unsigned char> random(bytes);
  if (RAND_bytes(random.data(), static_cast<int>(bytes)) != 1) {
    std::random_device device;  // OpenSSL's generator failed: still unpredictable enough for a stand-in
    for (auto& byte : random) byte = static_cast<unsigned char>(device());
  }
  static constexpr char HEX[] = "0123456789abcdef";
  std::string out;
  for (unsigned char byte : random) {
    out.push_back(HEX[byte >> 4]);
    out.push_back(HEX[byte & 0xF]);
  }
  return out;
}

int64_t SystemMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The path of an absolute address, without query or fragment.
std::string PathOf(std::string_view uri) {
  if (const size_t scheme = uri.find("://"); scheme != std::string_view::npos) {
    uri.remove_prefix(scheme + 3);
    const size_t slash = uri.find('/');
    uri = slash == std::string_view::npos ? std::string_view("/") : uri.substr(slash);
  }
  uri = uri.substr(0, uri.find_first_of("?#"));
  return std::string(uri.empty() ? std::string_view("/") : uri);
}

// The path as the client sent it, percent-encoding kept: what the signed address must match.
std::string RawPath(const httplib::Request& req) {
  // Falls back to the path httplib has parsed when the request carries no target.
  if (req.target.empty()) return req.path;
  return req.target.substr(0, req.target.find_first_of("?#"));
}

// The decoded segments of a raw path; an encoded '/' stays inside its segment.
std::vector<std::string> Segments(std::string_view path) {
  std::vector<std::string> segments;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view segment = path.substr(0, slash);
    if (!segment.empty()) segments.push_back(SegmentDecode(segment));
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return segments;
}

// Fixture names never climb out of the folder.
bool SafeSegment(std::string_view segment) {
  if (segment.empty()) return false;
  for (char c : segment) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

// The whole file as bytes, without newline translation; none when it cannot be opened, which
// callers turn into a 404 or a second file name.
std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A missing key, a value that is no string and a non-object all give an empty string, so callers
// need just one check for "not there".
std::string Text(const Json& object, const char* key) {
  if (!object.is_object()) return {};
  auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Accepts the text only if all of it is one int: "3x", an empty text, a leading '+' and an
// overflowing number give none, as does a null pointer.
std::optional<int> ParseInt(const std::string* text) {
  if (!text) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  if (error != std::errc() || end != text->data() + text->size()) return std::nullopt;
  return value;
}

// A plain error body, without the nested "response" text that Envelope builds; used for control,
// counters and file errors.
Reply ErrorForm(int status, const std::string& message) {
  return {status, Dump(Json{{"status", status}, {"message", message}})};
}

// The frame shared by the player and economy replies: "hits" holds documents by id, "order" lists
// those ids in sequence, and "helper_objects" carries documents returned alongside.
Json EmptyResources() {
  return Json{{"hits", Json::object()}, {"order", Json::array()}, {"helper_objects", Json::object()},
              {"extra_data", Json::object()}};
}

// httplib's pool, counting the connections handed to it: one task per accepted connection.
class CountingQueue final : public httplib::TaskQueue {
 public:
  // The counter is held by reference and belongs to Impl, so Impl has to outlive the queue.
  CountingQueue(size_t threads, std::atomic<size_t>& accepted) : pool_(threads), accepted_(accepted) {}
  void enqueue(std::function<void()> fn) override {
    // Counted before the hand-over, so a connection that still waits for a free thread is already
    // included.
    accepted_.fetch_add(1);
    pool_.enqueue(std::move(fn));
  }
  void shutdown() override { pool_.shutdown(); }

 private:
  httplib::ThreadPool pool_;
  std::atomic<size_t>& accepted_;
};

// After stop() httplib still waits on an idle kept-alive connection until its keep-alive time-out;
// shutting down the sockets this server accepted on `port` ends those waits at once. The process's
// own client sockets to the port are left alone (their local port is another).
void ShutDownConnections(int port) {
  std::error_code error;
  // Linux lists the process's open descriptors here. If the folder cannot be opened, the
  // error_code overload yields an empty range and nothing is shut down.
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
    int fd = -1;
    const std::string name = entry.path().filename().string();
    if (std::from_chars(name.data(), name.data() + name.size(), fd).ec != std::errc()) continue;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISSOCK(info.st_mode)) continue;
    sockaddr_in local{}, peer{};
    socklen_t localLength = sizeof(local), peerLength = sizeof(peer);
    // An accepted socket has the server's port as its local port; a client socket in this process
    // has it as its peer port, so this test tells the two apart.
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLength) != 0 || local.sin_family != AF_INET ||
        ntohs(local.sin_port) != port || local.sin_addr.s_addr != htonl(INADDR_LOOPBACK))
      continue;
    // A listening socket has no peer, so getpeername fails and it is passed over. The connection
    // is shut down and not closed, because httplib still owns the descriptor; closing it here
    // could let the number be reused before httplib closes it again.
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) == 0) ::shutdown(fd, SHUT_RDWR);
  }
}

}  // namespace

// Everything behind Server. The handlers and the queue factory keep a raw pointer to this object,
// so it must stay at one address until the listener has been joined.
struct Server::Impl {
  // One planned disturbance: hold the request if stall is set, else answer with status. A positive
  // remaining counts the matches left, and a negative one lasts until the overrides are cleared.
  struct Override {
    bool stall = false;
    int status = 0;
    int remaining = 1;
    std::string prefix;
  };
  // The creation key is kept apart from the record, so the replies that return the record do not
  // carry the key.
  struct Player {
    std::string creationKey;
    Json record;
    // The economy, created on first use: the bank, the inventory and the journal's applied index.
    Json bank;
    Json inventory;
    Json history;
  };

  explicit Impl(std::string dir) : fixtures(std::move(dir)) {}

  std::string fixtures;
  httplib::Server http;
  std::thread listener;
  int port = 0;
  // Neither flag is ever reset, so a stopped server cannot be started again. They are plain bools
  // outside the mutex: call Start and Stop from one thread.
  bool started = false, stopped = false;
  std::atomic<int64_t> fixedTime{SYSTEM_TIME};
  std::atomic<size_t> accepted{0};

  // Guards the fields below it. It is not recursive, so a method that locks it, such as
  // AddOverride or Hold, must not be called with it held.
  mutable std::mutex mutex;
  std::condition_variable releasedOrStopping;
  bool stopping = false;
  // Counts releases. A held request remembers the number it saw and goes on once the number
  // differs.
  uint64_t releaseGeneration = 0;
  size_t stalled = 0;
  std::vector<Override> overrides;
  // References to a Player stay valid while others are added, since std::map does not move its
  // nodes.
  std::map<std::string, Player> players;
  // The counters service: the last "low_latency_data" written, per "player_idfv".
  std::map<std::string, Json> counters;
  // Each consumption answers a record of its own, so a cache never keeps an earlier one's results.
  int64_t consumptions = 0;
  std::vector<ReceivedRequest> received;

  // One atomic load decides both the test and the result, so a concurrent SetTime cannot slip in
  // between. It takes no lock, which lets replies be built with the mutex held.
  int64_t Now() const {
    const int64_t fixed = fixedTime.load();
    return fixed == SYSTEM_TIME ? SystemMilliseconds() : fixed;
  }

  // The code serves as the HTTP status and again inside the body. The inner object is dumped to
  // text first and that text becomes the "response" member, so a client has to parse twice: once
  // for the outer object, once for the string within it.
  Reply Envelope(int code, const std::string& message, Json resources) const {
    const Json inner{{"status", {{"code", code}, {"message", message}}}, {"resources", std::move(resources)}, {"time", Now()}};
    return {code, Dump(Json{{"response", Dump(inner)}})};
  }
  Reply Failure(int code, const std::string& message) const {
    return Envelope(code, message, Json::object());
  }

  void AddOverride(Override entry) {
    // A count of 0 means no effect. It has to be dropped here, because TakeOverride would see it
    // as neither used up nor counting down and keep it for good.
    if (entry.remaining == 0) return;
    // Request paths start with '/', so "bank" is stored as "/bank". An empty prefix stays empty
    // and matches every path.
    if (!entry.prefix.empty() && entry.prefix.front() != '/') entry.prefix.insert(entry.prefix.begin(), '/');
    std::lock_guard lock(mutex);
    overrides.push_back(std::move(entry));
  }

  void ReleaseStalled() {
    {
      // The number changes under the lock, so a thread in Hold cannot test the old value and then
      // fall asleep after the notification.
      std::lock_guard lock(mutex);
      ++releaseGeneration;
    }
    releasedOrStopping.notify_all();
  }

  // Caller holds the lock.
  std::optional<Override> TakeOverride(const std::string& path) {
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
      if (path.rfind(it->prefix, 0) != 0) continue;
      // Copied before the erase below, which destroys the entry. With remaining at 2, the first
      // match lowers it to 1 and the second to 0, which removes it; a negative count is not
      // lowered.
      Override taken = *it;
      if (it->remaining > 0 && --it->remaining == 0) overrides.erase(it);
      return taken;
    }
    return std::nullopt;
  }

  // False when the server stops first.
  bool Hold() {
    std::unique_lock lock(mutex);
    ++stalled;
    const uint64_t generation = releaseGeneration;
    releasedOrStopping.wait(lock, [&] { return stopping || releaseGeneration != generation; });
    --stalled;
    return !stopping;
  }

  void Handle(const httplib::Request& req, httplib::Response& res) {
    // Control calls go first, so they are neither logged nor caught by an override; a status
    // override for every path still leaves the clear call working.
    if (req.path.rfind("/_control/", 0) == 0) {
      const Reply reply = Control(req);
      res.status = reply.status;
      res.set_content(reply.body, "application/json");
      return;
    }
    size_t index = 0;
    std::optional<Override> action;
    {
      ReceivedRequest record;
      record.method = req.method;
      record.path = req.path;
      record.query = ParseQuery(req.target);
      for (const auto& [name, value] : req.headers) record.headers.emplace_back(name, value);
      record.body = req.body;
      // Logging and taking the override share one lock, so when requests arrive together,
      // overrides are used up in the order of the log.
      std::lock_guard lock(mutex);
      // An index and not a reference: other requests may append while this one is held, and that
      // can move the vector's elements.
      index = received.size();
      received.push_back(std::move(record));
      action = TakeOverride(req.path);
    }
    Reply reply;
    if (action && !action->stall) {
      // A released stall falls through to Route and is answered as usual; only a stop during the
      // hold gives the 503.
      reply = Failure(action->status, "status " + std::to_string(action->status) + " as told");
    } else if (action && !Hold()) {
      reply = ErrorForm(503, "the server is stopping");
    } else {
      reply = Route(req);
    }
    res.status = reply.status;
    res.set_content(reply.body, reply.contentType);
    std::lock_guard lock(mutex);
    // Set before httplib sends the response, so a client that has its answer finds the status in
    // the log.
    received[index].status = reply.status;
  }

  // The order of the tests matters. The collector comes before parsing because its body need not
  // be one JSON object, and creating a player comes before Verify because a new player has no key
  // to sign with yet.
  Reply Route(const httplib::Request& req) {
    const std::string rawPath = RawPath(req);
    const std::vector<std::string> segments = Segments(rawPath);
    const Query query = ParseQuery(req.target);
    // The analytics collector's stand-in: unsigned batches of objects written back to back.
    if (req.method == "POST" && segments.size() == 1 && segments[0] == "collector") return Reply{200, "{}"};
    const bool noBody = req.method == "GET" || req.method == "HEAD";
    // Requests without a body get their query as the payload, so Verify reads both kinds the same
    // way. The first of repeated names is kept, as in QueryValue.
    Json payload = Json::object();
    if (noBody) {
      for (const auto& [key, value] : query)
        if (!payload.contains(key)) payload[key] = value;
    } else if (!req.body.empty()) {
      // The false argument turns off exceptions: bad JSON gives a discarded value, which is tested
      // next.
      payload = Json::parse(req.body, nullptr, false);
      if (payload.is_discarded() || !payload.is_object()) return ErrorForm(400, "the body is not a JSON object");
    }

    if (req.method == "POST" && segments.size() == 1 && segments[0] == "users") return CreatePlayer(payload);
    // The low-latency counters service's stand-in: unsigned, the player named in the body.
    if (req.method == "PUT" && segments.size() == 2 && segments[0] == "counters") return Counters(segments[1], payload);
    // The content-delivery host's stand-in: unsigned files under the fixture folder's "cdn".
    if (noBody && !segments.empty() && segments[0] == "cdn") return CdnFile(segments);

    Json args = Json::object();
    std::string playerId;
    // From here on the caller holds a player's key. A value returned by Verify is the refusal to
    // send; none means that args and playerId have been filled.
    if (std::optional<Reply> refused = Verify(payload, query, rawPath, args, playerId)) return *refused;

    if (segments.size() == 2 && segments[0] == "users") {
      if (noBody) return FetchPlayers(segments[1], args);
      if (req.method == "PUT") return UpdatePlayer(segments[1], args);
    }
    if (segments.size() == 1 && noBody && segments[0] == "bank") return EconomyDocument(playerId, &Player::bank);
    if (segments.size() == 1 && noBody && segments[0] == "inventory")
      return EconomyDocument(playerId, &Player::inventory);
    if (segments.size() == 1 && req.method == "POST" && segments[0] == "partial-online-data")
      return ApplyMutations(playerId, args);
    if (segments.size() == 3 && req.method == "POST" && segments[0] == "products" && segments[2] == "purchase")
      return PurchaseProduct(playerId, segments[1]);
    if (segments.size() == 2 && req.method == "POST" && segments[0] == "inventory" && segments[1] == "consume")
      return ConsumeItems(playerId, args);
    // A signed address that matches no route above is looked up in the fixture folder, by method
    // and path.
    return Fixture(req.method, req.path, segments);
  }

  // Returns a refusal, or none after filling the two output parameters. Steps: find the player,
  // take the key, check the HMAC over request_data, then parse that text and compare its address
  // with the requested path. The arguments are read from the signed text, not from the outer
  // payload, so a change to either would break the signature or be ignored.
  std::optional<Reply> Verify(const Json& payload, const Query& query, const std::string& path, Json& args,
                              std::string& verifiedPlayer) const {
    std::string playerId = Text(payload, "auth_player_id");
    const std::string* fromQuery = QueryValue(query, "auth_player_id");
    // The payload goes first and the query fills the gap; if both name a player they must agree,
    // or the next test but one refuses the request.
    if (playerId.empty() && fromQuery) playerId = *fromQuery;
    if (playerId.empty()) return Failure(401, "auth_player_id is missing");
    if (fromQuery && *fromQuery != playerId) return Failure(401, "auth_player_id differs between address and body");

    std::string key;
    {
      std::lock_guard lock(mutex);
      auto it = players.find(playerId);
      if (it == players.end()) return Failure(401, "unknown player");
      // The key is copied so that the HMAC and the parsing run without the lock.
      key = it->second.creationKey;
    }
    const std::string data = Text(payload, "request_data");
    const std::string hash = Text(payload, "request_data_hash");
    if (data.empty() || hash.empty()) return Failure(401, "the request is not signed");
    // The hash covers the exact bytes of the string, so it is computed before parsing; dumping the
    // parsed object again could change spacing or escapes and no longer match.
    if (!SameText(Sign(key, data), hash)) return Failure(401, "the request signature does not match");

    const Json parsed = Json::parse(data, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) return Failure(400, "request_data is not a JSON object");
    const std::string uri = Text(parsed, "uri");
    // Ties the signature to one path, so signed data for "/bank" is refused at "/inventory". The
    // query is not part of the comparison.
    if (uri.empty() || PathOf(uri) != path) return Failure(401, "the signed address is not the one requested");
    // Without an "args" object the caller's empty object stays, and the handlers find their fields
    // missing.
    if (auto it = parsed.find("args"); it != parsed.end() && it->is_object()) args = *it;
    verifiedPlayer = playerId;
    return std::nullopt;
  }

  // ---- the counters service, per install, in memory

  // Every number as text, as the service sends counters.
  static Json NumbersAsText(const Json& value) {
    if (value.is_object()) {
      Json out = Json::object();
      for (const auto& [key, member] : value.items()) out[key] = NumbersAsText(member);
      return out;
    }
    if (value.is_number_integer()) return std::to_string(value.get<int64_t>());
    if (value.is_number()) {
      std::ostringstream text;
      // The stream's default precision is six significant digits: 0.1234567 is sent as "0.123457".
      text << value.get<double>();
      return text.str();
    }
    return value;
  }

  // Zeroed counts for both slots, used where no counters are stored and for every creative asked
  // about.
  static Json ZeroCreative() {
    const Json slot{{"impressions", 0}, {"clicks", 0}, {"ctr", 0}};
    return Json{{"interstitial", slot}, {"reward", slot}};
  }

  // The last path segment picks the operation. A write replaces the install's stored object as a
  // whole and does not add to it; "creative-read" answers zeros for the ids given and does not
  // look at what was written.
  Reply Counters(const std::string& operation, const Json& payload) {
    const std::string idfv = Text(payload, "player_idfv");
    if (operation == "write") {
      const auto data = payload.find("low_latency_data");
      if (idfv.empty() || data == payload.end() || !data->is_object()) {
        return ErrorForm(400, "player_idfv and low_latency_data are needed");
      }
      std::lock_guard lock(mutex);
      counters[idfv] = *data;
      return Reply{200, R"({"status": "ok"})"};
    }
    if (operation == "read") {
      Json stored;
      {
        std::lock_guard lock(mutex);
        // An unknown install leaves stored null, for which contains() is false, so the defaults
        // below are used.
        if (auto it = counters.find(idfv); it != counters.end()) stored = it->second;
      }
      Json player = stored.contains("player") ? stored["player"]
                                              : Json{{"xpromo", ZeroCreative()}, {"mediator", ZeroCreative()}, {"ltv", 0}};
      Json creatives = stored.contains("player_creative") ? stored["player_creative"] : Json::object();
      return Reply{200, Dump(NumbersAsText(Json{{"player", player}, {"player_creative", creatives}}))};
    }
    if (operation == "creative-read") {
      Json creatives = Json::object();
      // The ids are the keys of an object; their values are not looked at.
      if (const auto ids = payload.find("creative_ids"); ids != payload.end() && ids->is_object()) {
        for (const auto& [id, unused] : ids->items()) creatives[id] = ZeroCreative();
      }
      return Reply{200, Dump(NumbersAsText(Json{{"player_creative", creatives}}))};
    }
    return ErrorForm(404, "no such counters operation");
  }

  // ---- the economy, per player, in memory

  // Caller holds the lock. The player's document, made on first use.
  Json& Document(Player& player, Json Player::*document, const std::string& playerId) {
    Json& value = player.*document;
    if (!value.is_null()) return value;
    const int64_t now = Now();
    auto base = [&](const std::string& type, const std::string& id) {
      return Json{{"object_id", id}, {"object_type", type}, {"created_on", now}, {"updated_on", now},
                  {"deleted_on", 0}};
    };
    if (document == &Player::bank) {
      value = base("bank", "bank-" + playerId);
      value["balances"] = Json::object();
    } else if (document == &Player::inventory) {
      value = base("base_inventory", "inventory-" + playerId);
      value["player_id"] = playerId;
      // Balances start as an empty object; readers take a missing code as 0.
      value["balances"] = Json::object();
    } else {
      value = base("mutation_history_data", "mutation-history-" + playerId);
      // Starts at 0, so the first mutation that counts for a player needs an index of 1 or more.
      value["current_mutation_index"] = 0;
    }
    return value;
  }

  // A changed document is always later than the copy the client holds, also under a fixed time.
  void Touch(Json& document) const {
    const int64_t old = document.value("updated_on", int64_t{0});
    // With the time fixed at 1000, a document made at 1000 moves to 1001 and then 1002; under a
    // running clock the current time usually wins.
    document["updated_on"] = std::max(Now(), old + 1);
  }

  Reply EconomyDocument(const std::string& playerId, Json Player::*document) {
    Json resources = EmptyResources();
    {
      std::lock_guard lock(mutex);
      auto it = players.find(playerId);
      if (it == players.end()) return Failure(404, "no such player");
      // A plain read can create the document too, so a new player gets an empty bank or inventory
      // and not an error.
      const Json& record = Document(it->second, document, playerId);
      const std::string id = record["object_id"].get<std::string>();
      resources["hits"][id] = record;
      resources["order"].push_back(id);
    }
    return Envelope(200, "OK", std::move(resources));
  }

  // Why the entry cannot be applied; none when it can.
  static std::optional<std::string> CheckMutation(const Json& entry) {
    if (!entry.is_object()) return "an entry is not an object";
    auto index = entry.find("mutation_index");
    if (index == entry.end() || !index->is_number_integer()) return "an entry has no integer mutation_index";
    const std::string objectType = Text(entry, "object_type");
    if (objectType != "bank" && objectType != "base_inventory")
      return "an entry's object_type is neither bank nor base_inventory";
    auto parameters = entry.find("parameters");
    if (parameters == entry.end() || !parameters->is_object()) return "an entry has no parameters";
    if (Text(*parameters, "type") != "transaction") return "an entry's type is not transaction";
    auto amount = parameters->find("amount");
    if (amount == parameters->end() || !amount->is_number_integer()) return "an entry has no integer amount";
    // Bank entries name a currency and inventory entries an item; ApplyMutations makes the same
    // choice when it reads the code.
    const char* codeKey = objectType == "bank" ? "currency_code" : "item_code";
    auto code = parameters->find(codeKey);
    if (code == parameters->end() || !code->is_string()) return std::string("an entry has no ") + codeKey;
    return std::nullopt;
  }

  // The whole queue is checked first: one bad entry applies nothing. Entries at or below the
  // player's applied index were applied before, so a batch sent twice counts once.
  Reply ApplyMutations(const std::string& playerId, const Json& args) {
    auto queue = args.find("queue");
    if (queue == args.end() || !queue->is_array()) return Failure(400, "queue is missing");
    for (const Json& entry : *queue)
      if (std::optional<std::string> bad = CheckMutation(entry)) return Failure(400, *bad);
    // Pointers into args avoid copying the entries; args outlives this call and is not changed.
    std::vector<const Json*> ordered;
    for (const Json& entry : *queue) ordered.push_back(&entry);
    // Ascending order is needed because applied only moves up: taking index 5 before 4 would make
    // 4 look already applied. Equal indexes keep their sent order, and only the first of them
    // counts.
    std::stable_sort(ordered.begin(), ordered.end(), [](const Json* a, const Json* b) {
      return (*a)["mutation_index"].get<int64_t>() < (*b)["mutation_index"].get<int64_t>();
    });

    Json resources = EmptyResources();
    std::lock_guard lock(mutex);
    auto it = players.find(playerId);
    if (it == players.end()) return Failure(404, "no such player");
    Player& player = it->second;
    Json& history = Document(player, &Player::history, playerId);
    Json& bank = Document(player, &Player::bank, playerId);
    Json& inventory = Document(player, &Player::inventory, playerId);
    // With 3 applied and a queue of 5, 3, 4, the sorted run skips 3, applies 4 and 5, and leaves
    // the index at 5.
    int64_t applied = history["current_mutation_index"].get<int64_t>();
    bool bankChanged = false, inventoryChanged = false;
    for (const Json* entry : ordered) {
      const int64_t index = (*entry)["mutation_index"].get<int64_t>();
      if (index <= applied) continue;
      const Json& parameters = (*entry)["parameters"];
      const bool toBank = Text(*entry, "object_type") == "bank";
      Json& balances = (toBank ? bank : inventory)["balances"];
      const std::string code = parameters[toBank ? "currency_code" : "item_code"].get<std::string>();
      // Amounts carry their sign: a balance of 7 with an amount of -3 becomes 4. An unknown code
      // starts from 0.
      balances[code] = balances.value(code, int64_t{0}) + parameters["amount"].get<int64_t>();
      (toBank ? bankChanged : inventoryChanged) = true;
      applied = index;
    }
    // A batch that was wholly applied before leaves the index, the balances and the dates as they
    // are, yet still gets a 200 with the current history.
    if (applied != history["current_mutation_index"].get<int64_t>()) {
      history["current_mutation_index"] = applied;
      Touch(history);
    }
    if (bankChanged) Touch(bank);
    if (inventoryChanged) Touch(inventory);

    const std::string historyId = history["object_id"].get<std::string>();
    resources["hits"][historyId] = history;
    resources["order"].push_back(historyId);
    if (auto types = args.find("returned_object_types"); types != args.end() && types->is_array()) {
      for (const Json& type : *types) {
        // Other type names give a null pointer and are passed over without an error.
        const Json* returned = type == "bank" ? &bank : type == "base_inventory" ? &inventory : nullptr;
        if (returned) resources["helper_objects"][(*returned)["object_id"].get<std::string>()] = *returned;
      }
    }
    return Envelope(200, "OK", std::move(resources));
  }

  // The catalogue fixture's product with that code; none when the fixture or the product is missing.
  std::optional<Json> FixtureProduct(const std::string& code) const {
    // Read anew for each purchase, so an edited catalogue takes effect without a restart. The
    // search goes by "code", since the keys under "hits" are ids.
    const std::optional<std::string> text = ReadFile(std::filesystem::path(fixtures) / "products.json");
    if (!text) return std::nullopt;
    const Json catalogue = Json::parse(*text, nullptr, false);
    if (catalogue.is_discarded() || !catalogue.contains("hits") || !catalogue["hits"].is_object()) return std::nullopt;
    for (const auto& [id, product] : catalogue["hits"].items())
      if (product.is_object() && Text(product, "code") == code) return product;
    return std::nullopt;
  }

  // The product's item side effects are added to the inventory; its costs are not judged.
  Reply PurchaseProduct(const std::string& playerId, const std::string& code) {
    // Looked up before the lock is taken, so reading the file does not hold up other requests.
    const std::optional<Json> product = FixtureProduct(code);
    if (!product) return Failure(404, "no such product");
    Json resources = EmptyResources();
    std::lock_guard lock(mutex);
    auto it = players.find(playerId);
    if (it == players.end()) return Failure(404, "no such player");
    Json& inventory = Document(it->second, &Player::inventory, playerId);
    bool changed = false;
    if (auto effects = product->find("side_effects"); effects != product->end() && effects->is_array()) {
      for (const Json& effect : *effects) {
        if (!effect.is_object() || Text(effect, "related_object_type") != "inventory_item") continue;
        const std::string item = Text(effect, "related_code");
        const int64_t quantity = effect.value("quantity", int64_t{0});
        if (item.empty() || quantity == 0) continue;
        // Effects for the same item add up: quantities of 2 and 3 on an empty balance leave 5.
        inventory["balances"][item] = inventory["balances"].value(item, int64_t{0}) + quantity;
        changed = true;
      }
    }
    // A product without item effects still answers 200 with the inventory, but its date does not
    // move.
    if (changed) Touch(inventory);
    const std::string id = inventory["object_id"].get<std::string>();
    resources["hits"][id] = inventory;
    resources["order"].push_back(id);
    resources["helper_objects"][id] = inventory;
    return Envelope(200, "OK", std::move(resources));
  }

  // Each listed code held is lowered by 1; a code not held gets an unsuccessful operation.
  Reply ConsumeItems(const std::string& playerId, const Json& args) {
    auto operations = args.find("operations");
    if (operations == args.end() || !operations->is_array()) return Failure(400, "operations is missing");
    Json resources = EmptyResources();
    std::lock_guard lock(mutex);
    auto it = players.find(playerId);
    if (it == players.end()) return Failure(404, "no such player");
    Json& inventory = Document(it->second, &Player::inventory, playerId);
    Json& bank = Document(it->second, &Player::bank, playerId);
    Json results = Json::array();
    bool changed = false;
    for (const Json& operation : *operations) {
      const std::string code = operation.is_object() ? Text(operation, "item_code") : std::string();
      Json& balances = inventory["balances"];
      // Read again for each operation, so a code listed twice while one is held succeeds the first
      // time and fails the second.
      const int64_t held = code.empty() ? 0 : balances.value(code, int64_t{0});
      Json result{
          {"item_code", code}, {"consume", 1}, {"consumption_successful", held > 0}, {"transactions", Json::array()}};
      if (held > 0) {
        balances[code] = held - 1;
        result["transactions"].push_back(
            Json{{"resource_code", code}, {"original_quantity", held}, {"new_quantity", held - 1}});
        changed = true;
      }
      results.push_back(std::move(result));
    }
    if (changed) Touch(inventory);
    const int64_t now = Now();
    const std::string id = inventory["object_id"].get<std::string>();
    resources["hits"][id] = inventory;
    resources["order"].push_back(id);
    resources["helper_objects"][id] = inventory;
    resources["helper_objects"][bank["object_id"].get<std::string>()] = bank;
    // The counter is raised under the lock and shared by all players, so no two replies carry the
    // same id.
    const std::string operationsId = "consumption-" + playerId + "-" + std::to_string(++consumptions);
    resources["helper_objects"][operationsId] =
        Json{{"object_id", operationsId}, {"object_type", "consume_response_operation"},
             {"created_on", now},         {"updated_on", now},
             {"deleted_on", 0},           {"operations", std::move(results)}};
    return Envelope(200, "OK", std::move(resources));
  }

  // Makes an id of 24 and a key of 64 hex characters. This reply hands the key out as
  // "creation_key"; the client needs it to sign its later requests.
  Reply CreatePlayer(const Json& payload) {
    const std::string id = RandomHex(12);
    const std::string key = RandomHex(32);
    const int64_t now = Now();
    Json record{{"object_id", id},
                {"object_type", "player"},
                {"created_on", now},
                {"updated_on", now},
                {"deleted_on", 0},
                {"country", ""},
                {"push_notification_token", ""},
                {"status", "active"},
                {"last_active", now},
                {"player_type", "regular_player"},
                {"acquisition", Json::array()},
                {"record_analytics", true},
                {"advertising_id", ""},
                {"vendor_id", Text(payload, "vendor_id")},
                {"pristine_player", true},
                {"facebook_business_token", ""},
                {"adjust_id", ""},
                {"is_reinstall", false}};
    Json resources = EmptyResources();
    // Copied into the reply before the record is moved into the player below.
    resources["hits"][id] = record;
    resources["order"].push_back(id);
    resources["creation_key"] = key;
    {
      std::lock_guard lock(mutex);
      Player& player = players[id];
      player.creationKey = key;
      player.record = std::move(record);
    }
    return Envelope(201, "Created", std::move(resources));
  }

  // A "player_ids" list in the arguments replaces the id from the address. Unknown ids are left
  // out and repeated ones returned once; 404 comes only when nothing was found, which includes an
  // empty list.
  Reply FetchPlayers(const std::string& id, const Json& args) const {
    std::vector<std::string> ids;
    if (auto it = args.find("player_ids"); it != args.end() && it->is_array()) {
      for (const Json& entry : *it)
        if (entry.is_string()) ids.push_back(entry.get<std::string>());
    } else {
      ids.push_back(id);
    }
    Json resources = EmptyResources();
    {
      std::lock_guard lock(mutex);
      for (const std::string& wanted : ids) {
        auto it = players.find(wanted);
        if (it == players.end() || resources["hits"].contains(wanted)) continue;
        resources["hits"][wanted] = it->second.record;
        resources["order"].push_back(wanted);
      }
    }
    if (resources["order"].empty()) return Failure(404, "no such player");
    return Envelope(200, "OK", std::move(resources));
  }

  // Only the listed keys with string values are taken; other arguments are ignored without an
  // error. An "acquisition" object is appended to the record's list, so earlier ones remain.
  Reply UpdatePlayer(const std::string& id, const Json& args) {
    static const char* const UPDATABLE[] = {"country", "push_notification_token", "advertising_id", "vendor_id",
                                            "adjust_id", "facebook_business_token"};
    Json resources = EmptyResources();
    {
      std::lock_guard lock(mutex);
      auto it = players.find(id);
      if (it == players.end()) return Failure(404, "no such player");
      Json& record = it->second.record;
      for (const char* key : UPDATABLE)
        if (auto value = args.find(key); value != args.end() && value->is_string()) record[key] = *value;
      if (auto acquisition = args.find("acquisition"); acquisition != args.end() && acquisition->is_object())
        record["acquisition"].push_back(*acquisition);
      record["updated_on"] = Now();
      resources["hits"][id] = record;
    }
    resources["order"].push_back(id);
    return Envelope(203, "Updated", std::move(resources));
  }

  // A file name of letters, digits, '-', '_' and '.', not starting with '.': no segment climbs out.
  static bool SafeFileSegment(std::string_view segment) {
    if (segment.empty() || segment.front() == '.') return false;
    for (char c : segment) {
      const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '_' || c == '.';
      if (!ok) return false;
    }
    return true;
  }

  Reply CdnFile(const std::vector<std::string>& segments) const {
    std::filesystem::path file = std::filesystem::path(fixtures) / "cdn";
    if (segments.size() < 2) return ErrorForm(404, "no file under cdn/");
    // Starts at 1 because segment 0 is "cdn" itself, already part of the path. Each segment is
    // checked before it is appended.
    for (size_t i = 1; i < segments.size(); ++i) {
      if (!SafeFileSegment(segments[i])) return ErrorForm(404, "no such file under cdn/");
      file /= segments[i];
    }
    std::error_code error;
    // Folders and missing files both end here; the error_code overload reports trouble as false
    // and does not throw.
    if (!std::filesystem::is_regular_file(file, error)) return ErrorForm(404, "no such file under cdn/");
    std::optional<std::string> bytes = ReadFile(file);
    if (!bytes) return ErrorForm(404, "no such file under cdn/");
    const std::string extension = file.extension().string();
    Reply reply{200, std::move(*bytes), "application/octet-stream"};
    if (extension == ".png") reply.contentType = "image/png";
    if (extension == ".jpg" || extension == ".jpeg") reply.contentType = "image/jpeg";
    return reply;
  }

  // Tries the file for the method first, then the general one: GET on "/events/list" looks for
  // "events/list.get.json", then "events/list.json" in the fixture folder. The file's content
  // becomes the envelope's "resources".
  Reply Fixture(const std::string& method, const std::string& path, const std::vector<std::string>& segments) const {
    if (segments.empty()) return ErrorForm(404, "no document at " + path);
    std::filesystem::path base(fixtures);
    for (const std::string& segment : segments) {
      if (!SafeSegment(segment)) return ErrorForm(404, "no document at " + path);
      base /= segment;
    }
    // HEAD shares the files of GET.
    std::string lower = method == "HEAD" ? "get" : method;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::optional<std::string> text = ReadFile(base.string() + "." + lower + ".json");
    if (!text) text = ReadFile(base.string() + ".json");
    if (!text) return ErrorForm(404, "no document at " + path);
    Json resources = Json::parse(*text, nullptr, false);
    if (resources.is_discarded() || !resources.is_object())
      return ErrorForm(500, "the document at " + path + " is not a JSON object");
    return Envelope(200, "OK", std::move(resources));
  }

  // Steers the server over HTTP with the same effects as Server's own methods. The two reading
  // calls are GET and come first; whatever remains must be POST.
  Reply Control(const httplib::Request& req) {
    const Query query = ParseQuery(req.target);
    const std::string* pathPrefix = QueryValue(query, "path");
    // A missing or malformed "times" counts as 1 below; 0 adds nothing and a negative number lasts
    // until the clear call.
    const std::optional<int> times = ParseInt(QueryValue(query, "times"));
    if (req.path == "/_control/connections" && req.method == "GET") return {200, Dump(Json{{"accepted", accepted.load()}})};
    if (req.path == "/_control/requests" && req.method == "GET") {
      Json list = Json::array();
      std::lock_guard lock(mutex);
      for (const ReceivedRequest& request : received) {
        Json entry{{"method", request.method}, {"path", request.path}, {"query", Json::array()},
                   {"body", request.body}, {"status", request.status}};
        // The explicit array keeps each pair as a two-element list, so repeated names and their
        // order survive in the output.
        for (const auto& [key, value] : request.query) entry["query"].push_back(Json::array({key, value}));
        list.push_back(std::move(entry));
      }
      return {200, Dump(list)};
    }
    if (req.method != "POST") return ErrorForm(405, "control calls are POST");
    if (req.path == "/_control/status") {
      const std::optional<int> code = ParseInt(QueryValue(query, "code"));
      if (!code || *code < 100 || *code > 599) return ErrorForm(400, "code must be an HTTP status");
      AddOverride({false, *code, times.value_or(1), pathPrefix ? *pathPrefix : std::string()});
    } else if (req.path == "/_control/stall") {
      AddOverride({true, 0, times.value_or(1), pathPrefix ? *pathPrefix : std::string()});
    } else if (req.path == "/_control/release") {
      ReleaseStalled();
    } else if (req.path == "/_control/clear") {
      std::lock_guard lock(mutex);
      overrides.clear();
    } else if (req.path == "/_control/time") {
      const std::string* ms = QueryValue(query, "ms");
      int64_t value = 0;
      if (ms && std::from_chars(ms->data(), ms->data() + ms->size(), value).ec == std::errc()) {
        fixedTime.store(value);
      } else if (ms) {
        return ErrorForm(400, "ms must be an integer");
      } else {
        // Without "ms" the call goes back to the system clock.
        fixedTime.store(SYSTEM_TIME);
      }
    } else {
      return ErrorForm(404, "no control call " + req.path);
    }
    return {200, Dump(Json{{"ok", true}})};
  }
};

Server::Server(std::string fixturesDir) : impl_(std::make_unique<Impl>(std::move(fixturesDir))) {
  // One handler serves every path, and Route does the matching. httplib also sends HEAD requests
  // to the Get handlers.
  auto handler = [impl = impl_.get()](const httplib::Request& req, httplib::Response& res) { impl->Handle(req, res); };
  impl_->http.Get(".*", handler);
  impl_->http.Post(".*", handler);
  impl_->http.Put(".*", handler);
  impl_->http.Delete(".*", handler);
  impl_->http.Patch(".*", handler);
  // Clients keep their connection for many requests, as the game's client does.
  impl_->http.set_keep_alive_max_count(KEEP_ALIVE_REQUESTS);
  impl_->http.new_task_queue = [impl = impl_.get()] {
    // httplib takes ownership of the queue returned here and deletes it when listening ends.
    return new CountingQueue(CPPHTTPLIB_THREAD_POOL_COUNT, impl->accepted);
  };
  // Catches what escapes Handle, for instance a JSON type error from a fixture's odd value. Handle
  // is then left before its last lines, so the log entry's status is not updated.
  impl_->http.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    const Reply reply = ErrorForm(500, "the stand-in failed on this request");
    res.status = reply.status;
    res.set_content(reply.body, "application/json");
  });
}

// Stop does nothing on a second call, so an explicit Stop beforehand is fine. The listener thread
// must be joined before Impl goes, since it uses it.
Server::~Server() { Stop(); }

// Port 0 lets the system choose a free port, which port() then reports. Returns false if the
// server was started before, cannot bind or does not run within five seconds. After a failed bind,
// started is still false, so another port may be tried.
bool Server::Start(int port) {
  Impl& impl = *impl_;
  if (impl.started) return false;
  if (port == 0) {
    const int bound = impl.http.bind_to_any_port(HOST);
    if (bound <= 0) return false;
    impl.port = bound;
  } else {
    if (!impl.http.bind_to_port(HOST, port)) return false;
    impl.port = port;
  }
  // Set before the thread starts, since Stop returns early without it and the failure path below
  // needs Stop to join the thread.
  impl.started = true;
  impl.listener = std::thread([&impl] { impl.http.listen_after_bind(); });
  // stop() only takes effect once the accept loop runs.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!impl.http.is_running() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (impl.http.is_running()) return true;
  Stop();
  return false;
}

// The order matters: held requests are woken first, then listening ends, then idle connections are
// cut, and the join comes last. The join waits for the pool's threads, so one still blocked in
// Hold or on a quiet connection would delay it.
void Server::Stop() {
  Impl& impl = *impl_;
  if (!impl.started || impl.stopped) return;
  impl.stopped = true;
  {
    // The flag changes under the mutex although Stop alone writes it; otherwise a thread in Hold
    // could miss the notification between its test and its sleep.
    std::lock_guard lock(impl.mutex);
    impl.stopping = true;
  }
  impl.releasedOrStopping.notify_all();
  impl.http.stop();
  ShutDownConnections(impl.port);
  if (impl.listener.joinable()) impl.listener.join();
}

// 0 until Start has bound a port.
int Server::port() const { return impl_->port; }
std::string Server::baseUrl() const { return "http://127.0.0.1:" + std::to_string(impl_->port) + "/"; }

void Server::AnswerStatus(int status, int times, std::string pathPrefix) {
  impl_->AddOverride({false, status, times, std::move(pathPrefix)});
}
void Server::Stall(int times, std::string pathPrefix) { impl_->AddOverride({true, 0, times, std::move(pathPrefix)}); }
void Server::ReleaseStalled() { impl_->ReleaseStalled(); }
void Server::ClearOverrides() {
  std::lock_guard lock(impl_->mutex);
  impl_->overrides.clear();
}

// Takes effect at once for the "time" in replies and for the dates of documents made or changed
// afterwards; dates already stored stay.
void Server::SetTime(int64_t epochMilliseconds) { impl_->fixedTime.store(epochMilliseconds); }
void Server::UseSystemTime() { impl_->fixedTime.store(SYSTEM_TIME); }

size_t Server::acceptedConnections() const { return impl_->accepted.load(); }

// A copy taken under the lock, so the caller can read it while new requests arrive. Entries still
// being handled have no final status yet.
std::vector<ReceivedRequest> Server::requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->received;
}

// Requests blocked in Hold at this moment; a caller can wait for this to rise before it releases
// them.
size_t Server::stalledCount() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->stalled;
}

}  // namespace Backend
