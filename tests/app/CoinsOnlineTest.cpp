// `swervix` online against the back-end stand-in: the coins picked up and won, and the coins a last
// chance takes, reach its bank through the journal, and a later offline run starts with the same
// balance; the special offer the stand-in places on the game-over screen opens after a won level and
// the autopilot closes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BackendStandInTest.h"
#include "app/Game.h"
#include "app/Services.h"
#include "core/json/Value.h"
#include "core/services/Creators.h"
#include "core/utils/JSON.h"
#include "economy/MutationHistoryManager.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "server/Server.h"

namespace {

using ZQServer::Server::Server;

// Ends the run once the game has no request outstanding and nothing left to send: the stand-in has
// answered a journal upload of this run, or the journal was already empty because the last run's
// uploads were all answered before it quit.
class JournalWatcher : public Engine::Component {
 public:
  static inline Server* server = nullptr;
  static inline const Backend::Server* backend = nullptr;
  static inline size_t uploadsBefore = 0;
  static inline std::atomic<bool> stop{false};

  static bool JournalEmpty() {
    using ZQMarket::MutationHistoryManager;
    return Engine::PlayerPrefs::GetInt(MutationHistoryManager::LAST_MUTATION_INDEX, 0) + 1 >=
           Engine::PlayerPrefs::GetInt(MutationHistoryManager::MUTATION_INDEX, 1);
  }

  static size_t Uploads(const Backend::Server& backend) {
    size_t count = 0;
    for (const auto& request : backend.requests()) count += request.path == "/partial-online-data" && request.status == 200;
    return count;
  }

 protected:
  void Awake() override { DontDestroyOnLoad(gameObject()); }
  void Update() override {
    if (!server || !backend || (Uploads(*backend) <= uploadsBefore && !JournalEmpty())) return;
    for (const auto& [key, item] : server->GetRequestQueue()) {
      using Status = ZQServer::Server::QueueStatus;
      if (item->status != Status::FINISHED && item->status != Status::ERROR && item->status != Status::CANCELED) return;
    }
    stop = true;
  }
};

class CoinsOnlineTest : public SwervixTest::BackendStandInTest {
 protected:
  static void SetUpTestSuite() { RegisterWatchedBootScene<JournalWatcher>("BootJournal", "JournalWatcher"); }

  // With `realTime` frames follow the system clock, so the transport's answers land in the frames
  // they would on a device.
  std::string Run(const std::string& scene, Swervix::App::Options options, bool realTime = false) {
    Swervix::App::RegisterServiceCreators();
    Swervix::App::RegisterScenes();
    ZQCore::Services::Creators::Set<ZQCore::Services::IServer>([] {
      auto made = std::make_unique<Server>();
      JournalWatcher::server = made.get();
      return std::unique_ptr<ZQCore::Services::IServer>(std::move(made));
    });
    JournalWatcher::backend = &backend;
    JournalWatcher::uploadsBefore = JournalWatcher::Uploads(backend);
    options.backend = backend.baseUrl();
    options.fixedClock = !realTime;
    std::string output;
    EXPECT_EQ(RunFrom(scene, options, JournalWatcher::stop, output), 0) << output;
    JournalWatcher::server = nullptr;
    JournalWatcher::backend = nullptr;
    return output;
  }

  // The coin changes the stand-in applied: each journal entry once, by its index, from uploads it took.
  std::map<int64_t, int64_t> AppliedCoinEntries() const {
    std::map<int64_t, int64_t> entries;
    for (const auto& request : backend.requests()) {
      if (request.path != "/partial-online-data" || request.status != 200) continue;
      const auto body = JSON::JsonDecode(request.body);
      const std::string* data = body["request_data"].AsText();
      if (!data) continue;
      const auto queue = JSON::JsonDecode(*data)["args"]["queue"];
      if (!queue.AsList()) continue;
      for (const auto& entry : *queue.AsList()) {
        if (ZQCore::Json::TextOf(entry.Find("object_type")) != "bank") continue;
        if (ZQCore::Json::TextOf(entry["parameters"].Find("currency_code")) != "coin") continue;
        entries[entry["mutation_index"].AsInteger().value_or(-1)] = entry["parameters"]["amount"].AsInteger().value_or(0);
      }
    }
    return entries;
  }

  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("swervix: ", 0) == 0) lines.push_back(line.substr(9));
    }
    return lines;
  }
  static int LastBalance(const std::vector<std::string>& lines) {
    int balance = -1;
    for (const std::string& line : lines) {
      if (line.rfind("coins: ", 0) == 0) balance = std::stoi(line.substr(7));
    }
    return balance;
  }
};

TEST_F(CoinsOnlineTest, TheCoinsReachTheStandInsBankAndTheWonScreensOfferIsClosed) {
  Swervix::App::Options play;
  play.online = true;
  play.cdn = backend.baseUrl() + "cdn/";
  play.levels = 4;
  play.fallAt = 50;
  play.frames = 40000;
  const std::vector<std::string> played = Lines(Run("Boot", play));
  std::string shown;
  for (const std::string& line : played) shown += line + "\n";
  const int balance = LastBalance(played);
  ASSERT_GT(balance, 0) << shown;

  // The offer on the first won level's game-over screen, closed before the start screen.
  const auto won = std::find(played.begin(), played.end(), "game over: won");
  const auto start = std::find(won, played.end(), "screen: start");
  const auto opened = std::find(won, start, "popup opened: PopUpSpecialOffer");
  ASSERT_NE(opened, start) << shown;
  EXPECT_NE(std::find(opened, start, "popup closed: PopUpSpecialOffer"), start) << shown;
  const auto debit = std::find(played.begin(), played.end(), "one last chance: 20 coins");
  ASSERT_NE(debit, played.end()) << "a last chance paid in coins:\n" << shown;

  // The next start sends what the journal still holds.
  Swervix::App::Options idle;
  idle.online = true;
  idle.autoplay = false;
  idle.frames = 60 * 600;
  const std::string sent = Run("BootJournal", idle, true);
  ASSERT_NE(sent.find("stop requested"), std::string::npos) << "no journal upload answered\n" << sent;
  int64_t applied = 0;
  bool debited = false;
  for (const auto& [index, amount] : AppliedCoinEntries()) {
    applied += amount;
    debited = debited || amount == -20;
  }
  EXPECT_EQ(applied, balance) << "every credit and debit, once";
  EXPECT_TRUE(debited);

  Swervix::App::Options offline;
  offline.autoplay = false;
  offline.frames = 300;
  const std::vector<std::string> later = Lines(Run("Boot", offline));
  const auto screen = std::find_if(later.begin(), later.end(),
                                   [](const std::string& line) { return line.rfind("start screen: ", 0) == 0; });
  ASSERT_NE(screen, later.end());
  EXPECT_EQ(*screen, "start screen: Level 5, coins: " + std::to_string(balance));
}

}  // namespace
