#pragma once

namespace Engine {

// Registers the engine's own load-time hooks and built-ins. Called once by the app's main and the
// test main, before the first world.
void Register();

}  // namespace Engine
