#pragma once
// Stand-in for the engine's own analytics: its collection, device statistics and performance
// reporting switches and its user-tracking limitation. A switch may refuse a change (scripted by
// tests): the setter then answers false and the switch keeps its value. Main thread.
namespace Engine::AnalyticsSwitches {

enum class Switch { Analytics, DeviceStats, PerformanceReporting, LimitUserTracking };

// False when the switch refused the change.
bool Set(Switch which, bool on);
// Analytics, device statistics and performance reporting start on, the tracking limitation off.
bool Get(Switch which);

// Scripting: the switch refuses every change while failing.
void SetFailing(Switch which, bool failing);

}  // namespace Engine::AnalyticsSwitches
