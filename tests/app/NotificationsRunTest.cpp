// The executable's local notifications: the permission asked at the first boot only, and the
// shipped reminders scheduled by the pause that comes before every quit.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/GameRunTest.h"
#include "core/savedata/Buckets.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/GameObject.h"
#include "engine/LocalNotifications.h"
#include "engine/Scenes.h"

namespace {

namespace Platform = Engine::LocalNotifications;

// What the run left with the notification service, taken when the game quits (the world's statics
// reset after it).
struct NotificationFacts {
  int permissionRequests = -1;
  bool enabled = false;
  std::vector<std::string> pending;  // "title|data"
  int64_t firstDelay = 0;
};
NotificationFacts g_facts;

class NotificationProbe : public Engine::Component {
 protected:
  void Awake() override { DontDestroyOnLoad(gameObject()); }
  void OnApplicationQuit() override {
    Platform::SimulatedCenter* center = Platform::Simulated();
    g_facts.permissionRequests = center->permissionRequests();
    g_facts.enabled = ZQCore::Umbrella::Core().GetBool(ZQCore::SaveData::BucketCore::PUSH_NOTIFICATION_ENABLED, false);
    for (const Platform::Posted& posted : center->Pending()) {
      g_facts.pending.push_back(posted.notification.title + "|" + posted.notification.intentData);
    }
    if (!center->Pending().empty()) g_facts.firstDelay = center->Pending()[0].notification.fireTime - Platform::LocalNow();
  }
};

class NotificationsRunTest : public SwervixTest::GameRunTest {
 protected:
  void SetUp() override {
    GameRunTest::SetUp();
    options.frames = 300;
    Engine::Scenes::Register("BootNotifications", [] {
      Swervix::App::BuildBootScene();
      Engine::GameObject::Create("NotificationProbe")->AddComponent<NotificationProbe>();
    });
  }

  NotificationFacts Run() {
    g_facts = {};
    // The creators go with each run's world.
    Swervix::App::RegisterServiceCreators();
    std::ostringstream out, err;
    Swervix::App::RunContext context{"BootNotifications", nullptr, &out, &err};
    EXPECT_EQ(Swervix::App::RunGame(options, context), 0) << out.str() << err.str();
    EXPECT_NE(out.str().find("splash completed: boot events queue started"), std::string::npos) << out.str();
    return g_facts;
  }
};

TEST_F(NotificationsRunTest, TheFirstBootAsksLaterBootsDoNotAndEveryQuitSchedulesTheReminders) {
  const std::vector<std::string> reminders = {
      R"(Ready to swerve?|{"id":"push_1"})", R"(Back on the road|{"id":"push_2"})", R"(Free prize|{"id":"push_3"})"};

  const NotificationFacts first = Run();
  EXPECT_EQ(first.permissionRequests, 1);
  EXPECT_TRUE(first.enabled);
  EXPECT_EQ(first.pending, reminders);
  // The device clock runs on while the game quits.
  EXPECT_NEAR(static_cast<double>(first.firstDelay), 86400000.0, 1000.0);

  const NotificationFacts second = Run();
  EXPECT_EQ(second.permissionRequests, 0);
  EXPECT_TRUE(second.enabled);
  EXPECT_EQ(second.pending, reminders);
}

}  // namespace
