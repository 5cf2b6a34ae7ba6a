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
    if (!online) options.levels = 1;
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
  // Offline the levels pay for the car, one run a level: each ends before the start screen that would
  // buy it.
  std::string earned;
  for (int run = 0; run < 15 && LastBalance(earned) < 100; ++run) {
    earned = Run(false);
    ASSERT_EQ(earned.find("(-100)"), std::string::npos) << earned;
  }
  ASSERT_GE(LastBalance(earned), 100) << earned;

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
  const size_t start = later.find("swervix: start screen: ");
  ASSERT_NE(start, std::string::npos) << later;
  const std::string screen = later.substr(start, later.find('\n', start) - start);
  EXPECT_TRUE(screen.ends_with(", coins: " + std::to_string(balance))) << screen << "\n" << later;
  EXPECT_NE(later.find(std::string(kCar) + " (equipped) [selected]"), std::string::npos) << later;
}

}  // namespace
