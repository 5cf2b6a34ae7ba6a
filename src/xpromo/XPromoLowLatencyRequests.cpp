/*
 * Sends the counters service's read, write and creative-read requests as JSON and repairs JSON
 * text that carries nested, quoted objects. SetServiceAddresses has to run first: without a usable
 * address a request ends through its error callback and nothing is sent. The three senders share
 * SendRequest, which builds the request and hands it to the Exchange coroutine on the shared
 * runner. Predictions take another path, through the server's own request class, and do not use
 * these addresses.
 */
#include "xpromo/XPromoLowLatencyRequests.h"

#include <utility>

#include "core/umbrella/ServerAccess.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/CoroutineHelper.h"
#include "core/utils/JsonSerializer.h"
#include "engine/Log.h"
#include "engine/Statics.h"
#include "engine/Url.h"
#include "server/EndpointRequests.h"

namespace ZQXPromo {
namespace {

struct Addresses {
  std::string live;
  std::string test;
};

Addresses g_addresses;

// Adds the slash that Url relies on when it appends a path: "a/b" becomes "a/b/". An empty address
// stays empty, which Url reads as no service.
std::string WithSlash(std::string_view address) {
  std::string base(address);
  if (!base.empty() && base.back() != '/') base.push_back('/');
  return base;
}

bool Acceptable(std::string_view address) {
  // An empty address is allowed and means that this environment has no service.
  if (address.empty()) return true;
  const auto parsed = Engine::Url::ParseServiceAddress(address);
  if (parsed.value) return true;
  Engine::Log::Error("XPromoLowLatencyRequests: counters service address refused: " + parsed.error);
  return false;
}

std::optional<std::string> Url(const char* path) {
  // Without a server the environment counts as test. The other address is no fallback: if the
  // chosen one is empty, there is no URL.
  const bool live = ZQCore::Umbrella::Server().HasServer() && ZQCore::Umbrella::Server().GetIsLiveEnvironment();
  const std::string& base = live ? g_addresses.live : g_addresses.test;
  if (base.empty()) return std::nullopt;
  return base + path;
}

std::string Diagnostic(const std::string& error, const std::string& reply, const std::string& url,
                       const std::string& body) {
  return error + "\n" + reply + "\n" + url + "\n" + body;
}

// Takes its arguments by value because the coroutine goes on after SendRequest has returned;
// references to the caller's strings or callbacks would dangle.
Engine::Routine Exchange(std::optional<Engine::Http::Request> request, std::string diagnosticUrl,
                         XPromoLowLatencyRequests::TextCallback successCallback,
                         XPromoLowLatencyRequests::TextCallback errorCallback) {
  if (!request) {
    // Ends as a failed transfer would: later, through the error callback.
    co_await Engine::NextFrame();
    if (errorCallback) errorCallback(Diagnostic("no counters service address", "", diagnosticUrl, ""));
    co_return;
  }
  // Copied before the request is moved away, since a failure report quotes the body that was sent.
  const std::string body = request->body;
  Engine::Http::Exchange exchange = Engine::Http::Send(std::move(*request));
  co_await exchange;
  const Engine::Http::Response& response = exchange.response();
  // A reply with status 400 or above counts as a failure, though its text still goes into the
  // report.
  const bool received = response.outcome == Engine::Http::Outcome::Received && response.status < 400;
  if (!received) {
    const std::string error = response.error.empty() ? "no reply" : response.error;
    if (errorCallback) errorCallback(Diagnostic(error, response.body, diagnosticUrl, body));
    co_return;
  }
  if (successCallback) successCallback(response.body);
}

// The first "{" and the last "}" on its line; none without both.
std::optional<std::pair<size_t, size_t>> BraceSpan(const std::string& text) {
  // For x{"a":1}y this gives 1 and 8: the opening brace's index and the one just past the closing
  // brace. A brace on a later line is not looked at.
  const size_t open = text.find('{');
  if (open == std::string::npos) return std::nullopt;
  size_t lineEnd = text.find_first_of("\n\r", open);
  if (lineEnd == std::string::npos) lineEnd = text.size();
  const size_t close = text.rfind('}', lineEnd - 1);
  if (close == std::string::npos || close < open) return std::nullopt;
  return std::pair{open, close + 1};
}

// Quotes directly before "{" or directly after "}" taken out, then every backslash.
std::string Unquote(const std::string& text) {
  std::string kept;
  kept.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const bool quote = text[i] == '"';
    if (quote && i + 1 < text.size() && text[i + 1] == '{') continue;
    if (quote && i > 0 && text[i - 1] == '}') continue;
    kept.push_back(text[i]);
  }
  std::string out;
  out.reserve(kept.size());
  for (char c : kept) {
    if (c != '\\') out.push_back(c);
  }
  return out;
}

}  // namespace

bool XPromoLowLatencyRequests::SetServiceAddresses(std::string_view live, std::string_view test) {
  // Both addresses are checked before either is stored, so a refusal leaves the earlier pair in
  // place.
  if (!Acceptable(live) || !Acceptable(test)) return false;
  Engine::Statics::RegisterReset(&g_addresses, [] { g_addresses = {}; });
  g_addresses.live = WithSlash(live);
  g_addresses.test = WithSlash(test);
  return true;
}

const std::string& XPromoLowLatencyRequests::LiveAddress() { return g_addresses.live; }
const std::string& XPromoLowLatencyRequests::TestAddress() { return g_addresses.test; }

std::optional<std::string> XPromoLowLatencyRequests::GetRequestEnvironmentURL(bool isRead) {
  return Url(isRead ? READ_PATH : WRITE_PATH);
}

std::optional<std::string> XPromoLowLatencyRequests::GetCreativeReadURL() { return Url(CREATIVE_READ_PATH); }

void XPromoLowLatencyRequests::SendXPromoReadRequest(std::string body, TextCallback successCallback,
                                                     TextCallback errorCallback) const {
  SendRequest(GetRequestEnvironmentURL(true), "PUT", std::move(body), std::move(successCallback),
              std::move(errorCallback));
}

void XPromoLowLatencyRequests::SendXPromoWriteRequest(std::string body, TextCallback successCallback,
                                                      TextCallback errorCallback) const {
  SendRequest(GetRequestEnvironmentURL(false), "PUT", std::move(body), std::move(successCallback),
              std::move(errorCallback));
}

void XPromoLowLatencyRequests::SendCreativeReadRequest(std::string body, TextCallback successCallback,
                                                       TextCallback errorCallback) const {
  SendRequest(GetCreativeReadURL(), "PUT", std::move(body), std::move(successCallback), std::move(errorCallback));
}

void XPromoLowLatencyRequests::SendXPromoPredictRequest(ZQCore::Json::Table payload,
                                                        ZQServer::Server::ResponseCallback successCallback,
                                                        ZQServer::Server::ErrorCallback errorCallback) const {
  using ZQServer::Requests::XPromoPredictRequest;
  // The request class takes the error callback before the success callback, the reverse of this
  // method's order.
  XPromoPredictRequest::RequestXPromoPredict(XPromoPredictRequest::XPromoOptions(std::move(payload)),
                                             std::move(errorCallback), std::move(successCallback), {});
}

void XPromoLowLatencyRequests::SendRequest(std::optional<std::string> uri, std::string method, std::string postData,
                                           TextCallback successCallback, TextCallback errorCallback) const {
  std::optional<Engine::Http::Request> request;
  // Without an address the request stays empty, and Exchange reports the failure on a later frame.
  if (uri) {
    request.emplace();
    request->url = *uri;
    SetUpRequestHeaders(*request, method, postData);
  }
  ZQCore::Utils::CoroutineHelper* runner = ZQCore::Utils::CoroutineHelper::Instance();
  if (!runner) {
    // Quitting: there is nothing left to run the exchange on.
    if (errorCallback) errorCallback(Diagnostic("quitting", "", uri.value_or(""), postData));
    return;
  }
  runner->Run(Exchange(std::move(request), uri.value_or(""), std::move(successCallback), std::move(errorCallback)));
}

void XPromoLowLatencyRequests::SetUpRequestHeaders(Engine::Http::Request& request, const std::string& method,
                                                   const std::string& postData) {
  // A method name that does not parse is sent as PUT.
  request.method = Engine::Http::ParseMethod(method).value_or(Engine::Http::Method::Put);
  request.headers.push_back({"Accept", "application/json"});
  request.headers.push_back({"Content-Type", "application/json"});
  // Text is UTF-8 throughout, so the body's bytes are the text's.
  if (!postData.empty()) request.body = postData;
}

// Rewrites the first brace span and keeps the text around it. In x{"a":"{\"b\":1}"}y the span is
// unquoted to {"a":{"b":1}}, decoded, encoded again and put back between x and y. Text without a
// span comes back unchanged.
std::string XPromoLowLatencyRequests::FormatJsonSubstring(const std::string& text) {
  const auto span = BraceSpan(text);
  if (!span) return text;
  const auto [start, end] = *span;
  const std::string inner = Unquote(text.substr(start, end - start));
  bool success = false;
  const ZQCore::Json::Value decoded = ZQCore::Utils::JsonSerializer::JsonDecode(inner, success);
  std::string rewritten = success ? ZQCore::Utils::JsonSerializer::JsonEncode(decoded) : std::string();
  if (rewritten.empty() || rewritten == "null") {
    if (inner.size() < 2) return text;
    // The span as a whole does not decode, so its outer braces come off, the inside is tried in
    // the same way, and the braces go back on. Each level loses at least two characters, so the
    // recursion ends.
    rewritten = "{" + FormatJsonSubstring(inner.substr(1, inner.size() - 2)) + "}";
  }
  return text.substr(0, start) + rewritten + text.substr(end);
}

std::string XPromoLowLatencyRequests::BeautifyJsonSubstring(std::string str) {
  str = Unquote(str);
  // Takes the quotes off an array held as a string: {"a":"[1,2]"} becomes {"a":[1,2]}. The
  // neighbouring characters go whatever they are, so the first array has to be a quoted one;
  // around a bare array this would remove the colon.
  if (const size_t open = str.find('['); open != std::string::npos && open > 0) str.erase(open - 1, 1);
  if (const size_t close = str.find(']'); close != std::string::npos && close + 1 < str.size()) str.erase(close + 1, 1);
  return str;
}

}  // namespace ZQXPromo
