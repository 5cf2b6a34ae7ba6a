// The video and picture stages: game time held while they show, the skip and close countdowns in
// unscaled time, the audio and info buttons, pausing, the media they show, and the files that cannot
// be shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/CoreEvents.h"
#include "engine/Input.h"
#include "engine/Texture.h"
#include "engine/Time.h"
#include "xpromo/DisplayFixture.h"
#include "xpromo/DurationTimer.h"
#include "xpromo/XPromoDisplayDriverEvents.h"
#include "xpromo/XPromoImageState.h"
#include "xpromo/XPromoVideoState.h"
#include "xpromo/XPromoWidgets.h"

namespace XPromoTest {
namespace {

using Lines = std::vector<std::string>;
using ZQXPromo::Events::XPromoDisplayDriverEvents;
using ZQXPromo::UI::BaseTimerCount;
using ZQXPromo::UI::XPromoImageState;
using ZQXPromo::UI::XPromoNativeState;
using ZQXPromo::UI::XPromoVideoState;

constexpr const char* VIDEO = "https://cdn.example/creative/clip.mp4";
constexpr const char* IMAGE = "https://cdn.example/creative/end.png";

class NativeStageTest : public DisplayFixture {
 protected:
  NativeStageTest() {
    // The bytes need not be a video: the engine's player here does not decode them, and a test
    // that wants a failure calls Fail(). The picture is a real PNG because its stage does decode
    // it.
    videoFile = Cache(VIDEO, "not really a video");
    imageFile = Cache(IMAGE, Png());
  }

  XPromoNativeState* Stage() const { return dynamic_cast<XPromoNativeState*>(Current()); }
  static std::string Shown(const BaseTimerCount* counter) {
    return counter->m_timerText.Get()->GetComponent<Engine::Text>()->text();
  }
  template <class T>
  T* Widget() const {
    // Gives the first match under the stage, inactive objects included, so hidden parts can be
    // found too.
    return Stage()->stageObject()->GetComponentInChildren<T>(true);
  }
  void Tap(float x, float y) {
    // Press and release each get their own frame, so that input read once per frame sees both.
    Engine::Input::PressPointer(0, x, y);
    world.Step();
    Engine::Input::ReleasePointer(0);
    world.Step();
  }

  std::string videoFile, imageFile;
};

TEST_F(NativeStageTest, CountdownsInUnscaledTimeMakeSkipAndCloseButtonsPressableWhileGameTimeStands) {
  Show({{"mp4", VIDEO, {{"skip", 5000}, {"close", 15000}}}, {"png", IMAGE, {{"close", 3000}}}});
  auto* video = dynamic_cast<XPromoVideoState*>(Current());
  ASSERT_NE(video, nullptr);
  EXPECT_EQ(Engine::Time::timeScale(), 0);
  auto* skip = video->skipCounterController();
  auto* close = video->closeCounterController();
  ASSERT_TRUE(skip && close);
  EXPECT_EQ(video->stageObject()->parent(), canvas);

  // The label rounds up: 4.5 s shows 5, and after 4.8 s the last 0.2 s still shows 1, so the label
  // does not reach 0 while the button is locked.
  world.RunFor(0.5);
  EXPECT_EQ(Shown(skip), "5") << "4.5 s left";
  world.RunFor(4.3);
  EXPECT_EQ(Shown(skip), "1") << "under 0.2 s left";
  EXPECT_FALSE(skip->pressable());
  EXPECT_FALSE(skip->button()->Click());
  // Now at 5.05 s: past the skip countdown of 5 s, far from the 15 s of close. The next run
  // reaches 15.3 s.
  world.RunFor(0.25);
  EXPECT_TRUE(skip->pressable());
  EXPECT_FALSE(close->pressable());
  world.RunFor(10.25);
  EXPECT_TRUE(close->pressable()) << "after 15 s";

  // A tap in the upper left corner of the 1920 high screen. It counts in the heat map but not as a
  // click, and makes the first stage's data differ from that of the untouched second one.
  Tap(0, 1919);
  EXPECT_TRUE(skip->button()->Click());
  auto* image = dynamic_cast<XPromoImageState*>(Current());
  ASSERT_NE(image, nullptr) << "skip goes on to the next stage";
  EXPECT_EQ(driver.stateMachine()->stateIndex(), 2);
  // The first stage's objects go in this frame. Its release of game time must not undo the hold of
  // the stage that follows.
  world.Step();
  EXPECT_EQ(Engine::Time::timeScale(), 0) << "still held by the next stage";
  world.RunFor(3.1);
  ASSERT_TRUE(image->closeCounterController()->pressable());
  EXPECT_EQ(image->skipCounterController(), nullptr) << "no skip timer, no skip button";
  image->closeCounterController()->button()->Click();
  EXPECT_EQ(outcomes, (Lines{"finished"}));
  EXPECT_EQ(analytics.Touches(),
            (Lines{"stage 1 clicks 0 data AQAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=",
                   "stage 2 clicks 0 data AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA="}));
  world.Step();
  EXPECT_EQ(Engine::Time::timeScale(), 1) << "game time runs again";
  EXPECT_EQ(canvas->transform()->childCount(), 0);
  EXPECT_TRUE(XPromoDisplayDriverEvents::OnSkipButtonPressedEvent.empty());
  EXPECT_TRUE(XPromoDisplayDriverEvents::OnExitButtonPressedEvent.empty());
  EXPECT_TRUE(XPromoDisplayDriverEvents::OnAudioButtonClickedEvent.empty());
  EXPECT_TRUE(ZQCore::Events::CoreEvents::highPriorityOnApplicationPause.empty());
}

TEST_F(NativeStageTest, ACountdownShowsItsWholeSecondsFromTheStart) {
  // A minute or more stays in plain seconds, 75 and not 1:15. A frame has already passed when the
  // label is read, so the full number depends on rounding up.
  for (const auto& [ms, first] : {std::pair{75000, "75"}, std::pair{60000, "60"}, std::pair{5000, "5"}}) {
    Show({{"png", IMAGE, {{"close", ms}}}});
    world.Step();
    EXPECT_EQ(Shown(Stage()->closeCounterController()), first) << ms;
    // The event goes round the button and its countdown, so each ad ends at once and the driver is
    // free for the next.
    XPromoDisplayDriverEvents::SendOnExitButtonPressedEvent();
  }
  EXPECT_EQ(outcomes, (Lines{"finished", "finished", "finished"}));
}

TEST_F(NativeStageTest, AStageThatReachesItsDurationEndsAsSkipped) {
  Show({{"png", IMAGE, {{"duration", 2000}}}, {"mp4", VIDEO, {{"duration", 1000}, {"close", 9000}}}});
  world.RunFor(1.9);
  EXPECT_EQ(driver.stateMachine()->stateIndex(), 1);
  world.RunFor(0.2);
  EXPECT_EQ(driver.stateMachine()->stateIndex(), 2) << "the next stage, as after a skip";
  EXPECT_EQ(Engine::Object::FindObjectsOfType<ZQXPromo::UI::DurationTimer>().size(), 1u) << "the first one went";
  // The second stage started near 2 s and lasts 1 s, so it is over by 3.2 s, well before its close
  // countdown of 9 s. Running out on the last stage is reported as "finished".
  world.RunFor(1.1);
  EXPECT_EQ(outcomes, (Lines{"finished"}));
  EXPECT_TRUE(XPromoDisplayDriverEvents::OnDurationTimerEndedEvent.empty());
}

TEST_F(NativeStageTest, TheAudioButtonMutesTheVideoAndTheInfoPanelLinksToThePrivacyPage) {
  Show({{"mp4", VIDEO, {{"duration", 30000}}}});
  auto* video = dynamic_cast<XPromoVideoState*>(Current());
  ASSERT_NE(video, nullptr);
  auto* audio = Widget<ZQXPromo::UI::AdAudioController>();
  ASSERT_NE(audio, nullptr);
  EXPECT_TRUE(audio->isAudioEnabled());
  // Each click flips the state: track 0 is muted and the m_AudioOnGB object hidden, then the next
  // click brings the sound back.
  audio->GetComponent<Engine::Button>()->Click();
  EXPECT_TRUE(video->videoPlayer()->GetDirectAudioMute(0));
  EXPECT_FALSE(audio->m_AudioOnGB.Get()->activeSelf());
  audio->GetComponent<Engine::Button>()->Click();
  EXPECT_FALSE(video->videoPlayer()->GetDirectAudioMute(0));

  auto* info = Widget<ZQXPromo::UI::InfoButtonController>();
  ASSERT_NE(info, nullptr);
  EXPECT_FALSE(info->m_policyObject.Get()->activeSelf());
  info->GetComponent<Engine::Button>()->Click();
  EXPECT_TRUE(info->m_policyObject.Get()->activeSelf());
  EXPECT_TRUE(info->GetPolicyClickButton()->Click());
  EXPECT_EQ(Engine::Application::openedUrls(), (Lines{PRIVACY_URL}));
  EXPECT_TRUE(outcomes.empty()) << "no click";
  info->GetComponent<Engine::Button>()->Click();
  EXPECT_FALSE(info->m_policyObject.Get()->activeSelf());

  Widget<Engine::Button>()->Click();  // the call-to-action comes first under the stage
  EXPECT_EQ(outcomes, (Lines{"clicked"}));
  // Show() got no attribution info here, so the click link is opened directly.
  EXPECT_EQ(Engine::Application::openedUrls().back(), CLICK_URL);
}

TEST_F(NativeStageTest, ACallToActionWithoutALinkDoesNothingAndTheTapsGoOnCounting) {
  // The click link equals the stage's own URL, which counts as having none.
  Show({{"png", IMAGE, {{"close", 5000}}}}, nullptr, IMAGE);
  // Click() acts on the button without a pointer press, so the one entry expected in grid()[0]
  // comes from Tap().
  Widget<Engine::Button>()->Click();
  Tap(0, 1919);
  EXPECT_TRUE(outcomes.empty());
  EXPECT_TRUE(Engine::Application::openedUrls().empty());
  EXPECT_TRUE(Stage()->touchCounterRecorder()->recording());
  EXPECT_EQ(Stage()->touchCounterRecorder()->grid()[0], 1);
}

TEST_F(NativeStageTest, APauseHoldsTheCountdownsAndAResumeGoesOnWithAFreshHeatMap) {
  Show({{"png", IMAGE, {{"skip", 5000}, {"close", 8000}, {"duration", 20000}}}});
  auto* stage = Stage();
  Tap(0, 1919);
  ASSERT_EQ(stage->touchCounterRecorder()->grid()[0], 1);
  world.RunFor(1);
  ZQCore::Events::CoreEvents::SendHighPriorityOnApplicationPauseEvent(true);
  // Read rather than assumed to be 4, since the tap used up two frames on top of the one second.
  const float skipLeft = stage->skipCounterController()->timeRemaining();
  const float durationLeft = stage->durationTimer()->timeRemaining();
  world.RunFor(2);
  EXPECT_EQ(stage->skipCounterController()->timeRemaining(), skipLeft);
  // Both countdowns started together, so they have lost the same time: with skipLeft at 4, close
  // stands at 8 - (5 - 4) = 7.
  EXPECT_EQ(stage->closeCounterController()->timeRemaining(), 8 - (5 - skipLeft));
  EXPECT_EQ(stage->durationTimer()->timeRemaining(), durationLeft);

  ZQCore::Events::CoreEvents::SendHighPriorityOnApplicationPauseEvent(false);
  // The resume starts a new grid, so the tap made before the pause is gone from cell 0.
  EXPECT_EQ(stage->touchCounterRecorder()->grid()[0], 0);
  EXPECT_TRUE(stage->touchCounterRecorder()->recording());
  world.RunFor(1);
  EXPECT_EQ(stage->skipCounterController()->timeRemaining(), skipLeft - 1);
  EXPECT_EQ(stage->durationTimer()->timeRemaining(), durationLeft - 1);
}

TEST_F(NativeStageTest, TheVideoLoopsIntoARenderTextureAndThePictureIsASpriteFromItsLowerLeftCorner) {
  Show({{"mp4", VIDEO, {{"skip", 5000}}}, {"png", IMAGE, {{"skip", 5000}}}});
  auto* video = dynamic_cast<XPromoVideoState*>(Current());
  ASSERT_NE(video, nullptr);
  Engine::VideoPlayer* player = video->videoPlayer();
  EXPECT_EQ(player->url(), videoFile);
  EXPECT_TRUE(player->isLooping());
  EXPECT_FALSE(player->playOnAwake());
  EXPECT_EQ(player->aspectRatio(), Engine::VideoAspectRatio::Stretch);
  EXPECT_EQ(player->calls().back(), "Play");
  const auto& texture = player->targetTexture();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width(), 512);
  EXPECT_EQ(texture->height(), 512);
  EXPECT_EQ(texture->depth(), 16);
  EXPECT_TRUE(texture->IsCreated());
  auto* raw = player->GetComponent<Engine::RawImage>();
  EXPECT_EQ(raw->texture(), texture);
  EXPECT_FALSE(raw->raycastTarget());
  EXPECT_EQ(player->gameObject()->name(), "Video Player GB");

  XPromoDisplayDriverEvents::SendOnSkipButtonPressedEvent();
  ASSERT_NE(dynamic_cast<XPromoImageState*>(Current()), nullptr);
  // A starting value that the loop replaces with the last image that has a sprite, which is the
  // creative's. If no image has one, the sprite check after the loop stops the test.
  auto* picture = Widget<Engine::Image>();  // the background's comes first
  ASSERT_NE(picture, nullptr);
  for (auto* image : Stage()->stageObject()->GetComponentsInChildren<Engine::Image>(true)) {
    if (image->sprite()) picture = image;
  }
  ASSERT_NE(picture->sprite(), nullptr);
  EXPECT_EQ(picture->gameObject()->name(), "Image URL GB");
  EXPECT_EQ(picture->sprite()->pivot(), (Engine::Vector2{0, 0}));
  EXPECT_EQ(picture->sprite()->rect().width, 3);
  EXPECT_EQ(picture->sprite()->rect().height, 2);
  EXPECT_TRUE(picture->preserveAspect());
}

TEST_F(NativeStageTest, AMissingOrUndecodablePictureAndAnUnplayableVideoEndAsFailed) {
  Show({{"png", "https://cdn.example/missing.png", {{"close", 5000}}}});
  world.ExpectLog(Engine::Log::Level::Warning, "its picture is not cached");
  // This one is in the cache, so the stage gets as far as decoding and fails on the content.
  Cache("https://cdn.example/bad.jpg", "<html>not found</html>");
  Show({{"jpg", "https://cdn.example/bad.jpg", {{"close", 5000}}}});
  world.ExpectLog(Engine::Log::Level::Warning, "its picture does not decode");
  EXPECT_EQ(outcomes, (Lines{"failed", "failed"}));
  EXPECT_EQ(canvas->transform()->childCount(), 0) << "nothing was built";
  EXPECT_EQ(Engine::Time::timeScale(), 1);

  Show({{"mp4", VIDEO, {{"close", 5000}}}});
  // Here the stage is already up when the player reports its error, so a frame is run before game
  // time is checked again.
  dynamic_cast<XPromoVideoState*>(Current())->videoPlayer()->Fail("unsupported codec");
  EXPECT_EQ(outcomes, (Lines{"failed", "failed", "failed"}));
  world.ExpectLog(Engine::Log::Level::Warning, "its video does not play: unsupported codec");
  world.Step();
  EXPECT_EQ(Engine::Time::timeScale(), 1);
}

}  // namespace
}  // namespace XPromoTest
