#pragma once
// Scenes are named builders. Loading one destroys the current scene's objects (all but survivors),
// then builds the new scene and wakes it. Main thread.
#include <functional>
#include <string>
#include <string_view>

#include "engine/AsyncOperation.h"

namespace Engine::Scenes {

using Builder = std::function<void()>;

// Registered with no world (by a Register() function): kept for every world. Registered while a
// world exists (a test): dropped with that world. Lookup: exact name first, then case-insensitive.
void Register(std::string name, Builder builder);
bool Has(std::string_view name);

// Called between frames: loads at once (unless an earlier load is still queued). Called inside a
// frame (a hook, a routine, a builder): loads at the frame's scene swap, after the pending destroys.
// Loads run in request order. Unknown names are logged.
void LoadScene(std::string_view name);
// Loads at the next scene swap; progress holds at 0.9 while activation is held back, and the swap
// happens at the first frame end after it is allowed.
AsyncOperation LoadSceneAsync(std::string_view name);
std::string activeSceneName();

}  // namespace Engine::Scenes
