// The in-game "new" badges and their hub.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/TestWorld.h"
#include "core/SaveDataFixture.h"
#include "core/events/NotificationEvents.h"
#include "core/notifications/NotificationRefresher.h"
#include "core/savedata/SaveDataManager.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/Umbrella.h"

namespace {

using OldCore::Events::NotificationEvents;
using OldCore::Notifications::Notification;
using OldCore::Notifications::NotificationRefresher;
using ZQCore::Umbrella;
using Entries = std::vector<std::pair<std::string, Notification>>;

// Checks the hub that keeps the list of "new" badges and announces changes to it through events.
// The fixture sets up save data and the core umbrella, then listens to the three events and writes
// what it hears, in order, into one list. Tests mark items, read some of them and compare both the
// remaining badges and the announcements. A second fixture restarts the save data to show that
// badges do not outlive the run.
class NotificationRefresherTest : public testing::Test {
 protected:
  void SetUp() override {
    saveData.emplace();
    saveData->Initialise(nullptr);
    // Of the core services, just the save data is supplied; the other places stay null.
    Umbrella::InitialiseCoreUmbrella(&*saveData, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                     nullptr, nullptr);
    NotificationEvents::RefreshingNotifications.Add(this, [this] { heard.push_back("refreshing"); });
    NotificationEvents::AddLocalNotification.Add(
        this, [this](const std::string& item, const std::string& location) { heard.push_back("add " + item + "@" + location); });
    NotificationEvents::ClearNotificationsLocation.Add(
        this, [this](const std::string& location) { heard.push_back("clear " + location); });
  }

  NotificationRefresher& refresher() { return *NotificationRefresher::Instance(); }
  // Marks the items, then forgets what the hub carried.
  void Mark(const std::vector<std::pair<std::string, std::string>>& marks) {
    // Makes sure the hub exists before the static sends below.
    refresher().Touch();
    for (const auto& [item, location] : marks) NotificationRefresher::SendLocalNotification(item, location);
    heard.clear();
  }

  // Filled in SetUp, when the world already exists, but declared before it, so the save data is
  // destroyed after the world.
  std::optional<ZQCore::SaveData::SaveDataManager> saveData;
  std::vector<std::string> heard;
  Engine::Testing::World world;
};

// The second mark of car_2 changes its location from "inventory" to "shop" but not its place in
// the list: it still comes before theme_1.
TEST_F(NotificationRefresherTest, AnItemMarkedTwiceKeepsOneEntryAtItsLastLocation) {
  Mark({{"car_2", "inventory"}, {"theme_1", "inventory"}, {"car_2", "shop"}});
  EXPECT_EQ(refresher().localNotifications(),
            (Entries{{"car_2", {"car_2", "shop"}}, {"theme_1", {"theme_1", "inventory"}}}));
}

TEST_F(NotificationRefresherTest, ReadingBadgesClearsWhatTheyNameAndAnnouncesTheRestAgain) {
  struct Case {
    const char* name;
    // The badges passed as read. One with an empty item stands for everything at its location.
    std::vector<Notification> read;
    Entries left;
    std::vector<std::string> heard;
  };
  // A named item is matched whatever location comes with it: car_1 is removed although "anywhere"
  // is not where it was marked, and the clear event repeats "anywhere". An unknown item clears
  // nothing, yet its location is still announced if another badge in the same call removed
  // something, as "garage" shows. On its own it causes no events at all. After the clears, the
  // remaining badges are announced again in list order.
  const Case cases[] = {
      {"a whole location",
       {{"", "inventory"}, {"car_9", "garage"}},
       {{"car_3", {"car_3", "shop"}}},
       {"clear inventory", "clear garage", "refreshing", "add car_3@shop"}},
      {"one item",
       {{"car_1", "anywhere"}},
       {{"theme_1", {"theme_1", "inventory"}}, {"car_3", {"car_3", "shop"}}},
       {"clear anywhere", "refreshing", "add theme_1@inventory", "add car_3@shop"}},
      {"an unknown item",
       {{"car_9", "inventory"}},
       {{"car_1", {"car_1", "inventory"}}, {"theme_1", {"theme_1", "inventory"}}, {"car_3", {"car_3", "shop"}}},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mark({{"car_1", "inventory"}, {"theme_1", "inventory"}, {"car_3", "shop"}});
    // An empty call must also stay silent. Anything it announced would land in the list compared
    // below.
    refresher().SetNotificationsRead({});  // no change: the list stays
    refresher().SetNotificationsRead(c.read);
    EXPECT_EQ(heard, c.heard);
    EXPECT_EQ(refresher().localNotifications(), c.left);
    // Back to the three marks for the next case.
    refresher().SetNotificationsRead({{"", "inventory"}, {"", "shop"}});
  }
}

TEST_F(NotificationRefresherTest, ARefreshOfAnEmptyListOnlyAnnouncesItself) {
  refresher().RefreshLocalNotifications();
  EXPECT_EQ(heard, std::vector<std::string>{"refreshing"});
  EXPECT_TRUE(refresher().localNotifications().empty());
}

class NotificationRestartTest : public SwervixTest::SaveDataTest {
 protected:
  // Has to run after each start, so that the umbrella is given the save data manager in use at
  // that time.
  void StartServices() {
    ZQCore::SaveData::SaveDataManager& data = manager();
    Umbrella::InitialiseCoreUmbrella(&data, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                     nullptr);
  }
};

TEST_F(NotificationRestartTest, AfterARestartTheListIsEmpty) {
  Initialise();
  StartServices();
  NotificationRefresher::Instance()->Touch();
  NotificationRefresher::SendLocalNotification("car_1", "inventory");
  ASSERT_EQ(NotificationRefresher::Instance()->localNotifications().size(), 1u);
  // The hub writes nothing under its key even while it holds a badge.
  EXPECT_FALSE(Umbrella::Core().BucketKeyExists(NotificationRefresher::SAVE_KEY));
  // Saves before the restart, so the empty list afterwards cannot be put down to data that was
  // never written.
  manager().Save();

  Restart();
  StartServices();
  EXPECT_TRUE(NotificationRefresher::Instance()->localNotifications().empty());
}

TEST(NotificationTable, TheTableFormCarriesLocationAndItem) {
  const Notification badge("car_1", "inventory");
  const ZQCore::Json::Table table = badge.GetHashtable();
  EXPECT_EQ(ZQCore::Json::TextOf(table.Find("location")), "inventory");
  EXPECT_EQ(ZQCore::Json::TextOf(table.Find("item")), "car_1");
  // Building a badge from its own table must give back an equal one. In the next line the item is
  // missing from the table and is read as an empty text.
  EXPECT_EQ(Notification(table), badge);
  EXPECT_EQ(Notification(ZQCore::Json::Table{{"location", "shop"}}), Notification("", "shop"));
}

}  // namespace
