/*
 * Answers HTTP requests from scripts instead of the network. Send records the request, finds a
 * matching script, turns its reply into a Response under the size cap and queues it with a due
 * time, a due frame and a time-out. A main-thread frame hook calls Deliver, which completes the
 * queued exchanges that are due or timed out and drops aborted ones. The queue therefore moves
 * only while frames run and the clock in Time advances.
 */
#include "engine/HttpFake.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <deque>

#include "engine/FrameHooks.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/detail/HttpExchange.h"

namespace Engine::Http {
namespace {

// Slack in seconds for comparing clock sums, so a rounding error does not push a due reply to a
// later frame.
constexpr double EPSILON = 1e-9;

// The whole text has to match, not just a part of it. With "*ab" on "aab", the star first takes
// nothing, 'b' fails against the second 'a', and the retry with the star holding one 'a' succeeds.
bool GlobMatches(std::string_view pattern, std::string_view text) {
  // Iterative '*' matching with one backtrack point: linear enough for URLs.
  size_t p = 0, t = 0, star = std::string_view::npos, resume = 0;
  while (t < text.size()) {
    // Tested before the literal comparison, so a '*' in the pattern is a wildcard even where the
    // text has a '*' too.
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos) {
      // Let the latest star take one more character and try the rest of the pattern again from
      // there.
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::string Seconds(double seconds) {
  std::string text = std::to_string(seconds);
  // to_string writes six decimals: 1.5 comes as "1.500000" and ends as "1.5", while 60 is cut to
  // "60." and loses its point below.
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

// The Content-Length header of a reply, when it has a valid one.
std::optional<uint64_t> Declared(const FakeReply& reply) {
  if (const std::string* header = FindHeader(reply.headers, "Content-Length")) {
    uint64_t length = 0;
    const auto [end, ec] = std::from_chars(header->data(), header->data() + header->size(), length);
    // The number must fill the whole value; "12a" parses as 12 but stops early and counts as no
    // length.
    if (ec == std::errc() && end == header->data() + header->size()) return length;
  }
  return std::nullopt;
}

// What the reply announces as it arrives: its header, else the length of its body.
uint64_t Announced(const FakeReply& reply) { return Declared(reply).value_or(reply.body.size()); }

// With a cap of 10, a 12-byte body without Content-Length is rejected as "received"; a header of
// 20 is rejected as "declared", however short the body. A rejected reply keeps its status but no
// headers or body. A Received reply with status 0 ends as no connection.
Response ToResponse(const FakeReply& reply, size_t maxBytes) {
  Response response;
  const bool received = reply.outcome == Outcome::Received && reply.status > 0;
  const bool declaredOver = Declared(reply).value_or(0) > maxBytes;
  if (received && (declaredOver || reply.body.size() > maxBytes)) {
    response.outcome = Outcome::Rejected;
    response.status = reply.status;
    response.error = "the reply is larger than " + std::to_string(maxBytes) + " bytes (" +
                     (declaredOver ? "declared" : "received") + ")";
  } else if (received) {
    response.outcome = Outcome::Received;
    response.status = reply.status;
    response.headers = reply.headers;
    response.body = reply.body;
    response.error = reply.error;
    if (response.error.empty() && reply.status >= 400) response.error = "HTTP " + std::to_string(reply.status);
  } else {
    response.outcome = reply.outcome == Outcome::NoResponse ? Outcome::NoResponse : Outcome::NoConnection;
    response.error = reply.error.empty() ? "no connection" : reply.error;
  }
  return response;
}

}  // namespace

// ---- FakeReply ----

FakeReply FakeReply::Status(int status, std::string body) {
  FakeReply reply;
  reply.status = status;
  reply.body = std::move(body);
  return reply;
}

FakeReply FakeReply::NoConnection(std::string error) {
  FakeReply reply;
  reply.outcome = Outcome::NoConnection;
  reply.status = 0;
  reply.error = std::move(error);
  return reply;
}

FakeReply FakeReply::NoResponse(std::string error) {
  FakeReply reply;
  reply.outcome = Outcome::NoResponse;
  reply.status = 0;
  reply.error = std::move(error);
  return reply;
}

// A stalled reply is never delivered, so its exchange ends by time-out or abort.
FakeReply FakeReply::Stall() {
  FakeReply reply;
  reply.stall = true;
  return reply;
}

// Works on a copy, as do the other modifiers, so they chain and the reply they start from can be
// reused.
FakeReply FakeReply::After(double seconds) const {
  FakeReply reply = *this;
  reply.delaySeconds = seconds;
  return reply;
}

FakeReply FakeReply::AfterFrames(int frames) const {
  FakeReply reply = *this;
  reply.delayFrames = frames;
  return reply;
}

FakeReply FakeReply::WithHeader(std::string name, std::string value) const {
  FakeReply reply = *this;
  reply.headers.push_back({std::move(name), std::move(value)});
  return reply;
}

bool FakeMatch::Matches(const Request& request) const {
  if (method && *method != request.method) return false;
  return GlobMatches(url, request.url);
}

// ---- FakeClient ----

struct FakeClient::State {
  struct Script {
    FakeMatch match;
    Responder responder;
  };
  struct Pending {
    std::shared_ptr<detail::ExchangeState> exchange;
    Response reply;
    uint64_t announced = 0;  // set on delivery with the whole body as received
    bool stall = false;
    double dueRealtime = 0;
    int dueFrame = 0;
    double timeoutAt = 0;
    double timeoutSeconds = 0;
  };

  std::deque<Script> once;
  std::vector<Script> lasting;
  std::vector<Sent> sent;
  std::vector<Pending> pending;
  bool hooked = false;

  // One-time scripts go first, oldest first, and are used up by their match. Lasting scripts are
  // searched from the newest back, so a later Script overrides an earlier one for the same
  // requests.
  std::optional<FakeReply> Find(const Request& request) {
    for (auto it = once.begin(); it != once.end(); ++it) {
      if (!it->match.Matches(request)) continue;
      // The reply is taken before the erase, which destroys the responder and invalidates the
      // iterator.
      FakeReply reply = it->responder(request);
      once.erase(it);
      return reply;
    }
    for (auto it = lasting.rbegin(); it != lasting.rend(); ++it)
      if (it->match.Matches(request)) return it->responder(request);
    return std::nullopt;
  }

  void Deliver() {
    const double now = Time::realtimeSinceStartupAsDouble();
    const int frame = Time::frameCount();
    std::erase_if(pending, [&](Pending& item) {
      if (!item.exchange->pending.load(std::memory_order_acquire)) return true;  // aborted
      // Both the time and the frame must be reached, and the reply must be due strictly before the
      // time-out. With a delay of 2 s and a time-out of 5 s, a frame at 10 s still delivers the
      // reply; with both at 5 s the exchange times out.
      const bool replyDue = !item.stall && now + EPSILON >= item.dueRealtime && frame >= item.dueFrame &&
                            item.dueRealtime < item.timeoutAt;
      if (replyDue) {
        if (item.reply.outcome == Outcome::Received) {
          // Progress is stored before Complete, so a finished exchange already shows its final
          // counts, and before the reply is moved away, while its body still has its size.
          item.exchange->announced.store(static_cast<int64_t>(item.announced), std::memory_order_relaxed);
          item.exchange->received.store(item.reply.body.size(), std::memory_order_relaxed);
        }
        item.exchange->Complete(std::move(item.reply));
        return true;
      }
      if (now + EPSILON >= item.timeoutAt) {
        Response timedOut;
        timedOut.outcome = Outcome::NoConnection;
        timedOut.error = "timed out after " + Seconds(item.timeoutSeconds) + " s";
        item.exchange->Complete(std::move(timedOut));
        return true;
      }
      return false;
    });
  }
};

FakeClient::FakeClient() : state_(std::make_shared<State>()) {}
FakeClient::~FakeClient() = default;

void FakeClient::Script(FakeMatch match, FakeReply reply) {
  state_->lasting.push_back({std::move(match), [reply](const Request&) { return reply; }});
}

void FakeClient::Script(FakeMatch match, Responder responder) {
  state_->lasting.push_back({std::move(match), std::move(responder)});
}

void FakeClient::ScriptOnce(FakeMatch match, FakeReply reply) {
  state_->once.push_back({std::move(match), [reply](const Request&) { return reply; }});
}

void FakeClient::ClearScripts() {
  state_->once.clear();
  state_->lasting.clear();
}

Exchange FakeClient::Send(Request request) {
  State& state = *state_;
  const double now = Time::realtimeSinceStartupAsDouble();
  const int frame = Time::frameCount();
  // Recorded ahead of the checks below, so sends without a world or a script show up in sent()
  // too.
  state.sent.push_back({request, frame, now});

  if (!World::Exists()) return Exchange(detail::DoneState(Outcome::NoResponse, "no world"));
  if (!state.hooked) {
    std::weak_ptr<State> weak = state_;
    // The hook holds only a weak pointer: it does not keep the state alive and does nothing once
    // the client is gone.
    FrameHooks::AddMainThread([weak] {
      if (auto alive = weak.lock()) alive->Deliver();
    });
    state.hooked = true;
  }

  std::optional<FakeReply> reply = state.Find(request);
  if (!reply) {
    Log::Warning(std::string("fake HTTP client: no script for ") + MethodName(request.method) + " " + request.url);
    reply = FakeReply::NoConnection("no script answers " + std::string(MethodName(request.method)) + " " + request.url);
  }
  const size_t maxBytes = request.maxReplyBytes > 0 ? request.maxReplyBytes : MaxReplyBytes();
  // An exchange that could not start is returned already done and never enters the queue.
  if (reply->outcome == Outcome::NoResponse)
    return Exchange(detail::DoneState(Outcome::NoResponse, ToResponse(*reply, maxBytes).error));

  State::Pending item;
  item.exchange = std::make_shared<detail::ExchangeState>();
  item.reply = ToResponse(*reply, maxBytes);
  item.announced = Announced(*reply);
  item.stall = reply->stall;
  item.dueRealtime = now + std::max(0.0, reply->delaySeconds);
  // At least one frame passes: a send on frame 100 is due on frame 101 at the earliest, even with
  // no delay, so callers see the exchange pending first.
  item.dueFrame = frame + std::max(1, reply->delayFrames);
  item.timeoutSeconds = request.timeoutSeconds > 0 ? request.timeoutSeconds : DEFAULT_TIMEOUT_SECONDS;
  item.timeoutAt = now + item.timeoutSeconds;
  // The handle is made before the item is moved into the queue, which would leave item.exchange
  // empty.
  Exchange exchange(item.exchange);
  state.pending.push_back(std::move(item));
  return exchange;
}

const std::vector<FakeClient::Sent>& FakeClient::sent() const { return state_->sent; }

std::vector<FakeClient::Sent> FakeClient::SentMatching(const FakeMatch& match) const {
  std::vector<Sent> out;
  for (const Sent& sent : state_->sent)
    if (match.Matches(sent.request)) out.push_back(sent);
  return out;
}

size_t FakeClient::pendingCount() const {
  // Counts flags, not entries, because an aborted exchange stays in the queue until the next
  // Deliver.
  return static_cast<size_t>(std::count_if(state_->pending.begin(), state_->pending.end(), [](const State::Pending& item) {
    return item.exchange->pending.load(std::memory_order_acquire);
  }));
}

}  // namespace Engine::Http
