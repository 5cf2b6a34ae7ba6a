#pragma once
// A spinner shown while requests are pending: the first request shows it (its listed objects, then
// its own object), the last one to end hides it. Hidden from when it wakes. Main thread.
#include <cstdint>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace ZQCore {

class LoadingSpinnerWidget : public Engine::Component {
 public:
  std::vector<Engine::Ref<Engine::GameObject>> m_turnOnObjects;

  void AddRequest();
  // More removals than requests leave the count at 0.
  void RemoveRequest();
  void Clear();
  int32_t PendingRequests() const { return m_numPendingRequests; }

 protected:
  void Awake() override { SetState(false); }

 private:
  void SetState(bool active);

  int32_t m_numPendingRequests = 0;
};

}  // namespace ZQCore
