#pragma once
// The SDK's logging front. Logging is switched off: every log, warning, error, assertion and print
// call returns without output, so callers may use it freely. The ...Sync variants may be called from
// any thread: each only posts its one action to the main-thread dispatcher.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "core/debug/DebuggerSettings.h"
#include "core/debug/SharedSystems.h"
#include "core/json/Value.h"

namespace Engine {
class Object;
}

namespace ZQCore::Debugging {

class Debugger {
 public:
  enum class Severity : int32_t { MESSAGE = 1, WARNING = 16, ERROR = 256 };
  enum class Colour : int32_t { WHITE = 0, RED = 1, BLUE = 2, GREEN = 3, YELLOW = 4, BLACK = 5 };

  // Colour text, message.
  static constexpr const char* DEBUG_STRING_WITH_COLOUR = "<color=#{0}>{1}</color>";
  static constexpr const char* SETTINGS_PATH = "DebuggerSettings/DebuggerSettings";

  class System {
   public:
    std::string name = "DEFAULT";
    bool enableLogging = false;
  };

  using Systems = SharedSystems::Systems;
  using Context = const Engine::Object*;

  Debugger() = delete;

  // Loads the settings asset (a new one when none is shipped or it cannot be read) and walks its
  // switches, which take no effect while logging is off. The game's systems type is not used.
  template <class GameSystems>
  static void Init() {
    Init();
  }
  static void Init();

  static void Log(std::string_view /*log*/, Systems /*system*/ = Systems::CORE, Colour /*colour*/ = Colour::WHITE,
                  Context /*contextObj*/ = nullptr) {}
  static void Log(std::string_view /*log*/, Severity /*severity*/, Context /*contextObj*/ = nullptr,
                  Systems /*system*/ = Systems::CORE, Colour /*colour*/ = Colour::WHITE) {}
  static void Warning(std::string_view /*log*/, Systems /*system*/ = Systems::CORE, Context /*contextObj*/ = nullptr) {}
  static void Error(std::string_view /*log*/, Context /*contextObj*/ = nullptr) {}
  static void Assert(bool /*condition*/, std::string_view /*message*/) {}
  static void LogHashtableAsJson(std::string_view /*message*/, const Json::Table& /*table*/, Systems /*system*/ = Systems::CORE) {}
  static void PrintHashTableAsServerObject(const Json::Table& /*table*/, Systems /*system*/ = Systems::CORE) {}
  static void PrintDictionaryAsServerObject(const std::map<std::string, std::string>& /*dictionary*/,
                                            Systems /*system*/ = Systems::CORE) {}
  static void PrintHashTableKeys(const Json::Table& /*table*/, Systems /*system*/ = Systems::CORE) {}
  static void SetLoggingEnabled(bool /*enabled*/) {}
  static void EnableDebugPopups(bool /*enabled*/) {}
  static void EnableAllSystems(bool /*enabled*/) {}
  static void SetLoggingLevel(Severity /*severity*/) {}
  static void CloseFileStream() {}

  // Any thread.
  static void LogSync(std::string_view log, Systems system = Systems::CORE, Colour colour = Colour::WHITE,
                      Context contextObj = nullptr);
  static void WarningSync(std::string_view log, Systems system = Systems::CORE, Context contextObj = nullptr);
  static void ErrorSync(std::string_view log, Context contextObj = nullptr);
  static void LogHashtableAsJsonSync(std::string_view message, const Json::Table& table,
                                     Systems system = Systems::CORE);
  static void AssertSync(bool condition, std::string_view message);

  static void IgnoreStackTrace(std::string stackTrace);
  static const std::set<std::string>& IgnoredStackTraces();

  // RGBA in hexadecimal; "C0C0C0FF" for a value that names no colour.
  static const char* GetColour(Colour colour);
  static const char* GetColour(int colour) { return GetColour(static_cast<Colour>(colour)); }
  // `level` tabs; none for 0 or less.
  static std::string GetTabs(int level);
  // A decoded table as indented, JSON-like text for reading: one tab more per nesting level.
  static std::string ServerObjectAsString(const Json::Table& table, int level = 0);

  // The settings the last Init walked.
  static const DebuggerSettingsScriptable& Settings();
};

}  // namespace ZQCore::Debugging
