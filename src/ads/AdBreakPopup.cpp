/*
 * Builds the ad-break popup, works out its two coin amounts and carries out the player's answer.
 * OnEnable copies the remote settings into members, and Initialize then reads them, so it has to
 * run afterwards. Initialize either starts a timer that plays the interstitial by itself or sets
 * up the buttons. Timer and buttons all go through Answer, so the first one wins, and the paths
 * then meet in GiveAdWatchedReward and Close. The video path differs in that it pays and closes
 * when the ad's result arrives.
 */
#include "ads/AdBreakPopup.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>

#include "ads/AdEvents.h"
#include "ads/VideoResultPopups.h"
#include "core/ui/DefaultTemplates.h"
#include "core/umbrella/AdsAccess.h"
#include "core/umbrella/GameCoreAccess.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/LocalisationAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "settings/AdSettingsRecords.h"
#include "settings/GameSettings.h"

namespace ZQAds::UI {

void AdBreakPopup::RegisterTemplate() {
  Engine::Templates::Register<AdBreakPopup>(TEMPLATE_PATH, [] {
    using namespace ZQCore::DefaultTemplates;
    PopupFrame frame = BuildPopupFrame("PopupAdBreak", "Ad break", "An ad is coming up. Here are some coins!");
    auto* popup = frame.root->AddComponent<AdBreakPopup>();
    popup->m_adBreakPopUpBackgroundImage = frame.root->GetComponent<Engine::Image>();
    Engine::GameObject* coins = Engine::GameObject::Create("InterstitialRewardCoins");
    coins->transform()->SetParent(frame.panel->transform(), false);
    popup->m_interstitialRewardText = coins->AddComponent<Engine::Text>();
    popup->m_interstitialRewardCoinDisplayUI = coins;
    Engine::Button* collect = AddButton(frame, "CollectButton", "Collect");
    collect->onClick.AddListener({popup, &AdBreakPopup::OnCollectButtonPressed});
    popup->m_collectButton = collect->gameObject();
    popup->m_collectButtonText = collect->GetComponentInChildren<Engine::Text>();
    Engine::Button* video = AddButton(frame, "RewardButton", "Watch");
    video->onClick.AddListener({popup, &AdBreakPopup::OnRewardAdButtonPressed});
    popup->m_rewardButton = video->gameObject();
    popup->m_rvRewardText = video->GetComponentInChildren<Engine::Text>();
    // The video and no-thanks buttons start hidden; Initialize shows the first and a delayed
    // routine the second.
    video->gameObject()->SetActive(false);
    Engine::Button* noThanks = AddButton(frame, "NoThanksButton", "No thanks");
    noThanks->onClick.AddListener({popup, &AdBreakPopup::OnNoThanksButtonPressed});
    popup->m_noThanksButton = noThanks->gameObject();
    popup->m_noThanksRewardText = noThanks->GetComponentInChildren<Engine::Text>();
    noThanks->gameObject()->SetActive(false);
    return frame.root;
  });
}

// The percentage is in whole percent: 5 with a balance of 12345 gives 617.25, then 61.725 tens,
// rounded to 62, so 620. Halves go to the even ten: 5 percent of 500 is 25, which becomes 20,
// while 35 becomes 40.
float AdBreakPopup::RewardFor(float percentage, int64_t balance, int32_t minimum) {
  const float share = percentage * static_cast<float>(balance);
  const float tens = share / 100.0f / 10.0f;
  const float rounded = std::nearbyint(tens) * 10.0f;  // the default rounding: halves to even
  // The minimum is applied after rounding, so it is paid exactly as configured and need not be a
  // multiple of ten.
  return std::max(rounded, static_cast<float>(minimum));
}

std::optional<Engine::Color> AdBreakPopup::ParseHtmlColor(const std::string& text) {
  // Initialize puts "#" before the configured code, so an empty code arrives as a lone "#" and is
  // refused here, which leaves the background as the template made it.
  if (text.size() < 2 || text[0] != '#') return std::nullopt;
  const std::string digits = text.substr(1);
  // Once every digit is checked, nibble can assume valid hex. The unsigned parameter matters
  // because isxdigit is undefined for negative char values.
  if (!std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isxdigit(c) != 0; })) {
    return std::nullopt;
  }
  const auto nibble = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10; };
  std::vector<float> channels;
  if (digits.size() == 3 || digits.size() == 4) {
    // Multiplying by 17 doubles the digit as in CSS: 8 becomes 0x88, or 136, and F becomes 255. So
    // "#F80" gives red 1.0, green about 0.533 and blue 0.
    for (char c : digits) channels.push_back(static_cast<float>(nibble(c) * 17) / 255.0f);
  } else if (digits.size() == 6 || digits.size() == 8) {
    for (size_t i = 0; i < digits.size(); i += 2) {
      channels.push_back(static_cast<float>(nibble(digits[i]) * 16 + nibble(digits[i + 1])) / 255.0f);
    }
  } else {
    return std::nullopt;
  }
  // Without alpha digits the colour is opaque; the fourth channel must exist because it is read
  // below.
  if (channels.size() == 3) channels.push_back(1.0f);
  return Engine::Color{channels[0], channels[1], channels[2], channels[3]};
}

void AdBreakPopup::OnEnable() {
  PopUpBase::OnEnable();
  const auto document = ZQCore::Umbrella::GameSettings().GetGameSettings();
  // With no settings the members keep their values. On a fresh popup these are zero and false, so
  // Initialize takes the automatic start with no delay.
  if (!document || !document->adSettings || !document->adSettings->adBreakPopupSettings) return;
  const auto& settings = *document->adSettings->adBreakPopupSettings;
  m_minRewardAmountInt = settings.minRewardAmountInt;
  m_minRewardAmountRV = settings.minRewardAmountRV;
  m_backgroundTransparency = settings.backgroundTransparency;
  m_rewardPercentageInt = settings.rewardPercentageInt;
  m_rewardPercentageRV = settings.rewardPercentageRV;
  m_enableRVOption = settings.enableRVOption;
  m_noRewardOffered = settings.noRewardOffered;
  m_isCollectButtonEnabled = settings.enableCollectButton;
  m_autoplayIntAfterMs = settings.autoplayIntAfterMs;
  m_delayUntilNoThanksMs = settings.delayUntilNoThanksMs;
  m_backgroundColorHexCode = settings.backgroundColorHexCode;
}

void AdBreakPopup::Initialize(std::function<void()> interstitialAdShowHandler, std::function<void()> rewardAdCallback) {
  m_interstitialAdShowHandler = std::move(interstitialAdShowHandler);
  m_rewardAdCallback = std::move(rewardAdCallback);
  if (Engine::Image* background = m_adBreakPopUpBackgroundImage.Get()) {
    if (std::optional<Engine::Color> color = ParseHtmlColor("#" + m_backgroundColorHexCode)) {
      // The transparency setting is a percentage and replaces any alpha in the colour code: 75
      // gives 0.75.
      color->a = static_cast<float>(m_backgroundTransparency) / 100.0f;
      background->SetColor(*color);
    }
  }
  // The amounts must be known before the branch below, since the automatic start pays them too.
  SetEarningsText();
  // With neither button configured the interstitial starts by itself after the delay, given in
  // milliseconds and waited in seconds: 2500 becomes 2.5.
  if (!m_isCollectButtonEnabled && !m_enableRVOption) {
    m_autoplayRoutine = StartRoutine(AutoplayInterstitial(static_cast<double>(m_autoplayIntAfterMs) / 1000.0));
    return;
  }
  SetActive(m_collectButton, !m_enableRVOption && m_isCollectButtonEnabled);
  if (Engine::Text* label = m_collectButtonText.Get()) {
    label->SetText(ZQCore::Umbrella::Localisation().GetLocalisedString(m_noRewardOffered ? TEXT_CONTINUE : TEXT_COLLECT));
  }
  if (m_enableRVOption && !m_noRewardOffered) {
    SetActive(m_interstitialRewardCoinDisplayUI, false);
    SetActive(m_rewardButton, true);
    // The check keeps a repeated call from starting a second timer while the first still waits.
    if (!m_noThanksRoutine.running()) {
      m_noThanksRoutine = StartRoutine(ShowNoThanksLater(static_cast<double>(m_delayUntilNoThanksMs) / 1000.0));
    }
  }
}

void AdBreakPopup::SetEarningsText() {
  if (m_noRewardOffered) {
    SetActive(m_interstitialRewardCoinDisplayUI, false);
    return;
  }
  // Without a bank the balance stays zero, and both rewards fall to their minimums.
  int64_t balance = 0;
  if (ZQCore::Services::IBaseBank* bank = ZQCore::Umbrella::GameCore().Bank().BaseBank()) {
    balance = bank->FetchCurrentMoney(bank->GetGameRewardCurrencyID().value_or(""));
  }
  m_moneyEarnedInt = RewardFor(m_rewardPercentageInt, balance, m_minRewardAmountInt);
  m_moneyEarnedRV = RewardFor(m_rewardPercentageRV, balance, m_minRewardAmountRV);
  if (m_enableRVOption) {
    if (Engine::Text* text = m_rvRewardText.Get()) text->SetText(AmountText(m_moneyEarnedRV));
    if (Engine::Text* text = m_noThanksRewardText.Get()) text->SetText(AmountText(m_moneyEarnedInt));
  }
  if (Engine::Text* text = m_interstitialRewardText.Get()) text->SetText(AmountText(m_moneyEarnedInt));
}

std::string AdBreakPopup::AmountText(float amount) {
  // Whole amounts without a fraction or an exponent, however large.
  if (std::nearbyint(amount) == amount && std::fabs(amount) < 9.0e18f) {
    // Below 9.0e18 the value fits a 64-bit integer, whose limit is about 9.22e18, so the cast is
    // well defined. RewardFor yields whole numbers, so ordinary rewards are written here: 620.0
    // becomes "620".
    return std::to_string(static_cast<int64_t>(amount));
  }
  std::ostringstream out;
  out.precision(7);
  out << amount;
  return out.str();
}

void AdBreakPopup::SetActive(const Engine::Ref<Engine::GameObject>& object, bool active) {
  if (Engine::GameObject* target = object.Get()) target->SetActive(active);
}

// Timer and buttons call this before acting, so a double press, or a press just as the timer ends,
// cannot pay twice.
bool AdBreakPopup::Answer() {
  if (m_answered) return false;
  m_answered = true;
  return true;
}

Engine::Routine AdBreakPopup::AutoplayInterstitial(double seconds) {
  co_await Engine::WaitSecondsRealtime(seconds);
  // Checked after the wait, because the player may have answered meanwhile.
  if (!Answer()) co_return;
  if (m_interstitialAdShowHandler) m_interstitialAdShowHandler();
  GiveAdWatchedReward();
  // Closing comes last, as the steps before it still use the popup's members.
  Close(true);
}

Engine::Routine AdBreakPopup::ShowNoThanksLater(double seconds) {
  co_await Engine::WaitSecondsRealtime(seconds);
  SetActive(m_noThanksButton, true);
}

void AdBreakPopup::OnCollectButtonPressed() {
  if (!Answer()) return;
  // The answer is already taken, so a timer left running would do nothing; stopping it ends the
  // wait early.
  if (m_autoplayRoutine.running()) StopRoutine(m_autoplayRoutine);
  if (m_interstitialAdShowHandler) m_interstitialAdShowHandler();
  GiveAdWatchedReward();
  Close(true);
}

// This button appears while the video option is on, so the flip below turns the option off, and
// GiveAdWatchedReward then picks the interstitial amount.
void AdBreakPopup::OnNoThanksButtonPressed() {
  if (!Answer()) return;
  // The interstitial's reward is paid, not the video's.
  m_enableRVOption = !m_enableRVOption;
  if (m_interstitialAdShowHandler) m_interstitialAdShowHandler();
  GiveAdWatchedReward();
  Close(true);
}

void AdBreakPopup::OnRewardAdButtonPressed() {
  if (!Answer()) return;
  // The ad's result can arrive after the popup is gone, so the callback holds a Ref and checks it
  // instead of capturing this.
  const Engine::Ref<AdBreakPopup> self(this);
  ZQCore::Umbrella::Ads().ShowRewardAd(AD_BREAK_RV_LOCATION, [self](Ads::VideoResult result) {
    if (AdBreakPopup* popup = self.Get()) popup->OnRewardAdFinished(result);
  });
}

// The reward depends on what Show returns for the result, but the callback runs and the popup
// closes either way.
void AdBreakPopup::OnRewardAdFinished(Ads::VideoResult result) {
  if (Ads::VideoResultPopups::Show(result)) GiveAdWatchedReward();
  if (m_rewardAdCallback) m_rewardAdCallback();
  Close(true);
}

void AdBreakPopup::GiveAdWatchedReward() {
  // With no reward on offer the finished event is not sent either.
  if (m_noRewardOffered) return;
  const auto amount = static_cast<int64_t>(m_enableRVOption ? m_moneyEarnedRV : m_moneyEarnedInt);
  Ads::AdEvents::SendAdBreakFinished(amount);
  // A missing bank skips the payment, though the event above has already announced the amount.
  if (ZQCore::Services::IBaseBank* bank = ZQCore::Umbrella::GameCore().Bank().BaseBank()) {
    bank->AddMoney(amount, REWARD_EARNED_CONTEXT, "collect", bank->GetGameRewardCurrencyID().value_or(""));
  }
}

void AdBreakPopup::OnDestroy() {
  // After a no-thanks answer the option is off and this is skipped, but by then the timer has
  // finished, since it is what showed that button.
  if (m_enableRVOption && m_noThanksRoutine.running()) StopRoutine(m_noThanksRoutine);
  PopUpBase::OnDestroy();
}

}  // namespace ZQAds::UI
