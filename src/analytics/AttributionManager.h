#pragma once
// The attribution manager: owns the one attribution provider and forwards to it. Without a
// provider events go nowhere and a click is answered at once as not attributed.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "analytics/ProviderBase.h"
#include "core/services/IAttributionManager.h"

namespace ZQAttribution::Attribution {

class AttributionManager : public ZQCore::Services::IAttributionManager {
 public:
  // Makes the provider and initialises it; the configuration is not used.
  void Initialise(ZQCore::Interface::PrototypeConfig* prototypeConfig) override;
  void DoOnApplicationPause(bool pause) override;
  void SendPurchaseEvent(const std::string&, double, bool, int, const std::string&, const std::string&) override {}
  void SendLevelAchievedEvent(int level, std::optional<float> score) override;
  void SendEvent(const std::string& eventName, const std::map<std::string, std::string>& parameters,
                 int value) override;
  void AttributeCrossPromoClick(CrossPromoInfo info, ClickAttributionCallback callback) override;
  void AttributeCrossPromoImpression(CrossPromoInfo info) override;

  ProviderBase* provider() const { return m_providerBase.get(); }

 private:
  std::unique_ptr<ProviderBase> m_providerBase;
};

}  // namespace ZQAttribution::Attribution
