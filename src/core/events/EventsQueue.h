#pragma once
// The boot events queue: the modal steps that want the screen right after the splash screen (consent
// popup, notification permission, splash interstitial) run one at a time, lowest priority first, each
// until its owner unsubscribes it. Nothing runs before the first splash-completed event. Main thread.
#include <map>

#include "engine/Callback.h"

namespace ZQCore {

class EventsQueue {
 public:
  // A step: one operation bound to its owner; equal steps are the same operation on the same owner.
  using Event = Engine::Callback<>;

  // Starts empty and inactive, listening for the splash-completed event.
  EventsQueue();
  ~EventsQueue();
  EventsQueue(const EventsQueue&) = delete;
  EventsQueue& operator=(const EventsQueue&) = delete;

  // Queues `event` under `priority`, then starts the next step if the queue may run one. A step
  // already queued is a no-op when `priority` is taken; under a free priority it is queued again.
  // False (logged, queue unchanged) when another step holds `priority`.
  bool Subscribe(Event event, int priority);
  // The running step is finished: the next one starts inside this call. A queued step is withdrawn.
  void Unsubscribe(const Event& event);
  void TriggerQueue();

  bool isActive() const { return m_isQueueActive; }
  bool isRunning() const { return static_cast<bool>(m_activeEvent); }
  size_t queuedCount() const { return m_priorityQueue.size(); }

 private:
  void OnSplashScreenCompleted(bool comingFromSplash);
  bool IsQueued(const Event& event) const;

  std::map<int, Event> m_priorityQueue;
  bool m_isQueueActive = false;
  Event m_activeEvent;  // empty while idle
};

}  // namespace ZQCore
