#pragma once
// Shows its object exactly when the ad-removal ownership equals m_enableOnPurchase, again whenever
// the catalogue, the inventory or a purchase may have changed it.
#include "engine/GameObject.h"

namespace ZQMarket {

class NoAdsController : public Engine::Component {
 public:
  bool m_enableOnPurchase = false;

  void Start() override;
  void OnDestroy() override;

 private:
  void Apply();
};

}  // namespace ZQMarket
