#pragma once
// The listener list behind every event hub: copy-on-write behind a short mutex, so a send iterates
// one immutable snapshot while adds and removes (from any thread) build the next. A listener added
// during a send is called from the next send. Entries whose owner is dead (T::alive() false) are
// dropped at the next add or remove. Sending with no listener costs one atomic load.
#include <atomic>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Engine {

template <class T>
class SnapshotList {
 public:
  using Snapshot = std::shared_ptr<const std::vector<T>>;

  void Add(T entry) {
    std::lock_guard lock(mutex_);
    auto next = std::make_shared<std::vector<T>>();
    if (list_) {
      next->reserve(list_->size() + 1);
      for (const T& existing : *list_)
        if (Alive(existing)) next->push_back(existing);
    }
    next->push_back(std::move(entry));
    Publish(std::move(next));
  }

  // Removes the last entry equal to `entry`; returns whether one was found.
  bool Remove(const T& entry) {
    return RemoveLast([&entry](const T& existing) { return existing == entry; });
  }

  // Removes the last entry for which `match` holds; returns whether one was found.
  template <class Match>
  bool RemoveLast(Match&& match) {
    std::lock_guard lock(mutex_);
    if (!list_) return false;
    auto next = std::make_shared<std::vector<T>>(*list_);
    bool found = false;
    for (size_t i = next->size(); i-- > 0;) {
      if (match((*next)[i])) {
        next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
        found = true;
        break;
      }
    }
    std::erase_if(*next, [](const T& existing) { return !Alive(existing); });
    Publish(std::move(next));
    return found;
  }

  void Clear() {
    std::lock_guard lock(mutex_);
    Publish(nullptr);
  }

  Snapshot snapshot() const {
    if (empty()) return nullptr;
    std::lock_guard lock(mutex_);
    return list_;
  }

  bool empty() const { return size_.load(std::memory_order_acquire) == 0; }
  size_t size() const { return size_.load(std::memory_order_acquire); }

  // Calls every entry of one snapshot.
  template <class... A>
  void Send(A&&... args) const {
    Snapshot current = snapshot();
    if (!current) return;
    for (const T& entry : *current) entry(args...);
  }

 private:
  static bool Alive(const T& entry) {
    if constexpr (requires { entry.alive(); }) {
      return entry.alive();
    } else {
      return true;
    }
  }
  void Publish(std::shared_ptr<std::vector<T>> next) {
    const size_t count = next ? next->size() : 0;
    list_ = count ? Snapshot(std::move(next)) : nullptr;
    size_.store(count, std::memory_order_release);
  }

  mutable std::mutex mutex_;
  Snapshot list_;
  std::atomic<size_t> size_{0};
};

}  // namespace Engine
