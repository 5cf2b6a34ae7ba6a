#pragma once
// The transport to the low-latency counters service: PUT with a JSON body to the live or the test
// base address (picked per request by the back end's environment flag) followed by "read", "write"
// or "creative-read". The service names the player only in the body and asks for no credentials.
// The addresses are settings, none by default and reset between worlds; with none nothing is sent
// and the request ends as a network error does. Prediction requests go through the back-end client
// instead. Main thread.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/events/HubEvent.h"
#include "core/json/Value.h"
#include "engine/Http.h"
#include "server/Request.h"

namespace ZQXPromo {

class XPromoLowLatencyRequests {
 public:
  using TextCallback = std::function<void(const std::string&)>;

  static constexpr const char* READ_PATH = "read";
  static constexpr const char* WRITE_PATH = "write";
  static constexpr const char* CREATIVE_READ_PATH = "creative-read";

  // Each an https:// base address, or http:// to this machine, without query or fragment; a "/" is
  // added when missing. An empty text sets none. False, with a log line and nothing changed, when
  // either is refused.
  static bool SetServiceAddresses(std::string_view live, std::string_view test);
  static const std::string& LiveAddress();
  static const std::string& TestAddress();

  // What the executable reports: a read answered with counters, and a write sent.
  static inline constinit ZQCore::Events::HubEvent<> OnReadAnswered;
  static inline constinit ZQCore::Events::HubEvent<> OnWriteSent;

  void SendXPromoReadRequest(std::string body, TextCallback successCallback, TextCallback errorCallback) const;
  void SendXPromoWriteRequest(std::string body, TextCallback successCallback, TextCallback errorCallback) const;
  void SendCreativeReadRequest(std::string body, TextCallback successCallback, TextCallback errorCallback) const;
  void SendXPromoPredictRequest(ZQCore::Json::Table payload, ZQServer::Server::ResponseCallback successCallback,
                                ZQServer::Server::ErrorCallback errorCallback) const;

  // None without an address for the current environment.
  static std::optional<std::string> GetRequestEnvironmentURL(bool isRead);
  static std::optional<std::string> GetCreativeReadURL();

  // The service's historical un-quoting of a body made of nested JSON texts. Kept as the reference
  // for the bodies, which are written from values instead: these strip characters from any value.
  static std::string BeautifyJsonSubstring(std::string str);
  static std::string FormatJsonSubstring(const std::string& text);

  // A routine on the shared runner: PUT the body, then the success callback with the reply text, or
  // the error callback with four lines (the transport's error, the reply, the address, the body).
  void SendRequest(std::optional<std::string> uri, std::string method, std::string postData,
                   TextCallback successCallback, TextCallback errorCallback) const;
  static void SetUpRequestHeaders(Engine::Http::Request& request, const std::string& method,
                                  const std::string& postData);
};

}  // namespace ZQXPromo
