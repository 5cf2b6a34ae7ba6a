/*
 * Awake works out the reward and shows it. A press then goes through the video request, whose
 * result comes back to the callback that credits the coins. The text and the award both take their
 * number from m_coinsToReward.
 */
#include "frontend/WatchVideoForCoinsWidget.h"

#include "ads/VideoResultPopups.h"
#include "core/localisation/TextFormat.h"
#include "core/services/IGameSettingsManager.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/LocalisationAccess.h"
#include "core/umbrella/Umbrella.h"
#include "frontend/SwervixProducts.h"
#include "settings/GameSettings.h"
#include "settings/SwervixSettingsRecords.h"

void WatchVideoForCoinsWidget::Awake() {
  const auto settings = ZQCore::Umbrella::GameSettings().GetGameSettings();
  const int given = settings && settings->customiseScreenGameSettings
                        ? settings->customiseScreenGameSettings->coinsGivenForRewardAd
                        : 0;
  // A missing settings record gives 0, which still passes through GetCoinsToAward, so that
  // function has the last word on the amount.
  m_coinsToReward = SwervixProducts::GetCoinsToAward(given);
  // Without a localisation service the key itself becomes the format text.
  const std::string text = ZQCore::Umbrella::IsRegistered(ZQCore::Umbrella::Entry::Localisation)
                               ? ZQCore::Umbrella::Localisation().GetLocalisedString(COIN_TEXT_KEY)
                               : std::string(COIN_TEXT_KEY);
  if (Engine::Text* amount = m_coinAmountText.Get())
    amount->SetText(ZQLocalisation::Localisation::TextFormat::Format(text, m_coinsToReward));
}

void WatchVideoForCoinsWidget::OnVideoRewardPressed() {
  RewardVideoRequest::PlayOneShot(&ZQAudio::AudioSoundList::ButtonPositive);
  WatchVideoForCoinReward();
}

void WatchVideoForCoinsWidget::WatchVideoForCoinReward() {
  // The pending check comes first, so a press during a running request neither asks for another
  // video nor opens the offline popup.
  if (m_video.pending() || RewardVideoRequest::ShowOfflinePopup()) return;
  m_video.Show(*this, REWARD_FOR_COIN, &WatchVideoForCoinsWidget::WatchVideoForCarCallback);
}

void WatchVideoForCoinsWidget::WatchVideoForCarCallback(ZQAds::Ads::VideoResult result) {
  if (ZQAds::Ads::VideoResultPopups::Show(result)) RewardCoin();
}

void WatchVideoForCoinsWidget::RewardCoin() {
  // The award call comes before the callback, so the caller is told after it.
  SwervixProducts::AwardCoins(m_coinsToReward, COIN_DESCRIPTION, false);
  if (m_coinsAwardedCallback) m_coinsAwardedCallback();
}
