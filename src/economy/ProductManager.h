#pragma once
// The back-end product catalogue (products, their categories and the special offers that come with
// them), its look-ups and shop lists, and purchases paid in soft currency. Main thread.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "economy/PurchaseResult.h"
#include "server/ProductServer.h"

namespace ZQServer::Requests {
class Product;
class ProductCategory;
}  // namespace ZQServer::Requests

namespace ZQCore::Services {
class IMarketManager;
}

namespace ZQMarket {

class InventoryItemManager;
class SpecialOfferManager;

class ProductManager final : public ZQServer::Requests::ProductServer::IDelegate {
 public:
  using Handler = ZQServer::Requests::ProductServer::Handler;
  using Product = std::shared_ptr<ZQServer::Requests::Product>;
  using Category = std::shared_ptr<ZQServer::Requests::ProductCategory>;
  using PurchaseCallback = std::function<void(Product product, PurchaseResult result)>;

  static constexpr const char* SOFT_CURRENCY_PURCHASE = "purchase_with_soft_currency";

  // The market answers affordability and takes the debits; it must outlive this manager.
  explicit ProductManager(ZQCore::Services::IMarketManager& market) : m_market(market) {}
  ~ProductManager() override;
  ProductManager(const ProductManager&) = delete;
  ProductManager& operator=(const ProductManager&) = delete;

  // Keeps both (they must outlive this manager) and asks for the catalogue, and again whenever the
  // back end creates a new player.
  void Initialise(InventoryItemManager* inventoryItemManager, SpecialOfferManager* specialOfferManager);

  void GetProductsCacheSuccess(Handler handler) override;
  void GetProductsSuccess(Handler handler) override;
  void GetProductsFail() override {}

  Product GetProductWithClientID(const std::string& clientID) const;
  Product GetProductWithCode(const std::string& code) const;
  // The shop's products of a category code, sorted by order; equal orders keep reply order.
  std::vector<Product> GetAllShopProducts(const std::string& category, bool includeInactive) const;
  std::vector<Product> GetAllShopProducts(bool includeInactive) const;
  const std::vector<Product>& GetProducts() const { return m_nimbaProducts; }

  // The callback replaces any waiting one; a null product keeps none.
  void BuyProduct(const Product& product, PurchaseCallback callback);

 private:
  void RequestProducts();
  void Rebuild(const Handler& handler);
  std::vector<Product> ShopProducts(const std::string* category, bool includeInactive) const;
  void PurchaseWithSoftCurrency(const Product& product);
  void Finish(Product product, PurchaseResult result);

  ZQCore::Services::IMarketManager& m_market;
  std::unique_ptr<ZQServer::Requests::ProductServer> m_productServer;
  PurchaseCallback m_finishedCallback;
  std::vector<Product> m_nimbaProducts;
  std::map<std::string, Category> m_productCategories;  // by object id
  Product m_purchaseInProgress;
  InventoryItemManager* m_inventoryItemManager = nullptr;
  SpecialOfferManager* m_specialOfferManager = nullptr;
};

}  // namespace ZQMarket
