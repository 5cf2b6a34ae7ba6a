#pragma once
// The facade's attribution entry; without the manager every operation does nothing, except that a
// click's callback is answered at once with (false, none).
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "core/services/IAttributionManager.h"

namespace ZQCore {

class AttributionAccess {
 public:
  using A = Services::IAttributionManager;

  // The manager takes the currency code last.
  void SendPurchaseEvent(const std::string& productId, double price, const std::string& currencyCode,
                         bool flag, int quantity, const std::string& productCategory) {
    if (m_attributionManager) {
      m_attributionManager->SendPurchaseEvent(productId, price, flag, quantity, productCategory,
                                              currencyCode);
    }
  }
  void SendLevelAchievedEvent(int level, std::optional<float> score = std::nullopt) {
    if (m_attributionManager) m_attributionManager->SendLevelAchievedEvent(level, score);
  }
  void SendEvent(const std::string& eventName, const std::map<std::string, std::string>& parameters,
                 int value) {
    if (m_attributionManager) m_attributionManager->SendEvent(eventName, parameters, value);
  }
  void AttributeCrossPromoClick(A::CrossPromoInfo crossPromoInfo,
                                A::ClickAttributionCallback clickAttributionCallback) {
    if (m_attributionManager) {
      m_attributionManager->AttributeCrossPromoClick(std::move(crossPromoInfo),
                                                     std::move(clickAttributionCallback));
    } else if (clickAttributionCallback) {
      clickAttributionCallback(false, std::nullopt);
    }
  }
  void AttributeCrossPromoImpression(A::CrossPromoInfo crossPromoInfo) {
    if (m_attributionManager) m_attributionManager->AttributeCrossPromoImpression(std::move(crossPromoInfo));
  }

 private:
  friend class Umbrella;

  Services::IAttributionManager* m_attributionManager = nullptr;
};

}  // namespace ZQCore
