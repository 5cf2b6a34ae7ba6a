#pragma once
// A multicast event of listeners (button clicks, value changes): called in the order they were added,
// a dead owner skipped. An invocation runs over one snapshot, so a listener added or removed while it
// runs takes effect from the next one. Main thread.
#include "engine/Callback.h"
#include "engine/SnapshotList.h"

namespace Engine {

template <class... Args>
class Event {
 public:
  using Listener = Callback<Args...>;

  void AddListener(Listener listener) {
    if (listener) listeners_.Add(std::move(listener));
  }
  // The last equal listener (same owner and member, function, or key).
  void RemoveListener(const Listener& listener) { listeners_.Remove(listener); }
  void RemoveAllListeners() { listeners_.Clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  template <class... A>
  void Invoke(A&&... args) const {
    listeners_.Send(args...);
  }

 private:
  SnapshotList<Listener> listeners_;
};

}  // namespace Engine
