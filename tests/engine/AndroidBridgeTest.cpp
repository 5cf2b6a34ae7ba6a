// The Android class bridge stand-in: fakes per class and method, defaults, and the call record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TestWorld.h"
#include "engine/AndroidBridge.h"

namespace EngineTest {
namespace {

using Engine::AndroidClass;
using Engine::AndroidValue;
using Engine::Testing::World;
namespace AndroidBridge = Engine::AndroidBridge;

constexpr const char* LOCATION = "com.coreplugins.devicesettings.DeviceLocation";

TEST(AndroidBridge, FakesAnswerByClassAndMethodAndEveryCallIsRecorded) {
  World world;
  AndroidBridge::SetFake(LOCATION, "GetKeyboardLanguage", [](const std::vector<AndroidValue>& args) {
    return AndroidValue(std::string(std::get<int>(args.at(0)) == 0 ? "en_GB" : "fr_FR"));
  });
  AndroidBridge::SetFake(LOCATION, "GetNumKeyboards", [](const auto&) { return AndroidValue(2); });
  AndroidBridge::SetFake("other.Class", "GetNumKeyboards", [](const auto&) { return AndroidValue(9); });

  const AndroidClass location(LOCATION);
  EXPECT_EQ(location.CallStatic<int>("GetNumKeyboards"), 2);
  EXPECT_EQ(location.CallStatic<std::string>("GetKeyboardLanguage", 1), "fr_FR");
  // Unanswered: the type's default.
  EXPECT_EQ(location.CallStatic<std::string>("GetCountry"), "");
  EXPECT_FALSE(location.CallStatic<bool>("CheckWriteExternalPermission"));
  location.CallStatic<void>("RequestWriteExternalStoragePermission", "title", std::string("body"), "okay");

  const auto calls = AndroidBridge::Calls();
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[1].method, "GetKeyboardLanguage");
  EXPECT_EQ(calls[1].args, std::vector<AndroidValue>{1});
  const auto asks = AndroidBridge::Calls(LOCATION, "RequestWriteExternalStoragePermission");
  ASSERT_EQ(asks.size(), 1u);
  EXPECT_EQ(asks[0].className, LOCATION);
  EXPECT_EQ(asks[0].args, (std::vector<AndroidValue>{std::string("title"), std::string("body"), std::string("okay")}));
}

TEST(AndroidBridge, AnAnswerOfAnotherTypeIsTheDefaultAndAWarning) {
  World world;
  AndroidBridge::SetFake(LOCATION, "GetCountry", [](const auto&) { return AndroidValue(44); });
  EXPECT_EQ(AndroidClass(LOCATION).CallStatic<std::string>("GetCountry"), "");
  world.ExpectLog(Engine::Log::Level::Warning, "DeviceLocation.GetCountry answered another type");
}

TEST(AndroidBridge, FakesAndCallsOfAWorldGoWithIt) {
  {
    World world;
    AndroidBridge::SetFake(LOCATION, "GetCountry", [](const auto&) { return AndroidValue(std::string("GB")); });
    EXPECT_EQ(AndroidClass(LOCATION).CallStatic<std::string>("GetCountry"), "GB");
    AndroidBridge::SetFake(LOCATION, "GetLanguageCode", [](const auto&) { return AndroidValue(std::string("en")); });
    AndroidBridge::SetFake(LOCATION, "GetLanguageCode", nullptr);
    EXPECT_EQ(AndroidClass(LOCATION).CallStatic("GetLanguageCode"), AndroidValue());
  }
  World world;
  EXPECT_TRUE(AndroidBridge::Calls().empty());
  EXPECT_EQ(AndroidClass(LOCATION).CallStatic<std::string>("GetCountry"), "");
}

}  // namespace
}  // namespace EngineTest
