/*
 * Keeps callers of attribution apart from its implementation through an abstract interface with no
 * data of its own. Purchases, levels and named events go in as plain values and return nothing;
 * the link for a cross-promotion click comes back through a callback.
 */
#pragma once
// What start-up and the facade call on the attribution manager.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace ZQAttribution::Attribution {
// A shared pointer may name an incomplete class, but code that reads the record needs its full
// definition.
class CrossPromoAttributionInfo;
}
namespace ZQCore::Interface {
class PrototypeConfig;
}

namespace ZQCore::Services {

class IAttributionManager {
 public:
  using CrossPromoInfo = std::shared_ptr<ZQAttribution::Attribution::CrossPromoAttributionInfo>;
  // (success, link); the link is none on failure.
  using ClickAttributionCallback = std::function<void(bool success, std::optional<std::string> link)>;

  virtual ~IAttributionManager() = default;

  virtual void Initialise(Interface::PrototypeConfig* prototypeConfig) = 0;
  virtual void DoOnApplicationPause(bool pause) = 0;
  virtual void SendPurchaseEvent(const std::string& productId, double price, bool flag, int quantity,
                                 const std::string& productCategory, const std::string& currencyCode) = 0;
  // An absent score stays distinct from a score of 0.
  virtual void SendLevelAchievedEvent(int level, std::optional<float> score) = 0;
  // A map holds each parameter name once, and numbers must already be text, such as "3".
  virtual void SendEvent(const std::string& eventName, const std::map<std::string, std::string>& parameters,
                         int value) = 0;
  virtual void AttributeCrossPromoClick(CrossPromoInfo crossPromoInfo,
                                        ClickAttributionCallback clickAttributionCallback) = 0;
  virtual void AttributeCrossPromoImpression(CrossPromoInfo crossPromoInfo) = 0;
};

}  // namespace ZQCore::Services
