/*
 * Maps each health state of a pip to a named animation, played through one shared helper that does
 * nothing without an animator.
 */
#include "gameplay/HealthBarDigitWidget.h"

#include "core/ui/UIAnimator.h"

void HealthBarDigitWidget::SetAsLost() { Play(ANIM_HEALTHBIT_LOST); }
void HealthBarDigitWidget::SetAsActive() { Play(ANIM_HEALTHBIT_NORMAL); }
void HealthBarDigitWidget::SetAsLowHealth() { Play(ANIM_HEALTHBIT_LOWHEALTH); }

void HealthBarDigitWidget::Play(const char* animation) {
  if (ZQCore::UIAnimator* animator = m_uiAnimator.Get()) animator->PlayAnimation(animation);
}
