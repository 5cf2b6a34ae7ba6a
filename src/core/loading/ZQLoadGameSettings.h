#pragma once
// The settings wait, a participant of the load gate on its loading screen: it waits for the remote
// settings document or a time-out, stamps the load start time, reports how loading ended once, and
// leaves the gate. Frames count at most 1/30 s each, so a stalled start does not eat the wait. Main
// thread.
#include <cstdint>

#include "core/events/HubEvent.h"
#include "engine/GameObject.h"

namespace ZQGameCore::LoadGame {

class ZQLoadGameSettings : public Engine::Component {
 public:
  static constexpr int64_t TIME_WAIT_MS_FIRST_BOOT = 2500;
  static constexpr int64_t TIME_WAIT_MS_OTHER_BOOT = 1000;
  static constexpr float MAX_FRAME_SECONDS = 1.0f / 30.0f;

  // Raised when the wait runs out; the splash then counts the settings as arrived.
  static inline constinit ZQCore::Events::HubEvent<> OnTimerRunOut;

  // Device epoch milliseconds at the load start; -1 until set.
  static int64_t LoadingStartTime() { return s_loadingStartTime; }
  static void SetLoadingStartTime(int64_t epochMills);

  void HandleGameSettingsUpdated();
  void TimeRanOut();
  void UnregisterObject();

  float TimeRemaining() const { return m_timeRemaining; }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // The boot count, or 0 without a use-statistics manager.
  static int BootCount();
  static int64_t ChooseTimeoutMs();
  void SendGameLoaded(bool settingsReceived);

  float m_timeRemaining = 0;
  bool m_gameLoadedAnalyticSent = false;
  bool m_started = false;

  static inline int64_t s_loadingStartTime = -1;
};

}  // namespace ZQGameCore::LoadGame
