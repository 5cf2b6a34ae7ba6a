#pragma once
// The analytics service: the game session id and its time stamps, the sinks every event is fanned out
// to (chosen once, at Initialize), and the open events still being filled, by class and by key. It
// logs the install event once per install and the session events on pause and resume, and flushes
// the sinks on pause and quit. Main thread.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "analytics/BaseProvider.h"
#include "analytics/BaseSchema.h"
#include "core/services/IAnalyticsManager.h"

namespace ZQAnalytics::Analytics {

class AnalyticsManager : public ZQCore::Services::IAnalyticsManager {
 public:
  // A gap since the session's end of up to this many milliseconds continues the session.
  static constexpr int64_t SESSION_CONTINUE_MILLS = 120000;

  void Initialize(std::optional<std::string> userId, ZQCore::Interface::PrototypeConfig* prototypeConfig) override;
  void RegisterProvider(std::shared_ptr<BaseProvider> provider);
  const std::vector<std::shared_ptr<BaseProvider>>& Providers() const { return m_providersList; }

  // Hands the event to every sink in order; a sink that throws is skipped with a warning.
  void LogEvent(BaseSchema* schema);
  void AddInstantEvent(Closed schema) override { LogEvent(schema.get()); }

  // Renews the class's join id; keeps the first open event of a class.
  void AddOpenEvent(Open schema) override;
  // The next key (0, 1, 2 ... over the process), or -1 when it is taken.
  int AddOpenEventWithKey(Open schema) override;
  // Only in the settings' debug mode; otherwise nothing, and -1.
  void AddOpenDebugEvent(Open schema) override;
  int AddOpenDebugEventWithKey(Open schema) override;

  Open GetOpenEvent(std::type_index schemaClass) const;
  Open GetOpenEventWithKey(std::type_index schemaClass, int key) const;
  template <class T>
  std::shared_ptr<T> GetOpenEvent() const {
    return std::dynamic_pointer_cast<T>(GetOpenEvent(typeid(T)));
  }
  template <class T>
  std::shared_ptr<T> GetOpenEventWithKey(int key) const {
    return std::dynamic_pointer_cast<T>(GetOpenEventWithKey(typeid(T), key));
  }
  // The open event, or a new one held without a new join id, so that it joins the kept one.
  Open GetOpenOrJoinEvent(std::type_index schemaClass, const OpenFactory& create) override;
  Open GetOpenOrJoinEventWithKey(std::type_index schemaClass, int key, const OpenFactory& create) override;
  // Logged, then forgotten; nothing when the class is not open there.
  void CloseOpenEvent(std::type_index schemaClass) override;
  void CloseOpenEventWithKey(std::type_index schemaClass, int key) override;
  // The open events by class, then by key; the next key stays.
  void CloseAnyOpenEvents();

  void FlushSession() override;
  void AppSuspendHasBegun(bool suspend) override;
  void DoOnApplicationPause(bool paused) override;
  void DoOnApplicationQuit() override { FlushSession(); }

  static std::optional<std::string> GetGameSessionID() { return SESSION_ID; }
  // The engine's analytics session id in decimal, as last taken.
  static std::optional<std::string> GetEngineSessionID() { return ENGINE_SESSION_ID; }
  static int64_t PreviousSessionStartTime() { return PREVIOUS_SESSION_START_TIME; }
  static int64_t PreviousSessionEndTime() { return PREVIOUS_SESSION_END_TIME; }
  static std::optional<std::string> QuorvoAppId() { return QUORVO_APP_ID; }

  // A new game session id after a gap of more than SESSION_CONTINUE_MILLS (or when there is none):
  // the MD5 of the vendor id followed by now in decimal.
  static void TryGenerateNewSessionID(bool fromPauseEvent);
  static void HandleSessionIDEnd();

 private:
  static void RegisterStaticsReset();
  bool DebugMode() const;
  void TrySendPlayerInstallEvent();

  std::vector<std::shared_ptr<BaseProvider>> m_providersList;
  std::map<std::type_index, Open> m_openSchemas;
  std::map<int, Open> m_openKeySchemas;
  int m_openSchemaKeyIndex = 0;

  static inline std::optional<std::string> SESSION_ID;
  static inline std::optional<std::string> ENGINE_SESSION_ID;
  static inline int64_t PREVIOUS_SESSION_START_TIME = 0;
  static inline int64_t PREVIOUS_SESSION_END_TIME = 0;
  static inline std::optional<std::string> QUORVO_APP_ID;
};

}  // namespace ZQAnalytics::Analytics
