#pragma once
// The player's level and stage, read from save data when it is made (so the core entry of the
// facade must be registered first). Stages are not played through it yet: starting, failing and
// quitting change nothing and completing never completes a level.
#include <string>

#include "core/services/IProgressManager.h"

namespace ZQGameCore {

class ProgressManager : public ZQCore::Services::IProgressManager {
 public:
  ProgressManager();

  int CurrentLevel() const override { return m_currentLevel; }
  int CurrentStage() const override { return m_currentStage; }
  int LastActiveLevel() const override { return m_lastActiveLevel; }
  int LastActiveStage() const override { return m_lastActiveStage; }
  void StartStage(int, int, const std::string&) override {}
  bool CompleteStage(int, int, int, const std::string&) override { return false; }
  void FailStage(int, int, const std::string&) override {}
  void QuitStage(int, int, const std::string&) override {}
  void OverrideLevel(int level) override;
  void OverrideStage(int stage) override;
  void DoOnApplicationPause(bool /*pause*/) override {}

 private:
  int m_currentLevel = 0;
  int m_currentStage = 0;
  int m_lastActiveLevel = 0;
  int m_lastActiveStage = 0;
};

}  // namespace ZQGameCore
