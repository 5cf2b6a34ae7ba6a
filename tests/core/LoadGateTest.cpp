// The splash screen, the load gate with its settings wait, the input controller and the network
// play check, on the test world's clock with stepped scene loads.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/AnalyticsManager.h"
#include "analytics/GameLoadedSchema.h"
#include "analytics/UseStatsManager.h"
#include "ads/AdEvents.h"
#include "common/TestWorld.h"
#include "core/events/CoreEvents.h"
#include "core/events/EventsQueue.h"
#include "core/input/ZQInputController.h"
#include "core/interface/CoreInputInterface.h"
#include "core/interface/CoreUIInterface.h"
#include "core/loading/SplashScreenInterface.h"
#include "core/loading/SplashScreenUI.h"
#include "core/loading/ZQLoadEvents.h"
#include "core/loading/ZQLoadGameSettings.h"
#include "core/loading/ZQLoadManager.h"
#include "core/loading/ZQLoadScreen.h"
#include "core/network/NetworkSettingsManager.h"
#include "core/services/IGameSettingsManager.h"
#include "core/services/IUseStatsManager.h"
#include "core/ui/CoreUI.h"
#include "core/ui/PopUpForceConnection.h"
#include "core/ui/QuorvoCanvas.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Application.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scenes.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "frontend/GameCoreInterface.h"
#include "settings/GameSettings.h"
#include "settings/GameSettingsEvents.h"

namespace LoadGateTests {

using Engine::Testing::World;
using ZQAnalytics::Analytics::GameLoadedSchema;
using ZQGameCore::LoadGame::ZQLoadEvents;
using ZQGameCore::LoadGame::ZQLoadGameSettings;
using ZQGameCore::LoadGame::ZQLoadManager;
using SettingsEvents = ZQGameSettings::GameSettings::GameSettingsEvents;
using GameSettingsDocument = ZQGameSettings::GameSettings::GameSettings;

// These names are only keys. SetUp registers a factory under each and puts some of them in the
// fields of the code under test, so both sides have to use the same constant.
constexpr const char* LOADING_SCREEN = "Test/LoadingScreen";
constexpr const char* SPLASH = "Test/Splash";
constexpr const char* BLOCKING_POPUP = "Test/BlockingPopup";
constexpr const char* OTHER_POPUP = "Test/OtherPopup";
constexpr const char* FORCE_CONNECTION = "Test/ForceConnection";

// The real manager's defaults, with the counts the gate reads set by the test.
class Stats : public ZQCore::Stats::UseStatsManager {
 public:
  // Loading and pausing do nothing here, so the counts change only when a test sets them.
  void Initialise(ZQCore::SaveData::SaveDataManager*) override {}
  void DoOnApplicationPause(bool) override {}
  void DoOnApplicationPauseCompleted(bool) override {}
  int GetNumberOfBoots() const override { return boots; }
  int GetTotalNumberOfPlays() const override { return plays; }
  int GetNumberOfSessions() const override { return sessions; }
  // One boot means a first boot, which has the longer settings wait; tests of the later boots
  // raise the number.
  int boots = 1, plays = 0, sessions = 0;
};

// Hands out one shared document that tests edit in place, even after start-up, and counts how
// often it is asked for. A test can thus prove that the settings were not consulted.
class Settings : public ZQCore::Services::IGameSettingsManager {
 public:
  void Initialise(IDelegate*) override {}
  void DoOnApplicationPause(bool) override {}
  std::shared_ptr<GameSettingsDocument> GetGameSettings() override {
    ++reads;
    return document;
  }
  std::shared_ptr<GameSettingsDocument> document = std::make_shared<GameSettingsDocument>();
  int reads = 0;
};

class Analytics : public ZQAnalytics::Analytics::AnalyticsManager {
 public:
  void AddInstantEvent(Closed schema) override {
    // Events of other schemas fail the cast and are dropped. The local loaded hides the member of
    // the same name, which is why the member is reached through this.
    if (auto loaded = std::dynamic_pointer_cast<GameLoadedSchema>(schema)) this->loaded.push_back(loaded->GetDictValue<ZQAnalytics::Analytics::AnalyticParameterTypes::GameSettingsReceived, bool>());
  }
  std::vector<bool> loaded;  // settings received, per game_loaded event
};

// Neither adds anything to the base. What matters is the path each is registered under, since the
// input tests list only the first as blocking.
class BlockingPopup : public ZQCore::PopUpBase {};
class OtherPopup : public ZQCore::PopUpBase {};

// The factory makes a new object each time it runs instead of handing out a shared one, as the
// input tests open two popups from one path.
template <class T>
void RegisterPopup(const char* path) {
  Engine::Templates::Register<T>(path, [] {
    Engine::GameObject* root = Engine::GameObject::Create("Popup");
    root->AddComponent<T>();
    return root;
  });
}

class LoadGateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test begins offline, so the tests of the play check have to switch only when they want
    // a connection.
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::NotReachable);
    canvas = Engine::GameObject::Create("Canvas");
    canvas->AddComponent<Engine::Canvas>();
    canvas->transform()->SetParent(Engine::GameObject::Create("UI")->transform(), false);
    coreUIInterface = Engine::GameObject::Create("CoreUI")->AddComponent<ZQCore::Interface::CoreUIInterface>();
    coreUIInterface->m_canvas = canvas;
    // The splash changes to MainScene while this object is in use: the canvas is set through it
    // after the load.
    Engine::Object::DontDestroyOnLoad(coreUIInterface);  // on the start-up object, as in the game
    coreUIInterface->m_forceConnectionPopUpTemplate = FORCE_CONNECTION;
    coreUI.Initialise(coreUIInterface);
    network.Initialise(coreUIInterface);
    gameCore = Engine::GameObject::Create("GameCore")->AddComponent<ZQGameCore::GameCoreInterface>();
    gameCore->m_loadingScreenTemplate = LOADING_SCREEN;
    Engine::Templates::Register<ZQGameCore::LoadGame::ZQLoadScreen>(LOADING_SCREEN, [] {
      Engine::GameObject* root = Engine::GameObject::Create("LoadingScreen");
      root->AddComponent<ZQGameCore::LoadGame::ZQLoadScreen>();
      return root;
    });
    Engine::Templates::Register<ZQCore::SplashScreenUI>(SPLASH, [] {
      Engine::GameObject* root = Engine::GameObject::Create("Splash");
      auto* splash = root->AddComponent<ZQCore::SplashScreenUI>();
      // The factory sets by hand the fields the splash works with: an image below the root as the
      // logo, and a straight curve from 0 to 1.
      splash->m_logo = Engine::GameObject::Create("Logo")->AddComponent<Engine::Image>();
      splash->m_logo->gameObject()->transform()->SetParent(root->transform(), false);
      splash->m_curve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
      return root;
    });
    RegisterPopup<BlockingPopup>(BLOCKING_POPUP);
    RegisterPopup<OtherPopup>(OTHER_POPUP);
    Engine::Templates::Register<ZQCore::PopUpForceConnection>(FORCE_CONNECTION, [] {
      Engine::GameObject* root = Engine::GameObject::Create("ForceConnection");
      root->AddComponent<ZQCore::PopUpForceConnection>();
      return root;
    });
    // The builder runs when the scene is loaded, not here. It reads mainSceneOverridesCanvas
    // through this at that moment, so a test can still change the flag after SetUp.
    Engine::Scenes::Register("MainScene", [this] {
      Engine::GameObject* object = Engine::GameObject::Create("MainCanvas");
      auto* quorvo = object->AddComponent<ZQCore::QuorvoCanvas>();
      quorvo->m_canvas = object->AddComponent<Engine::Canvas>();
      quorvo->m_overrideCanvas = mainSceneOverridesCanvas;
    });
    // The listeners record and do not judge: completed gets one entry per event, so its size
    // reveals a repeated one and its value the argument that came with it.
    ZQCore::Events::CoreEvents::OnSplashScreenCompleted.Add(this, [this](bool fromSplash) { completed.push_back(fromSplash); });
    ZQLoadEvents::LoadScreenClosedEvent.Add(this, [this] { ++screenClosed; });
  }

  // The facade entries the gate reads; start-up's order: core, game core, settings, analytics.
  void Register(bool withStats = true, bool withSettings = true) {
    // Without statistics the facade gets a null entry, and without settings their umbrella is not
    // initialised at all. The two options let a test see how the wait copes with each gap.
    ZQCore::Umbrella::InitialiseCoreUmbrella(nullptr, &queue, withStats ? &stats : nullptr, nullptr, nullptr, &coreUI,
                                             &network, nullptr, nullptr, nullptr);
    ZQCore::Umbrella::InitialiseGameCoreUmbrella(&gate, nullptr, nullptr);
    if (withSettings) ZQCore::Umbrella::InitialiseGameSettingsUmbrella(&settings);
    ZQCore::Umbrella::InitialiseAnalyticsUmbrella(&analytics);
  }
  // The path of the loading screen comes from gameCore, so a test that wants no screen has to
  // clear it before this call.
  void OpenGate() { gate.Initialise(gameCore, canvas); }
  // The wait is a component of the loading screen and goes with it. Once the gate has closed the
  // result is null, so a test may use it only while the screen is up.
  ZQLoadGameSettings* Wait() {
    Engine::GameObject* screen = gate.LoadScreen();
    return screen ? screen->GetComponent<ZQLoadGameSettings>() : nullptr;
  }
  // Puts a new record into the document; while there is none, the wait uses its default. The value
  // is in milliseconds and applies from the second boot on: 4000 makes a third boot wait 4
  // seconds.
  void SetTimeout(int64_t ms) {
    settings.document->gameCoreSettings = std::make_shared<ZQGameSettings::GameSettings::GameCoreSettings>();
    settings.document->gameCoreSettings->timeoutOnSubsequentBoots = ms;
  }
  ZQCore::SplashScreenInterface* StartSplash(bool waitForCanvasOverride = true) {
    auto* splash = Engine::GameObject::Create("Bootstrap")->AddComponent<ZQCore::SplashScreenInterface>();
    // The object starts the load of MainScene and has to survive it, since it still has to report
    // completion afterwards.
    Engine::Object::DontDestroyOnLoad(splash->gameObject());
    splash->m_splashScreenTemplate = SPLASH;
    splash->m_waitForCanvasOverride = waitForCanvasOverride;
    splash->Initialise();
    return splash;
  }
  bool ActivationAllowed(ZQCore::SplashScreenInterface* splash) {
    // The order matters: the operation is looked at only once a load is under way, and before that
    // the answer is simply false.
    return splash->SceneIsLoading() && splash->AsyncOperation().allowSceneActivation();
  }

  // The managers outlive the world, whose teardown resets the facade and destroys what they hold.
  ZQCore::CoreUI coreUI;
  ZQCore::Network::NetworkSettingsManager network;
  ZQCore::EventsQueue queue;
  Stats stats;
  Settings settings;
  Analytics analytics;
  ZQLoadManager gate;
  std::vector<bool> completed;
  int screenClosed = 0;
  bool mainSceneOverridesCanvas = true;
  // Members are destroyed in reverse order of declaration, so the world goes first. Moved above
  // the managers, it would outlive them, and its teardown would run with their storage already
  // gone.
  World world;

  // These point to objects that belong to the world. SetUp fills them in for each test, and
  // nothing here deletes them.
  Engine::GameObject* canvas = nullptr;
  ZQCore::Interface::CoreUIInterface* coreUIInterface = nullptr;
  ZQGameCore::GameCoreInterface* gameCore = nullptr;
};

// --- The gate ---

TEST_F(LoadGateTest, TheGateCountsEachParticipantOnceAndClosesOnTheLastUnregistration) {
  Register();
  OpenGate();
  ASSERT_NE(gate.LoadScreen(), nullptr);
  EXPECT_EQ(gate.LoadScreen()->transform()->parent(), canvas->transform());
  // The two integers serve only as addresses, because the gate tells its participants apart by
  // pointer.
  int a = 0, b = 0;
  // No frame has run yet, so the settings wait on the screen has not joined and the two integers
  // are the only participants.
  gate.AddObject(&a);
  // Adding the same pointer again must not count, or a would still be pending after its single
  // unregistration and the screen would never close here.
  gate.AddObject(&a);
  gate.AddObject(&b);
  gate.UnregisterObject(&a);
  EXPECT_NE(gate.LoadScreen(), nullptr) << "b is still busy";
  EXPECT_EQ(screenClosed, 0);
  gate.UnregisterObject(&b);
  EXPECT_EQ(gate.LoadScreen(), nullptr);
  EXPECT_EQ(screenClosed, 1);
  gate.UnregisterObject(&b);
  EXPECT_EQ(screenClosed, 2) << "an unknown object with the list empty closes again";
}

TEST_F(LoadGateTest, WithoutATemplateThereIsNoScreenNoWaitAndNoGameLoaded) {
  Register();
  gameCore->m_loadingScreenTemplate.clear();
  OpenGate();
  // Three seconds are longer than the 2.5 of a first boot. A wait running somewhere without a
  // screen would have sent its event by then.
  world.RunFor(3);
  EXPECT_EQ(gate.LoadScreen(), nullptr);
  EXPECT_EQ(analytics.loaded, std::vector<bool>{});
  EXPECT_EQ(screenClosed, 0);
}

// --- The settings wait ---

TEST_F(LoadGateTest, TheWaitFollowsTheBootCountAndTheSetting) {
  // A first boot waits 2.5 seconds whatever the setting says. Later boots wait the set time, or
  // one second when there is no record.
  const struct {
    int boots;
    int64_t timeoutMs;  // 0: no record
    float seconds;
  } cases[] = {{1, 0, 2.5f}, {2, 0, 1.0f}, {3, 0, 1.0f}, {3, 4000, 4.0f}, {1, 4000, 2.5f}};
  Register();
  for (const auto& c : cases) {
    stats.boots = c.boots;
    settings.document->gameCoreSettings = nullptr;
    if (c.timeoutMs) SetTimeout(c.timeoutMs);
    // The wait is placed on a bare object and not reached through the gate, so each case gets a
    // fresh one that reads the boot count and the setting just made.
    Engine::GameObject* screen = Engine::GameObject::Create("Screen");
    auto* wait = screen->AddComponent<ZQLoadGameSettings>();
    world.Step();  // starts, then counts its first frame
    // One frame has already been taken off, so it is added back before the comparison. On a first
    // boot the wait reads 2.5 seconds less one frame at this point.
    EXPECT_FLOAT_EQ(wait->TimeRemaining() + static_cast<float>(World::FRAME), c.seconds)
        << "boot " << c.boots << ", setting " << c.timeoutMs;
    Engine::Object::Destroy(screen);
    // A frame lets the destroyed wait go before the next case changes the counts.
    world.Step();
  }
}

TEST_F(LoadGateTest, ALongFrameCountsAThirtiethOfASecond) {
  Register();
  OpenGate();
  world.Step();
  const float before = Wait()->TimeRemaining();
  // A frame of a full second may take only a thirtieth off the countdown. A stall while loading
  // therefore does not use up the time left for the settings to arrive.
  world.Step(1.0);
  EXPECT_NEAR(before - Wait()->TimeRemaining(), 1.0f / 30, 1e-6);
}

TEST_F(LoadGateTest, FirstBootWithoutSettingsReportsFalseOnceAfterTwoAndAHalfSecondsAndStampsTheStart) {
  Register();
  OpenGate();
  int ranOut = 0;
  ZQLoadGameSettings::OnTimerRunOut.Add(this, [&ranOut] { ++ranOut; });
  // -1 means that no wait has started. Opening the gate is not enough to set the stamp; that
  // happens on the first frame.
  EXPECT_EQ(ZQLoadGameSettings::LoadingStartTime(), -1);
  world.Step();
  // Device time runs on with the frames: the start is one frame in.
  EXPECT_NEAR(ZQLoadGameSettings::LoadingStartTime(), Engine::Testing::Options{}.deviceUtcMilliseconds + 1000 * World::FRAME, 1);
  // With the frame already run this stops one frame short of 2.5 seconds. The two frames after it
  // reach the end even if adding up the frame times is off by a rounding error.
  world.RunFor(2.5 - 2 * World::FRAME);
  EXPECT_EQ(ranOut, 0);
  world.Frames(2);
  EXPECT_EQ(ranOut, 1);
  EXPECT_EQ(analytics.loaded, std::vector<bool>{false});
  EXPECT_EQ(gate.LoadScreen(), nullptr) << "the wait was the only participant";
  EXPECT_EQ(screenClosed, 1);
}

TEST_F(LoadGateTest, SettingsBeforeTheTimeOutReportTrueOnceAndALaterTimeOutSendsNothing) {
  Register();
  OpenGate();
  int other = 0;
  gate.AddObject(&other);  // keeps the screen, and the countdown, alive
  int ranOut = 0;
  ZQLoadGameSettings::OnTimerRunOut.Add(this, [&ranOut] { ++ranOut; });
  world.Step();
  SettingsEvents::SendGameSettingsUpdatedEvent();
  // A second update must not produce a second game_loaded. The time-out that follows within the
  // three seconds must not either, though OnTimerRunOut still fires.
  SettingsEvents::SendGameSettingsUpdatedEvent();
  world.RunFor(3);
  EXPECT_EQ(analytics.loaded, std::vector<bool>{true});
  EXPECT_EQ(ranOut, 1) << "the countdown keeps running";
  EXPECT_EQ(screenClosed, 0);
}

TEST_F(LoadGateTest, AWaitWithoutUseStatisticsOrSettingsStillEnds) {
  Register(/*withStats=*/false, /*withSettings=*/false);
  Engine::GameObject* screen = Engine::GameObject::Create("Screen");
  auto* wait = screen->AddComponent<ZQLoadGameSettings>();
  world.Step();
  world.ExpectLog(Engine::Log::Level::Warning, "no use statistics");
  // Without statistics the number of boots is unknown, and the wait takes the 2.5 seconds of a
  // first boot.
  EXPECT_FLOAT_EQ(wait->TimeRemaining() + static_cast<float>(World::FRAME), 2.5f);
  world.RunFor(3);
  EXPECT_EQ(analytics.loaded, std::vector<bool>{}) << "no use statistics: no event";
}

TEST_F(LoadGateTest, AWaitWithoutASettingsDocumentWaitsTheDefault) {
  Register(/*withStats=*/true, /*withSettings=*/false);
  // The setting matters only after the first boot, so a third boot is needed to show that a
  // missing document leads to the default of one second.
  stats.boots = 3;
  auto* wait = Engine::GameObject::Create("Screen")->AddComponent<ZQLoadGameSettings>();
  world.Step();
  world.ExpectLog(Engine::Log::Level::Warning, "no settings document");
  EXPECT_FLOAT_EQ(wait->TimeRemaining() + static_cast<float>(World::FRAME), 1.0f);
}

// --- The splash ---

TEST_F(LoadGateTest, SettingsBeforeTheSplashEndsLoadAtOnceAndActivateAfterTheLogo) {
  Register();
  OpenGate();
  auto* splash = StartSplash();
  world.Step();
  // The load starts inside this call, as the check right after it runs without a frame between.
  // What the splash still holds back is the activation of the scene.
  SettingsEvents::SendGameSettingsUpdatedEvent();
  EXPECT_TRUE(splash->SceneIsLoading());
  // Still short of the two seconds the splash lasts. The load has had plenty of time, so only the
  // unfinished logo can be keeping the scene from being activated.
  world.RunFor(1.9);
  EXPECT_FALSE(splash->SplashHasFinished());
  EXPECT_FALSE(ActivationAllowed(splash));
  EXPECT_TRUE(completed.empty());
  // The limit turns an event that never comes into a failed assertion instead of an endless loop.
  ASSERT_TRUE(world.RunUntil([&] { return !completed.empty(); }, 64));
  EXPECT_TRUE(splash->SplashHasFinished());
  EXPECT_GE(Engine::Time::time(), 2.0f);
  EXPECT_EQ(Engine::Scenes::activeSceneName(), "MainScene");
  EXPECT_EQ(completed, std::vector<bool>{true});
  EXPECT_EQ(screenClosed, 1) << "both participants are done";
  world.RunFor(1);
  EXPECT_EQ(completed.size(), 1u) << "once per run";
}

TEST_F(LoadGateTest, SplashFirstThenSettingsLoadOnArrivalAndActivateAtPointNine) {
  Register();
  stats.boots = 3;
  // Ten seconds on a third boot outlast the splash and the pause after it, so the load can be
  // started only by the settings event and not by the time-out.
  SetTimeout(10000);
  OpenGate();
  auto* splash = StartSplash();
  ASSERT_TRUE(world.RunUntil([&] { return splash->SplashHasFinished(); }, 200));
  world.RunFor(0.5);
  EXPECT_FALSE(splash->SceneIsLoading());
  SettingsEvents::SendGameSettingsUpdatedEvent();
  EXPECT_TRUE(splash->SceneIsLoading());
  // The splash is over and the settings are here, yet activation is still held back, because the
  // load has only just begun. It follows a few frames later, when the load has come far enough.
  EXPECT_FALSE(ActivationAllowed(splash));
  ASSERT_TRUE(world.RunUntil([&] { return !completed.empty(); }, 4));
  EXPECT_EQ(Engine::Scenes::activeSceneName(), "MainScene");
}

TEST_F(LoadGateTest, NoSettingsOnAFirstBootLoadsAfterTheWaitRunsOut) {
  Register();
  OpenGate();
  auto* splash = StartSplash();
  // 2.45 seconds lie past the two of the splash and before the 2.5 of the wait, so the end of the
  // splash alone must not start the load.
  world.RunFor(2.45);
  EXPECT_FALSE(splash->SceneIsLoading());
  EXPECT_TRUE(analytics.loaded.empty());
  ASSERT_TRUE(world.RunUntil([&] { return !completed.empty(); }, 16));
  EXPECT_EQ(analytics.loaded, std::vector<bool>{false});
  // True although no settings arrived: the time-out counts as an answer and releases the splash in
  // the same way.
  EXPECT_TRUE(splash->HasGameSettings());
}

TEST_F(LoadGateTest, BackWhileTheSplashIsTheOnlyPopupFinishesIt) {
  Register();
  OpenGate();
  auto* splash = StartSplash();
  world.Step();
  // Only two frames have run by the time of the check, far from two seconds, so nothing but this
  // event can have ended the splash.
  ZQCore::Events::CoreEvents::SendSystemBackPressedEvent();
  world.Step();
  EXPECT_TRUE(splash->SplashHasFinished());
}

TEST_F(LoadGateTest, TheCompletedEventWaitsForTheMainSceneCanvasAndStartsTheQueue) {
  Register();
  OpenGate();
  mainSceneOverridesCanvas = false;
  int steps = 0;
  const int key = 0;
  queue.Subscribe(ZQCore::EventsQueue::Event(&key, [&steps] { ++steps; }), 1);
  auto* splash = StartSplash();
  SettingsEvents::SendGameSettingsUpdatedEvent();
  ASSERT_TRUE(world.RunUntil([&] { return Engine::Scenes::activeSceneName() == "MainScene"; }, 300));
  world.RunFor(1);
  EXPECT_TRUE(completed.empty()) << "the main scene's canvas never registered";
  EXPECT_EQ(steps, 0);
  // Does what the scene's own canvas would have done with the override on. The completed event and
  // the first step of the queue come within this call, without a frame in between.
  coreUIInterface->SetCanvas(canvas);
  EXPECT_EQ(completed, std::vector<bool>{true});
  EXPECT_EQ(steps, 1);
  // Setting a canvas again must not complete the splash a second time.
  coreUIInterface->SetCanvas(canvas);
  EXPECT_EQ(completed.size(), 1u);
  (void)splash;
}

TEST_F(LoadGateTest, WithoutCanvasOverrideTheCompletedEventComesWithActivation) {
  Register();
  OpenGate();
  mainSceneOverridesCanvas = false;
  // The scene is the same as in the test above and registers no canvas, but with the option off
  // that no longer holds the event back.
  auto* splash = StartSplash(/*waitForCanvasOverride=*/false);
  SettingsEvents::SendGameSettingsUpdatedEvent();
  ASSERT_TRUE(world.RunUntil([&] { return !completed.empty(); }, 300));
  EXPECT_TRUE(ActivationAllowed(splash));
  EXPECT_EQ(completed, std::vector<bool>{true});
}

// --- Input ---

class Reader : public Engine::Component {
 public:
  ZQCore::Input::ZQInputController* controller = nullptr;
  std::vector<bool> downs;

 protected:
  // Takes one sample per frame at this component's own turn. The pointer is not checked, so
  // controller has to be set before the first frame runs.
  void Update() override { downs.push_back(controller->GetMouseButtonDown(0)); }
};

class InputTest : public LoadGateTest {
 protected:
  // Fills in all the settings before Initialise gets them. Only the blocking popup is on the list,
  // which makes the other one the example of a popup that leaves input alone.
  ZQCore::Input::ZQInputController* Controller(bool stopDuringAds = true, int fingers = 1) {
    auto* input = Engine::GameObject::Create("Input")->AddComponent<ZQCore::Interface::CoreInputInterface>();
    input->m_stopInputDuringAds = stopDuringAds;
    input->m_maxFingerCount = fingers;
    input->m_popUpsToStopInput = {BLOCKING_POPUP};
    auto* controller = Engine::GameObject::Create("Controller")->AddComponent<ZQCore::Input::ZQInputController>();
    controller->Initialise(input);
    return controller;
  }
  // Held pointer 0 as the controller answers.
  static bool Held(ZQCore::Input::ZQInputController* controller) { return controller->GetMouseButton(0); }
};

TEST_F(InputTest, IndicesOutsideTheSampledRangeAnswerFalse) {
  Register();
  auto* controller = Controller(true, 2);
  // Three fingers go down while the controller samples two. Index 2 is held in the engine and
  // still answers false, just like negative indices and those far beyond the range.
  for (int finger = 0; finger < 3; ++finger) Engine::Input::PressPointer(finger, 1, 1);
  world.Step();
  EXPECT_TRUE(controller->GetMouseButton(0));
  EXPECT_TRUE(controller->GetMouseButton(1));
  EXPECT_FALSE(controller->GetMouseButton(2));
  EXPECT_FALSE(controller->GetMouseButton(-1));
  EXPECT_FALSE(controller->GetMouseButtonDown(-1));
  EXPECT_FALSE(controller->GetMouseButtonUp(7));
}

TEST_F(InputTest, AdsBlockUntilShownOrFailed) {
  Register();
  using ZQAds::Ads::AdEvents;
  for (bool stopDuringAds : {true, false}) {
    auto* controller = Controller(stopDuringAds);
    Engine::Input::PressPointer(0, 1, 1);
    world.Step();
    AdEvents::SendAdStartedShowEvent();
    // With the option off the start of an ad changes nothing. With it on, the held pointer reads
    // as up at once, before the next frame.
    EXPECT_EQ(Held(controller), !stopDuringAds);
    AdEvents::SendAdFailedShowEvent();
    EXPECT_TRUE(Held(controller));
    AdEvents::SendAdStartedShowEvent();
    // An ad that was shown drops the touch, in the engine as well, whether or not input was
    // blocked. A failed one leaves it alone, which is why the pointer was still held a few lines
    // up.
    AdEvents::SendAdShownEvent("level_end");
    world.Step();
    EXPECT_FALSE(Held(controller)) << "the ad's touch is forgotten, stop during ads " << stopDuringAds;
    EXPECT_FALSE(Engine::Input::GetPointer(0));
    Engine::Input::PressPointer(0, 1, 1);
    world.Step();
    EXPECT_TRUE(Held(controller)) << "unblocked";
    Engine::Input::ReleasePointer(0);
    // Removed so that the controller of the first pass does not handle the ad events of the second
    // one too.
    Engine::Object::Destroy(controller->gameObject());
    world.Step();
  }
}

TEST_F(InputTest, ListedPopupsBlockUntilAllCloseAndAnyClosingEndsTheAdBlock) {
  Register();
  auto* controller = Controller();
  Engine::Input::PressPointer(0, 1, 1);
  world.Step();
  // Two popups from the same path are open together, so a simple on and off flag would wrongly
  // lift the block when the first one closes.
  auto* first = ZQCore::PopUpBase::ShowPopup<BlockingPopup>(BLOCKING_POPUP, nullptr);
  auto* second = ZQCore::PopUpBase::ShowPopup<BlockingPopup>(BLOCKING_POPUP, nullptr);
  auto* other = ZQCore::PopUpBase::ShowPopup<OtherPopup>(OTHER_POPUP, nullptr);
  ASSERT_TRUE(first && second && other);
  EXPECT_FALSE(Held(controller));
  first->Close(false);
  world.Step();
  EXPECT_FALSE(Held(controller)) << "one blocking popup is still open";
  second->Close(false);
  world.Step();
  EXPECT_TRUE(Held(controller)) << "an unlisted popup does not block";
  ZQAds::Ads::AdEvents::SendAdStartedShowEvent();
  EXPECT_FALSE(Held(controller));
  // No shown or failed event is sent here; the closing of this unlisted popup is all that can lift
  // the ad block.
  other->Close(false);
  world.Step();
  EXPECT_TRUE(Held(controller));
}

TEST_F(InputTest, APressMadeWhileBlockedLeavesNoEdge) {
  Register();
  auto* controller = Controller();
  ZQAds::Ads::AdEvents::SendAdStartedShowEvent();
  // The press and the release both fall within the block. A controller that stored them for later
  // would report a late edge once the ad has failed, though nothing is held any more.
  Engine::Input::PressPointer(0, 1, 1);
  world.Step();
  Engine::Input::ReleasePointer(0);
  world.Step();
  ZQAds::Ads::AdEvents::SendAdFailedShowEvent();
  world.Step();
  EXPECT_FALSE(controller->GetMouseButtonDown(0));
  EXPECT_FALSE(controller->GetMouseButtonUp(0));
  EXPECT_FALSE(controller->GetMouseButton(0));
}

TEST_F(InputTest, APressIsReadInAnotherComponentsUpdateOfTheSameFrame) {
  Register();
  // The reader is created before the controller, so its update may well come first. The press must
  // show in the same frame even then, so the sample has to be taken before ordinary updates run.
  auto* reader = Engine::GameObject::Create("Reader")->AddComponent<Reader>();
  reader->controller = Controller();
  world.Step();
  Engine::Input::PressPointer(0, 1, 1);
  world.Step();
  world.Step();
  // One entry per frame: before the press, the frame of the press, and the one after it, where the
  // button is still held but the edge has passed.
  EXPECT_EQ(reader->downs, (std::vector<bool>{false, true, false}));
}

// --- The network play check ---

TEST_F(LoadGateTest, OnlinePlayStartsWithoutReadingTheSettings) {
  Register();
  Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  EXPECT_TRUE(network.CheckCanPlay(nullptr));
  // The count is checked as well as the answer, because offline play with no rule set would also
  // be allowed.
  EXPECT_EQ(settings.reads, 0);
}

TEST_F(LoadGateTest, OfflinePlayStartsWhenTheRuleDoesNotApply) {
  Register();
  EXPECT_TRUE(network.CheckCanPlay(nullptr)) << "no record";
  // Each stage takes away the reason of the one before: first there is no record, then one that is
  // not enabled, then an enabled one without a popup to show.
  settings.document->forceConnectionSettings = std::make_shared<ZQGameSettings::GameSettings::ForceConnectionSettings>();
  EXPECT_TRUE(network.CheckCanPlay(nullptr)) << "disabled";
  settings.document->forceConnectionSettings->enabled = true;
  // Cleared after Initialise, so the check has to look at the field when it is called and not keep
  // an earlier copy.
  coreUIInterface->m_forceConnectionPopUpTemplate.clear();
  EXPECT_TRUE(network.CheckCanPlay(nullptr)) << "no template";
  EXPECT_EQ(ZQCore::PopUpBase::NumPopupsActive(), 0);
}

TEST_F(LoadGateTest, OfflineThePopupShowsOnceTheCountsReachTheRule) {
  Register();
  auto rule = std::make_shared<ZQGameSettings::GameSettings::ForceConnectionSettings>();
  rule->enabled = true;
  settings.document->forceConnectionSettings = rule;
  // Pointers to members pair each threshold with the count it is measured against, so the three
  // rules go through the same steps.
  const struct {
    int32_t ZQGameSettings::GameSettings::ForceConnectionSettings::*threshold;
    int Stats::*count;
  } cases[] = {{&ZQGameSettings::GameSettings::ForceConnectionSettings::showAfterXGames, &Stats::plays},
               {&ZQGameSettings::GameSettings::ForceConnectionSettings::showAfterXBoots, &Stats::boots},
               {&ZQGameSettings::GameSettings::ForceConnectionSettings::showAfterXSessions, &Stats::sessions}};
  for (const auto& c : cases) {
    // A threshold of 0 is switched off and does not mean "from the start". With two at 0 and the
    // third not reached, play must still be allowed.
    rule->showAfterXGames = rule->showAfterXBoots = rule->showAfterXSessions = 0;
    stats.boots = 1;
    stats.plays = stats.sessions = 0;
    (*rule).*c.threshold = 3;
    stats.*c.count = 2;
    EXPECT_TRUE(network.CheckCanPlay(nullptr));
    // Reaching the threshold is enough: 2 against 3 let play start, and 3 against 3 brings up the
    // popup.
    stats.*c.count = 3;
    int calledBack = 0;
    EXPECT_FALSE(network.CheckCanPlay([&calledBack] { ++calledBack; }));
    EXPECT_EQ(ZQCore::PopUpBase::NumPopupsActive(), 1);
    world.RunFor(1.5);
    EXPECT_EQ(calledBack, 0) << "still offline";
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    // Nobody calls the check again. The open popup notices the connection by itself as time
    // passes, runs the callback once and closes.
    world.RunFor(1.5);
    EXPECT_EQ(calledBack, 1);
    EXPECT_EQ(ZQCore::PopUpBase::NumPopupsActive(), 0);
    // SetUp runs once for the whole test, so the next case has to be taken offline again here.
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::NotReachable);
  }
}

}  // namespace LoadGateTests
