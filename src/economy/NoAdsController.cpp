/*
 * Applies the state once at start, then again on three market events. Destruction removes the same
 * three registrations, as the static events outlive the component.
 */
#include "economy/NoAdsController.h"

#include "core/umbrella/MarketAccess.h"
#include "core/umbrella/Umbrella.h"
#include "economy/MarketEvents.h"

namespace ZQMarket {

void NoAdsController::Start() {
  Apply();
  MarketEvents::ProductsFetched.Add(this, &NoAdsController::Apply);
  MarketEvents::InventoryFetched.Add(this, &NoAdsController::Apply);
  MarketEvents::ProductPurchased.Add(this, &NoAdsController::Apply);
}

void NoAdsController::OnDestroy() {
  MarketEvents::ProductsFetched.Remove(this, &NoAdsController::Apply);
  MarketEvents::InventoryFetched.Remove(this, &NoAdsController::Apply);
  MarketEvents::ProductPurchased.Remove(this, &NoAdsController::Apply);
}

void NoAdsController::Apply() {
  // With m_enableOnPurchase false, the object shows until ownership is reported; with true, only
  // from then on.
  gameObject()->SetActive(ZQCore::Umbrella::Market().HasPurchasedNoAds() == m_enableOnPurchase);
}

}  // namespace ZQMarket
