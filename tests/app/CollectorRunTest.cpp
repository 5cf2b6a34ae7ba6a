// `swervix` and the analytics collector: offline the events stay on the machine and a second run
// counts boot 2; online, against the local stand-in as collector and its own SNTP peer, the collector
// has every event of a run exactly once by the time the game has quit, over two runs on one folder.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "BackendStandInTest.h"
#include "app/Services.h"
#include "core/utils/JsonSerializer.h"
#include "core/utils/NTPServerTimeManager.h"

namespace {

std::atomic<bool> g_stop{false};

// An SNTP server on 127.0.0.1 that answers every request with the system clock.
class TimePeer {
 public:
  TimePeer() {
    fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) ADD_FAILURE() << "no UDP socket";
    socklen_t size = sizeof address;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~TimePeer() {
    stop_ = true;
    thread_.join();
    close(fd_);
  }
  uint16_t port() const { return port_; }

 private:
  void Serve() {
    uint8_t buffer[512];
    while (!stop_) {
      pollfd waiting{fd_, POLLIN, 0};
      if (poll(&waiting, 1, 10) <= 0) continue;
      sockaddr_in client{};
      socklen_t size = sizeof client;
      if (recvfrom(fd_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&client), &size) < 0) continue;
      const auto now = std::chrono::system_clock::now().time_since_epoch();
      const uint32_t seconds =
          static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::seconds>(now).count() + 2208988800LL);
      uint8_t reply[48] = {};
      reply[0] = 0x24;  // version 4, a server
      for (int i = 0; i < 4; ++i) reply[40 + i] = static_cast<uint8_t>(seconds >> (24 - 8 * i));
      sendto(fd_, reply, sizeof reply, 0, reinterpret_cast<const sockaddr*>(&client), sizeof client);
    }
  }

  int fd_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Ends the run a little after network time is known, so that events are made on both sides of it.
class NetworkTimeWatcher : public Engine::Component {
 protected:
  void Awake() override { DontDestroyOnLoad(gameObject()); }
  void Update() override {
    if (!ZQCore::Utils::NTPServerTimeManager::IsTimeInitialized()) return;
    if (++m_framesSince > 20) g_stop = true;
  }

 private:
  int m_framesSince = 0;
};

class CollectorRunTest : public SwervixTest::BackendStandInTest {
 protected:
  static void SetUpTestSuite() { RegisterWatchedBootScene<NetworkTimeWatcher>("BootTimed", "NetworkTimeWatcher"); }

  int Run(bool online, std::string& output) {
    Swervix::App::RegisterServiceCreators();
    Swervix::App::RegisterScenes();
    Swervix::App::Options options;
    options.analyticsLog = true;
    options.online = online;
    if (online) {
      options.backend = backend.baseUrl();
      options.collector = backend.baseUrl() + "collector";
      options.ntp = Swervix::App::NtpHost{"127.0.0.1", time.port()};
      options.frames = 60 * 60;  // a bound only: the watcher ends the run
    } else {
      options.frames = 60;
      options.fixedClock = true;
    }
    return RunFrom(online ? "BootTimed" : "Boot", options, g_stop, output);
  }

  // The names of the events a run printed, sorted.
  static std::vector<std::string> Printed(const std::string& output) {
    std::vector<std::string> names;
    const std::string marker = "swervix: analytics: ";
    for (size_t at = output.find(marker); at != std::string::npos; at = output.find(marker, at + 1)) {
      const size_t start = at + marker.size();
      names.push_back(output.substr(start, output.find(' ', start) - start));
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // Every batch the collector took: the events' names in batch order.
  std::vector<std::vector<std::string>> Batches() const {
    std::vector<std::vector<std::string>> batches;
    for (const auto& request : backend.requests()) {
      if (request.path != "/collector") continue;
      EXPECT_EQ(request.method, "POST");
      EXPECT_EQ(request.status, 200);
      EXPECT_TRUE(request.query.empty()) << "unsigned";
      std::vector<std::string> names;
      const std::string& body = request.body;
      for (size_t start = 0; start < body.size();) {
        const size_t join = body.find("}{", start);
        const size_t end = join == std::string::npos ? body.size() : join + 1;
        bool success = false;
        const ZQCore::Json::Value event = ZQCore::Utils::JsonSerializer::JsonDecode(body.substr(start, end - start), success);
        EXPECT_TRUE(success && event.IsTable());
        const ZQCore::Json::Value* stamp = event.Find("event_info_created_ntp");
        EXPECT_TRUE(stamp && stamp->AsInteger()) << "every event carries network time";
        names.push_back(ZQCore::Json::TextOf(event.Find("event_info_type")));
        start = end;
      }
      batches.push_back(names);
    }
    return batches;
  }
  static std::vector<std::string> Sorted(const std::vector<std::vector<std::string>>& batches) {
    std::vector<std::string> all;
    for (const auto& batch : batches) all.insert(all.end(), batch.begin(), batch.end());
    std::sort(all.begin(), all.end());
    return all;
  }

  TimePeer time;
};

TEST_F(CollectorRunTest, OfflineEventsStayOnTheMachineAndTheSecondRunIsBootTwo) {
  std::string first, second;
  ASSERT_EQ(Run(false, first), 0) << first;
  EXPECT_NE(first.find("swervix: use statistics: boot 1 (1 this version), sessions 0, plays 0\n"), std::string::npos)
      << first;
  ASSERT_EQ(Run(false, second), 0) << second;
  EXPECT_NE(second.find("swervix: use statistics: boot 2 (2 this version), sessions 1, plays 0\n"), std::string::npos)
      << second;
  size_t kept = 0;
  for (const std::string& line : LogLines(Engine::Log::Level::Info)) {
    kept += line.starts_with("analytics: ") && line.find(" events kept locally (no collector address), ") != std::string::npos;
  }
  EXPECT_EQ(kept, 2u) << "the flush of each run's pause";
  EXPECT_TRUE(backend.requests().empty());
}

TEST_F(CollectorRunTest, TheCollectorHasEveryEventOfEachRunOnce) {
  std::string first;
  ASSERT_EQ(Run(true, first), 0) << first;
  ASSERT_NE(first.find("stop requested"), std::string::npos) << first;
  std::vector<std::vector<std::string>> batches = Batches();
  ASSERT_FALSE(batches.empty()) << first;
  const std::vector<std::string>& firstBatch = batches.front();
  EXPECT_NE(std::find(firstBatch.begin(), firstBatch.end(), "player_install"), firstBatch.end())
      << "parked before network time was known, it goes with the first batch";
  std::vector<std::string> printed = Printed(first);
  EXPECT_EQ(Sorted(batches), printed);

  // The last batch went at the quit-time pause; the next start must not send it again.
  std::string second;
  ASSERT_EQ(Run(true, second), 0) << second;
  std::vector<std::string> both = Printed(first + second);
  EXPECT_EQ(Sorted(Batches()), both) << second;

}

}  // namespace
