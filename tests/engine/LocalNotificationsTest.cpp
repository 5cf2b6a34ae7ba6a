// The simulated local-notification service: the permission answer, due and shown notifications,
// the received callback at a frame boundary, and the intent that opened the application.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/TestWorld.h"
#include "engine/LocalNotifications.h"

namespace {

namespace Platform = Engine::LocalNotifications;
using Platform::PermissionStatus;

// The tests drive a simulated notification center through two clocks: AdvanceDeviceTime makes
// posted notifications due, and Step runs the frame in which handlers are called. A posted
// notification moves from Pending to Shown as device time passes, and leaves the shade through
// Open or CancelAll. The center belongs to the World, so a test creates its World before it
// touches Platform::Simulated() or Platform::Center(). In builds a notification due a given time
// from now, and Data reduces a list to its payload strings for comparison.
Platform::Notification In(double seconds, std::string data) {
  Platform::Notification notification;
  notification.title = data;
  // Fire times are in milliseconds, so In(10, "a") is due at LocalNow() + 10000. Now is read when
  // In is called, so the delay counts from the post and not from the start of the test.
  notification.fireTime = Platform::LocalNow() + static_cast<int64_t>(seconds * 1000);
  // The move must come after the title has been copied from the same string.
  notification.intentData = std::move(data);
  return notification;
}

std::vector<std::string> Data(const std::vector<Platform::Posted>& posted) {
  std::vector<std::string> data;
  for (const Platform::Posted& p : posted) data.push_back(p.notification.intentData);
  return data;
}

TEST(LocalNotifications, APermissionRequestIsPendingForTheScriptedFramesThenAnswered) {
  struct Case {
    PermissionStatus answer;
    int delayFrames;
  };
  for (const Case& c : {Case{PermissionStatus::Allowed, 0}, Case{PermissionStatus::Denied, 0},
                        Case{PermissionStatus::Allowed, 3}, Case{PermissionStatus::Denied, 2}}) {
    SCOPED_TRACE(c.delayFrames);
    Engine::Testing::World world;
    Platform::Simulated()->SetPermissionAnswer(c.answer, c.delayFrames);
    const Platform::PermissionRequest request = Platform::Center().RequestPermission();
    // With a delay of 3 the request is pending before each of three steps and answered after the
    // third. With a delay of 0 the loop is skipped, so the answer must be there without any frame.
    for (int frame = 0; frame < c.delayFrames; ++frame) {
      EXPECT_EQ(request.status(), PermissionStatus::RequestPending) << "frame " << frame;
      world.Step();
    }
    EXPECT_EQ(request.status(), c.answer);
    EXPECT_EQ(Platform::Simulated()->permissionRequests(), 1);
  }
}

TEST(LocalNotifications, ADueNotificationIsShownAndReceivedOnceAtTheNextFrame) {
  Engine::Testing::World world;
  Platform::SimulatedCenter& center = *Platform::Simulated();
  std::vector<std::string> received;
  const Platform::HandlerId handler =
      center.AddReceivedHandler([&](const Platform::Posted& posted) { received.push_back(posted.notification.intentData); });
  const int first = center.Post(In(10, "a"), "channel");
  const int second = center.Post(In(20, "b"), "channel");
  EXPECT_NE(first, second);
  EXPECT_EQ(Data(center.Pending()), (std::vector<std::string>{"a", "b"}));

  world.AdvanceDeviceTime(10);
  EXPECT_EQ(Data(center.Shown()), std::vector<std::string>{"a"});
  EXPECT_TRUE(received.empty()) << "callbacks wait for the frame";
  world.Step();
  // The second step shows that the callback is not repeated in later frames.
  world.Step();
  EXPECT_EQ(received, std::vector<std::string>{"a"});

  Platform::RemoveReceivedHandler(handler);
  // This reaches 20 seconds in total, when "b" falls due.
  world.AdvanceDeviceTime(10);
  world.Step();
  EXPECT_EQ(received, std::vector<std::string>{"a"}) << "a removed handler hears nothing";
  EXPECT_EQ(Data(center.Shown()), (std::vector<std::string>{"a", "b"}));

  center.CancelAll();
  EXPECT_TRUE(center.Shown().empty());
  EXPECT_TRUE(center.Pending().empty());
  // posted() is a log of what was posted, so cancelling does not shorten it.
  EXPECT_EQ(center.posted().size(), 2u);
}

TEST(LocalNotifications, TheOpeningIntentIsReadOnceAndOnlyAShownNotificationOpens) {
  Engine::Testing::World world;
  Platform::SimulatedCenter& center = *Platform::Simulated();
  EXPECT_FALSE(center.TakeLastIntent());
  const int id = center.Post(In(5, "tapped"), "channel");
  EXPECT_FALSE(center.Open(id)) << "not shown yet";
  world.AdvanceDeviceTime(5);
  EXPECT_TRUE(center.Open(id));
  EXPECT_TRUE(center.Shown().empty()) << "opening takes it off the shade";
  center.CancelAll();  // the intent is not a notification any more

  std::optional<Platform::Posted> opened = center.TakeLastIntent();
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->id, id);
  EXPECT_EQ(opened->notification.intentData, "tapped");
  EXPECT_FALSE(center.TakeLastIntent());
}

TEST(LocalNotifications, EachWorldStartsWithAFreshCenter) {
  {
    // The inner scope ends this world, with an intent and a notification still unread, before the
    // next one is built.
    Engine::Testing::World world;
    Platform::Simulated()->SetLastIntent("left over");
    Platform::Center().Post(In(1, "x"), "channel");
  }
  Engine::Testing::World world;
  EXPECT_FALSE(Platform::Center().TakeLastIntent());
  EXPECT_TRUE(Platform::Simulated()->posted().empty());
}

}  // namespace
