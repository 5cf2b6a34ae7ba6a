#pragma once
// Activates its scene objects in list order when it wakes; empty entries are skipped.
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"

class ExecutionOrderManager : public Engine::Component {
 public:
  std::vector<Engine::Ref<Engine::GameObject>> m_executionOrderList;

 protected:
  void Awake() override {
    for (const Engine::Ref<Engine::GameObject>& entry : m_executionOrderList) {
      if (Engine::GameObject* object = entry.Get()) object->SetActive(true);
    }
  }
};
