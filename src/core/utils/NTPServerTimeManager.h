#pragma once
// Network time: one SNTP exchange per run on a worker thread, polled by a routine on CoroutineHelper,
// retried while it fails; afterwards the received time advances with the engine's real-time clock,
// so changes of the device clock do not move it. Main thread, except where noted.
#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>

#include "core/utils/TimeUtils.h"
#include "engine/Routine.h"

namespace ZQCore::Utils {

class NTPServerTimeManager {
 public:
  // The public pool the app uses when told to go online. Nothing defaults to it: without a configured
  // host no request is made.
  static constexpr const char* NTP_SERVER = "pool.ntp.org";
  static constexpr uint16_t NTP_SERVER_PORT = 123;
  static constexpr int NTP_BUFFER_SIZE = 48;
  static constexpr uint8_t NTP_HEADER = 35;  // leap indicator 0, version 4, mode 3 (client)
  static constexpr double NTP_TIMEOUT = 2.0;  // seconds of real time
  static constexpr int RELOAD_WAIT_TIME_NO_CONNECTION = 3;  // seconds of scaled time

  // A no-argument callback held in a static; assigning it registers its reset for tests.
  class Action {
   public:
    Action& operator=(std::function<void()> action);
    explicit operator bool() const { return static_cast<bool>(action_); }
    void operator()() const;

   private:
    std::function<void()> action_;
  };
  // Run when a network time has been set, and when an attempt ends. The system sets neither.
  static inline Action OnNTPInitialised;
  static inline Action OnRequestCompleted;

  // Where requests go. An empty host (the default) means no request; the next check after a host is
  // set (and the network is reachable) makes one.
  static void SetServer(std::string host);
  static void SetServerPort(uint16_t port);
  static const std::string& server();
  static uint16_t serverPort();

  static bool IsTimeInitialized();
  // The received time plus the real time passed since it was set.
  static DateTime NTPDate();
  static void SetTime(DateTime time);

  NTPServerTimeManager() = default;
  ~NTPServerTimeManager();  // Dispose()
  NTPServerTimeManager(const NTPServerTimeManager&) = delete;
  NTPServerTimeManager& operator=(const NTPServerTimeManager&) = delete;

  void Initialise();
  void RefreshNetworkTimeAsync();
  void Reset();
  // Abandons the current attempt: its worker is asked to stop (it leaves its receive within a few
  // milliseconds and is joined by the engine) and its waiting routine ends.
  void Dispose();
  void DoOnApplicationQuit();

 private:
  struct Attempt;

  Engine::Routine WaitForReply(std::shared_ptr<Attempt> attempt);
  static void Request(std::shared_ptr<Attempt> attempt, std::stop_token stop);

  std::shared_ptr<Attempt> m_attempt;   // the current attempt: reply and running flag (the worker owns the socket)
  uint64_t m_timeRequestThread = 0;     // its worker: an engine thread
  Engine::RoutineHandle m_routine;      // its waiting routine, on CoroutineHelper
};

}  // namespace ZQCore::Utils
