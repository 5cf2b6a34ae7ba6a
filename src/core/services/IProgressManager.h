#pragma once
// What start-up and the facade call on the level and stage progress.
#include <string>

namespace ZQCore::Services {

class IProgressManager {
 public:
  virtual ~IProgressManager() = default;

  virtual int CurrentLevel() const = 0;
  virtual int CurrentStage() const = 0;
  virtual int LastActiveLevel() const = 0;
  virtual int LastActiveStage() const = 0;
  virtual void StartStage(int stageNumber, int levelNumber, const std::string& levelId) = 0;
  // True when the stage completed its level.
  virtual bool CompleteStage(int levelSize, int score, int stageNumber, const std::string& levelId) = 0;
  virtual void FailStage(int score, int stageNumber, const std::string& levelId) = 0;
  virtual void QuitStage(int score, int stageNumber, const std::string& levelId) = 0;
  virtual void OverrideLevel(int level) = 0;
  virtual void OverrideStage(int stage) = 0;
  virtual void DoOnApplicationPause(bool pause) = 0;
};

}  // namespace ZQCore::Services
