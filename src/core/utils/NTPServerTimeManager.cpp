#include "core/utils/NTPServerTimeManager.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <optional>
#include <vector>

#include "core/utils/CoroutineHelper.h"
#include "engine/Application.h"
#include "engine/Statics.h"
#include "engine/Threads.h"
#include "engine/Time.h"

namespace ZQCore::Utils {

// One attempt's state, shared by its worker and the manager only through this object, so neither a
// later attempt nor the manager's destruction can pull it from under the worker. The socket
// (m_udpClient) lives on the worker's stack: only the worker opens, reads and closes it.
struct NTPServerTimeManager::Attempt {
  std::string host;
  uint16_t port = 0;
  std::atomic<bool> m_threadRunning{true};
  std::atomic<bool> abandoned{false};
  // Written by the worker before it clears m_threadRunning (release); read once it reads false.
  std::vector<uint8_t> m_receivedTimeData;
};

namespace {

// Seconds from 1900-01-01 (the NTP era) to 1970-01-01.
constexpr int64_t NTP_TO_UNIX_SECONDS = 2208988800;
constexpr int POLL_MILLISECONDS = 20;  // how soon a stop request is noticed
constexpr int NTP_MODE_SERVER = 4;

struct NetworkTime {
  bool initialized = false;
  DateTime date{};
  double updateTime = 0;  // real time since start-up when `date` was received
  std::string host;       // empty: no requests
  uint16_t port = NTPServerTimeManager::NTP_SERVER_PORT;
};

NetworkTime& State() {
  static auto* state = new NetworkTime();
  return *state;
}

NetworkTime& Changing() {
  NetworkTime& state = State();
  Engine::Statics::RegisterReset(&state, [] { State() = NetworkTime(); });
  return state;
}

uint32_t BigEndian32(const uint8_t* bytes) {
  return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | uint32_t{bytes[3]};
}

DateTime TransmitTimeToDate(uint32_t seconds, uint32_t fraction) {
  const int64_t fractionMs = std::llround(static_cast<double>(fraction) * 1000.0 / 4294967295.0);
  const int64_t ms = (static_cast<int64_t>(seconds) - NTP_TO_UNIX_SECONDS) * 1000 + fractionMs;
  return TimeUtils::GetDateTimeFromEpochTime(ms);
}

// A server's answer carrying a time: mode 4 and a non-zero transmit time stamp.
bool UsableReply(const uint8_t* bytes, size_t size) {
  if (size < static_cast<size_t>(NTPServerTimeManager::NTP_BUFFER_SIZE)) return false;
  if ((bytes[0] & 0x07) != NTP_MODE_SERVER) return false;
  return BigEndian32(bytes + 40) != 0 || BigEndian32(bytes + 44) != 0;
}

// A UDP socket connected to the host, so the kernel passes on only datagrams from that address and
// port. -1 when the host does not resolve or no address takes a socket.
int ConnectedSocket(const std::string& host, uint16_t port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_DGRAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  if (getaddrinfo(host.c_str(), service.c_str(), &hints, &found) != 0) return -1;
  int fd = -1;
  for (addrinfo* address = found; address && fd < 0; address = address->ai_next) {
    fd = socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC, address->ai_protocol);
    if (fd >= 0 && connect(fd, address->ai_addr, address->ai_addrlen) != 0) {
      close(fd);
      fd = -1;
    }
  }
  freeaddrinfo(found);
  return fd;
}

std::optional<std::vector<uint8_t>> Exchange(const std::string& host, uint16_t port,
                                             const std::function<bool()>& stopped) {
  const int fd = ConnectedSocket(host, port);
  if (fd < 0) return std::nullopt;
  std::optional<std::vector<uint8_t>> reply;
  uint8_t request[NTPServerTimeManager::NTP_BUFFER_SIZE] = {};
  request[0] = NTPServerTimeManager::NTP_HEADER;
  if (send(fd, request, sizeof request, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof request)) {
    uint8_t buffer[512];
    while (!stopped()) {
      pollfd waiting{fd, POLLIN, 0};
      const int ready = poll(&waiting, 1, POLL_MILLISECONDS);
      if (ready < 0 && errno != EINTR) break;
      if (ready <= 0) continue;
      const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
      if (got < 0) {
        if (errno == EINTR || errno == EAGAIN) continue;
        break;  // e.g. the port is closed: the attempt fails now rather than at the time-out
      }
      // Anything else from the server is not an answer to this request: keep waiting.
      if (UsableReply(buffer, static_cast<size_t>(got))) {
        reply.emplace(buffer, buffer + got);
        break;
      }
    }
  }
  close(fd);
  return reply;
}

}  // namespace

// ---- static state ----

NTPServerTimeManager::Action& NTPServerTimeManager::Action::operator=(std::function<void()> action) {
  Engine::Statics::RegisterReset(this, [this] { action_ = nullptr; });
  action_ = std::move(action);
  return *this;
}

void NTPServerTimeManager::Action::operator()() const {
  const std::function<void()> action = action_;  // it may reassign itself
  if (action) action();
}

void NTPServerTimeManager::SetServer(std::string host) { Changing().host = std::move(host); }
void NTPServerTimeManager::SetServerPort(uint16_t port) { Changing().port = port; }
const std::string& NTPServerTimeManager::server() { return State().host; }
uint16_t NTPServerTimeManager::serverPort() { return State().port; }

bool NTPServerTimeManager::IsTimeInitialized() { return State().initialized; }

DateTime NTPServerTimeManager::NTPDate() {
  const NetworkTime& state = State();
  const double passed = Engine::Time::realtimeSinceStartupAsDouble() - state.updateTime;
  const auto ticks = static_cast<DateTime::rep>(std::llround(passed * 1e7));
  return state.date + DateTime::duration(ticks);
}

void NTPServerTimeManager::SetTime(DateTime time) {
  NetworkTime& state = Changing();
  state.date = time;
  state.updateTime = Engine::Time::realtimeSinceStartupAsDouble();
  state.initialized = true;
  OnNTPInitialised();
}

// ---- attempts ----

NTPServerTimeManager::~NTPServerTimeManager() { Dispose(); }

void NTPServerTimeManager::Initialise() { RefreshNetworkTimeAsync(); }

void NTPServerTimeManager::RefreshNetworkTimeAsync() {
  Dispose();  // one attempt at a time
  auto* runner = CoroutineHelper::Instance();
  if (!runner) return;  // quitting: nothing would read a reply
  auto attempt = std::make_shared<Attempt>();
  attempt->host = server();
  attempt->port = serverPort();
  m_attempt = attempt;
  m_routine = runner->Run(WaitForReply(attempt));
  if (!m_routine) {
    m_attempt = nullptr;
    return;
  }
  if (!attempt->host.empty()) {
    m_timeRequestThread = Engine::Threads::StartDedicated(
        "NTPServerTimeManager", [attempt](std::stop_token stop) { Request(attempt, std::move(stop)); });
  }
  // No host or no thread: the routine takes it as a failed attempt.
  if (!m_timeRequestThread) attempt->m_threadRunning.store(false, std::memory_order_release);
}

void NTPServerTimeManager::Request(std::shared_ptr<Attempt> attempt, std::stop_token stop) {
  const std::function<bool()> stopped = [&] { return stop.stop_requested() || attempt->abandoned.load(); };
  std::optional<std::vector<uint8_t>> reply = Exchange(attempt->host, attempt->port, stopped);
  if (reply) attempt->m_receivedTimeData = std::move(*reply);
  attempt->m_threadRunning.store(false, std::memory_order_release);
}

Engine::Routine NTPServerTimeManager::WaitForReply(std::shared_ptr<Attempt> attempt) {
  const double start = Engine::Time::realtimeSinceStartupAsDouble();
  bool running = attempt->m_threadRunning.load(std::memory_order_acquire);
  while (running) {
    const double waited = Engine::Time::realtimeSinceStartupAsDouble() - start;
    if (waited >= NTP_TIMEOUT) break;
    co_await Engine::NextFrame();
    running = attempt->m_threadRunning.load(std::memory_order_acquire);
  }

  if (!running && !attempt->m_receivedTimeData.empty()) {
    const uint8_t* reply = attempt->m_receivedTimeData.data();
    SetTime(TransmitTimeToDate(BigEndian32(reply + 40), BigEndian32(reply + 44)));
    m_routine = {};
    OnRequestCompleted();
    co_return;
  }

  // Timed out or failed. The worker is not needed any more: let it go now instead of at the retry.
  attempt->abandoned.store(true);
  co_await Engine::WaitSeconds(RELOAD_WAIT_TIME_NO_CONNECTION);
  for (;;) {
    const bool reachable = Engine::Application::internetReachability() != Engine::NetworkReachability::NotReachable;
    const bool hasHost = !server().empty();
    if (reachable && hasHost) break;
    co_await Engine::WaitSeconds(RELOAD_WAIT_TIME_NO_CONNECTION);
  }
  m_routine = {};  // this routine ends here: Reset must not stop it
  Reset();
  OnRequestCompleted();
}

void NTPServerTimeManager::Reset() {
  if (State().initialized) Changing().initialized = false;
  Dispose();
  RefreshNetworkTimeAsync();
}

void NTPServerTimeManager::Dispose() {
  if (m_attempt) {
    m_attempt->abandoned.store(true);
    m_attempt = nullptr;
  }
  if (m_timeRequestThread) {
    Engine::Threads::RequestStop(m_timeRequestThread);  // the engine joins it
    m_timeRequestThread = 0;
  }
  if (m_routine) {
    if (CoroutineHelper::Exist()) CoroutineHelper::Instance()->Stop(m_routine);
    m_routine = {};
  }
}

void NTPServerTimeManager::DoOnApplicationQuit() { Dispose(); }

}  // namespace ZQCore::Utils
