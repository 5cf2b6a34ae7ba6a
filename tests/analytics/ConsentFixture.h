#pragma once
// A process of the consent and attribution layer: save data, the boot events queue, the device
// settings (region and advertising id scripted through the platform bridge), the core UI over a
// root canvas, English texts, and behind the facade a back end that keeps every consent it is sent,
// a settings manager, use statistics and an analytics manager that keeps the events it is given.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/AnalyticsFixture.h"
#include "analytics/GDPRData.h"
#include "analytics/GDPRInterface.h"
#include "analytics/GDPRManager.h"
#include "analytics/PlayerPopupSchema.h"
#include "core/SaveDataFixture.h"
#include "core/UmbrellaFakes.h"
#include "core/device/DeviceSettingsManager.h"
#include "core/events/CoreEvents.h"
#include "core/events/EventsQueue.h"
#include "core/idfa/ZQIDFAManager.h"
#include "core/interface/CoreUIInterface.h"
#include "core/json/JsonCodec.h"
#include "core/localisation/TextManager.h"
#include "core/network/NetworkSettingsManager.h"
#include "core/ui/CoreUI.h"
#include "core/umbrella/Umbrella.h"
#include "engine/AndroidBridge.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "server/Request.h"
#include "settings/GameSettings.h"

namespace ConsentTest {

// Each consent the back end is sent, as "id status time".
class ConsentServer : public CoreTest::FakeServer {
 public:
  std::string QueueRequest(ZQServer::Server::Request request, std::string groupId,
                           ZQServer::Server::ErrorCallback errorCallback,
                           ZQServer::Server::ResponseCallback finishedCallback,
                           ZQServer::Server::ResponseCallback cacheCallback, int64_t cacheTimeout,
                           float responseTimeout) override {
    if (request.endpoint == "gdpr" && request.method == "PUT" && request.action == "consent") {
      const ZQCore::Json::Value* list = request.requestData.args.Find("consent_list");
      if (list && list->AsList()) {
        for (const auto& element : *list->AsList()) {
          const ZQCore::Json::Table* table = element.AsTable();
          if (!table) continue;
          consents.push_back(ZQCore::Json::TextOf(table->Find("consent_id")) + " " +
                             ZQCore::Json::TextOf(table->Find("status")) + " " +
                             (table->Find("device_time") ? ZQCore::Json::Encode(*table->Find("device_time"), false) : ""));
        }
      }
    }
    return CoreTest::FakeServer::QueueRequest(std::move(request), std::move(groupId), std::move(errorCallback),
                                              std::move(finishedCallback), std::move(cacheCallback), cacheTimeout,
                                              responseTimeout);
  }
  std::vector<std::string> consents;
};

// Keeps the events it is given, open ones with their keys.
class Events : public CoreTest::FakeAnalytics {
 public:
  void AddInstantEvent(Closed schema) override { instant.push_back(schema); }
  void AddOpenEvent(Open schema) override { open.push_back(schema); }
  int AddOpenEventWithKey(Open schema) override {
    open.push_back(schema);
    return static_cast<int>(open.size());
  }
  void CloseOpenEventWithKey(std::type_index, int key) override { closedKeys.push_back(key); }
  Open GetOpenOrJoinEventWithKey(std::type_index, int key, const OpenFactory& create) override {
    if (key >= 1 && key <= static_cast<int>(open.size())) return open[key - 1];
    return create ? create() : nullptr;
  }
  // The popup events of a type, with their close types.
  std::vector<std::string> Popups(const std::string& type) const {
    std::vector<std::string> out;
    for (const auto& schema : open) {
      auto popup = std::dynamic_pointer_cast<ZQAnalytics::Analytics::PlayerPopupSchema>(schema);
      if (!popup) continue;
      using Kinds = ZQAnalytics::Analytics::AnalyticParameterTypes;
      if (popup->GetDictValue<Kinds::AppActionType, std::string>().find(type) == std::string::npos) continue;
      out.push_back(popup->GetDictValue<Kinds::AppActionContext, std::string>());
    }
    return out;
  }
  std::vector<Closed> instant;
  std::vector<Open> open;
  std::vector<int> closedKeys;
};

class Fixture : public SwervixTest::SaveDataTest {
 public:
  static constexpr const char* kTrackingId = "38400000-8cf0-11bd-b23e-10b96e40000d";
  static constexpr const char* kZeroId = "00000000-0000-0000-0000-000000000000";

  void SetUp() override {
    SaveDataTest::SetUp();
    saveData = &Initialise();
    SetRegion("DE");
    canvas = Engine::GameObject::Create("Canvas");
    canvas->AddComponent<Engine::Canvas>();
    auto* coreUIInterface = Engine::GameObject::Create("CoreUIInterface")->AddComponent<ZQCore::Interface::CoreUIInterface>();
    coreUIInterface->m_canvas = canvas;
    coreUI.Initialise(coreUIInterface);
    network.Initialise(coreUIInterface);
    Engine::GameObject* deviceObject = Engine::GameObject::Create(ZQCore::Utils::DeviceSettingsManager::OBJECT_NAME);
    device = deviceObject->AddComponent<ZQCore::Utils::DeviceSettingsManager>();
    text.Initialise("en");
    queue.emplace();
    manager.emplace();
    ZQCore::Umbrella::InitialiseCoreUmbrella(saveData, &*queue, &useStats, device, nullptr, &coreUI, &network, nullptr,
                                             nullptr, &idfa);
    ZQCore::Umbrella::InitialiseServerUmbrella(&server, &clientAB, &player);
    ZQCore::Umbrella::InitialiseGameSettingsUmbrella(&settings);
    ZQCore::Umbrella::InitialiseAnalyticsUmbrella(&analytics);
    ZQCore::Umbrella::InitialiseLocalisationUmbrella(&text);
    gdprInterface = Engine::GameObject::Create("GDPRInterface")->AddComponent<ZQGDPR::GDPRInterface>();
    gdprInterface->m_gdprData = Asset();
    gdprInterface->m_prefabGDPR = "Prefabs/Popups/PopUpGDPR";
  }

  static void SetRegion(const std::string& region) {
    Engine::AndroidBridge::SetFake(ZQCore::Utils::AndroidDeviceSettings::DEVICE_LOCATION_CLASS, "GetCountry",
                                   [region](const auto&) { return Engine::AndroidValue(region); });
  }

  // The consent asset as shipped, with one more body link when asked.
  static std::shared_ptr<ZQGDPR::GDPRData> Asset(bool twoLinks = false) {
    auto data = ZQGDPR::GDPRData::Load();
    if (data && twoLinks) {
      data->bodyLinks.push_back({"GDPR.BodyAlt", "GDPR.BodyNoTracking", "GDPR.Link", "https://elsewhere.example"});
    }
    return data;
  }

  // The consent record of the settings, enabled; the document is made when missing.
  ZQGameSettings::GameSettings::GDPR& Gdpr() {
    if (!settings.document) settings.document = std::make_shared<ZQGameSettings::GameSettings::GameSettings>();
    if (!settings.document->gdpr) settings.document->gdpr = std::make_shared<ZQGameSettings::GameSettings::GDPR>();
    settings.document->gdpr->enabled = true;
    return *settings.document->gdpr;
  }

  // Starts the manager as start-up does and registers it behind the facade.
  ZQGDPR::GDPRManager& Start(bool withDelegate = true) {
    manager->Initialise(withDelegate ? gdprInterface : nullptr, device);
    ZQCore::Umbrella::InitialiseGDPRUmbrella(&*manager);
    return *manager;
  }

  void AnswerAdvertisingId(const std::string& id) { device->Settings()->SetAdvertisingInfo(id, true); }

  ZQCore::SaveData::SaveDataManager* saveData = nullptr;
  // Made again by each SetUp, so that a test may start a fresh process.
  std::optional<ZQCore::EventsQueue> queue;
  ZQCore::IDFA::ZQIDFAManager idfa;
  ZQCore::CoreUI coreUI;
  ZQCore::Network::NetworkSettingsManager network;
  ZQLocalisation::Localisation::TextManager text;
  ConsentServer server;
  CoreTest::FakeClientAB clientAB;
  AnalyticsTest::PlayerHandler player;
  AnalyticsTest::Settings settings;
  AnalyticsTest::UseStats useStats;
  Events analytics;
  std::optional<ZQGDPR::GDPRManager> manager;
  Engine::GameObject* canvas = nullptr;
  ZQCore::Utils::DeviceSettingsManager* device = nullptr;
  ZQGDPR::GDPRInterface* gdprInterface = nullptr;
};

}  // namespace ConsentTest
