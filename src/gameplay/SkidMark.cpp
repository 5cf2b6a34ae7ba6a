/*
 * A downward ray decides whether the mark is on, and a change in that answer either spawns a trail
 * under the container or releases the one there. Release clears the trail's parent, the state
 * SkidMarkLifeTimer waits for before it counts.
 */
#include "gameplay/SkidMark.h"

#include <utility>

#include "engine/Physics.h"
#include "engine/Rendering.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/Transform.h"

SkidMark::SkidMark(Engine::Transform* container, std::string model, float width)
    : m_skidMarkModel(std::move(model)), m_skidMarkContainer(container), m_width(width) {}

Engine::Transform* SkidMark::Container() const { return m_skidMarkContainer.Get(); }

void SkidMark::UpdateSkidMark(const Engine::Rigidbody* ownBody) {
  const Engine::Transform* container = m_skidMarkContainer.Get();
  if (!container) return;
  Engine::RaycastFilter filter;
  filter.ignoreBody = ownBody;
  const auto hit = Engine::Physics::Raycast(container->position(), -Engine::Vector3::up(), GROUND_REACH, filter);
  SetSkidActive(hit && hit->distance <= GROUND_REACH);
}

void SkidMark::SetSkidActive(bool active) {
  if (active == m_skidActive) return;
  // Stored before the container is looked up, so the state changes even when the container is
  // gone.
  m_skidActive = active;
  Engine::Transform* container = m_skidMarkContainer.Get();
  if (!container) return;
  if (active) {
    // A child already present counts as the current trail, so no second one is added.
    if (container->childCount() > 0 || m_skidMarkModel.empty()) return;
    Engine::GameObject* trail = Engine::Templates::Instantiate(m_skidMarkModel, container);
    auto* renderer = trail ? trail->GetComponentInChildren<Engine::TrailRenderer>() : nullptr;
    if (renderer) renderer->SetWidthMultiplier(m_width * SKID_MARK_WIDTH_SCALE);
    return;
  }
  while (container->childCount() > 0) container->GetChild(0)->SetParent(nullptr, true);
}

void SkidMarkLifeTimer::Start() { m_timer = 0; }

void SkidMarkLifeTimer::Update() {
  // Time spent attached does not count toward the span.
  if (transform()->parent()) return;
  m_timer += Engine::Time::deltaTime();
  if (m_timer >= m_lifespanAfterDetached) Engine::Object::Destroy(gameObject());
}
