#pragma once
// The social-network SDK bridge. There is no SDK on this platform: nothing starts or reports.
#include "core/services/IFacebookManager.h"

namespace ZQCore::Facebook {

class FacebookManager : public Services::IFacebookManager {
 public:
  void InitialiseFacebook() override {}
  void DoOnApplicationPause(bool /*paused*/) override {}
};

}  // namespace ZQCore::Facebook
