#pragma once
// What the facade calls on the in-app survey; the game-core entry makes and owns it.
namespace ZQCore::Services {

class ISurveyManager {
 public:
  virtual ~ISurveyManager() = default;
  virtual void ShowSurvey(bool noCheck) = 0;
  virtual bool CanShowSurvey() = 0;
};

}  // namespace ZQCore::Services
