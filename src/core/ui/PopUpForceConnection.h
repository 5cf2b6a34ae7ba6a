#pragma once
// The no-connection popup: re-checks the connection every second of scaled time and closes itself
// once the device is online; the back button never closes it. Under a paused time scale it stays.
#include "core/ui/PopUpBase.h"

namespace ZQCore {

class PopUpForceConnection : public PopUpBase {
 public:
  static constexpr float CHECK_TIME = 1.0f;

  bool AllowHardBackButtonPress() override { return false; }

 protected:
  void Update() override;

 private:
  float m_timer = CHECK_TIME;
};

}  // namespace ZQCore
