/*
 * Holds what HTTP clients have in common: method names, header look-up, URL escaping, the Exchange
 * handle and the installed client with its reply cap. An Exchange is a view on a shared state
 * whose pending flag is read first, and the stored response is handed out only once that flag is
 * clear. The client and the cap are plain globals without a lock, so they belong to the main
 * thread.
 */
#include "engine/Http.h"

#include "engine/Statics.h"
#include "engine/detail/HttpExchange.h"

namespace Engine::Http {
namespace {

// Folds ASCII letters only, so the result does not depend on the process locale.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

// response() returns a reference, so the reply for an unfinished exchange has to be an object that
// outlives the call.
const Response& PendingResponse() {
  static const Response pending;
  return pending;
}

const Response& NoExchangeResponse() {
  static const Response none{Outcome::NoResponse, 0, {}, {}, "no exchange"};
  return none;
}

std::shared_ptr<IClient>& DefaultClient() {
  static auto* client = new std::shared_ptr<IClient>(MakeCurlClient());  // leaked: its thread and connections end with each world
  return *client;
}

std::shared_ptr<IClient> g_client;
size_t g_maxReplyBytes = DEFAULT_MAX_REPLY_BYTES;

}  // namespace

const char* MethodName(Method method) {
  switch (method) {
    case Method::Get: return "GET";
    case Method::Post: return "POST";
    case Method::Put: return "PUT";
    case Method::Head: return "HEAD";
  }
  // Reached only by a value outside the enum.
  return "GET";
}

std::optional<Method> ParseMethod(std::string_view name) {
  for (Method method : {Method::Get, Method::Post, Method::Put, Method::Head})
    if (name == MethodName(method)) return method;
  return std::nullopt;
}

const std::string* FindHeader(const Headers& headers, std::string_view name) {
  for (const Header& header : headers)
    if (EqualsIgnoringCase(header.name, name)) return &header.value;
  return nullptr;
}

std::string UrlEscape(std::string_view text) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // A plain char may be signed; a byte such as 0xC3 would then shift to a negative index into
    // HEX.
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                            byte == '~';
    if (unreserved) {
      out.push_back(c);
    } else {
      out.push_back('%');
      // High half first: '/' is 0x2F, so it becomes "%2F".
      out.push_back(HEX[byte >> 4]);
      out.push_back(HEX[byte & 0xF]);
    }
  }
  return out;
}

// ---- Exchange ----

bool Exchange::isDone() const { return !state_ || !state_->pending.load(std::memory_order_acquire); }

const Response& Exchange::response() const {
  if (!state_) return NoExchangeResponse();
  if (state_->pending.load(std::memory_order_acquire)) return PendingResponse();
  return state_->response;
}

Progress Exchange::progress() const {
  Progress progress;
  if (!state_) return progress;
  progress.received = state_->received.load(std::memory_order_relaxed);
  const int64_t announced = state_->announced.load(std::memory_order_relaxed);
  // A negative count stands for no known length and leaves the optional empty, which keeps it
  // apart from an announced length of 0.
  if (announced >= 0) progress.announced = static_cast<uint64_t>(announced);
  return progress;
}

void Exchange::Abort() {
  if (!state_) return;
  Response aborted;
  aborted.outcome = Outcome::NoConnection;
  aborted.error = "aborted";
  // Complete comes before onAbort, so a transfer thread woken by the hook finds the exchange
  // already ended and drops it. When Complete returns false the hook is not run.
  if (state_->Complete(std::move(aborted)) && state_->onAbort) state_->onAbort();
}

Exchange::operator Wait() const {
  if (!state_) {
    static const std::shared_ptr<const std::atomic<bool>> none;
    return WaitWhileSet(none);
  }
  // Aliases the state, so the flag keeps it alive while a routine waits on it.
  const std::shared_ptr<const std::atomic<bool>> pending(state_, &state_->pending);
  return WaitWhileSet(pending);
}

void SetMaxReplyBytes(size_t bytes) {
  // The reset is registered with each change and puts the default back, so a cap set in one world
  // does not carry into the next.
  Statics::RegisterReset(&g_maxReplyBytes, [] { g_maxReplyBytes = DEFAULT_MAX_REPLY_BYTES; });
  g_maxReplyBytes = bytes;
}

size_t MaxReplyBytes() { return g_maxReplyBytes; }

// ---- the installed client ----

IClient& Client() { return g_client ? *g_client : *DefaultClient(); }

void SetClient(std::shared_ptr<IClient> client) {
  Statics::RegisterReset(&g_client, [] { g_client.reset(); });
  // A null pointer is allowed: Client() then falls back to the default client.
  g_client = std::move(client);
}

}  // namespace Engine::Http
