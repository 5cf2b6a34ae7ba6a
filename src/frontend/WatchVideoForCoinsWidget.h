#pragma once
// The reward-video button for coins: it shows how many coins a video gives and credits them once the
// video has finished, then tells its caller. Offline a press asks for nothing. Main thread.
#include <functional>
#include <string>

#include "core/utils/BaseBehaviour.h"
#include "engine/Graphic.h"
#include "engine/Ref.h"
#include "frontend/RewardVideoRequest.h"

class WatchVideoForCoinsWidget : public ZQCore::Utils::BaseBehaviour {
 public:
  static constexpr const char* REWARD_FOR_COIN = "CUSTOMISE_REWARD_FOR_COIN";
  static constexpr const char* COIN_DESCRIPTION = "VIDEO_REWARD_COIN";
  static constexpr const char* COIN_TEXT_KEY = "PopUpNeedMoreCoins.Coin";

  Engine::Ref<Engine::Text> m_coinAmountText;
  std::string m_analyticLocation;  // not read
  int m_coinsToReward = 0;
  int m_prodCost = 0;            // kept for the caller
  std::string m_prodClientID;    // kept for the caller
  std::function<void()> m_coinsAwardedCallback;

  void Config(std::function<void()> coinsAwarded, int prodCost, std::string prodClientID) {
    m_coinsAwardedCallback = std::move(coinsAwarded);
    m_prodCost = prodCost;
    m_prodClientID = std::move(prodClientID);
  }
  void OnVideoRewardPressed();
  void WatchVideoForCoinReward();
  void WatchVideoForCarCallback(ZQAds::Ads::VideoResult result);
  void RewardCoin();

 protected:
  void Awake() override;

 private:
  RewardVideoRequest m_video;
};
