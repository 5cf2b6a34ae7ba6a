/*
 * Fills the loading text with the localised string for LOADING_KEY, if the text element is there.
 */
#include "core/loading/ZQLoadScreen.h"

#include "core/umbrella/LocalisationAccess.h"
#include "core/umbrella/Umbrella.h"

namespace ZQGameCore::LoadGame {

void ZQLoadScreen::Start() {
  if (Engine::Text* text = m_loadingText.Get()) {
    text->SetText(ZQCore::Umbrella::Localisation().GetLocalisedString(LOADING_KEY));
  }
}

}  // namespace ZQGameCore::LoadGame
