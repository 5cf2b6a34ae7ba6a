// Device settings: the language forms, keyboards, the advertising identifier with its waiting
// callers and its message, the system-language table, and failed plugin calls.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/TestWorld.h"
#include "core/device/DeviceSettings.h"
#include "core/device/DeviceSettingsManager.h"
#include "core/device/NativeReviewRequest.h"
#include "core/utils/CoroutineHelper.h"
#include "engine/AndroidBridge.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/PlatformMessages.h"

namespace CoreTest {
namespace {

using Engine::AndroidValue;
using Engine::Log::Level;
using Engine::Testing::World;
using ZQCore::Utils::AndroidDeviceSettings;
using ZQCore::Utils::DeviceSettings;
using ZQCore::Utils::DeviceSettingsManager;
using ZQCore::Utils::InstalledKeyboard;
namespace Bridge = Engine::AndroidBridge;

// Runs the device settings against fake plugin calls registered on AndroidBridge, so a test
// decides what the device answers or how it fails. The base DeviceSettings gives fixed answers,
// while the Android version asks the plugin and falls back to the base's answers when a call
// throws. The advertising identifier takes a longer path: a request is posted to the UI thread,
// the answer comes back as a platform message to the manager's scene object, and the waiting
// callbacks are then called. A fake must be in place before the call that needs it.
constexpr const char* DEVICE = AndroidDeviceSettings::DEVICE_LOCATION_CLASS;
constexpr const char* ADVERTISING = AndroidDeviceSettings::ADVERTISING_ID_CLASS;

// The fake ignores its arguments and gives the same value on each call. Calling this again for a
// method replaces the earlier answer, which the keyboard test relies on.
void Answer(const char* method, AndroidValue value) {
  Bridge::SetFake(DEVICE, method, [value](const auto&) { return value; });
}

// The advertising-id plugin as installed on a device: getInstance hands out the client, whose
// request is recorded.
void InstallAdvertisingClient() {
  // Created once and captured, so getInstance hands out the same client object each time.
  const Engine::AndroidObject client = Bridge::NewObject(ADVERTISING);
  Bridge::SetFake(ADVERTISING, "getInstance", [client](const auto&) { return AndroidValue(client); });
}

// The tag forms themselves are in CoreAccessTest.
TEST(DeviceSettings, TheLanguageCodeIsThePluginsTagInTheSdksForm) {
  World world;
  Answer("GetLanguageCode", std::string("zh-CN"));
  EXPECT_EQ(AndroidDeviceSettings().GetLanguageCode(), "zh_Hans");
  // The base class does not ask the plugin: it answers en_GB although the fake for zh-CN is still
  // installed.
  EXPECT_EQ(DeviceSettings().GetLanguageCode(), "en_GB");
}

TEST(DeviceSettings, SystemLanguageTable) {
  using Engine::SystemLanguage;
  // Languages without an entry of their own become en_GB. That includes plain Chinese, which does
  // not say whether the simplified or the traditional script is meant, while the two specific
  // values map to zh_Hans and zh_Hant.
  const std::pair<SystemLanguage, const char*> cases[] = {
      {SystemLanguage::Arabic, "ar"},     {SystemLanguage::Danish, "da"},   {SystemLanguage::Dutch, "nl"},
      {SystemLanguage::French, "fr"},     {SystemLanguage::German, "de"},   {SystemLanguage::Italian, "it"},
      {SystemLanguage::Japanese, "ja"},   {SystemLanguage::Korean, "ko"},   {SystemLanguage::Polish, "pl"},
      {SystemLanguage::Portuguese, "pt_BR"}, {SystemLanguage::Russian, "ru"}, {SystemLanguage::Spanish, "es"},
      {SystemLanguage::Swedish, "sv"},    {SystemLanguage::Turkish, "tr"},
      {SystemLanguage::ChineseSimplified, "zh_Hans"}, {SystemLanguage::ChineseTraditional, "zh_Hant"},
      {SystemLanguage::Chinese, "en_GB"}, {SystemLanguage::English, "en_GB"}, {SystemLanguage::Finnish, "en_GB"},
      {SystemLanguage::Unknown, "en_GB"},
  };
  World world;
  DeviceSettings settings;
  // Has to come before the loop, which changes the application's system language.
  EXPECT_EQ(settings.GetLanguageCodeFromSystemLanguage(), "en_GB") << "English unless set";
  for (const auto& [language, expected] : cases) {
    Engine::Application::SetSystemLanguage(language);
    EXPECT_EQ(settings.GetLanguageCodeFromSystemLanguage(), expected) << static_cast<int>(language);
  }
}

TEST(DeviceSettings, KeyboardsAreBuiltOnceFromThePlugin) {
  World world;
  // Five keyboards means indexes 0 to 4 are asked for. Only 0 and 4 give a usable language, so two
  // of the five remain.
  Answer("GetNumKeyboards", 5);
  Bridge::SetFake(DEVICE, "GetKeyboardLanguage", [](const std::vector<AndroidValue>& args) -> AndroidValue {
    switch (std::get<int>(args.at(0))) {
      case 0: return std::string("en_US");
      // An exception for one keyboard must cost only that keyboard; the ones after it are still
      // read.
      case 1: throw Engine::AndroidException("no such keyboard");
      case 2: return std::string();      // empty: skipped
      case 3: return std::string("xx_YY");  // no such culture: skipped
      default: return std::string("fr");
    }
  });
  AndroidDeviceSettings settings;
  // The plugin's underscore becomes a hyphen, en_US to en-US, and the display name is the
  // language's own name without its region.
  const std::vector<InstalledKeyboard> expected{{"en-US", "English"}, {"fr", "français"}};
  EXPECT_EQ(settings.GetKeyboards(), expected);
  world.ExpectLog(Level::Warning, "keyboard 1 skipped, the plugin call failed: no such keyboard");
  world.ExpectLog(Level::Warning, "keyboard 3 skipped, no culture xx-YY");

  // The plugin would now report a single keyboard, but the list built first is returned again, and
  // the call count below shows that the plugin was not asked a second time.
  Answer("GetNumKeyboards", 1);
  EXPECT_EQ(settings.GetKeyboards(), expected);
  EXPECT_EQ(Bridge::Calls(DEVICE, "GetNumKeyboards").size(), 1u);

  // A new settings object is needed for each count because the list is kept after the first call.
  // Zero or a negative count gives an empty list, unlike a failed call, which gives the base's one
  // English keyboard.
  for (int count : {0, -3}) {
    Answer("GetNumKeyboards", count);
    EXPECT_TRUE(AndroidDeviceSettings().GetKeyboards().empty()) << count;
  }
  EXPECT_EQ(DeviceSettings().GetKeyboards(), (std::vector<InstalledKeyboard>{{"en_GB", "English"}}));
}

TEST(DeviceSettings, AFailedPluginCallIsLoggedAndAnsweredAsTheBaseAnswers) {
  World world;
  for (const char* method : {"GetLanguageCode", "GetCountry", "CheckWriteExternalPermission", "GetNumKeyboards",
                             "RequestWriteExternalStoragePermission"}) {
    Bridge::SetFake(DEVICE, method, Bridge::Failing("plugin gone"));
  }
  Bridge::SetFake(ADVERTISING, "getInstance", Bridge::Failing("plugin gone"));
  std::vector<std::string> countries;
  DeviceSettings::RecievedCountryCode.Add(&countries, [&](const std::string& code) { countries.push_back(code); });

  AndroidDeviceSettings settings;
  EXPECT_EQ(settings.GetLanguageCode(), "en_GB");
  EXPECT_EQ(settings.GetRegion(), "");
  EXPECT_FALSE(settings.HasStoragePermission());
  EXPECT_EQ(settings.GetKeyboards(), (std::vector<InstalledKeyboard>{{"en_GB", "English"}}));
  settings.RequestProductLocale("product");
  // The country event is raised even when the plugin fails, with the base's GB, so listeners still
  // get an answer.
  EXPECT_EQ(countries, std::vector<std::string>{"GB"});
  settings.RequestStoragePermision("t", "b", "ok");
  bool answered = false;
  // False means the callback was not answered during the call. It stays in the waiting list, but
  // since getInstance threw, no request reached the UI thread.
  EXPECT_FALSE(settings.RunAdvertisingIdPlugin([&](const std::string&, bool) { answered = true; }));
  EXPECT_EQ(settings.waitingAdvertisingIdCallbacks(), 1u) << "it still waits for an answer";
  EXPECT_EQ(Bridge::PendingUiThreadTasks(), 0u);
  EXPECT_FALSE(answered);
  // The log names the settings operation and not the plugin method: the failing GetCountry shows
  // up under both GetRegion and RequestProductLocale.
  for (const char* operation : {"GetLanguageCode", "GetRegion", "HasStoragePermission", "GetKeyboards",
                                "RequestProductLocale", "RequestStoragePermision", "RunAdvertisingIdPlugin"}) {
    world.ExpectLog(Level::Warning, std::string("DeviceSettings.") + operation + ": the plugin call failed: plugin gone");
  }
}

TEST(DeviceSettings, ThePluginAnswersCountryAndPermission) {
  World world;
  Answer("GetCountry", std::string("FR"));
  Answer("CheckWriteExternalPermission", true);
  std::vector<std::string> countries;
  DeviceSettings::RecievedCountryCode.Add(&countries, [&](const std::string& code) { countries.push_back(code); });
  AndroidDeviceSettings settings;
  // The argument does not affect the result: the country comes from the plugin's GetCountry, the
  // same call that GetRegion uses.
  settings.RequestProductLocale("ignored");
  EXPECT_EQ(countries, std::vector<std::string>{"FR"});
  EXPECT_EQ(settings.GetRegion(), "FR");
  EXPECT_TRUE(settings.HasStoragePermission());
  settings.RequestStoragePermision("title", "body", "okay");
  const auto asks = Bridge::Calls(DEVICE, "RequestWriteExternalStoragePermission");
  ASSERT_EQ(asks.size(), 1u);
  // The three texts must reach the plugin in this order: title, body, button.
  EXPECT_EQ(asks[0].args, (std::vector<AndroidValue>{std::string("title"), std::string("body"), std::string("okay")}));
}

// Through the manager's scene object, as the plugin answers.
class AdvertisingId : public testing::Test {
 protected:
  using AdvertisingIdCallback = ZQCore::Utils::AdvertisingIdCallback;

  // The object must carry OBJECT_NAME, because platform messages are addressed by object name.
  void SetUp() override {
    InstallAdvertisingClient();
    manager = Engine::GameObject::Create(DeviceSettingsManager::OBJECT_NAME)->AddComponent<DeviceSettingsManager>();
  }
  DeviceSettings& settings() { return *manager->Settings(); }
  // Goes through SendMessage with the object and handler names, so the routing is tested together
  // with the parsing of the result.
  void Deliver(const std::string& result) {
    EXPECT_EQ(Engine::PlatformMessages::SendMessage(DeviceSettingsManager::OBJECT_NAME, "_OnAdvertisingIDReceived",
                                                    result),
              1);
  }
  // Builds a callback that writes one line, such as "first AB-12 on". It holds a copy of the name
  // but points back to the fixture, so it must not be called once the fixture is gone.
  AdvertisingIdCallback Record(const std::string& who) {
    return [this, who](const std::string& id, bool tracking) {
      heard.push_back(who + " " + id + (tracking ? " on" : " off"));
    };
  }
  World world;
  DeviceSettingsManager* manager = nullptr;
  std::vector<std::string> heard;
};

TEST_F(AdvertisingId, WaitingCallersAreAnsweredOnceInOrderThenLaterOnesAtOnce) {
  EXPECT_FALSE(settings().RunAdvertisingIdPlugin(Record("first")));
  EXPECT_FALSE(settings().RunAdvertisingIdPlugin(Record("second")));
  // Each ask posts a request to the UI thread, which runs at the next frame.
  EXPECT_TRUE(Bridge::Calls(ADVERTISING, "methodName").empty());
  // Requests are not merged: two callers leave two tasks, and the step below turns them into two
  // plugin calls.
  EXPECT_EQ(Bridge::PendingUiThreadTasks(), 2u);
  world.Step();
  const auto requests = Bridge::Calls(ADVERTISING, "methodName");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_NE(requests[0].objectId, 0);
  EXPECT_EQ(requests[0].args, std::vector<AndroidValue>{Bridge::CurrentActivity()});

  // The text before the tilde is the identifier and the text after it the tracking flag, read
  // without regard to case. One answer serves both waiting callers, in the order they asked.
  Deliver("AB-12~True");
  EXPECT_EQ(heard, (std::vector<std::string>{"first AB-12 on", "second AB-12 on"}));
  // True means the callback has already run inside this call, with the stored identifier.
  EXPECT_TRUE(settings().RunAdvertisingIdPlugin(Record("third")));
  EXPECT_EQ(heard.back(), "third AB-12 on");
  EXPECT_EQ(heard.size(), 3u);
  EXPECT_EQ(Bridge::PendingUiThreadTasks(), 0u) << "a known identifier asks the plugin no more";

  // A late answer still replaces what is stored, and calls no one.
  Deliver("CD-34~false");
  EXPECT_EQ(settings().advertisingId(), "CD-34");
  EXPECT_FALSE(settings().isTrackingAllowed());
  EXPECT_EQ(heard.size(), 3u);
}

TEST_F(AdvertisingId, MessageForms) {
  struct Case {
    const char* result;
    bool accepted;
    const char* id;
    bool tracking;
  };
  // Only the first two parts count, so "a~true~x" gives a and true. Without a tilde, or with a
  // flag that is neither true nor false, the message is refused: nothing is stored and the caller
  // goes on waiting.
  const Case cases[] = {
      {"id~true", true, "id", true},      {"id~FALSE", true, "id", false}, {"a~true~x", true, "a", true},
      {"AB-12", false, "", false},         {"AB-12~maybe", false, "", false}, {"AB-12~", false, "", false},
      {"~True", true, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    // This also forgets the identifier that an accepted case stored; otherwise the request below
    // would be answered at once and return true.
    settings().SetAdvertisingInfo("", false);  // answers what an earlier case left waiting
    // Must follow the reset, which can itself call a leftover waiter and so add a line to the
    // list.
    heard.clear();
    ASSERT_FALSE(settings().RunAdvertisingIdPlugin(Record("waiter")));
    Deliver(c.result);
    EXPECT_EQ(settings().advertisingId(), c.id);
    EXPECT_EQ(settings().isTrackingAllowed(), c.tracking);
    EXPECT_EQ(settings().waitingAdvertisingIdCallbacks(), c.accepted ? 0u : 1u);
    EXPECT_EQ(heard.size(), c.accepted ? 1u : 0u);
  }
  world.ExpectLog(Level::Warning, "advertising-id answer that is not");
  // An empty identifier answered its waiters but stays unknown: the next caller waits.
  EXPECT_FALSE(settings().RunAdvertisingIdPlugin(Record("later")));
}

TEST(DeviceSettingsManager, MessagesRaiseTheCountryEvent) {
  World world;
  Engine::GameObject::Create(DeviceSettingsManager::OBJECT_NAME)->AddComponent<DeviceSettingsManager>();
  std::vector<std::string> countries;
  DeviceSettings::RecievedCountryCode.Add(&countries, [&](const std::string& code) { countries.push_back(code); });
  Engine::PlatformMessages::SendMessage(DeviceSettingsManager::OBJECT_NAME, "_OnProductLocaleFetched", "DE");
  // The message is delivered, but it must not raise the country event: the list below holds only
  // DE.
  EXPECT_EQ(Engine::PlatformMessages::SendMessage(DeviceSettingsManager::OBJECT_NAME, "_OnIDFAReceived", "x"), 1);
  EXPECT_EQ(countries, std::vector<std::string>{"DE"});
}

TEST(NativeReviewRequest, WaitsOneFrameAndCallsNeitherCallback) {
  World world;
  int calls = 0;
  // The same counter serves as both callbacks, so a call to either one would show.
  const auto count = [&calls] { ++calls; };
  const Engine::RoutineHandle review =
      ZQCore::Utils::CoroutineHelper::Instance()->Run(ZQCore::Utils::NativeReviewRequest::RequestReview(count, count));
  // The routine must still be running before the step and be finished after it, which pins the
  // wait to a single frame.
  EXPECT_TRUE(review.running());
  world.Step();
  EXPECT_FALSE(review.running());
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace CoreTest
