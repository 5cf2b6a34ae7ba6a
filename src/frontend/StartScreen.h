#pragma once
// The home screen between races: the car carousel with its play and unlock buttons, the coin
// balance, the level number, the customise and settings buttons and the ambient cross-promotion.
// Its play flow hands the selected car to the race once the "Open" animation has ended. Callbacks
// handed to popups and animations hold the screen's handle. Main thread.
#include <memory>
#include <string>
#include <vector>

#include "core/ui/PopUpBase.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "frontend/CoinWidget.h"
#include "frontend/Screen.h"

namespace Engine {
class Button;
class Image;
class Text;
}  // namespace Engine
namespace ZQCore {
class UIAnimator;
}
namespace ZQServer::Requests {
class Product;
}

class CarSelectWidget;
class InventoryItemAccessor;

class StartScreen : public UI::Screen {
 public:
  static constexpr const char* CROSS_PROMOLOCATION = "home_screen";
  static constexpr const char* CROSS_PROMOLOCATION_FEATURE = "home_screen_feature";
  static constexpr const char* MISSION_REWARD_DESC = "mission reward";
  static constexpr const char* SFX_CONFIRM = "AUDIO_SFX_CONFIRM";
  static constexpr float TIME_DELAY_FOR_MISSION_COINS = 1.5f;
  static constexpr const char* ANIM_DEFAULT = "Default";
  static constexpr const char* ANIM_OPEN = "Open";
  static constexpr const char* ANIM_CARUNLOCKED = "CarUnlocked";
  static constexpr const char* SPECIAL_OFFER_LOCATION = "location_home_screen";
  static constexpr const char* SETTINGS_POPUP = "Prefabs/Popups/PopUpSettings";

  Engine::Ref<Engine::GameObject> m_crossPromoAmbientContainer;
  std::string m_crossPromoAmbientModel;
  Engine::Ref<Engine::GameObject> m_crossPromoFeatureContainer;
  std::string m_crossPromoFeatureModel;
  Engine::Ref<Engine::GameObject> m_coinWidgetContainer;
  Engine::Ref<Engine::Text> m_startScreenLevelNumber;
  std::string m_coinWidgetModel;
  Engine::Ref<CarSelectWidget> m_carSelectWidget;
  std::vector<Engine::Ref<Engine::Image>> m_backgroundBlockImages;
  Engine::Ref<Engine::GameObject> m_customiseButton;
  Engine::Ref<ZQCore::UIAnimator> m_animator;
  Engine::Ref<Engine::Button> m_playButton;  // the carousel's play button, for the autopilot

  void OnPlayPressed();
  void OnCustomisePressed();
  void OnSettingsPressed();
  void AutoScrollToProduct(std::shared_ptr<ZQServer::Requests::Product> product);
  const std::shared_ptr<ZQServer::Requests::Product>& GetAutoScrollProduct() const { return m_autoScrollProduct; }
  void PlayCarUnlockedAnimation();
  Engine::GameObject* CreateGameCar();
  void RefreshCarWidgetVisuals();
  void GenerateCoinWidget();
  void GenerateCrossPromotion();
  void GenerateLevelDisplay();
  void ConfigureBackgroundImagesToTheme();

  void HandleMissionRewarded(int amount);
  void HandleItemEquipped(InventoryItemAccessor* item);
  void HandleRefresh();

  CoinWidget* coinWidget() const { return m_coinWidget.Get(); }
  bool playing() const { return m_playing; }

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  static Engine::Routine MissionReward(Engine::Ref<StartScreen> self, int amount);
  void FinishFromOpen();
  void OnNewCarPopUpClosed();

  Engine::Ref<CoinWidget> m_coinWidget;
  std::shared_ptr<ZQServer::Requests::Product> m_autoScrollProduct;
  bool m_playing = false;
};

// Tells the player a car was won; the carousel turns to it once this closes.
class NewCarUnlockPopUp : public ZQCore::PopUpBase {
 public:
  static constexpr const char* TEMPLATE_PATH = "Prefabs/Popups/PopUpNewCarUnlocked";

  void ClosePopUp() { Close(true); }
};
