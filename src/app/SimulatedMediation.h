#pragma once
// The executable's ad-mediation SDK: the engine's simulation with a script that behaves like a
// well-filled network. Every load fills after 1 s of real time with an ad worth 0.01 USD; a shown ad
// opens at once, is paid, and closes after 2 s; a rewarded video rewards before its close.
namespace Swervix::App {

// Installs it for the current world.
void InstallSimulatedMediation();

}  // namespace Swervix::App
