#pragma once
// Kept across scene loads: the first-time-tutorial counters in the preference store, the legacy car
// index, the car templates, and the social-network SDK's start. The first instance stays; a later
// one destroys its object.
#include <optional>
#include <string>
#include <vector>

#include "core/utils/BaseBehaviour.h"
#include "engine/Ref.h"

class GameManager : public ZQCore::Utils::BaseBehaviour {
 public:
  static constexpr const char* FTUE_REPEAT_COUNT = "FtueRepeatCount";
  static constexpr const char* FTUE_BOOT_COUNT = "FtueBootCount";
  static constexpr const char* CAR_INDEX = "CarIndex";
  static constexpr int NUM_TUTORIALS = 1;
  static constexpr const char* LEVEL_UNLOCKED = "LevelCompleted";

  static inline Engine::Ref<GameManager> s_instance;

  static bool IsOKToPlayFTUE();
  static void OnFTUEFinished();
  static void OnFTUEColdReset();
  static int GetCurrentlevel();
  static int GetCurrentCarIndex();
  static void SetCurrentCarIndex(int index);
  // The car template at index, the last one past the end; none (logged) without car templates.
  std::optional<std::string> GetCarModel(int index) const;
  std::optional<std::string> GetCurrentCarModel() const { return GetCarModel(GetCurrentCarIndex()); }

  std::vector<int> m_xpTable;
  std::string m_levelUpScreenModel;
  std::vector<std::string> m_carModels;  // car templates
  int m_levelCount = 120;
  int m_currentLevelIndex = 0;

 protected:
  void Awake() override;

 private:
  static void StartSocialSdk();
  static void OnSocialSdkInitialised();
  static void OnHideGame(bool isGameShown);
};
