#pragma once
// The facade's analytics entry. The generic operations name the event class by their type argument.
#include <memory>
#include <type_traits>
#include <typeindex>

#include "core/services/IAnalyticsManager.h"
#include "core/umbrella/MissingManager.h"

namespace ZQCore {

class AnalyticsAccess {
 public:
  using Closed = Services::IAnalyticsManager::Closed;
  using Open = Services::IAnalyticsManager::Open;

  void FlushSession();
  // A closed event is logged at once; an open one is held until it is closed.
  void AddEvent(Closed baseSchema);
  void AddEvent(Open openSchema);
  void AddDebugEvent(Open openSchema);
  // The event's key.
  int AddEventWithKey(Open baseSchema);
  int AddDebugEventWithKey(Open baseSchema);

  template <class T>
  void CloseEvent() {
    Detail::ForwardPresent(m_analyticsManager, "AnalyticsAccess.CloseEvent",
                           [](Services::IAnalyticsManager& manager) { manager.CloseOpenEvent(typeid(T)); });
  }
  template <class T>
  void CloseEventWithKey(int key) {
    Detail::ForwardPresent(
        m_analyticsManager, "AnalyticsAccess.CloseEventWithKey",
        [key](Services::IAnalyticsManager& manager) { manager.CloseOpenEventWithKey(typeid(T), key); });
  }
  // The open event of class T, made and held when there is none.
  template <class T>
  std::shared_ptr<T> GetOrJoinEvent() {
    return Detail::ForwardPresent(
        m_analyticsManager, "AnalyticsAccess.GetOrJoinEvent", [](Services::IAnalyticsManager& manager) {
          return std::dynamic_pointer_cast<T>(manager.GetOpenOrJoinEvent(typeid(T), Factory<T>()));
        });
  }
  template <class T>
  std::shared_ptr<T> GetOrJoinEventWithKey(int key) {
    return Detail::ForwardPresent(m_analyticsManager, "AnalyticsAccess.GetOrJoinEventWithKey",
                                  [key](Services::IAnalyticsManager& manager) {
                                    return std::dynamic_pointer_cast<T>(
                                        manager.GetOpenOrJoinEventWithKey(typeid(T), key, Factory<T>()));
                                  });
  }

 private:
  friend class Umbrella;

  template <class T>
  static Services::IAnalyticsManager::OpenFactory Factory() {
    if constexpr (std::is_default_constructible_v<T>) {
      return [] { return Open(std::make_shared<T>()); };
    } else {
      return nullptr;
    }
  }

  Services::IAnalyticsManager* m_analyticsManager = nullptr;
};

}  // namespace ZQCore
