// The haptics manager over a recording device layer on a manual clock (pulses, pulsing, bursts and
// their strengths, real and scaled time, the switch and the taps), and the Android layer over the
// bridge.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analytics/PlayerInteractionSchema.h"
#include "common/TestWorld.h"
#include "core/UmbrellaFakes.h"
#include "core/haptics/HapticsBase.h"
#include "core/haptics/HapticsManager.h"
#include "core/savedata/Buckets.h"
#include "core/savedata/SaveDataManager.h"
#include "core/umbrella/Umbrella.h"
#include "engine/AndroidBridge.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/UiScene.h"

namespace CoreTest {
namespace {

using ZQAnalytics::Analytics::PlayerInteractionSchema;
using ZQCore::Umbrella;
using ZQHaptics::Haptics::HapticsAndroid;
using ZQHaptics::Haptics::HapticsBase;
using ZQHaptics::Haptics::HapticsManager;
using Type = HapticsManager::HapticType;
using Dir = HapticsManager::HapticIntensityDir;

struct Pulse {
  int type;
  double time;  // scaled seconds since the test began
};

class RecordingLayer : public HapticsBase {
 public:
  explicit RecordingLayer(std::vector<Pulse>& pulses) : pulses_(pulses) {}
  bool IsSupported() override { return true; }
  void Trigger(int type) override { pulses_.push_back({type, Engine::Time::unscaledTimeAsDouble()}); }

 private:
  std::vector<Pulse>& pulses_;
};

class Done : public Engine::Component {
 public:
  void Call() { ++calls; }
  int calls = 0;
};

class Interactions : public FakeAnalytics {
 public:
  void AddInstantEvent(Closed schema) override {
    auto* event = dynamic_cast<PlayerInteractionSchema*>(schema.get());
    ASSERT_TRUE(event);
    using Kinds = ZQAnalytics::Analytics::AnalyticParameterTypes;
    sent.push_back(event->GetDictValue<Kinds::AppActionContext, std::string>() + " " +
                   event->GetDictValue<Kinds::AppActionType, std::string>() + " " +
                   std::to_string(event->GetDictValue<Kinds::AppActionValue, int>()));
  }
  std::vector<std::string> sent;
};

class HapticsTest : public testing::Test {
 protected:
  void SetUp() override {
    saveData.Initialise(nullptr);
    Umbrella::InitialiseCoreUmbrella(&saveData, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                     nullptr);
    Umbrella::InitialiseAnalyticsUmbrella(&analytics);
    haptics = Engine::GameObject::Create("Haptics")->AddComponent<HapticsManager>();
    haptics->Initialise(std::make_unique<RecordingLayer>(pulses));
    Umbrella::InitialiseHapticsUmbrella(haptics);
    done = Engine::GameObject::Create("Done")->AddComponent<Done>();
  }

  std::vector<int> Types() const {
    std::vector<int> types;
    for (const Pulse& pulse : pulses) types.push_back(pulse.type);
    return types;
  }
  std::vector<double> Times() const {
    std::vector<double> times;
    for (const Pulse& pulse : pulses) times.push_back(pulse.time - start);
    return times;
  }

  ZQCore::SaveData::SaveDataManager saveData;
  Interactions analytics;
  std::vector<Pulse> pulses;
  Engine::Testing::World world;
  HapticsManager* haptics = nullptr;
  Done* done = nullptr;
  double start = 0;
};

TEST_F(HapticsTest, BurstsGradeTheirStrengthWithHalvesToEven) {
  struct Case {
    int count;
    Type type;
    Dir dir;
    std::vector<int> types;
  };
  const std::vector<Case> cases = {
      {5, Type::LIGHT, Dir::Ascending, {1, 2, 2, 2, 3}},
      {3, Type::LIGHT, Dir::Ascending, {1, 2, 3}},
      {4, Type::HEAVY, Dir::Descending, {3, 2, 2, 1}},
      {1, Type::LIGHT, Dir::Ascending, {1}},
      {3, Type::SUCCESS, Dir::Ascending, {5, 5, 5}},
      {3, Type::MEDIUM, Dir::Flat, {2, 2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " of " << static_cast<int>(c.type));
    pulses.clear();
    const int before = done->calls;
    haptics->TriggerBurst(c.count, 0.125f, c.type, c.dir, false, {done, &Done::Call});
    world.RunFor(0.125 * c.count - 0.0625);
    EXPECT_EQ(done->calls, before) << "called back only after the last spacing";
    world.RunFor(0.125);
    EXPECT_EQ(Types(), c.types);
    EXPECT_EQ(done->calls, before + 1);
  }
}

TEST_F(HapticsTest, PulsingComesEveryIntervalForTheDurationThenPausesForTheDelay) {
  start = Engine::Time::unscaledTimeAsDouble();
  haptics->TriggerForDuration(Type::LIGHT, 0, 0.2f, 0.5f, false, {});
  world.RunFor(0.78);
  // The 0.06 s waits end on the next 1/64 s frame: 0.0625 apart.
  EXPECT_EQ(Times(), (std::vector<double>{0, 0.0625, 0.125, 0.1875, 0.75}));
  haptics->StopContinuousHaptics();
  world.RunFor(1);
  EXPECT_EQ(pulses.size(), 5u);
}

TEST_F(HapticsTest, PulsingForATotalTimeStopsAndCallsBackWhileASecondRequestIsDropped) {
  Done* second = Engine::GameObject::Create("Second")->AddComponent<Done>();
  haptics->TriggerForDuration(Type::MEDIUM, 0.5f, 10, 0, false, {done, &Done::Call});
  haptics->TriggerForDuration(Type::HEAVY, 0.25f, 10, 0, false, {second, &Done::Call});
  world.RunFor(0.25);
  EXPECT_EQ(done->calls, 0);
  world.RunFor(0.5);
  EXPECT_EQ(done->calls, 1);
  EXPECT_EQ(second->calls, 0) << "dropped with its request";
  const size_t pulsed = pulses.size();
  EXPECT_EQ(std::vector<int>(pulsed, 2), Types()) << "only the first request pulses";
  world.RunFor(1);
  EXPECT_EQ(pulses.size(), pulsed) << "stopped after its total time";
  EXPECT_EQ(second->calls, 0);
}

TEST_F(HapticsTest, AtTimeScaleZeroOnlyRealTimeBurstsGoOnAndTheOlderBurstRunsOn) {
  Engine::Time::SetTimeScale(0);
  haptics->TriggerBurst(3, 0.125f, Type::LIGHT, true, {});
  haptics->TriggerBurst(3, 0.125f, Type::MEDIUM, false, {});  // remembered in place of the first
  world.RunFor(1);
  EXPECT_EQ(Types(), (std::vector<int>{1, 2, 1, 1})) << "the scaled burst waits after its first pulse";
  haptics->StopBurstHaptics();
  Engine::Time::SetTimeScale(1);
  world.RunFor(1);
  EXPECT_EQ(pulses.size(), 4u) << "the stop ended the remembered burst";
}

TEST_F(HapticsTest, TheSwitchIsStoredAndReportedAndSilencesEveryPulse) {
  haptics->SetHapticsEnable(false);
  EXPECT_FALSE(saveData.GetBool(ZQCore::SaveData::BucketHaptic::HAPTIC_ENABLED, true));
  haptics->Trigger(Type::HEAVY);
  haptics->TriggerBurst(2, 0.125f, Type::LIGHT, false, {});
  world.RunFor(0.5);
  EXPECT_TRUE(pulses.empty());
  haptics->SetHapticsEnable(true);
  haptics->Trigger(Type::HEAVY);
  EXPECT_EQ(Types(), std::vector<int>{3});
  EXPECT_EQ(analytics.sent, (std::vector<std::string>{"Haptics TOGGLED 0", "Haptics TOGGLED 1"}));

  HapticsManager* restarted = Engine::GameObject::Create("Again")->AddComponent<HapticsManager>();
  haptics->SetHapticsEnable(false);
  restarted->Initialise(std::make_unique<RecordingLayer>(pulses));
  EXPECT_FALSE(restarted->Enabled()) << "read back from save data";
}

TEST_F(HapticsTest, ATapOnASelectableControlPulsesUnlessSwitchedOffOrTagged) {
  struct Case {
    const char* name;
    bool enabled, autoTrigger, tagged, selectable;
    size_t pulses;
  };
  const std::vector<Case> cases = {
      {"a button", true, true, false, true, 1},
      {"switched off", false, true, false, true, 0},
      {"automatic triggering off", true, false, false, true, 0},
      {"tagged", true, true, true, true, 0},
      {"an image only", true, true, false, false, 0},
  };
  Engine::Canvas* canvas = EngineTest::MakeCanvas("Canvas");
  EngineTest::MakeEventSystem();
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pulses.clear();
    haptics->m_hapticsEnabled = c.enabled;
    haptics->SetAutoTriggerOnUIClicks(c.autoTrigger);
    Engine::GameObject* target = EngineTest::Box(canvas, c.name, x, 0, 100, 100)->gameObject();
    target->AddComponent<Engine::Image>();
    if (c.selectable) target->AddComponent<Engine::Button>();
    if (c.tagged) target->SetTag(HapticsManager::DONT_TRIGGER_TAG);
    EngineTest::Tap(world, x + 50, 50);
    EXPECT_EQ(pulses.size(), c.pulses);
    EXPECT_EQ(Types(), std::vector<int>(c.pulses, 0)) << "a SELECTION pulse";
    x += 150;
  }
}

TEST(HapticsAndroid, PerformsLongPressFeedbackOnThePlayerViewWhenMemoryAllows) {
  Engine::Testing::World world;
  Engine::AndroidBridge::SetFake("android.view.HapticFeedbackConstants", "LONG_PRESS",
                                 [](const auto&) { return Engine::AndroidValue(7); });
  HapticsAndroid android;
  android.Trigger(static_cast<int>(Type::SUCCESS));
  android.Trigger(static_cast<int>(Type::LIGHT));
  EXPECT_EQ(Engine::AndroidBridge::Calls("android.view.HapticFeedbackConstants", "LONG_PRESS").size(), 1u)
      << "read once";
  const auto feedback = Engine::AndroidBridge::Calls(Engine::AndroidBridge::PLAYER_VIEW_CLASS, "performHapticFeedback");
  ASSERT_EQ(feedback.size(), 2u);
  for (const auto& call : feedback) {
    EXPECT_EQ(call.objectId, Engine::AndroidBridge::PlayerView().id);
    EXPECT_EQ(call.args, (std::vector<Engine::AndroidValue>{7, 0})) << "the same feedback whatever the type";
  }

  for (auto [megabytes, supported] : {std::pair{1023, false}, std::pair{1024, true}}) {
    Engine::Application::SetSystemMemorySize(megabytes);
    EXPECT_EQ(android.IsSupported(), supported) << megabytes;
  }
}

TEST(HapticsAndroid, AnUnsupportedDeviceNeverPulsesButKeepsTheSwitch) {
  ZQCore::SaveData::SaveDataManager saveData;
  Interactions analytics;
  Engine::Testing::World world;
  saveData.Initialise(nullptr);
  Umbrella::InitialiseCoreUmbrella(&saveData, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   nullptr);
  Umbrella::InitialiseAnalyticsUmbrella(&analytics);
  Engine::Application::SetSystemMemorySize(1023);
  auto* haptics = Engine::GameObject::Create("Haptics")->AddComponent<HapticsManager>();
  haptics->Initialise();
  EXPECT_FALSE(haptics->Supported());
  haptics->Trigger(Type::HEAVY);
  EXPECT_TRUE(Engine::AndroidBridge::Calls(Engine::AndroidBridge::PLAYER_VIEW_CLASS, "performHapticFeedback").empty());
  haptics->SetHapticsEnable(false);
  EXPECT_FALSE(saveData.GetBool(ZQCore::SaveData::BucketHaptic::HAPTIC_ENABLED, true));
}

}  // namespace
}  // namespace CoreTest
