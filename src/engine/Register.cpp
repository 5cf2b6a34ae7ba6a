#include "engine/Register.h"

#include "engine/AndroidBridge.h"
#include "engine/AttributionSdk.h"
#include "engine/ConsentForm.h"
#include "engine/FrameHooks.h"
#include "engine/LocalNotifications.h"
#include "engine/MediationSdk.h"

namespace Engine {
namespace {

// The platform's UI thread of the Android stand-in: its tasks run on the main thread, once a frame.
void InstallAndroidUiThread() { FrameHooks::AddMainThread(&AndroidBridge::RunUiThreadTasks); }
// The local-notification service delivers its callbacks on the main thread, once a frame.
void InstallLocalNotifications() { FrameHooks::AddMainThread(&LocalNotifications::Deliver); }

// The consent-form and attribution SDKs deliver their callbacks on the main thread, once a frame.
void InstallConsentForm() { FrameHooks::AddMainThread(&ConsentForm::Deliver); }
void InstallAttributionSdk() { FrameHooks::AddMainThread(&AttributionSdk::Deliver); }
// So does the ad-mediation SDK.
void InstallMediationSdk() { FrameHooks::AddMainThread(&Mediation::Deliver); }

}  // namespace

void Register() {
  LoadHooks::Add(&InstallAndroidUiThread);
  LoadHooks::Add(&InstallLocalNotifications);
  LoadHooks::Add(&InstallConsentForm);
  LoadHooks::Add(&InstallAttributionSdk);
  LoadHooks::Add(&InstallMediationSdk);
}

}  // namespace Engine
