#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "common/TestWorld.h"
#include "core/utils/NTPServerTimeManager.h"
#include "core/utils/TimeUtils.h"
#include "engine/Application.h"
#include "engine/Threads.h"
#include "engine/Time.h"

namespace {

using ZQCore::Utils::NTPServerTimeManager;
using ZQCore::Utils::TimeUtils;
using namespace std::chrono_literals;

constexpr uint32_t JAN_1_2024 = 3913056000;  // NTP seconds
constexpr int64_t JAN_1_2024_MS = 1704067200000;

// What the responder sends for a request.
enum class Send { Reply, WrongMode, ZeroTime, Short, FromOtherPort };
struct Datagram {
  Send kind = Send::Reply;
  uint32_t seconds = JAN_1_2024;
  uint32_t fraction = 0;
};

int BoundSocket() {
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) ADD_FAILURE() << "no UDP socket";
  return fd;
}

uint16_t PortOf(int fd) {
  sockaddr_in address{};
  socklen_t size = sizeof address;
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
  return ntohs(address.sin_port);
}

// An SNTP server on 127.0.0.1 answering the n-th request with the n-th list of datagrams (sent in
// order, a little apart); requests beyond the plan get no answer.
class Responder {
 public:
  explicit Responder(std::vector<std::vector<Datagram>> plan = {}) : plan_(std::move(plan)) {
    fd_ = BoundSocket();
    other_ = BoundSocket();
    thread_ = std::thread([this] { Serve(); });
  }
  ~Responder() {
    stop_ = true;
    thread_.join();
    close(fd_);
    close(other_);
  }

  uint16_t port() const { return PortOf(fd_); }

  int requests() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(requests_.size());
  }
  std::vector<uint8_t> request(int index) const {
    std::lock_guard lock(mutex_);
    return requests_.at(index);
  }
  // Wall-clock bounded: the worker runs on its own thread.
  bool WaitForRequests(int count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, 5s, [&] { return static_cast<int>(requests_.size()) >= count; });
  }
  bool WaitForAnswers(int count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, 5s, [&] { return answered_ >= count; });
  }

 private:
  void Serve() {
    uint8_t buffer[512];
    while (!stop_) {
      pollfd waiting{fd_, POLLIN, 0};
      if (poll(&waiting, 1, 10) <= 0) continue;
      sockaddr_in client{};
      socklen_t size = sizeof client;
      const ssize_t got = recvfrom(fd_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&client), &size);
      if (got < 0) continue;
      size_t index;
      {
        std::lock_guard lock(mutex_);
        index = requests_.size();
        requests_.emplace_back(buffer, buffer + got);
      }
      changed_.notify_all();
      if (index < plan_.size()) {
        for (const Datagram& datagram : plan_[index]) {
          Answer(datagram, client);
          std::this_thread::sleep_for(20ms);  // so the client sees them in this order
        }
      }
      {
        std::lock_guard lock(mutex_);
        ++answered_;
      }
      changed_.notify_all();
    }
  }

  void Answer(const Datagram& datagram, const sockaddr_in& client) {
    uint8_t reply[48] = {};
    reply[0] = datagram.kind == Send::WrongMode ? 0x23 : 0x24;  // mode 3 (a client) or 4 (a server)
    for (int i = 0; i < 4; ++i) {
      reply[40 + i] = static_cast<uint8_t>(datagram.seconds >> (24 - 8 * i));
      reply[44 + i] = static_cast<uint8_t>(datagram.fraction >> (24 - 8 * i));
    }
    if (datagram.kind == Send::ZeroTime) std::fill(reply + 40, reply + 48, 0);
    const size_t size = datagram.kind == Send::Short ? 47 : 48;
    const int from = datagram.kind == Send::FromOtherPort ? other_ : fd_;
    sendto(from, reply, size, 0, reinterpret_cast<const sockaddr*>(&client), sizeof client);
  }

  std::vector<std::vector<Datagram>> plan_;
  int fd_ = -1, other_ = -1;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::vector<uint8_t>> requests_;
  int answered_ = 0;
  std::thread thread_;
};

// A responder, a world that may reach it, and the manager; counts ended attempts.
struct Rig {
  explicit Rig(std::vector<std::vector<Datagram>> plan = {}) : responder(std::move(plan)) {
    NTPServerTimeManager::SetServer("127.0.0.1");
    NTPServerTimeManager::SetServerPort(responder.port());
    Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    NTPServerTimeManager::OnRequestCompleted = [this] { ++completed; };
    manager = std::make_unique<NTPServerTimeManager>();
  }

  // Small frames with a little wall time each, so the worker can act well within the 2 s of real
  // time the manager waits.
  bool StepUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 1500; ++i) {
      if (done()) return true;
      world.Step(1.0 / 1024);
      std::this_thread::sleep_for(1ms);
    }
    return done();
  }
  bool WorkersJoined() {
    return StepUntil([] { return Engine::Threads::dedicatedCount() == 0; });
  }

  Responder responder;
  Engine::Testing::World world;
  std::unique_ptr<NTPServerTimeManager> manager;
  int completed = 0;
};

TEST(NtpTest, ASuccessfulExchangeSetsNetworkTimeWhichThenAdvancesWithRealTimeOnly) {
  struct Case {
    uint32_t fraction;
    int64_t ms;
  };
  const Case cases[] = {{0, JAN_1_2024_MS}, {0x80000000u, JAN_1_2024_MS + 500}, {0xFFFFFFFFu, JAN_1_2024_MS + 1000}};
  for (const Case& c : cases) {
    Rig rig({{{Send::Reply, JAN_1_2024, c.fraction}}});
    std::optional<int64_t> atSet;
    NTPServerTimeManager::OnNTPInitialised = [&] { atSet = TimeUtils::GetEpochTimeMillsNTP(); };

    rig.world.Step();
    rig.manager->Initialise();
    ASSERT_TRUE(rig.responder.WaitForAnswers(1));
    const auto request = rig.responder.request(0);
    ASSERT_EQ(request.size(), 48u);
    EXPECT_EQ(request[0], 35);
    EXPECT_EQ(std::count(request.begin() + 1, request.end(), 0), 47);

    ASSERT_TRUE(rig.StepUntil([] { return NTPServerTimeManager::IsTimeInitialized(); }));
    EXPECT_EQ(atSet, c.ms);
    EXPECT_EQ(rig.completed, 1);

    // Real time moves it; the device clock does not.
    rig.world.RunFor(1.0);
    rig.world.AdvanceDeviceTime(3600);
    EXPECT_EQ(TimeUtils::GetEpochTimeMillsNTP(), c.ms + 1000);
    EXPECT_EQ(TimeUtils::ConvertDateTimeToEpochTime(*TimeUtils::GetDateTimeNTP()), c.ms + 1000);

    // One success per run: no further exchange.
    EXPECT_TRUE(rig.WorkersJoined());
    rig.world.RunFor(10.0);
    EXPECT_EQ(Engine::Threads::dedicatedCount(), 0);
    EXPECT_EQ(rig.responder.requests(), 1);
    EXPECT_EQ(rig.completed, 1);
  }
}

TEST(NtpTest, RepliesNotFromTheServerOrWithoutATimeAreIgnored) {
  const Send kinds[] = {Send::FromOtherPort, Send::WrongMode, Send::ZeroTime, Send::Short};
  for (Send kind : kinds) {
    // The stray datagram comes first and carries another time; the server's answer follows.
    Rig rig({{{kind, JAN_1_2024 + 86400, 0}, {Send::Reply, JAN_1_2024, 0}}});
    rig.manager->Initialise();
    ASSERT_TRUE(rig.responder.WaitForAnswers(1));
    ASSERT_TRUE(rig.StepUntil([] { return NTPServerTimeManager::IsTimeInitialized(); })) << static_cast<int>(kind);
    EXPECT_EQ(TimeUtils::GetEpochTimeMillsNTP(), JAN_1_2024_MS) << static_cast<int>(kind);
  }
}

TEST(NtpTest, OnlyStrayDatagramsMeanATimeOutAfterTwoSecondsOfRealTime) {
  Rig rig({{{Send::FromOtherPort}, {Send::WrongMode}}});
  rig.manager->Initialise();
  ASSERT_TRUE(rig.responder.WaitForAnswers(1));
  rig.world.RunFor(2.0 + 3.0 - 0.1);
  EXPECT_FALSE(NTPServerTimeManager::IsTimeInitialized());
  EXPECT_EQ(rig.completed, 0);
  EXPECT_EQ(rig.responder.requests(), 1);
  // 2 s of waiting, 3 s of pause, then the next attempt.
  rig.world.RunFor(0.2);
  EXPECT_EQ(rig.completed, 1);
  EXPECT_TRUE(rig.responder.WaitForRequests(2));
  EXPECT_FALSE(NTPServerTimeManager::IsTimeInitialized());
}

TEST(NtpTest, AfterAFailureTheNextAttemptWaitsForReachabilityCheckedEveryThreeSeconds) {
  Rig rig;  // silent
  Engine::Application::SetInternetReachability(Engine::NetworkReachability::NotReachable);
  rig.manager->Initialise();
  ASSERT_TRUE(rig.responder.WaitForRequests(1));  // the first attempt does not look at reachability

  rig.world.RunFor(9.0);  // timed out at 2 s; unreachable at the checks at 5 s and 8 s
  EXPECT_EQ(rig.completed, 0);
  Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaCarrierDataNetwork);
  rig.world.RunFor(1.9);
  EXPECT_EQ(rig.completed, 0);
  rig.world.RunFor(0.2);  // the check at 11 s
  EXPECT_EQ(rig.completed, 1);
  EXPECT_TRUE(rig.responder.WaitForRequests(2));
  EXPECT_EQ(rig.responder.requests(), 2);
}

TEST(NtpTest, TheWaitForTheWorkerIsRealTimeAndTheRetryPauseIsScaledTime) {
  Rig rig;  // silent
  Engine::Time::SetTimeScale(0);
  rig.manager->Initialise();
  rig.world.RunFor(20.0);  // the 2 s pass, the 3 s pause does not start moving
  EXPECT_EQ(rig.completed, 0);

  Engine::Time::SetTimeScale(1);
  rig.world.RunFor(2.9);
  EXPECT_EQ(rig.completed, 0);
  rig.world.RunFor(0.2);
  EXPECT_EQ(rig.completed, 1);

  // Paused again during the checks while unreachable.
  Engine::Application::SetInternetReachability(Engine::NetworkReachability::NotReachable);
  rig.world.RunFor(5.0 + 0.1);  // the new attempt timed out (2 s) and the pause ended (3 s)
  Engine::Time::SetTimeScale(0);
  Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  rig.world.RunFor(20.0);
  EXPECT_EQ(rig.completed, 1);
  Engine::Time::SetTimeScale(1);
  rig.world.RunFor(3.0);
  EXPECT_EQ(rig.completed, 2);
}

TEST(NtpTest, ResetAbandonsTheRunningAttemptAndItsRoutine) {
  Rig rig;  // silent
  rig.manager->Initialise();
  rig.world.RunFor(1.0);
  rig.manager->Reset();
  // The first routine would have retried at 5 s; only the second one runs, and retries at 6 s.
  rig.world.RunFor(4.9);
  EXPECT_EQ(rig.completed, 0);
  rig.world.RunFor(0.2);
  EXPECT_EQ(rig.completed, 1);
  EXPECT_TRUE(rig.responder.WaitForRequests(3));
}

TEST(NtpTest, QuitDuringTheWaitStopsTheWorkerAndEndsTheAttempt) {
  Rig rig;  // silent
  rig.manager->Initialise();
  ASSERT_TRUE(rig.responder.WaitForRequests(1));  // the worker sits in its receive
  rig.world.Step();
  ASSERT_EQ(Engine::Threads::dedicatedCount(), 1);

  rig.manager->DoOnApplicationQuit();
  rig.manager.reset();  // the worker must not need the manager any more
  EXPECT_TRUE(rig.WorkersJoined());
  rig.world.RunFor(10.0);
  EXPECT_EQ(rig.completed, 0);
  EXPECT_EQ(rig.responder.requests(), 1);
  EXPECT_FALSE(NTPServerTimeManager::IsTimeInitialized());
}

TEST(NtpTest, WithoutAHostNoRequestIsMadeUntilOneIsSet) {
  Responder responder({{{Send::Reply}}});
  Engine::Testing::World world;
  EXPECT_EQ(NTPServerTimeManager::server(), "") << "the default sends nothing";
  EXPECT_EQ(NTPServerTimeManager::serverPort(), NTPServerTimeManager::NTP_SERVER_PORT);
  Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  int completed = 0;
  NTPServerTimeManager::OnRequestCompleted = [&] { ++completed; };

  NTPServerTimeManager manager;
  manager.Initialise();
  EXPECT_EQ(Engine::Threads::dedicatedCount(), 0);
  world.RunFor(10.0);
  EXPECT_EQ(Engine::Threads::dedicatedCount(), 0);
  EXPECT_EQ(completed, 0);

  NTPServerTimeManager::SetServer("127.0.0.1");
  NTPServerTimeManager::SetServerPort(responder.port());
  // Up to the next check, in frames short enough that the new exchange starts with its whole time-out
  // ahead of it: a long leap would use it up before the responder's thread gets a turn.
  for (int i = 0; i < 4 * 1024 && completed == 0; ++i) world.Step(1.0 / 1024);
  EXPECT_EQ(completed, 1);
  ASSERT_TRUE(responder.WaitForAnswers(1));
  for (int i = 0; i < 1500 && !NTPServerTimeManager::IsTimeInitialized(); ++i) {
    world.Step(1.0 / 1024);
    std::this_thread::sleep_for(1ms);
  }
  EXPECT_EQ(TimeUtils::GetEpochTimeMillsNTP(), JAN_1_2024_MS);
}

}  // namespace
