// The HTML stage on the recording web view: the page from the cache in the safe area, the two scripts
// and the calls after them, the page's messages, a store visit and the return, and the stages that
// cannot end: an uncached page, a page that never finishes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/CoreEvents.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "xpromo/DisplayFixture.h"
#include "xpromo/DurationTimer.h"
#include "xpromo/XPromoDisplayDriverEvents.h"
#include "xpromo/XPromoHTMLState.h"

namespace XPromoTest {
namespace {

using Lines = std::vector<std::string>;
using ZQXPromo::Events::XPromoDisplayDriverEvents;
using ZQXPromo::UI::XPromoHTMLState;

constexpr const char* PAGE = "https://cdn.example/creative/page.html";

class HTMLStageTest : public DisplayFixture {
 protected:
  HTMLStageTest() {
    Engine::Application::SetScreenSize(1080, 2400);
    // Measured from the bottom, the area reaches up to 96 + 2184 = 2280, which leaves 2400 - 2280
    // = 120 above it. The view counts from the top, hence the 120 in its frame.
    Engine::Application::SetSafeArea({0, 96, 1080, 2184});
    file = Cache(PAGE, "<html><body><div id='vid'></div></body></html>");
  }

  // Looked up afresh on each call, so after a skip it gives the next stage; null when the current
  // state is of another kind.
  XPromoHTMLState* Stage() const { return dynamic_cast<XPromoHTMLState*>(Current()); }
  Engine::WebView* View() const { return Stage() ? Stage()->webView() : nullptr; }

  // Shows the stage and lets its page load and its scripts complete.
  void ShowLoaded(const std::map<std::string, int>& timers = {{"close", 5000}},
                  ZQXPromo::UI::XPromoState::CrossPromoInfo info = nullptr, const std::string& clickUrl = CLICK_URL) {
    Show({{"html5", PAGE, timers}}, std::move(info), clickUrl);
    ASSERT_NE(View(), nullptr);
    View()->StartPage();
    View()->FinishPage();
    // CompleteScript() finishes one pending script and returns false once none is left.
    // Completions send further calls, so the loop has to run before the calls are counted.
    while (View()->CompleteScript()) {
    }
    seen = View()->calls().size();
  }
  // The calls made since the last look.
  Lines NewCalls() {
    // `seen` indexes the call list of the view now showing. A new view starts a new list, so the
    // index has to be set again after each load.
    const Lines& all = View()->calls();
    Lines fresh(all.begin() + static_cast<std::ptrdiff_t>(seen), all.end());
    seen = all.size();
    return fresh;
  }

  std::string file;
  size_t seen = 0;
};

TEST_F(HTMLStageTest, ThePageLoadsFromTheCacheInTheSafeAreaAndIsSetUpThroughItsScripts) {
  // Timers are given in milliseconds and reach the page in seconds: 5000 becomes
  // setTimeInitial(5).
  Show({{"html5", PAGE, {{"close", 5000}, {"skip", 0}}}});
  Engine::WebView* view = View();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->frame(), (Engine::WebView::Frame{0, 120, 1080, 2184}));
  EXPECT_EQ(view->url(), "file://" + file);
  EXPECT_TRUE(Engine::WebView::allowAutoPlay() && Engine::WebView::allowInlinePlay());
  ASSERT_NE(Stage()->background(), nullptr);
  EXPECT_EQ(Stage()->background()->parent(), canvas);

  view->StartPage();
  // This quarter second between start and finish is the load time of 250 ms expected in the event
  // below.
  world.RunFor(0.25);
  view->FinishPage();
  view->FinishPage();  // once per load
  const Lines& calls = view->calls();
  ASSERT_GE(calls.size(), 8u);
  EXPECT_EQ(Lines(calls.begin(), calls.begin() + 6),
            (Lines{"SetShowSpinnerWhileLoading true", "SetAllowBackForwardNavigationGestures false",
                   "SetBackButtonEnabled false", "SetFrame 0 120 1080 2184", "Load file://" + file,
                   "Show true Bottom 0.1"}));
  EXPECT_EQ(calls[6], "InjectJavaScript " + *Engine::Resources::LoadText("mraid"));
  EXPECT_EQ(calls[7], "InjectJavaScript " + *Engine::Resources::LoadText("QuorvoHTMLInject"));
  seen = 8;
  EXPECT_EQ(NewCalls(), (Lines{"UpdateFrame", "EvaluateJavaScript setTimeInitial(5);",
                               "EvaluateJavaScript setCloseTimeRemaining(5);", "EvaluateJavaScript startCloseTimer();",
                               "EvaluateJavaScript initCloseTimer();", "EvaluateJavaScript initInfoButton();",
                               "SetFrame 0 120 1080 2184", "EvaluateJavaScript setSize(1080,2184);", "ResumePage 1"}))
      << "no skip call with a skip timer of 0";

  // The first completion releases the app type, state, placement and viewability calls. The ready
  // event waits for the second one, so the page does not hear of readiness while a script is still
  // outstanding.
  EXPECT_TRUE(view->CompleteScript());
  EXPECT_EQ(NewCalls(), (Lines{"EvaluateJavaScript window.app = window.app || {}; window.app.type = 'swervix';",
                               "EvaluateJavaScript window.mraidbridge.setState(mraid.STATES.DEFAULT);",
                               "EvaluateJavaScript window.mraidbridge.setPlacementType(mraid.INTERSTITIAL);",
                               "EvaluateJavaScript window.mraidbridge.setIsViewable(true);",
                               "EvaluateJavaScript window.mraidbridge.notifyStateChangeEvent();",
                               "EvaluateJavaScript window.mraidbridge.notifyViewableChangeEvent();"}));
  EXPECT_TRUE(view->CompleteScript());
  EXPECT_EQ(NewCalls(), (Lines{"EvaluateJavaScript setSize(1080,2184);",
                               "EvaluateJavaScript window.mraidbridge.fireReadyEvent();"}));

  using Kinds = ZQAnalytics::Analytics::AnalyticParameterTypes;
  ASSERT_EQ(analytics.events.size(), 1u);
  const auto& loaded = *analytics.events[0];
  EXPECT_EQ(loaded.EventName(), "xpromo_stage_loaded");
  EXPECT_EQ((loaded.GetDictValue<Kinds::AppAdLoadTime, int64_t>()), 250);
  EXPECT_EQ((loaded.GetDictValue<Kinds::AppCreativeStageType, std::string>()), "html5");
  EXPECT_EQ((loaded.GetDictValue<Kinds::AppCreativeStageUrl, std::string>()), PAGE);
  EXPECT_EQ((loaded.GetDictValue<Kinds::AppAdUniqueId, std::string>()), "unit-7");
  EXPECT_EQ((loaded.GetDictValue<Kinds::AppAdType, std::string>()), "interstitial");
  EXPECT_EQ((loaded.GetDictValue<Kinds::AppCampaignID, std::string>()), "campaign-1");
  EXPECT_EQ((loaded.GetDictValue<Kinds::AppCreativeTargetGameID, std::string>()), "game-9");
  EXPECT_EQ(Engine::Time::timeScale(), 1) << "an HTML stage leaves game time running";
}

TEST_F(HTMLStageTest, OnlyTheListedMessagesActAndThePageLoadsNothingElse) {
  Show({{"html5", PAGE, {{"close", 5000}}}, {"html5", PAGE, {{"skip", 3000}}}});
  auto load = [&] {
    View()->StartPage();
    View()->FinishPage();
    while (View()->CompleteScript()) {
    }
    seen = View()->calls().size();
  };
  load();
  // Both use a known scheme with a command the stage does not act on, even mraid's own close, so
  // nothing ends and nothing opens.
  View()->ReceiveMessage("quorvo://open_store?url=https%3A%2F%2Fevil.example");
  View()->ReceiveMessage("mraid://close");
  // NavigatePage() returns whether the page may go there. A refusal leaves the url as it was, and
  // a local file is refused just as the web address is.
  EXPECT_FALSE(View()->NavigatePage("https://evil.example/"));
  EXPECT_FALSE(View()->NavigatePage("file:///etc/passwd"));
  world.ExpectLog(Engine::Log::Level::Warning, "navigation check refused 'https://evil.example/'");
  EXPECT_EQ(View()->url(), "file://" + file);
  EXPECT_TRUE(outcomes.empty());
  EXPECT_TRUE(Engine::Application::openedUrls().empty());

  View()->ReceiveMessage("quorvo://open_info");
  EXPECT_EQ(Engine::Application::openedUrls(), (Lines{PRIVACY_URL}));
  EXPECT_TRUE(outcomes.empty()) << "the privacy link is no click";

  // The message acts at once, though no time has passed and this stage has no skip timer. Leaving
  // a stage that has a successor reports no outcome: the index moves to 2, and the list later
  // holds just "finished".
  View()->ReceiveMessage("quorvo://skip_ad");
  EXPECT_EQ(driver.stateMachine()->stateIndex(), 2);
  load();
  View()->ReceiveMessage("quorvo://close_ad");
  EXPECT_EQ(outcomes, (Lines{"finished"}));
  EXPECT_EQ(analytics.Touches(), (Lines{"stage 1 clicks 0 data ", "stage 2 clicks 0 data "}))
      << "HTML stages report no heat map";
  // Destroyed objects leave with the next frame, so step once before looking for leftovers.
  world.Step();
  EXPECT_EQ(Engine::Object::FindObjectOfType<Engine::WebView>(), nullptr);
  EXPECT_EQ(canvas->transform()->childCount(), 0) << "the background went with the stage";
}

TEST_F(HTMLStageTest, AClickLinkEqualToThePageDoesNothing) {
  // The click link is set to the stage's own URL, which the stage takes as no link at all: no
  // outcome, no opened page, and no stopped timers, which would show up in NewCalls().
  ShowLoaded({{"close", 5000}}, nullptr, PAGE);
  View()->ReceiveMessage("quorvo://cta_clicked");
  View()->ReceiveMessage("mraid://open");
  EXPECT_TRUE(outcomes.empty());
  EXPECT_TRUE(Engine::Application::openedUrls().empty());
  EXPECT_TRUE(NewCalls().empty()) << "the page keeps running";
}

TEST_F(HTMLStageTest, AStoreVisitHoldsThePageAndTheReturnResumesIt) {
  // With attribution info the click goes to the attribution service, and its answer names the
  // store page. A null info, as in the native stage tests, sends the link straight to
  // openedUrls().
  ShowLoaded({{"close", 5000}, {"skip", 3000}, {"duration", 20000}},
             std::make_shared<ZQAttribution::Attribution::CrossPromoAttributionInfo>());
  ZQXPromo::UI::DurationTimer* duration = Stage()->durationTimer();
  ASSERT_NE(duration, nullptr);
  View()->ReceiveMessage("mraid://open?url=https%3A%2F%2Fevil.example");  // the page's link is not used
  EXPECT_EQ(outcomes, (Lines{"clicked"}));
  ASSERT_EQ(attribution.pending.size(), 1u);
  // The answer brings the store page. By now the page's two timers are stopped and the page itself
  // is paused, recorded as ResumePage 0.
  attribution.pending[0](true, "https://store.example/app");
  EXPECT_EQ(NewCalls(), (Lines{"EvaluateJavaScript stopTimer();", "EvaluateJavaScript stopSkipTimer();", "ResumePage 0"}));
  EXPECT_FALSE(duration->counting());
  ASSERT_NE(Stage()->storeWebView(), nullptr);
  EXPECT_EQ(Stage()->storeWebView()->url(), "https://store.example/app");

  world.RunFor(1);
  const float held = duration->timeRemaining();
  // The pair plays leaving the game and coming back. After it the store view is closed, both page
  // timers are started again and the element "vid", which the cached page carries, is told to
  // play.
  ZQCore::Events::CoreEvents::SendHighPriorityOnApplicationPauseEvent(true);
  ZQCore::Events::CoreEvents::SendHighPriorityOnApplicationPauseEvent(false);
  EXPECT_EQ(Stage()->storeWebView(), nullptr);
  EXPECT_EQ(NewCalls(), (Lines{"Show false None 0.4", "EvaluateJavaScript startSkipTimer();",
                               "EvaluateJavaScript startCloseTimer();", "UpdateFrame",
                               "InjectJavaScript document.getElementById('vid')?.play();", "ResumePage 1"}));
  EXPECT_TRUE(duration->counting());
  EXPECT_EQ(duration->timeRemaining(), held) << "it goes on where it stood";
  EXPECT_TRUE(Stage()->running());
  EXPECT_EQ(Engine::Time::timeScale(), 1);
}

TEST_F(HTMLStageTest, AnUncachedPageOrOneThatNeverFinishesEndsAsFailed) {
  // Fails inside Show(), before a view is made, so neither a wait nor a frame is needed.
  Show({{"html5", "https://cdn.example/missing.html", {{"close", 5000}}}});
  EXPECT_EQ(outcomes, (Lines{"failed"}));
  world.ExpectLog(Engine::Log::Level::Warning, "its page is not cached");
  EXPECT_EQ(Engine::Object::FindObjectOfType<Engine::WebView>(), nullptr) << "\"file://\" alone is never loaded";

  outcomes.clear();
  Show({{"html5", PAGE, {{"close", 5000}}}});
  View()->StartPage();
  world.RunFor(9.9);
  EXPECT_TRUE(outcomes.empty());
  world.RunFor(0.2);
  EXPECT_EQ(outcomes, (Lines{"failed"}));
  world.ExpectLog(Engine::Log::Level::Warning, "did not finish loading in time");

  outcomes.clear();
  Show({{"html5", PAGE, {{"close", 5000}}}});
  // The two runs above put the limit between 9.9 and 10.1 s. This time the page finishes at 9.9 s
  // and the run goes on to 10.9 s, which shows that finishing calls the deadline off.
  world.RunFor(9.9);
  View()->FinishPage();
  world.RunFor(1);
  EXPECT_TRUE(outcomes.empty()) << "a page that finished in time stays";
  XPromoDisplayDriverEvents::SendOnExitButtonPressedEvent();
  EXPECT_TRUE(outcomes.empty()) << "an HTML stage has no native close button";
  View()->ReceiveMessage("quorvo://close_ad");

  outcomes.clear();
  // Has to stay the last case: the asset paths remain changed, and from here on no stage in this
  // test can find its scripts.
  Engine::Application::SetAssetsPath(world.dataPath());  // no scripts there
  Engine::Application::SetGeneratedAssetsPath("");
  Show({{"html5", PAGE, {{"close", 5000}}}});
  EXPECT_EQ(outcomes, (Lines{"failed"}));
  world.ExpectLog(Engine::Log::Level::Warning, "\"mraid\" and \"QuorvoHTMLInject\" are needed");
  world.Step();
  EXPECT_EQ(Engine::Object::FindObjectOfType<Engine::WebView>(), nullptr);
  EXPECT_EQ(canvas->transform()->childCount(), 0);
}

TEST_F(HTMLStageTest, AfterTheEndNoDisplayEventReachesTheStage) {
  ShowLoaded({{"close", 5000}, {"duration", 20000}}, std::make_shared<ZQAttribution::Attribution::CrossPromoAttributionInfo>());
  View()->ReceiveMessage("quorvo://cta_clicked");
  attribution.pending[0](true, "https://store.example/app");
  // Closes while the store view is still open and the page held, so the end has to undo the visit
  // as well.
  View()->ReceiveMessage("quorvo://close_ad");
  EXPECT_EQ(outcomes, (Lines{"clicked", "finished"}));
  // These lists are static and outlive the stage; an entry left behind would call into a stage
  // that has ended.
  EXPECT_TRUE(XPromoDisplayDriverEvents::OnDestroyedUniWebViewURLEvent.empty());
  EXPECT_TRUE(XPromoDisplayDriverEvents::OnDurationTimerEndedEvent.empty());
  EXPECT_TRUE(ZQCore::Events::CoreEvents::highPriorityOnApplicationPause.empty());
  XPromoDisplayDriverEvents::SendOnSkipButtonPressedEvent();
  XPromoDisplayDriverEvents::SendOnDurationTimerEndedEvent();
  XPromoDisplayDriverEvents::SendOnExitButtonPressedEvent();
  XPromoDisplayDriverEvents::SendOnAudioButtonClickedEvent(false);
  XPromoDisplayDriverEvents::SendOnDebugShowIDsClickedEvent();
  XPromoDisplayDriverEvents::SendOnDestroyedUniWebViewURLEvent();
  ZQCore::Events::CoreEvents::SendHighPriorityOnApplicationPauseEvent(false);
  // Longer than the 20 s duration, so a timer that survived the end would have fired.
  world.RunFor(25);
  EXPECT_EQ(outcomes, (Lines{"clicked", "finished"}));
  // One stage but two events, since it was clicked as well as closed; the late calls above add
  // none.
  EXPECT_EQ(analytics.Touches().size(), 2u);
}

}  // namespace
}  // namespace XPromoTest
