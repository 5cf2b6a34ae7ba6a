#pragma once
// The game-over screen's level numbers and the bar of the share of the level reached.
#include "core/utils/BaseBehaviour.h"
#include "engine/Graphic.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Transform.h"

class GameOverLevelDisplay : public ZQCore::Utils::BaseBehaviour {
 public:
  Engine::Ref<Engine::Image> m_barVisual;  // fill amount = share reached
  Engine::Ref<Engine::Text> m_currentLevel;
  Engine::Ref<Engine::Text> m_nextLevel;
  Engine::Ref<Engine::GameObject> m_visuals;  // the bar is drawn only when set
  Engine::Ref<Engine::Transform> m_barStartPos;
  Engine::Ref<Engine::Transform> m_barEndPos;
  Engine::Ref<Engine::Transform> m_barVisuals;  // the marker between the two ends
  Engine::Vector3 m_startPos{};  // not read
  Engine::Vector3 m_endPos{};    // not read

  // percent 0-100. After a win the level list has already moved on to the next level.
  void Config(float percent, bool won);
};
