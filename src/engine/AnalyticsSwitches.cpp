/*
 * Holds the four switches and their refusal flags in one state, created on first use and put back
 * to its defaults by a registered reset.
 */
#include "engine/AnalyticsSwitches.h"

#include <array>

#include "engine/Statics.h"

namespace Engine::AnalyticsSwitches {
namespace {

struct State {
  // The slots follow the order of Switch, so the last one is LimitUserTracking.
  std::array<bool, 4> on{true, true, true, false};
  std::array<bool, 4> failing{};
};

State& TheState() {
  static auto* state = new State();
  // A static initialiser runs once, so repeated calls register a single hook.
  static const bool registered = [] {
    Statics::RegisterReset(state, [] { *state = State(); });
    return true;
  }();
  (void)registered;
  return *state;
}

}  // namespace

bool Set(Switch which, bool on) {
  State& state = TheState();
  if (state.failing[static_cast<size_t>(which)]) return false;
  state.on[static_cast<size_t>(which)] = on;
  return true;
}

bool Get(Switch which) { return TheState().on[static_cast<size_t>(which)]; }

void SetFailing(Switch which, bool failing) { TheState().failing[static_cast<size_t>(which)] = failing; }

}  // namespace Engine::AnalyticsSwitches
