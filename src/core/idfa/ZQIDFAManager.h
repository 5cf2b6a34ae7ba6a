#pragma once
// The tracking-consent prompt. On this platform neither prompt is available, so the manager
// completes at once and never shows one.
#include <functional>

#include "core/ui/CoreUI.h"

namespace ZQCore {
class EventsQueue;
}
namespace ZQCore::Utils {
class DeviceSettingsManager;
}

namespace ZQCore::IDFA {

class ZQIDFAManager {
 public:
  // Raises the tracking-consent-completed event at once; keeps none of its arguments.
  void Initialise(CoreUI::IDelegate* del, Utils::DeviceSettingsManager* deviceSettingsManager,
                  EventsQueue* eventsQueue);

  // False unless the hard prompt is available; then the saved answer.
  bool IsIDFAAnswered();
  bool IsIDFARejected();
  // Nothing is shown: the callback, when given, is called at once.
  void TryShowSoftIDFAPopUp(std::function<void()> finishedCallback);
  void TryShowHardIDFAPopUp(std::function<void()> finishedCallback);
  // Nothing on this platform: no tracking permission exists to carry over.
  void SetExistingTrackingEnabled() {}
};

}  // namespace ZQCore::IDFA
