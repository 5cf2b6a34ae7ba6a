#include "economy/MarketManager.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "analytics/EconomySchemas.h"
#include "core/services/IGameSettingsManager.h"
#include "core/umbrella/AnalyticsAccess.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/Umbrella.h"
#include "server/EconomyRecords.h"
#include "settings/GameSettings.h"

namespace ZQMarket {

MarketManager::MarketManager() = default;
MarketManager::~MarketManager() = default;

void MarketManager::Initialise(IDelegate* del) {
  m_delegate = del;
  m_productManager = std::make_unique<ProductManager>(*this);
  m_bankManager = std::make_unique<BankManager>();
  m_inventoryItemManager = std::make_unique<InventoryItemManager>();
  m_mutationHistoryManager = std::make_unique<MutationHistoryManager>();
  m_specialOfferManager = std::make_unique<SpecialOfferManager>();
  m_lootboxManager = std::make_unique<LootboxManager>();
  m_mutationHistoryManager->Initialise();
  m_bankManager->Initialise();
  m_inventoryItemManager->Initialise(m_mutationHistoryManager.get());
  m_specialOfferManager->Initialise(m_productManager.get(), m_delegate);
  m_productManager->Initialise(m_inventoryItemManager.get(), m_specialOfferManager.get());
  m_lootboxManager->Initialise(m_inventoryItemManager.get(), m_bankManager.get());
}

int MarketManager::GetBalanceForCurrency(const std::string& currencyCode) {
  const int64_t held = m_bankManager ? m_bankManager->GetCurrencyBalance(currencyCode) : 0;
  const int64_t journalled = m_mutationHistoryManager ? m_mutationHistoryManager->GetBankMutation(currencyCode) : 0;
  return static_cast<int>(std::clamp<int64_t>(held + journalled, 0, INT32_MAX));
}

bool MarketManager::CanAffordProduct(Product product) {
  if (!product || !product->costs || product->costs->empty()) return false;
  bool priced = false;
  for (const auto& cost : *product->costs) {
    if (!cost || cost->relatedCode.empty()) continue;
    priced = true;
    if (GetBalanceForCurrency(cost->relatedCode) < cost->value) return false;
  }
  return priced;
}

void MarketManager::DoCurrencyTransaction(const std::string& currencyCode, int amount, const std::string& description) {
  if (m_mutationHistoryManager) m_mutationHistoryManager->DoBankTransaction(currencyCode, amount, description);
  ZQCore::Umbrella::Analytics().AddEvent(std::make_shared<ZQAnalytics::Analytics::CurrencyTransactionSchema>(
      ZQAnalytics::Analytics::CurrencyTransactionSchema::CurrencyType::SOFT, currencyCode, amount,
      GetBalanceForCurrency(currencyCode), description));
}

bool MarketManager::HasPurchasedNoAds() {
  const auto settings = ZQCore::Umbrella::GameSettings().GetGameSettings();
  if (!settings || !settings->marketSettings) return false;
  const auto& market = *settings->marketSettings;
  if (!market.noAdsClientID.empty() && HasPurchasedProductWithClientID(market.noAdsClientID)) return true;
  return !market.noAdsCloseBannerClientID.empty() && HasPurchasedProductWithClientID(market.noAdsCloseBannerClientID);
}

bool MarketManager::HasPurchasedProduct(Product product) {
  return m_inventoryItemManager && m_inventoryItemManager->HasPurchasedProduct(product);
}

bool MarketManager::HasPurchasedProductWithClientID(const std::string& clientID) {
  const Product product = GetProductWithClientID(clientID);
  return product && HasPurchasedProduct(product);
}

MarketManager::Product MarketManager::GetProductWithClientID(const std::string& clientID) {
  return m_productManager ? m_productManager->GetProductWithClientID(clientID) : nullptr;
}

MarketManager::Product MarketManager::GetProductWithCode(const std::string& code) {
  return m_productManager ? m_productManager->GetProductWithCode(code) : nullptr;
}

MarketManager::Currency MarketManager::GetCurrencyWithCode(const std::string& code) {
  return m_bankManager ? m_bankManager->GetCurrencyWithCode(code) : nullptr;
}

void MarketManager::BuyNoAds(PurchaseCallback finishedCallback) {
  const auto settings = ZQCore::Umbrella::GameSettings().GetGameSettings();
  if (!settings || !settings->marketSettings || settings->marketSettings->noAdsClientID.empty()) return;
  if (const Product product = GetProductWithClientID(settings->marketSettings->noAdsClientID))
    BuyProduct(product, std::move(finishedCallback));
}

void MarketManager::BuyProduct(Product product, PurchaseCallback finishedCallback) {
  if (m_productManager) m_productManager->BuyProduct(product, std::move(finishedCallback));
}

bool MarketManager::TryToShowSpecialOfferAtLocation(const std::string& location, bool allowOverOtherPopups) {
  return m_specialOfferManager && m_specialOfferManager->TryShowSpecialOfferAtLocation(location, allowOverOtherPopups);
}

std::vector<MarketManager::Product> MarketManager::GetAllShopProducts(const std::string& category,
                                                                      bool includeInactive) {
  if (!m_productManager) return {};
  return m_productManager->GetAllShopProducts(category, includeInactive);
}

std::vector<MarketManager::Product> MarketManager::GetAllShopProducts(bool includeInactive) {
  if (!m_productManager) return {};
  return m_productManager->GetAllShopProducts(includeInactive);
}

void MarketManager::PurchaseLootbox(const std::string& productCode, LootboxPurchaseCallback purchaseCompletedCallback) {
  if (m_lootboxManager) m_lootboxManager->Purchase(productCode, std::move(purchaseCompletedCallback));
}

void MarketManager::ConsumeLootboxes(const std::vector<std::string>& productCodes, bool isReward,
                                     LootboxConsumeCallback consumeCompletedCallback) {
  if (m_lootboxManager) m_lootboxManager->Consume(productCodes, isReward, std::move(consumeCompletedCallback));
}

MarketManager::InventoryItem MarketManager::GetInventoryItemWithClientID(const std::string& clientID) {
  return m_inventoryItemManager ? m_inventoryItemManager->GetInventoryItemWithClientID(clientID) : nullptr;
}

MarketManager::InventoryItem MarketManager::GetInventoryItemWithCode(const std::string& code) {
  return m_inventoryItemManager ? m_inventoryItemManager->GetInventoryItem(code) : nullptr;
}

MarketManager::InventoryGroup MarketManager::GetInventoryItemGroupWithGroupID(const std::string& groupID) {
  return m_inventoryItemManager ? m_inventoryItemManager->GetInventoryItemGroupWithGroupID(groupID) : nullptr;
}

MarketManager::ItemRarity MarketManager::GetInventoryItemRarietyWithClientID(const std::string& clientID) {
  return m_inventoryItemManager ? m_inventoryItemManager->GetInventoryItemRarietyWithClientID(clientID) : nullptr;
}

MarketManager::ItemRarity MarketManager::GetInventoryItemRarietyWithID(const std::string& id) {
  return m_inventoryItemManager ? m_inventoryItemManager->GetInventoryItemRarietyWithID(id) : nullptr;
}

std::vector<MarketManager::InventoryItem> MarketManager::GetInventoryItemsByCategory(const std::string& category) {
  if (!m_inventoryItemManager) return {};
  return m_inventoryItemManager->GetInventoryItemsByCategory(category);
}

std::vector<MarketManager::InventoryItem> MarketManager::GetInventoryItemsByRarity(const std::string& rarity) {
  if (!m_inventoryItemManager) return {};
  return m_inventoryItemManager->GetInventoryItemsByRarity(rarity);
}

std::string MarketManager::GetInventoryCategoryCode(const std::string& categoryID) {
  return m_inventoryItemManager ? m_inventoryItemManager->GetCategoryCode(categoryID) : std::string();
}

void MarketManager::DoInventoryTransaction(InventoryItem item, int count) {
  if (item && m_mutationHistoryManager) m_mutationHistoryManager->DoInventoryTransaction(item->code, count);
}

bool MarketManager::PlayerOwnsInventoryItem(InventoryItem item) {
  return m_inventoryItemManager && m_inventoryItemManager->GetPlayerOwnsInventoryItem(item);
}

int MarketManager::GetPlayerInventoryQuantityOfInventoryItem(InventoryItem item) {
  return m_inventoryItemManager ? m_inventoryItemManager->GetPlayerInventoryQuantityOfInventoryItem(item) : 0;
}

}  // namespace ZQMarket
