// The creative player's driver and stage machine: stages by asset type, timer units, the click link,
// the stage order with its touches reports, the heat map, and the link path (privacy link, attribution,
// store view, coming back) with its refusals.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/CoreEvents.h"
#include "engine/Input.h"
#include "xpromo/DisplayFixture.h"
#include "xpromo/TouchCounterRecorder.h"
#include "xpromo/XPromoDisplayDriverEvents.h"
#include "xpromo/XPromoHTMLState.h"
#include "xpromo/XPromoImageState.h"
#include "xpromo/XPromoStateMachineManager.h"
#include "xpromo/XPromoVideoState.h"

namespace XPromoTest {
namespace {

using Lines = std::vector<std::string>;
using ZQXPromo::Events::XPromoDisplayDriverEvents;
using ZQXPromo::UI::XPromoState;
using ZQXPromo::UI::XPromoStateMachineManager;

// A stage the test ends and clicks by hand.
class ScriptedStage : public XPromoState {
 public:
  // The base is initialised before name_, so the name is still intact when the address is built
  // from it and is moved only afterwards.
  explicit ScriptedStage(std::string name, std::string clickUrl = DisplayFixture::CLICK_URL)
      : XPromoState(Definition{"html5", "https://cdn.example/" + name, 0, 5000, 0, std::move(clickUrl), "c", "k"},
                    true, true),
        name_(std::move(name)) {}
  // The base runs first and the heat data is set after it, so this fixed text is what the touches
  // reports carry and shows which stage each report came from.
  void OnStart() override {
    XPromoState::OnStart();
    m_appAdData = "heat-" + name_;
    ++starts;
  }
  // Goes through the stage's own link path, so the checks, the click report and attribution all
  // run as they would for a real press.
  void Click() { OnUrlOpened(m_click_url, false); }
  int starts = 0;

 private:
  std::string name_;
};

TEST_F(DisplayFixture, StagesAreBuiltByAssetTypeWithTimersInWholeSecondsAndUnplayableOnesReported) {
  // Two of the seven are refused: the gif for its type, and e.mp4 because 999 ms is less than a
  // whole second and leaves it no timer. b.png has the same skip value but is kept, and HTML needs
  // no timer.
  const std::vector<StageSpec> stages{
      {"jpg", "a.jpg", {{"close", 5000}, {"skip", 15000}, {"duration", 30000}}},
      {"png", "b.png", {{"skip", 999}, {"close", 1000}}},
      {"mp4", "c.mp4", {{"duration", 2500}}},
      {"gif", "d.gif", {{"close", 5000}}},
      {"mp4", "e.mp4", {{"skip", 999}}},  // no timer that can end it
      {"html5", CLICK_URL, {}},
      {"webm", "g.webm", {{"close", -1}}},
  };
  auto ad = Ad(stages);
  int failedReports = 0;
  // Called once for each refused stage, with the ad it belongs to; the remaining stages are still
  // built.
  driver.InitializeCrossPromo(ad, [&](const std::shared_ptr<ZQXPromo::XPromoAd>& reported) {
    EXPECT_EQ(reported, ad);
    ++failedReports;
  });
  EXPECT_EQ(failedReports, 2) << "the gif and the timerless video";
  world.ExpectLog(Engine::Log::Level::Warning, "'e.mp4' has no skip, close or duration timer");

  const auto& list = driver.stateList();
  // Asserted because the entries are indexed below. Refused stages leave no gap, so index 3 is the
  // html5 stage and index 4 the webm one.
  ASSERT_EQ(list.size(), 5u);
  EXPECT_NE(dynamic_cast<ZQXPromo::UI::XPromoImageState*>(list[0].get()), nullptr);
  EXPECT_NE(dynamic_cast<ZQXPromo::UI::XPromoImageState*>(list[1].get()), nullptr);
  EXPECT_NE(dynamic_cast<ZQXPromo::UI::XPromoVideoState*>(list[2].get()), nullptr);
  EXPECT_NE(dynamic_cast<ZQXPromo::UI::XPromoHTMLState*>(list[3].get()), nullptr);
  EXPECT_NE(dynamic_cast<ZQXPromo::UI::XPromoHTMLState*>(list[4].get()), nullptr) << "any other type is HTML";
  struct Expected {
    int close, skip, duration;
    bool hasCTA;
  };
  // Milliseconds are cut down to whole seconds, not rounded: 2500 gives 2, 999 gives 0 and -1
  // gives 0.
  const Expected expected[] = {{5, 15, 30, false}, {1, 0, 0, false}, {0, 0, 2, false}, {0, 0, 0, true}, {0, 0, 0, true}};
  for (size_t i = 0; i < list.size(); ++i) {
    SCOPED_TRACE(list[i]->url());
    EXPECT_EQ(list[i]->closeButtonTimer(), expected[i].close);
    EXPECT_EQ(list[i]->skipButtonTimer(), expected[i].skip);
    EXPECT_EQ(list[i]->duration(), expected[i].duration);
    EXPECT_EQ(list[i]->hasCTA(), expected[i].hasCTA);
  }
  EXPECT_EQ(list[0]->clickUrl(), CLICK_URL);
  EXPECT_EQ(list[3]->clickUrl(), "") << "a click link equal to the stage's own is none";
  EXPECT_EQ(list[0]->campaignID(), "campaign-1");
}

TEST_F(DisplayFixture, AnAdWithoutStagesFailsWhenShown) {
  // The only stage is refused, so there is nothing to start, and both reports arrive in this
  // order.
  Show({{"gif", "d.gif", {}}});
  EXPECT_EQ(outcomes, (Lines{"ad failed", "failed"}));
}

class StageMachineTest : public DisplayFixture {
 protected:
  // Returns with the first stage already running. The fixture shares ownership of the stages, so
  // they can still be driven and inspected after the machine has dropped them. It may be called
  // again to replace the machine, but outcomes are not cleared.
  void Run(std::vector<std::shared_ptr<ScriptedStage>> stages) {
    this->stages = stages;
    machine = std::make_unique<XPromoStateMachineManager>(
        "creative-1", "unit-7", XPromoStateMachineManager::StateList(stages.begin(), stages.end()),
        [this] { outcomes.push_back("failed"); }, [this] { outcomes.push_back("skipped"); },
        [this] { outcomes.push_back("finished"); }, [this] { outcomes.push_back("clicked"); });
    machine->Start();
  }
  // Declared before the machine, so at teardown the machine is destroyed first, while the stages
  // are still held.
  std::vector<std::shared_ptr<ScriptedStage>> stages;
  std::unique_ptr<XPromoStateMachineManager> machine;
};

TEST_F(StageMachineTest, ASkipGoesOnToTheNextStageAndSkippingTheLastFinishes) {
  Run({std::make_shared<ScriptedStage>("one"), std::make_shared<ScriptedStage>("two")});
  // The index counts from 1, so it is already 1 while the first stage runs.
  EXPECT_EQ(machine->stateIndex(), 1);
  stages[0]->Click();
  stages[0]->OnSkipped();
  EXPECT_EQ(stages[1]->starts, 1);
  EXPECT_EQ(machine->stateIndex(), 2);
  EXPECT_EQ(machine->statePreliminaryIndex(), 0) << "clicks count per stage";
  EXPECT_EQ(machine->currentState(), stages[1]);
  stages[1]->OnSkipped();
  EXPECT_EQ(outcomes, (Lines{"clicked", "finished"})) << "skipped is never called";
  // A click reports the count before it, and the end of a stage reports its total. One click on
  // stage one therefore gives 0 and then 1, and the unclicked second stage gives a single 0.
  EXPECT_EQ(analytics.Touches(),
            (Lines{"stage 1 clicks 0 data heat-one", "stage 1 clicks 1 data heat-one", "stage 2 clicks 0 data heat-two"}));
}

TEST_F(StageMachineTest, AnExitEndsTheAdAtOnceAndALateSecondEndReportsNothing) {
  Run({std::make_shared<ScriptedStage>("one"), std::make_shared<ScriptedStage>("two")});
  stages[0]->Click();
  stages[0]->Click();
  stages[0]->OnExit();
  // The stage has already ended, so this skip must neither start the second stage nor add an
  // outcome or a touches line, and the same goes for the exit after it.
  stages[0]->OnSkipped();
  stages[0]->OnExit();
  EXPECT_EQ(stages[1]->starts, 0);
  EXPECT_FALSE(stages[0]->running());
  EXPECT_EQ(outcomes, (Lines{"clicked", "clicked", "finished"}));
  EXPECT_EQ(analytics.Touches(), (Lines{"stage 1 clicks 0 data heat-one", "stage 1 clicks 1 data heat-one",
                                        "stage 1 clicks 2 data heat-one"}));
  EXPECT_EQ(Engine::Application::openedUrls(), (Lines{CLICK_URL, CLICK_URL})) << "no attribution info: the browser";
}

TEST_F(StageMachineTest, TheMachineMayBeDroppedByTheOutcomeItReports) {
  stages = {std::make_shared<ScriptedStage>("one")};
  // The finish callback destroys the machine while the machine is still calling it, so the machine
  // must not use its own members once an outcome is reported. The other callbacks are null because
  // only an exit happens here.
  machine = std::make_unique<XPromoStateMachineManager>(
      "creative-1", "unit-7", XPromoStateMachineManager::StateList(stages.begin(), stages.end()), nullptr, nullptr,
      [this] { machine.reset(); }, nullptr);
  machine->Start();
  stages[0]->OnExit();
  EXPECT_EQ(machine, nullptr);
  // The fixture's own pointer keeps the stage alive for this check.
  EXPECT_FALSE(stages[0]->running());
}

TEST_F(DisplayFixture, TheHeatMapCountsPressesInAFiveByTenGridFromTheTopLeft) {
  auto* recorder = Engine::GameObject::Create("Stage")->AddComponent<TouchCounterRecorder>();
  recorder->StartHeatMap(false);
  // A frame runs after the press so the recorder can see it, and another after the release so that
  // the next tap at the same place counts as a new press.
  auto tap = [&](float x, float y) {
    Engine::Input::PressPointer(0, x, y);
    world.Step();
    Engine::Input::ReleasePointer(0);
    world.Step();
  };
  // Pointer y grows upwards, so y 1919 is the top row and this press lands in grid()[0]; the next
  // one goes to the opposite corner.
  tap(0, 1919);
  tap(1079, 1);
  tap(500, 0);  // the bottom pixel row lies below the last row
  EXPECT_EQ(recorder->GetBase64(), "AQAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAE=");
  // Together with the first tap this makes 256 presses in the cell, one more than a byte can hold.
  for (int i = 0; i < 255; ++i) tap(0, 1919);
  EXPECT_EQ(recorder->grid()[0], 0) << "a byte wraps from 255 to 0";

  recorder->ResetHeatMap();
  recorder->StopHeatMap();
  // The cell stands at 0, so a single counted press would show up as 1.
  tap(0, 1919);
  EXPECT_EQ(recorder->grid()[0], 0) << "stopped";
  recorder->StartHeatMap(true);
  tap(0, 1919);
  EXPECT_EQ(recorder->grid()[0], 0) << "an HTML page keeps its own taps";
}

class LinkTest : public StageMachineTest {
 protected:
  // A stage given this info asks for attribution on a click and waits for the answer; without it
  // the link goes straight to the browser.
  std::shared_ptr<ZQAttribution::Attribution::CrossPromoAttributionInfo> Info() {
    return std::make_shared<ZQAttribution::Attribution::CrossPromoAttributionInfo>();
  }
  // Null when no store view is open. It looks at the first stage, so Run has to come first, and
  // the pointer must be fetched again after anything that may close the view.
  Engine::WebView* Store() const { return stages[0]->storeWebView(); }
};

TEST_F(LinkTest, ThePrivacyLinkOpensInTheBrowserWithoutAClick) {
  Run({std::make_shared<ScriptedStage>("one")});
  // Set so that attribution would be possible; the empty call list below then shows that the
  // privacy link goes round it.
  stages[0]->SetCampaignInfo(Info());
  stages[0]->GoToPrivateURL();
  EXPECT_EQ(Engine::Application::openedUrls(), (Lines{PRIVACY_URL}));
  EXPECT_TRUE(outcomes.empty());
  EXPECT_TRUE(analytics.Touches().empty());
  EXPECT_TRUE(attribution.calls.empty()) << "the privacy link is not attributed";
  // Although no click is reported, the stage still remembers that a link is open.
  EXPECT_TRUE(stages[0]->urlOpened());
}

TEST_F(LinkTest, AnAttributedClickOpensTheStoreViewOnlyOnSuccessAndItsCloseRequestDestroysIt) {
  Run({std::make_shared<ScriptedStage>("one")});
  stages[0]->SetCampaignInfo(Info());
  stages[0]->Click();
  ASSERT_EQ(attribution.pending.size(), 1u);
  // Answers are held in pending until invoked by hand, one for each attributed click. The click
  // was reported when it was made, so a failed answer neither adds nor withdraws an outcome.
  attribution.pending[0](false, std::nullopt);
  EXPECT_EQ(Store(), nullptr);
  EXPECT_TRUE(stages[0]->running()) << "the stage stays";
  EXPECT_EQ(outcomes, (Lines{"clicked"}));

  int destroyedEvents = 0;
  XPromoDisplayDriverEvents::OnDestroyedUniWebViewURLEvent.Add(&destroyedEvents, [&] { ++destroyedEvents; });
  stages[0]->Click();
  attribution.pending[1](true, "https://store.example/app?id=9");
  Engine::WebView* store = Store();
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->url(), "https://store.example/app?id=9");
  EXPECT_EQ(store->frame(), (Engine::WebView::Frame{100, 100, 270, 480}));
  EXPECT_EQ(store->spinnerText(), "Loading Store");
  EXPECT_TRUE(store->showSpinnerWhileLoading());
  EXPECT_TRUE(store->isShown());
  // The toolbar is checked only once the page has finished loading.
  store->FinishPage();
  EXPECT_TRUE(store->toolbarShown());
  EXPECT_TRUE(Engine::Application::openedUrls().empty());

  EXPECT_TRUE(store->RequestClose());
  // The stage lets go of the view at once, but the object itself is gone only after the next
  // frame, hence the step before the search below.
  EXPECT_EQ(Store(), nullptr);
  EXPECT_FALSE(stages[0]->urlOpened());
  EXPECT_EQ(destroyedEvents, 1);
  world.Step();
  EXPECT_EQ(Engine::Object::FindObjectOfType<Engine::WebView>(), nullptr);
}

TEST_F(LinkTest, AResumeWithALinkOpenDestroysTheStoreViewAndAPauseDoesNot) {
  Run({std::make_shared<ScriptedStage>("one")});
  stages[0]->SetCampaignInfo(Info());
  stages[0]->Click();
  attribution.pending[0](true, "https://store.example/app");
  int destroyedEvents = 0;
  XPromoDisplayDriverEvents::OnDestroyedUniWebViewURLEvent.Add(&destroyedEvents, [&] { ++destroyedEvents; });
  // Opening a link can itself pause the application, so only the resume may close the view.
  ZQCore::Events::CoreEvents::SendHighPriorityOnApplicationPauseEvent(true);
  EXPECT_NE(Store(), nullptr);
  ZQCore::Events::CoreEvents::SendHighPriorityOnApplicationPauseEvent(false);
  EXPECT_EQ(Store(), nullptr);
  EXPECT_EQ(destroyedEvents, 1);
  // The first resume cleared the open link, so a second one must not send the destroyed event
  // again.
  ZQCore::Events::CoreEvents::SendHighPriorityOnApplicationPauseEvent(false);
  EXPECT_EQ(destroyedEvents, 1) << "nothing left open";
}

TEST_F(LinkTest, OnlySecureLinksOpenAndAnAnswerAfterTheEndDoesNothing) {
  for (const char* url : {"http://links.quorvo.example/click", "javascript:alert(1)", "intent://store#Intent;end"}) {
    SCOPED_TRACE(url);
    outcomes.clear();
    Run({std::make_shared<ScriptedStage>("one", url)});
    // The address is checked before anything is reported, so a refused link gives a warning and no
    // click, and the browser is never reached.
    stages[0]->Click();
    EXPECT_TRUE(outcomes.empty()) << "no click is reported";
    world.ExpectLog(Engine::Log::Level::Warning, std::string("not opening '") + url);
  }
  EXPECT_TRUE(Engine::Application::openedUrls().empty());

  Run({std::make_shared<ScriptedStage>("one")});
  stages[0]->SetCampaignInfo(Info());
  stages[0]->Click();
  // Two clicks leave two answers pending: one is given while the stage runs, the other after it
  // has ended.
  stages[0]->Click();
  // A successful attribution is not enough; the store address it returns has to be https as well.
  attribution.pending[0](true, "http://store.example/app");
  EXPECT_EQ(Store(), nullptr);
  world.ExpectLog(Engine::Log::Level::Warning, "not opening the store link 'http://store.example/app'");
  stages[0]->OnExit();
  // The answer holds a usable link, so only the end of the stage keeps the view from opening.
  attribution.pending[1](true, "https://store.example/app");
  EXPECT_EQ(Store(), nullptr) << "the stage has ended";
}

}  // namespace
}  // namespace XPromoTest
