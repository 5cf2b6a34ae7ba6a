#pragma once
// Stand-in for the attribution SDK: initialisation with an account key, the customer user id,
// start and stop, the ad-revenue module, in-app events, ad-revenue logs, cross-promotion click and
// impression attribution, its device id and log. A platform implementation sits behind
// IAttributionSdk; the simulated one records every call (the account key only as given or not, never
// its value) and lets tests fire the SDK's callbacks. Main thread.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine::AttributionSdk {

using Parameters = std::map<std::string, std::string>;

// What the SDK calls back with; any may be empty.
struct Listener {
  std::function<void(const std::string&)> onConversionDataSuccess;
  std::function<void(const std::string&)> onConversionDataFail;
  std::function<void(const std::string&)> onAppOpenAttribution;
  std::function<void(const std::string&)> onAppOpenAttributionFailure;
  std::function<void(const std::string&)> onOpenStoreLinkGenerated;
};

// The SDK's request-response notification: the status code and its description.
using RequestResponseHandler = std::function<void(int statusCode, const std::string& description)>;

// The mediation networks the ad-revenue log knows, with their values.
struct MediationNetwork {
  std::string name;
  int value = 0;
};

class IAttributionSdk {
 public:
  virtual ~IAttributionSdk() = default;

  virtual void SetIsDebug(bool debug) = 0;
  virtual void SetAdRevenueDebug(bool debug) = 0;
  virtual void InitSDK(const std::string& devKey, const std::string& appId, Listener listener) = 0;
  virtual void SetRequestResponseHandler(RequestResponseHandler handler) = 0;
  virtual void SetCustomerUserId(const std::string& id) = 0;
  virtual void StartSDK() = 0;
  virtual void StopSDK(bool stop) = 0;
  virtual void StartAdRevenue() = 0;
  virtual void SendEvent(const std::string& name, const Parameters& parameters) = 0;
  virtual void LogAdRevenue(const std::string& monetizationNetwork, int mediationNetwork, double revenue,
                            const std::string& currency, const Parameters& extra) = 0;
  virtual void AttributeAndOpenStore(const std::string& appId, const std::string& campaign,
                                     const Parameters& parameters, Listener listener) = 0;
  virtual void RecordCrossPromoteImpression(const std::string& appId, const std::string& campaign,
                                            const Parameters& parameters) = 0;
  virtual std::string GetAppsFlyerId() = 0;
  virtual void Log(const std::string& tag, const std::string& message) = 0;
  // A callback's JSON object text as a map of its members' texts; empty when it is not one.
  virtual Parameters CallbackStringToDictionary(const std::string& text) = 0;
  virtual const std::vector<MediationNetwork>& MediationNetworks() const = 0;
  // Once per frame on the main thread, before the update hooks.
  virtual void Update() {}
};

// The installed SDK: a SimulatedAttributionSdk until SetSdk installs another (reset with the
// world's statics). An empty pointer reinstalls a fresh simulated one.
IAttributionSdk& Sdk();
void SetSdk(std::shared_ptr<IAttributionSdk> sdk);
// Runs the installed SDK's Update; the engine calls it once per frame.
void Deliver();

// Records each call as one line ("start", "event af_ad_view {k=v,...}", ...). Its mediation list:
// "Brightline" 1, "Custom" 2, "Mopwell" 3, "Stellarads" 4.
class SimulatedAttributionSdk final : public IAttributionSdk {
 public:
  void SetIsDebug(bool debug) override;
  void SetAdRevenueDebug(bool debug) override;
  void InitSDK(const std::string& devKey, const std::string& appId, Listener listener) override;
  void SetRequestResponseHandler(RequestResponseHandler handler) override { requestResponse_ = std::move(handler); }
  void SetCustomerUserId(const std::string& id) override;
  void StartSDK() override;
  void StopSDK(bool stop) override;
  void StartAdRevenue() override;
  void SendEvent(const std::string& name, const Parameters& parameters) override;
  void LogAdRevenue(const std::string& monetizationNetwork, int mediationNetwork, double revenue,
                    const std::string& currency, const Parameters& extra) override;
  void AttributeAndOpenStore(const std::string& appId, const std::string& campaign, const Parameters& parameters,
                             Listener listener) override;
  void RecordCrossPromoteImpression(const std::string& appId, const std::string& campaign,
                                    const Parameters& parameters) override;
  std::string GetAppsFlyerId() override { return deviceId_; }
  void Log(const std::string& tag, const std::string& message) override;
  Parameters CallbackStringToDictionary(const std::string& text) override;
  const std::vector<MediationNetwork>& MediationNetworks() const override { return networks_; }
  void Update() override;

  // Scripting: report the start by itself at the frame boundary this many frames after StartSDK
  // (0 and 1: the next one; negative: never, tests then fire it).
  void SetReportStartAfterFrames(int frames) { reportStartAfter_ = frames; }
  void SetDeviceId(std::string id) { deviceId_ = std::move(id); }
  // The SDK's callbacks, delivered at once.
  void FireRequestResponse(int statusCode = 200, const std::string& description = "OK");
  void FireConversionDataSuccess(const std::string& text);
  void FireConversionDataFail(const std::string& text);
  void FireAppOpenAttribution(const std::string& text);
  void FireAppOpenAttributionFailure(const std::string& text);
  // To the listener of the last store attribution.
  void FireStoreLinkGenerated(const std::string& link);

  const std::vector<std::string>& calls() const { return calls_; }
  // Whether InitSDK was given a non-empty key; the key itself is never kept.
  bool keyGiven() const { return keyGiven_; }
  const std::string& appId() const { return appId_; }
  const std::string& customerUserId() const { return customerUserId_; }
  bool started() const { return started_; }
  bool stopped() const { return stopped_; }
  bool touched() const { return !calls_.empty(); }
  const std::vector<std::pair<std::string, Parameters>>& events() const { return events_; }
  const std::vector<std::string>& logs() const { return logs_; }

 private:
  std::vector<std::string> calls_;
  std::vector<std::pair<std::string, Parameters>> events_;
  std::vector<std::string> logs_;
  std::vector<MediationNetwork> networks_{{"Brightline", 1}, {"Custom", 2}, {"Mopwell", 3}, {"Stellarads", 4}};
  Listener listener_;
  Listener storeListener_;
  RequestResponseHandler requestResponse_;
  std::string appId_;
  std::string customerUserId_;
  std::string deviceId_ = "1700000000000-1234567";
  bool keyGiven_ = false;
  bool started_ = false;
  bool stopped_ = false;
  int reportStartAfter_ = -1;
  int reportCountdown_ = -1;
};

// Lines of the recorded calls use this for a parameter map: "{a=1,b=2}".
std::string Describe(const Parameters& parameters);

}  // namespace Engine::AttributionSdk
