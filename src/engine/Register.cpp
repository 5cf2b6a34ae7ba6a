#include "engine/Register.h"

#include "engine/AndroidBridge.h"
#include "engine/FrameHooks.h"
#include "engine/LocalNotifications.h"

namespace Engine {
namespace {

// The platform's UI thread of the Android stand-in: its tasks run on the main thread, once a frame.
void InstallAndroidUiThread() { FrameHooks::AddMainThread(&AndroidBridge::RunUiThreadTasks); }
// The local-notification service delivers its callbacks on the main thread, once a frame.
void InstallLocalNotifications() { FrameHooks::AddMainThread(&LocalNotifications::Deliver); }

}  // namespace

void Register() {
  LoadHooks::Add(&InstallAndroidUiThread);
  LoadHooks::Add(&InstallLocalNotifications);
}

}  // namespace Engine
