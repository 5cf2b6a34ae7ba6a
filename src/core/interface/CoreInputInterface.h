#pragma once
// Settings of the input controller, set in the scene.
#include <string>
#include <vector>

#include "engine/GameObject.h"

namespace ZQCore::Interface {

class CoreInputInterface : public Engine::Component {
 public:
  int m_maxFingerCount = 1;
  bool m_stopInputDuringAds = true;
  std::vector<std::string> m_popUpsToStopInput;  // popup template paths

  int GetMaxFingerCount() const { return m_maxFingerCount; }
  bool GetStopInputDuringAds() const { return m_stopInputDuringAds; }
  const std::vector<std::string>& GetPopUpsToStopInput() const { return m_popUpsToStopInput; }
};

}  // namespace ZQCore::Interface
