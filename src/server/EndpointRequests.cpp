/*
 * Turns typed options into queued back-end calls. A wrapper picks method, path and flags; Make
 * lets the options write their arguments through the virtual UpdateArgs, and Add hands the
 * finished request with its callbacks to the server facade. Arguments are therefore fixed when the
 * wrapper is called, and the options are not needed after it returns. The economy's cached reads
 * share one further helper that attaches cache searches, and both product purchases check the code
 * before anything is built. XPromoPredictRequest alone bypasses Make, because its payload replaces
 * the argument table.
 */
#include "server/EndpointRequests.h"

#include <string_view>
#include <utility>

#include "core/umbrella/ServerAccess.h"
#include "core/umbrella/Umbrella.h"
#include "server/PathSegment.h"

namespace ZQServer::Requests {
namespace {

using ZQCore::Json::List;
using ZQCore::Json::Table;
using ZQCore::Json::Value;
using Server::Request;
using Mutation = ZQMarket::MutationHistoryManager::Mutation;
using ObjectType = ZQMarket::MutationHistoryManager::ObjectType;

// Passed as the response timeout of every request queued here; nothing in the options or the
// wrappers can change it.
constexpr float NO_RESPONSE_TIMEOUT = -1;

// UpdateArgs is virtual, so the reference must keep its derived type: passing the options by value
// would slice them and lose the keys that a subclass adds. Flags are left at their defaults for
// the wrapper to set afterwards.
Request Make(std::string method, std::string endpoint, const BaseOptions& options) {
  Request request;
  request.method = std::move(method);
  request.endpoint = std::move(endpoint);
  options.UpdateArgs(request.requestData.args);
  return request;
}

// The one place that reaches the queue. Success and cache have the same callback type, so swapping
// them would still compile; the order here is error, success, cache.
void Add(Request request, const std::string& group, int64_t cacheTimeout, ErrorCallback error,
         ResponseCallback success, ResponseCallback cache) {
  ZQCore::Umbrella::Server().AddRequest(std::move(request), group, std::move(error), std::move(success),
                                        std::move(cache), cacheTimeout, NO_RESPONSE_TIMEOUT);
}

// The usual way in: group and cache timeout come from the options. Wrappers without a cache
// callback leave the last parameter out, and an empty one is passed on.
void Add(Request request, const BaseOptions& options, ErrorCallback error, ResponseCallback success,
         ResponseCallback cache = {}) {
  Add(std::move(request), options.requestGroupId, options.cacheTimeOut, std::move(error), std::move(success),
      std::move(cache));
}

// False, with the error heard at once, when the code cannot stand as one segment.
bool CheckSegment(std::string_view productCode, const ErrorCallback& error) {
  if (Server::IsPathSegment(productCode)) return true;
  // The error runs synchronously, before the wrapper returns to its caller, so a caller must have
  // its state ready before making the call. An empty callback is skipped and the refusal is then
  // silent.
  if (error) error(Server::InvalidPathSegmentError());
  return false;
}

// Builds one queue entry. The object type decides two things together, the key that carries the
// code and the "object_type" text: a BANK change of 50 on "gold" gives "currency_code": "gold" and
// "bank", while a change of any other type gives "item_code" and "base_inventory".
Table MutationTable(const Mutation& change) {
  const bool bank = change.objectType == ObjectType::BANK;
  Table parameters;
  parameters.Set("type", Value(change.type));
  parameters.Set("amount", Value(change.amount));
  parameters.Set("description", Value(change.description));
  parameters.Set(bank ? "currency_code" : "item_code", Value(change.objectKey));
  Table entry;
  entry.Set("mutation_index", Value(change.mutationIndex));
  entry.Set("object_type", Value(bank ? "bank" : "base_inventory"));
  entry.Set("parameters", Value(std::move(parameters)));
  return entry;
}

}  // namespace

// Ties the two members to their wire names; LootboxConsumeOptions relies on this when it turns an
// Operation into a table.
void Operation::AddMappings() {
  AddMapping("item_code", &Operation::m_itemCode);
  AddMapping("consume", &Operation::m_quantity);
}

// ---- options

void LootboxPurchaseOptions::UpdateArgs(Table& args) const {
  BaseOptions::UpdateArgs(args);
  // The ID is read while the request is being built, so options created earlier still send the
  // player who is current at the call.
  args.Set("player_id", Value(ZQCore::Umbrella::Server().GetPlayerID()));
}

void LootboxConsumeOptions::UpdateArgs(Table& args) const {
  BaseOptions::UpdateArgs(args);
  args.Set("player_id", Value(ZQCore::Umbrella::Server().GetPlayerID()));
  args.Set("is_reward_type", Value(m_isReward));
  List operations;
  operations.reserve(m_productCode.size());
  // Repeated codes are not merged: "a", "a", "b" gives three operations that consume 1 each. With
  // no codes the key is still sent, with an empty list.
  for (const std::string& code : m_productCode) {
    Operation operation(code, 1);
    // False here, where the consent list passes true to get the uploadable table: both keys of the
    // operation have to reach the back end.
    operations.emplace_back(operation.GenerateHashTable(false));
  }
  args.Set("operations", Value(std::move(operations)));
}

void PartialOnlineData::PartialOnlineDataOptions::UpdateArgs(Table& args) const {
  BaseOptions::UpdateArgs(args);
  List queue;
  queue.reserve(m_data.size());
  for (const Mutation& change : m_data) queue.emplace_back(MutationTable(change));
  args.Set("queue", Value(std::move(queue)));
  // An absent optional leaves the key out, whereas a present but empty vector sends an empty list;
  // the two are different requests.
  if (m_returnedTypes) {
    List types(m_returnedTypes->begin(), m_returnedTypes->end());
    args.Set("returned_object_types", Value(std::move(types)));
  }
}

void GDPR::GDPROptions::UpdateArgs(Table& args) const {
  BaseOptions::UpdateArgs(args);
  List consents;
  consents.reserve(m_consentList.size());
  for (const auto& element : m_consentList) {
    // A null element becomes a default Value instead of being dropped, so the list keeps its
    // length and order.
    consents.emplace_back(element ? Value(element->GenerateHashTable(true)) : Value());
  }
  args.Set("consent_list", Value(std::move(consents)));
}

void XPromoRequest::XPromoOptions::UpdateArgs(Table& args) const {
  BaseOptions::UpdateArgs(args);
  args.Set("quorvo_sdk_version", Value(m_quorvoSDKVersion));
}

void ServerAnalytics::AnalyticsOptions::UpdateArgs(Table& args) const {
  BaseOptions::UpdateArgs(args);
  args.Set("events", Value(m_events));
  // The flag is sent as true or not at all; false is never written.
  if (m_forceRecordAnalytics) args.Set("force_record_analytics", Value(true));
}

void AdsRequests::MopubILDROptions::UpdateArgs(Table& args) const {
  BaseOptions::UpdateArgs(args);
  args.Set("vendor_id", Value(m_vendorID));
  // The wire names differ from the member names here and for the unique ID below, so renaming a
  // member must not change its key.
  args.Set("ildr_response", Value(m_impressionData));
  args.Set("device_time_ms", Value(m_deviceTime));
  args.Set("client_unique_id", Value(m_adUniqueID));
}

// ---- wrappers

void GameSettingsRequest::RequestGameSettings(const BaseOptions& options, ErrorCallback error,
                                              ResponseCallback success, ResponseCallback cache) {
  Request request = Make("GET", "games-settings", options);
  request.cacheToDisk = true;
  // Names the cached document that can answer this read; cross-promotion below is also cached to
  // disk but names none.
  request.cacheObjectIDs = {"settings"};
  Add(std::move(request), options, std::move(error), std::move(success), std::move(cache));
}

void CrossPromotionRequest::RequestCrossPromotion(const BaseOptions& options, ErrorCallback error,
                                                  ResponseCallback success, ResponseCallback cache) {
  Request request = Make("GET", "cross-promotion", options);
  request.cacheToDisk = true;
  Add(std::move(request), options, std::move(error), std::move(success), std::move(cache));
}

namespace {

// The economy's cached reads: the searches form the answer from the object cache.
void Searched(std::string endpoint, bool ignoreFreeze, const BaseOptions& options,
              std::optional<CacheSearchCriteria> hitSearch, std::vector<CacheSearchCriteria> helperSearches,
              ErrorCallback error, ResponseCallback success, ResponseCallback cache) {
  Request request = Make("GET", std::move(endpoint), options);
  request.cacheToDisk = true;
  // True only for the bank and the inventory, the player's own balances; items, currencies and
  // products pass false and so respect a freeze.
  request.ignoreFrozenRequestsFlag = ignoreFreeze;
  request.hitCacheSearch = std::move(hitSearch);
  request.helperCacheSearch = std::move(helperSearches);
  Add(std::move(request), options, std::move(error), std::move(success), std::move(cache));
}

}  // namespace

void Economy::GetBank(const BaseOptions& options, CacheSearchCriteria hitSearch,
                      std::vector<CacheSearchCriteria> helperSearches, ErrorCallback error, ResponseCallback success,
                      ResponseCallback cache) {
  Searched("bank", true, options, std::move(hitSearch), std::move(helperSearches), std::move(error),
           std::move(success), std::move(cache));
}

void Economy::GetInventory(const BaseOptions& options, CacheSearchCriteria hitSearch,
                           std::vector<CacheSearchCriteria> helperSearches, ErrorCallback error,
                           ResponseCallback success, ResponseCallback cache) {
  Searched("inventory", true, options, std::move(hitSearch), std::move(helperSearches), std::move(error),
           std::move(success), std::move(cache));
}

void Economy::GetInventoryItems(const BaseOptions& options, CacheSearchCriteria hitSearch,
                                std::vector<CacheSearchCriteria> helperSearches, ErrorCallback error,
                                ResponseCallback success, ResponseCallback cache) {
  Searched("inventory-items", false, options, std::move(hitSearch), std::move(helperSearches), std::move(error),
           std::move(success), std::move(cache));
}

// Takes a single search; the empty braces mean no helper searches, as in Economy::GetProducts.
void Economy::GetCurrencies(const BaseOptions& options, CacheSearchCriteria search, ErrorCallback error,
                            ResponseCallback success, ResponseCallback cache) {
  Searched("currencies", false, options, std::move(search), {}, std::move(error), std::move(success),
           std::move(cache));
}

void Economy::GetProducts(const BaseOptions& options, CacheSearchCriteria search, ErrorCallback error,
                          ResponseCallback success, ResponseCallback cache) {
  Searched("products", false, options, std::move(search), {}, std::move(error), std::move(success),
           std::move(cache));
}

// Same endpoint and flags as Economy::GetProducts, but the caller can add helper searches.
void ProductRequests::GetProducts(const GetProductsOptions& options, CacheSearchCriteria hitSearch,
                                  std::vector<CacheSearchCriteria> helperSearches, ErrorCallback error,
                                  ResponseCallback success, ResponseCallback cache) {
  Searched("products", false, options, std::move(hitSearch), std::move(helperSearches), std::move(error),
           std::move(success), std::move(cache));
}

void Economy::RequestPurchase(const std::string& productCode, const BaseOptions& options, ErrorCallback error,
                              ResponseCallback success) {
  // Checked before Make, so a refused code leaves no request behind.
  if (!CheckSegment(productCode, error)) return;
  Request request = Make("POST", "products", options);
  // The raw code goes in; encoding it here as well would escape it twice.
  request.uriObject = productCode;  // the back-end client encodes it where it builds the address
  request.action = "purchase";
  request.ignoreFrozenRequestsFlag = true;
  Add(std::move(request), options, std::move(error), std::move(success));
}

void LootboxRequest::Purchase(const LootboxPurchaseOptions& options, const std::string& productCode,
                              ErrorCallback error, ResponseCallback success, ResponseCallback cache) {
  if (!CheckSegment(productCode, error)) return;
  std::string endpoint = PURCHASE_ENDPOINT;
  // Here the code becomes part of the endpoint text, so it must be encoded on the spot. The marker
  // starts at index 9 and is 3 characters long: "box1" gives "products/box1/purchase". If the
  // template lost its marker, find would return npos and replace would throw std::out_of_range.
  endpoint.replace(endpoint.find("{0}"), 3, Server::EncodePathSegment(productCode));
  Request request = Make("POST", std::move(endpoint), options);
  Add(std::move(request), options, std::move(error), std::move(success), std::move(cache));
}

void LootboxRequest::Consume(const LootboxConsumeOptions& options, ErrorCallback error, ResponseCallback success,
                             ResponseCallback cache) {
  Request request = Make("POST", "inventory/consume", options);
  Add(std::move(request), options, std::move(error), std::move(success), std::move(cache));
}

void PartialOnlineData::SendPartialOnlineData(const PartialOnlineDataOptions& options, ErrorCallback error,
                                              ResponseCallback success) {
  Request request = Make("POST", "partial-online-data", options);
  Add(std::move(request), options, std::move(error), std::move(success));
}

void GDPR::Update(const GDPROptions& options, ErrorCallback error, ResponseCallback success,
                  ResponseCallback cache) {
  Request request = Make("PUT", "gdpr", options);
  request.action = "consent";
  request.retryRequestFromDisk = true;
  request.ignoreFrozenRequestsFlag = true;
  // Calls the longer overload directly, so the group and cache timeout in the options are passed
  // over; the options supply arguments only.
  Add(std::move(request), "", 0, std::move(error), std::move(success), std::move(cache));
}

void XPromoRequest::RequestXPromo(const XPromoOptions& options, ErrorCallback error, ResponseCallback success,
                                  ResponseCallback cache) {
  Request request = Make("GET", "xpromo/query", options);
  Add(std::move(request), options, std::move(error), std::move(success), std::move(cache));
}

void XPromoPredictRequest::RequestXPromoPredict(const XPromoOptions& options, ErrorCallback error,
                                                ResponseCallback success, ResponseCallback cache) {
  // Built by hand because Make would call UpdateArgs and mix the base arguments into the payload.
  // XPromoOptions is this class's own nested type, not the one in XPromoRequest. The payload is
  // copied, as the options are const; group and cache timeout still come from them.
  Request request;
  request.method = "POST";
  request.endpoint = "xpromo/predict";
  request.forceDoRequest = true;
  request.requestData.args = options.m_predictJsonStructure;
  Add(std::move(request), options, std::move(error), std::move(success), std::move(cache));
}

void ServerAnalytics::Send(const AnalyticsOptions& options, ErrorCallback error, ResponseCallback success) {
  Request request = Make("POST", "analytics_events", options);
  // Kept on disk and sent during a freeze like the consent update, but this one does honour the
  // group and cache timeout of its options.
  request.retryRequestFromDisk = true;
  request.ignoreFrozenRequestsFlag = true;
  Add(std::move(request), options, std::move(error), std::move(success));
}

void AdsRequests::MopubILRD(const MopubILDROptions& options, ErrorCallback error, ResponseCallback success) {
  Request request = Make("POST", "mopub-impressions", options);
  Add(std::move(request), options, std::move(error), std::move(success));
}

}  // namespace ZQServer::Requests
