/*
 * Fills the offer's texts and carries each press to its outcome. A video press goes through the
 * shared request object m_video, and its result returns to WatchVideoForCarCallback, which alone
 * leads on to the reward. The no-thanks path skips all that and runs the callback stored by
 * Config.
 */
#include "frontend/SlowDownPowerUp.h"

#include <utility>

#include "ads/VideoResultPopups.h"
#include "core/audio/AudioSoundList.h"
#include "core/localisation/TextFormat.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/LocalisationAccess.h"
#include "core/umbrella/Umbrella.h"
#include "frontend/CoinWidget.h"
#include "gameplay/GameBuckets.h"
#include "gameplay/GameEvents.h"
#include "gameplay/LocalisationKeys.h"
#include "settings/GameSettings.h"

using ZQCore::Umbrella;

void SlowDownPowerUp::Config(float percentComp, std::function<void()> closeCallback) {
  ZQCore::LocalisationAccess& texts = Umbrella::Localisation();
  if (Engine::Text* percent = m_percentComplete.Get()) {
    percent->SetText(ZQLocalisation::Localisation::TextFormat::Format(
        texts.GetLocalisedString(LocalisationKeys::SlowDownPopUp_Percentage), CoinWidget::FormatFloat(percentComp)));
  }
  // Without settings or a game-over section both texts are set to empty, so wording from an
  // earlier Config call cannot linger.
  const auto settings = Umbrella::GameSettings().GetGameSettings();
  const auto gameOver = settings ? settings->gameOverSettings : nullptr;
  if (Engine::Text* title = m_title.Get()) title->SetText(gameOver ? texts.GetLocalisedString(gameOver->slowDownPowerUpTitle) : "");
  if (Engine::Text* body = m_body.Get()) body->SetText(gameOver ? texts.GetLocalisedString(gameOver->slowDownPowerUpBodyDesc) : "");
  m_closeCallback = std::move(closeCallback);
}

void SlowDownPowerUp::OnVideoButtonPressed() {
  RewardVideoRequest::PlayOneShot(&ZQAudio::AudioSoundList::ButtonPositive);
  WatchVideoForPowerUpPressed();
}

void SlowDownPowerUp::WatchVideoForPowerUpPressed() {
  // The pending test comes first, so a second press during a request neither asks again nor raises
  // the offline popup.
  if (m_video.pending() || RewardVideoRequest::ShowOfflinePopup()) return;
  m_video.Show(*this, REWARD_FOR_SLOW_DOWN, &SlowDownPowerUp::WatchVideoForCarCallback);
}

void SlowDownPowerUp::WatchVideoForCarCallback(ZQAds::Ads::VideoResult result) {
  // Show returns whether the result earns the reward; otherwise the offer stays up.
  if (ZQAds::Ads::VideoResultPopups::Show(result)) RewardSlowDown();
}

void SlowDownPowerUp::RewardSlowDown() {
  // The flag is set before the event goes out, so a listener that reads it already finds it on.
  Umbrella::Core().SetBool(BucketProgress::SLOW_DOWN_POWER_UP_ACTIVE, true);
  gameObject()->SetActive(false);
  GameEvents::SendSlowDownActive();
}

void SlowDownPowerUp::OnNoThanksPressed() {
  RewardVideoRequest::PlayOneShot(&ZQAudio::AudioSoundList::AUDIO_SFX_NOT_NOW);
  gameObject()->SetActive(false);
  // Calling an empty std::function throws, hence the test.
  if (m_closeCallback) m_closeCallback();
}
