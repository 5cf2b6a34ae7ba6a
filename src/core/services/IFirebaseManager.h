#pragma once
// What start-up calls on the crash-reporter bridge; its construction does its own set-up.
namespace ZQCore::Services {

class IFirebaseManager {
 public:
  virtual ~IFirebaseManager() = default;
  virtual void DoOnApplicationPause(bool paused) = 0;
};

}  // namespace ZQCore::Services
