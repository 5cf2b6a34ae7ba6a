/*
 * Forwards level progress, survey and load-gate calls to the managers behind the game-core entry.
 * Progress and load-gate calls test their pointer here and fall back to 0, false or no action, so
 * they can be made before a manager is set. Survey calls leave the null case to
 * Detail::ForwardPresent instead.
 */
#include "core/umbrella/GameCoreAccess.h"

#include "core/loading/ZQLoadManager.h"
#include "core/umbrella/MissingManager.h"

namespace ZQCore {

// A 0 can mean that there is no manager or that the manager itself answered 0; callers cannot tell
// which.
int ProgressManagerAccess::GetCurrentLevel() {
  return m_progressManager ? m_progressManager->CurrentLevel() : 0;
}
int ProgressManagerAccess::GetCurrentStage() {
  return m_progressManager ? m_progressManager->CurrentStage() : 0;
}
int ProgressManagerAccess::GetLastActiveLevel() {
  return m_progressManager ? m_progressManager->LastActiveLevel() : 0;
}
int ProgressManagerAccess::GetLastActiveStage() {
  return m_progressManager ? m_progressManager->LastActiveStage() : 0;
}

void ProgressManagerAccess::StartStage(int stageNumber, int levelNumber, const std::string& levelId) {
  if (m_progressManager) m_progressManager->StartStage(stageNumber, levelNumber, levelId);
}

// The null test must stay on the left of the &&, as it stops the call through a null pointer.
// False therefore covers both a missing manager and a false from the manager.
bool ProgressManagerAccess::CompleteStage(int levelSize, int score, int stageNumber,
                                          const std::string& levelId) {
  return m_progressManager && m_progressManager->CompleteStage(levelSize, score, stageNumber, levelId);
}

void ProgressManagerAccess::FailStage(int score, int stageNumber, const std::string& levelId) {
  if (m_progressManager) m_progressManager->FailStage(score, stageNumber, levelId);
}

void ProgressManagerAccess::QuitStage(int score, int stageNumber, const std::string& levelId) {
  if (m_progressManager) m_progressManager->QuitStage(score, stageNumber, levelId);
}

void ProgressManagerAccess::OverrideLevel(int level) {
  if (m_progressManager) m_progressManager->OverrideLevel(level);
}

void ProgressManagerAccess::OverrideStage(int stage) {
  if (m_progressManager) m_progressManager->OverrideStage(stage);
}

// get() only lends the pointer for the call; the unique_ptr keeps ownership of the survey manager.
void GameCoreAccess::ShowSurvey(bool noCheck) {
  Detail::ForwardPresent(m_surveyManager.get(), "GameCoreAccess.ShowSurvey",
                         [noCheck](Services::ISurveyManager& survey) { survey.ShowSurvey(noCheck); });
}

bool GameCoreAccess::CanShowSurvey() {
  return Detail::ForwardPresent(m_surveyManager.get(), "GameCoreAccess.CanShowSurvey",
                                [](Services::ISurveyManager& survey) { return survey.CanShowSurvey(); });
}

void GameCoreAccess::RegisterObject(const void* objectReference) {
  if (m_loadManager) m_loadManager->AddObject(objectReference);
}

// Pass the very pointer given to RegisterObject: under multiple inheritance, a pointer to another
// base of the same object can hold a different address.
void GameCoreAccess::UnregisterObject(const void* objectReference) {
  if (m_loadManager) m_loadManager->UnregisterObject(objectReference);
}

}  // namespace ZQCore
