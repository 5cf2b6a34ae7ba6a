#pragma once
// The debugger's per-system switches, an asset in our JSON form:
//   {"debuggerSettings": [{"system": "ADS", "enabled": false}, ...], "debugConsoleEnabled": true}
#include <optional>
#include <string_view>
#include <vector>

#include "core/debug/SharedSystems.h"

namespace ZQCore::Debugging {

class DebuggerSetting {
 public:
  DebuggerSetting() = default;
  DebuggerSetting(SharedSystems::Systems system, bool enabled) : m_debugSystem(system), m_isEnabled(enabled) {}

  SharedSystems::Systems DebugSystem() const { return m_debugSystem; }
  bool IsEnabled() const { return m_isEnabled; }
  void SetEnabled(bool enabled) { m_isEnabled = enabled; }
  std::string_view SystemName() const { return SharedSystems::Name(m_debugSystem); }
  DebuggerSetting Clone() const { return *this; }

 private:
  SharedSystems::Systems m_debugSystem = SharedSystems::Systems::SERVER;
  bool m_isEnabled = false;
};

class DebuggerSettingsScriptable {
 public:
  static constexpr bool DEFAULT_SYSTEM_VALUE = false;

  // One setting per system, each DEFAULT_SYSTEM_VALUE, sorted by name (ordinal).
  DebuggerSettingsScriptable();
  explicit DebuggerSettingsScriptable(std::vector<DebuggerSetting> settings) : m_debuggerSettings(std::move(settings)) {}

  // None when the text is not the asset's form (an unknown system name, a missing or mistyped key).
  static std::optional<DebuggerSettingsScriptable> FromJson(std::string_view text);

  void SetAllEnabled(bool value);
  const std::vector<DebuggerSetting>& Settings() const { return m_debuggerSettings; }
  bool DebugConsoleEnabled() const { return m_debugConsoleEnabled; }

 private:
  std::vector<DebuggerSetting> m_debuggerSettings;
  bool m_debugConsoleEnabled = true;
};

}  // namespace ZQCore::Debugging
