#pragma once
// A stand-in for the game's back end, for tests and local runs. Plain HTTP on 127.0.0.1 only.
//
// It stands in for the analytics collector too: "POST" to "collector" takes any body unsigned and
// answers 200 (the body is kept with the request). And for the low-latency counters service: "PUT"
// to "counters/read", "counters/write" and "counters/creative-read", unsigned. A write keeps the last
// "low_latency_data" per "player_idfv"; a read answers it ("player", "player_creative"), or a player
// of zeros for an unknown install; a creative-read answers zeros for each creative asked about;
// every number as text. It creates players ("POST" to "users", the one
// back-end request accepted unsigned) and issues each a
// creation key; every other request must carry "auth_player_id", "request_data" and a
// "request_data_hash" that is the Base64 HMAC-SHA256 of that text under the player's key, and the
// signed address must be the path requested as sent, percent-encoding kept (segments are decoded
// only to route and to find fixtures). It then answers "users/<id>" (fetch, update), keeps each
// player's economy in memory ("bank" and "inventory" answer the player's documents;
// "partial-online-data" checks the whole "queue" of journalled changes, a bad entry refusing it
// with a 400, then applies in ascending order the entries above the player's applied index, and
// gives every changed document an "updated_on" later than before), and serves any other path from
// the fixture folder: <path>.<method>.json, else <path>.json, holding the reply's "resources" (the
// shipped folder has the settings, the catalogues, the levels and two cross-promotion campaigns under
// "xpromo/query"). Replies use the back end's envelope: {"response": "<JSON text of {"status":
// {"code", "message"}, "resources", "time"}>"}; a request it cannot read gets the plain error form
// {"status": code, "message"}.
//
// Tests steer it through the methods below; the program (swervix_backend) offers the same under
// POST /_control/...: status?code=N&times=N&path=P, stall?times=N&path=P, release, clear,
// time?ms=N (no ms: the system clock), and GET /_control/requests and /_control/connections. A POST needs a Content-Length,
// even an empty one (curl -d ''), or the HTTP library waits for a body.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Backend {

struct ReceivedRequest {
  std::string method;
  std::string path;  // without the query
  std::vector<std::pair<std::string, std::string>> query;    // form-decoded, in order
  std::vector<std::pair<std::string, std::string>> headers;  // names as received
  std::string body;
  int status = 0;  // the status answered; 0 while held
};

class Server {
 public:
  explicit Server(std::string fixturesDir);
  ~Server();  // Stop()
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Listens on 127.0.0.1; port 0 takes a free one. False when the port cannot be bound or the server
  // was started before.
  bool Start(int port = 0);
  // Held requests end with a 503; returns once every connection thread has ended.
  void Stop();
  int port() const;
  std::string baseUrl() const;  // "http://127.0.0.1:<port>/"

  // Overrides act on requests whose path starts with `pathPrefix` ("" for all) before anything else,
  // oldest first; each serves `times` requests (below 0: until cleared).
  // Answers `status` with the envelope's failure form, whatever the request.
  void AnswerStatus(int status, int times = 1, std::string pathPrefix = {});
  // Holds the request unanswered until ReleaseStalled (then answered as usual) or Stop.
  void Stall(int times = 1, std::string pathPrefix = {});
  void ReleaseStalled();
  void ClearOverrides();

  // "time" of every reply, in epoch milliseconds: fixed, or the system clock (the default).
  void SetTime(int64_t epochMilliseconds);
  void UseSystemTime();

  // Requests received (control calls excluded), in arrival order.
  std::vector<ReceivedRequest> requests() const;
  // Connections accepted so far (those of control calls included); a kept-alive connection counts once.
  size_t acceptedConnections() const;
  size_t stalledCount() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace Backend
