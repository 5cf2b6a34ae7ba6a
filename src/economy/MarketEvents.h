/*
 * Static events through which the economy code tells its listeners that something changed, each
 * with a matching send function. Apart from the one that passes a product, they carry no data, so
 * a listener reads the new state itself; a sender must therefore update that state before it
 * sends.
 */
#pragma once
// The store's hub: balances, the catalogue or the inventory changed. Sends run on the main thread.
#include <memory>

#include "core/events/HubEvent.h"

namespace ZQServer::Requests {
class Product;
}

namespace ZQMarket {

class MarketEvents {
 public:
  using Product = std::shared_ptr<ZQServer::Requests::Product>;

  MarketEvents() = delete;

  // Being constinit, the events are ready before any dynamic initialisation runs, so a listener
  // may register from a static object's constructor.
  static inline constinit ZQCore::Events::HubEvent<> CurrencyUpdated;
  static inline constinit ZQCore::Events::HubEvent<> ProductsFetched;
  static inline constinit ZQCore::Events::HubEvent<> ProductPurchased;
  static inline constinit ZQCore::Events::HubEvent<const Product&> ProductPurchasedWithProduct;
  static inline constinit ZQCore::Events::HubEvent<> InventoryItemsFetched;
  static inline constinit ZQCore::Events::HubEvent<> InventoryFetched;
  static inline constinit ZQCore::Events::HubEvent<> BankFetched;

  static void SendEventCurrencyUpdate() { CurrencyUpdated.Send(); }
  static void SendProductsFetchedEvent() { ProductsFetched.Send(); }
  static void SendProductPurchasedEvent() { ProductPurchased.Send(); }
  static void SendProductPurchasedWithProduct(const Product& product) { ProductPurchasedWithProduct.Send(product); }
  static void SendInventoryItemsFetchedEvent() { InventoryItemsFetched.Send(); }
  static void SendInventoryFetchedEvent() { InventoryFetched.Send(); }
  static void SendBankFetchedEvent() { BankFetched.Send(); }
};

}  // namespace ZQMarket
