#pragma once
// The device facts the analytics events report, read from this machine.

namespace Swervix::App {

// Model, operating system, processor and memory size, each kept at its default when the machine
// does not tell.
void FillDeviceFactsFromMachine();

}  // namespace Swervix::App
