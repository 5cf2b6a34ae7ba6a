// The Android class bridge stand-in: fakes per class and method, defaults, and the call record.
#include <gtest/gtest.h>

#include <stdexcept>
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

// Fakes are looked up by class and method name together, so the tests register and call with this
// same string.
constexpr const char* LOCATION = "com.coreplugins.devicesettings.DeviceLocation";

TEST(AndroidBridge, FakesAnswerByClassAndMethodAndEveryCallIsRecorded) {
  World world;
  // The answer depends on the argument, which shows that arguments reach the fake: 0 gives en_GB
  // and the 1 passed below gives fr_FR.
  AndroidBridge::SetFake(LOCATION, "GetKeyboardLanguage", [](const std::vector<AndroidValue>& args) {
    return AndroidValue(std::string(std::get<int>(args.at(0)) == 0 ? "en_GB" : "fr_FR"));
  });
  AndroidBridge::SetFake(LOCATION, "GetNumKeyboards", [](const auto&) { return AndroidValue(2); });
  // The same method name on another class. If the lookup went by method alone, the 9 would replace
  // the 2 expected below.
  AndroidBridge::SetFake("other.Class", "GetNumKeyboards", [](const auto&) { return AndroidValue(9); });

  const AndroidClass location(LOCATION);
  EXPECT_EQ(location.CallStatic<int>("GetNumKeyboards"), 2);
  EXPECT_EQ(location.CallStatic<std::string>("GetKeyboardLanguage", 1), "fr_FR");
  // Unanswered: the type's default.
  EXPECT_EQ(location.CallStatic<std::string>("GetCountry"), "");
  EXPECT_FALSE(location.CallStatic<bool>("CheckWriteExternalPermission"));
  // Passes both literals and a std::string; the record checked at the end holds the three as
  // std::string values.
  location.CallStatic<void>("RequestWriteExternalStoragePermission", "title", std::string("body"), "okay");

  const auto calls = AndroidBridge::Calls();
  // Two answered calls and three unanswered ones: having no fake does not keep a call out of the
  // record, and entries stand in call order.
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[1].method, "GetKeyboardLanguage");
  EXPECT_EQ(calls[1].args, std::vector<AndroidValue>{1});
  const auto asks = AndroidBridge::Calls(LOCATION, "RequestWriteExternalStoragePermission");
  ASSERT_EQ(asks.size(), 1u);
  EXPECT_EQ(asks[0].className, LOCATION);
  EXPECT_EQ(asks[0].args, (std::vector<AndroidValue>{std::string("title"), std::string("body"), std::string("okay")}));
}

// The fake returns an int where the caller wants a string. The caller gets an empty string and the
// log a warning, with no exception raised.
TEST(AndroidBridge, AnAnswerOfAnotherTypeIsTheDefaultAndAWarning) {
  World world;
  AndroidBridge::SetFake(LOCATION, "GetCountry", [](const auto&) { return AndroidValue(44); });
  EXPECT_EQ(AndroidClass(LOCATION).CallStatic<std::string>("GetCountry"), "");
  // The message shortens the class to its last part, without the package.
  world.ExpectLog(Engine::Log::Level::Warning, "DeviceLocation.GetCountry answered another type");
}

TEST(AndroidBridge, FakesAndCallsOfAWorldGoWithIt) {
  {
    World world;
    AndroidBridge::SetFake(LOCATION, "GetCountry", [](const auto&) { return AndroidValue(std::string("GB")); });
    EXPECT_EQ(AndroidClass(LOCATION).CallStatic<std::string>("GetCountry"), "GB");
    AndroidBridge::SetFake(LOCATION, "GetLanguageCode", [](const auto&) { return AndroidValue(std::string("en")); });
    // Setting a null fake takes the earlier one away. The untyped call then returns an empty
    // AndroidValue instead of "en".
    AndroidBridge::SetFake(LOCATION, "GetLanguageCode", nullptr);
    EXPECT_EQ(AndroidClass(LOCATION).CallStatic("GetLanguageCode"), AndroidValue());
  }
  // The first world ended with its block, so this one must start with no recorded calls and
  // without the "GB" answer.
  World world;
  EXPECT_TRUE(AndroidBridge::Calls().empty());
  EXPECT_EQ(AndroidClass(LOCATION).CallStatic<std::string>("GetCountry"), "");
}

TEST(AndroidBridge, PluginObjectsAnswerTheirInstanceMethodsAndAreRecordedApart) {
  World world;
  constexpr const char* CLIENT = "com.coreplugins.advertisingid.AdvertisingIdClientInfo";
  const Engine::AndroidObject client = AndroidBridge::NewObject(CLIENT);
  // The lambda keeps its own copy of the object handle, so getInstance hands back an equal one.
  AndroidBridge::SetFake(CLIENT, "getInstance", [client](const auto&) { return AndroidValue(client); });
  // The first argument is the activity passed by the caller, not the object the method is called
  // on. Returning its class name proves that an object argument arrives whole.
  AndroidBridge::SetInstanceFake(CLIENT, "methodName", [](const std::vector<AndroidValue>& args) {
    return AndroidValue(std::get<Engine::AndroidObject>(args.at(0)).className);
  });

  const auto got = AndroidClass(CLIENT).CallStatic<Engine::AndroidObject>("getInstance");
  EXPECT_EQ(got, client);
  const Engine::AndroidObject activity = AndroidBridge::CurrentActivity();
  EXPECT_EQ(activity, AndroidBridge::CurrentActivity()) << "one activity for the run";
  EXPECT_EQ(Engine::AndroidInstance(got).Call<std::string>("methodName", activity), AndroidBridge::ACTIVITY_CLASS);
  // A static method of the same name is another method.
  EXPECT_EQ(AndroidClass(CLIENT).CallStatic("methodName"), AndroidValue());

  const auto calls = AndroidBridge::Calls(CLIENT, "methodName");
  // The filter by class and method returns the instance call and the static call together. The
  // object id tells them apart: the client's id for the first, 0 for the static one.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].objectId, client.id);
  EXPECT_EQ(calls[1].objectId, 0);
}

TEST(AndroidBridge, AFailingFakeRaisesItsErrorToTheCaller) {
  World world;
  AndroidBridge::SetFake(LOCATION, "GetCountry", AndroidBridge::Failing("no country"));
  try {
    AndroidClass(LOCATION).CallStatic<std::string>("GetCountry");
    // Reached only when the call returns normally, so a fake that fails to raise cannot let the
    // test pass unnoticed.
    ADD_FAILURE() << "no error raised";
  } catch (const Engine::AndroidException& error) {
    EXPECT_STREQ(error.what(), "no country");
  }
  EXPECT_EQ(AndroidBridge::Calls(LOCATION, "GetCountry").size(), 1u) << "a failed call is recorded too";
}

TEST(AndroidBridge, UiThreadTasksRunOnTheMainThreadAtTheNextFrameInOrder) {
  // Declared outside the worlds because the tasks write to it by reference and it is read again
  // after the first world has gone.
  std::vector<std::string> ran;
  {
    World world;
    // The task posts another one while the queue is being run. That one has to wait for the
    // following frame, so a task that keeps posting itself cannot hold up a frame for ever.
    AndroidBridge::RunOnUiThread([&] {
      ran.push_back("first");
      AndroidBridge::RunOnUiThread([&] { ran.push_back("posted while running"); });
    });
    // Placed between two good tasks to show that an exception is logged and does not stop the one
    // behind it.
    AndroidBridge::RunOnUiThread([] { throw std::runtime_error("task failed"); });
    AndroidBridge::RunOnUiThread([&] { ran.push_back("after the failure"); });
    // Posting does not run a task on the spot, even from the main thread.
    EXPECT_TRUE(ran.empty());
    world.Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "after the failure"}));
    world.ExpectLog(Engine::Log::Level::Error, "Android UI-thread task threw: task failed");
    world.Step();
    EXPECT_EQ(ran.back(), "posted while running");
    // No frame follows in this world, so the task is still queued when the world ends. It must not
    // run in the next world's first step.
    AndroidBridge::RunOnUiThread([&] { ran.push_back("never"); });
  }
  World world;
  EXPECT_EQ(AndroidBridge::PendingUiThreadTasks(), 0u) << "queued tasks go with their world";
  world.Step();
  EXPECT_EQ(ran.back(), "posted while running");
}

}  // namespace
}  // namespace EngineTest
