#pragma once
// The analytics service. No sink is registered yet, so a logged event goes nowhere; open events are
// still held by class and by key until they are closed or the session is flushed.
#include <map>
#include <optional>
#include <string>
#include <typeindex>

#include "analytics/BaseSchema.h"
#include "core/services/IAnalyticsManager.h"

namespace ZQAnalytics::Analytics {

class AnalyticsManager : public ZQCore::Services::IAnalyticsManager {
 public:
  void Initialize(std::optional<std::string> /*userId*/,
                  ZQCore::Interface::PrototypeConfig* /*prototypeConfig*/) override {}
  void AppSuspendHasBegun(bool /*suspend*/) override {}
  // A pause ends the session: its open events are logged and dropped.
  void DoOnApplicationPause(bool paused) override;
  void DoOnApplicationQuit() override { FlushSession(); }

  void FlushSession() override;
  void AddInstantEvent(Closed /*schema*/) override {}
  // Keeps the first open event of a class.
  void AddOpenEvent(Open schema) override;
  // Debug events need the settings' debug mode, which is never on yet.
  void AddOpenDebugEvent(Open /*schema*/) override {}
  // The next free key (0, 1, 2 ... over the process), or -1 when it is taken.
  int AddOpenEventWithKey(Open schema) override;
  int AddOpenDebugEventWithKey(Open /*schema*/) override { return -1; }
  void CloseOpenEvent(std::type_index schemaClass) override;
  void CloseOpenEventWithKey(std::type_index schemaClass, int key) override;
  Open GetOpenOrJoinEvent(std::type_index schemaClass, const OpenFactory& create) override;
  Open GetOpenOrJoinEventWithKey(std::type_index schemaClass, int key, const OpenFactory& create) override;

 private:
  std::map<std::type_index, Open> m_openSchemas;
  std::map<int, Open> m_openKeySchemas;
  int m_openSchemaKeyIndex = 0;
};

}  // namespace ZQAnalytics::Analytics
