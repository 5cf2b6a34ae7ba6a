// Consent: the region test, the advertising id, the can-track broadcast, the back end's records,
// the boot step with the own popup or the consent form, and the privacy button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/ConsentFixture.h"
#include "analytics/GDPREvents.h"
#include "analytics/PopUpGDPR.h"
#include "analytics/UmpManager.h"
#include "core/savedata/Buckets.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/GDPRAccess.h"
#include "core/umbrella/LocalisationAccess.h"
#include "core/utils/Encryption.h"
#include "core/utils/TimeUtils.h"
#include "engine/AnalyticsSwitches.h"
#include "engine/Application.h"
#include "engine/ConsentForm.h"
#include "engine/Time.h"
#include "server/GDPRConsentRecord.h"
#include "settings/GameSettingsEvents.h"

namespace {

using ConsentTest::Fixture;
using ZQCore::Umbrella;
using ZQCore::SaveData::BucketGDPR;
using ZQGDPR::GDPREvents;
using ZQGDPR::PopUpGDPR;
namespace Switches = Engine::AnalyticsSwitches;
namespace Form = Engine::ConsentForm;
using Record = ZQServer::Requests::GDPRConsentRecord;

// Checks how the region, the advertising id, the saved answers, the back end's records and the
// user's choice combine into one can-track result, and when the boot step holds the queue for a
// popup or a form. Tests arrange settings and saved answers first, then call Start, then
// SplashDone when the boot step has to run. Results are read from the saved buckets, from the
// broadcasts collected in now and delayed, and from the lines in server.consents. The form tests
// reuse the same fixture with a simulated consent form on top. Table tests call TearDown and SetUp
// themselves, so no case sees the state of the one before.
class Consent : public Fixture {
 public:
  // The listeners are added before any test calls Start, so broadcasts sent during the start land
  // in the vectors too. Tests that count exact broadcasts therefore clear now or delayed just
  // before the step they measure.
  void SetUp() override {
    Fixture::SetUp();
    GDPREvents::GDPRCanTrackEvent.Add(this, [this](bool canTrack) { now.push_back(canTrack); });
    GDPREvents::DelayedGDPRCanTrackEvent.Add(this, [this](bool canTrack) { delayed.push_back(canTrack); });
  }

  // The fallback comes back when nothing is stored. Passing the opposite of the expected value
  // makes a missing entry fail: EXPECT_FALSE(Stored("1.0", true)) holds only if a refusal was
  // really written.
  bool Stored(const std::string& version, bool fallback) {
    return Umbrella::Core().GetBool(BucketGDPR::AGREED, fallback, version);
  }
  // The -1 marks an entry without a time, which keeps it apart from a stored time of 0.
  int64_t StoredTime(const std::string& version) { return Umbrella::Core().GetLong(BucketGDPR::TIME_AGREED, -1, version); }
  // Writes the answer straight into the save data, past the manager, so it causes no broadcast and
  // no message to the server. Tests call it before Start, as if an earlier run had left the answer
  // behind.
  void Agree(const std::string& version, bool agreed, int64_t time) {
    Umbrella::Core().SetBool(BucketGDPR::AGREED, agreed, version);
    Umbrella::Core().SetLong(BucketGDPR::TIME_AGREED, time, version);
  }
  static std::shared_ptr<Record> Consents(std::vector<std::tuple<std::string, std::string, int64_t>> elements) {
    auto record = std::make_shared<Record>();
    // The list is optional and has to exist before push_back. A Record made without this step has
    // no list at all, which is the reply without records that another test uses.
    record->consents.emplace();
    for (auto& [id, status, time] : elements) {
      auto element = std::make_shared<Record::Element>();
      element->consentID = id;
      element->status = status;
      element->deviceTime = time;
      record->consents->push_back(element);
    }
    return record;
  }
  // Stands for the end of the splash screen, which the boot step waits for; no popup or form is
  // expected before it.
  void SplashDone() { ZQCore::Events::CoreEvents::SendOnSplashScreenCompleted(true); }
  // Gives null when no popup is open, so tests use it both to find the popup and to prove its
  // absence.
  PopUpGDPR* Popup() { return Engine::Object::FindObjectOfType<PopUpGDPR>(); }
  static std::string L(const std::string& key) { return Umbrella::Localisation().GetLocalisedString(key); }
  static int64_t Now() { return ZQCore::Utils::TimeUtils::GetEpochTimeMills(); }

  // One entry per broadcast, in order: now for the immediate event, delayed for the one that
  // follows it by two seconds.
  std::vector<bool> now, delayed;
};

TEST_F(Consent, RegionDecidesWhetherTheRulesApply) {
  struct Case {
    std::string region;
    bool applies;
  };
  Start();
  // The two spellings of de must give the same result, so the region comparison may not depend on
  // letter case. The "us" case stays last because the check after the loop relies on that region
  // still being set.
  for (const Case& c : std::vector<Case>{{"", true}, {"de", true}, {"DE", true}, {"us", false}}) {
    SCOPED_TRACE(c.region);
    SetRegion(c.region);
    EXPECT_EQ(Umbrella::GDPR().DoesGDPRApply(), c.applies);
  }
  // Outside the rules tracking is allowed whatever the answers; inside it needs both.
  now.clear();
  // The region is still "us" here. No consent was stored and the id is kZeroId, yet exactly one
  // broadcast of true is expected.
  AnswerAdvertisingId(kZeroId);
  EXPECT_EQ(now, std::vector<bool>{true});
}

// Inside the rules can-track needs both a given consent and an id that permits tracking. The
// stored agreement supplies the first and kZeroId takes away the second, so consentGiven stays
// true while the broadcast turns false.
TEST_F(Consent, TheAllZeroIdTurnsTrackingOffEvenAfterConsent) {
  Agree("1.0", true, 5);
  Start();
  AnswerAdvertisingId(kZeroId);
  EXPECT_FALSE(manager->trackingEnabled());
  EXPECT_TRUE(manager->consentGiven());
  EXPECT_EQ(now.back(), false);
  // With kZeroId there is nothing to derive a stable id from, so the anonymous id is the hash of
  // the current time in milliseconds written as decimal text. With a real id, below, it is the
  // hash of that id.
  EXPECT_EQ(manager->GetAnonIDFA(), ZQCore::Utils::Encryption::CalculateMD5Hash(std::to_string(Now())));
  // The device answer has its own entry beside version "1.0", so this refusal leaves the user's
  // stored agreement alone.
  EXPECT_FALSE(Stored(ZQGDPR::GDPRManager::DEVICE_CONSENT, true));

  AnswerAdvertisingId(kTrackingId);  // a later answer with a real id, heard on resume
  // Passing false means the application comes back from a pause. That makes the manager ask for
  // the advertising id again and replace both the tracking flag and the anonymous id.
  manager->DoOnApplicationPause(false);
  EXPECT_TRUE(manager->trackingEnabled());
  EXPECT_EQ(now.back(), true);
  EXPECT_EQ(manager->GetAnonIDFA(), ZQCore::Utils::Encryption::CalculateMD5Hash(kTrackingId));
}

TEST_F(Consent, TheDeviceAnswerIsStoredOnlyWhenItChanges) {
  Start();
  AnswerAdvertisingId(kTrackingId);
  const int64_t first = StoredTime(ZQGDPR::GDPRManager::DEVICE_CONSENT);
  EXPECT_EQ(first, Now());
  // Moves the clock on by one minute, so that a needless rewrite of the same answer would show up
  // as a different stored time.
  world().SetDeviceTime(Now() + 60000);
  // Asking the plugin directly, with a callback that drops the answer, and asking for the region
  // must leave the stored device answer untouched as well.
  device->Settings()->RunAdvertisingIdPlugin([](const std::string&, bool) {});
  Umbrella::GDPR().DoesGDPRApply();
  manager->DoOnApplicationPause(false);  // asks again: the same id
  EXPECT_EQ(StoredTime(ZQGDPR::GDPRManager::DEVICE_CONSENT), first);
}

TEST_F(Consent, TheBroadcastGoesOutAtOnceAndAgainAfterTwoScaledSeconds) {
  Agree("1.0", true, 5);
  Start();
  AnswerAdvertisingId(kTrackingId);
  // Lets the delayed broadcasts of the start and of the id answer pass before the vectors are
  // cleared. Otherwise they would be counted with the one caused by the resume.
  world().RunFor(3);
  now.clear();
  delayed.clear();
  manager->DoOnApplicationPause(false);  // the same answer: one more broadcast
  EXPECT_EQ(now, std::vector<bool>{true});
  // Stops one frame short of 1.99 seconds, still before the two-second mark. The next 0.05 seconds
  // bring the total to 2.04 seconds less one frame, which is past it.
  world().RunFor(1.99 - Engine::Testing::World::FRAME);
  EXPECT_TRUE(delayed.empty());
  world().RunFor(0.05);
  EXPECT_EQ(delayed, std::vector<bool>{true});
}

TEST_F(Consent, TheDelayedBroadcastWaitsWhileTimeIsStopped) {
  Start();
  delayed.clear();
  // The delay counts scaled time: five seconds at scale 0 add nothing to it, and after the scale
  // returns to 1 the two seconds still have to run.
  Engine::Time::SetTimeScale(0);
  world().RunFor(5);
  EXPECT_TRUE(delayed.empty());
  Engine::Time::SetTimeScale(1);
  world().RunFor(2.1);
  EXPECT_FALSE(delayed.empty());
}

// LimitUserTracking runs opposite to the other three switches: it is on exactly when tracking is
// not allowed.
TEST_F(Consent, TheEngineSwitchesFollowCanTrackAndAFailingOneChangesNothingElse) {
  using Switches::Switch;
  Start();
  AnswerAdvertisingId(kZeroId);  // inside the rules without consent
  EXPECT_FALSE(Switches::Get(Switch::Analytics));
  EXPECT_FALSE(Switches::Get(Switch::DeviceStats));
  EXPECT_FALSE(Switches::Get(Switch::PerformanceReporting));
  EXPECT_TRUE(Switches::Get(Switch::LimitUserTracking));

  // From here on setting DeviceStats fails. The region change then allows tracking, so the
  // switches have to move and the failure is met on the way.
  Switches::SetFailing(Switch::DeviceStats, true);
  SetRegion("us");
  manager->DoesGDPRApply();
  manager->DoOnApplicationPause(false);
  EXPECT_EQ(now.back(), true);
  EXPECT_TRUE(Switches::Get(Switch::Analytics));
  // The failing switch keeps its earlier value, while the other switches and the broadcast still
  // take the new one.
  EXPECT_FALSE(Switches::Get(Switch::DeviceStats));
  EXPECT_TRUE(Switches::Get(Switch::PerformanceReporting));
  EXPECT_FALSE(Switches::Get(Switch::LimitUserTracking));
}

TEST_F(Consent, EverySettingsUpdateSendsTheDeviceConsent) {
  Start();
  AnswerAdvertisingId(kTrackingId);
  // Each line in server.consents is the consent id, the status and the time, separated by spaces.
  // The id is spelled "device_constent" here and in the back end's records, and both have to
  // match.
  const std::string expected = std::string("device_constent consented ") + std::to_string(Now());
  // Cleared after the id answer, so only the two update events count. Both send the same line,
  // which shows that sending does not depend on the answer having changed.
  server.consents.clear();
  ZQGameSettings::GameSettings::GameSettingsEvents::SendGameSettingsUpdatedEvent();
  ZQGameSettings::GameSettings::GameSettingsEvents::SendGameSettingsUpdatedEvent();
  EXPECT_EQ(server.consents, (std::vector<std::string>{expected, expected}));
}

TEST_F(Consent, APlayerReplyWithoutRecordsSendsBothAnswers) {
  Agree("1.0", true, 7);
  Start();
  AnswerAdvertisingId(kZeroId);
  const std::string deviceTime = std::to_string(Now());
  ZQGameSettings::GameSettings::GameSettingsEvents::SendGameSettingsUpdatedEvent();
  // The settings update sends the device answer by itself, so the list is cleared after it; what
  // follows comes from the player reply alone.
  server.consents.clear();
  // This record has no consents list. Both local answers are then sent, the user's first and the
  // device's second, each with the time it was stored and not the time of sending.
  Umbrella::GDPR().SetConsentRecord(std::make_shared<Record>());
  EXPECT_EQ(server.consents, (std::vector<std::string>{"1.0 consented 7", "device_constent refused " + deviceTime}));
}

TEST_F(Consent, AnOlderBackEndAnswerIsOverwrittenAndANewerOneLeft) {
  Agree("1.0", true, 1000);
  Start();
  AnswerAdvertisingId(kZeroId);
  const int64_t deviceTime = Now();
  ZQGameSettings::GameSettings::GameSettingsEvents::SendGameSettingsUpdatedEvent();
  server.consents.clear();
  // Times decide which side wins. For "1.0" the local 1000 is later than the back end's 999, so
  // the local agreement is sent again. For the device answer the back end's time is one
  // millisecond later, so nothing is sent, although the two statuses differ.
  manager->SetConsentRecord(Consents({{"1.0", "refused", 999}, {"device_constent", "consented", deviceTime + 1}}));
  EXPECT_EQ(server.consents, std::vector<std::string>{"1.0 consented 1000"});
}

TEST_F(Consent, AnAdminRevocationClearsTheAnswerAndTheNextBootAsksAgain) {
  Gdpr();
  Agree("1.0", true, 1000);
  Start();
  ZQGameSettings::GameSettings::GameSettingsEvents::SendGameSettingsUpdatedEvent();
  SplashDone();
  // The revocation carries time 500, older than the stored 1000, and is obeyed all the same.
  // Unlike "refused" in the test above, this status is not weighed by time.
  manager->SetConsentRecord(Consents({{"1.0", "admin_revoked", 500}}));
  EXPECT_FALSE(Stored("1.0", false));
  EXPECT_FALSE(Umbrella::GDPR().HasAnsweredGDPR());
  EXPECT_EQ(Umbrella::Core().GetLong(BucketGDPR::TIME_AGREED, 0, "1.0"), 0);
  EXPECT_FALSE(manager->consentGiven());

  // The next boot: a new queue, waiting for its splash.
  queue.emplace();
  // A second manager over the same save data plays the part of a restart. It finds no answer for
  // version "1.0" and so shows the popup again.
  ZQGDPR::GDPRManager next;
  next.Initialise(gdprInterface, device);
  SplashDone();
  EXPECT_NE(Popup(), nullptr);
}

TEST_F(Consent, WithoutAnAssetConsentCountsAsGivenAndNoPopupShows) {
  Gdpr();
  // The settings still switch consent on, but there is no asset to show a popup from. Consent then
  // counts as given although nobody has answered, so code that needs a real answer has to ask
  // HasAnsweredGDPR.
  gdprInterface->m_gdprData = nullptr;
  Start();
  EXPECT_TRUE(Umbrella::GDPR().HasGivenConsent());
  EXPECT_FALSE(Umbrella::GDPR().HasAnsweredGDPR());
  SplashDone();
  EXPECT_EQ(Popup(), nullptr);
  EXPECT_FALSE(queue->isRunning());
  // Switching consent off in the settings has the opposite effect on the same question:
  // HasGivenConsent becomes false.
  Gdpr().enabled = false;
  EXPECT_FALSE(Umbrella::GDPR().HasGivenConsent());
}

TEST_F(Consent, TheBootStepShowsThePopupWhenEveryConditionHolds) {
  struct Case {
    const char* name;
    std::function<void(Consent&)> change;
    bool shows;
  };
  // The first case meets every condition and each later one breaks a single condition. With 2
  // boots, a bootsRequired of 3 is one too many. The "answered" case stores a refusal, because a
  // no counts as an answer just as a yes does.
  const std::vector<Case> cases = {
      {"all hold", [](Consent&) {}, true},
      {"outside the rules", [](Consent&) { SetRegion("us"); }, false},
      {"too few boots", [](Consent& t) { t.Gdpr().bootsRequired = 3; }, false},
      {"too few sessions", [](Consent& t) { t.Gdpr().sessionsRequired = 1; }, false},
      {"answered", [](Consent& t) { t.Agree("1.0", false, 1); }, false},
      {"no template", [](Consent& t) { t.gdprInterface->m_prefabGDPR = ""; }, false},
      {"consent off", [](Consent& t) { t.Gdpr().enabled = false; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The test framework has already run SetUp once. Tearing down first keeps the pairs balanced,
    // and the framework's own TearDown then ends the last round.
    TearDown();
    SetUp();
    // Called for its effect: it puts the consent settings in place. Without it the boot step ends
    // with no popup, as the last test of the file shows.
    Gdpr();
    useStats.boots = 2;
    // The change has to come before Start and the splash, because the conditions are judged when
    // the boot step runs.
    c.change(*this);
    Start();
    SplashDone();
    EXPECT_EQ(Popup() != nullptr, c.shows);
    // The queue keeps running exactly as long as a popup is up, so the popup holds back the rest
    // of the boot.
    EXPECT_EQ(queue->isRunning(), c.shows);
  }
}

TEST_F(Consent, ThePopupEndsTheBootStepWhenItCloses) {
  Gdpr().allowNoConsent = true;
  Start();
  SplashDone();
  ASSERT_NE(Popup(), nullptr);
  now.clear();
  // Refuses, which closes the popup after a moment. The refusal is broadcast once, as false, and
  // only then may the queue finish.
  Popup()->OnAgreePressed(false);
  world().RunFor(1);
  EXPECT_EQ(Popup(), nullptr);
  EXPECT_FALSE(queue->isRunning());
  EXPECT_EQ(now, std::vector<bool>{false});
  // Shown once per process, even on resume.
  manager->DoOnApplicationPause(false);
  EXPECT_EQ(Popup(), nullptr);
}

TEST_F(Consent, ThePopupIsOfferedAgainOnResume) {
  Gdpr().bootsRequired = 5;
  Start();
  SplashDone();
  EXPECT_EQ(Popup(), nullptr);
  useStats.boots = 5;
  // The conditions are judged again on resume. At the splash there were too few boots and the boot
  // step ended, so this popup opens outside the queue.
  manager->DoOnApplicationPause(false);
  EXPECT_NE(Popup(), nullptr);
}

TEST_F(Consent, ThePopupTextsFollowTheAssetAndTheSettings) {
  for (bool allowNoConsent : {false, true}) {
    SCOPED_TRACE(allowNoConsent);
    TearDown();
    SetUp();
    Gdpr().allowNoConsent = allowNoConsent;
    Gdpr().privacyPolicyLink = "https://policy.example/p";
    gdprInterface->m_gdprData = Asset(true);
    Start();
    SplashDone();
    PopUpGDPR* popup = Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->m_titleText->text(), L("GDPR.Title"));
    EXPECT_EQ(popup->m_bodyText->text(), L("GDPR.Body"));
    // The second link's body and link are copies in the text group.
    ASSERT_EQ(popup->m_textGroup->children().size(), 2u);
    EXPECT_EQ(popup->m_textGroup->children()[0]->GetComponent<Engine::Text>()->text(),
              L("GDPR.BodyAlt"));
    // Refusing is offered only when the settings allow it, so the button and the footer belonging
    // to it appear and vanish together.
    EXPECT_EQ(popup->m_noThanksButton->activeSelf(), allowNoConsent);
    EXPECT_EQ(popup->m_footer->activeSelf(), allowNoConsent);
    // Both links open the policy of the settings, not their own.
    popup->m_linkText->gameObject()->GetComponent<Engine::Button>()->Click();
    popup->m_textGroup->children()[1]->GetComponent<Engine::Button>()->Click();
    EXPECT_EQ(Engine::Application::openedUrls(),
              (std::vector<std::string>{"https://policy.example/p", "https://policy.example/p"}));
  }
}

TEST_F(Consent, OkNeedsTheTickAndAgreeingShowsTheRevokeText) {
  Gdpr();
  Start();
  SplashDone();
  PopUpGDPR* popup = Popup();
  ASSERT_NE(popup, nullptr);
  // Taken before the first tick, so the test can show that removing the tick brings back this very
  // colour.
  const Engine::Color grey = popup->m_okButtonText->color();
  EXPECT_FALSE(popup->m_okButton->Click());
  popup->OnTickPressed();
  EXPECT_EQ(popup->m_okButtonText->color(), (Engine::Color{1, 1, 1, 1}));
  popup->OnTickPressed();
  EXPECT_EQ(popup->m_okButtonText->color(), grey);
  EXPECT_FALSE(popup->m_okButton->Click());
  // The third press leaves the box ticked (on, off, on), which the click on OK below needs in
  // order to be accepted.
  popup->OnTickPressed();
  server.consents.clear();
  // One click stores the answer with the current time, sends it to the server and swaps the accept
  // group for the revoke group. The popup itself stays open until the user closes it.
  EXPECT_TRUE(popup->m_okButton->Click());
  EXPECT_TRUE(Stored("1.0", false));
  EXPECT_EQ(StoredTime("1.0"), Now());
  EXPECT_EQ(server.consents, std::vector<std::string>{"1.0 consented " + std::to_string(Now())});
  EXPECT_EQ(popup->m_bodyText->text(), L("GDPR.AndroidRevokeConsent"));
  EXPECT_TRUE(popup->m_revokeGroup->activeSelf());
  EXPECT_FALSE(popup->m_acceptGroup->activeSelf());
  EXPECT_EQ(Popup(), popup);  // stays until closed
  popup->OnClosedPopUpPressed();
  world().RunFor(1);
  EXPECT_EQ(analytics.Popups("PopUpGDPR"), std::vector<std::string>{"Agree"});
  EXPECT_TRUE(manager->consentGiven());
}

class ConsentForm : public Consent {
 public:
  // By default a form is available and required; the tests weaken that case by case. A new
  // simulated form on each SetUp also restarts its load count, which the looping tests depend on.
  void SetUp() override {
    Consent::SetUp();
    form = std::make_shared<Form::SimulatedConsentForm>();
    form->SetFormAvailable(true);
    form->SetConsentRequired(true);
    Form::SetSdk(form);
    Gdpr().enableGoogleGDPR = true;
  }
  std::shared_ptr<Form::SimulatedConsentForm> form;
};

TEST_F(ConsentForm, ThePurposeConsentsDecideTheAnswer) {
  struct Case {
    std::string consents;
    bool agreed;
  };
  // In these cases the second character decides: "01" agrees although the first is 0, and "1"
  // refuses because there is no second one.
  for (const Case& c : std::vector<Case>{{"1", false}, {"11", true}, {"00", false}, {"01", true}}) {
    SCOPED_TRACE(c.consents);
    TearDown();
    SetUp();
    Start();
    SplashDone();
    // The update and the load take frames to answer, so the form is not up at the splash itself
    // but after two steps.
    world().Step();
    world().Step();
    ASSERT_TRUE(form->showing());
    EXPECT_FALSE(Stored("1.0", true));  // required: refused until answered
    EXPECT_EQ(form->updateRequests(), std::vector<bool>{false});
    now.clear();
    analytics.open.clear();
    form->Dismiss(c.consents);
    world().Step();
    // The fallback is the opposite of the expected answer, so a missing entry fails for agreement
    // and refusal alike.
    EXPECT_EQ(Stored("1.0", !c.agreed), c.agreed);
    EXPECT_EQ(analytics.Popups("PopUpGoogleGDPR"), std::vector<std::string>{c.agreed ? "Agree" : "No Thanks"});
    EXPECT_FALSE(queue->isRunning());
    // The answer reaches the listeners at once.
    EXPECT_EQ(now, std::vector<bool>{c.agreed ? false : false});
    world().Step();
    // The first load served the boot step; the second follows the dismissal.
    EXPECT_EQ(form->loads(), 2);  // loaded again for the privacy button
  }
}

TEST_F(ConsentForm, AgreeingOnTheFormLetsTrackingOn) {
  Start();
  // Purposes alone do not allow tracking. Can-track becomes true only because an id that permits
  // tracking was answered before the form.
  AnswerAdvertisingId(kTrackingId);
  SplashDone();
  world().Frames(2);
  now.clear();
  form->Dismiss("11");
  world().Step();
  EXPECT_EQ(now, std::vector<bool>{true});
  EXPECT_TRUE(Umbrella::GDPR().HasGivenConsent());
}

TEST_F(ConsentForm, EveryErrorEndsTheBootStep) {
  struct Case {
    const char* name;
    std::function<void(Form::SimulatedConsentForm&)> script;
  };
  // The last entry is no error, but it must end the step the same way: where consent is not
  // required, no form is shown and the queue moves on.
  const std::vector<Case> cases = {
      {"update fails", [](auto& f) { f.SetUpdateError(Form::FormError{1, "offline"}); }},
      {"no form", [](auto& f) { f.SetFormAvailable(false); }},
      {"load fails", [](auto& f) { f.SetLoadError(Form::FormError{2, "no fill"}); }},
      {"not required", [](auto& f) { f.SetConsentRequired(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    c.script(*form);
    Start();
    SplashDone();
    // The answers arrive on later frames, so right after the splash the queue is still held. A
    // step that never heard back would keep it running beyond the three frames below.
    EXPECT_TRUE(queue->isRunning());
    world().Frames(3);
    EXPECT_FALSE(queue->isRunning());
    EXPECT_FALSE(form->showing());
  }
  // A dismissal with an error ends it too, and stores nothing.
  TearDown();
  SetUp();
  Start();
  SplashDone();
  world().Frames(2);
  // "11" would count as agreement, but the error that comes with it takes precedence and the
  // purposes are ignored.
  form->Dismiss("11", Form::FormError{3, "closed"});
  world().Step();
  EXPECT_FALSE(queue->isRunning());
  // With the fallback true, this proves an entry exists: the refusal written before the form was
  // shown is still in place.
  EXPECT_FALSE(Stored("1.0", true));
}

TEST_F(ConsentForm, ThePrivacyButtonShowsTheFormInsideTheRulesElseThePolicy) {
  Start();
  SplashDone();
  world().Frames(2);
  form->Dismiss("11");
  // Gives the reload after the dismissal time to finish, so the privacy button has a form ready to
  // show.
  world().Frames(2);
  EXPECT_EQ(Umbrella::GDPR().GetPrivacyButtonText(), L("PopUpSettings.ConsentManagement"));
  Umbrella::GDPR().OnPrivacyButtonClicked();
  EXPECT_TRUE(form->showing());

  // The button's text and its action follow the region at the time of the call. Outside the rules
  // the same button opens the policy link from the settings.
  SetRegion("us");
  Gdpr().privacyPolicyLink = "https://policy.example/p";
  EXPECT_EQ(Umbrella::GDPR().GetPrivacyButtonText(), L("PopUpSettings.PrivacyPolicy"));
  Umbrella::GDPR().OnPrivacyButtonClicked();
  // Without a settings document the click must not fail and still makes an open call. The list
  // therefore has two entries, and the earlier click that showed the form added none.
  settings.document = nullptr;
  Umbrella::GDPR().OnPrivacyButtonClicked();
  EXPECT_EQ(Engine::Application::openedUrls(), (std::vector<std::string>{"https://policy.example/p", ""}));
}

TEST_F(Consent, WithoutPopupOrFormTheBootStepEndsAtOnce) {
  Start();
  SplashDone();
  EXPECT_FALSE(queue->isRunning());
  EXPECT_EQ(Popup(), nullptr);
}

}  // namespace
