/*
 * Registers a popup template built in code, fills its text with the level a product requires, and
 * closes it with a button sound. Config has to run after the popup is created, since the
 * template's body starts empty.
 */
#include "gameplay/PopUpLevelUnlock.h"

#include "core/audio/AudioSoundList.h"
#include "core/localisation/TextFormat.h"
#include "core/ui/DefaultTemplates.h"
#include "core/umbrella/AudioAccess.h"
#include "core/umbrella/LocalisationAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Button.h"
#include "engine/Templates.h"
#include "gameplay/AudioChannels.h"
#include "gameplay/LocalisationKeys.h"
#include "server/EconomyRecords.h"

using ZQCore::Umbrella;

void PopUpLevelUnlock::RegisterTemplate() {
  Engine::Templates::Register<PopUpLevelUnlock>(PREFAB_NAME, [] {
    ZQCore::DefaultTemplates::PopupFrame frame = ZQCore::DefaultTemplates::BuildPopupFrame("PopUpLevelUnlock", "Locked", "");
    auto* popup = frame.root->AddComponent<PopUpLevelUnlock>();
    // The frame's body text is the one Config later writes to.
    popup->m_levelUnlockText = frame.body;
    ZQCore::DefaultTemplates::AddButton(frame, "ContinueButton", "Continue")
        ->onClick.AddListener({popup, &PopUpLevelUnlock::OnClosePressed});
    return frame.root;
  });
}

void PopUpLevelUnlock::Config(const std::shared_ptr<ZQServer::Requests::Product>& product) {
  // A missing product or missing extra data gives 0, and the text is still written with that
  // number.
  const int requirement = product && product->extraData ? product->extraData->levelUnlockRequirement : 0;
  if (Engine::Text* text = m_levelUnlockText.Get()) {
    // The localised string is the format and the requirement its argument, so translations can
    // place the number where their grammar needs it.
    text->SetText(ZQLocalisation::Localisation::TextFormat::Format(
        Umbrella::Localisation().GetLocalisedString(LocalisationKeys::PopUpLevelUnlock_UnlocksAt), requirement));
  }
}

void PopUpLevelUnlock::OnClosePressed() {
  ZQCore::AudioAccess& audio = Umbrella::Audio();
  // Without a sound list only the sound is skipped; the popup closes either way.
  if (ZQAudio::AudioSoundList* sounds = audio.AudioSoundList()) {
    audio.PlayOneShotSFX(sounds->BUTTON_POSITIVE, 2, AudioChannels::CHANNEL_SFX, 1);
  }
  Close(true);
}
