#pragma once
// The experience reward screen: a gift box the player opens to reveal a car or theme chosen by the
// experience system, to equip now (possibly after a rewarded video), keep for later, or reroll once
// for a rewarded video. Its template is registered at TEMPLATE_PATH. Main thread.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Callback.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "frontend/Screen.h"

namespace Engine {
class GameObject;
class Image;
class Text;
}  // namespace Engine
namespace ZQCore {
class UIAnimator;
}
namespace ZQServer::Requests {
class InventoryItem;
}
namespace ZQAds::Ads {
enum class VideoResult : int32_t;
}
class InventoryItemAccessor;
namespace ZQAudio {
class AudioClipReference;
}

namespace OldCore::XP {

class XPRewardScreen : public UI::Screen {
 public:
  enum class BoxColours : int32_t { YELLOW = 0, PINK = 1 };
  using InventoryItem = std::shared_ptr<ZQServer::Requests::InventoryItem>;

  static constexpr const char* TEMPLATE_PATH = "Prefabs/Screens/XPRewardScreen";
  static constexpr const char* REWARD_REROLL = "RewardReroll";
  static constexpr const char* REWARD_SCREEN_EQUIP_REWARD_AD = "customise_screen_equip_reward_ad";
  static constexpr const char* INVENTORY = "inventory";
  static constexpr float DELAY_AFTER_REROLL_BUTTON_PRESSED = 0.5f;
  static constexpr const char* ANIM_REVEAL = "XPRewardSequenceReveal";
  static constexpr const char* ANIM_ATTRACT_LOOP = "XPBoxAttractLoop";
  static constexpr const char* ANIM_OPEN = "RewardOpen";
  static constexpr const char* ANIM_OPENED_LOOP = "RewardOpenedLoop";
  static constexpr const char* ANIM_EXIT = "XPRewardSequenceExit";
  static constexpr const char* RARITY_ITEM_TEXT = "XPRewardScreen.RarityItem";
  static constexpr const char* NO_AD_TO_SHOW_TEXT = "PopupNoConnection.NoAdToShow";

  static void RegisterTemplate();

  virtual void SetBoxColour(BoxColours colour) { m_boxColour = colour; }
  // Without an item the experience system draws one; the close callback runs after the close.
  virtual void Config(Engine::Callback<> closeScreenCallBack, InventoryItem itemToGivePlayer, bool shouldEquipBeFree,
                      bool showRerollButton);

  void OnUnlockItemPressed();
  void OnRerollPressed();
  void OnNoThanksPressed();
  void OnEquipPressed();
  void OnClosePressed();

  void AnimEventPlaySound(std::shared_ptr<ZQAudio::AudioClipReference> clip);
  void AnimEventHaptic(int type);

  const InventoryItem& GetItem() const { return m_item; }
  BoxColours GetBoxColour() const { return m_boxColour; }
  bool IsBusy() const { return m_isUnlockAnimPlaying; }
  bool HasOpened() const { return m_hasOpened; }
  bool DidEquip() const { return m_didEquip; }
  const std::string& GetOldClientIDOfReward() const { return m_oldClientIDOfReward; }

  Engine::Ref<Engine::Text> m_cupName;
  Engine::Ref<Engine::Image> m_cupImage;
  Engine::Ref<Engine::Text> m_chanceText;
  Engine::Ref<Engine::GameObject> m_rerollButton;
  Engine::Ref<Engine::GameObject> m_laterButton;
  Engine::Ref<Engine::GameObject> m_noThanksButton;
  Engine::Ref<Engine::GameObject> m_equipButton;
  Engine::Ref<Engine::GameObject> m_equipButtonVideoIcon;
  Engine::Ref<Engine::GameObject> m_buttonsGroup;
  Engine::Ref<ZQCore::UIAnimator> m_animator;

 protected:
  void PlayThen(const char* animation, void (XPRewardScreen::*then)());
  void Close();
  // The one place a failed rewarded video of these screens is shown to the player.
  static void ShowVideoFailure(ZQAds::Ads::VideoResult result);

  InventoryItem m_item;
  std::shared_ptr<InventoryItemAccessor> m_itemInfo;
  bool m_rerolled = false;
  bool m_didEquip = false;
  std::string m_oldClientIDOfReward;
  bool m_isUnlockAnimPlaying = false;
  bool m_hasOpened = false;
  bool m_wasEquipLaterShown = false;
  bool m_watchVideoToEquip = false;
  bool m_shouldEquipBeFree = false;
  bool m_shouldShowReollButton = false;
  Engine::Callback<> m_closeCallback;
  BoxColours m_boxColour = BoxColours::YELLOW;

 private:
  void FillPanel();
  void SetEquipVideoMark();
  bool IsRerollOffered() const;
  void DecideLaterButton();
  void Equip();
  void ExitThenClose();
  void AttractLoop();
  void OpenedLoop();
  void HandleRerollVideo(ZQAds::Ads::VideoResult result);
  void HandleEquipVideo(ZQAds::Ads::VideoResult result);
  Engine::Routine RerollAfterDelay();
};

}  // namespace OldCore::XP
