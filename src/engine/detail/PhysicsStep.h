#pragma once
// The physics step on its own, as the frame loop runs it in each fixed step: for benchmarks.
namespace Engine::detail {

void SimulatePhysics(double dt);  // forces, drag, contacts resolved, poses back, pairs diffed
void DeliverPhysicsContacts();    // the collision and trigger hooks of that step

}  // namespace Engine::detail
