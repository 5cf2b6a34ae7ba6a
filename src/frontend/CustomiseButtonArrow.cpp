/*
 * Links inventory notices to the button's animations through one flag, which the latest notice
 * sets or clears. Waking and re-enabling both ask for the notices again and play the intro, and
 * the attract loop is tried when a notice comes and once more when the intro ends.
 */
#include "frontend/CustomiseButtonArrow.h"

#include "core/events/NotificationEvents.h"
#include "core/notifications/NotificationRefresher.h"
#include "core/ui/UIAnimator.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/Umbrella.h"
#include "gameplay/GameBuckets.h"

namespace {

void RefreshNotifications() {
  using OldCore::Notifications::NotificationRefresher;
  if (NotificationRefresher* refresher = NotificationRefresher::Instance()) refresher->RefreshLocalNotifications();
}

}  // namespace

void CustomiseButtonArrow::Awake() {
  // Subscribed before the refresh, so that notices sent during it reach the handler.
  OldCore::Events::NotificationEvents::AddLocalNotification.Add(this, &CustomiseButtonArrow::HandleAddLocalNotification);
  RefreshNotifications();
  PlayDefaultIntroAnim();
}

void CustomiseButtonArrow::OnEnable() {
  // The first enable does nothing more, since Awake has already refreshed the notices and started
  // the intro.
  if (m_enabledBefore) OnReEnable();
  m_enabledBefore = true;
}

void CustomiseButtonArrow::OnDestroy() {
  BaseBehaviour::OnDestroy();
  OldCore::Events::NotificationEvents::AddLocalNotification.Remove(this, &CustomiseButtonArrow::HandleAddLocalNotification);
}

void CustomiseButtonArrow::PlayDefaultIntroAnim() {
  ZQCore::UIAnimator* anim = m_anim.Get();
  if (!anim) return;
  // The callback holds a Ref, not this, because the button may be destroyed before the intro ends.
  const Engine::Ref<CustomiseButtonArrow> self(this);
  anim->PlayAnimation(ANIM_CUSTOMISEIN, [self] {
    if (CustomiseButtonArrow* arrow = self.Get()) arrow->TryShowAttract();
  });
}

void CustomiseButtonArrow::HandleAddLocalNotification(const std::string& /*item*/, const std::string& location) {
  m_shouldShowNew = location == INVENTORY;
  TryShowAttract();
}

void CustomiseButtonArrow::TryShowAttract() {
  if (!m_shouldShowNew) return;
  TryShowArrow();
  if (ZQCore::UIAnimator* anim = m_anim.Get()) anim->PlayAnimation(ANIM_CUSTOMISEATTRACTLOOP);
}

void CustomiseButtonArrow::TryShowArrow() {
  ZQCore::CoreAccess& core = ZQCore::Umbrella::Core();
  if (core.GetBool(BucketNotifications::HAS_SEEN_AMBIENT_CUSTOMISE_FTUE, false)) return;
  // Saved as seen before the arrow shows, so later notices play only the loop.
  core.SetBool(BucketNotifications::HAS_SEEN_AMBIENT_CUSTOMISE_FTUE, true);
  ShowArrow();
}

void CustomiseButtonArrow::ShowArrow() {
  if (Engine::GameObject* arrow = m_arrowObject.Get()) arrow->SetActive(true);
}

void CustomiseButtonArrow::HideArrow() {
  if (Engine::GameObject* arrow = m_arrowObject.Get()) arrow->SetActive(false);
}

void CustomiseButtonArrow::OnReEnable() {
  HideArrow();
  // Cleared before the refresh; the other way round, a notice that the refresh brings would be
  // lost.
  m_shouldShowNew = false;
  RefreshNotifications();
  PlayDefaultIntroAnim();
}
