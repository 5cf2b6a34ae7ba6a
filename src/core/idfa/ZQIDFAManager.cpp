#include "core/idfa/ZQIDFAManager.h"

#include "core/events/CoreEvents.h"
#include "core/savedata/Buckets.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/Umbrella.h"

namespace ZQCore::IDFA {

void ZQIDFAManager::Initialise(CoreUI::IDelegate*, Utils::DeviceSettingsManager*, EventsQueue*) {
  Events::CoreEvents::SendOnIDFACompleted();
}

bool ZQIDFAManager::IsIDFAAnswered() {
  CoreAccess& core = Umbrella::Core();
  if (!core.IsIDFAHardPopUpAvailable()) return false;
  return core.GetBool(SaveData::BucketCore::IDFA_HARD_ANSWERED, false);
}

bool ZQIDFAManager::IsIDFARejected() {
  return IsIDFAAnswered() && !Umbrella::Core().GetBool(SaveData::BucketCore::IDFA_HARD_ACCEPTED, true);
}

void ZQIDFAManager::TryShowSoftIDFAPopUp(std::function<void()> finishedCallback) {
  if (finishedCallback) finishedCallback();
}

void ZQIDFAManager::TryShowHardIDFAPopUp(std::function<void()> finishedCallback) {
  if (finishedCallback) finishedCallback();
}

}  // namespace ZQCore::IDFA
