// Local push notifications against the simulated notification service, with a manual clock.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analytics/BaseSchema.h"
#include "common/TestWorld.h"
#include "core/UmbrellaFakes.h"
#include "core/events/CoreEvents.h"
#include "core/events/EventsQueue.h"
#include "core/localisation/TextManager.h"
#include "core/notifications/AndroidPushNotification.h"
#include "core/notifications/LocalPushNotificationManager.h"
#include "core/savedata/Buckets.h"
#include "core/savedata/SaveDataManager.h"
#include "core/services/IGameSettingsManager.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/LocalNotifications.h"
#include "engine/Log.h"
#include "settings/GameSettings.h"

namespace {

namespace Platform = Engine::LocalNotifications;
using Kinds = ZQAnalytics::Analytics::AnalyticParameterTypes;
using Platform::PermissionStatus;
using ZQCore::Umbrella;
using ZQCore::SaveData::BucketCore;
using ZQCore::Utils::AndroidPushNotification;
using ZQCore::Utils::LocalPushNotification;
using Document = ZQGameSettings::GameSettings::GameSettings;
using Info = ZQGameSettings::GameSettings::PushNotificationInfo;

// Milliseconds, like timeInMilliSeconds and fireTime; the device clock is advanced in seconds
// instead. 24 * kHour is 86,400,000.
constexpr int64_t kHour = 3600 * 1000;

// Answers with whatever document the test has put in the field. It is null until then, which is
// how a test gets the state before the settings have arrived.
class RemoteSettings : public ZQCore::Services::IGameSettingsManager {
 public:
  void Initialise(IDelegate*) override {}
  void DoOnApplicationPause(bool) override {}
  std::shared_ptr<Document> GetGameSettings() override { return document; }
  std::shared_ptr<Document> document;
};

// Each closed event as "name context", "-" for an event without a context.
class SentEvents : public CoreTest::FakeAnalytics {
 public:
  void AddInstantEvent(Closed schema) override {
    auto context = schema->GetDictValue<Kinds::AppActionContext, std::optional<std::string>>();
    sent.push_back(schema->EventName() + " " + context.value_or("-"));
  }
  std::vector<std::string> sent;
};

// Title and message are text keys, not the words shown: "PushMessage.Title1" is looked up when the
// reminder is scheduled and comes out as "Ready to swerve?".
std::shared_ptr<Info> Record(int64_t delay, std::string title, std::string message, std::string messageId) {
  auto info = std::make_shared<Info>();
  info->timeInMilliSeconds = delay;
  info->title = std::move(title);
  info->message = std::move(message);
  info->messageId = std::move(messageId);
  return info;
}

class PushNotificationTest : public testing::Test {
 protected:
  // Builds from the bottom up: the manager is handed the queue's address and the facade is handed
  // the addresses of all three, so each must exist before the next line uses it. The notifier's
  // own Initialise is left to the tests, because some set up state that it has to find.
  void SetUp() override {
    saveData.emplace();
    saveData->Initialise(nullptr);
    queue.emplace();
    manager.emplace(&*queue);
    text.Initialise("en");
    Umbrella::InitialiseCoreUmbrella(&*saveData, &*queue, nullptr, nullptr, &*manager, nullptr, nullptr, nullptr,
                                     nullptr, nullptr);
    Umbrella::InitialiseAnalyticsUmbrella(&analytics);
    Umbrella::InitialiseGameSettingsUmbrella(&remote);
    Umbrella::InitialiseLocalisationUmbrella(&text);
    // A new centre for each test, so no notification is carried over. The pointer is kept to look
    // at what was posted.
    center = std::make_shared<Platform::SimulatedCenter>();
    Platform::SetCenter(center);
  }

  // Reached through the manager, so the tests run against the service the manager made and not one
  // they built themselves.
  LocalPushNotification& notifier() { return *manager->Settings(); }
  // True is the game going to the background, which schedules the reminders; false is its return,
  // which cancels them and reports the notification it was opened from, if there was one.
  void Pause(bool pause) { notifier().DoOnApplicationPause(pause); }
  // Delays of one, three and seven days. The second id holds a quote and a backslash, which must
  // be escaped to fit in the JSON data, and the third title key has no text, so the missing-key
  // marker is shown in its place.
  void ThreeReminders() {
    remote.document = std::make_shared<Document>();
    // The list has to be created before it can be assigned through. A document without this step
    // is the "no list" case of a later test.
    remote.document->pushNotificationInfos.emplace();
    *remote.document->pushNotificationInfos = {
        Record(24 * kHour, "PushMessage.Title1", "PushMessage.Body1", "push_1"),
        Record(72 * kHour, "PushMessage.Title2", "PushMessage.Body2", "a\"b\\c"),
        Record(168 * kHour, "PushMessage.Missing", "PushMessage.Body3", "push_3")};
  }

  // The services outlive the world, as they outlive start-up's scene.
  SentEvents analytics;
  RemoteSettings remote;
  ZQLocalisation::Localisation::TextManager text;
  // Optional so that these are built in SetUp, when the world declared below them already exists.
  // Members are destroyed in reverse order, so the world still goes first, and the manager goes
  // before the queue it points to.
  std::optional<ZQCore::SaveData::SaveDataManager> saveData;
  std::optional<ZQCore::EventsQueue> queue;
  std::optional<ZQCore::Utils::LocalPushNotificationManager> manager;
  Engine::Testing::World world;
  std::shared_ptr<Platform::SimulatedCenter> center;
};

// The simulated service, with each call noted and whether the permission step was queued by then.
class RecordingCenter : public Platform::INotificationCenter {
 public:
  // Keeps only a reference, so the queue must outlive the recorder.
  explicit RecordingCenter(const ZQCore::EventsQueue& queue) : m_queue(queue) {}

  void RegisterChannel(const Platform::Channel& channel) override {
    Note("channel " + channel.id);
    inner.RegisterChannel(channel);
  }
  // Asking for permission and posting are passed on without a note, so the list holds just the
  // calls whose order the test compares.
  Platform::PermissionRequest RequestPermission() override { return inner.RequestPermission(); }
  int Post(const Platform::Notification& notification, const std::string& channelId) override {
    return inner.Post(notification, channelId);
  }
  void CancelAll() override {
    Note("cancel all");
    inner.CancelAll();
  }
  Platform::HandlerId AddReceivedHandler(Platform::ReceivedHandler handler) override {
    Note("received handler");
    return inner.AddReceivedHandler(std::move(handler));
  }
  void RemoveReceivedHandler(Platform::HandlerId id) override { inner.RemoveReceivedHandler(id); }
  std::optional<Platform::Posted> TakeLastIntent() override {
    Note("last intent");
    return inner.TakeLastIntent();
  }
  void Update() override { inner.Update(); }

  Platform::SimulatedCenter inner;
  std::vector<std::string> calls;

 private:
  // The mark is added only while exactly one event is queued. If the permission step were
  // subscribed after one of these calls, that call would be noted without it and the comparison
  // would fail.
  void Note(const std::string& call) { calls.push_back(call + (m_queue.queuedCount() == 1 ? " +step" : "")); }
  const ZQCore::EventsQueue& m_queue;
};

TEST_F(PushNotificationTest, TheManagerMakesTheAndroidServiceAndInitialiseRunsItsStepsInOrder) {
  ASSERT_NE(dynamic_cast<AndroidPushNotification*>(&notifier()), nullptr);
  auto recording = std::make_shared<RecordingCenter>(*queue);
  // Must come before Initialise, or the calls would go to the fixture's centre and the recorder
  // would stay empty.
  Platform::SetCenter(recording);
  Umbrella::Core().SetInt(BucketCore::PUSH_NOTIFICATION_COUNT, 4);
  // Left over from an earlier run, as it were: Initialise has to clear it, and it must not add to
  // the count.
  recording->inner.Post({"old", "", "", "", 0, R"({"id":"old"})"}, "swervix_Default");
  // Set before Initialise, which cancels everything before it takes the last intent; the report
  // below shows that the intent survives the cancel.
  recording->inner.SetLastIntent(R"({"id":"push_2"})");

  notifier().Initialise();

  EXPECT_EQ(recording->calls, (std::vector<std::string>{"channel swervix_Default +step", "cancel all +step",
                                                        "received handler +step", "last intent +step"}));
  // The permission step holds priority 3.
  EXPECT_FALSE(queue->Subscribe(ZQCore::EventsQueue::Event(&analytics, [] {}), 3));
  world.ExpectLog(Engine::Log::Level::Error, "priority 3 is already held");
  Platform::Channel expected;
  expected.id = "swervix_Default";
  expected.name = "swervix_Notification_Channel";
  expected.description = "swervix Android Push Notification";
  EXPECT_EQ(recording->inner.channels(), std::vector<Platform::Channel>{expected});
  EXPECT_TRUE(recording->inner.Pending().empty() && recording->inner.Shown().empty());
  // The notification the game was opened from is reported once, the cancel notwithstanding.
  EXPECT_EQ(analytics.sent, std::vector<std::string>{"game_push_session push_2"});
  // Received notifications count on from the saved count.
  recording->inner.Post({"t", "m", "", "", 0, R"({"id":"n"})"}, "swervix_Default");
  // The notification is handed to the handler during the step, so the count is read after it: 4
  // saved plus 1 received is 5. A 6 would mean that the old one had been counted too.
  world.Step();
  EXPECT_EQ(Umbrella::Core().GetInt(BucketCore::PUSH_NOTIFICATION_COUNT, 0), 5);
}

// Initialise only queues the permission step. The splash screen event sets the queue going, the
// step waits frame by frame for the answer, then saves it, reports it and lets the next priority
// run.
TEST(PushNotificationPermission, TheStepAsksUntilAnsweredAndTheQueueGoesOn) {
  struct Case {
    const char* name;
    bool alreadyEnabled;
    PermissionStatus answer;
    int delayFrames;
    std::vector<std::string> events;
    bool stored;
  };
  // The first row would answer Denied if it were asked. It is not: the saved flag is enough, so
  // there is no request and no event, and the flag stays true.
  const Case cases[] = {
      {"already allowed", true, PermissionStatus::Denied, 0, {}, true},
      {"allowed after three frames", false, PermissionStatus::Allowed, 3, {"game_push_notifications accepted"}, true},
      {"denied at once", false, PermissionStatus::Denied, 0, {"game_push_notifications rejected"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One process each: the facade and the queue are set up once per world.
    Engine::Testing::World caseWorld;
    ZQCore::SaveData::SaveDataManager caseSaveData;
    caseSaveData.Initialise(nullptr);
    ZQCore::EventsQueue caseQueue;
    AndroidPushNotification caseNotifier(&caseQueue);
    SentEvents caseAnalytics;
    Umbrella::InitialiseCoreUmbrella(&caseSaveData, &caseQueue, nullptr, nullptr, nullptr, nullptr, nullptr,
                                     nullptr, nullptr, nullptr);
    Umbrella::InitialiseAnalyticsUmbrella(&caseAnalytics);
    auto caseCenter = std::make_shared<Platform::SimulatedCenter>();
    Platform::SetCenter(caseCenter);
    // Has to be set before the splash screen event, since an answer with no delay is used up
    // within that call.
    caseCenter->SetPermissionAnswer(c.answer, c.delayFrames);
    if (c.alreadyEnabled) Umbrella::Core().SetBool(BucketCore::PUSH_NOTIFICATION_ENABLED, true);
    bool next = false;
    caseNotifier.Initialise();
    // Priority 4 comes right after the permission step's 3, so this flag turns true only once that
    // step has let go of the queue.
    caseQueue.Subscribe(ZQCore::EventsQueue::Event(&next, [&next] { next = true; }), 4);

    ZQCore::Events::CoreEvents::SendOnSplashScreenCompleted(false);
    // With a delay of 3, frames 0, 1 and 2 each find the step still waiting, and the third Step
    // brings the answer. With a delay of 0 the loop is skipped, so the queue must have moved on
    // inside the send itself.
    for (int frame = 0; frame < c.delayFrames; ++frame) {
      EXPECT_FALSE(next) << "frame " << frame;
      EXPECT_TRUE(caseAnalytics.sent.empty());
      caseWorld.Step();
    }
    EXPECT_TRUE(next);
    EXPECT_EQ(caseAnalytics.sent, c.events);
    // One request even when the answer takes three frames: the step asks once and then only looks
    // at the result.
    EXPECT_EQ(caseCenter->permissionRequests(), c.alreadyEnabled ? 0 : 1);
    // Read with the opposite default: the value is stored.
    EXPECT_EQ(Umbrella::Core().GetBool(BucketCore::PUSH_NOTIFICATION_ENABLED, !c.stored), c.stored);
    caseWorld.Frames(3);
    EXPECT_EQ(caseAnalytics.sent, c.events) << "nothing more";
  }
}

TEST_F(PushNotificationTest, APauseSchedulesEveryReminderAndAResumeCancelsThoseLeft) {
  ThreeReminders();
  notifier().Initialise();
  // The clock is manual and does not move between this line and the pause, so the fire times can
  // be compared exactly.
  const int64_t pausedAt = Platform::LocalNow();
  Pause(true);

  const std::vector<Platform::Posted> pending = center->Pending();
  // Stops the test here on a wrong count, because the loop below uses the same index for the
  // three-row table.
  ASSERT_EQ(pending.size(), 3u);
  struct Expected {
    int64_t delay;
    const char* title;
    const char* text;
    const char* data;
  };
  const Expected expected[] = {
      {24 * kHour, "Ready to swerve?", "Your car is waiting. Come back for a spin!", R"({"id":"push_1"})"},
      {72 * kHour, "Back on the road", "New levels are ready to drive.", R"({"id":"a\"b\\c"})"},
      {168 * kHour, "-KEY NOT FOUND-", "We miss you! Your free prize is waiting.", R"({"id":"push_3"})"},
  };
  for (size_t i = 0; i < pending.size(); ++i) {
    SCOPED_TRACE(i);
    const Platform::Notification& posted = pending[i].notification;
    EXPECT_EQ(pending[i].channelId, "swervix_Default");
    EXPECT_EQ(posted.fireTime, pausedAt + expected[i].delay);
    EXPECT_EQ(posted.title, expected[i].title);
    EXPECT_EQ(posted.text, expected[i].text);
    EXPECT_EQ(posted.intentData, expected[i].data);
    EXPECT_EQ(posted.smallIcon, "game_icon_small");
    EXPECT_EQ(posted.largeIcon, "game_icon_large");
  }
  // The round trip: the id was escaped when the data was written and comes back as it was in the
  // record.
  EXPECT_EQ(LocalPushNotification::GetIDFromNotificationData(pending[1].notification.intentData), "a\"b\\c");

  // In seconds, so 25 hours: past the reminder at 24 hours and short of those at 72 and 168, which
  // leaves one shown and two pending.
  world.AdvanceDeviceTime(25 * 3600.0);
  EXPECT_EQ(center->Shown().size(), 1u);
  EXPECT_EQ(center->Pending().size(), 2u);
  Pause(false);
  EXPECT_TRUE(center->Pending().empty());
  EXPECT_TRUE(center->Shown().empty());
  EXPECT_TRUE(analytics.sent.empty()) << "a resume that no notification caused reports nothing";
}

// Two cases in a row: first the settings are null, then there is a document whose list was never
// created. Both pauses must pass without posting.
TEST_F(PushNotificationTest, WithoutADocumentOrAListNothingIsScheduled) {
  notifier().Initialise();
  Pause(true);
  remote.document = std::make_shared<Document>();
  Pause(true);
  EXPECT_TRUE(center->posted().empty());
}

TEST_F(PushNotificationTest, OpeningFromANotificationIsReportedOnceAtTheNextResume) {
  ThreeReminders();
  notifier().Initialise();
  Pause(true);
  world.AdvanceDeviceTime(25 * 3600.0);
  // The first reminder was due at 24 hours, so it is the one shown. Opening it leaves its data as
  // the last intent, which the resume then takes.
  ASSERT_TRUE(center->Open(center->Shown().at(0).id));
  Pause(false);
  EXPECT_EQ(analytics.sent, std::vector<std::string>{"game_push_session push_1"});
  // This pause schedules the reminders again, but the intent was taken by the first resume, so
  // there is nothing left to report.
  Pause(true);
  Pause(false);
  EXPECT_EQ(analytics.sent.size(), 1u) << "the second resume came from no notification";
}

TEST_F(PushNotificationTest, TheMessageIdIsReadFromTheDataWhateverItHolds) {
  struct Case {
    const char* data;
    std::optional<std::string> id;
    const char* event;
  };
  // A number is accepted as an id and turned into text, so 7 gives "7". Data that is not JSON, is
  // not an object, or has a missing or null id gives no id, yet the session is still reported,
  // with "-" as its context.
  const Case cases[] = {
      {R"({"id":"push_1"})", "push_1", "game_push_session push_1"},
      {R"({"id":"a\"b\\c"})", "a\"b\\c", "game_push_session a\"b\\c"},
      {R"({"id":7})", "7", "game_push_session 7"},
      {"not json", std::nullopt, "game_push_session -"},
      {R"({"x":1})", std::nullopt, "game_push_session -"},
      {R"(["id"])", std::nullopt, "game_push_session -"},
      {R"({"id":null})", std::nullopt, "game_push_session -"},
      {"", std::nullopt, "game_push_session "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    if (*c.data) {
      EXPECT_EQ(LocalPushNotification::GetIDFromNotificationData(c.data), c.id);
    }
    // All rows share one recorder, and each expects exactly one event of its own.
    analytics.sent.clear();
    center->SetLastIntent(c.data);
    // A resume alone is enough to report the intent; neither Initialise nor an earlier pause is
    // needed.
    Pause(false);
    EXPECT_EQ(analytics.sent, std::vector<std::string>{c.event});
  }
}

TEST_F(PushNotificationTest, NotificationsReceivedWithDataAreCountedAndSaved) {
  notifier().Initialise();
  // Goes through the facade, as game code would. The delay is in milliseconds and counts from now.
  Umbrella::Core().CreateLocalPushNotification(1000, "one", "first", R"({"id":"1"})");
  Umbrella::Core().CreateLocalPushNotification(2000, "two", "second", R"({"id":"2"})");
  Umbrella::Core().CreateLocalPushNotification(2000, "plain", "no data", "");
  ASSERT_EQ(center->Pending().size(), 3u);
  EXPECT_EQ(center->Pending()[0].notification.title, "one");

  // Three seconds, past the delays of 1000 and 2000 ms. All three fall due, but the one without
  // data is not counted, which makes 2.
  world.AdvanceDeviceTime(3);
  world.Step();
  EXPECT_EQ(Umbrella::Core().GetInt(BucketCore::PUSH_NOTIFICATION_COUNT, 0), 2);
  world.Step();
  EXPECT_EQ(Umbrella::Core().GetInt(BucketCore::PUSH_NOTIFICATION_COUNT, 0), 2) << "each is received once";
}

}  // namespace
