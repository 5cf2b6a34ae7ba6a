/*
 * Replaces the services the display driver asks for with members of the fixture, then turns a
 * short list of stage specs into a running ad. A test first puts its files in with Cache(), then
 * calls Show(), which builds the ad through Ad(), initialises the driver and displays it. From
 * there the test moves time through `world` and acts on the stage that Current() returns. Results
 * come back by two routes: the driver's callbacks append words to `outcomes`, and the fakes keep
 * the analytics events and the unanswered attribution clicks.
 */
#pragma once
// The creative player's test set-up: a world with a core canvas, a web-resource cache that knows the
// files a test writes, recording analytics and attribution, settings with a privacy link, and builders
// of creatives and their ads. The outcomes of a shown ad are kept in order.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/AdSchemas.h"
#include "analytics/AnalyticParameterTypes.h"
#include "analytics/CrossPromoAttributionInfo.h"
#include "common/TestWorld.h"
#include "core/UmbrellaFakes.h"
#include "core/interface/CoreUIInterface.h"
#include "core/ui/CoreUI.h"
#include "core/umbrella/Umbrella.h"
#include "core/webresources/WebResourcesManager.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "server/XPromoRecords.h"
#include "settings/GameSettings.h"
#include "xpromo/DisplayDriverManager.h"
#include "xpromo/XPromoAd.h"
#include "xpromo/XPromoAdInfo.h"

namespace XPromoTest {

using ZQServer::Requests::XPromoCampaign;
using ZQServer::Requests::XPromoCreative;

// Keeps the closed events themselves.
class Analytics : public CoreTest::FakeAnalytics {
 public:
  std::vector<Closed> events;
  void AddInstantEvent(Closed schema) override { events.push_back(std::move(schema)); }

  // "stage N clicks M data D" for each touches event, in order.
  std::vector<std::string> Touches() const {
    using namespace ZQAnalytics::Analytics;
    using Kinds = AnalyticParameterTypes;
    std::vector<std::string> lines;
    for (const auto& event : events) {
      // Other events share the list, xpromo_stage_loaded among them, so positions in the result
      // need not match positions in `events`.
      if (event->EventName() != AdTouchesSchema::EVENT_NAME) continue;
      lines.push_back("stage " + std::to_string(event->GetDictValue<Kinds::AppAdStageIndex, int>()) + " clicks " +
                      std::to_string(event->GetDictValue<Kinds::AppAdPartitionIndex, int>()) + " data " +
                      event->GetDictValue<Kinds::AppAdData, std::string>());
    }
    return lines;
  }
};

// Holds each click until the test answers it.
class Attribution : public CoreTest::FakeAttribution {
 public:
  // A test plays the service's answer by calling an entry, such as pending[0](true, url); until
  // then the click stays open.
  std::vector<ClickAttributionCallback> pending;
  void AttributeCrossPromoClick(CrossPromoInfo info, ClickAttributionCallback callback) override {
    Record("AttributeCrossPromoClick", info);
    pending.push_back(std::move(callback));
  }
};

class WebCache : public ZQCore::WebResources::WebResourcesManager {
 public:
  std::map<std::string, std::string> files;  // url -> path
  // The match is on the whole URL. A miss gives nullopt, which the stages turn into a "not cached"
  // warning and a failed ad.
  std::optional<std::string> GetCachedResource(const std::string& url) override {
    const auto found = files.find(url);
    return found != files.end() ? std::optional(found->second) : std::nullopt;
  }
};

// Tests fill this by position, as in {"html5", PAGE, {{"close", 5000}}}, so the order of the
// members matters.
struct StageSpec {
  std::string assetType;
  std::string url;
  // A key left out gives the stage no such timer. The map holds one value per key and hands them
  // on sorted by key.
  std::map<std::string, int> timers;  // "close", "skip", "duration" in ms
};

class DisplayFixture : public ::testing::Test {
 public:
  static constexpr const char* CLICK_URL = "https://links.quorvo.example/click?af_c_id=c1";
  static constexpr const char* PRIVACY_URL = "https://quorvo.example/privacy";

 protected:

  DisplayFixture() {
    Engine::Application::SetScreenSize(1080, 1920);
    canvas = Engine::GameObject::Create("QuorvoCanvas");
    ui = Engine::GameObject::Create("CoreUI")->AddComponent<ZQCore::Interface::CoreUIInterface>();
    // Stages hang their objects under this canvas, so its child count tells a test whether a stage
    // has cleaned up.
    ui->m_canvas = canvas;
    coreUI.Initialise(ui);
    ZQCore::Umbrella::InitialiseCoreUmbrella(nullptr, nullptr, nullptr, nullptr, nullptr, &coreUI, nullptr, &web,
                                             nullptr, nullptr);
    ZQCore::Umbrella::InitialiseAnalyticsUmbrella(&analytics);
    ZQCore::Umbrella::InitialiseAttributionUmbrella(&attribution);
    ZQCore::Umbrella::InitialiseGameSettingsUmbrella(&settings);
    settings.document = std::make_shared<ZQGameSettings::GameSettings::GameSettings>();
    settings.document->xPromoSettings = std::make_shared<ZQGameSettings::GameSettings::XPromoSettings>();
    settings.document->xPromoSettings->privacyURL = PRIVACY_URL;
  }

  // Writes the file and lists it in the cache under `url`.
  std::string Cache(const std::string& url, const std::string& bytes) {
    // The running number keeps apart two URLs with the same last part: the first page.html becomes
    // cached-0-page.html, another one cached after it cached-1-page.html.
    const std::string path = world.dataPath() + "/cached-" + std::to_string(web.files.size()) + "-" +
                             std::filesystem::path(url).filename().string();
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the path is listed.
    std::ofstream(path, std::ios::binary) << bytes;
    web.files[url] = path;
    return path;
  }
  static std::string Png() {
    std::ifstream in(std::string(SWERVIX_TEST_DATA_DIR) + "/images/three-by-two.png", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  static std::shared_ptr<ZQXPromo::XPromoAd> Ad(const std::vector<StageSpec>& stages,
                                                const std::string& clickUrl = CLICK_URL) {
    auto creative = std::make_shared<XPromoCreative>();
    creative->objectID = "creative-1";
    creative->adType = "int";
    creative->targetGameID = "game-9";
    creative->stages.emplace();
    for (const StageSpec& spec : stages) {
      auto stage = std::make_shared<XPromoCreative::Stage>();
      stage->assetType = spec.assetType;
      stage->url = spec.url;
      // Engages the optional, so a spec without timers yields an empty list rather than an absent
      // one.
      stage->timers.emplace();
      for (const auto& [key, value] : spec.timers) {
        auto timer = std::make_shared<XPromoCreative::Timer>();
        timer->key = key;
        timer->value = value;
        stage->timers->push_back(timer);
      }
      creative->stages->push_back(stage);
    }
    auto campaign = std::make_shared<XPromoCampaign>();
    campaign->campaignID = "campaign-1";
    campaign->creativeID = "creative-1";
    campaign->type = "ml";
    campaign->clickUrl = clickUrl;
    return std::make_shared<ZQXPromo::XPromoAd>(creative, std::vector{campaign});
  }

  // Builds the ad's stages and shows them, keeping the outcomes.
  void Show(const std::vector<StageSpec>& stages, ZQXPromo::UI::XPromoState::CrossPromoInfo info = nullptr,
            const std::string& clickUrl = CLICK_URL) {
    auto ad = Ad(stages, clickUrl);
    // Has its own word, so a failure while the ad is prepared can be told from the "failed" of a
    // display.
    driver.InitializeCrossPromo(ad, [this](const std::shared_ptr<ZQXPromo::XPromoAd>&) {
      outcomes.push_back("ad failed");
    });
    auto adInfo = std::make_shared<ZQXPromo::XPromoAdInfo>(ad, "level_end", "unit-7", false, 0.f, 0.f, std::nullopt,
                                                           std::nullopt, 0, "interstitial");
    driver.DisplayCrossPromo(
        adInfo, std::move(info), [this] { outcomes.push_back("failed"); }, [this] { outcomes.push_back("skipped"); },
        [this] { outcomes.push_back("finished"); }, [this] { outcomes.push_back("clicked"); });
  }

  // Borrowed from the state machine, so fetch it again after a stage change. Null when the driver
  // has no state machine.
  ZQXPromo::UI::XPromoState* Current() const {
    return driver.stateMachine() ? driver.stateMachine()->currentState().get() : nullptr;
  }

  // First member, so the engine exists before the constructor body creates objects and outlasts
  // the members below, of which the driver goes first.
  Engine::Testing::World world;
  Engine::GameObject* canvas = nullptr;
  ZQCore::Interface::CoreUIInterface* ui = nullptr;
  ZQCore::CoreUI coreUI;
  WebCache web;
  Analytics analytics;
  Attribution attribution;
  CoreTest::FakeGameSettings settings;
  std::vector<std::string> outcomes;
  ZQXPromo::UI::DisplayDriverManager driver;
};

}  // namespace XPromoTest
