/*
 * Declares a widget that listens for score events between Awake and OnDestroy and writes each new
 * total into one text.
 */
#pragma once
// The score widget: the score keeper's total.
#include "core/utils/BaseBehaviour.h"
#include "engine/Ref.h"

namespace Engine {
class Text;
}

class PlayerScore : public ZQCore::Utils::BaseBehaviour {
 public:
  Engine::Ref<Engine::Text> m_scoreText;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnScoreIncreased(int totalScore);
  void OnNewGameStarted();
  void Show(int score);
};
