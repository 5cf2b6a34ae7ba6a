/*
 * Holds the installed attribution SDK and implements the simulated one that records calls instead
 * of sending them. Sdk() creates a simulated instance when none is installed, while Deliver() only
 * updates one that exists. Calls on the simulated SDK append text lines and store listeners, which
 * the Fire methods later invoke. A start can also arm a countdown that Update() runs down, ending
 * in the request-response handler.
 */
#include "engine/AttributionSdk.h"

#include <cctype>
#include <sstream>

#include "engine/Statics.h"

namespace Engine::AttributionSdk {
namespace {

std::shared_ptr<IAttributionSdk>& Installed() {
  static auto* sdk = new std::shared_ptr<IAttributionSdk>();
  return *sdk;
}

void Install(std::shared_ptr<IAttributionSdk> sdk) {
  // The reset only empties the pointer; the next Sdk() call then builds a fresh simulated SDK with
  // no recorded calls.
  Statics::RegisterReset(&Installed(), [] { Installed().reset(); });
  Installed() = std::move(sdk);
}

void Call(const std::function<void(const std::string&)>& callback, const std::string& text) {
  if (callback) callback(text);
}

// One JSON string or bare token starting at `at`; `at` moves past it.
bool ReadToken(const std::string& text, size_t& at, std::string& out) {
  out.clear();
  if (at >= text.size()) return false;
  if (text[at] != '"') {
    // A bare token ends before a comma, closing brace or space, which is left for the caller: 200}
    // gives 200 with at on the brace.
    while (at < text.size() && text[at] != ',' && text[at] != '}' && !std::isspace(static_cast<unsigned char>(text[at])))
      out += text[at++];
    return !out.empty();
  }
  for (++at; at < text.size(); ++at) {
    if (text[at] == '"') {
      ++at;
      return true;
    }
    // The backslash is dropped and the character after it taken as it is, so an escaped quote does
    // not end the string.
    if (text[at] == '\\' && at + 1 < text.size()) ++at;
    out += text[at];
  }
  return false;
}

void SkipSpace(const std::string& text, size_t& at) {
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
}

}  // namespace

IAttributionSdk& Sdk() {
  if (!Installed()) Install(std::make_shared<SimulatedAttributionSdk>());
  return *Installed();
}

void SetSdk(std::shared_ptr<IAttributionSdk> sdk) {
  Install(sdk ? std::move(sdk) : std::make_shared<SimulatedAttributionSdk>());
}

void Deliver() {
  // The local copy keeps the SDK alive through Update, even if a handler run from it installs
  // another one.
  if (std::shared_ptr<IAttributionSdk> sdk = Installed()) sdk->Update();
}

std::string Describe(const Parameters& parameters) {
  std::string out = "{";
  for (const auto& [name, value] : parameters) {
    // More than the opening brace means a pair is already there, so a comma is due. The map is
    // ordered by name, so the text does not depend on insertion order.
    if (out.size() > 1) out += ",";
    out += name + "=" + value;
  }
  return out + "}";
}

void SimulatedAttributionSdk::SetIsDebug(bool debug) { calls_.push_back(std::string("debug ") + (debug ? "on" : "off")); }

void SimulatedAttributionSdk::SetAdRevenueDebug(bool debug) {
  calls_.push_back(std::string("ad revenue debug ") + (debug ? "on" : "off"));
}

void SimulatedAttributionSdk::InitSDK(const std::string& devKey, const std::string& appId, Listener listener) {
  keyGiven_ = !devKey.empty();
  appId_ = appId;
  listener_ = std::move(listener);
  calls_.push_back("init");
}

void SimulatedAttributionSdk::SetCustomerUserId(const std::string& id) {
  customerUserId_ = id;
  calls_.push_back("customer user id");
}

void SimulatedAttributionSdk::StartSDK() {
  started_ = true;
  calls_.push_back("start");
  // The delay is read at this moment, so SetReportStartAfterFrames must come before StartSDK to
  // affect it. Starting again rearms the countdown.
  if (reportStartAfter_ >= 0) reportCountdown_ = reportStartAfter_;
}

void SimulatedAttributionSdk::StopSDK(bool stop) {
  stopped_ = stop;
  calls_.push_back(std::string("stop ") + (stop ? "true" : "false"));
}

void SimulatedAttributionSdk::StartAdRevenue() { calls_.push_back("start ad revenue"); }

void SimulatedAttributionSdk::SendEvent(const std::string& name, const Parameters& parameters) {
  events_.emplace_back(name, parameters);
  calls_.push_back("event " + name + " " + Describe(parameters));
}

void SimulatedAttributionSdk::LogAdRevenue(const std::string& monetizationNetwork, int mediationNetwork,
                                           double revenue, const std::string& currency, const Parameters& extra) {
  std::ostringstream line;
  // The stream's default precision keeps six significant digits, so a revenue of 0.0123456789 is
  // recorded as 0.0123457.
  line << "ad revenue " << monetizationNetwork << " " << mediationNetwork << " " << revenue << " " << currency
       << " " << Describe(extra);
  calls_.push_back(line.str());
}

void SimulatedAttributionSdk::AttributeAndOpenStore(const std::string& appId, const std::string& campaign,
                                                    const Parameters& parameters, Listener listener) {
  // Kept apart from the InitSDK listener, so neither call replaces the other's callbacks.
  storeListener_ = std::move(listener);
  calls_.push_back("open store " + appId + " " + campaign + " " + Describe(parameters));
}

void SimulatedAttributionSdk::RecordCrossPromoteImpression(const std::string& appId, const std::string& campaign,
                                                           const Parameters& parameters) {
  calls_.push_back("impression " + appId + " " + campaign + " " + Describe(parameters));
}

void SimulatedAttributionSdk::Log(const std::string& tag, const std::string& message) {
  // Goes to logs_ and not calls_, so logging alone leaves touched() false.
  logs_.push_back(tag + ": " + message);
}

// Reads a flat object and keeps each value as text: {"a":"x","n":5} gives a=x and n=5. A repeated
// name keeps its last value. Malformed input returns an empty map, dropping pairs already read,
// and text after the closing brace is not looked at.
Parameters SimulatedAttributionSdk::CallbackStringToDictionary(const std::string& text) {
  Parameters out;
  size_t at = 0;
  SkipSpace(text, at);
  if (at >= text.size() || text[at] != '{') return {};
  ++at;
  std::string name, value;
  for (;;) {
    SkipSpace(text, at);
    if (at < text.size() && text[at] == '}') return out;
    if (!ReadToken(text, at, name)) return {};
    SkipSpace(text, at);
    if (at >= text.size() || text[at] != ':') return {};
    ++at;
    SkipSpace(text, at);
    if (!ReadToken(text, at, value)) return {};
    out[name] = value;
    SkipSpace(text, at);
    if (at < text.size() && text[at] == ',') ++at;
  }
}

// Negative means idle. A countdown of 3 goes to 2, then 1, and fires on the third call; 0 and 1
// both fire on the first.
void SimulatedAttributionSdk::Update() {
  if (reportCountdown_ < 0) return;
  if (reportCountdown_ > 1) {
    --reportCountdown_;
    return;
  }
  // Disarmed before the handler runs, so a StartSDK call made inside it can arm a new countdown
  // that isn't overwritten.
  reportCountdown_ = -1;
  FireRequestResponse();
}

void SimulatedAttributionSdk::FireRequestResponse(int statusCode, const std::string& description) {
  // Calls a copy, so a handler that installs a replacement does not destroy the function being
  // run.
  if (RequestResponseHandler handler = requestResponse_) handler(statusCode, description);
}

void SimulatedAttributionSdk::FireConversionDataSuccess(const std::string& text) {
  Call(listener_.onConversionDataSuccess, text);
}
void SimulatedAttributionSdk::FireConversionDataFail(const std::string& text) {
  Call(listener_.onConversionDataFail, text);
}
void SimulatedAttributionSdk::FireAppOpenAttribution(const std::string& text) {
  Call(listener_.onAppOpenAttribution, text);
}
void SimulatedAttributionSdk::FireAppOpenAttributionFailure(const std::string& text) {
  Call(listener_.onAppOpenAttributionFailure, text);
}
void SimulatedAttributionSdk::FireStoreLinkGenerated(const std::string& link) {
  Call(storeListener_.onOpenStoreLinkGenerated, link);
}

}  // namespace Engine::AttributionSdk
