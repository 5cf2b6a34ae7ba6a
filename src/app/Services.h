#pragma once

namespace Swervix::App {

// Sets the real creator of every service that start-up builds through the service seam. Called once
// by main, before the first scene loads.
void RegisterServiceCreators();

}  // namespace Swervix::App
