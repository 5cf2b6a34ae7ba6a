/*
 * Builds the cover and drives its retries through the delegate, in two phases. Until the give-up
 * point, Update asks for retries and the reported outcomes, through AttemptEnded, free the next
 * one; after it, Update only counts overtime. A cover starts out awaiting an attempt, so the owner
 * must report that first outcome before a retry can go out.
 */
#include "ads/RewardAdBlocker.h"

#include <algorithm>
#include <utility>

#include "core/ui/DefaultTemplates.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "settings/AdSettingsRecords.h"
#include "settings/GameSettings.h"

namespace ZQAds::UI {

void RewardAdBlocker::RegisterTemplate() {
  Engine::Templates::Register<RewardAdBlocker>(TEMPLATE_PATH, [] {
    Engine::GameObject* root = Engine::GameObject::Create("RewardAdBlocker");
    root->AddComponent<Engine::Image>()->SetColor({0, 0, 0, 0.8f});
    Engine::RectTransform* rect = root->AddComponent<Engine::RectTransform>();
    // Anchors on opposite corners with a zero size delta stretch the cover over its whole parent.
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    Engine::GameObject* label = Engine::GameObject::Create("Text");
    label->transform()->SetParent(root->transform(), false);
    auto* text = label->AddComponent<Engine::Text>();
    text->SetText("Loading video...");
    text->SetFontSize(48);
    text->SetAlignment(Engine::TextAnchor::MiddleCenter);
    text->SetColor({1, 1, 1, 1});
    text->SetRaycastTarget(false);
    label->AddComponent<Engine::RectTransform>()->SetSizeDelta({900, 200});
    root->AddComponent<RewardAdBlocker>();
    return root;
  });
}

void RewardAdBlocker::Update() {
  if (!m_delegate || m_finished) return;
  const auto document = ZQCore::Umbrella::GameSettings().GetGameSettings();
  if (!document || !document->adSettings) return;
  const double frame = Engine::Time::unscaledDeltaTime();
  const auto& settings = document->adSettings->rewardAdBlockerSettings;
  if (m_pendingFinish) {
    m_overtimeTimer += frame;
    const int64_t overtime = settings ? settings->overtimeToKill : 0;
    // Overtime is at least one second: a setting of 400 still waits 1000 ms, as do absent
    // settings.
    if (m_overtimeTimer >= static_cast<double>(std::max<int64_t>(1000, overtime)) / 1000.0) {
      m_delegate->KillRewardAdBlocker();
    }
    return;
  }
  if (!settings) return;
  m_closeTimer += frame;
  m_pingTimer += frame;
  if (m_closeTimer >= static_cast<double>(settings->duration) / 1000.0) {
    if (m_waitingOnShowAttemptCallback) {
      // The awaited attempt becomes the last one, so a queued retry is dropped.
      m_pendingRetry = false;
    } else {
      RetryShow();
    }
    m_pendingFinish = true;
  } else if (m_pingTimer >= static_cast<double>(settings->retryInterval) / 1000.0) {
    if (!m_waitingOnShowAttemptCallback) {
      RetryShow();
    } else {
      // Queued rather than sent, so that two attempts never overlap; AttemptEnded sends it as soon
      // as the outcome arrives.
      m_pendingRetry = true;
    }
  }
}

void RewardAdBlocker::AttemptEnded() {
  m_waitingOnShowAttemptCallback = false;
  if (m_pendingFinish) {
    m_finished = true;
  } else if (m_pendingRetry) {
    RetryShow();
  }
}

void RewardAdBlocker::RetryShow() {
  m_waitingOnShowAttemptCallback = true;
  m_pendingRetry = false;
  // The interval restarts at each request, not at its outcome.
  m_pingTimer = 0;
  if (m_delegate) m_delegate->RetryRewardVideo();
}

void RewardAdBlocker::Remove() {
  // Cleared before the destruction, so OnDestroy finds no delegate to notify and Update returns
  // early.
  m_delegate = nullptr;
  Destroy(gameObject());
}

void RewardAdBlocker::OnDestroy() {
  PopUpBase::OnDestroy();
  // Gone some other way (a scene load, a stray close): the request must still end.
  if (IDelegate* del = std::exchange(m_delegate, nullptr)) del->RewardAdBlockerGone();
}

}  // namespace ZQAds::UI
