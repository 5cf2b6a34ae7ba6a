#pragma once
// The crash-reporter bridge. Crash reporting starts once the back end knows the player and the SDK's
// dependency check passes; from then on, for the rest of the run, custom keys describe the state
// (ad on screen, background flag, ids, level, stage, waterfall status, time since start-up), ad and
// level milestones are logged, and the static LogMessage and LogException reach the crash reporter.
// Before that, everything written is dropped. Main thread, except the check's completion.
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/services/IFirebaseManager.h"
#include "engine/Routine.h"

namespace ZQServer::Requests {
class Player;
}
namespace ZQAds::Ads {
class CoreAdImpressionData;
}
namespace ZQXPromo {
class XPromoAdInfo;
}

namespace ZQCore::Firebase {

class FirebaseRevenueImpression;

class FirebaseManager : public Services::IFirebaseManager {
 public:
  static constexpr const char* CURRENT_AD_TYPE = "current_ad_type";
  static constexpr const char* TIME_SINCE_STARTUP = "time_since_start_up";
  static constexpr const char* APP_IN_BACKGROUND = "app_in_background";
  static constexpr const char* WATERFALL_STATUS = "waterfall_status";
  static constexpr const char* APP_SESSION_ID = "app_session_id";
  static constexpr const char* GAME_SESSION_ID = "game_session_id";
  static constexpr const char* DEVICE_ID = "device_id";
  static constexpr const char* LEVEL = "level";
  static constexpr const char* STAGE = "stage";

  FirebaseManager();
  ~FirebaseManager() override;
  FirebaseManager(const FirebaseManager&) = delete;
  FirebaseManager& operator=(const FirebaseManager&) = delete;

  void DoOnApplicationPause(bool paused) override;
  // Writes every key; nothing before set-up.
  void SetKeysAndValues();
  void SetAdStatus(std::string adStatus);

  // Once per run, after a passing dependency check: collection on, the user id, the keys, the time
  // key every second, the revenue forwarder. Later calls do nothing.
  void InitialiseCrashReporting(const std::string& playerId);

  // One line of the run's crash-reporter log; dropped before set-up.
  static void LogMessage(std::string_view message);
  // A non-fatal exception of the run, by its message; dropped before set-up.
  static void LogException(const std::exception& exception);

  static bool IsInitialised() { return s_isInitialised; }

 private:
  void OnGotPlayer(const std::shared_ptr<ZQServer::Requests::Player>& player);
  void StopListeningForPlayer();
  void AdEvent(const char* adType, const std::string& line);
  void OnLevelCompleted();
  void WriteTimeSinceStartUp();
  static Engine::Routine UpdateTimeSinceStartUp(FirebaseManager* self);

  // Outlives nothing: the check's hand-over finds the bridge through it only while the bridge lives.
  struct Anchor {
    FirebaseManager* owner;
  };

  std::unique_ptr<FirebaseRevenueImpression> m_firebaseRevenueImpression;
  std::string m_currentAdType = "None";
  bool m_isApplicationPaused = false;
  float m_timeSinceStartUpdateInterval = 1;
  Engine::RoutineHandle m_timeSinceStartUpRoutine;
  std::shared_ptr<Anchor> m_anchor;

  static inline bool s_isInitialised = false;
};

}  // namespace ZQCore::Firebase
