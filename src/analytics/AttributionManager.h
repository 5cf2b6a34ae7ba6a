#pragma once
// The attribution manager. It has no attribution provider yet: events go nowhere and a click is
// answered at once as not attributed.
#include <map>
#include <optional>
#include <string>

#include "core/services/IAttributionManager.h"

namespace ZQAttribution::Attribution {

class AttributionManager : public ZQCore::Services::IAttributionManager {
 public:
  void Initialise(ZQCore::Interface::PrototypeConfig* /*prototypeConfig*/) override {}
  void DoOnApplicationPause(bool /*pause*/) override {}
  void SendPurchaseEvent(const std::string&, double, bool, int, const std::string&,
                         const std::string&) override {}
  void SendLevelAchievedEvent(int, std::optional<float>) override {}
  void SendEvent(const std::string&, const std::map<std::string, std::string>&, int) override {}
  void AttributeCrossPromoClick(CrossPromoInfo, ClickAttributionCallback clickAttributionCallback) override {
    if (clickAttributionCallback) clickAttributionCallback(false, std::nullopt);
  }
  void AttributeCrossPromoImpression(CrossPromoInfo) override {}
};

}  // namespace ZQAttribution::Attribution
