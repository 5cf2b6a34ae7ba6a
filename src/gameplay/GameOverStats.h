#pragma once
// The result panel of a won level: it credits the level's coins at once, shows the bonus, plays an
// intro chosen by the double-coin item and by cars unlocking with progress, carries the notice of
// the next car, and on close plays its outro and hands that car on. Main thread.
#include <functional>
#include <memory>
#include <optional>

#include "core/ui/UIAnimator.h"
#include "core/utils/BaseBehaviour.h"
#include "engine/Graphic.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

class CoinWidget;

namespace ZQServer::Requests {
class Product;
}

// How many levels remain until the next car that unlocks with progress; on the level that reaches
// it, optionally the car itself.
class CarUnlockInXLevels : public ZQCore::Utils::BaseBehaviour {
 public:
  using Product = std::shared_ptr<ZQServer::Requests::Product>;

  bool m_isActive = false;
  Product m_nextProductToGive;  // the car granted here, or none
  Engine::Ref<Engine::Text> m_unlockText;
  int m_levelOffset = 0;
  bool m_giveItem = false;

  const Product& GetProductToAutoScrollTo() const { return m_nextProductToGive; }
  // After the start step: the levels still to play for the next car (0 on its level); none without one.
  std::optional<int> LevelsToNextCar() const { return m_levelsToGo; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  std::optional<int> m_levelsToGo;
};

class GameOverStats : public ZQCore::Utils::BaseBehaviour {
 public:
  using Product = std::shared_ptr<ZQServer::Requests::Product>;
  using CloseCallback = std::function<void(Product)>;

  static constexpr const char* ANIM_OUTRO = "Outro";
  static constexpr const char* ANIM_GAMEOVERSTATSINTRO = "GameOverStatsIntro";
  static constexpr const char* ANIM_GAMEOVERSTATSINTRODOUBLECOIN = "GameOverStatsIntroDoubleCoin";
  static constexpr const char* ANIM_GAMEOVERSTATSINTROCARUNLOCKED = "GameOverStatsIntroCarUnlocked";
  static constexpr const char* ANIM_GAMEOVERSTATSDOUBLECOININTROCARUNLOCKED = "GameOverStatsDoubleCoinIntroCarUnlocked";
  static constexpr const char* COIN_DESCRIPTION = "GAME_OVER_COINS";

  // Its animation events by name.
  static void Register();
  // The template builds the panel with its animator states; the game-over screen holds one.
  static Engine::GameObject* Build();

  Engine::Ref<Engine::Text> m_levelBonusText;
  Engine::Ref<Engine::Text> m_levelBonusValueText;
  Engine::Ref<Engine::GameObject> m_collectedCoinsRoot;
  Engine::Ref<Engine::GameObject> m_bonusCoinsRoot;
  Engine::Ref<ZQCore::UIAnimator> m_anim;
  Engine::Ref<CarUnlockInXLevels> m_carUnlockAfterX;
  int m_coinsToGiveLevelComplete = 0;
  int m_coinsToGiveLevelBonus = 0;
  CloseCallback m_closeCallback;  // holds the screen's handle
  Engine::Ref<CoinWidget> m_coinWidget;

  // Credits the coins before any animation plays, so closing early never loses them.
  void Config(int coinsCollectedThisLevel, int levelCompleteBonus, CloseCallback closeCallback, CoinWidget* coinWidget);
  void AllowCoinWidgetToRefresh();
  void ShowDoubleAmount();
  void PlayOutro();

 protected:
  void Start() override;

 private:
  Engine::Routine ShowBonusRowNextFrame();

  bool m_outroRequested = false;
  void OutroFinished();
};
