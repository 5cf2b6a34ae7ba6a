#pragma once
// Closed events of the install, the session and the player's answers.
#include <optional>
#include <string>

#include "analytics/BaseSchema.h"

namespace ZQAnalytics::Analytics {

// Once per install; its platform is always "android", whatever the back end says.
class PlayerInstallSchema : public ClosedSchema {
 public:
  static constexpr const char* EVENT_NAME = "player_install";
  PlayerInstallSchema();
};

// A session's start (after a resume) or end (at a pause).
class SessionSchema : public ClosedSchema {
 public:
  static constexpr const char* EVENT_NAME = "app_session";
  enum class State { STARTED = 0, ENDED = 1 };

  explicit SessionSchema(State state);
};

class PlayerNotificationSchema : public ClosedSchema {
 public:
  static constexpr const char* EVENT_NAME = "game_push_notifications";
  enum class PushNotificationAcceptance { ACCEPTED = 0, REJECTED = 1 };

  explicit PlayerNotificationSchema(PushNotificationAcceptance acceptance);
};

// The player opened the game from a notification; without its message id the context is left out.
class PlayerNotificationResponseSchema : public ClosedSchema {
 public:
  static constexpr const char* EVENT_NAME = "game_push_session";
  explicit PlayerNotificationResponseSchema(std::optional<std::string> messageID);
};

class AppsFlyerStartCalledSchema : public ClosedSchema {
 public:
  static constexpr const char* EVENT_NAME = "game_appsflyer_start_called";
  AppsFlyerStartCalledSchema();
};

class IDFAAnsweredSchema : public ClosedSchema {
 public:
  static constexpr const char* EVENT_NAME = "idfa_answered";
  IDFAAnsweredSchema(bool accepted, const std::string& context);
};

class SurveyShowedSchema : public ClosedSchema {
 public:
  static constexpr const char* EVENT_NAME = "survey_shown";
  SurveyShowedSchema() { m_eventName = EVENT_NAME; }
};

}  // namespace ZQAnalytics::Analytics
