#pragma once
// Keeps the special offers that arrive with the product catalogue. Offers are kept, not shown:
// `TryShowSpecialOfferAtLocation` answers false. Main thread.
#include <memory>
#include <string>
#include <vector>

#include "core/services/IMarketManager.h"

namespace ZQServer::Requests {
class ProductSpecialOffer;
}

namespace ZQMarket {

class ProductManager;

class SpecialOfferManager {
 public:
  using Offer = std::shared_ptr<ZQServer::Requests::ProductSpecialOffer>;

  // Both must outlive this manager.
  void Initialise(ProductManager* productManager, ZQCore::Services::IMarketManager::IDelegate* del) {
    m_productManager = productManager;
    m_delegate = del;
  }

  void SetSpecialOffers(std::vector<Offer> offers) { m_specialOffers = std::move(offers); }
  const std::vector<Offer>& GetSpecialOffers() const { return m_specialOffers; }

  bool TryShowSpecialOfferAtLocation(const std::string& /*location*/, bool /*allowOverOtherPopups*/) { return false; }

 private:
  ProductManager* m_productManager = nullptr;
  ZQCore::Services::IMarketManager::IDelegate* m_delegate = nullptr;
  std::vector<Offer> m_specialOffers;
};

}  // namespace ZQMarket
