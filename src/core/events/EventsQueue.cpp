#include "core/events/EventsQueue.h"

#include <string>
#include <utility>

#include "core/events/CoreEvents.h"
#include "engine/Log.h"

namespace ZQCore {

using Events::CoreEvents;

// The queue is a plain object, so its splash handler is keyed by the queue's address.
EventsQueue::EventsQueue() {
  CoreEvents::OnSplashScreenCompleted.Add(this, [this](bool comingFromSplash) { OnSplashScreenCompleted(comingFromSplash); });
}

// A queue that goes before the splash must not leave its handler behind.
EventsQueue::~EventsQueue() {
  if (!m_isQueueActive) CoreEvents::OnSplashScreenCompleted.Remove(this);
}

void EventsQueue::OnSplashScreenCompleted(bool /*comingFromSplash*/) {
  CoreEvents::OnSplashScreenCompleted.Remove(this);
  m_isQueueActive = true;
  TriggerQueue();
}

bool EventsQueue::IsQueued(const Event& event) const {
  for (const auto& [priority, queued] : m_priorityQueue)
    if (queued == event) return true;
  return false;
}

bool EventsQueue::Subscribe(Event event, int priority) {
  auto held = m_priorityQueue.find(priority);
  if (held != m_priorityQueue.end()) {
    if (IsQueued(event)) return true;
    Engine::Log::Error("EventsQueue: priority " + std::to_string(priority) +
                       " is already held by another step; the step was not queued");
    return false;
  }
  m_priorityQueue.emplace(priority, std::move(event));
  TriggerQueue();
  return true;
}

void EventsQueue::Unsubscribe(const Event& event) {
  if (m_activeEvent && m_activeEvent == event) {
    m_activeEvent = Event();
    TriggerQueue();
    return;
  }
  for (auto it = m_priorityQueue.begin(); it != m_priorityQueue.end(); ++it) {
    if (it->second == event) {
      m_priorityQueue.erase(it);
      return;
    }
  }
}

void EventsQueue::TriggerQueue() {
  if (!m_isQueueActive || m_activeEvent) return;
  while (!m_priorityQueue.empty()) {
    auto first = m_priorityQueue.begin();
    Event next = std::move(first->second);
    m_priorityQueue.erase(first);
    // A step whose owner is gone can never finish, so it must not hold the queue.
    if (!next.alive()) {
      Engine::Log::Warning("EventsQueue: a step's owner was destroyed before its turn; skipped");
      continue;
    }
    m_activeEvent = next;
    // The step may finish (and start the next) or queue more before it returns: call a copy.
    next();
    return;
  }
}

}  // namespace ZQCore
