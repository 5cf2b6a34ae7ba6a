/*
 * Holds the installed ad SDK in one slot and implements the simulated one. The simulation notes
 * incoming calls as text lines; loads and shows then take a script and hand its timed results to
 * After, which normally queues them. Deliver runs Update, which fires the entries that are due
 * through callbacks_. A fill stores its ad information on delivery and shows copy it from there,
 * so a show reports the last ad delivered, not one still pending.
 */
#include "engine/MediationSdk.h"

#include <algorithm>
#include <charconv>

#include "engine/Statics.h"
#include "engine/Time.h"

namespace Engine::Mediation {
namespace {

std::shared_ptr<ISdk>& Installed() {
  // Never freed, so the slot stays valid while other statics are destroyed at exit.
  static auto* sdk = new std::shared_ptr<ISdk>();
  return *sdk;
}

void Install(std::shared_ptr<ISdk> sdk) {
  // The reset only empties the slot; the next call to Sdk fills it with a fresh simulation.
  Statics::RegisterReset(&Installed(), [] { Installed().reset(); });
  Installed() = std::move(sdk);
}

const char* UnitOf(Format format) {
  switch (format) {
    case Format::Interstitial: return "interstitial";
    case Format::Rewarded: return "rewarded_video";
    case Format::Banner: return "banner";
  }
  return "";
}

const char* OnOff(bool on) { return on ? "on" : "off"; }

void AppendJsonText(std::string& out, const char* name, const std::optional<std::string>& value) {
  if (!value) return;
  // Relies on out starting with the opening brace: a length above 1 means a member is already
  // there and needs a comma after it.
  if (out.size() > 1) out += ',';
  out += '"';
  out += name;
  out += "\":\"";
  for (const char c : *value) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
}

void AppendJsonNumber(std::string& out, const char* name, const std::optional<double>& value) {
  if (!value) return;
  if (out.size() > 1) out += ',';
  char buffer[32];
  // Writes the shortest digits that read back as the same double, whatever the locale, so 0.01
  // stays 0.01. It adds no terminating null, hence the append up to result.ptr.
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), *value);
  out += '"';
  out += name;
  out += "\":";
  out.append(buffer, result.ptr);
}

}  // namespace

ISdk& Sdk() {
  if (!Installed()) Install(std::make_shared<SimulatedSdk>());
  return *Installed();
}

void SetSdk(std::shared_ptr<ISdk> sdk) { Install(sdk ? std::move(sdk) : std::make_shared<SimulatedSdk>()); }

ISdk* InstalledSdk() { return Installed().get(); }

// Goes through Sdk, so asking with nothing installed installs a simulation; InstalledSdk does not.
SimulatedSdk* Simulated() { return dynamic_cast<SimulatedSdk*>(&Sdk()); }

void Deliver() {
  // The local copy keeps the SDK alive during Update even if a callback replaces or resets the
  // installed one.
  if (std::shared_ptr<ISdk> sdk = Installed()) sdk->Update();
}

// Leaves adUnit and auctionId unset, for Load to fill in.
LoadScript LoadScript::Fill(double delay, std::optional<double> revenue) {
  LoadScript script;
  script.kind = Kind::Fill;
  script.delaySeconds = delay;
  script.adInfo.revenue = revenue;
  script.adInfo.adNetwork = "simulated";
  script.adInfo.instanceName = "Bidding";
  script.adInfo.instanceId = "0";
  script.adInfo.country = "GB";
  script.adInfo.precision = "BID";
  return script;
}

LoadScript LoadScript::Fail(Error error, double delay) {
  LoadScript script;
  script.kind = Kind::Fail;
  script.delaySeconds = delay;
  script.error = std::move(error);
  return script;
}

// Values that are none are left out of the text: with only country GB and revenue 0.01 it is
// {"country":"GB","revenue":0.01}.
ImpressionData SimulatedSdk::ImpressionOf(const AdInfo& info) {
  ImpressionData data;
  static_cast<AdInfo&>(data) = info;
  std::string json = "{";
  AppendJsonText(json, "auctionId", info.auctionId);
  AppendJsonText(json, "adUnit", info.adUnit);
  AppendJsonText(json, "country", info.country);
  AppendJsonText(json, "ab", info.ab);
  AppendJsonText(json, "segmentName", info.segmentName);
  AppendJsonText(json, "adNetwork", info.adNetwork);
  AppendJsonText(json, "instanceName", info.instanceName);
  AppendJsonText(json, "instanceId", info.instanceId);
  AppendJsonNumber(json, "revenue", info.revenue);
  AppendJsonText(json, "precision", info.precision);
  AppendJsonNumber(json, "lifetimeRevenue", info.lifetimeRevenue);
  AppendJsonText(json, "encryptedCPM", info.encryptedCPM);
  data.allData = json + "}";
  return data;
}

void SimulatedSdk::Record(std::string line) {
  calls_.push_back(std::move(line));
  // Pushed together with the line, so that both lists share their indexes.
  callTimes_.push_back(Time::realtimeSinceStartupAsDouble());
}

// Runs the action inside the call only in synchronous mode and without a delay. Otherwise it is
// queued, a negative delay counting as zero, under a growing sequence number that lets Update tell
// old entries from new ones and break ties.
void SimulatedSdk::After(double seconds, std::function<void()> action) {
  if (synchronous_ && seconds <= 0) {
    action();
    return;
  }
  queue_.push_back({Time::realtimeSinceStartupAsDouble() + std::max(0.0, seconds), ++sequence_, std::move(action)});
}

void SimulatedSdk::Update() {
  // Only what was queued before this frame and is due: a callback's own follow-ups wait a frame.
  const double now = Time::realtimeSinceStartupAsDouble();
  const uint64_t last = sequence_;
  // Searches the whole queue again after each action, because an action may add entries and so
  // invalidate iterators. The earliest due entry goes first, and equal times keep the order in
  // which they were queued.
  while (true) {
    auto next = queue_.end();
    for (auto it = queue_.begin(); it != queue_.end(); ++it) {
      if (it->sequence > last || it->due > now) continue;
      if (next == queue_.end() || it->due < next->due || (it->due == next->due && it->sequence < next->sequence)) {
        next = it;
      }
    }
    if (next == queue_.end()) return;
    // Moved out and erased before it runs, since next may no longer be valid afterwards.
    std::function<void()> action = std::move(next->action);
    queue_.erase(next);
    action();
  }
}

void SimulatedSdk::QueueLoad(Format format, LoadScript script) { ScriptsOf(format).loads.push_back(std::move(script)); }
void SimulatedSdk::SetDefaultLoad(Format format, LoadScript script) {
  ScriptsOf(format).defaultLoad = std::move(script);
}
void SimulatedSdk::QueueShow(Format format, ShowScript script) { ScriptsOf(format).shows.push_back(std::move(script)); }
void SimulatedSdk::SetDefaultShow(Format format, ShowScript script) {
  ScriptsOf(format).defaultShow = std::move(script);
}

// A queued script serves one load, while the default is copied and stays. An untouched default has
// kind Never, so such a load gets no callback.
LoadScript SimulatedSdk::NextLoad(Format format) {
  Scripts& scripts = ScriptsOf(format);
  if (scripts.loads.empty()) return scripts.defaultLoad;
  LoadScript script = std::move(scripts.loads.front());
  scripts.loads.erase(scripts.loads.begin());
  return script;
}

// Unlike the load default, an untouched show default does answer: it opens, pays and rewards
// without delay and closes after 2 seconds.
ShowScript SimulatedSdk::NextShow(Format format) {
  Scripts& scripts = ScriptsOf(format);
  if (scripts.shows.empty()) return scripts.defaultShow;
  ShowScript script = std::move(scripts.shows.front());
  scripts.shows.erase(scripts.shows.begin());
  return script;
}

void SimulatedSdk::ShouldTrackNetworkState(bool track) { Record(std::string("track network state ") + OnOff(track)); }

void SimulatedSdk::SetManualLoadRewardedVideo(bool manual) {
  Record(std::string("manual rewarded loading ") + OnOff(manual));
}

void SimulatedSdk::SetConsent(bool consent) { Record(std::string("consent ") + (consent ? "true" : "false")); }

void SimulatedSdk::Init(const std::optional<std::string>& appKey, const std::vector<std::string>& adUnits) {
  std::string units;
  for (const std::string& unit : adUnits) units += (units.empty() ? "" : ",") + unit;
  Record("init " + units);
  // Only whether a non-empty key came is kept; the recorded line names the units alone.
  keyGiven_ = appKey && !appKey->empty();
  initialised_ = true;
  // initialised_ is already true while this callback is pending, and stays true if a negative
  // initAfter_ means it never comes.
  if (initAfter_ >= 0) After(initAfter_, [this] { callbacks_.initializationCompleted.Fire(); });
}

void SimulatedSdk::OnApplicationPause(bool isPaused) { Record(std::string("pause ") + OnOff(isPaused)); }

void SimulatedSdk::Load(Format format) {
  // The script is taken at the call, not at delivery, so overlapping loads use the scripts in call
  // order.
  LoadScript script = NextLoad(format);
  if (script.kind == LoadScript::Kind::Never) return;
  if (script.kind == LoadScript::Kind::Fail) {
    // A failure leaves the stored ad information as it was, so a later show still reports the
    // previous fill.
    After(script.delaySeconds, [this, format, error = script.error] {
      if (format == Format::Interstitial) callbacks_.interstitialLoadFailed.Fire(error);
      if (format == Format::Rewarded) callbacks_.rewardedLoadFailed.Fire(error);
      if (format == Format::Banner) callbacks_.bannerLoadFailed.Fire(error);
    });
    return;
  }
  AdInfo info = script.adInfo;
  if (!info.adUnit) info.adUnit = UnitOf(format);
  // After raises sequence_ by one when it queues, so this is the number the delivery will get:
  // auction-1 if nothing was queued before.
  if (!info.auctionId) info.auctionId = "auction-" + std::to_string(sequence_ + 1);
  After(script.delaySeconds, [this, format, info] {
    // Stored before the callback fires, so a listener that shows the ad at once gets the new
    // information. The same goes for the flags set below.
    ScriptsOf(format).loaded = info;
    if (format == Format::Interstitial) {
      callbacks_.interstitialReady.Fire(info);
    } else if (format == Format::Rewarded) {
      rewardedAvailable_ = true;
      callbacks_.rewardedReady.Fire(info);
    } else {
      bannerLoaded_ = true;
      // A fill makes the banner visible, even if HideBanner was called while the load was pending.
      bannerVisible_ = true;
      callbacks_.bannerLoaded.Fire(info);
    }
  });
}

void SimulatedSdk::LoadInterstitial() {
  Record("load interstitial");
  Load(Format::Interstitial);
}

void SimulatedSdk::LoadRewardedVideo() {
  Record("load rewarded");
  Load(Format::Rewarded);
}

void SimulatedSdk::ShowInterstitial(const std::string& placement) {
  Record("show interstitial " + placement);
  const ShowScript script = NextShow(Format::Interstitial);
  // A show does not require a fill; without one it reports empty ad information. The callbacks
  // capture this copy, so a later load does not change what they report.
  const AdInfo info = ScriptsOf(Format::Interstitial).loaded.value_or(AdInfo{});
  if (script.fail) {
    After(0, [this, error = *script.fail, info] { callbacks_.interstitialShowFailed.Fire(error, info); });
    return;
  }
  if (script.openAt >= 0) {
    // Both callbacks share one queue entry, so opened comes directly before show succeeded.
    After(script.openAt, [this, info] {
      callbacks_.interstitialOpened.Fire(info);
      callbacks_.interstitialShowSucceeded.Fire(info);
    });
  }
  if (script.payAt >= 0) After(script.payAt, [this, info] { callbacks_.impressionDataReady.Fire(ImpressionOf(info)); });
  if (script.closeAt >= 0) After(script.closeAt, [this, info] { callbacks_.interstitialClosed.Fire(info); });
}

void SimulatedSdk::ShowRewardedVideo(const std::string& placement) {
  Record("show rewarded " + placement);
  const ShowScript script = NextShow(Format::Rewarded);
  const AdInfo info = ScriptsOf(Format::Rewarded).loaded.value_or(AdInfo{});
  // Cleared before the failure check, so a failed show uses up the video too. Another fill or
  // SetRewardedAvailable makes it available again.
  rewardedAvailable_ = false;
  if (script.fail) {
    After(0, [this, error = *script.fail, info] { callbacks_.rewardedShowFailed.Fire(error, info); });
    return;
  }
  // Only the name is given; the reward keeps its defaults, 1 of "coins".
  const Placement reward{placement};
  // Times count from the show call, not from each other. Queued with equal delays, the callbacks
  // come as opened, paid, rewarded, closed.
  if (script.openAt >= 0) After(script.openAt, [this, info] { callbacks_.rewardedOpened.Fire(info); });
  if (script.payAt >= 0) After(script.payAt, [this, info] { callbacks_.impressionDataReady.Fire(ImpressionOf(info)); });
  if (script.rewardAt >= 0) After(script.rewardAt, [this, reward, info] { callbacks_.rewarded.Fire(reward, info); });
  if (script.closeAt >= 0) After(script.closeAt, [this, info] { callbacks_.rewardedClosed.Fire(info); });
}

void SimulatedSdk::LoadBanner(BannerPosition position) {
  Record(std::string("load banner ") + (position == BannerPosition::Bottom ? "bottom" : "top"));
  // Set at once, so bannerPosition reports it even before the banner has loaded.
  bannerPosition_ = position;
  Load(Format::Banner);
}

void SimulatedSdk::DisplayBanner() {
  Record("display banner");
  // Not enough alone: bannerVisible also needs a loaded banner, so it stays false until a fill.
  bannerVisible_ = true;
}

void SimulatedSdk::HideBanner() {
  Record("hide banner");
  bannerVisible_ = false;
}

void SimulatedSdk::DestroyBanner() {
  Record("destroy banner");
  bannerLoaded_ = false;
  bannerVisible_ = false;
}

void SimulatedSdk::AdQualityInitialise(const std::optional<std::string>& appKey, AdQualityConfig config) {
  // Indexed by the value of LogLevel, so the names must keep the order of that enum.
  static constexpr const char* levels[] = {"verbose", "info", "warning", "error", "none"};
  Record("quality init user=" + config.userId + " log=" + levels[static_cast<int>(config.logLevel)] +
         " test=" + OnOff(config.testMode) + " key=" + (appKey && !appKey->empty() ? "given" : "none"));
  // Goes through After like the ad callbacks, so outside synchronous mode it runs in a later
  // Update.
  if (config.onInitSuccess) After(0, std::move(config.onInitSuccess));
}

void SimulatedSdk::AdQualitySetUserConsent(bool consent) {
  Record(std::string("quality consent ") + (consent ? "true" : "false"));
}

}  // namespace Engine::Mediation
