#pragma once
// Level skipping for players who rarely fail.
#include <memory>

namespace SwervixServerObject {
class DynamicDifficultySettings;
}

class DynamicDifficultyExtensions {
 public:
  DynamicDifficultyExtensions() = delete;

  // The first rule, in list order, whose fail count is at least `fails`, never reaching the finish
  // level number; 0 outside [start, finish) or without settings.
  static int GetLevelsToSkip(const std::shared_ptr<const SwervixServerObject::DynamicDifficultySettings>& obj,
                             int levelNumber, int fails);
};
