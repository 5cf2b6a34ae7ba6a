// `swervix --autoplay` online against the back-end stand-in: the coin car the autopilot buys goes out
// as a debit and a grant in the journal upload, and a later run reads both back from the stand-in's
// bank and inventory.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "BackendStandInTest.h"
#include "app/Game.h"
#include "app/Services.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "frontend/ScreenManager.h"
#include "frontend/StartScreen.h"

namespace {

constexpr const char* kCar = "03_Compact_Yellow";

// Ends the run once the stand-in has taken a journal upload that names the bought car, or, when
// reading back, a second of real time after the start screen has shown.
class PurchaseWatcher : public Engine::Component {
 public:
  static inline const Backend::Server* backend = nullptr;
  static inline std::atomic<bool> stop{false};
  static inline bool readingBack = false;

  static bool Journalled(const Backend::Server& server) {
    for (const auto& request : server.requests()) {
      if (request.path == "/partial-online-data" && request.status == 200 &&
          request.body.find(kCar) != std::string::npos) {
        return true;
      }
    }
    return false;
  }

 protected:
  void Awake() override { DontDestroyOnLoad(gameObject()); }
  void Update() override {
    if (!readingBack) {
      if (backend && Journalled(*backend)) stop = true;
      return;
    }
    UI::ScreenManager* screens = UI::ScreenManager::Exist() ? UI::ScreenManager::Instance() : nullptr;
    const bool start = screens && dynamic_cast<StartScreen*>(screens->GetCurrentScreen());
    if (start && m_startSeen < 0) m_startSeen = Engine::Time::realtimeSinceStartupAsDouble();
    if (m_startSeen >= 0 && Engine::Time::realtimeSinceStartupAsDouble() - m_startSeen > 1) stop = true;
  }

 private:
  double m_startSeen = -1;
};

class CarsOnlineTest : public SwervixTest::BackendStandInTest {
 protected:
  static void SetUpTestSuite() { RegisterWatchedBootScene<PurchaseWatcher>("BootPurchase", "PurchaseWatcher"); }

  std::string Run(bool online, bool readingBack = false) {
    Swervix::App::RegisterServiceCreators();
    Swervix::App::RegisterScenes();
    PurchaseWatcher::backend = &backend;
    PurchaseWatcher::readingBack = readingBack;
    Swervix::App::Options options;
    options.online = online;
    options.backend = backend.baseUrl();
    options.seed = 5;
    if (!online) options.levels = 8;
    // Offline a fixed clock, a bound only; online real time, ended by the watcher.
    options.fixedClock = !online;
    options.frames = online ? 60 * 60 : 60000;
    std::string output;
    EXPECT_EQ(RunFrom(online ? "BootPurchase" : "Boot", options, PurchaseWatcher::stop, output), 0) << output;
    PurchaseWatcher::backend = nullptr;
    return output;
  }
  // The number after the last "coins: " of the output.
  static int LastBalance(const std::string& output) {
    const size_t at = output.rfind("swervix: coins: ");
    return at == std::string::npos ? -1 : std::stoi(output.substr(at + 16));
  }
  size_t Answered(const std::string& path) const {
    size_t count = 0;
    for (const auto& request : backend.requests()) count += request.path == path && request.status == 200;
    return count;
  }
};

TEST_F(CarsOnlineTest, APurchaseGoesOutInTheJournalAndALaterRunReadsItBack) {
  // Offline the levels pay for the car; the run ends before the start screen that would buy it.
  const std::string earned = Run(false);
  ASSERT_GE(LastBalance(earned), 100) << earned;
  EXPECT_EQ(earned.find("(-100)"), std::string::npos) << earned;

  const std::string bought = Run(true);
  ASSERT_NE(bought.find("swervix: player created "), std::string::npos) << bought;
  ASSERT_NE(bought.find("(-100)"), std::string::npos) << bought;
  ASSERT_NE(bought.find("stop requested"), std::string::npos) << "the purchase never reached the stand-in\n" << bought;
  bool debit = false;
  for (const auto& request : backend.requests()) {
    if (request.path != "/partial-online-data" || request.body.find(kCar) == std::string::npos) continue;
    EXPECT_EQ(request.status, 200);
    debit = debit || request.body.find("-100") != std::string::npos;
  }
  EXPECT_TRUE(debit) << "the coins went out with the car";
  const int balance = LastBalance(bought);

  const size_t banks = Answered("/bank");
  const size_t inventories = Answered("/inventory");
  const std::string later = Run(true, true);
  EXPECT_GT(Answered("/bank"), banks);
  EXPECT_GT(Answered("/inventory"), inventories);
  EXPECT_NE(later.find("swervix: start screen: Level 9, coins: " + std::to_string(balance) + "\n"), std::string::npos)
      << later;
  EXPECT_NE(later.find(std::string(kCar) + " (equipped) [selected]"), std::string::npos) << later;
}

}  // namespace
