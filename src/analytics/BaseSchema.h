#pragma once
// Analytics events. A closed event is complete when made and is logged at once; an open one is held
// by the analytics manager and filled over time. Names and parameters come with the event classes.
namespace ZQAnalytics::Analytics {

class BaseSchema {
 public:
  virtual ~BaseSchema() = default;

 protected:
  BaseSchema() = default;
};

class ClosedSchema : public BaseSchema {};

class OpenSchema : public BaseSchema {};

}  // namespace ZQAnalytics::Analytics
