#pragma once
// The start screen's call-to-action bar under the carousel: the play button for an owned car, up to
// two unlock buttons (rewarded videos, coins) for a locked one, or the notice that the next car comes
// with a later level. Callbacks handed to the market and the ads hold the bar's handle. Main thread.
#include <memory>
#include <optional>

#include "ads/VideoResult.h"
#include "economy/PurchaseResult.h"
#include "engine/Callback.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "frontend/CarSelectCell.h"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

class CarSelectWidget;
class StartScreen;
class StartScreenPurchaseButtons;

class CTAButtons : public Engine::Component {
 public:
  enum class ButtonDef : int32_t { COINS = 0, VIDEO = 1, HIDDEN = 2, NUM = 3 };
  using CellData = CarSelectCell::CellData;
  using Product = std::shared_ptr<ZQServer::Requests::Product>;

  static constexpr const char* REWARD_FOR_CAR = "START_REWARD_FOR_CAR";
  static constexpr const char* NEED_MORE_COINS_POPUP = "Prefabs/Popups/PopUpNeedMoreCoins";

  Engine::Ref<StartScreen> m_startScreen;
  Engine::Ref<StartScreenPurchaseButtons> m_leftButton;
  Engine::Ref<StartScreenPurchaseButtons> m_rightButton;
  Engine::Ref<Engine::GameObject> m_playButton;
  Engine::Ref<Engine::GameObject> m_unlockCarInXLevels;
  Engine::Ref<CarSelectWidget> m_carSelectWidget;

  void OnSelectionChanged(std::optional<CellData> data);
  // The first unlock kind the product offers other than `toExclude`, which becomes the result.
  static ButtonDef GetUnlockType(const ZQServer::Requests::Product& product, ButtonDef& toExclude);
  void ButtonPressCallback(ButtonDef def);
  void TryPurchase(ButtonDef def);
  void PurchaseCallback(Product product, ZQMarket::PurchaseResult result);
  void WatchVideoForCarButtonPressed();
  void WatchVideoForCarCallback(ZQAds::Ads::VideoResult result);
  void TryRewardCar();
  void OnStartPressed();
  void HandleRefresh() { OnSelectionChanged(m_data); }

  const std::optional<CellData>& data() const { return m_data; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Refresh();

  std::optional<CellData> m_data;
};

// One unlock button of the bar: a video count or a coin price, and the press handed back as its kind.
class StartScreenPurchaseButtons : public Engine::Component {
 public:
  using ButtonDef = CTAButtons::ButtonDef;
  using CellData = CarSelectCell::CellData;

  Engine::Ref<Engine::Image> m_videoIcon;
  Engine::Ref<Engine::Image> m_coinIcon;
  Engine::Ref<Engine::Text> m_costText;

  void Config(std::optional<CellData> data, ButtonDef def, Engine::Callback<ButtonDef> callback);
  void SetVisualState(ButtonDef def);
  void OnButtonPressed();

  ButtonDef buttonDef() const { return m_buttonDef; }

 private:
  Engine::Callback<ButtonDef> m_buttonPressedCallback;
  std::optional<CellData> m_data;
  ButtonDef m_buttonDef = ButtonDef::NUM;
};
