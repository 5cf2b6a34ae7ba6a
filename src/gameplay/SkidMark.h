#pragma once
// A skid-mark trail under one wheel contact point: while the ground is within reach a trail grows
// under the container; when it goes off, the trail is left in the world and fades out of existence.
#include <string>

#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace Engine {
class Rigidbody;
class Transform;
}  // namespace Engine

class SkidMark {
 public:
  static constexpr float SKID_MARK_WIDTH_SCALE = 1.25f;
  static constexpr float GROUND_REACH = 0.5f;

  SkidMark(Engine::Transform* container, std::string model, float width);

  // Casts straight down from the container, skipping triggers and `ownBody`; on within reach.
  void UpdateSkidMark(const Engine::Rigidbody* ownBody);
  // Only a change does something: on grows a trail under an empty container, off leaves it behind.
  void SetSkidActive(bool active);
  bool IsSkidActive() const { return m_skidActive; }
  Engine::Transform* Container() const;

 private:
  std::string m_skidMarkModel;
  Engine::Ref<Engine::Transform> m_skidMarkContainer;
  bool m_skidActive = false;
  float m_width = 0;
};

// On the trail template: counts frame time while the trail has no parent and destroys it at the span.
class SkidMarkLifeTimer : public Engine::Component {
 public:
  float m_lifespanAfterDetached = 5;
  float m_timer = 0;

 protected:
  void Start() override;
  void Update() override;
};
