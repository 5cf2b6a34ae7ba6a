#pragma once
// The cross-promotion ad manager, made with the back-end client and handed to the ads manager. It
// requests no campaigns yet, so it holds no ads.
#include <string>

#include "core/services/IXPromoManager.h"
#include "core/webresources/WebResourcesManager.h"

namespace ZQXPromo {

class XPromoManager : public ZQCore::Services::IXPromoManager,
                      public ZQCore::WebResources::WebResourcesManager::IDelegate {
 public:
  explicit XPromoManager(ZQCore::Services::IServer* server) : m_server(server) {}

  void DoOnApplicationFocus(bool /*hasFocus*/) override {}

  // What the ad systems ask of the network: nothing is simulated, shown or displaying yet.
  bool SimulationMode() const { return false; }
  int GetImpressionsCount() const { return 0; }
  std::string GetDisplayingInterstitialAdId() const { return {}; }
  std::string GetDisplayingRewardAdId() const { return {}; }
  // No ad waits for a resource, so an outcome changes nothing.
  void GetWebResourceCacheFinished(const std::string& /*resourceId*/, bool /*succeeded*/) override {}

 private:
  ZQCore::Services::IServer* m_server;
};

}  // namespace ZQXPromo
