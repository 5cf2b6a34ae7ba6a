#pragma once
// The facade's game-core entry: the load gate, the level progress, the bank and the survey, which
// this entry makes and owns.
#include <memory>
#include <string>

#include "core/services/IBaseBank.h"
#include "core/services/IProgressManager.h"
#include "core/services/ISurveyManager.h"

namespace ZQGameCore::LoadGame {
class ZQLoadManager;
}

namespace ZQCore {

class ProgressManagerAccess {
 public:
  int GetCurrentLevel();
  int GetCurrentStage();
  int GetLastActiveLevel();
  int GetLastActiveStage();
  void StartStage(int stageNumber, int levelNumber, const std::string& levelId);
  bool CompleteStage(int levelSize, int score, int stageNumber, const std::string& levelId);
  void FailStage(int score, int stageNumber, const std::string& levelId);
  void QuitStage(int score, int stageNumber, const std::string& levelId);
  void OverrideLevel(int level);
  void OverrideStage(int stage);

 private:
  friend class Umbrella;

  Services::IProgressManager* m_progressManager = nullptr;
};

class BankAccess {
 public:
  // The registered bank; null before registration.
  Services::IBaseBank* BaseBank() const { return m_baseBank; }

 private:
  friend class Umbrella;

  Services::IBaseBank* m_baseBank = nullptr;
};

class GameCoreAccess {
 public:
  ProgressManagerAccess& ProgressManager() { return m_progressManagerAccess; }
  BankAccess& Bank() { return m_bankAccess; }

  void ShowSurvey(bool noCheck);
  bool CanShowSurvey();
  // Participants of the load gate, known by their address.
  void RegisterObject(const void* objectReference);
  void UnregisterObject(const void* objectReference);

 private:
  friend class Umbrella;

  ZQGameCore::LoadGame::ZQLoadManager* m_loadManager = nullptr;
  std::unique_ptr<Services::ISurveyManager> m_surveyManager;
  ProgressManagerAccess m_progressManagerAccess;
  BankAccess m_bankAccess;
};

}  // namespace ZQCore
