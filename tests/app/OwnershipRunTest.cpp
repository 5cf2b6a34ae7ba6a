// `swervix` grants the default car and theme at the first start and keeps them: offline through the
// journal on the data folder, online through the stand-in's inventory.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <sstream>
#include <string>

#include "BackendStandInTest.h"
#include "app/Game.h"
#include "app/GameRunTest.h"
#include "app/Services.h"
#include "core/services/Creators.h"
#include "engine/GameObject.h"
#include "frontend/InventoryItemThemeManager.h"
#include "server/Server.h"

namespace {

using ZQServer::Server::Server;

// Neither line contains the other: after the theme name one goes on with "granted and equipped",
// the other with "equipped". Finding one therefore cannot be mistaken for the other.
constexpr const char* kGranted = "swervix: car 09_Muscle_Red and theme Theme_Diamond_Blue granted and equipped\n";
constexpr const char* kEquipped = "swervix: car 09_Muscle_Red and theme Theme_Diamond_Blue equipped\n";

class OfflineOwnershipRunTest : public SwervixTest::GameRunTest {
 protected:
  // Uses EXPECT because a fatal ASSERT cannot be used in a function that returns a value; a failed
  // run still hands its output to the caller.
  std::string Run() {
    PrepareRun();
    std::ostringstream out, err;
    Swervix::App::RunContext context{"Boot", nullptr, &out, &err};
    EXPECT_EQ(Swervix::App::RunGame(options, context), 0) << out.str() << err.str();
    return out.str();
  }
};

// Both runs use the same fixture and so the same data folder, which is what lets the second find
// the first one's grants. The second check looks for the bare word "granted", so a grant of some
// other item would fail it too.
TEST_F(OfflineOwnershipRunTest, TheFirstStartGrantsTheDefaultsAndTheNextFindsThemEquipped) {
  options.frames = 300;
  const std::string first = Run();
  EXPECT_NE(first.find(kGranted), std::string::npos) << first;
  const std::string second = Run();
  EXPECT_NE(second.find(kEquipped), std::string::npos) << second;
  EXPECT_EQ(second.find("granted"), std::string::npos) << second;
}

// Ends the run once a car and a theme are equipped, the stand-in holds both journalled grants when
// that is awaited, and the game has nothing outstanding.
class GrantWatcher : public Engine::Component {
 public:
  // Static because the scene creates the component, leaving the test no instance to hand these to.
  // The fixture's Run sets the pointers and awaitJournal before the game starts.
  static inline Server* server = nullptr;
  static inline const Backend::Server* backend = nullptr;
  static inline std::atomic<bool> stop{false};
  static inline bool awaitJournal = false;

 protected:
  // The boot scene is replaced by the main scene during the run; without this the watcher would go
  // with it and the run would last until its frame bound.
  void Awake() override { DontDestroyOnLoad(gameObject()); }
  void Update() override {
    // The server pointer stays null until the service creator has run, so early frames return
    // here. The equipped test also matters for the queue check below: an empty queue passes that
    // loop, and would end the run before anything was granted.
    if (!server || !backend || !Equipped() || (awaitJournal && !Journalled())) return;
    for (const auto& [key, item] : server->GetRequestQueue()) {
      using Status = ZQServer::Server::QueueStatus;
      // Failed and cancelled requests count as settled too; waiting for FINISHED alone could hold
      // the run until its frame bound.
      if (item->status != Status::FINISHED && item->status != Status::ERROR && item->status != Status::CANCELED) return;
    }
    stop = true;
  }

 private:
  static bool Equipped() {
    if (!InventoryItemThemeManager::Exist()) return false;
    const InventoryItemThemeManager* manager = InventoryItemThemeManager::Instance();
    return manager->DoesCatagoryExist("car") && manager->DoesCatagoryExist("theme");
  }
  // The two flags add up over all requests, so the grants may arrive in one post or in two: a car
  // post followed by a theme post gives true. Posts not answered with 200 are passed over.
  static bool Journalled() {
    bool car = false, theme = false;
    for (const auto& request : backend->requests()) {
      if (request.path != "/partial-online-data" || request.status != 200) continue;
      car = car || request.body.find("09_Muscle_Red") != std::string::npos;
      theme = theme || request.body.find("Theme_Diamond_Blue") != std::string::npos;
    }
    return car && theme;
  }
};

class OnlineOwnershipRunTest : public SwervixTest::BackendStandInTest {
 protected:
  static void SetUpTestSuite() { RegisterWatchedBootScene<GrantWatcher>("BootGrants", "GrantWatcher"); }

  std::string Run(bool online, int frames, bool awaitJournal = false) {
    GrantWatcher::awaitJournal = awaitJournal;
    Swervix::App::RegisterServiceCreators();
    // The boot scene loads the main scene: this test must not rely on another having registered it.
    Swervix::App::RegisterScenes();
    // Set after RegisterServiceCreators so that this creator is the one in force. The raw pointer
    // is taken before the move; moving the unique_ptr leaves the object at the same address, and
    // the game owns it from then on.
    ZQCore::Services::Creators::Set<ZQCore::Services::IServer>([] {
      auto server = std::make_unique<Server>();
      GrantWatcher::server = server.get();
      return std::unique_ptr<ZQCore::Services::IServer>(std::move(server));
    });
    GrantWatcher::backend = &backend;
    Swervix::App::Options options;
    options.online = online;
    options.backend = backend.baseUrl();
    options.frames = frames;
    options.fixedClock = !online;
    std::string output;
    EXPECT_EQ(RunFrom("BootGrants", options, GrantWatcher::stop, output), 0) << output;
    // The statics outlive the run, so they are cleared before another run can read pointers left
    // from this one.
    GrantWatcher::server = nullptr;
    GrantWatcher::backend = nullptr;
    return output;
  }
  // Counts posts whatever their status, unlike Journalled, so a repeated post shows up even if it
  // was refused.
  size_t JournalPostsNaming(const std::string& code) const {
    size_t posts = 0;
    for (const auto& request : backend.requests())
      posts += request.path == "/partial-online-data" && request.body.find(code) != std::string::npos;
    return posts;
  }
};

TEST_F(OnlineOwnershipRunTest, TheGrantsReachTheStandInThroughTheJournalAndLaterRunsReadThemBack) {
  // The journal is not awaited here, because it goes out at the next start; waiting would use up
  // the whole frame bound.
  const std::string first = Run(true, 60 * 60);
  EXPECT_NE(first.find(kGranted), std::string::npos) << first;
  // "stop requested" shows that the watcher ended the run, not the frame bound.
  ASSERT_NE(first.find("stop requested"), std::string::npos) << first;

  // The next start sends the journal.
  const std::string second = Run(true, 60 * 60, true);
  EXPECT_NE(second.find(kEquipped), std::string::npos) << second;
  ASSERT_NE(second.find("stop requested"), std::string::npos) << "the journal never reached the stand-in\n" << second;
  // Baselines for the two later runs, taken once the journal has arrived.
  const size_t posts = JournalPostsNaming("09_Muscle_Red");
  const size_t inventories = RequestsTo("/inventory");

  // Online the stand-in's inventory answers; offline the copy the game kept of it.
  for (const bool online : {true, false}) {
    SCOPED_TRACE(online ? "online" : "offline");
    const std::string later = Run(online, online ? 60 * 60 : 300);
    EXPECT_NE(later.find(kEquipped), std::string::npos) << later;
    EXPECT_EQ(later.find("granted"), std::string::npos) << later;
  }
  EXPECT_EQ(JournalPostsNaming("09_Muscle_Red"), posts) << "nothing granted again";
  // The online run asks for the inventory once and the offline run not at all, so two more runs
  // add one request.
  EXPECT_EQ(RequestsTo("/inventory"), inventories + 1);
}

}  // namespace
