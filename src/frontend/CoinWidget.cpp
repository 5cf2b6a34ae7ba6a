/*
 * Keeps two numbers for the coin balance, the real one and a displayed one that trails it, and
 * closes the gap by a tenth on each frame. A currency event reads the new balance and either snaps
 * the display to it or leaves a gap for the frame update to work off. The amount still to count
 * runs in its own variable with the same step rule, so both texts move at the same pace. Counting
 * needs the update flag set through the class's config call; until then the gap simply waits.
 */
#include "frontend/CoinWidget.h"

#include <cfenv>
#include <cmath>
#include <cstdio>

#include "core/umbrella/MarketAccess.h"
#include "core/umbrella/Umbrella.h"
#include "economy/Currencies.h"
#include "economy/MarketEvents.h"
#include "engine/Animation.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Templates.h"
#include "engine/Transform.h"

namespace {

constexpr float DROPPY_COIN_SECONDS = 0.5f;
constexpr float START_STATE_SECONDS = 0.1f;

// The market's coin balance; 0 before a market is registered.
int CoinBalance() {
  if (!ZQCore::Umbrella::IsRegistered(ZQCore::Umbrella::Entry::Market)) return 0;
  return ZQCore::Umbrella::Market().GetBalanceForCurrency(ZQMarket::Currencies::CURRENCY_COINS);
}

Engine::Text* AddText(Engine::GameObject* parent, const char* name, Engine::Vector2 position) {
  Engine::GameObject* object = Engine::GameObject::Create(name);
  object->transform()->SetParent(parent->transform(), false);
  auto* text = object->AddComponent<Engine::Text>();
  text->SetFontSize(64);
  text->SetAlignment(Engine::TextAnchor::MiddleRight);
  text->SetColor({1, 0.85f, 0.2f, 1});
  text->SetRaycastTarget(false);
  auto* rect = object->AddComponent<Engine::RectTransform>();
  rect->SetAnchoredPosition(position);
  rect->SetSizeDelta({300, 80});
  return text;
}

// One tenth of the gap, or a whole step when the tenth is exactly 0.
float Step(float gap) {
  // The gap shrinks to nine tenths per frame, so the count starts fast and slows: from 100 to 200
  // the first steps are 10, 9 and 8.1. The step has the sign of the gap, so the same code counts
  // down.
  const float step = gap / CoinWidget::NUM_FRAMES_OF_INTERPOLATION;
  if (step == 0) return gap >= 0 ? 1.0f : -1.0f;
  return step;
}

}  // namespace

void CoinWidget::RegisterTemplate() { Engine::Templates::Register<CoinWidget>(TEMPLATE_PATH, &CoinWidget::Build); }

Engine::GameObject* CoinWidget::Build() {
  Engine::GameObject* root = Engine::GameObject::Create("CoinWidget");
  auto* rect = root->AddComponent<Engine::RectTransform>();
  rect->SetAnchors({1, 1}, {1, 1});
  rect->SetPivot({1, 1});
  rect->SetSizeDelta({320, 180});
  Engine::Text* balance = AddText(root, "BalanceText", {-160, -45});
  Engine::Text* counting = AddText(root, "CountingDownBalanceText", {-160, -125});
  counting->gameObject()->SetActive(false);
  // Both state names are given to the engine animator, which holds the lengths and curves, and to
  // the UIAnimator. A new state needs an entry in each.
  auto* animator = root->AddComponent<Engine::Animator>();
  animator->AddState(ANIM_COINWIDGETSTARTSTATE, START_STATE_SECONDS);
  // The curve finds its target by the child name "BalanceText", so that name must stay the same as
  // in the AddText call above.
  animator->AddState(ANIM_DROPPYCOIN, DROPPY_COIN_SECONDS)
      .Curve("BalanceText", Engine::AnimatedProperty::LocalScaleY,
             Engine::AnimationCurve::EaseInOut(0, 1.2f, DROPPY_COIN_SECONDS, 1));
  animator->SetEntryState(ANIM_COINWIDGETSTARTSTATE);
  auto* uiAnimator = root->AddComponent<ZQCore::UIAnimator>();
  uiAnimator->AddState(ANIM_DROPPYCOIN);
  uiAnimator->AddState(ANIM_COINWIDGETSTARTSTATE);
  auto* widget = root->AddComponent<CoinWidget>();
  widget->m_balanceText = balance;
  widget->m_countingDownBalanceText = counting;
  widget->m_anim = uiAnimator;
  return root;
}

void CoinWidget::Awake() {
  SetVisuals();
  ZQMarket::MarketEvents::CurrencyUpdated.Add(this, &CoinWidget::HandleCurencyUpdated);
}

void CoinWidget::OnEnable() { SetVisuals(); }

void CoinWidget::OnDestroy() {
  BaseBehaviour::OnDestroy();
  ZQMarket::MarketEvents::CurrencyUpdated.Remove(this, &CoinWidget::HandleCurencyUpdated);
}

void CoinWidget::Update() { UpdateValue(); }

void CoinWidget::SetVisuals() {
  // Target, displayed value and total are set together, so a balance count still running ends here
  // and the next frame finds no gap.
  m_total = CoinBalance();
  Engine::Log::Info("total Coins" + std::to_string(m_total));
  m_value = m_followValue = static_cast<float>(m_total);
  if (Engine::Text* balance = m_balanceText.Get()) balance->SetText(std::to_string(m_total));
}

// Moves the displayed value along with the target, so UpdateValue has nothing left to animate for
// the balance.
void CoinWidget::DisplayValue(int newValue) {
  m_value = static_cast<float>(newValue);
  if (Engine::Text* balance = m_balanceText.Get()) balance->SetText(FormatFloat(m_value));
  m_followValue = m_value;
}

void CoinWidget::HandleCurencyUpdated() {
  const int32_t balance = CoinBalance();
  // The old total has to be taken before m_total is overwritten, because the difference is what
  // the second text counts.
  const int32_t old = m_total;
  m_total = balance;
  m_value = static_cast<float>(balance);
  const bool counts = m_locationType == BehaviourType::GAME_OVER_SCREEN || m_locationType == BehaviourType::START_SCREEN;
  if (!gameObject()->activeInHierarchy() || !counts) {
    DisplayValue(balance);
    return;
  }
  // Added, not assigned, so a change that comes during a count joins the rest: with 30 left, a
  // credit of 50 makes 80. Spending gives a negative amount, which counts up to 0.
  m_countingDownBalance += static_cast<float>(balance - old);
  if (Engine::Text* counting = m_countingDownBalanceText.Get()) {
    counting->gameObject()->SetActive(true);
    // Shown at once: the first frame's count would otherwise be the first thing the player reads.
    counting->SetText(FormatRounded(m_countingDownBalance));
  }
}

void CoinWidget::UpdateValue() {
  if (!m_canUpdateVisuals) return;
  // The count stops when the gap is under 0.5. The rounded text then already shows the target, so
  // the displayed value need not reach it exactly. A gap of 100 takes 51 frames.
  if (!AreFloatsClose(m_followValue, m_value, FLOATS_CLOSE_DELTA)) {
    m_followValue += Step(m_value - m_followValue);
    if (Engine::Text* balance = m_balanceText.Get()) balance->SetText(FormatRounded(m_followValue));
  }
  Engine::Text* counting = m_countingDownBalanceText.Get();
  // The absolute value lets credits and debits end alike. Under half a coin the text would read 0,
  // so it is hidden instead.
  if (std::fabs(m_countingDownBalance) < FLOATS_CLOSE_DELTA) {
    if (counting) counting->gameObject()->SetActive(false);
    return;
  }
  m_countingDownBalance -= Step(m_countingDownBalance);
  if (counting) counting->SetText(FormatRounded(m_countingDownBalance));
}

bool CoinWidget::AreFloatsClose(float a, float b, float delta) { return std::fabs(a - b) < delta; }

std::string CoinWidget::FormatFloat(float value) {
  // Handled before snprintf, whose G format would write these values as NAN and INF.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char text[32];
  std::snprintf(text, sizeof text, "%.7G", static_cast<double>(value));
  std::string shown(text);
  // Rounding a small negative rest such as -0.3 gives negative zero, which prints as "-0".
  return shown == "-0" ? "0" : shown;
}

std::string CoinWidget::FormatRounded(float value) {
  // nearbyint follows the thread's current rounding mode, so the mode is set for this one call and
  // then put back for other code. 2.5 becomes 2 and 3.5 becomes 4.
  const int saved = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const float rounded = std::nearbyint(value);
  std::fesetround(saved);
  return FormatFloat(rounded);
}
