#pragma once
// A trigger volume on a section of the simple tutorial track: a car entering it carries its stage.
#include "engine/GameObject.h"

namespace Engine {
class Collider;
}

class SimpleTutorialTrigger : public Engine::Component {
 public:
  int m_tutorialState = 0;  // set by the track section

 protected:
  void OnTriggerEnter(Engine::Collider* other) override;
};
