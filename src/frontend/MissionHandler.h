#pragma once
// Shows the current mission as one card on its screen once the quest engine is active: the first
// active quest, else the first completed one, else a newly started one. Swaps it after a completion
// or a watched swap video, and on a reward puts the quest back into the queue and moves the saved
// index on. Main thread.
#include <memory>

#include "core/utils/BaseBehaviour.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "frontend/MissionWidget.h"
#include "frontend/Quests.h"

class MissionHandler : public ZQCore::Utils::BaseBehaviour {
 public:
  bool m_waitForOutro = false;
  Engine::Ref<Engine::Transform> m_overrideParentTransform;
  bool m_onlyShowCompleted = false;

  const std::shared_ptr<Quests::Quest>& CurrentQuest() const { return m_currentQuest; }
  MissionWidget* Widget() const { return m_widget.Get(); }

  void SetUp();
  void SwapMission();
  void OnMissionRewarded(int reward);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void ChooseCurrentQuest();
  void CreateWidget();

  std::shared_ptr<Quests::Quest> m_currentQuest;
  Engine::Ref<MissionWidget> m_widget;
};
