#pragma once
// The feedback button: shown only while the survey may be shown, and opening it when pressed (the
// core information popup instead when the network is not reachable).
#include "engine/GameObject.h"

namespace ZQGameCore {

class SurveyButton : public Engine::Component {
 public:
  void Start() override;
  void ButtonGiveFeedbackPressed();
};

}  // namespace ZQGameCore
