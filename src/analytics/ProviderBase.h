#pragma once
// An attribution provider. Everything but Initialise does nothing here, and a click is answered
// at once as not attributed.
#include <map>
#include <optional>
#include <string>

#include "core/services/IAttributionManager.h"

namespace ZQAttribution::Attribution {

class ProviderBase {
 public:
  using Info = ZQCore::Services::IAttributionManager::CrossPromoInfo;
  using ClickCallback = ZQCore::Services::IAttributionManager::ClickAttributionCallback;

  virtual ~ProviderBase() = default;

  virtual void Initialise() = 0;
  virtual void DoOnApplicationPause(bool /*pause*/) {}
  virtual void SendLevelAchievedEvent(int /*level*/, std::optional<float> /*score*/) {}
  virtual void SendEvent(const std::string& /*eventName*/, const std::map<std::string, std::string>& /*parameters*/,
                         int /*value*/) {}
  virtual void AttributeCrossPromoClick(Info /*info*/, ClickCallback callback) {
    if (callback) callback(false, std::nullopt);
  }
  virtual void AttributeCrossPromoImpression(Info /*info*/) {}
};

}  // namespace ZQAttribution::Attribution
