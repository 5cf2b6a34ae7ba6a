// The front end's small UI components: the driven scroll to a cell, the automatic click sound, the
// safe-area fit in landscape and the localised text lookup.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/AnalyticsManager.h"
#include "common/TestWorld.h"
#include "core/audio/AudioInterface.h"
#include "core/audio/AudioManager.h"
#include "core/audio/AudioSoundList.h"
#include "core/localisation/TextManager.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Application.h"
#include "engine/Rendering.h"
#include "engine/ScrollRect.h"
#include "engine/Time.h"
#include "engine/UiScene.h"
#include "frontend/AudioAutoButton.h"
#include "frontend/ScrollViewHelpers.h"
#include "frontend/UIOrientationConstrainer.h"
#include "frontend/UITextLookup.h"

namespace FrontendTest {
namespace {

using Engine::GameObject;
using Engine::RectTransform;
using Engine::Vector2;
using EngineTest::Box;
using EngineTest::BoxWith;
using EngineTest::MakeCanvas;
using UI::ScrollViewHelpers;

// What the scroll's callbacks saw of the view's place.
class ScrollLog : public Engine::Component {
 public:
  // Set once by Carousel before any scroll starts. Both callbacks read through it, so it has to be
  // in place before a frame can call them.
  Engine::Ref<Engine::ScrollRect> view;
  // Each entry is the view's place at the moment of the call, not at the end of the frame. That is
  // what lets a test tell whether a callback ran before or after the view was moved.
  std::vector<float> scrolled, finished;
  void Scrolled() { scrolled.push_back(view.Get()->horizontalNormalizedPosition()); }
  void Finished() { finished.push_back(view.Get()->horizontalNormalizedPosition()); }
};

// A 1000-wide viewport over content 11000 wide, so the view has 10000 units to travel.
struct Carousel {
  // The struct frees none of these. They belong to objects in the current World, so every test
  // declares its World before its Carousel.
  Engine::ScrollRect* view = nullptr;
  ScrollViewHelpers* helpers = nullptr;
  ScrollLog* log = nullptr;

  Carousel() {
    RectTransform* viewport = Box(MakeCanvas("canvas"), "view", 0, 0, 1000, 500);
    view = viewport->gameObject()->AddComponent<Engine::ScrollRect>();
    // With vertical movement off, the horizontal normalised position is the whole of the view's
    // place, and it is the one value the log records.
    view->SetVertical(false);
    view->SetContent(Box(viewport, "content", 0, 0, 11000, 500));
    helpers = viewport->gameObject()->AddComponent<ScrollViewHelpers>();
    helpers->m_scrollView = view;
    log = viewport->gameObject()->AddComponent<ScrollLog>();
    log->view = view;
    // The per-frame callback is configured once and serves every scroll, while the finished
    // callback is handed over anew with each call in ScrollTo.
    helpers->Config({log, &ScrollLog::Scrolled});
  }
  void ScrollTo(int index, int total, float offset) {
    helpers->ScrollToSiblingIndex(index, total, offset, {log, &ScrollLog::Finished});
  }
};

// The target is index / total + offset, here 3 / 10 + 0.05 = 0.35. The scroll is linear over one
// second, so after seven frames of 0.125 s the view stands at 0.35 * 7 / 8 = 0.30625.
TEST(ScrollViewHelpers, AScrollArrivesInOneSecondAndTheArrivalSeesTheTarget) {
  Engine::Testing::World world;
  Carousel c;
  world.Step();
  c.ScrollTo(3, 10, 0.05f);
  // 0.125 is exact in binary, so eight frames add up to exactly one second and the arrival cannot
  // slip a frame through rounding.
  world.Frames(7, 0.125);
  EXPECT_TRUE(c.helpers->scrolling());
  EXPECT_TRUE(c.log->finished.empty());
  EXPECT_FLOAT_EQ(c.view->horizontalNormalizedPosition(), 0.35f * 7 / 8);

  world.Step(0.125);
  EXPECT_FALSE(c.helpers->scrolling());
  // Eight calls for eight frames: the arrival frame still makes its scrolled call before it
  // finishes.
  ASSERT_EQ(c.log->scrolled.size(), 8u);
  // Each frame's scrolled call comes before that frame's place is written.
  EXPECT_FLOAT_EQ(c.log->scrolled.front(), 0);
  EXPECT_FLOAT_EQ(c.log->scrolled.back(), 0.35f * 7 / 8);
  ASSERT_EQ(c.log->finished.size(), 1u);
  // Unlike the scrolled calls, the finished call comes after the last write, so it reads the
  // target itself and not the 7 / 8 place.
  EXPECT_FLOAT_EQ(c.log->finished[0], 0.35f);

  world.Frames(8, 0.125);
  EXPECT_EQ(c.log->scrolled.size(), 8u);
  EXPECT_EQ(c.log->finished.size(), 1u) << "the finished callback is forgotten once called";
}

TEST(ScrollViewHelpers, ItCountsScaledFrameTime) {
  Engine::Testing::World world;
  Carousel c;
  world.Step();
  // At half speed a 0.125 s frame counts as 0.0625 s. Fifteen frames make 0.9375 s, just short of
  // arrival, and the sixteenth completes the second.
  Engine::Time::SetTimeScale(0.5);
  c.ScrollTo(3, 10, 0.05f);
  world.Frames(15, 0.125);
  EXPECT_TRUE(c.log->finished.empty());
  world.Step(0.125);
  ASSERT_EQ(c.log->finished.size(), 1u);
  EXPECT_FLOAT_EQ(c.log->finished[0], 0.35f);
}

TEST(ScrollViewHelpers, TargetsAreClampedAndASnapMovesAtOnceWithoutCallbacks) {
  struct Case {
    int index, total;
    float offset, expected;
  };
  // The divisor is the total and not total - 1, so the last of ten cells gives 0.9 before the
  // offset. 0.9 + 0.05 stays 0.95, 0.9 + 0.1 reaches the upper limit 1, and 0 - 0.2 is raised to
  // 0.
  for (const Case& k : {Case{9, 10, 0.05f, 0.95f}, Case{9, 10, 0.1f, 1.0f}, Case{0, 10, -0.2f, 0.0f},
                        Case{2, 4, 0, 0.5f}}) {
    SCOPED_TRACE(testing::Message() << k.index << " of " << k.total << " + " << k.offset);
    Engine::Testing::World world;
    // Two separate carousels live through the same frames, so the snap is compared with a real
    // scroll to the same cell, and each has its own log.
    Carousel scrolled, snapped;
    world.Step();
    scrolled.ScrollTo(k.index, k.total, k.offset);
    snapped.helpers->SnapToSiblingIndex(k.index, k.total, k.offset);
    // Read before any frame runs, which shows that the snap writes the place inside the call. The
    // same check after eight frames shows that nothing moves it later.
    EXPECT_FLOAT_EQ(snapped.view->horizontalNormalizedPosition(), k.expected);
    world.Frames(8, 0.125);
    EXPECT_FLOAT_EQ(scrolled.view->horizontalNormalizedPosition(), k.expected);
    EXPECT_FLOAT_EQ(snapped.view->horizontalNormalizedPosition(), k.expected);
    EXPECT_TRUE(snapped.log->scrolled.empty());
    EXPECT_TRUE(snapped.log->finished.empty());
  }
}

TEST(ScrollViewHelpers, AScrollStartsFromWhereTheViewIsAndStopsTheViewsOwnCoasting) {
  Engine::Testing::World world;
  Carousel c;
  world.Step();
  c.helpers->SnapToSiblingIndex(5, 10, 0);
  // Gives the view a speed of its own. If ScrollTo left it running, the view's coasting and the
  // driven scroll would both move the content.
  c.view->Fling({-3000, 0});
  c.ScrollTo(1, 10, 0);
  EXPECT_EQ(c.view->velocity().x, 0);
  world.Frames(4, 0.125);
  // Half a second is half the way from 0.5 to 0.1, which is 0.3. A scroll that started from 0
  // would show 0.05 here.
  EXPECT_FLOAT_EQ(c.view->horizontalNormalizedPosition(), 0.3f);
}

TEST(ScrollViewHelpers, StopKeepsThePlaceAndCallsNothing) {
  Engine::Testing::World world;
  Carousel c;
  world.Step();
  c.ScrollTo(8, 10, 0);
  world.Frames(2, 0.125);
  c.helpers->StopScrolling();
  const float place = c.view->horizontalNormalizedPosition();
  // Two frames are a quarter of the second, and a quarter of the target 0.8 is 0.2.
  EXPECT_FLOAT_EQ(place, 0.2f);
  // Two seconds, twice a full scroll, so a scroll that was merely paused or delayed would show up
  // in the place or in the log.
  world.Frames(16, 0.125);
  EXPECT_FLOAT_EQ(c.view->horizontalNormalizedPosition(), place);
  EXPECT_EQ(c.log->scrolled.size(), 2u);
  EXPECT_TRUE(c.log->finished.empty());
}

// The audio service as start-up registers it, recording the one-shot sounds it is asked to play.
class OneShotAudio : public ZQAudio::AudioManager {
 public:
  struct Played {
    ClipRef clip;
    int channel;
    float volume, pitch;
  };
  // Records the request in place of the base class's playback. The base is not called, so the test
  // sees exactly the arguments the button code passed.
  void PlayOneShot(ClipRef clip, int channel, float volume, float pitch) override {
    played.push_back({std::move(clip), channel, volume, pitch});
  }
  std::vector<Played> played;
};

TEST(AudioAutoButton, APressOnASelectablePlaysTheClickUnlessItOptsOut) {
  // Each value after Plain changes one condition of the working set-up, so a silent case can be
  // put down to that condition alone.
  enum class Setup { Plain, Tagged, EmptySpace, SfxOff, NoClip };
  struct Case {
    const char* name;
    Setup setup;
    bool plays;
  };
  for (const Case& k : {Case{"a button", Setup::Plain, true}, Case{"a tagged button", Setup::Tagged, false},
                        Case{"empty space", Setup::EmptySpace, false}, Case{"effects off", Setup::SfxOff, false},
                        Case{"no clip", Setup::NoClip, false}}) {
    SCOPED_TRACE(k.name);
    // The audio, sound list and analytics objects are declared before the World and so are
    // destroyed after it. The umbrellas and the scene's audio interface are given their addresses.
    OneShotAudio audio;
    ZQAudio::AudioSoundList sounds;
    ZQAnalytics::Analytics::AnalyticsManager analytics;  // hears the switch turned off
    Engine::Testing::World world;
    ZQCore::Umbrella::InitialiseAnalyticsUmbrella(&analytics);
    ZQCore::Umbrella::InitialiseCoreUmbrella(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                             nullptr, nullptr);
    auto* audioInterface = GameObject::Create("Audio")->AddComponent<ZQAudio::AudioInterface>();
    if (k.setup != Setup::NoClip) sounds.AutoButton = std::make_shared<ZQAudio::AudioClipReference>();
    audioInterface->m_audioSoundList = &sounds;
    audio.Initialise(audioInterface);
    ZQCore::Umbrella::InitialiseAudioUmbrella(&audio);
    if (k.setup == Setup::SfxOff) audio.SetSFXEnabled(false);

    EngineTest::MakeEventSystem();
    Engine::Canvas* canvas = MakeCanvas("canvas");
    // The button covers x from 100 to 300 and y from 100 to 200. A tap at (150, 150) lands on it
    // and one at (600, 150) misses it.
    auto* button = BoxWith(canvas, "button", 100, 100, 200, 100);
    if (k.setup == Setup::Tagged) button->gameObject()->SetTag(UI::AudioAutoButton::DONT_TRIGGER_AUTO_SOUND_TAG);
    GameObject::Create("AutoButton")->AddComponent<UI::AudioAutoButton>();
    world.Step();

    const float x = k.setup == Setup::EmptySpace ? 600 : 150;
    EngineTest::Tap(world, x, 150);
    // The second tap shows that the sound belongs to each press and is not a one-time effect of
    // the first.
    EngineTest::Tap(world, x, 150);
    if (!k.plays) {
      EXPECT_TRUE(audio.played.empty());
      continue;
    }
    // An assert and not an expect, because the checks below index the first entry and must not run
    // on an empty list.
    ASSERT_EQ(audio.played.size(), 2u) << "once per press";
    EXPECT_EQ(audio.played[0].clip, sounds.AutoButton);
    EXPECT_EQ(audio.played[0].channel, ZQAudio::AudioManager::CHANNEL_SFX);
    EXPECT_EQ(audio.played[0].volume, 1.0f);
    EXPECT_EQ(audio.played[0].pitch, 1.0f);
  }
}

TEST(UIOrientationConstrainer, LandscapeFitsTheSafeAreaAndPortraitKeepsTheTemplate) {
  using Engine::ScreenOrientation;
  struct Case {
    ScreenOrientation orientation;
    int width, height;
    Vector2 min, max;
  };
  const Vector2 keptMin{0.25f, 0.25f}, keptMax{0.75f, 0.75f};
  // The safe area runs from x = 120 to 120 + 1680 = 1800, giving anchors 120 / 1920 = 0.0625 and
  // 1800 / 1920 = 0.9375. Its height gives 1040 / 1080. The last row has a zero-sized screen,
  // where such a division has no usable result, so the template's anchors stay.
  for (const Case& k : {Case{ScreenOrientation::LandscapeLeft, 1920, 1080, {0.0625f, 0}, {0.9375f, 1040.0f / 1080}},
                        Case{ScreenOrientation::LandscapeRight, 1920, 1080, {0.0625f, 0}, {0.9375f, 1040.0f / 1080}},
                        Case{ScreenOrientation::Portrait, 1920, 1080, keptMin, keptMax},
                        Case{ScreenOrientation::PortraitUpsideDown, 1920, 1080, keptMin, keptMax},
                        Case{ScreenOrientation::LandscapeLeft, 0, 0, keptMin, keptMax}}) {
    SCOPED_TRACE(testing::Message() << "orientation " << static_cast<int>(k.orientation) << ", " << k.width << " x "
                                    << k.height);
    Engine::Testing::World world;
    Engine::Application::SetScreenOrientation(k.orientation);
    Engine::Application::SetScreenSize(k.width, k.height);
    Engine::Application::SetSafeArea({120, 0, 1680, 1040});
    GameObject* panel = GameObject::Create("panel");
    auto* rect = panel->AddComponent<RectTransform>();
    rect->SetAnchors(keptMin, keptMax);
    // The screen values and the template anchors must be set before this line: no frame is run
    // before the checks, so the fit has to happen while the component is being added.
    panel->AddComponent<UI::UIOrientationConstrainer>();
    EXPECT_FLOAT_EQ(rect->anchorMin().x, k.min.x);
    EXPECT_FLOAT_EQ(rect->anchorMin().y, k.min.y);
    EXPECT_FLOAT_EQ(rect->anchorMax().x, k.max.x);
    EXPECT_FLOAT_EQ(rect->anchorMax().y, k.max.y);
  }
}

class Localised : public Engine::Component, public UI::UITextLookup::IDelegate {
 public:
  int calls = 0;
  void OnTextLocalised() override { ++calls; }
};

class UITextLookupTest : public ::testing::Test {
 protected:
  // Kept out of the fixture's set-up so that a test can leave it out and see what a lookup does
  // when no text service is registered.
  void WithLocalisation() {
    text.Initialise("en");
    ZQCore::Umbrella::InitialiseLocalisationUmbrella(&text);
  }
  // An object carrying `T` and a lookup of `key` set before it wakes, as a template sets it.
  template <class T>
  UI::UITextLookup* Label(const std::string& key) {
    GameObject* object = GameObject::Create("label");
    // Adding a component to an active object would wake it at once, with no key and no delegate.
    // Keeping the object inactive until both are set makes SetActive(true) the moment of the first
    // lookup.
    object->SetActive(false);
    object->AddComponent<T>()->SetText("before");
    auto* lookup = object->AddComponent<UI::UITextLookup>();
    lookup->m_stringKey = key;
    lookup->SetDelegate(delegate);
    object->SetActive(true);
    return lookup;
  }
  template <class T>
  static std::string Shown(UI::UITextLookup* lookup) {
    return lookup->gameObject()->GetComponent<T>()->text();
  }

  // Declared before the World so that it outlives the labels that look up text through it. The
  // delegate comes after the World because creating an object needs one.
  ZQLocalisation::Localisation::TextManager text;
  Engine::Testing::World world;
  // Shared by every label a test makes, so its count is the sum over all of them.
  Localised* delegate = GameObject::Create("delegate")->AddComponent<Localised>();
};

TEST_F(UITextLookupTest, TheKeyIsLookedUpWhenItWakesAndOnlyAgainWhenItChanges) {
  WithLocalisation();
  UI::UITextLookup* lookup = Label<Engine::Text>("Generic.GameName");
  EXPECT_EQ(Shown<Engine::Text>(lookup), "Swervix");
  EXPECT_EQ(delegate->calls, 1);

  // A marker that no key produces. If setting the same key again looked it up once more, the
  // marker would be overwritten.
  lookup->gameObject()->GetComponent<Engine::Text>()->SetText("edited");
  lookup->SetText("Generic.GameName");
  EXPECT_EQ(Shown<Engine::Text>(lookup), "edited");
  EXPECT_EQ(delegate->calls, 1);

  lookup->SetText("Generic.Level");
  EXPECT_EQ(Shown<Engine::Text>(lookup), "Level {0}");
  EXPECT_EQ(delegate->calls, 2);
}

TEST_F(UITextLookupTest, AMissingKeyShowsTheNotFoundTextAndA3DTextIsTheFallback) {
  WithLocalisation();
  EXPECT_EQ(Shown<Engine::Text>(Label<Engine::Text>("Generic.NoSuchKey")), "-KEY NOT FOUND-");
  EXPECT_EQ(Shown<Engine::TextMesh>(Label<Engine::TextMesh>("Generic.GameName")), "Swervix");
  // One call for each label: the not-found text counts as an answer, so the delegate hears of the
  // missing key too.
  EXPECT_EQ(delegate->calls, 2);
}

TEST_F(UITextLookupTest, NoAnswerLeavesTheTextButTheKeyIsRemembered) {
  UI::UITextLookup* lookup = Label<Engine::Text>("Generic.GameName");
  EXPECT_EQ(Shown<Engine::Text>(lookup), "before");
  EXPECT_EQ(lookup->key(), "Generic.GameName");
  EXPECT_EQ(delegate->calls, 0);
}

TEST_F(UITextLookupTest, ADestroyedDelegateIsNotCalled) {
  WithLocalisation();
  UI::UITextLookup* lookup = Label<Engine::Text>("Generic.GameName");
  // Proves that the delegate was connected, so the unchanged count at the end means the lookup
  // noticed its destruction and not that it was never attached.
  ASSERT_EQ(delegate->calls, 1);
  // Its memory lasts until the frame ends, so a stray call would still be counted.
  Engine::Object::DestroyImmediate(delegate);
  lookup->SetText("Generic.Level");
  EXPECT_EQ(Shown<Engine::Text>(lookup), "Level {0}");
  EXPECT_EQ(delegate->calls, 1);
}

}  // namespace
}  // namespace FrontendTest
