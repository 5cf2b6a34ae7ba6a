#pragma once
// One multicast event of a static hub. Listeners may be added and removed from any thread; a send
// (main thread) calls one snapshot of them in the order they were added, and only when there is one.
// A listener's identity is its owner and member, its free function, or the key its caller gave with
// the function object's type: adding the same identity twice gives two entries, removing takes out
// the last of them. Removing by key alone takes the last entry under that key, whatever its
// function. A listener whose owner is destroyed is skipped, and dropped at the next add or remove.
// Listeners must not throw: nothing is caught here, so a throwing listener stops the ones after it
// and the exception reaches the sender.
#include <atomic>
#include <cstddef>
#include <functional>
#include <utility>

#include "engine/Callback.h"
#include "engine/Ref.h"
#include "engine/SnapshotList.h"
#include "engine/Statics.h"

namespace ZQCore::Events {

template <class... Args>
class HubEvent {
 public:
  using Listener = Engine::Callback<Args...>;
  using Function = std::function<void(Args...)>;

  constexpr HubEvent() = default;
  HubEvent(const HubEvent&) = delete;
  HubEvent& operator=(const HubEvent&) = delete;

  void Add(Listener listener) {
    if (!listener) return;
    RegisterReset();
    list_.Add(std::move(listener));
  }
  template <class C>
  void Add(C* owner, void (C::*method)(Args...)) {
    Add(Listener(owner, method));
  }
  template <class C>
  void Add(C* owner, void (C::*method)(Args...) const) {
    Add(Listener(owner, method));
  }
  // `key` names the listener for its removal; with an owner, it is skipped once the owner is dead.
  void Add(const void* key, Function function, Engine::Ref<Engine::Object> owner = {}) {
    Add(Listener(key, std::move(function), owner));
  }

  // Takes out the last entry with the listener's identity; false when there is none.
  bool Remove(const Listener& listener) { return list_.Remove(listener); }
  template <class C>
  bool Remove(C* owner, void (C::*method)(Args...)) {
    return Remove(Listener(owner, method));
  }
  template <class C>
  bool Remove(C* owner, void (C::*method)(Args...) const) {
    return Remove(Listener(owner, method));
  }
  // Takes out the last entry under `key` (and `owner`), whatever its function.
  bool Remove(const void* key, Engine::Ref<Engine::Object> owner = {}) {
    return list_.RemoveLast([key, id = owner.id()](const Listener& entry) { return entry.KeyedBy(key, id); });
  }

  void Send(Args... args) const { list_.Send(args...); }

  bool empty() const { return list_.empty(); }
  size_t size() const { return list_.size(); }

 private:
  void RegisterReset() {
    if (registered_.load(std::memory_order_acquire) || registered_.exchange(true)) return;
    Engine::Statics::RegisterReset(this, [this] { list_.Clear(); });
  }

  Engine::SnapshotList<Listener> list_;
  std::atomic<bool> registered_{false};
};

}  // namespace ZQCore::Events
