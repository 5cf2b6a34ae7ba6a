/*
 * Hands physics contact and trigger events to component callbacks. An entry point drops the event
 * if the component is null, not yet woken or already being destroyed. Deliver then needs a current
 * core, a live component and an object active in the hierarchy before it runs the callback through
 * Core::Call under the hook's name.
 */
#include "engine/detail/Hooks.h"

#include "engine/detail/Core.h"

namespace Engine::detail {
namespace {

template <class F>
void Deliver(Component* target, const char* hook, F&& call) {
  auto* core = CurrentCore();
  // The tests run left to right, so gameObject() is asked only of a non-null, live component.
  if (!core || !target || !target->alive() || !target->gameObject()->activeInHierarchy()) return;
  core->Call(target, hook, std::forward<F>(call));
}

}  // namespace

void Hooks::CollisionEnter(Component* t, const Collision& c) {
  if (t && t->woken_ && !t->destroying_) Deliver(t, "OnCollisionEnter", [&] { t->OnCollisionEnter(c); });
}
void Hooks::CollisionStay(Component* t, const Collision& c) {
  if (t && t->woken_ && !t->destroying_) Deliver(t, "OnCollisionStay", [&] { t->OnCollisionStay(c); });
}
void Hooks::CollisionExit(Component* t, const Collision& c) {
  if (t && t->woken_ && !t->destroying_) Deliver(t, "OnCollisionExit", [&] { t->OnCollisionExit(c); });
}
void Hooks::TriggerEnter(Component* t, Collider* o) {
  if (t && t->woken_ && !t->destroying_) Deliver(t, "OnTriggerEnter", [&] { t->OnTriggerEnter(o); });
}
void Hooks::TriggerStay(Component* t, Collider* o) {
  if (t && t->woken_ && !t->destroying_) Deliver(t, "OnTriggerStay", [&] { t->OnTriggerStay(o); });
}
void Hooks::TriggerExit(Component* t, Collider* o) {
  if (t && t->woken_ && !t->destroying_) Deliver(t, "OnTriggerExit", [&] { t->OnTriggerExit(o); });
}

}  // namespace Engine::detail
