#pragma once
// What start-up calls on the social-network SDK bridge.
namespace ZQCore::Services {

class IFacebookManager {
 public:
  virtual ~IFacebookManager() = default;
  virtual void InitialiseFacebook() = 0;
  virtual void DoOnApplicationPause(bool paused) = 0;
};

}  // namespace ZQCore::Services
