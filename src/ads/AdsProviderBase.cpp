/*
 * Supplies the default behaviour of an ad provider, the lists of provider factories, and the
 * checker that turns names into provider objects. Factories have to be in place before the
 * checker's first request, which builds the objects; later requests pick by name from that same
 * set and hand the matches to a callback.
 */
#include "ads/AdsProviderBase.h"

#include <utility>

#include "engine/Statics.h"

namespace ZQAds::Ads {

namespace {

std::vector<AdsProviderBase::Factory>& ProjectProviders() {
  // Created on first use, so registering from another static initialiser works in any order, and
  // never deleted, so it stays usable during shutdown.
  static auto* factories = new std::vector<AdsProviderBase::Factory>();
  return *factories;
}

std::vector<AdsProviderBase::Factory>& AddedProviders() {
  static auto* factories = new std::vector<AdsProviderBase::Factory>();
  return *factories;
}

}  // namespace

void AdsProviderBase::Init(Engine::GameObject*) {}
void AdsProviderBase::OnEnable() {}
void AdsProviderBase::OnDisable() {}
int AdsProviderBase::GetWaterfallIndex() { return -1; }
// A provider that overrides none of the availability methods counts as ready for interstitials and
// reward videos but not for native ads.
bool AdsProviderBase::IsInterstitialReady() { return true; }
bool AdsProviderBase::IsNativeReady() { return false; }
void AdsProviderBase::DealInterstial() { m_providingInt = true; }
void AdsProviderBase::DealRewards() { m_providingRV = true; }
void AdsProviderBase::DealBanners() { m_providingBanner = true; }
void AdsProviderBase::DealNatives() { m_providingNative = true; }
void AdsProviderBase::ShowInterstitial(const std::string&, ShowCalledCallback) {}
bool AdsProviderBase::IsInterstitialPlacementCapped(const std::string&) { return false; }
bool AdsProviderBase::IsRewardedVideoAvailable(const std::string&) { return true; }
void AdsProviderBase::ShowRewardedVideo(const std::string&, ShowCalledCallback) {}
void AdsProviderBase::OnApplicationPause(bool) {}
void AdsProviderBase::Update(float) {}
void AdsProviderBase::LoadBanner() {}
void AdsProviderBase::SetBannerPosition(BannerPosition) {}
void AdsProviderBase::SetBannerSize(BannerSize) {}
void AdsProviderBase::SetBannerBackgroundColor(Engine::Color) {}
void AdsProviderBase::DestroyBanner() {}
void AdsProviderBase::SetConsent(bool) {}
void AdsProviderBase::LoadNativeAd() {}
void AdsProviderBase::ShowNativeAd(const std::string&, Engine::Object*, ShowCalledCallback) {}
void AdsProviderBase::DestroyNative() {}
bool AdsProviderBase::IsNativeAdAvailable(const std::string&) { return false; }
std::optional<ZQCore::Json::Table> AdsProviderBase::GetWaterfallStatusData() { return ZQCore::Json::Table{}; }

std::vector<std::shared_ptr<AdsProviderBase>> AdsProviderBase::GetAllProjectProviders() {
  std::vector<std::shared_ptr<AdsProviderBase>> providers;
  // Registered factories come before added ones, which decides the match when two providers share
  // a name. An empty factory or a null result is left out.
  for (const auto* list : {&ProjectProviders(), &AddedProviders()}) {
    for (const Factory& factory : *list) {
      if (std::shared_ptr<AdsProviderBase> provider = factory ? factory() : nullptr) {
        providers.push_back(std::move(provider));
      }
    }
  }
  return providers;
}

void AdsProviderBase::RegisterProjectProvider(Factory factory) { ProjectProviders().push_back(std::move(factory)); }

void AdsProviderBase::AddProjectProvider(Factory factory) {
  // Additions are dropped when the engine resets its statics, while registered providers stay.
  Engine::Statics::RegisterReset(&AddedProviders(), [] { AddedProviders().clear(); });
  AddedProviders().push_back(std::move(factory));
}

bool AdsProviderBase::DoProvidersNamesMatch(AdsProviderBase* first, AdsProviderBase* second) {
  if (first == nullptr || second == nullptr) return first == second;
  return first->GetProviderName() == second->GetProviderName();
}

void AdsProviderChecker::GetAvailableProvider(std::vector<std::string> providers,
                                              Callback providerAvailableCallback) {
  m_providers = std::move(providers);
  m_providerAvailableCallback = std::move(providerAvailableCallback);
  InitialiseProviders();
}

void AdsProviderChecker::InitialiseProviders() {
  // Built once and kept, so formats share the same provider objects; factories added after the
  // first request are not picked up.
  if (!m_availableProvidersInProject) m_availableProvidersInProject = AdsProviderBase::GetAllProjectProviders();
  // The result follows the order of the names, and names without a provider drop out: asked for B,
  // X, A with A and B in the project, it gives B, A.
  for (const std::string& name : m_providers) {
    for (const std::shared_ptr<AdsProviderBase>& provider : *m_availableProvidersInProject) {
      if (provider->GetProviderName() != name) continue;
      m_providersToUse.push_back(provider);
      provider->Init(nullptr);
      break;
    }
  }
  // Called even when nothing matched. The list is emptied right after, so a receiver must copy
  // what it keeps.
  if (m_providerAvailableCallback) m_providerAvailableCallback(m_providersToUse);
  m_providersToUse.clear();
}

}  // namespace ZQAds::Ads
