#pragma once
// The market's scene interface: the special-offer popup template.
#include <string>

#include "core/services/IMarketManager.h"
#include "engine/GameObject.h"

namespace ZQMarket {

class MarketInterface : public Engine::Component, public ZQCore::Services::IMarketManager::IDelegate {
 public:
  std::string m_prefabSpecialOffer;

  std::string GetSpecialOfferPrefab() override { return m_prefabSpecialOffer; }
};

}  // namespace ZQMarket
