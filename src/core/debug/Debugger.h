#pragma once
// The SDK's logging front. Logging is switched off: every call returns without output, so callers
// may use it freely.
#include <string_view>

#include "core/debug/SharedSystems.h"

namespace ZQCore::Debugging {

class Debugger {
 public:
  Debugger() = delete;

  // The type argument names the game's own systems enumeration; it is not used.
  template <class GameSystems>
  static void Init() {}

  static void Log(std::string_view /*log*/,
                  SharedSystems::Systems /*system*/ = SharedSystems::Systems::CORE) {}
  static void Warning(std::string_view /*log*/,
                      SharedSystems::Systems /*system*/ = SharedSystems::Systems::CORE) {}
  static void Error(std::string_view /*log*/) {}
  static void Assert(bool /*condition*/, std::string_view /*message*/) {}
};

}  // namespace ZQCore::Debugging
