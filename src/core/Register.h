#pragma once

namespace Swervix {

// Registers the game's and the SDK's load-time hooks, scenes, templates and record types with the
// engine. Called once by the app's main and the test main, after Engine::Register().
void Register();

}  // namespace Swervix
