/*
 * Turns calls on the provider into text entries and plays the scripted outcome of a show through
 * the events of AdsProviderBase. A test sets the outcome and record fields first, lets the code
 * under test make its calls, then checks the entries or what the events caused. The events are
 * raised inside the show call itself, so no later Update is needed to finish an ad.
 */
#include "common/FakeAdsProvider.h"

#include <sstream>
#include <stdexcept>

namespace ZQAds::Testing {

// Matches by prefix, so "ShowInterstitial(" counts shows at every location. Keep the parenthesis
// to single out one method: "SetBanner" alone also counts SetBannersVisible.
int FakeAdsProvider::Count(const std::string& prefix) const {
  int count = 0;
  for (const std::string& call : calls) count += call.rfind(prefix, 0) == 0 ? 1 : 0;
  return count;
}

void FakeAdsProvider::Init(Engine::GameObject* parentObject) {
  calls.push_back(parentObject ? "Init(object)" : "Init(null)");
}

void FakeAdsProvider::DealInterstial() {
  // The base runs first, so any recorded call it makes on this object stands before this entry.
  // The other Deal methods keep the same order.
  AdsProviderBase::DealInterstial();
  calls.push_back("DealInterstial()");
}
void FakeAdsProvider::DealRewards() {
  AdsProviderBase::DealRewards();
  calls.push_back("DealRewards()");
}
void FakeAdsProvider::DealBanners() {
  AdsProviderBase::DealBanners();
  calls.push_back("DealBanners()");
}
void FakeAdsProvider::DealNatives() {
  AdsProviderBase::DealNatives();
  calls.push_back("DealNatives()");
}

void FakeAdsProvider::ShowInterstitial(const std::string& location, ShowCalledCallback adShowCalledCallback) {
  // Recorded before the outcome is looked at, so shows that fail or never answer are counted too.
  calls.push_back("ShowInterstitial(" + location + ")");
  switch (interstitialOutcome) {
    // Neither the callback nor an event comes: the caller sees a show that never answers.
    case ShowOutcome::None: return;
    case ShowOutcome::Fails: RaiseInterstitialAdShowFailed("show failed"); return;
    // Opens, Rewarded and Skipped all play an interstitial through to its end.
    default: break;
  }
  // Listeners get a fixed order: show called, started, succeeded, finished. A failed show skips
  // the callback as well.
  if (adShowCalledCallback) adShowCalledCallback();
  const std::string id = interstitialRecord ? interstitialRecord->AdUnitIdentifier : std::string();
  RaiseInterstitialAdStarted(Ads::CoreAdImpressionData(id, std::nullopt, location, std::nullopt));
  RaiseInterstitialAdShowSucceeded();
  RaiseInterstitialAdFinished(std::nullopt);
}

void FakeAdsProvider::ShowRewardedVideo(const std::string& location, ShowCalledCallback adShowCalledCallback) {
  calls.push_back("ShowRewardedVideo(" + location + ")");
  switch (rewardedOutcome) {
    case ShowOutcome::None: return;
    case ShowOutcome::Fails: RaiseRewardedVideoAdShowFailed(1, "show failed"); return;
    default: break;
  }
  if (adShowCalledCallback) adShowCalledCallback();
  // The started event names the ad unit of the loaded record, or an empty id when the test set no
  // record.
  const std::string id = rewardRecord ? rewardRecord->AdUnitIdentifier : std::string();
  RaiseRewardedVideoAdStarted(Ads::CoreAdImpressionData(id, std::nullopt, location, std::nullopt));
  // Opens matches neither line, so the video has started but brings no reward and no skip.
  if (rewardedOutcome == ShowOutcome::Rewarded) RaiseRewardedVideoAdRewarded();
  if (rewardedOutcome == ShowOutcome::Skipped) RaiseRewardedVideoAdSkipped();
}

void FakeAdsProvider::OnApplicationPause(bool isPaused) {
  calls.push_back(std::string("OnApplicationPause(") + (isPaused ? "true" : "false") + ")");
}

void FakeAdsProvider::Update(float time) {
  std::ostringstream out;
  // A stream writes short numbers: 0.5 gives "Update(0.5)", where std::to_string would give
  // "Update(0.500000)". Expected entries must be written that way.
  out << "Update(" << time << ")";
  calls.push_back(out.str());
}

void FakeAdsProvider::SetBannerPosition(Ads::BannerPosition pos) {
  // Enum values are recorded as their numbers, so expected entries depend on the order in the
  // enum.
  calls.push_back("SetBannerPosition(" + std::to_string(static_cast<int>(pos)) + ")");
}

void FakeAdsProvider::SetBannerSize(Ads::BannerSize size) {
  calls.push_back("SetBannerSize(" + std::to_string(static_cast<int>(size)) + ")");
}

void FakeAdsProvider::SetBannerBackgroundColor(Engine::Color color) {
  std::ostringstream out;
  out << "SetBannerBackgroundColor(" << color.r << "," << color.g << "," << color.b << "," << color.a << ")";
  calls.push_back(out.str());
}

void FakeAdsProvider::SetConsent(bool consented) {
  calls.push_back(std::string("SetConsent(") + (consented ? "true" : "false") + ")");
  // Thrown after the entry is made, so a refused consent still shows in `calls`. The provider's
  // name in the text tells which one of several refused.
  if (throwOnConsent) throw std::runtime_error("consent refused by " + m_name);
}

void FakeAdsProvider::SetBannersVisible(bool visible) {
  calls.push_back(std::string("SetBannersVisible(") + (visible ? "true" : "false") + ")");
}

// The format is INTERSTITIAL whichever record field the result is put in; only revenue, JSON and
// the provider's name vary. A provider named "a" gives the id "id-a".
Ads::CoreMediatorImpressionData FakeAdsProvider::Record(std::optional<double> revenue, std::string json) const {
  return Ads::CoreMediatorImpressionData("id-" + m_name, Ads::AdFormat::INTERSTITIAL, "interstitial", "interstitial",
                                         revenue, std::move(json), m_name, "network");
}

}  // namespace ZQAds::Testing
