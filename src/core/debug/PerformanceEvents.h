#pragma once
// The performance-data hub. Nothing in the system raises or listens to it yet.
#include <string>

#include "core/events/HubEvent.h"

namespace ZQDebug::Performance {

class PerformanceEvents {
 public:
  PerformanceEvents() = delete;

  // The file the data goes to.
  static inline constinit ZQCore::Events::HubEvent<const std::string&> StartPerformanceDataCollectionEvent;
  static inline constinit ZQCore::Events::HubEvent<> StopPerformanceDataCollectionEvent;
  static inline constinit ZQCore::Events::HubEvent<bool> ActivateFPSEvent;
  // Frames per second.
  static inline constinit ZQCore::Events::HubEvent<float> FPSValuesEvent;

  static void SendStartPerformanceDataCollectionEvent(const std::string& fileName) {
    StartPerformanceDataCollectionEvent.Send(fileName);
  }
  static void SendStopPerformanceDataCollectionEvent() { StopPerformanceDataCollectionEvent.Send(); }
  static void SendActivateFPSEvent(bool activate) { ActivateFPSEvent.Send(activate); }
  static void SendFPSValuesEvent(float fps) { FPSValuesEvent.Send(fps); }
};

}  // namespace ZQDebug::Performance
