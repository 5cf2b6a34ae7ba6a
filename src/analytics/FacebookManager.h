#pragma once
// The social-network SDK bridge: its construction initialises the SDK, which reports an app
// activation once it is initialised and again on every resume. Main thread.
#include "core/services/IFacebookManager.h"

namespace ZQCore::Facebook {

class FacebookManager : public Services::IFacebookManager {
 public:
  FacebookManager();

  // Initialises the SDK once per bridge; the call start-up makes after construction does nothing.
  void InitialiseFacebook() override;
  void DoOnApplicationPause(bool paused) override;

 private:
  bool m_initialiseRequested = false;
};

}  // namespace ZQCore::Facebook
