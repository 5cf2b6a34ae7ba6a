// The facade's core entry: region and language from the device and the back end, save data before
// and after it exists, the web resources forms, and the operations that assume their manager.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/TestWorld.h"
#include "core/UmbrellaFakes.h"
#include "core/device/DeviceSettingsManager.h"
#include "core/events/CoreEvents.h"
#include "core/idfa/ZQIDFAManager.h"
#include "core/interface/CoreUIInterface.h"
#include "core/savedata/Buckets.h"
#include "core/savedata/SaveDataManager.h"
#include "core/ui/CoreUI.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/Umbrella.h"
#include "core/webresources/WebResourcesManager.h"
#include "engine/AndroidBridge.h"
#include "engine/GameObject.h"

namespace CoreTest {
namespace {

using Engine::GameObject;
using Engine::Log::Level;
using Engine::Testing::World;
using ZQCore::CoreAccess;
using ZQCore::Umbrella;
using ZQCore::SaveData::BucketCore;
using ZQCore::SaveData::BucketGameCore;
using ZQCore::Utils::AndroidDeviceSettings;
using ZQCore::Utils::DeviceSettingsManager;

constexpr const char* DEVICE = AndroidDeviceSettings::DEVICE_LOCATION_CLASS;

void RegisterCore(ZQCore::SaveData::SaveDataManager* saveData, DeviceSettingsManager* device,
                  ZQCore::CoreUI* coreUI = nullptr, ZQCore::WebResources::WebResourcesManager* web = nullptr,
                  ZQCore::IDFA::ZQIDFAManager* idfa = nullptr) {
  Umbrella::InitialiseCoreUmbrella(saveData, nullptr, nullptr, device, nullptr, coreUI, nullptr, web, nullptr,
                                   idfa);
}

DeviceSettingsManager* MakeDevice(const std::string& region) {
  Engine::AndroidBridge::SetFake(DEVICE, "GetCountry",
                                 [region](const auto&) { return Engine::AndroidValue(region); });
  return GameObject::Create("DeviceSettingsManager")->AddComponent<DeviceSettingsManager>();
}

TEST(CoreAccess, DeviceGetRegionPrefersATwoLetterBackEndCountry) {
  struct Case {
    std::optional<std::string> playerCountry;  // none: no server entry registered
    bool deviceAlive;
    std::optional<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"GB", true, "GB"},
      {"GBR", true, "FR"},
      {"G", true, "FR"},
      {"", true, "FR"},
      {std::nullopt, true, "FR"},
      {"GB", false, "GB"},
      {"GBR", false, std::nullopt},
      {std::nullopt, false, std::nullopt},
  };
  for (const Case& c : cases) {
    World world;
    DeviceSettingsManager* device = MakeDevice("FR");
    RegisterCore(nullptr, device);
    FakePlayerHandler player;
    if (c.playerCountry) {
      player.countryCode = *c.playerCountry;
      Umbrella::InitialiseServerUmbrella(nullptr, nullptr, &player);
    }
    if (!c.deviceAlive) Engine::Object::DestroyImmediate(device->gameObject());
    EXPECT_EQ(Umbrella::Core().DeviceGetRegion(), c.expected)
        << Show(c.playerCountry) << (c.deviceAlive ? " alive" : " gone");
  }
}

TEST(CoreAccess, DeviceGetLanguageCodeNeedsTheDeviceSettingsObject) {
  World world;
  EXPECT_EQ(Umbrella::Core().DeviceGetLanguageCode(), std::nullopt);
  Engine::AndroidBridge::SetFake(DEVICE, "GetLanguageCode",
                                 [](const auto&) { return Engine::AndroidValue("pt-BR"); });
  DeviceSettingsManager* device = MakeDevice("BR");
  RegisterCore(nullptr, device);
  EXPECT_EQ(Umbrella::Core().DeviceGetLanguageCode(), "pt_BR");
  Engine::Object::DestroyImmediate(device->gameObject());
  EXPECT_EQ(Umbrella::Core().DeviceGetLanguageCode(), std::nullopt);
}

TEST(DeviceSettings, TheLanguageTagTakesTheSdksForm) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"en-US", "en_US"},   {"fr", "fr"},
      {"pt-BR", "pt_BR"},   {"sr-Latn-RS", "sr_Latn"},
      {"zh-TW", "zh_Hans"}, {"zh-Hant-TW", "zh_Hant"},
      {"zh", "zh_Hans"},    {"", ""},
  };
  for (const auto& [tag, code] : cases)
    EXPECT_EQ(AndroidDeviceSettings::NormaliseLanguageCode(tag), code) << tag;
}

TEST(CoreAccess, SaveDataAnswersDefaultsBeforeTheManagerExistsAndForwardsAfter) {
  World world;
  CoreAccess& core = Umbrella::Core();
  const char* attempts = BucketGameCore::LEVEL_ATTEMPT_COUNT;
  core.SetInt(attempts, 3, "lvl1");
  EXPECT_EQ(core.GetInt(attempts, -1, "lvl1"), -1);
  EXPECT_EQ(core.GetString(attempts, "fallback"), "fallback");
  EXPECT_EQ(core.GetString(attempts, std::nullopt), std::nullopt);
  EXPECT_TRUE(core.GetBool(attempts, true));
  EXPECT_EQ(core.GetLong(attempts, 42), 42);
  EXPECT_EQ(core.GetFloat(attempts, 0.5f), 0.5f);
  EXPECT_TRUE((core.GetDictionary<std::string, int32_t>(attempts).empty()));
  EXPECT_TRUE(core.GetList<std::string>(attempts).empty());
  EXPECT_FALSE(core.BucketKeyExists(attempts));
  world.ExpectLog(Level::Error, "CoreAccess.BucketKeyExists");

  ZQCore::SaveData::SaveDataManager saveData;
  saveData.Initialise(nullptr);
  RegisterCore(&saveData, nullptr);
  core.SetInt(attempts, 3, "lvl1");
  EXPECT_EQ(core.GetInt(attempts, -1, "lvl1"), 3);
  EXPECT_EQ(saveData.GetInt(attempts, -1, "lvl1"), 3);
  EXPECT_EQ(core.GetInt(attempts, -1), -1) << "a sub-key names its own entry";
  core.SetDictionary<std::string, int32_t>(attempts, {{"a", 1}, {"b", 2}}, "dict");
  EXPECT_EQ((core.GetDictionary<std::string, int32_t>(attempts, "dict")),
            (std::map<std::string, int32_t>{{"a", 1}, {"b", 2}}));
  core.SetList<std::string>(attempts, {"x", "y"}, "list");
  EXPECT_EQ(core.GetList<std::string>(attempts, "list"), (std::vector<std::string>{"x", "y"}));
  EXPECT_TRUE(core.BucketKeyExists(attempts));
  EXPECT_FALSE(core.BucketKeyExists("no_such_key"));
  core.DeleteKeyAndSubkeys(attempts);
  EXPECT_EQ(core.GetInt(attempts, -1, "lvl1"), -1);
}

TEST(CoreAccess, OperationsThatAssumeTheirManagerLogAndAnswerTheDefault) {
  World world;
  int called = 0;
  struct Case {
    std::string name;
    std::function<std::string()> call;
    std::string without;
  };
  const std::vector<Case> cases = {
      {"SetCanvas",
       [] {
         Umbrella::Core().SetCanvas(nullptr);
         return std::string();
       },
       ""},
      {"SetCanvasDontDestroy",
       [] {
         Umbrella::Core().SetCanvasDontDestroy();
         return std::string();
       },
       ""},
      {"IsIDFAHardPopUpAvailable", [] { return Show(Umbrella::Core().IsIDFAHardPopUpAvailable()); }, "false"},
      {"IsIDFASoftPopUpAvailable", [] { return Show(Umbrella::Core().IsIDFASoftPopUpAvailable()); }, "false"},
      {"IsIDFAAnswered", [] { return Show(Umbrella::Core().IsIDFAAnswered()); }, "false"},
      {"IsIDFARejected", [] { return Show(Umbrella::Core().IsIDFARejected()); }, "false"},
      {"TryShowIDFASoftPopUp",
       [&] {
         Umbrella::Core().TryShowIDFASoftPopUp([&] { ++called; });
         return "called " + Show(called);
       },
       "called 0"},
      {"TryShowIDFAHardPopUp",
       [&] {
         Umbrella::Core().TryShowIDFAHardPopUp([&] { ++called; });
         return "called " + Show(called);
       },
       "called 0"},
      {"CheckForConnectionToPlay", [] { return Show(Umbrella::Core().CheckForConnectionToPlay(nullptr)); },
       "false"},
      {"IsAirplaneMode", [] { return Show(Umbrella::Core().IsAirplaneMode()); }, "false"},
  };
  // Registered, but with every manager missing, or gone: the device settings object is destroyed.
  DeviceSettingsManager* device = MakeDevice("FR");
  RegisterCore(nullptr, device);
  Engine::Object::DestroyImmediate(device->gameObject());
  for (const Case& c : cases) {
    EXPECT_EQ(c.call(), c.without) << c.name;
    world.ExpectLog(Level::Error, "CoreAccess." + c.name);
  }
}

TEST(CoreAccess, DefaultOperationsDoNothingWithoutTheirManager) {
  World world;
  CoreAccess& core = Umbrella::Core();
  int closed = 0;
  core.ShowPopUpInfo([&] { ++closed; }, "body");
  core.CreateLocalPushNotification(1000, "t", "b", "{}");
  core.CacheResource("a.mp4", "id", nullptr);
  EXPECT_EQ(closed, 0);
  EXPECT_FALSE(core.GetCanvas());
  EXPECT_EQ(core.GetCachedResource("a.mp4"), std::nullopt);
  EXPECT_FALSE(core.IsResourceCached("a.mp4"));
  EXPECT_FALSE(core.GetMouseButtonDown(0) || core.GetMouseButton(0) || core.GetMouseButtonUp(0));
  EXPECT_EQ(core.EventsQueue(), nullptr);
  EXPECT_EQ(core.GetUseStats(), nullptr);
  EXPECT_FALSE(world.HasLog(Level::Error, "CoreAccess"));
}

class RecordingWebResources : public ZQCore::WebResources::WebResourcesManager, public Recorder {
 public:
  void CacheResource(const std::string& url, const std::string& resourceId, IDelegate* del) override {
    Record("CacheResource", url, resourceId, del);
  }
  std::optional<std::string> GetCachedResource(const std::string& url) override {
    Record("GetCachedResource", url);
    return "/cache/" + url;
  }
  bool IsResourceCached(const std::string& url, bool updateTimeStamp) override {
    Record("IsResourceCached", url, updateTimeStamp);
    return true;
  }
};

TEST(CoreAccess, ForwardsToTheCoreUIAndTheWebResourcesCache) {
  World world;
  auto* ui = GameObject::Create("ui")->AddComponent<ZQCore::Interface::CoreUIInterface>();
  GameObject* canvas = GameObject::Create("canvas");
  ui->m_canvas = canvas;
  ZQCore::CoreUI coreUI;
  coreUI.Initialise(ui);
  RecordingWebResources web;
  RegisterCore(nullptr, nullptr, &coreUI, &web);

  EXPECT_EQ(Umbrella::Core().GetCanvas().Get(), canvas);
  EXPECT_TRUE(Umbrella::Core().IsResourceCached("ads/a.mp4"));
  EXPECT_EQ(Umbrella::Core().GetCachedResource("ads/a.mp4"), "/cache/ads/a.mp4");
  Umbrella::Core().CacheResource("ads/a.mp4", "a", nullptr);
  EXPECT_EQ(web.calls, (std::vector<std::string>{R"(IsResourceCached("ads/a.mp4", false))",
                                                 R"(GetCachedResource("ads/a.mp4"))",
                                                 R"(CacheResource("ads/a.mp4", "a", null))"}));
}

TEST(ZQIDFAManager, CompletesAtOnceAndNeverCountsAsAnsweredOnThisPlatform) {
  World world;
  int completed = 0;
  ZQCore::Events::CoreEvents::OnIDFACompleted.Add(&completed, [&] { ++completed; });
  ZQCore::IDFA::ZQIDFAManager idfa;
  idfa.Initialise(nullptr, nullptr, nullptr);
  EXPECT_EQ(completed, 1);

  ZQCore::SaveData::SaveDataManager saveData;
  saveData.Initialise(nullptr);
  saveData.SetBool(BucketCore::IDFA_HARD_ANSWERED, true);
  saveData.SetBool(BucketCore::IDFA_HARD_ACCEPTED, false);
  RegisterCore(&saveData, MakeDevice("GB"), nullptr, nullptr, &idfa);
  EXPECT_FALSE(Umbrella::Core().IsIDFAAnswered()) << "the hard prompt is not available here";
  EXPECT_FALSE(Umbrella::Core().IsIDFARejected());
  int finished = 0;
  Umbrella::Core().TryShowIDFASoftPopUp([&] { ++finished; });
  Umbrella::Core().TryShowIDFAHardPopUp(nullptr);
  EXPECT_EQ(finished, 1);
}

}  // namespace
}  // namespace CoreTest
