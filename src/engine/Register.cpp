#include "engine/Register.h"

#include "engine/AndroidBridge.h"
#include "engine/FrameHooks.h"

namespace Engine {
namespace {

// The platform's UI thread of the Android stand-in: its tasks run on the main thread, once a frame.
void InstallAndroidUiThread() { FrameHooks::AddMainThread(&AndroidBridge::RunUiThreadTasks); }

}  // namespace

void Register() { LoadHooks::Add(&InstallAndroidUiThread); }

}  // namespace Engine
