#pragma once
// An analytics sink: the analytics manager fans every event out to each one. The base does nothing.
namespace ZQAnalytics::Analytics {

class BaseSchema;

class BaseProvider {
 public:
  virtual ~BaseProvider() = default;

  virtual void StartSession() {}
  virtual void FlushSession() {}
  void LogEvent(BaseSchema& schema) { LogEventInternal(schema); }
  virtual void AppSuspendHasBegun(bool /*suspend*/) {}

 protected:
  // Takes the event's contents with GetDataHastable, once.
  virtual void LogEventInternal(BaseSchema& /*schema*/) {}
};

}  // namespace ZQAnalytics::Analytics
