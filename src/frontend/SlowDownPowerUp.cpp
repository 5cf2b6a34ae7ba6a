#include "frontend/SlowDownPowerUp.h"

#include <utility>

#include "core/localisation/TextFormat.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/LocalisationAccess.h"
#include "core/umbrella/Umbrella.h"
#include "frontend/CoinWidget.h"
#include "gameplay/LocalisationKeys.h"
#include "settings/GameSettings.h"

using ZQCore::Umbrella;

void SlowDownPowerUp::Config(float percentComp, std::function<void()> closeCallback) {
  ZQCore::LocalisationAccess& texts = Umbrella::Localisation();
  if (Engine::Text* percent = m_percentComplete.Get()) {
    percent->SetText(ZQLocalisation::Localisation::TextFormat::Format(
        texts.GetLocalisedString(LocalisationKeys::SlowDownPopUp_Percentage), CoinWidget::FormatFloat(percentComp)));
  }
  const auto settings = Umbrella::GameSettings().GetGameSettings();
  const auto gameOver = settings ? settings->gameOverSettings : nullptr;
  if (Engine::Text* title = m_title.Get()) title->SetText(gameOver ? texts.GetLocalisedString(gameOver->slowDownPowerUpTitle) : "");
  if (Engine::Text* body = m_body.Get()) body->SetText(gameOver ? texts.GetLocalisedString(gameOver->slowDownPowerUpBodyDesc) : "");
  m_closeCallback = std::move(closeCallback);
}
