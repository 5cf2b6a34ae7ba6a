#pragma once
// The splash screen on the start-up object. Showing the logo and loading the main scene come later;
// for now start-up only finds it and calls Initialise.
#include "engine/GameObject.h"

namespace ZQCore {

class SplashScreenInterface : public Engine::Component {
 public:
  virtual void Initialise() {}
};

}  // namespace ZQCore
