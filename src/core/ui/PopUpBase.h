#pragma once
// Base of every modal window. Showing, counting and closing popups come later; for now the class
// exists for the popup events of the core hub.
#include "core/utils/BaseBehaviour.h"

namespace ZQCore {

class PopUpBase : public Utils::BaseBehaviour {
 public:
  virtual bool AllowHardBackButtonPress() { return true; }

 protected:
  PopUpBase() = default;
};

}  // namespace ZQCore
