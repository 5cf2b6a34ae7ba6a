#pragma once
// Stand-in for the ad-mediation SDK and its ad-quality companion. A platform implementation sits
// behind ISdk; the installed one is a SimulatedSdk (fresh for each world) until SetSdk installs
// another. The SDK's callbacks are multicast: every listener added under a key hears them, in the
// order added, and removing a key takes out its listeners. Main thread.
//
// The simulation records every call with its arguments, in order, and answers from scripts: per
// format, the next load fills after d seconds, fails, or never answers; a show opens, pays, rewards
// and closes at set times after the show call, or fails with an error. Its callbacks arrive from the
// next frame on, never inside the call that caused them (unless synchronous mode is on), and its
// delays count real time, so they run at time scale 0 too.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/MediationData.h"

namespace Engine::Mediation {

// An SDK error; its text form is "<code>: <description>".
struct Error {
  int code = 0;
  std::string description;
  std::string ToString() const { return std::to_string(code) + ": " + description; }
};

// A rewarded placement as the SDK reports it with a reward.
struct Placement {
  std::string name;
  std::string rewardName = "coins";
  int rewardAmount = 1;
};

enum class BannerPosition : int32_t { Top = 1, Bottom = 2 };

// Listeners of one SDK callback, each under its owner's key.
template <class... Args>
class Multicast {
 public:
  using Function = std::function<void(Args...)>;

  void Add(const void* key, Function function) {
    if (function) listeners_.push_back({key, ++lastId_, std::move(function)});
  }
  void Remove(const void* key) {
    std::erase_if(listeners_, [key](const Entry& entry) { return entry.key == key; });
  }
  // Calls one snapshot in the order added: a listener added meanwhile counts from the next call, and
  // one removed meanwhile is not called.
  void Fire(Args... args) const {
    const std::vector<Entry> snapshot = listeners_;
    for (const Entry& entry : snapshot) {
      const bool present = std::any_of(listeners_.begin(), listeners_.end(),
                                       [&entry](const Entry& listener) { return listener.id == entry.id; });
      if (present) entry.function(args...);
    }
  }
  bool empty() const { return listeners_.empty(); }

 private:
  struct Entry {
    const void* key;
    uint64_t id;
    Function function;
  };
  std::vector<Entry> listeners_;
  uint64_t lastId_ = 0;
};

struct Callbacks {
  Multicast<> initializationCompleted;
  Multicast<const ImpressionData&> impressionDataReady;  // paid impressions of every format

  Multicast<const AdInfo&> interstitialReady;
  Multicast<const Error&> interstitialLoadFailed;
  Multicast<const AdInfo&> interstitialOpened;
  Multicast<const AdInfo&> interstitialClicked;
  Multicast<const AdInfo&> interstitialShowSucceeded;
  Multicast<const Error&, const AdInfo&> interstitialShowFailed;
  Multicast<const AdInfo&> interstitialClosed;

  Multicast<const AdInfo&> rewardedReady;
  Multicast<const Error&> rewardedLoadFailed;
  Multicast<const AdInfo&> rewardedOpened;
  Multicast<const Error&, const AdInfo&> rewardedShowFailed;
  Multicast<const Placement&, const AdInfo&> rewardedClicked;
  Multicast<const Placement&, const AdInfo&> rewarded;
  Multicast<const AdInfo&> rewardedClosed;

  Multicast<const AdInfo&> bannerLoaded;
  Multicast<const Error&> bannerLoadFailed;
  Multicast<const AdInfo&> bannerClicked;
  Multicast<const AdInfo&> bannerScreenPresented;
  Multicast<const AdInfo&> bannerScreenDismissed;
  Multicast<const AdInfo&> bannerLeftApplication;
};

// The ad-quality SDK's set-up. Its listener's calls are optional.
struct AdQualityConfig {
  enum class LogLevel : int32_t { Verbose, Info, Warning, Error, None };
  LogLevel logLevel = LogLevel::Info;
  bool testMode = false;
  std::string userId;
  std::function<void()> onInitSuccess;
  std::function<void(int code, const std::string& message)> onInitFailed;
};

class ISdk {
 public:
  virtual ~ISdk() = default;

  virtual Callbacks& callbacks() = 0;

  virtual void ShouldTrackNetworkState(bool track) = 0;
  virtual void SetManualLoadRewardedVideo(bool manual) = 0;
  virtual void SetConsent(bool consent) = 0;
  // No key: the SDK decides (the simulation starts anyway). Units as the SDK names them.
  virtual void Init(const std::optional<std::string>& appKey, const std::vector<std::string>& adUnits) = 0;
  virtual void OnApplicationPause(bool isPaused) = 0;

  virtual void LoadInterstitial() = 0;
  virtual void ShowInterstitial(const std::string& placement) = 0;
  virtual void LoadRewardedVideo() = 0;
  virtual bool IsRewardedVideoAvailable() = 0;
  virtual void ShowRewardedVideo(const std::string& placement) = 0;
  // Always the standard banner size.
  virtual void LoadBanner(BannerPosition position) = 0;
  virtual void DisplayBanner() = 0;
  virtual void HideBanner() = 0;
  virtual void DestroyBanner() = 0;

  virtual void AdQualityInitialise(const std::optional<std::string>& appKey, AdQualityConfig config) = 0;
  virtual void AdQualitySetUserConsent(bool consent) = 0;

  // Once per frame on the main thread, before the update hooks.
  virtual void Update() {}
};

// The installed SDK (reset with the world's statics). An empty pointer reinstalls a fresh simulation.
ISdk& Sdk();
void SetSdk(std::shared_ptr<ISdk> sdk);
// The installed SDK, or null without one (a listener leaving at teardown installs nothing).
ISdk* InstalledSdk();
// The installed SDK when it is the simulation, else null.
class SimulatedSdk;
SimulatedSdk* Simulated();
// Runs the installed SDK's Update; the engine calls it once per frame.
void Deliver();

enum class Format : int32_t { Interstitial, Rewarded, Banner };

// What the next load of a format does. A fill's ad information gets the format's ad unit
// ("interstitial", "rewarded_video", "banner") when it names none.
struct LoadScript {
  enum class Kind : int32_t { Fill, Fail, Never };
  Kind kind = Kind::Never;
  double delaySeconds = 0;
  AdInfo adInfo;
  Error error{510, "No ads to show"};

  static LoadScript Fill(double delay = 0, std::optional<double> revenue = 0.01);
  static LoadScript Fail(Error error = {510, "No ads to show"}, double delay = 0);
  static LoadScript Never() { return {}; }
};

// What a show does, in seconds after the show call. A negative time never comes. A failure replaces
// the whole show. The paid impression carries the shown ad's information.
struct ShowScript {
  std::optional<Error> fail;
  double openAt = 0;
  double payAt = 0;       // <0: no paid impression
  double rewardAt = 0;    // rewarded videos only; <0: no reward
  double closeAt = 2;

  static ShowScript Failing(Error error) {
    ShowScript script;
    script.fail = std::move(error);
    return script;
  }
};

class SimulatedSdk final : public ISdk {
 public:
  Callbacks& callbacks() override { return callbacks_; }

  void ShouldTrackNetworkState(bool track) override;
  void SetManualLoadRewardedVideo(bool manual) override;
  void SetConsent(bool consent) override;
  void Init(const std::optional<std::string>& appKey, const std::vector<std::string>& adUnits) override;
  void OnApplicationPause(bool isPaused) override;
  void LoadInterstitial() override;
  void ShowInterstitial(const std::string& placement) override;
  void LoadRewardedVideo() override;
  bool IsRewardedVideoAvailable() override { return rewardedAvailable_; }
  void ShowRewardedVideo(const std::string& placement) override;
  void LoadBanner(BannerPosition position) override;
  void DisplayBanner() override;
  void HideBanner() override;
  void DestroyBanner() override;
  void AdQualityInitialise(const std::optional<std::string>& appKey, AdQualityConfig config) override;
  void AdQualitySetUserConsent(bool consent) override;
  void Update() override;

  // Scripting. Queued scripts are used first, in order; then the format's default (never answers
  // until set).
  void QueueLoad(Format format, LoadScript script);
  void SetDefaultLoad(Format format, LoadScript script);
  void QueueShow(Format format, ShowScript script);
  void SetDefaultShow(Format format, ShowScript script);
  // Reports initialisation completed this many seconds after Init (negative: never; tests fire it).
  void SetInitCompletesAfter(double seconds) { initAfter_ = seconds; }
  // Callbacks with no delay run inside the call that causes them.
  void SetSynchronous(bool synchronous) { synchronous_ = synchronous; }
  void SetRewardedAvailable(bool available) { rewardedAvailable_ = available; }

  // The SDK's callbacks, fired at once.
  void FireInitializationCompleted() { callbacks_.initializationCompleted.Fire(); }
  void FireImpressionData(const ImpressionData& data) { callbacks_.impressionDataReady.Fire(data); }
  // The impression data of an ad information: its values and their JSON text.
  static ImpressionData ImpressionOf(const AdInfo& info);

  // Each call as one line, e.g. "init rewardedvideo,interstitial,banner", "show interstitial loc".
  const std::vector<std::string>& calls() const { return calls_; }
  // The real time (seconds since start-up) of each recorded call, by index.
  const std::vector<double>& callTimes() const { return callTimes_; }
  bool initialised() const { return initialised_; }
  bool keyGiven() const { return keyGiven_; }
  bool bannerLoaded() const { return bannerLoaded_; }
  bool bannerVisible() const { return bannerLoaded_ && bannerVisible_; }
  std::optional<BannerPosition> bannerPosition() const { return bannerPosition_; }
  // Deliveries waiting for their time.
  size_t pending() const { return queue_.size(); }

 private:
  struct Scripts {
    std::vector<LoadScript> loads;
    LoadScript defaultLoad;
    std::vector<ShowScript> shows;
    ShowScript defaultShow;
    std::optional<AdInfo> loaded;
  };
  struct Entry {
    double due = 0;
    uint64_t sequence = 0;
    std::function<void()> action;
  };

  void Record(std::string line);
  Scripts& ScriptsOf(Format format) { return scripts_[static_cast<int>(format)]; }
  LoadScript NextLoad(Format format);
  ShowScript NextShow(Format format);
  void After(double seconds, std::function<void()> action);
  void Load(Format format);

  Callbacks callbacks_;
  Scripts scripts_[3];
  std::vector<Entry> queue_;
  uint64_t sequence_ = 0;
  std::vector<std::string> calls_;
  std::vector<double> callTimes_;
  std::optional<BannerPosition> bannerPosition_;
  double initAfter_ = 0;
  bool synchronous_ = false;
  bool initialised_ = false;
  bool keyGiven_ = false;
  bool rewardedAvailable_ = false;
  bool bannerLoaded_ = false;
  bool bannerVisible_ = false;
};

}  // namespace Engine::Mediation
