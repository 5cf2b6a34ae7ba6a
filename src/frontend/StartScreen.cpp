/*
 * Runs the home screen from waking to the hand-over into a race. Awake builds the coin widget and
 * subscribes to reward, equip and refresh events; Start adds the promotions and the level text,
 * and OnDestroy undoes the subscriptions. A play press sets m_playing, runs the opening animation
 * and ends in FinishFromOpen, which makes the car before it replaces the screen. Popups,
 * animations and the reward routine can outlast the screen, so they look it up through a handle
 * when they resume.
 */
#include "frontend/StartScreen.h"

#include "core/audio/AudioSoundList.h"
#include "core/events/OldUIEvents.h"
#include "core/localisation/TextFormat.h"
#include "core/services/IUseStatsManager.h"
#include "core/ui/PopUpSettings.h"
#include "core/ui/UIAnimator.h"
#include "core/umbrella/AdsAccess.h"
#include "core/umbrella/AudioAccess.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/CrossPromotionAccess.h"
#include "core/umbrella/LocalisationAccess.h"
#include "core/umbrella/MarketAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Graphic.h"
#include "engine/Log.h"
#include "engine/Templates.h"
#include "frontend/CarSelectWidget.h"
#include "frontend/CoinWidget.h"
#include "frontend/MissionEvents.h"
#include "frontend/SwervixProducts.h"
#include "frontend/SwervixScreenManager.h"
#include "frontend/SwervixThemeUtils.h"
#include "gameplay/Arena.h"
#include "gameplay/AudioChannels.h"
#include "gameplay/Car.h"
#include "gameplay/GameController.h"
#include "gameplay/GameEvents.h"
#include "gameplay/LevelManager.h"

namespace {

using ZQCore::Umbrella;

// Takes a pointer to a member instead of a clip, so callers can name a sound before the sound list
// is known to exist. With no audio service or no list the call does nothing.
void PlaySfx(ZQAudio::AudioSoundList::ClipRef ZQAudio::AudioSoundList::*clip) {
  if (!Umbrella::IsRegistered(Umbrella::Entry::Audio)) return;
  ZQCore::AudioAccess& audio = Umbrella::Audio();
  if (ZQAudio::AudioSoundList* sounds = audio.AudioSoundList()) {
    audio.PlayOneShotSFX(sounds->*clip, 1.0f, AudioChannels::CHANNEL_SFX, 1.0f);
  }
}

}  // namespace

void StartScreen::Awake() {
  GenerateCoinWidget();
  // These subscriptions are keyed by `this`. Each one added here needs its Remove in OnDestroy, or
  // the event would keep calling a destroyed screen.
  MissionEvents::MissionRewarded.Add(this, &StartScreen::HandleMissionRewarded);
  OldCore::UIEvents::ItemEquipped.Add(this, &StartScreen::HandleItemEquipped);
  GameEvents::RefreshInventoryItems.Add(this, &StartScreen::HandleRefresh);
  Umbrella::Ads().SetBannerAdsEnabled(true);
  ConfigureBackgroundImagesToTheme();
  SwervixThemeUtils* themes = SwervixThemeUtils::Instance();
  if (Engine::GameObject* customise = m_customiseButton.Get()) {
    // The button is hidden only when the theme helper exists and equips themes by itself; with no
    // helper it is shown.
    customise->SetActive(!(themes && themes->ShouldAutoEquipThemes()));
  }
}

void StartScreen::Start() {
  if (Umbrella::IsRegistered(Umbrella::Entry::CrossPromotion)) {
    Umbrella::CrossPromotion().TryShowCrossPromotionBootInterstitial();
  }
  GenerateCrossPromotion();
  GenerateLevelDisplay();
  if (Umbrella::IsRegistered(Umbrella::Entry::Market)) {
    Umbrella::Market().TryToShowSpecialOfferAtLocation(SPECIAL_OFFER_LOCATION, false);
  }
  if (LevelManager* levels = LevelManager::Instance()) levels->TryUnlockNextTheme();
}

void StartScreen::OnEnable() {
  // A mission reward stopped by a deactivation would otherwise leave the balance frozen.
  if (CoinWidget* widget = m_coinWidget.Get()) widget->TryUpdateVisuals();
}

void StartScreen::OnDestroy() {
  MissionEvents::MissionRewarded.Remove(this);
  OldCore::UIEvents::ItemEquipped.Remove(this);
  GameEvents::RefreshInventoryItems.Remove(this);
  Screen::OnDestroy();
}

void StartScreen::GenerateCoinWidget() {
  Engine::GameObject* container = m_coinWidgetContainer.Get();
  if (!container || m_coinWidgetModel.empty()) return;
  Engine::GameObject* object = Engine::Templates::Instantiate(m_coinWidgetModel, container->transform());
  // A failed build leaves this handle empty, and the reward routine and OnEnable then skip the
  // display.
  m_coinWidget = object ? object->GetComponent<CoinWidget>() : nullptr;
  if (CoinWidget* widget = m_coinWidget.Get()) widget->Config(CoinWidget::BehaviourType::START_SCREEN, true);
}

void StartScreen::GenerateCrossPromotion() {
  Engine::GameObject* container = m_crossPromoAmbientContainer.Get();
  if (!container || m_crossPromoAmbientModel.empty()) return;
  Engine::GameObject* ambient = Engine::Templates::Instantiate(m_crossPromoAmbientModel, container->transform());
  if (ambient && Umbrella::IsRegistered(Umbrella::Entry::CrossPromotion)) {
    Umbrella::CrossPromotion().TryShowCrossPromotionAmbient(ambient->transform());
  }
}

void StartScreen::GenerateLevelDisplay() {
  Engine::Text* text = m_startScreenLevelNumber.Get();
  LevelManager* levels = LevelManager::Instance();
  if (!text || !levels || !Umbrella::IsRegistered(Umbrella::Entry::Localisation)) return;
  // Levels count from zero inside the game, so level 0 is shown as 1.
  text->SetText(ZQLocalisation::Localisation::TextFormat::Format(
      Umbrella::Localisation().GetLocalisedString("Generic.Level"), levels->GetCurrentLevel() + 1));
}

void StartScreen::ConfigureBackgroundImagesToTheme() {
  SwervixThemeUtils* themes = SwervixThemeUtils::Instance();
  const auto theme = themes ? themes->GetCurrentlyEquippedTheme() : nullptr;
  // With no theme equipped the images keep the colours they already have.
  if (!theme) return;
  for (const auto& ref : m_backgroundBlockImages) {
    if (Engine::Image* image = ref.Get()) image->SetColor(theme->startScreenBackgroundColour);
  }
}

void StartScreen::OnPlayPressed() {
  // Set before the animation starts, so a second press during it cannot make a second car. It is
  // cleared only when no race car could be made.
  if (m_playing) {
    Engine::Log::Warning("StartScreen: play pressed while a play is under way; ignored");
    return;
  }
  m_playing = true;
  PlaySfx(&ZQAudio::AudioSoundList::DOORS_OPEN);
  PlaySfx(&ZQAudio::AudioSoundList::MENU_SELECT);
  const Engine::Ref<StartScreen> self(this);
  ZQCore::UIAnimator* animator = m_animator.Get();
  // A missing animator and a refused animation both give false here, and both take the direct path
  // below.
  const bool accepted = animator && animator->PlayAnimation(ANIM_OPEN, [self] {
    if (StartScreen* screen = self.Get()) screen->FinishFromOpen();
  });
  if (!accepted) {
    // Without the animation the race would never start.
    Engine::Log::Warning("StartScreen: no \"Open\" animation to play; the race starts at once");
    FinishFromOpen();
  }
}

// Reached from the end of the animation or straight from OnPlayPressed. The car comes first
// because it is the one step that can fail: until it exists nothing else has changed, and the
// screen can simply accept another press.
void StartScreen::FinishFromOpen() {
  PlaySfx(&ZQAudio::AudioSoundList::CAR_JUMPS_DOWN_TO_TRACK);
  Engine::GameObject* raceCar = CreateGameCar();
  Car* car = raceCar ? raceCar->GetComponent<Car>() : nullptr;
  if (!car) {
    Engine::Log::Warning("StartScreen: no race car; the start screen stays");
    // An object without a Car component is destroyed so that it does not stay behind in the scene.
    if (raceCar) Engine::Object::Destroy(raceCar);
    m_playing = false;
    return;
  }
  car->LeapDownToStartLine();
  // The carousel belongs to this screen, so the car has to be taken from it before the screen is
  // replaced.
  SwervixScreenManager::ReplaceScreen(SwervixScreenManager::Screen::GAME_SCREEN, false);
  if (Arena* arena = Arena::Instance()) arena->StartNewGame();
  if (GameController* game = GameController::m_instance.Get()) game->Reset();
  if (auto* stats = Umbrella::Core().GetUseStats()) stats->RecordANewPlay();
}

// May return null, when there is neither a filled carousel nor an equipped car; FinishFromOpen
// handles that.
Engine::GameObject* StartScreen::CreateGameCar() {
  CarSelectWidget* carousel = m_carSelectWidget.Get();
  if (carousel && !carousel->cells().empty()) return carousel->CreateGameCar();
  // No catalogue, no cells: the equipped car races, as it did before the carousel filled.
  Engine::Log::Warning("StartScreen: the carousel has no cars; the equipped car races");
  SwervixThemeUtils* themes = SwervixThemeUtils::Instance();
  const auto equipped = themes ? themes->GetCurrentlyEquippedCar() : nullptr;
  return equipped ? Engine::Templates::Instantiate(equipped->carGO) : nullptr;
}

void StartScreen::RefreshCarWidgetVisuals() {
  if (CarSelectWidget* carousel = m_carSelectWidget.Get()) carousel->RefreshVisuals();
}

void StartScreen::PlayCarUnlockedAnimation() {
  if (ZQCore::UIAnimator* animator = m_animator.Get()) animator->PlayAnimation(ANIM_CARUNLOCKED);
}

void StartScreen::OnCustomisePressed() {
  PlaySfx(&ZQAudio::AudioSoundList::AUDIO_SFX_CONFIRM);
  SwervixScreenManager::PushScreen(SwervixScreenManager::Screen::CUSTOMISATION_SCREEN, false);
}

void StartScreen::OnSettingsPressed() {
  PlaySfx(&ZQAudio::AudioSoundList::AUDIO_SFX_CONFIRM);
  ZQCore::PopUpBase::ShowPopup<ZQCore::PopUpBase>(SETTINGS_POPUP, nullptr);
}

void StartScreen::AutoScrollToProduct(std::shared_ptr<ZQServer::Requests::Product> product) {
  // Stored before the popup opens, because OnNewCarPopUpClosed reads it. It is not cleared
  // afterwards, so GetAutoScrollProduct still returns it once the scroll has been asked for.
  m_autoScrollProduct = std::move(product);
  const Engine::Ref<StartScreen> self(this);
  ZQCore::PopUpBase::ShowPopup<NewCarUnlockPopUp>(NewCarUnlockPopUp::TEMPLATE_PATH, [self] {
    if (StartScreen* screen = self.Get()) screen->OnNewCarPopUpClosed();
  });
}

void StartScreen::OnNewCarPopUpClosed() {
  CarSelectWidget* carousel = m_carSelectWidget.Get();
  if (m_autoScrollProduct && carousel) carousel->AutoScrollToProduct(m_autoScrollProduct);
}

void StartScreen::HandleMissionRewarded(int amount) { StartRoutine(MissionReward(Engine::Ref<StartScreen>(this), amount)); }

Engine::Routine StartScreen::MissionReward(Engine::Ref<StartScreen> self, int amount) {
  co_await Engine::NextFrame();
  StartScreen* screen = self.Get();
  if (!screen) co_return;
  // Must come before the award, or the new balance could show at once instead of after the delay.
  if (CoinWidget* widget = screen->m_coinWidget.Get()) widget->DisableUpdateVisuals();
  SwervixProducts::AwardCoins(SwervixProducts::GetCoinsToAward(amount), MISSION_REWARD_DESC, false);
  co_await Engine::WaitSeconds(TIME_DELAY_FOR_MISSION_COINS);
  // Looked up again because the screen may have been destroyed during the wait. The coins were
  // awarded before it, so only the display update is lost then.
  screen = self.Get();
  if (CoinWidget* widget = screen ? screen->m_coinWidget.Get() : nullptr) widget->TryUpdateVisuals();
}

// The theme is applied again whatever was equipped, so the item itself is not needed.
void StartScreen::HandleItemEquipped(InventoryItemAccessor* /*item*/) { ConfigureBackgroundImagesToTheme(); }

void StartScreen::HandleRefresh() { RefreshCarWidgetVisuals(); }
