// Popups: showing on the canvas, the back button, closing with and without an outro, the close
// sound, the analytics event, the live count, and closing once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/PlayerPopupSchema.h"
#include "core/PopupFixture.h"
#include "core/events/CoreEvents.h"
#include "core/ui/DefaultTemplates.h"
#include "core/ui/PauseTimeScale.h"
#include "core/ui/PopUpBase.h"
#include "core/ui/PopUpForceConnection.h"
#include "core/ui/UIAnimator.h"
#include "engine/Animation.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Templates.h"
#include "engine/Transform.h"

namespace CoreTest {

// Sits outside the unnamed namespace below and adds nothing to PopUpBase. The analytics test
// expects its type to be reported as "CoreTest.ProbePopup", so renaming or moving the class
// changes that expected string.
class ProbePopup : public ZQCore::PopUpBase {};

namespace {

using Engine::GameObject;
using Engine::Log::Level;
using ZQCore::PopUpBase;
using ZQCore::UIAnimator;

constexpr const char* PLAIN = "Test/PlainPopup";
constexpr const char* ANIMATED = "Test/AnimatedPopup";
constexpr const char* NO_OUTRO_STATE = "Test/PopupWhoseControllerLacksOutro";
constexpr const char* OUTRO_UNLISTED = "Test/PopupWithoutListedOutro";
// Used both as the length of the registered outro state and in the test that looks halfway through
// it, so changing it keeps the two in step.
constexpr float OUTRO_SECONDS = 0.25f;

// Registers a factory that builds the popup object in code. The flags are captured by copy because
// the factory runs later, when a popup is shown and these parameters are gone. The last two flags
// matter only when animated is true; a plain probe has neither animator.
void RegisterProbe(const char* path, bool animated, bool controllerHasOutro = true, bool listsOutro = true) {
  Engine::Templates::Register<ProbePopup>(path, [=] {
    GameObject* root = GameObject::Create("Probe");
    root->AddComponent<Engine::RectTransform>();
    if (animated) {
      auto* animator = root->AddComponent<Engine::Animator>();
      animator->AddState(PopUpBase::ANIM_INTRO, 0.25f);
      // Leaving the state out here while the UIAnimator still lists it gives a popup that expects
      // an outro its controller cannot enter; closing then depends on the one-second fallback.
      if (controllerHasOutro) animator->AddState(PopUpBase::ANIM_OUTRO, OUTRO_SECONDS);
      auto* uiAnimator = root->AddComponent<UIAnimator>();
      uiAnimator->AddState(PopUpBase::ANIM_INTRO);
      // This list decides whether Close waits for an outro. If the state is not listed, the popup
      // closes at once even though the controller has it, which is why OUTRO_UNLISTED is tested
      // together with PLAIN.
      if (listsOutro) uiAnimator->AddState(PopUpBase::ANIM_OUTRO);
    }
    root->AddComponent<ProbePopup>();
    return root;
  });
}

class PopupTest : public PopupFixture {
 protected:
  // The base set-up comes first because it builds the canvas and registers the core facade that
  // ShowPopup goes through. Each template differs from ANIMATED in one respect, so a failing test
  // points to that respect.
  void SetUp() override {
    PopupFixture::SetUp();
    RegisterProbe(PLAIN, false);
    RegisterProbe(ANIMATED, true);
    RegisterProbe(NO_OUTRO_STATE, true, false);
    RegisterProbe(OUTRO_UNLISTED, true, true, false);
  }

  // Shows a probe whose close callback increments callbacks. A null result is recorded as a
  // failure but still returned, so a test that dereferences the popup relies on the template and
  // canvas being present.
  ProbePopup* Show(const char* path = PLAIN) {
    ProbePopup* popup = PopUpBase::ShowPopup<ProbePopup>(path, [this] { ++callbacks; });
    EXPECT_NE(popup, nullptr) << path;
    return popup;
  }

  // Totals the close callbacks of every popup opened through Show. Destroying a popup without
  // Close leaves it unchanged, and tests that loop over cases reset it themselves.
  int callbacks = 0;
};

// The second popup has sibling index 1 because the canvas starts with no children and new popups
// go last, on top. The announced count includes the popup just shown, hence 1 and then 2.
TEST_F(PopupTest, AShownPopupIsTheCanvasTopChildCountedAndAnnounced) {
  ProbePopup* first = Show();
  ProbePopup* second = Show();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(second->transform()->parent(), canvas->transform());
  EXPECT_EQ(second->transform()->GetSiblingIndex(), 1);
  EXPECT_EQ(shown, (std::vector<PopUpBase*>{first, second}));
  EXPECT_EQ(shownCounts, (std::vector<int>{1, 2}));
  EXPECT_TRUE(PopUpBase::IsTherePopupActive());
  EXPECT_EQ(PopUpBase::NumPopupsActive(), 2);
}

TEST_F(PopupTest, WithoutACanvasOrATemplateNothingIsShownOrCounted) {
  coreUIInterface->m_canvas = nullptr;
  EXPECT_EQ(PopUpBase::ShowPopup<ProbePopup>(PLAIN, nullptr), nullptr);
  // The instance stays where it was made, uncounted, and its destroy announces nothing.
  auto* left = Engine::Object::FindObjectOfType<ProbePopup>();
  ASSERT_NE(left, nullptr);
  Engine::Object::Destroy(left->gameObject());
  world.Step();
  EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
  EXPECT_TRUE(closed.empty());

  coreUIInterface->m_canvas = canvas;
  EXPECT_EQ(PopUpBase::ShowPopup<ProbePopup>("Test/Nothing", nullptr), nullptr);
  world.ExpectLog(Level::Warning, "no template 'Test/Nothing'");
  // The PLAIN template exists but its root carries a ProbePopup, so asking for another popup type
  // yields null, just as a missing template does.
  EXPECT_EQ(PopUpBase::ShowPopup<ZQCore::PopUpForceConnection>(PLAIN, nullptr), nullptr);
  EXPECT_TRUE(shown.empty());
}

TEST_F(PopupTest, BackClosesNothingWhileTwoAreOpenAndTheLastOneAfter) {
  ProbePopup* first = Show();
  ProbePopup* second = Show();
  ZQCore::Events::CoreEvents::SendSystemBackPressedEvent();
  // The step gives a pending destroy the chance to run; without it, closed would be empty even if
  // back had wrongly closed a popup.
  world.Step();
  EXPECT_TRUE(closed.empty());

  first->OnClosedPopUpPressed();
  world.Step();
  EXPECT_EQ(closed, (std::vector<PopUpBase*>{first}));
  ZQCore::Events::CoreEvents::SendSystemBackPressedEvent();
  world.Step();
  EXPECT_EQ(closed, (std::vector<PopUpBase*>{first, second}));
  EXPECT_EQ(callbacks, 2);
  EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
}

TEST_F(PopupTest, WithoutAnOutroCloseCallsBackAndDestroysAtOnce) {
  WithAnalytics();
  for (const char* path : {PLAIN, OUTRO_UNLISTED}) {
    SCOPED_TRACE(path);
    callbacks = 0;
    closed.clear();
    analytics.closedKeys.clear();
    ProbePopup* popup = Show(path);
    popup->CreateSchema();
    bool destroyedBeforeCallback = false;
    // The listener is registered under the flag's own address and captures it by reference. If the
    // close event arrives while callbacks is still 0, the destroy came before the callback and the
    // flag turns true. It must be removed before the iteration ends, because the flag goes out of
    // scope there.
    ZQCore::Events::CoreEvents::PopupClosed.Add(&destroyedBeforeCallback,
                                                [&](PopUpBase*) { destroyedBeforeCallback = callbacks == 0; });
    popup->Close(false);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(analytics.closedKeys.size(), 1u);
    world.Step();
    EXPECT_EQ(closed, (std::vector<PopUpBase*>{popup}));
    EXPECT_FALSE(destroyedBeforeCallback);
    ZQCore::Events::CoreEvents::PopupClosed.Remove(&destroyedBeforeCallback);
  }
}

TEST_F(PopupTest, WithAnOutroTheCallbackAndDestroyFollowItsEndWhileTheEventClosesAtOnce) {
  WithAnalytics();
  ProbePopup* popup = Show(ANIMATED);
  popup->CreateSchema();
  // The popup is destroyed during this test, so its end is observed through the handle; the raw
  // pointer may be dereferenced only while the handle is alive.
  Engine::Ref<ProbePopup> handle(popup);
  popup->Close(false);
  EXPECT_EQ(analytics.closedKeys.size(), 1u);
  // Half of 0.25 s is 0.125 s, so the outro is still playing: the analytics event has already
  // closed, but the callback and the destroy are still to come.
  world.RunFor(OUTRO_SECONDS / 2);
  EXPECT_EQ(callbacks, 0);
  EXPECT_TRUE(handle.alive());
  EXPECT_EQ(popup->GetComponent<UIAnimator>()->GetCurrentAnim(), PopUpBase::ANIM_OUTRO);
  EXPECT_TRUE(world.RunUntil([&] { return !handle.alive(); }, 64));
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(closed.size(), 1u);
}

// The announced number is how many popups remain, not which one went. Three open popups therefore
// give 2, 1, 0 in each order, while closed follows the order of destruction.
TEST_F(PopupTest, PopupsDestroyedInAnyOrderAnnounceTheCountLeft) {
  const std::vector<std::vector<int>> orders = {{0, 1, 2}, {2, 0, 1}, {1, 2, 0}};
  for (const auto& order : orders) {
    SCOPED_TRACE(testing::PrintToString(order));
    closed.clear();
    closedCounts.clear();
    std::vector<ProbePopup*> popups = {Show(), Show(), Show()};
    std::vector<PopUpBase*> expected;
    for (int index : order) {
      Engine::Object::Destroy(popups[static_cast<size_t>(index)]->gameObject());
      world.Step();
      // After the step the object is gone; its pointer is kept only to compare addresses and must
      // not be dereferenced.
      expected.push_back(popups[static_cast<size_t>(index)]);
    }
    EXPECT_EQ(closed, expected);
    EXPECT_EQ(closedCounts, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
    EXPECT_FALSE(PopUpBase::IsTherePopupActive());
  }
  EXPECT_EQ(callbacks, 0);  // destroyed without Close
}

TEST_F(PopupTest, TheAnalyticsEventCarriesTheClassNameAndTheCloseType) {
  WithAnalytics();
  // No CreateSchema call here, so there is no event to close: the close still runs its callback
  // but sends no key to analytics.
  ProbePopup* withoutEvent = Show();
  EXPECT_EQ(withoutEvent->GetSchema(), nullptr);
  withoutEvent->OnClosedPopUpPressed();
  EXPECT_TRUE(analytics.closedKeys.empty());
  EXPECT_EQ(callbacks, 1);

  struct Case {
    const char* presetCloseType;
    const char* expected;
  };
  for (const Case& c : {Case{"", "Close"}, Case{"accept", "accept"}}) {
    SCOPED_TRACE(c.expected);
    analytics.closedKeys.clear();
    ProbePopup* popup = Show();
    popup->CreateSchema();
    popup->CreateSchema();  // opens one event
    // Holding a shared pointer keeps the schema readable after the popup has dropped it on
    // closing, which the CloseType check below needs. A close type set beforehand, such as
    // "accept", survives the close.
    std::shared_ptr<ZQAnalytics::Analytics::PlayerPopupSchema> schema = popup->GetSchema();
    ASSERT_NE(schema, nullptr);
    EXPECT_EQ(schema->PopupType(), "CoreTest.ProbePopup");
    EXPECT_EQ(std::string(schema->GetEventName()), "player_popup");
    if (*c.presetCloseType) schema->SetCloseType(c.presetCloseType);
    popup->OnClosedPopUpPressed();
    EXPECT_EQ(schema->CloseType(), c.expected);
    EXPECT_EQ(analytics.closedKeys.size(), 1u);
    EXPECT_EQ(popup->GetSchema(), nullptr);  // closed and forgotten
  }
}

// The sound is heard only when the service, its list and the playAudio argument are all present;
// each silent row takes away one of them. This is a plain TEST because PopupFixture would already
// hold a world and a registered facade.
TEST(PopupCloseSound, CloseWithAudioPlaysTheNegativeButtonSoundOnTheEffectsChannel) {
  struct Case {
    const char* name;
    bool audioService;
    bool soundList;
    bool playAudio;
    bool heard;
  };
  const Case cases[] = {
      {"audio and its sound list", true, true, true, true},
      {"no sound asked for", true, true, false, false},
      {"no sound list", true, false, true, false},
      {"no audio service", false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The facade's first registration wins, so each case has its own world.
    RecordingAudioManager caseAudio;
    ZQCore::CoreUI caseCoreUI;
    ZQAudio::AudioSoundList list;
    // Declared after the managers and the list so that it is destroyed before them: its teardown
    // may still reach them through the facade.
    Engine::Testing::World caseWorld;
    auto* ui = GameObject::Create("CoreUIInterface")->AddComponent<ZQCore::Interface::CoreUIInterface>();
    GameObject* caseCanvas = GameObject::Create("Canvas");
    caseCanvas->AddComponent<Engine::Canvas>();
    ui->m_canvas = caseCanvas;
    caseCoreUI.Initialise(ui);
    ZQCore::Umbrella::InitialiseCoreUmbrella(nullptr, nullptr, nullptr, nullptr, nullptr, &caseCoreUI, nullptr,
                                             nullptr, nullptr, nullptr);
    list.ButtonNegative = std::make_shared<ZQAudio::AudioClipReference>();
    list.ButtonPositive = std::make_shared<ZQAudio::AudioClipReference>();
    auto* audioInterfaceHere = GameObject::Create("Audio")->AddComponent<ZQAudio::AudioInterface>();
    if (c.soundList) audioInterfaceHere->m_audioSoundList = &list;
    if (c.audioService) {
      caseAudio.Initialise(audioInterfaceHere);
      ZQCore::Umbrella::InitialiseAudioUmbrella(&caseAudio);
    }
    RegisterProbe(PLAIN, false);
    ProbePopup* popup = PopUpBase::ShowPopup<ProbePopup>(PLAIN, nullptr);
    ASSERT_NE(popup, nullptr);
    popup->Close(c.playAudio);
    // Must stay fatal, since played[0] is read below. Without the audio service, caseAudio is
    // neither initialised nor registered, so its record stays empty.
    ASSERT_EQ(caseAudio.played.size(), c.heard ? 1u : 0u);
    if (!c.heard) continue;
    const RecordingAudioManager::Played& played = caseAudio.played[0];
    EXPECT_EQ(played.clip, list.ButtonNegative);
    EXPECT_EQ(played.delay, 0u);
    EXPECT_TRUE(played.force);
    EXPECT_FALSE(played.looping);
    EXPECT_FALSE(played.hasCallback);
    EXPECT_EQ(played.channel, 2);
    EXPECT_EQ(played.pitch, 1.0f);
  }
}

// Three close requests reach the animated popup and two reach the plain one, yet each popup gives
// one callback and one sound, so both totals are 2. Only the first called CreateSchema, so there
// is just one closed key.
TEST_F(PopupTest, APopupClosesOnce) {
  WithAudio();
  WithAnalytics();
  ProbePopup* popup = Show(ANIMATED);
  popup->CreateSchema();
  popup->OnClosedPopUpPressed();
  ZQCore::Events::CoreEvents::SendSystemBackPressedEvent();  // back during the outro
  popup->Close(true);
  // One second outlasts the 0.25 s outro, so the first popup is gone before the next is shown.
  // Otherwise two would be open, and back closes nothing then.
  world.RunFor(1);
  ProbePopup* plain = Show();
  plain->OnClosedPopUpPressed();
  ZQCore::Events::CoreEvents::SendSystemBackPressedEvent();  // its button, then back in the same frame
  world.Step();
  EXPECT_EQ(callbacks, 2);
  EXPECT_EQ(closed, (std::vector<PopUpBase*>{popup, plain}));
  EXPECT_EQ(audio.played.size(), 2u);
  EXPECT_EQ(analytics.closedKeys.size(), 1u);
}

// Here the outro is both listed and present in the controller, but the animator cannot play it.
// Close must notice this itself and call back before any frame runs, as otherwise the popup would
// wait for an outro that never ends.
TEST_F(PopupTest, AnOutroTheAnimatorRefusesClosesAtOnceWithAWarning) {
  struct Case {
    const char* name;
    void (*refuse)(ProbePopup*);
  };
  const Case cases[] = {
      {"controller disabled", [](ProbePopup* p) { p->GetComponent<Engine::Animator>()->SetEnabled(false); }},
      {"object inactive", [](ProbePopup* p) { p->gameObject()->SetActive(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    callbacks = 0;
    ProbePopup* popup = Show(ANIMATED);
    c.refuse(popup);
    popup->Close(false);
    EXPECT_EQ(callbacks, 1);
    world.ExpectLog(Level::Warning, "cannot play its \"Outro\"");
    world.Step();
    EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
  }
}

// The animator is enabled but has no such state, so the popup waits for an entry that never
// happens. At 0.9 s it is still open and counted; at 0.9 + 0.2 = 1.1 s the one-second limit has
// passed and it has closed.
TEST_F(PopupTest, AnOutroStateTheControllerLacksClosesAfterOneSecondWithAWarning) {
  ProbePopup* popup = Show(NO_OUTRO_STATE);
  popup->Close(false);
  world.ExpectLog(Level::Error, "no state 'Outro'");
  world.RunFor(0.9);
  EXPECT_EQ(callbacks, 0);
  EXPECT_EQ(PopUpBase::NumPopupsActive(), 1);
  world.RunFor(0.2);
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(PopUpBase::NumPopupsActive(), 0);
  world.ExpectLog(Level::Warning, "did not enter its \"Outro\" within 1 s");
}

class ForceConnectionTest : public PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    WithAudio();
    // Goes offline after the base set-up, which sets a reachable network, and before the popup is
    // shown, because the popup closes itself once it finds a connection.
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::NotReachable);
    popup = PopUpBase::ShowPopup<ZQCore::PopUpForceConnection>(ZQCore::DefaultTemplates::FORCE_CONNECTION_POPUP,
                                                               [this] { ++callbacks; });
    // A fatal failure in SetUp keeps the test body from running, so the tests can use popup and
    // handle without checking them again.
    ASSERT_NE(popup, nullptr);
    handle = popup;
  }

  ZQCore::PopUpForceConnection* popup = nullptr;
  Engine::Ref<ZQCore::PopUpForceConnection> handle;
  int callbacks = 0;
};

TEST_F(ForceConnectionTest, RefusesBackAndClosesItselfWithinASecondOnceOnline) {
  ZQCore::Events::CoreEvents::SendSystemBackPressedEvent();
  world.RunFor(3);
  EXPECT_TRUE(handle.alive());
  EXPECT_TRUE(audio.played.empty());

  Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaCarrierDataNetwork);
  // The sound shows that closing has begun within this second. The object may outlive that moment,
  // so its end is awaited separately with a bounded run.
  world.RunFor(1);
  ASSERT_EQ(audio.played.size(), 1u);
  EXPECT_EQ(audio.played[0].clip, sounds.ButtonNegative);
  EXPECT_TRUE(world.RunUntil([&] { return !handle.alive(); }, 64));
  EXPECT_EQ(callbacks, 1);
}

TEST_F(ForceConnectionTest, StaysOpenWhileScaledTimeIsStopped) {
  GameObject* pause = GameObject::Create("Pause");
  pause->AddComponent<ZQCore::PauseTimeScale>();
  Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  // The network is back, yet three seconds of real time bring no close, since the popup's check
  // advances with scaled time. Removing the pause object lets that time run again, and 1.25 s
  // covers the check of at most one second and the closing.
  world.RunFor(3);
  EXPECT_TRUE(handle.alive());
  EXPECT_TRUE(audio.played.empty());

  Engine::Object::Destroy(pause);
  world.RunFor(1.25);
  EXPECT_FALSE(handle.alive());
}

}  // namespace
}  // namespace CoreTest
