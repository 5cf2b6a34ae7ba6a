#pragma once
// Attributes cross-promotion clicks (opening the store through the attribution SDK) and
// impressions. At most one click callback is kept. Main thread.
#include "core/services/IAttributionManager.h"

namespace ZQAttribution::Attribution {

class AppsFlyerCrossPromoManager {
 public:
  using Info = ZQCore::Services::IAttributionManager::CrossPromoInfo;
  using ClickCallback = ZQCore::Services::IAttributionManager::ClickAttributionCallback;

  AppsFlyerCrossPromoManager();
  ~AppsFlyerCrossPromoManager();
  AppsFlyerCrossPromoManager(const AppsFlyerCrossPromoManager&) = delete;
  AppsFlyerCrossPromoManager& operator=(const AppsFlyerCrossPromoManager&) = delete;

  void AttributeClick(Info info, ClickCallback callback);
  void AttributeImpression(Info info);

 private:
  void OnStoreLinkGenerated(const std::string& link);
  void Answer(bool success, std::optional<std::string> link);

  ClickCallback m_clickAttributionCallback;
};

}  // namespace ZQAttribution::Attribution
