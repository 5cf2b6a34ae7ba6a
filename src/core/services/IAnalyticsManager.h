#pragma once
// What start-up and the facade call on the analytics manager. The generic open-event operations take
// the event class as a type index; `create` makes a new event of that class for the join operations.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

namespace ZQAnalytics::Analytics {
class ClosedSchema;
class OpenSchema;
}  // namespace ZQAnalytics::Analytics
namespace ZQCore::Interface {
class PrototypeConfig;
}

namespace ZQCore::Services {

class IAnalyticsManager {
 public:
  using Closed = std::shared_ptr<ZQAnalytics::Analytics::ClosedSchema>;
  using Open = std::shared_ptr<ZQAnalytics::Analytics::OpenSchema>;
  using OpenFactory = std::function<Open()>;

  virtual ~IAnalyticsManager() = default;

  virtual void Initialize(std::optional<std::string> userId, Interface::PrototypeConfig* prototypeConfig) = 0;
  virtual void AppSuspendHasBegun(bool suspend) = 0;
  virtual void DoOnApplicationPause(bool paused) = 0;
  virtual void DoOnApplicationQuit() = 0;

  virtual void FlushSession() = 0;
  virtual void AddInstantEvent(Closed schema) = 0;
  virtual void AddOpenEvent(Open schema) = 0;
  virtual void AddOpenDebugEvent(Open schema) = 0;
  virtual int AddOpenEventWithKey(Open schema) = 0;
  virtual int AddOpenDebugEventWithKey(Open schema) = 0;
  virtual void CloseOpenEvent(std::type_index schemaClass) = 0;
  virtual void CloseOpenEventWithKey(std::type_index schemaClass, int key) = 0;
  virtual Open GetOpenOrJoinEvent(std::type_index schemaClass, const OpenFactory& create) = 0;
  virtual Open GetOpenOrJoinEventWithKey(std::type_index schemaClass, int key, const OpenFactory& create) = 0;
};

}  // namespace ZQCore::Services
