/*
 * Turns call arguments into short text with the Show overloads, which Recorder::Record joins into
 * one line per call and appends to `calls`. A test hands a fake to the facade, calls the facade,
 * and then reads `calls`, the returned value, or both. Answers are fixed values or public fields
 * that the test sets beforehand. Some methods run the callback they are given before they return,
 * while others only note whether one was passed. Several const getters answer without leaving a
 * line, because Record changes the object. `calls` has no lock, so a fake belongs on one thread at
 * a time.
 */
#pragma once
// Recorders behind the facade's service interfaces: each call is kept as "Name(arg, ...)", and each
// answer differs from the facade's answer without the manager, so a test sees which side answered.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "core/services/IAdsManager.h"
#include "core/services/IAnalyticsManager.h"
#include "core/services/IAttributionManager.h"
#include "core/services/IBaseBank.h"
#include "core/services/IClientABTestSystem.h"
#include "core/services/ICrossPromotionDisplay.h"
#include "core/services/IGDPRManager.h"
#include "core/services/IGameSettingsManager.h"
#include "core/services/IMarketManager.h"
#include "core/services/IPlayerHandler.h"
#include "core/services/IProgressManager.h"
#include "core/services/IRatingsManager.h"
#include "core/services/IServer.h"
#include "core/services/ISurveyManager.h"
#include "engine/Callback.h"
#include "engine/Color.h"
#include "server/AuthDetails.h"

namespace CoreTest {

// Strings are quoted so that the text "7" and the number 7 stay apart in a recorded line, and an
// empty string still shows as a pair of quotes. Quotes inside the value are not escaped.
inline std::string Show(const std::string& value) { return "\"" + value + "\""; }
// Preferred over the pointer template below, which would show a literal as "ptr". The pointer must
// not be null, since it goes straight into a std::string.
inline std::string Show(const char* value) { return Show(std::string(value)); }
inline std::string Show(bool value) { return value ? "true" : "false"; }
// A bare nullptr has its own type, from which the T* template cannot deduce T, so it needs this
// overload to show the same "null" as a null pointer.
inline std::string Show(std::nullptr_t) { return "null"; }
inline std::string Show(const Engine::Color& c) {
  std::ostringstream out;
  out << "rgba(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
  return out.str();
}
// Covers numbers and enums; bool is left to its own overload. Floating-point values use the
// stream's default six significant digits, so 4.99 shows as 4.99 but 1234567.0 shows as
// 1.23457e+06, and two values that differ only beyond that look equal.
template <class T>
requires(std::is_arithmetic_v<T> && !std::is_same_v<T, bool>) || std::is_enum_v<T> std::string Show(T value) {
  std::ostringstream out;
  // Scoped enums have no stream operator, so an enum is shown as its underlying number: an
  // enumerator with value 2 becomes "2". Reordering an enum's values therefore changes the
  // expected text.
  if constexpr (std::is_enum_v<T>) {
    out << static_cast<long long>(value);
  } else {
    out << value;
  }
  return out.str();
}
// Shows only whether the pointer is set, because an address would differ from run to run. Tests
// that care which object was passed must compare pointers themselves.
template <class T>
std::string Show(T* pointer) {
  return pointer ? "ptr" : "null";
}
// Declared ahead of the optional overload because an unqualified call inside a template sees just
// the overloads declared before it, plus those found through the argument's own namespaces.
// Without these declarations, an optional vector or a vector of maps would not find its Show,
// since the standard containers live in std and not in CoreTest.
template <class T>
std::string Show(const std::shared_ptr<T>& value);
template <class T>
std::string Show(const std::vector<T>& values);
template <class K, class V>
std::string Show(const std::map<K, V>& values);

// An empty optional shows as "none" and a set one as its bare value, so optional 3 and plain 3
// read the same. An optional string holding none is still distinct, because its text is quoted.
template <class T>
std::string Show(const std::optional<T>& value) {
  return value ? Show(*value) : "none";
}
// The object's contents are not shown, so two different non-null objects give the same text.
template <class T>
std::string Show(const std::shared_ptr<T>& value) {
  return value ? "object" : "null";
}
// A callable cannot be printed or compared, so just its presence is kept. An empty std::function
// gives "nofn".
template <class T>
std::string Show(const std::function<T>& value) {
  return value ? "fn" : "nofn";
}
template <class... A>
std::string Show(const Engine::Callback<A...>& value) {
  return value ? "fn" : "nofn";
}
// The opening bracket makes the text one character long, so a size above 1 means an element is
// already there and a comma is due. The values 1 and 2 give [1,2], and an empty vector gives [].
template <class T>
std::string Show(const std::vector<T>& values) {
  std::string out = "[";
  for (const T& value : values) out += (out.size() > 1 ? "," : "") + Show(value);
  return out + "]";
}
// std::map iterates in key order, so the text does not depend on insertion order: adding "b" with
// 2 and then "a" with 1 still gives {"a":1,"b":2}.
template <class K, class V>
std::string Show(const std::map<K, V>& values) {
  std::string out = "{";
  for (const auto& [key, value] : values) out += (out.size() > 1 ? "," : "") + Show(key) + ":" + Show(value);
  return out + "}";
}
// Base for fakes that log their calls. The list is public and in call order, so a test can check
// its size, compare it whole, or clear it between steps.
class Recorder {
 public:
  std::vector<std::string> calls;

  // Each argument needs a Show overload declared above or in the argument's own namespace;
  // otherwise the call does not compile. Values are turned into text at once, so later changes to
  // an argument do not alter the recorded line.
  template <class... Args>
  void Record(const std::string& name, const Args&... args) {
    std::string line = name + "(";
    // The comma fold runs the arguments from left to right, and `first` keeps the separator away
    // from the first one. Recording "F" with "a" and true gives F("a", true); with no arguments
    // the fold is empty and the line is F().
    bool first = true;
    ((line += (first ? "" : ", ") + Show(args), first = false), ...);
    calls.push_back(line + ")");
  }
  // Calling back() on an empty vector is undefined, hence the check. A recorded line has at least
  // its parentheses, so an empty result can only mean that nothing was recorded.
  std::string Last() const { return calls.empty() ? "" : calls.back(); }
};

// Queues nothing for real: requests are written down and no response arrives. The const getters
// answer from fields or constants and leave no trace in `calls`, so they do not disturb tests that
// count calls.
class FakeServer : public ZQCore::Services::IServer, public Recorder {
 public:
  // GetAuthDetails returns a reference to this field, so a later change by the test is visible to
  // whoever kept that reference, and the fake must outlive it.
  ZQServer::Server::AuthDetails auth;
  // The time GetServerAdjustedEpochTimeMills gives back. It does not advance by itself; a test
  // moves the clock by assigning it.
  int64_t adjustedMills = 0;

  void Initialise(IDelegate*) override { Record("Initialise"); }
  std::string QueueRequest(ZQServer::Server::Request request, std::string groupId,
                           ZQServer::Server::ErrorCallback errorCallback,
                           ZQServer::Server::ResponseCallback finishedCallback,
                           ZQServer::Server::ResponseCallback cacheCallback, int64_t cacheTimeout,
                           float responseTimeout) override {
    // Of the request only the endpoint is kept, so a test that cares about its other fields has to
    // look elsewhere. The three callbacks are recorded and then dropped without being run.
    Record("QueueRequest", request.endpoint, groupId, errorCallback, finishedCallback, cacheCallback,
           cacheTimeout, responseTimeout);
    // The key is derived from the endpoint so that a test can predict it: endpoint "shop" gives
    // "key:shop". Two requests to the same endpoint therefore get the same key.
    return "key:" + request.endpoint;
  }
  void WriteOutCache(bool threaded) override { Record("WriteOutCache", threaded); }
  const ZQServer::Server::AuthDetails& GetAuthDetails() const override { return auth; }
  bool IsCurrentEnvironmentLive() const override { return true; }
  int64_t GetServerAdjustedEpochTimeMills() const override { return adjustedMills; }
  void DoOnApplicationPause(bool pause) override { Record("DoOnApplicationPause", pause); }
  void DoOnApplicationQuit() override { Record("DoOnApplicationQuit"); }
};

// Answers the document a test sets (none by default).
class FakeGameSettings : public ZQCore::Services::IGameSettingsManager {
 public:
  void Initialise(IDelegate*) override {}
  void DoOnApplicationPause(bool) override {}
  std::shared_ptr<ZQGameSettings::GameSettings::GameSettings> GetGameSettings() override { return document; }
  // Null until a test assigns it. Callers receive shared ownership of this same object, so editing
  // it in place reaches those who already fetched it, while assigning a new one reaches only later
  // calls.
  std::shared_ptr<ZQGameSettings::GameSettings::GameSettings> document;
};

// The group for a test is built from its id, so "t" gives "group-t" and the answer proves that the
// id came through unchanged. It is not empty even for unknown ids.
class FakeClientAB : public ZQCore::Services::IClientABTestSystem, public Recorder {
 public:
  void Initialise(ZQGameSettings::Interface::ServerInterface*) override { Record("Initialise"); }
  std::optional<ZQCore::Json::Table> AssignGroups() override {
    // The call is recorded, but the answer is an empty optional, so callers go down their path for
    // having no group table.
    Record("AssignGroups");
    return std::nullopt;
  }
  std::optional<std::string> GetGroupIDFromTestID(const std::string& testID) override {
    Record("GetGroupIDFromTestID", testID);
    return "group-" + testID;
  }
};

class FakePlayerHandler : public ZQCore::Services::IPlayerHandler, public Recorder {
 public:
  // Empty until a test sets it, which stands for a player whose country is not known. The segment,
  // in contrast, is a fixed string.
  std::optional<std::string> countryCode;

  void Initialise(ZQCore::Services::IServer*, ZQCore::Utils::DeviceSettingsManager*,
                  ZQCore::Services::IClientABTestSystem*) override {}
  std::string GetSegmentId() override { return "segment-7"; }
  std::optional<std::string> GetCountryCode() override { return countryCode; }
};

// A provider with a fixed name and status, both given at construction. Passing std::nullopt as the
// status makes a provider that has no waterfall data, and each query returns a copy, so a caller
// cannot alter what the next one sees.
class FakeAdsProvider : public ZQCore::Services::IAdsProvider {
 public:
  FakeAdsProvider(std::string name, std::optional<ZQCore::Json::Table> status)
      : name_(std::move(name)), status_(std::move(status)) {}
  std::string GetProviderName() override { return name_; }
  std::optional<ZQCore::Json::Table> GetWaterfallStatusData() override { return status_; }

 private:
  std::string name_;
  std::optional<ZQCore::Json::Table> status_;
};

// Ad calls succeed at once: interstitials can be shown, and showing one or a reward video finishes
// inside the call. It has a default constructor, which lets tests add it to a game object as a
// component.
class FakeAdsManager : public ZQCore::Services::IAdsManager, public Recorder {
 public:
  // Plain pointers that the fake does not own or delete; the test keeps the providers alive for as
  // long as the list may be read. GetProvidersInProject returns a copy of the list.
  std::vector<ZQCore::Services::IAdsProvider*> providers;

  void Initialise(ZQAds::Ads::AdSystemRewardVideos::IDelegate*, ZQAds::Ads::AdSystemInterstitials::IDelegate*,
                  ZQAds::Ads::AdSystemBanners::IDelegate*, ZQAds::Ads::AdSystemNative::IDelegate*,
                  ZQCore::Services::IXPromoManager*) override {
    Record("Initialise");
  }
  void CoreInitialisationCompleted() override { Record("CoreInitialisationCompleted"); }
  void DoOnApplicationPause(bool isPaused) override { Record("DoOnApplicationPause", isPaused); }
  bool CanShowInterstitial(const std::string& location, bool skipCoolDown) override {
    Record("CanShowInterstitial", location, skipCoolDown);
    return true;
  }
  void TryToShowInterstitial(const std::string& location, std::function<void()> onFinished,
                             bool skipCoolDown) override {
    // Recorded before the callback runs, so code inside the callback already finds this line in
    // `calls`, and any call it makes is listed after it.
    Record("TryToShowInterstitial", location, onFinished, skipCoolDown);
    // Runs before the method returns, so callers must cope with a finish that arrives inside their
    // own call. Invoking an empty std::function would throw, hence the check.
    if (onFinished) onFinished();
  }
  void ShowRewardAdAd(const std::string& location,
                      std::function<void(ZQAds::Ads::VideoResult)> onFinished) override {
    Record("ShowRewardAdAd", location, onFinished);
    // The video counts as fully watched. VideoAds below is the variant for tests that need another
    // result or a delayed one.
    if (onFinished) onFinished(ZQAds::Ads::VideoResult::Finished);
  }
  void EnableBannerAds(bool enabled) override { Record("EnableBannerAds", enabled); }
  void SetBannerSizeToRegular() override { Record("SetBannerSizeToRegular"); }
  void SetBannerSizeToRectangular() override { Record("SetBannerSizeToRectangular"); }
  void SetBannerBackgroundColor(Engine::Color color) override { Record("SetBannerBackgroundColor", color); }
  void ShowNativeAd(const std::string& location, Engine::Object* nativeObject,
                    std::function<void()> onAdShowCompleted) override {
    // Unlike the two methods above, this one does not run the completion callback; the line only
    // shows whether it was given.
    Record("ShowNativeAd", location, nativeObject, onAdShowCompleted);
  }
  std::vector<ZQCore::Services::IAdsProvider*> GetProvidersInProject() override { return providers; }
};

// Reward videos answered at once with `result`, or, with `hold`, kept until a test answers them.
class VideoAds : public FakeAdsManager {
 public:
  void ShowRewardAdAd(const std::string& location,
                      std::function<void(ZQAds::Ads::VideoResult)> onFinished) override {
    locations.push_back(location);
    if (hold) {
      // There is one slot, so a second held video replaces the first, whose callback is then never
      // run. An empty callback is stored too, and Answer will later report that nothing was held.
      pending = std::move(onFinished);
    } else if (onFinished) {
      onFinished(result);
    }
  }
  // Answers the held video; false when none is held.
  bool Answer(ZQAds::Ads::VideoResult answer) {
    // The slot is emptied before the callback runs. If the callback asks for another video while
    // `hold` is set, the new one lands in the free slot and survives; clearing the slot afterwards
    // would erase it. It also means that a second Answer for the same video returns false.
    auto callback = std::exchange(pending, nullptr);
    if (!callback) return false;
    callback(answer);
    return true;
  }

  // Read when a video is requested and not held. Held videos ignore it and use the value passed to
  // Answer.
  ZQAds::Ads::VideoResult result = ZQAds::Ads::VideoResult::Finished;
  // Looked at on each request, so switching it off does not release a video that is already
  // waiting; that still needs Answer.
  bool hold = false;
  std::vector<std::string> locations;
  std::function<void(ZQAds::Ads::VideoResult)> pending;
};

// Records outgoing events with their full arguments, while start-up and pause are ignored so that
// they do not add lines to `calls`.
class FakeAttribution : public ZQCore::Services::IAttributionManager, public Recorder {
 public:
  void Initialise(ZQCore::Interface::PrototypeConfig*) override {}
  void DoOnApplicationPause(bool) override {}
  void SendPurchaseEvent(const std::string& productId, double price, bool flag, int quantity,
                         const std::string& productCategory, const std::string& currencyCode) override {
    Record("SendPurchaseEvent", productId, price, flag, quantity, productCategory, currencyCode);
  }
  void SendLevelAchievedEvent(int level, std::optional<float> score) override {
    // A missing score is visible in the line: level 4 without a score gives
    // SendLevelAchievedEvent(4, none), and with 2.5 it gives SendLevelAchievedEvent(4, 2.5).
    Record("SendLevelAchievedEvent", level, score);
  }
  void SendEvent(const std::string& eventName, const std::map<std::string, std::string>& parameters,
                 int value) override {
    // Parameters appear in key order, so the expected text does not depend on how the caller
    // filled the map: SendEvent("win", {"a":"1","b":"2"}, 5).
    Record("SendEvent", eventName, parameters, value);
  }
  void AttributeCrossPromoClick(CrossPromoInfo info, ClickAttributionCallback callback) override {
    Record("AttributeCrossPromoClick", info, callback);
    // Reports success with a fixed link before the method returns, so a test can follow the click
    // through to whatever the caller does with the link.
    if (callback) callback(true, "link");
  }
  void AttributeCrossPromoImpression(CrossPromoInfo info) override {
    Record("AttributeCrossPromoImpression", info);
  }
};

// Says yes to its three consent questions and records each one, so a test can check both the value
// and the fact that it was asked.
class FakeGDPR : public ZQCore::Services::IGDPRManager, public Recorder {
 public:
  void Initialise(IDelegate*, ZQCore::Utils::DeviceSettingsManager*) override {}
  void DoOnApplicationPause(bool) override {}
  bool HasGivenConsent() override { return Answer("HasGivenConsent"); }
  bool HasAnsweredGDPR() override { return Answer("HasAnsweredGDPR"); }
  bool DoesGDPRApply() override { return Answer("DoesGDPRApply"); }
  std::string GetPrivacyButtonText() override {
    Record("GetPrivacyButtonText");
    return "privacy";
  }
  void OnPrivacyButtonClicked() override { Record("OnPrivacyButtonClicked"); }
  void ShowConsentForm() override { Record("ShowConsentForm"); }
  void SetConsentRecord(std::shared_ptr<ZQServer::Requests::GDPRConsentRecord> record) override {
    // The record appears only as "object" or "null"; its fields are not part of the line.
    Record("SetConsentRecord", record);
  }

 private:
  // Shared by the yes-or-no questions. The name goes to Record without arguments, giving lines
  // such as HasGivenConsent().
  bool Answer(const char* name) {
    Record(name);
    return true;
  }
};

// The four getters return different numbers, so a test that reads 13 knows the last active level
// was asked for and not the current level or a stage. They are const and do not record, which
// means a count of `calls` covers just the methods that change progress or report a pause.
class FakeProgress : public ZQCore::Services::IProgressManager, public Recorder {
 public:
  int CurrentLevel() const override { return 11; }
  int CurrentStage() const override { return 12; }
  int LastActiveLevel() const override { return 13; }
  int LastActiveStage() const override { return 14; }
  void StartStage(int stageNumber, int levelNumber, const std::string& levelId) override {
    Record("StartStage", stageNumber, levelNumber, levelId);
  }
  // The argument order differs from StartStage, which takes stage and level first. Here the line
  // reads size, score, stage, id, so CompleteStage(9, 250, 2, "L4") means score 250 in stage 2.
  bool CompleteStage(int levelSize, int score, int stageNumber, const std::string& levelId) override {
    Record("CompleteStage", levelSize, score, stageNumber, levelId);
    return true;
  }
  void FailStage(int score, int stageNumber, const std::string& levelId) override {
    Record("FailStage", score, stageNumber, levelId);
  }
  void QuitStage(int score, int stageNumber, const std::string& levelId) override {
    Record("QuitStage", score, stageNumber, levelId);
  }
  void OverrideLevel(int level) override { Record("OverrideLevel", level); }
  void OverrideStage(int stage) override { Record("OverrideStage", stage); }
  void DoOnApplicationPause(bool pause) override { Record("DoOnApplicationPause", pause); }
};

// Permits the survey whenever asked. Asking and showing are separate lines in `calls`, so a test
// can also check their order.
class FakeSurvey : public ZQCore::Services::ISurveyManager, public Recorder {
 public:
  void ShowSurvey(bool noCheck) override { Record("ShowSurvey", noCheck); }
  bool CanShowSurvey() override {
    Record("CanShowSurvey");
    return true;
  }
};

// Keeps no record and holds no money: balances are 0, purchases are refused and the optional
// answers are empty. It suits tests that need a bank object to exist or want to check which bank
// is held, not tests about spending.
class FakeBank : public ZQCore::Services::IBaseBank {
 public:
  void AddMoney(int64_t, const std::string&, const std::string&, const std::string&) override {}
  void OverrideMoney(int64_t, const std::string&) override {}
  bool Purchase(int64_t, const std::string&, const std::string&) override { return false; }
  int64_t FetchCurrentMoney(const std::string&) override { return 0; }
  void InitialiseBank(IDelegate*) override {}
  void Dispose() override {}
  bool CanAfford(int64_t, const std::string&) override { return false; }
  std::optional<std::string> GetGameRewardCurrencyID() const override { return std::nullopt; }
  std::optional<std::vector<std::string>> GetGameCurrenciesNimba() const override { return std::nullopt; }
  void SetStageStartingMoney(const std::string&) override {}
  int64_t GetMoneyEarnedOnCurrentStage(const std::string&) const override { return 0; }
};

// Gives fixed answers through its private Answer helper. Purchases, transactions and lootbox calls
// are recorded only: their callbacks are not run and the balance stays at 7 afterwards.
class FakeMarket : public ZQCore::Services::IMarketManager, public Recorder {
 public:
  void Initialise(IDelegate*) override { Record("Initialise"); }
  // Asking for "gold" adds GetBalanceForCurrency("gold") and returns 7, whatever the currency.
  int GetBalanceForCurrency(const std::string& c) override { return Answer(7, "GetBalanceForCurrency", c); }
  bool CanAffordProduct(Product p) override { return Answer(true, "CanAffordProduct", p); }
  void DoCurrencyTransaction(const std::string& c, int amount, const std::string& d) override {
    Record("DoCurrencyTransaction", c, amount, d);
  }
  bool HasPurchasedNoAds() override { return Answer(true, "HasPurchasedNoAds"); }
  bool HasPurchasedProduct(Product p) override { return Answer(true, "HasPurchasedProduct", p); }
  bool HasPurchasedProductWithClientID(const std::string& id) override {
    return Answer(true, "HasPurchasedProductWithClientID", id);
  }
  bool ShowIAPS() override { return Answer(true, "ShowIAPS"); }
  Product GetProductWithClientID(const std::string& id) override {
    return Answer(Product(), "GetProductWithClientID", id);
  }
  Product GetProductWithCode(const std::string& code) override {
    return Answer(Product(), "GetProductWithCode", code);
  }
  Currency GetCurrencyWithCode(const std::string& code) override {
    return Answer(Currency(), "GetCurrencyWithCode", code);
  }
  void BuyNoAds(PurchaseCallback cb) override { Record("BuyNoAds", cb); }
  // The callback is noted but not run, so from the caller's side the purchase stays open. A test
  // cannot use this fake to follow what happens after a purchase.
  void BuyProduct(Product p, PurchaseCallback cb) override { Record("BuyProduct", p, cb); }
  bool TryToShowSpecialOfferAtLocation(const std::string& location, bool allow) override {
    return Answer(true, "TryToShowSpecialOfferAtLocation", location, allow);
  }
  std::vector<Product> GetAllShopProducts(const std::string& category, bool includeInactive) override {
    // Two default-made products: the size is what a test can recognise, while the elements carry
    // no data of their own. The inventory lists below use the same size.
    return Answer(std::vector<Product>(2), "GetAllShopProducts", category, includeInactive);
  }
  void PurchaseLootbox(const std::string& code, LootboxPurchaseCallback cb) override {
    Record("PurchaseLootbox", code, cb);
  }
  void ConsumeLootboxes(const std::vector<std::string>& codes, bool isReward,
                        LootboxConsumeCallback cb) override {
    Record("ConsumeLootboxes", codes, isReward, cb);
  }
  InventoryItem GetInventoryItemWithClientID(const std::string& id) override {
    return Answer(InventoryItem(), "GetInventoryItemWithClientID", id);
  }
  InventoryItem GetInventoryItemWithCode(const std::string& code) override {
    return Answer(InventoryItem(), "GetInventoryItemWithCode", code);
  }
  InventoryGroup GetInventoryItemGroupWithGroupID(const std::string& id) override {
    return Answer(InventoryGroup(), "GetInventoryItemGroupWithGroupID", id);
  }
  ItemRarity GetInventoryItemRarietyWithClientID(const std::string& id) override {
    return Answer(ItemRarity(), "GetInventoryItemRarietyWithClientID", id);
  }
  ItemRarity GetInventoryItemRarietyWithID(const std::string& id) override {
    return Answer(ItemRarity(), "GetInventoryItemRarietyWithID", id);
  }
  std::vector<InventoryItem> GetInventoryItemsByCategory(const std::string& c) override {
    return Answer(std::vector<InventoryItem>(2), "GetInventoryItemsByCategory", c);
  }
  std::vector<InventoryItem> GetInventoryItemsByRarity(const std::string& r) override {
    return Answer(std::vector<InventoryItem>(2), "GetInventoryItemsByRarity", r);
  }
  std::string GetInventoryCategoryCode(const std::string& id) override {
    return Answer(std::string("cars"), "GetInventoryCategoryCode", id);
  }
  void DoInventoryTransaction(InventoryItem item, int count) override {
    Record("DoInventoryTransaction", item, count);
  }
  bool PlayerOwnsInventoryItem(InventoryItem item) override {
    return Answer(true, "PlayerOwnsInventoryItem", item);
  }
  int GetPlayerInventoryQuantityOfInventoryItem(InventoryItem item) override {
    return Answer(3, "GetPlayerInventoryQuantityOfInventoryItem", item);
  }

 private:
  // Records the call and hands back the first argument, which keeps each override to one line. R
  // is deduced from that argument, so it has to be of the return type or convert to it; this is
  // why "cars" is wrapped in a std::string.
  template <class R, class... Args>
  R Answer(R answer, const char* name, const Args&... args) {
    Record(name, args...);
    return answer;
  }
};

// Records event traffic without storing any events. An event added here is not found again by the
// two GetOpenOrJoin methods: one builds a new event on each call and the other looks in `keyed`,
// which only the test fills.
class FakeAnalytics : public ZQCore::Services::IAnalyticsManager, public Recorder {
 public:
  std::map<int, Open> keyed;                     // what GetOpenOrJoinEventWithKey answers
  std::map<std::type_index, std::string> names;  // how the recorded event classes are shown

  void Initialize(std::optional<std::string>, ZQCore::Interface::PrototypeConfig*) override {}
  void AppSuspendHasBegun(bool) override {}
  void DoOnApplicationPause(bool) override {}
  void DoOnApplicationQuit() override {}
  void FlushSession() override { Record("FlushSession"); }
  void AddInstantEvent(Closed schema) override { Record("AddInstantEvent", schema); }
  void AddOpenEvent(Open schema) override { Record("AddOpenEvent", schema); }
  void AddOpenDebugEvent(Open schema) override { Record("AddOpenDebugEvent", schema); }
  int AddOpenEventWithKey(Open schema) override {
    Record("AddOpenEventWithKey", schema);
    // The debug variant below returns 6 instead, so the key alone tells which of the two was
    // reached. The key is not entered into `keyed`; a test that wants to look it up later must add
    // it there.
    return 5;
  }
  int AddOpenDebugEventWithKey(Open schema) override {
    Record("AddOpenDebugEventWithKey", schema);
    return 6;
  }
  void CloseOpenEvent(std::type_index schemaClass) override { Record("CloseOpenEvent", Name(schemaClass)); }
  void CloseOpenEventWithKey(std::type_index schemaClass, int key) override {
    Record("CloseOpenEventWithKey", Name(schemaClass), key);
  }
  Open GetOpenOrJoinEvent(std::type_index schemaClass, const OpenFactory& create) override {
    Record("GetOpenOrJoinEvent", Name(schemaClass), create);
    // Calls the factory each time, so two requests for the same class give two results and nothing
    // is joined. Without a factory the answer is null.
    return create ? create() : nullptr;
  }
  Open GetOpenOrJoinEventWithKey(std::type_index schemaClass, int key, const OpenFactory& create) override {
    // The factory is recorded but not run here, unlike in the version without a key. A test can
    // thus tell whether the caller handles a null answer.
    Record("GetOpenOrJoinEventWithKey", Name(schemaClass), key, create);
    // Looks up by the key alone. The event class is written in the line but plays no part in the
    // match, so one key cannot stand for events of two classes.
    auto found = keyed.find(key);
    return found != keyed.end() ? found->second : nullptr;
  }

 private:
  // The text from std::type_index::name() depends on the compiler, so tests register readable
  // names themselves. A class without an entry shows as "?", and since the result is a string it
  // is quoted in the line: CloseOpenEvent("?").
  std::string Name(std::type_index type) const {
    auto found = names.find(type);
    return found != names.end() ? found->second : "?";
  }
};

class FakeCrossPromotionDisplay : public ZQCore::Services::ICrossPromotionDisplay, public Recorder {
 public:
  void Initialise(IDelegate*, ZQCore::Services::ICrossPromotionManager*) override {}
  bool TryShowCrossPromotionAmbient(Engine::Transform* container) override {
    // Both overloads would otherwise record the same text, since either pointer shows as "ptr".
    // Putting the parameter in the name separates them: this one gives
    // TryShowCrossPromotionAmbient(container)(ptr).
    Record("TryShowCrossPromotionAmbient(container)", container);
    return true;
  }
  bool TryShowCrossPromotionAmbient(ZQCrossPromotion::CrossPromotionAmbient* ambient) override {
    Record("TryShowCrossPromotionAmbient(ambient)", ambient);
    return true;
  }
  // The callback parameter is unnamed: it is not run, and the line does not say whether one was
  // passed.
  bool TryShowBootPromotionInterstitial(std::function<void()>) override {
    Record("TryShowBootPromotionInterstitial");
    return true;
  }
};

// The single method returns nothing, so its line in `calls` is the one sign that the request
// arrived.
class FakeRatings : public ZQCore::Services::IRatingsManager, public Recorder {
 public:
  void TryShowRatingsPopUp() override { Record("TryShowRatingsPopUp"); }
};

}  // namespace CoreTest
