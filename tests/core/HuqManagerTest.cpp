// The location-data SDK manager: the once-per-run decision at the first settings update, the region
// and country list it compares, and the configured key that the start needs and never shows.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/TestWorld.h"
#include "core/UmbrellaFakes.h"
#include "core/device/DeviceSettingsManager.h"
#include "core/huq/HuqManager.h"
#include "core/huq/ZQHuqNativeWrapper.h"
#include "core/umbrella/Umbrella.h"
#include "engine/AndroidBridge.h"
#include "engine/GameObject.h"
#include "engine/LocationSdk.h"
#include "settings/CoreSettingsRecords.h"
#include "settings/GameSettings.h"
#include "settings/GameSettingsEvents.h"

namespace CoreTest {
namespace {

using Document = ZQGameSettings::GameSettings::GameSettings;
using Engine::Log::Level;
using ZQCore::Huq::HuqManager;
using ZQCore::Native::Huq::ZQHuqAndroidNative;
using ZQCore::Umbrella;
using ZQGameSettings::GameSettings::GameSettingsEvents;

// A dummy in the key's form, built so that no key is written out.
std::string WellFormedKey() {
  return std::string(8, 'a') + "-" + std::string(4, 'B') + "-" + std::string(4, '0') + "-" + std::string(4, '9') +
         "-" + std::string(12, 'f');
}

using RemoteSettings = FakeGameSettings;

// The device reports this region (none: no device settings object).
void DeviceRegion(std::optional<std::string> region) {
    ZQCore::Utils::DeviceSettingsManager* device = nullptr;
    if (region) {
      Engine::AndroidBridge::SetFake(ZQCore::Utils::AndroidDeviceSettings::DEVICE_LOCATION_CLASS, "GetCountry",
                                     [r = *region](const auto&) { return Engine::AndroidValue(r); });
      device = Engine::GameObject::Create("Device")->AddComponent<ZQCore::Utils::DeviceSettingsManager>();
    }
    Umbrella::InitialiseCoreUmbrella(nullptr, nullptr, nullptr, device, nullptr, nullptr, nullptr, nullptr, nullptr,
                                     nullptr);
}

void Settings(RemoteSettings& remote, std::vector<std::string> countries, bool on) {
  remote.document = std::make_shared<Document>();
  remote.document->huqSettings = std::make_shared<ZQGameSettings::GameSettings::HuqSettings>();
  remote.document->huqSettings->huqCountries = std::move(countries);
  remote.document->huqSettings->initialiseHuqSDK = on;
}

size_t Starts() { return Engine::LocationSdk::StartCalls().size(); }

class HuqManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    Umbrella::InitialiseGameSettingsUmbrella(&remote);
    ZQHuqAndroidNative::SetApiKey(WellFormedKey());
  }
  void Settings(std::vector<std::string> countries, bool on) { CoreTest::Settings(remote, std::move(countries), on); }

  RemoteSettings remote;
  Engine::Testing::World world;
};

TEST(HuqManager, StartsOnlyForAListedRegionWithTheSwitchOn) {
  struct Case {
    const char* name;
    std::optional<std::string> device;
    std::optional<std::string> backEnd;
    std::vector<std::string> countries;
    bool on;
    size_t starts;
  };
  const std::vector<Case> cases = {
      {"listed, on", "GB", std::nullopt, {"US", "GB"}, true, 1},
      {"listed, off", "GB", std::nullopt, {"GB"}, false, 0},
      {"not listed", "FR", std::nullopt, {"GB"}, true, 0},
      {"device region in lower case", "gb", std::nullopt, {"GB"}, true, 1},
      {"entry in lower case", "gb", std::nullopt, {"gb"}, true, 0},
      {"back-end country wins", "GB", "US", {"US"}, true, 1},
      {"back-end country hides the device's", "GB", "US", {"GB"}, true, 0},
      {"three-letter back-end country ignored", "GB", "USA", {"GB"}, true, 1},
      {"no region", std::nullopt, std::nullopt, {"GB"}, true, 0},
      {"empty list", "GB", std::nullopt, {}, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RemoteSettings remote;
    FakePlayerHandler player;
    Engine::Testing::World world;  // fresh statics: the start record, the hub, the key
    Umbrella::InitialiseGameSettingsUmbrella(&remote);
    ZQHuqAndroidNative::SetApiKey(WellFormedKey());
    DeviceRegion(c.device);
    if (c.backEnd) {
      player.countryCode = *c.backEnd;
      Umbrella::InitialiseServerUmbrella(nullptr, nullptr, &player);
    }
    Settings(remote, c.countries, c.on);
    HuqManager manager;
    GameSettingsEvents::SendGameSettingsUpdatedEvent();
    ASSERT_EQ(Starts(), c.starts);
    if (c.starts) {
      EXPECT_EQ(Engine::LocationSdk::StartCalls()[0].activity, Engine::AndroidBridge::CurrentActivity());
      EXPECT_TRUE(Engine::LocationSdk::StartCalls()[0].keyGiven);
    }
  }
}

TEST_F(HuqManagerTest, AMissingDocumentRecordOrListStartsNothing) {
  DeviceRegion("GB");
  for (int missing = 0; missing < 3; ++missing) {
    SCOPED_TRACE(missing);
    Settings({"GB"}, true);
    if (missing == 0) remote.document = nullptr;
    if (missing == 1) remote.document->huqSettings = nullptr;
    if (missing == 2) remote.document->huqSettings->huqCountries = std::nullopt;
    HuqManager manager;
    GameSettingsEvents::SendGameSettingsUpdatedEvent();
    EXPECT_EQ(Starts(), 0u);
  }
}

TEST_F(HuqManagerTest, DecidesOnceAtTheFirstUpdate) {
  DeviceRegion("GB");
  Settings({"GB"}, false);
  HuqManager manager;
  GameSettingsEvents::SendGameSettingsUpdatedEvent();
  Settings({"GB"}, true);
  GameSettingsEvents::SendGameSettingsUpdatedEvent();
  EXPECT_EQ(Starts(), 0u) << "switched on after the first update";
  EXPECT_TRUE(GameSettingsEvents::GameSettingsUpdated.empty());

  HuqManager second;
  GameSettingsEvents::SendGameSettingsUpdatedEvent();
  GameSettingsEvents::SendGameSettingsUpdatedEvent();
  EXPECT_EQ(Starts(), 1u) << "one start, however many updates follow";
}

TEST_F(HuqManagerTest, WithoutAWellFormedKeyNothingStartsAndTheKeyIsNeverLogged) {
  DeviceRegion("GB");
  Settings({"GB"}, true);
  const std::string malformed = "secret-" + std::string(29, 'z');  // 36 characters, not hexadecimal
  for (const std::string& key : {std::string(), malformed, WellFormedKey().substr(1), WellFormedKey() + "0"}) {
    SCOPED_TRACE(key);
    ZQHuqAndroidNative::SetApiKey(key);
    HuqManager manager;
    GameSettingsEvents::SendGameSettingsUpdatedEvent();
    EXPECT_EQ(Starts(), 0u);
  }
  EXPECT_TRUE(world.HasLog(Level::Warning, "no API key is configured"));
  EXPECT_TRUE(world.HasLog(Level::Warning, "API key is malformed"));
  for (const auto& line : world.logLines()) EXPECT_EQ(line.text.find("secret"), std::string::npos) << line.text;
}

TEST_F(HuqManagerTest, AFailedStartIsLoggedAndNotTriedAgain) {
  DeviceRegion("GB");
  Settings({"GB"}, true);
  Engine::LocationSdk::SetStartFailure("recorder refused");
  HuqManager manager;
  GameSettingsEvents::SendGameSettingsUpdatedEvent();
  GameSettingsEvents::SendGameSettingsUpdatedEvent();
  EXPECT_EQ(Starts(), 1u);
  EXPECT_TRUE(world.HasLog(Level::Warning, "failed to start: recorder refused"));
  for (const auto& line : world.logLines()) EXPECT_EQ(line.text.find(WellFormedKey()), std::string::npos);
}

TEST(HuqApiKey, TheFormIsEightFourFourFourTwelveHexadecimal) {
  EXPECT_TRUE(ZQHuqAndroidNative::IsWellFormedApiKey(WellFormedKey()));
  std::string dashless = WellFormedKey();
  dashless[8] = 'a';
  for (const std::string& key : {std::string(), std::string(36, 'a'), dashless, WellFormedKey().replace(0, 1, "g")}) {
    EXPECT_FALSE(ZQHuqAndroidNative::IsWellFormedApiKey(key)) << key;
  }
}

}  // namespace
}  // namespace CoreTest
