// The game prints the coin balance the bank announces and the catalogue when it arrives: offline
// from the shipped cache, online from the back-end stand-in.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BackendStandInTest.h"
#include "QueueWatcher.h"
#include "app/Services.h"
#include "core/services/Creators.h"
#include "server/Server.h"

namespace {

using ZQServer::Server::Server;

using SwervixTest::QueueWatcher;

// Starts the game from a boot scene with a queue watcher and searches its output for the exact
// catalogue and balance lines. Run installs a server creator that hands the watcher a pointer to
// the new server, and passes the watcher's stop flag to the game. The same expected texts serve
// offline and online, so the request count tells the two sources apart.
constexpr const char* kCars =
    "swervix: catalogue car: 09_Muscle_Red, 03_Compact_Yellow 100 coin, 05_Pickup_Green, "
    "07_Sports_Black 500 coin\n";
constexpr const char* kThemes =
    "swervix: catalogue theme: Theme_Diamond_Blue, Theme_Sunset_Orange, Theme_Neon_Purple 200 coin, "
    "Theme_Forest_Green\n";

class MarketRunTest : public SwervixTest::BackendStandInTest {
 protected:
  static void SetUpTestSuite() { RegisterWatchedBootScene<QueueWatcher>("BootMarket", "QueueWatcher"); }

  int Run(std::string& output, bool online) {
    Swervix::App::RegisterServiceCreators();
    // Set after the standard creators are registered, so that this one replaces theirs. The
    // watcher gets a plain pointer, while ownership moves on to the caller.
    ZQCore::Services::Creators::Set<ZQCore::Services::IServer>([] {
      auto server = std::make_unique<Server>();
      QueueWatcher::server = server.get();
      return std::unique_ptr<ZQCore::Services::IServer>(std::move(server));
    });
    Swervix::App::Options options;
    options.online = online;
    options.backend = backend.baseUrl();
    // Online the run uses the real clock and has to wait for answers, so it may take up to 3600
    // frames; offline 60 are enough.
    options.frames = online ? 60 * 60 : 60;
    options.fixedClock = !online;
    const int code = RunFrom("BootMarket", options, QueueWatcher::stop, output);
    // The watcher never owned the server, so its pointer is dropped once the run is over.
    QueueWatcher::server = nullptr;
    return code;
  }
};

TEST_F(MarketRunTest, OfflineTheShippedCatalogueAndTheBalanceArePrintedAtEachStart) {
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE(start);
    std::string output;
    ASSERT_EQ(Run(output, false), 0) << output;
    EXPECT_NE(output.find(kCars), std::string::npos) << output;
    EXPECT_NE(output.find(kThemes), std::string::npos) << output;
    EXPECT_NE(output.find("swervix: coins: 0 (+0)\n"), std::string::npos) << output;
  }
  EXPECT_TRUE(backend.requests().empty());
}

TEST_F(MarketRunTest, OnlineTheStandInsCatalogueIsPrinted) {
  std::string output;
  ASSERT_EQ(Run(output, true), 0) << output;
  EXPECT_GE(RequestsTo("/products"), 1u);
  // Searching from the end finds the last printed car list, and the themes must follow that one,
  // not an earlier printing.
  const size_t fresh = output.rfind(kCars);
  ASSERT_NE(fresh, std::string::npos) << output;
  EXPECT_NE(output.find(kThemes, fresh), std::string::npos) << "the stand-in sells the shipped themes";
  EXPECT_NE(output.find("swervix: coins: 0 (+0)\n"), std::string::npos) << output;
}

}  // namespace
