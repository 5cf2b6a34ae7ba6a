#pragma once
// The special offers that arrive with the product catalogue, their pictures, and the choice of the
// offer to show at a location: the first valid one in catalogue order, in the market delegate's
// popup. Offer pictures come from the content-delivery host; an offer whose picture address is not a
// plain relative path asks for no picture and so is never valid. Nothing is valid offline. Main
// thread.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/services/IMarketManager.h"

namespace Engine {
class Texture2D;
}
namespace ZQServer::Requests {
class ProductSpecialOffer;
}

namespace ZQMarket {

class ProductManager;

class SpecialOfferManager {
 public:
  using Offer = std::shared_ptr<ZQServer::Requests::ProductSpecialOffer>;
  using Picture = std::shared_ptr<Engine::Texture2D>;

  static constexpr const char* BOOT_COUNT = "boot_count";
  static constexpr const char* SESSION_COUNT = "session_count";
  static constexpr const char* TIME_SINCE_INSTALL = "time_since_install";
  static constexpr const char* TIME_SINCE_LAST_OFFER = "time_since_last_offer";
  static constexpr const char* TIME_SINCE_SESSION_START = "time_since_session_start";
  static constexpr const char* INTERSTITIALS_WATCHED = "interstitials_watched";
  static constexpr const char* CANCEL_KEY = "SpecialOfferManager";

  SpecialOfferManager();
  ~SpecialOfferManager();
  SpecialOfferManager(const SpecialOfferManager&) = delete;
  SpecialOfferManager& operator=(const SpecialOfferManager&) = delete;

  // Both must outlive this manager.
  void Initialise(ProductManager* productManager, ZQCore::Services::IMarketManager::IDelegate* del) {
    m_productManager = productManager;
    m_delegate = del;
  }

  // Replaces the offers and asks for their pictures.
  void SetSpecialOffers(std::vector<Offer> offers);
  const std::vector<Offer>& GetSpecialOffers() const { return m_specialOffers; }

  bool TryShowSpecialOfferAtLocation(const std::string& location, bool allowOverOtherPopup);
  // The first offer valid at the location, or none.
  Offer FindValidOffer(const std::string& location) const;
  bool IsValid(const ZQServer::Requests::ProductSpecialOffer& offer, const std::string& location) const;

  // The loaded picture of an offer, by object id; none until it is in.
  Picture GetPicture(const std::string& offerID) const;

 private:
  void LoadImages();

  ProductManager* m_productManager = nullptr;
  ZQCore::Services::IMarketManager::IDelegate* m_delegate = nullptr;
  std::vector<Offer> m_specialOffers;
  // Shared with the picture callbacks, which outlive nothing: they hold it weakly.
  std::shared_ptr<std::map<std::string, Picture>> m_specialOfferTextures;
};

}  // namespace ZQMarket
