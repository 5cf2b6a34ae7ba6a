#pragma once
// The endpoint wrappers: one static operation per back-end call, which builds the request (method,
// path, flags, arguments from its options) and queues it through the facade. They keep no state and
// report nothing themselves: the queue's outcome reaches the callbacks given; the request key that
// the queue answers is dropped. Main thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/json/Value.h"
#include "economy/MutationHistoryManager.h"
#include "server/BaseOptions.h"
#include "server/GDPRConsentRecord.h"
#include "server/Request.h"
#include "server/ServerObjectBase.h"

namespace ZQServer::Requests {

using Server::CacheSearchCriteria;
using Server::ErrorCallback;
using Server::ResponseCallback;

// One item consumed by a lootbox consumption; built for its table only, never registered.
class Operation : public ServerObjectBase {
 public:
  Operation(std::string itemCode, int32_t quantity) : m_itemCode(std::move(itemCode)), m_quantity(quantity) {}

  std::string m_itemCode;
  int32_t m_quantity = 0;

 protected:
  void AddMappings() override;
};

class LootboxPurchaseOptions : public BaseOptions {
 public:
  // + "player_id": the current player.
  void UpdateArgs(ZQCore::Json::Table& args) const override;
};

class LootboxConsumeOptions : public BaseOptions {
 public:
  LootboxConsumeOptions(std::vector<std::string> productCode, bool isReward)
      : m_productCode(std::move(productCode)), m_isReward(isReward) {}

  std::vector<std::string> m_productCode;
  bool m_isReward = false;

  // + "player_id", "is_reward_type", and "operations": one {"item_code", "consume": 1} per code, in order.
  void UpdateArgs(ZQCore::Json::Table& args) const override;
};

class GameSettingsRequest {
 public:
  GameSettingsRequest() = delete;
  // GET "games-settings", answered from the cached "settings" document too.
  static void RequestGameSettings(const BaseOptions& options, ErrorCallback error, ResponseCallback success,
                                  ResponseCallback cache);
};

class CrossPromotionRequest {
 public:
  CrossPromotionRequest() = delete;
  static void RequestCrossPromotion(const BaseOptions& options, ErrorCallback error, ResponseCallback success,
                                    ResponseCallback cache);
};

class Economy {
 public:
  Economy() = delete;
  static void GetBank(const BaseOptions& options, CacheSearchCriteria hitSearch,
                      std::vector<CacheSearchCriteria> helperSearches, ErrorCallback error, ResponseCallback success,
                      ResponseCallback cache);
  static void GetInventory(const BaseOptions& options, CacheSearchCriteria hitSearch,
                           std::vector<CacheSearchCriteria> helperSearches, ErrorCallback error,
                           ResponseCallback success, ResponseCallback cache);
  static void GetInventoryItems(const BaseOptions& options, CacheSearchCriteria hitSearch,
                                std::vector<CacheSearchCriteria> helperSearches, ErrorCallback error,
                                ResponseCallback success, ResponseCallback cache);
  static void GetCurrencies(const BaseOptions& options, CacheSearchCriteria search, ErrorCallback error,
                            ResponseCallback success, ResponseCallback cache);
  static void GetProducts(const BaseOptions& options, CacheSearchCriteria search, ErrorCallback error,
                          ResponseCallback success, ResponseCallback cache);
  // POST "products/<code>/purchase". A code that cannot be a path segment is refused: the error
  // callback hears so at once and nothing is queued.
  static void RequestPurchase(const std::string& productCode, const BaseOptions& options, ErrorCallback error,
                              ResponseCallback success);
};

class ProductRequests {
 public:
  ProductRequests() = delete;

  class GetProductsOptions : public BaseOptions {};

  static void GetProducts(const GetProductsOptions& options, CacheSearchCriteria hitSearch,
                          std::vector<CacheSearchCriteria> helperSearches, ErrorCallback error,
                          ResponseCallback success, ResponseCallback cache);
};

class LootboxRequest {
 public:
  LootboxRequest() = delete;
  static constexpr const char* PURCHASE_ENDPOINT = "products/{0}/purchase";

  // The same address as Economy::RequestPurchase, and the same refusal of a code that cannot be a
  // path segment.
  static void Purchase(const LootboxPurchaseOptions& options, const std::string& productCode, ErrorCallback error,
                       ResponseCallback success, ResponseCallback cache);
  static void Consume(const LootboxConsumeOptions& options, ErrorCallback error, ResponseCallback success,
                      ResponseCallback cache);
};

class PartialOnlineData {
 public:
  PartialOnlineData() = delete;

  class PartialOnlineDataOptions : public BaseOptions {
   public:
    PartialOnlineDataOptions(std::vector<ZQMarket::MutationHistoryManager::Mutation> data,
                             std::optional<std::vector<std::string>> returnedTypes)
        : m_data(std::move(data)), m_returnedTypes(std::move(returnedTypes)) {}

    std::vector<ZQMarket::MutationHistoryManager::Mutation> m_data;
    std::optional<std::vector<std::string>> m_returnedTypes;  // the object types the reply should carry

    // + "queue": one table per change, in list order; "returned_object_types" only when given.
    void UpdateArgs(ZQCore::Json::Table& args) const override;
  };

  static void SendPartialOnlineData(const PartialOnlineDataOptions& options, ErrorCallback error,
                                    ResponseCallback success);
};

class GDPR {
 public:
  GDPR() = delete;

  class GDPROptions : public BaseOptions {
   public:
    explicit GDPROptions(std::vector<std::shared_ptr<GDPRConsentRecord::Element>> consentList)
        : m_consentList(std::move(consentList)) {}

    std::vector<std::shared_ptr<GDPRConsentRecord::Element>> m_consentList;

    // + "consent_list": each element's uploadable table, in order.
    void UpdateArgs(ZQCore::Json::Table& args) const override;
  };

  // PUT "gdpr/consent", kept across restarts until answered and sent while requests are frozen; no
  // group and no cached answer, whatever the options hold.
  static void Update(const GDPROptions& options, ErrorCallback error, ResponseCallback success,
                     ResponseCallback cache);
};

class XPromoRequest {
 public:
  XPromoRequest() = delete;

  class XPromoOptions : public BaseOptions {
   public:
    explicit XPromoOptions(std::string quorvoSDKVersion) : m_quorvoSDKVersion(std::move(quorvoSDKVersion)) {}

    std::string m_quorvoSDKVersion;

    // + "quorvo_sdk_version".
    void UpdateArgs(ZQCore::Json::Table& args) const override;
  };

  static void RequestXPromo(const XPromoOptions& options, ErrorCallback error, ResponseCallback success,
                            ResponseCallback cache);
};

class XPromoPredictRequest {
 public:
  XPromoPredictRequest() = delete;

  class XPromoOptions : public BaseOptions {
   public:
    explicit XPromoOptions(ZQCore::Json::Table predictJsonStructure)
        : m_predictJsonStructure(std::move(predictJsonStructure)) {}

    ZQCore::Json::Table m_predictJsonStructure;
  };

  // POST "xpromo/predict" with the payload as the whole args table, sent before a player exists too.
  static void RequestXPromoPredict(const XPromoOptions& options, ErrorCallback error, ResponseCallback success,
                                   ResponseCallback cache);
};

class ServerAnalytics {
 public:
  ServerAnalytics() = delete;

  class AnalyticsOptions : public BaseOptions {
   public:
    AnalyticsOptions(ZQCore::Json::List events, bool forceRecordAnalytics)
        : m_events(std::move(events)), m_forceRecordAnalytics(forceRecordAnalytics) {}

    ZQCore::Json::List m_events;
    bool m_forceRecordAnalytics = false;

    // + "events"; "force_record_analytics": true only when forced.
    void UpdateArgs(ZQCore::Json::Table& args) const override;
  };

  static void Send(const AnalyticsOptions& options, ErrorCallback error, ResponseCallback success);
};

class AdsRequests {
 public:
  AdsRequests() = delete;

  class MopubILDROptions : public BaseOptions {
   public:
    MopubILDROptions(std::string vendorID, std::string impressionData, std::string adUniqueID, int64_t deviceTime)
        : m_vendorID(std::move(vendorID)),
          m_impressionData(std::move(impressionData)),
          m_adUniqueID(std::move(adUniqueID)),
          m_deviceTime(deviceTime) {}

    std::string m_vendorID;
    std::string m_impressionData;
    std::string m_adUniqueID;
    int64_t m_deviceTime = 0;  // device epoch milliseconds

    // + "vendor_id", "ildr_response", "device_time_ms", "client_unique_id".
    void UpdateArgs(ZQCore::Json::Table& args) const override;
  };

  static void MopubILRD(const MopubILDROptions& options, ErrorCallback error, ResponseCallback success);
};

}  // namespace ZQServer::Requests
