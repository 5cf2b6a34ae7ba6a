/*
 * Wires the advertising code to fakes that a test can steer and read back. SetUp registers the
 * addresses of the fixture's members with the global umbrella, and the code under test reaches
 * them through it, so a test changes consent, purchases or settings by writing to a member. SetUp
 * does not start any ads: a test first adjusts what it needs and then calls StartAds, or builds an
 * adapter or ad system of its own. What the ad code reports comes back through the analytics
 * fake's lists and the simulated SDK's call log.
 */
#pragma once
// The advertising layer over the simulated mediation SDK: core save data and use statistics, a
// settings document listing "IronSource" for the three formats, consent, a back end with a player,
// recorded analytics, a canvas for popups with English texts, and the ads manager behind the facade. The SDK completes its initialisation on
// the next frame and never fills until a test scripts it.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsInterface.h"
#include "ads/AdsManager.h"
#include "ads/AdsProviderIS.h"
#include "analytics/BaseSchema.h"
#include "analytics/UseStatsManager.h"
#include "common/TestWorld.h"
#include "core/UmbrellaFakes.h"
#include "core/interface/CoreUIInterface.h"
#include "core/localisation/TextManager.h"
#include "core/ui/CoreUI.h"
#include "core/ui/DefaultTemplates.h"
#include "engine/Canvas.h"
#include "core/savedata/SaveDataManager.h"
#include "core/services/IGDPRManager.h"
#include "core/umbrella/Umbrella.h"
#include "core/webresources/WebResourcesManager.h"
#include "engine/GameObject.h"
#include "engine/MediationSdk.h"
#include "settings/AdSettingsRecords.h"
#include "settings/AnalyticsSettingsRecords.h"
#include "settings/GameSettings.h"

namespace AdsTest {

using Document = ZQGameSettings::GameSettings::GameSettings;
using ZQCore::Stats::TimeEvent;

// Use statistics whose boots, session length and timeline a test sets.
class Stats : public ZQCore::Stats::UseStatsManager {
 public:
  // The overrides read plain members at each call, so a test may change boots, session or timeline
  // in the middle of a run.
  int GetNumberOfBoots() const override { return boots; }
  int64_t GetTotalSessionDuration() const override { return session; }
  const std::vector<TimeEvent>& GetEventsTimeline() const override { return timeline; }
  int boots = 5;
  int64_t session = 0;
  std::vector<TimeEvent> timeline;
};

// Answered and given are separate on purpose: both false is an open question, answered alone is a
// refusal, and both true is consent. The adapter sends nothing to the SDK in the first case.
class Consent : public ZQCore::Services::IGDPRManager {
 public:
  void Initialise(IDelegate*, ZQCore::Utils::DeviceSettingsManager*) override {}
  void DoOnApplicationPause(bool) override {}
  bool HasGivenConsent() override { return given; }
  bool HasAnsweredGDPR() override { return answered; }
  bool DoesGDPRApply() override { return true; }
  std::string GetPrivacyButtonText() override { return {}; }
  void OnPrivacyButtonClicked() override {}
  void ShowConsentForm() override {}
  void SetConsentRecord(std::shared_ptr<ZQServer::Requests::GDPRConsentRecord>) override {}
  bool answered = false;
  bool given = false;
};

// Keeps events as objects in separate lists and, in parallel, their names in one list. The lists
// serve checks on parameters, the names serve checks on sequence.
class Analytics : public CoreTest::FakeAnalytics {
 public:
  void AddInstantEvent(Closed schema) override {
    events.push_back(schema);
    order.push_back(schema->EventName());
  }
  // Leaves a marker among the event names, so a test can tell which event was sent at once.
  void FlushSession() override { order.push_back("flush"); }
  // Keyed open events are held until their close, then listed with the instant ones.
  int AddOpenEventWithKey(Open schema) override {
    // The key is raised before use, so the first one is 1 and 0 is never handed out.
    open[++lastKey] = std::move(schema);
    return lastKey;
  }
  Open GetOpenOrJoinEventWithKey(std::type_index, int key, const OpenFactory&) override {
    // Looks up by key alone and ignores the type and the factory. An unknown or closed key gives
    // null, and no new event is made.
    const auto found = open.find(key);
    return found == open.end() ? nullptr : found->second;
  }
  void CloseOpenEventWithKey(std::type_index, int key) override {
    const auto found = open.find(key);
    // Closing an unknown key, or the same key twice, does nothing, so an event appears at most
    // once among the closed ones.
    if (found == open.end()) return;
    closed.push_back(found->second);
    // The name enters the order list at the close, not at the opening, which matches the moment
    // the event counts as sent.
    order.push_back(found->second->EventName());
    open.erase(found);
  }
  // The parameters of every event of that name, in order (instant ones, then closed open ones).
  std::vector<ZQCore::Json::Table> Named(const std::string& name) const {
    // Instant events are listed first whatever the real sequence was, so back() is the newest
    // event just when all events of that name are of one kind. Sequence across kinds is found in
    // the order list.
    std::vector<ZQCore::Json::Table> found;
    for (const auto& event : events) {
      if (event->EventName() == name) found.push_back(event->OwnParameters());
    }
    for (const auto& event : closed) {
      if (event->EventName() == name) found.push_back(event->OwnParameters());
    }
    return found;
  }
  std::vector<Closed> events;
  std::map<int, Open> open;
  std::vector<Open> closed;
  int lastKey = 0;
  std::vector<std::string> order;  // event names and "flush"
};

// Knows the products in `products` by client id and keeps each purchase's callback for the test.
class Market : public CoreTest::FakeMarket {
 public:
  bool HasPurchasedNoAds() override { return noAds; }
  // An unknown id gives null, so a test has to put a product in the map before the code under test
  // asks for it.
  Product GetProductWithClientID(const std::string& id) override {
    const auto found = products.find(id);
    return found == products.end() ? nullptr : found->second;
  }
  void BuyProduct(Product product, PurchaseCallback callback) override {
    bought.push_back(product);
    // Nothing completes here: the purchase stays open until the test calls the stored callback. A
    // second purchase replaces the callback of the first, while the bought list keeps both.
    purchase = std::move(callback);
  }
  bool noAds = false;
  std::map<std::string, Product> products;
  std::vector<Product> bought;
  PurchaseCallback purchase;
};

// Derived fixtures that override SetUp call this one first, since it creates the settings document
// they go on to change.
class MediationTest : public ::testing::Test {
 protected:
  using LoadScript = Engine::Mediation::LoadScript;
  using ShowScript = Engine::Mediation::ShowScript;
  using Format = Engine::Mediation::Format;

  void SetUp() override {
    // The order matters: the statistics take the save data, and the core UI takes the interface
    // object, which needs its canvas and popup template beforehand. The core umbrella gets all of
    // them afterwards.
    data.Initialise(nullptr);
    stats.Initialise(&data);
    auto* canvas = Engine::GameObject::Create("Canvas");
    canvas->AddComponent<Engine::Canvas>();
    auto* coreUIInterface =
        Engine::GameObject::Create("CoreUIInterface")->AddComponent<ZQCore::Interface::CoreUIInterface>();
    coreUIInterface->m_canvas = canvas;
    coreUIInterface->m_infoPopUpTemplate = ZQCore::DefaultTemplates::INFO_POPUP;
    coreUI.Initialise(coreUIInterface);
    ZQCore::Umbrella::InitialiseCoreUmbrella(&data, nullptr, &stats, nullptr, nullptr, &coreUI, nullptr, webResources,
                                             nullptr, nullptr);
    text.Initialise("en");
    ZQCore::Umbrella::InitialiseLocalisationUmbrella(&text);
    settings.document = std::make_shared<Document>();
    // The names in these lists choose the providers for a format. A test with its own provider
    // replaces the list before it calls StartAds.
    auto lists = std::make_shared<ZQGameSettings::GameSettings::AdPlacementProviderWaterfall>();
    lists->interstitial = std::vector<std::string>{"IronSource"};
    lists->reward = std::vector<std::string>{"IronSource"};
    lists->banner = std::vector<std::string>{"IronSource"};
    settings.document->adPlacementProviderWaterfall = lists;
    settings.document->adSettings = std::make_shared<ZQGameSettings::GameSettings::AdSettings>();
    // Has to follow the creation of adSettings above, because AddLocation writes into that record.
    AddLocation("interstitial_gameover");
    ZQCore::Umbrella::InitialiseGameSettingsUmbrella(&settings);
    ZQCore::Umbrella::InitialiseAnalyticsUmbrella(&analytics);
    ZQCore::Umbrella::InitialiseGDPRUmbrella(&consent);
    server.auth.authPlayerId = "player-7";
    ZQCore::Umbrella::InitialiseServerUmbrella(&server, nullptr, nullptr);
    ZQCore::Umbrella::InitialiseMarketUmbrella(&market);
    // A pointer to the engine's simulated SDK, which the fixture does not own.
    sdk = Engine::Mediation::Simulated();
  }

  // Returns the same entry that the document holds, so a test can change its cooldown or canShow
  // later and the settings change with it.
  std::shared_ptr<ZQGameSettings::GameSettings::InterstitialLocation> AddLocation(const std::string& name,
                                                                                 int64_t cooldown = 0) {
    auto entry = std::make_shared<ZQGameSettings::GameSettings::InterstitialLocation>();
    entry->location = name;
    entry->canShow = true;
    entry->cooldown = cooldown;
    auto& list = settings.document->adSettings->interstitialLocationSettings;
    // The list is optional and stays unset until the first location is added.
    if (!list) list.emplace();
    list->push_back(entry);
    return entry;
  }

  // The ads manager behind the facade; its provider is the adapter the library registered.
  ZQAds::Ads::AdsManager* StartAds(ZQCore::Services::IXPromoManager* xPromo = nullptr) {
    // One interface object fills all four delegate roles that the manager's Initialise asks for.
    auto* iface = Engine::GameObject::Create("AdsInterface")->AddComponent<ZQAds::Interface::AdsInterface>();
    auto* host = Engine::GameObject::Create("AdsManager");
    ads = host->AddComponent<ZQAds::Ads::AdsManager>();
    ads->Initialise(iface, iface, iface, iface, xPromo);
    // The facade is registered after the manager has been initialised; calls through the umbrella,
    // such as ShowRewardAd, reach this manager from then on.
    ZQCore::Umbrella::InitialiseAdsUmbrella(ads);
    return ads;
  }

  ZQAds::Ads::AdsProviderIS* Adapter() const {
    // Gives null before StartAds, with an empty provider list, and, through the dynamic cast, when
    // the first provider is of another type.
    if (!ads || ads->ProvidersToUse().empty()) return nullptr;
    return dynamic_cast<ZQAds::Ads::AdsProviderIS*>(ads->ProvidersToUse().front().get());
  }

  // Declared first, so the world is built before the other members and destroyed after them.
  Engine::Testing::World world;
  // SetUp passes the pointer on to the umbrella, so a derived fixture has to fill it in its
  // constructor; an override of SetUp could do so only before it calls this one.
  ZQCore::WebResources::WebResourcesManager* webResources = nullptr;  // a test's own, set before SetUp
  ZQCore::SaveData::SaveDataManager data;
  ZQCore::CoreUI coreUI;
  ZQLocalisation::Localisation::TextManager text;
  Stats stats;
  CoreTest::FakeGameSettings settings;
  Analytics analytics;
  Consent consent;
  CoreTest::FakeServer server;
  Market market;
  Engine::Mediation::SimulatedSdk* sdk = nullptr;
  // Null until StartAds runs. The manager is a component of its game object, so the fixture must
  // not delete it.
  ZQAds::Ads::AdsManager* ads = nullptr;
};

}  // namespace AdsTest
