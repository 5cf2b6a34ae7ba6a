/*
 * Builds and runs the panel shown after a win, together with the notice about the next car. Config
 * credits the coins, Start picks the intro, and named events inside that intro refresh the coin
 * balance and switch the bonus text. PlayOutro leads to OutroFinished, which destroys the panel
 * and passes the car granted by the notice, if there is one, to the close callback. Register has
 * to run before the animation events can find their methods by name.
 */
#include "gameplay/GameOverStats.h"

#include <utility>

#include "core/localisation/TextFormat.h"
#include "core/umbrella/LocalisationAccess.h"
#include "core/umbrella/MarketAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Animation.h"
#include "engine/NamedOperations.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "frontend/CoinWidget.h"
#include "frontend/InventoryItemThemeManager.h"
#include "frontend/SwervixProducts.h"
#include "frontend/SwervixThemeUtils.h"
#include "gameplay/LevelManager.h"
#include "gameplay/LocalisationKeys.h"
#include "server/EconomyRecords.h"

using ZQCore::Umbrella;
using ZQLocalisation::Localisation::TextFormat;

namespace {

constexpr float INTRO_SECONDS = 1.5f;
constexpr float REFRESH_AT = 0.5f;       // the balance counts up from here
constexpr float DOUBLE_AMOUNT_AT = 1.0f;  // the bonus shows doubled from here
constexpr float OUTRO_SECONDS = 0.5f;
constexpr const char* IDLE_STATE = "Idle";

// Without the theme utilities this is false, which hides the notice and selects the intros without
// a car.
bool AutoUnlockCars() {
  const SwervixThemeUtils* themes = SwervixThemeUtils::Instance();
  return themes && themes->IsAutoUnlockCars();
}

// Parents without keeping the world position, so the anchored position counts from the parent.
// Raycasts are off so that the label does not catch presses meant for what lies behind it.
Engine::Text* AddText(Engine::GameObject* parent, const char* name, Engine::Vector2 position) {
  Engine::GameObject* object = Engine::GameObject::Create(name);
  object->transform()->SetParent(parent->transform(), false);
  auto* text = object->AddComponent<Engine::Text>();
  text->SetFontSize(56);
  text->SetRaycastTarget(false);
  auto* rect = object->AddComponent<Engine::RectTransform>();
  rect->SetAnchoredPosition(position);
  rect->SetSizeDelta({700, 80});
  return text;
}

}  // namespace

// ---- the car-unlock notice ----

void CarUnlockInXLevels::Awake() { m_isActive = AutoUnlockCars(); }

// Finds the next car and either grants it or shows the distance to it. Without automatic unlocking
// or without a car the notice hides itself, and m_levelsToGo stays empty.
void CarUnlockInXLevels::Start() {
  gameObject()->SetActive(m_isActive);
  if (!m_isActive) return;
  SwervixThemeUtils* themes = SwervixThemeUtils::Instance();
  Product car;
  // The car comes back through the first argument; if it is still null afterwards, there is
  // nothing to announce.
  if (themes) themes->IsSpecialStage(car, 0);
  if (!car) {
    gameObject()->SetActive(false);
    return;
  }
  const LevelManager* levels = LevelManager::Instance();
  const int level = levels ? levels->GetCurrentLevel() : 0;
  const int requirement = car->extraData ? car->extraData->levelUnlockRequirement : 0;
  Engine::Text* text = m_unlockText.Get();
  // With a requirement of 12, level 9 and offset 0 this gives 3. At level 12 it gives 0, and the
  // branch below grants the car.
  m_levelsToGo = requirement - level - m_levelOffset;
  if (level + m_levelOffset == requirement) {
    if (m_giveItem) {
      if (ZQCore::LegacyAccess* inventory = InventoryItemThemeManager::MarketInventory()) {
        if (const auto item = inventory->GetInventoryItemWithClientID(car->clientID)) inventory->DoInventoryTransaction(item, 1);
      }
      // Remembered even when the inventory or its item is missing, since the close callback uses
      // it only as the car to scroll to.
      m_nextProductToGive = car;
    }
    if (text) text->SetText(TextFormat::Format(Umbrella::Localisation().GetLocalisedString(LocalisationKeys::GameOverStats_Congrats)));
    return;
  }
  if (text) {
    text->SetText(TextFormat::Format(Umbrella::Localisation().GetLocalisedString(LocalisationKeys::GameOverStats_UnlockXLevels),
                                     requirement - level));
  }
}

// ---- the stats panel ----

void GameOverStats::Register() {
  // These strings must match the event names used in Build, because the animator finds the methods
  // by name.
  Engine::NamedOperations::Register<GameOverStats>("AllowCoinWidgetToRefresh", &GameOverStats::AllowCoinWidgetToRefresh);
  Engine::NamedOperations::Register<GameOverStats>("ShowDoubleAmount", &GameOverStats::ShowDoubleAmount);
}

// Assembles the whole panel in code and wires its references at the end. Object names and state
// names are shared with the animator set-up, so a renamed state has to change in each place that
// uses it.
Engine::GameObject* GameOverStats::Build() {
  Engine::GameObject* root = Engine::GameObject::Create("GameOverStats");
  root->AddComponent<Engine::RectTransform>()->SetSizeDelta({800, 600});
  Engine::GameObject* collected = Engine::GameObject::Create("CollectedCoins");
  collected->transform()->SetParent(root->transform(), false);
  collected->SetActive(false);  // pickups are credited on the track
  Engine::GameObject* bonus = Engine::GameObject::Create("BonusCoins");
  bonus->transform()->SetParent(root->transform(), false);
  Engine::Text* bonusLabel = AddText(bonus, "LevelBonusText", {-150, 100});
  bonusLabel->SetText("Level bonus");
  Engine::Text* bonusValue = AddText(bonus, "LevelBonusValueText", {200, 100});
  Engine::GameObject* notice = Engine::GameObject::Create("CarUnlockInXLevels");
  notice->transform()->SetParent(root->transform(), false);
  Engine::Text* unlockText = AddText(notice, "UnlockText", {0, -100});
  auto* unlock = notice->AddComponent<CarUnlockInXLevels>();
  unlock->m_unlockText = unlockText;
  unlock->m_levelOffset = 0;
  unlock->m_giveItem = true;

  // The fall leaves the time scale near 0: the panel runs in real time.
  auto* animator = root->AddComponent<Engine::Animator>();
  animator->SetUpdateMode(Engine::AnimatorUpdateMode::UnscaledTime);
  // Zero length and no events, so the balance cannot refresh before Start has chosen an intro.
  animator->AddState(IDLE_STATE, 0);  // the entry, until the chosen intro takes effect
  for (const char* intro : {ANIM_GAMEOVERSTATSINTRO, ANIM_GAMEOVERSTATSINTROCARUNLOCKED}) {
    animator->AddState(intro, INTRO_SECONDS).Event(REFRESH_AT, "AllowCoinWidgetToRefresh");
  }
  // Only the double-coin intros carry the second event: the balance starts at 0.5 s, and the bonus
  // text changes at 1.0 s of 1.5 s.
  for (const char* intro : {ANIM_GAMEOVERSTATSINTRODOUBLECOIN, ANIM_GAMEOVERSTATSDOUBLECOININTROCARUNLOCKED}) {
    animator->AddState(intro, INTRO_SECONDS)
        .Event(REFRESH_AT, "AllowCoinWidgetToRefresh")
        .Event(DOUBLE_AMOUNT_AT, "ShowDoubleAmount");
  }
  // The empty path targets the root itself, whose vertical scale eases from 1 to 0 over half a
  // second, folding the panel shut.
  animator->AddState(ANIM_OUTRO, OUTRO_SECONDS).Curve("", Engine::AnimatedProperty::LocalScaleY,
                                                      Engine::AnimationCurve::EaseInOut(0, 1, OUTRO_SECONDS, 0));
  auto* ui = root->AddComponent<ZQCore::UIAnimator>();
  // The animator states also have to be made known to the UIAnimator, through which this class
  // plays them. The idle state is left out because it is never requested by name.
  for (const char* state : {ANIM_GAMEOVERSTATSINTRO, ANIM_GAMEOVERSTATSINTRODOUBLECOIN, ANIM_GAMEOVERSTATSINTROCARUNLOCKED,
                            ANIM_GAMEOVERSTATSDOUBLECOININTROCARUNLOCKED, ANIM_OUTRO}) {
    ui->AddState(state);
  }
  auto* stats = root->AddComponent<GameOverStats>();
  stats->m_levelBonusText = bonusLabel;
  stats->m_levelBonusValueText = bonusValue;
  stats->m_collectedCoinsRoot = collected;
  stats->m_bonusCoinsRoot = bonus;
  stats->m_anim = ui;
  stats->m_carUnlockAfterX = unlock;
  return root;
}

// Call once per panel, since each call credits coins again. The text first shows the plain bonus;
// ShowDoubleAmount may replace it later.
void GameOverStats::Config(int coinsCollectedThisLevel, int levelCompleteBonus, CloseCallback closeCallback,
                           CoinWidget* coinWidget) {
  if (Engine::Text* value = m_levelBonusValueText.Get()) value->SetText(std::to_string(levelCompleteBonus));
  m_closeCallback = std::move(closeCallback);
  m_coinsToGiveLevelComplete = levelCompleteBonus;
  // This field takes the coins collected on the track; the completion bonus is in the field above.
  m_coinsToGiveLevelBonus = coinsCollectedThisLevel;
  // Both amounts go out as one award. The game-over screen passes 0 for collected coins, so there
  // the award consists of the completion bonus alone.
  SwervixProducts::AwardCoins(coinsCollectedThisLevel + levelCompleteBonus, COIN_DESCRIPTION, true);
  m_coinWidget = coinWidget;
  if (Engine::GameObject* row = m_bonusCoinsRoot.Get()) row->SetActive(false);
  // The row is switched off now and on again one frame later.
  StartRoutine(ShowBonusRowNextFrame());
}

Engine::Routine GameOverStats::ShowBonusRowNextFrame() {
  co_await Engine::NextFrame();
  if (Engine::GameObject* row = m_bonusCoinsRoot.Get()) row->SetActive(true);
}

void GameOverStats::Start() {
  if (m_outroRequested) return;  // closed before its first frame: the intro would replace the outro
  const bool doubled = SwervixProducts::HasDoubleCoins();
  const bool cars = AutoUnlockCars();
  // The two flags give four cases; for example, double coins without automatic car unlocking plays
  // the double-coin intro.
  const char* intro = doubled && cars ? ANIM_GAMEOVERSTATSDOUBLECOININTROCARUNLOCKED
                      : doubled       ? ANIM_GAMEOVERSTATSINTRODOUBLECOIN
                      : cars          ? ANIM_GAMEOVERSTATSINTROCARUNLOCKED
                                      : ANIM_GAMEOVERSTATSINTRO;
  if (ZQCore::UIAnimator* anim = m_anim.Get()) anim->PlayAnimation(intro);
}

// Called by the intro event, not by Config, so that the balance starts to move only once the panel
// is visible.
void GameOverStats::AllowCoinWidgetToRefresh() {
  if (CoinWidget* widget = m_coinWidget.Get()) widget->TryUpdateVisuals();
}

void GameOverStats::ShowDoubleAmount() {
  if (Engine::Text* value = m_levelBonusValueText.Get()) {
    // Changes the text only; the coins were already credited in Config.
    value->SetText(std::to_string(SwervixProducts::GetCoinsToAward(m_coinsToGiveLevelComplete)));
  }
}

void GameOverStats::PlayOutro() {
  // Set before anything plays, so that a Start that comes later leaves the outro alone.
  m_outroRequested = true;
  ZQCore::UIAnimator* anim = m_anim.Get();
  // The callback holds a handle rather than a bare pointer, so it does nothing if the panel is
  // gone when the animation ends.
  if (!anim || !anim->PlayAnimation(ANIM_OUTRO, [handle = Engine::Ref<GameOverStats>(this)] {
        if (GameOverStats* stats = handle.Get()) stats->OutroFinished();
      })) {
    OutroFinished();  // without its animation the panel still hands on
  }
}

// Takes everything it needs from the panel before destroying it. The callback is copied to a local
// so that it can still be called whatever becomes of the members.
void GameOverStats::OutroFinished() {
  Product product;
  if (const CarUnlockInXLevels* notice = m_carUnlockAfterX.Get()) product = notice->GetProductToAutoScrollTo();
  CloseCallback callback = m_closeCallback;
  Engine::Object::Destroy(gameObject());
  if (callback) callback(product);
}
