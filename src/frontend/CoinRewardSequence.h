#pragma once
// The coin variant of the reward screen: coin bags instead of an item, the first free, a second for
// a rewarded video (or free after ad removal, when the settings say so), paid by a small coin widget
// that an animation event spawns. Nothing of the game shows it. Main thread.
#include <cstdint>
#include <string>
#include <vector>

#include "core/utils/BaseBehaviour.h"
#include "frontend/PopUpNoConnection.h"
#include "frontend/XPRewardScreen.h"

namespace OldCore::XP {

class CoinRewardSequence : public XPRewardScreen {
 public:
  enum class FlowState : int32_t { STANDARD = 0, RATING = 1, NUM = 2 };

  static constexpr const char* TEMPLATE_PATH = "Prefabs/Screens/CoinRewardSequence";
  static constexpr const char* REWARD_FOR_COINS = "LEVEL_UP_REWARD_COINS";
  static constexpr const char* NO_CONNECTION_POPUP = PopUpNoConnection::TEMPLATE_PATH;
  static constexpr const char* ANIM_SEQUENCE_REVEAL = "XPSequenceReveal";
  static constexpr const char* ANIM_FIRST_PICK[3] = {"XPFirstPick01", "XPFirstPick02", "XPFirstPick03"};
  static constexpr const char* ANIM_ANOTHER_PICK[3] = {"AnotherPick01", "AnotherPick02", "AnotherPick03"};
  static constexpr const char* ANIM_OPEN_ANOTHER_REVEAL = "OpenAnotherReveal";
  static constexpr const char* ANIM_OPEN_ANOTHER_LOOP = "OpenAnotherLoop";
  static constexpr const char* ANIM_XP_EXIT = "XPExit";

  static void RegisterTemplate();

  // Only the callback is used.
  void Config(Engine::Callback<> closeScreenCallBack, InventoryItem itemToGivePlayer, bool shouldEquipBeFree,
              bool showRerollButton) override;
  void ConfigAsCurrencyGiveAway(Engine::Callback<> closeScreenCallBack, int coinValue);

  void OnCoinBagPressed(int buttonIndex);
  void OnCloseRewardPressed();
  void AnimEventSpawnXpRewardCoinWidget();

  int GetCurrentCoinIndex() const { return m_currentCoinIndex; }
  FlowState GetFlowState() const { return m_flowState; }

  std::vector<Engine::Ref<Engine::GameObject>> m_buttonList;
  Engine::Ref<Engine::GameObject> m_tapToOpen;
  Engine::Ref<Engine::GameObject> m_coinWidgetContainer;
  std::string m_coinWidgetModel;
  Engine::Ref<ZQCore::UIAnimator> m_screenAnim;
  std::string m_xpCoinRewardWidget;
  std::vector<Engine::Ref<Engine::GameObject>> m_videoIcons;
  Engine::Ref<Engine::GameObject> m_coinParticleEffectsLow;
  Engine::Ref<Engine::GameObject> m_coinParticleEffectsMed;
  Engine::Ref<Engine::GameObject> m_coinParticleEffectsHigh;

 private:
  void PlayThen(const char* animation, void (CoinRewardSequence::*then)());
  void Play(const char* animation);
  void CreateCoinWidget();
  bool IsSecondBagFree() const;
  int CoinValue(size_t index) const;
  void OpenBag();
  void RewardOpened();
  void OpenAnotherLoop();
  void Exit();
  void Exited();
  void HandleVideo(ZQAds::Ads::VideoResult result);
  void HideBag(int index);

  std::vector<int> m_coinValues;
  int m_currentCoinIndex = 0;
  FlowState m_flowState = FlowState::STANDARD;
  int m_lastButtonPressIndex = 0;
  bool m_shouldScreenCloseAfterNextAnim = false;
};

// Shows a coin bag's coins and pays them from its animation event.
class XPRewardCoinWidget : public ZQCore::Utils::BaseBehaviour {
 public:
  static constexpr const char* COIN_COLLECTION_DESCRIPTION = "LEVEL_UP_COIN_BAG";
  static constexpr const char* TEMPLATE_PATH = "Prefabs/Widgets/XPRewardCoinWidget";
  static constexpr const char* ANIM_PAY = "XPRewardCoinWidgetPay";

  void Config(int coin);
  void AnimEventRewardPlayerWithCoins();

  int GetCoinsToGivePlayer() const { return m_coinsToGivePlayer; }

  Engine::Ref<Engine::Text> m_coinText;

 private:
  int m_coinsToGivePlayer = 0;
};

}  // namespace OldCore::XP
