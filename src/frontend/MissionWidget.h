#pragma once
// A mission card: the quest's name, its progress and reward, an intro for a new mission, the
// completion animation for a finished one, an outro when it goes, and a swap button behind a
// rewarded video. Main thread.
#include <functional>
#include <memory>

#include "core/ui/UIAnimator.h"
#include "core/utils/BaseBehaviour.h"
#include "engine/Graphic.h"
#include "engine/Ref.h"
#include "frontend/Quests.h"

class MissionWidget : public ZQCore::Utils::BaseBehaviour {
 public:
  static constexpr const char* REWARD_FOR_SWAP_MISSION = "swap_mission";
  static constexpr const char* MISSION_WIDGET_PREFAB = "Prefabs/Widgets/MissionWidget";
  static constexpr const char* ANIM_INTRO = "Intro";
  static constexpr const char* ANIM_OUTRO = "Outro";
  static constexpr const char* ANIM_COMPLETE = "Complete";

  static void RegisterTemplate();
  // Null when the template cannot be built.
  static MissionWidget* CreateMissionWidget(std::shared_ptr<Quests::Quest> quest, Engine::Transform* parent,
                                            bool onlyShowCompleted);

  void Initialise(std::shared_ptr<Quests::Quest> quest, bool onlyShowCompleted);
  // Plays the outro, then calls back and destroys the card; nothing when the card is not shown.
  void Outro(std::function<void()> onOutroDone);
  void PressedSwapButton();

  const std::shared_ptr<Quests::Quest>& Quest() const { return m_quest; }

  Engine::Ref<ZQCore::UIAnimator> m_uiAnimator;
  Engine::Ref<Engine::Text> m_descText;
  Engine::Ref<Engine::Text> m_progressText;
  Engine::Ref<Engine::Text> m_rewardText;
  Engine::Ref<Engine::Image> m_fill;
  bool m_clampValues = false;

 protected:
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void ShowProgress();
  void CompleteFinished();

  std::shared_ptr<Quests::Quest> m_quest;
  bool m_completeFinished = false;
  bool m_playingComplete = false;  // accepted and neither finished nor replaced by the outro
};
