/*
 * Sets the button's own active state from no-ads ownership. The subscription lasts from Awake to
 * OnDestroy, so hiding the button does not drop it and a later fetch can show it again.
 */
#include "frontend/RemoveAdsButton.h"

#include "core/umbrella/MarketAccess.h"
#include "core/umbrella/Umbrella.h"
#include "economy/MarketEvents.h"

void RemoveAdsButton::Awake() { ZQMarket::MarketEvents::ProductsFetched.Add(this, &RemoveAdsButton::HandleProductsFetched); }

void RemoveAdsButton::Start() { HandleProductsFetched(); }

void RemoveAdsButton::OnDestroy() {
  ZQMarket::MarketEvents::ProductsFetched.Remove(this, &RemoveAdsButton::HandleProductsFetched);
  BaseBehaviour::OnDestroy();
}

void RemoveAdsButton::HandleProductsFetched() {
  gameObject()->SetActive(!ZQCore::Umbrella::Market().HasPurchasedNoAds());
}
