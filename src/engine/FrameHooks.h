#pragma once
// Registration points in the frame loop for systems built on the engine, and the load-time hooks.
// Frame hooks belong to the current world and go with it. Main thread.
#include <cstdint>
#include <functional>

namespace Engine::FrameHooks {

using Id = uint64_t;

// Once per frame on the main thread, before the update hooks, in registration order.
Id AddMainThread(std::function<void()> hook);
// In each physics step: after the physics-step hooks (simulate), then contacts (collision and
// trigger callbacks); then the routines waiting for the step resume. The argument is the step length.
Id AddPhysicsSimulate(std::function<void(double)> simulate);
Id AddPhysicsContacts(std::function<void()> contacts);
// After the routine resumptions, before late update (animator events and finished callbacks).
Id AddAnimators(std::function<void()> animators);
// After late update, before the end-of-frame resumptions: the immediate-mode overlay draws its
// controls (Engine::Overlay) here.
Id AddOverlay(std::function<void()> overlay);
void Remove(Id id);

}  // namespace Engine::FrameHooks

namespace Engine::LoadHooks {

// Static operations run once per world when it starts, before any scene loads, in registration
// order. Registered by Register() functions; a hook registered twice runs once.
void Add(void (*hook)());

}  // namespace Engine::LoadHooks
