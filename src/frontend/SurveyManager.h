#pragma once
// The in-app survey. No survey settings arrive yet, so it may never be shown.
#include "core/services/ISurveyManager.h"

namespace ZQGameCore {

class SurveyManager : public ZQCore::Services::ISurveyManager {
 public:
  void ShowSurvey(bool /*noCheck*/) override {}
  bool CanShowSurvey() override { return false; }
};

}  // namespace ZQGameCore
