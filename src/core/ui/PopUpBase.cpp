/*
 * Carries a popup from template to destruction. ShowPopup instantiates it, puts it on the canvas
 * and calls InitialiseBase, which counts it and subscribes it to the back button; Close plays the
 * outro if there is one, and FinishClose runs the callback and destroys the object. OnDestroy then
 * undoes the count and the subscription. The static count is shared by all popups and decides
 * whether back may close one, while m_closing and m_closed keep the start and the end of closing
 * to one run each.
 */
#include "core/ui/PopUpBase.h"

#include <string>
#include <utility>

#include "analytics/PlayerPopupSchema.h"
#include "core/audio/AudioSoundList.h"
#include "core/events/UIEvents.h"
#include "core/ui/UIAnimator.h"
#include "core/umbrella/AnalyticsAccess.h"
#include "core/umbrella/AudioAccess.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Log.h"
#include "engine/Statics.h"
#include "engine/Templates.h"
#include "engine/Transform.h"

namespace ZQCore {

using ZQAnalytics::Analytics::PlayerPopupSchema;

void PopUpBase::CountPopup(int change) {
  Engine::Statics::RegisterReset(&s_popupsActive, [] { s_popupsActive = 0; });
  s_popupsActive += change;
}

Engine::GameObject* PopUpBase::Canvas() { return Umbrella::Core().GetCanvas().Get(); }

Engine::GameObject* PopUpBase::Instantiate(std::string_view templatePath) {
  if (!Engine::Templates::Has(templatePath)) {
    Engine::Log::Warning("PopUpBase.ShowPopup: no template '" + std::string(templatePath) + "'");
    return nullptr;
  }
  return Engine::Templates::Instantiate(templatePath);
}

void PopUpBase::PlaceOnCanvas(Engine::GameObject* instance, Engine::GameObject* canvas) {
  instance->transform()->SetParent(canvas->transform(), false);
  instance->transform()->SetAsLastSibling();
}

void PopUpBase::InitialiseBase(ClosedCallback closedCallback) {
  m_closedcallback = std::move(closedCallback);
  // Counted before the event goes out, so listeners get a number that includes this popup: 1 for
  // the first.
  CountPopup(+1);
  m_counted = true;
  m_uiAnimator = GetComponent<UIAnimator>();
  Events::UIEvents::SendPopUpShownEvent(s_popupsActive);
  Events::CoreEvents::SystemBackPressed.Add(this, &PopUpBase::HandleBackPressed);
}

void PopUpBase::Close(bool playAudio) {
  if (m_closing) return;
  m_closing = true;

  if (playAudio && Umbrella::IsRegistered(Umbrella::Entry::Audio)) {
    AudioAccess& audio = Umbrella::Audio();
    if (ZQAudio::AudioSoundList* sounds = audio.AudioSoundList()) {
      audio.PlaySFX(sounds->ButtonNegative, 0, true, false, nullptr, ZQAudio::AudioManager::CHANNEL_SFX, 1.0f);
    }
  }

  UIAnimator* animator = m_uiAnimator.Get();
  if (animator && animator->HasAnimationStateWithName(ANIM_OUTRO)) {
    // The popup may be destroyed before the outro ends, so the end callback holds a Ref and checks
    // it instead of capturing this.
    const Engine::Ref<PopUpBase> self(this);
    const bool accepted = animator->PlayAnimation(
        ANIM_OUTRO,
        [self] {
          if (PopUpBase* popup = self.Get()) popup->FinishClose();
        },
        0, false, 0, 0);
    if (accepted) {
      // Accepted only means the request was taken; WatchOutro covers an outro that is never
      // entered.
      StartRoutine(WatchOutro(self));
    } else {
      Engine::Log::Warning("PopUpBase: '" + typeName() + "' cannot play its \"Outro\"; closed without it");
      FinishClose();
    }
  } else {
    FinishClose();
  }

  // Where no outro plays, FinishClose has already called Destroy here, so the members must stay
  // readable until Close returns.
  if (GetSchema()) {
    Umbrella::Analytics().CloseEventWithKey<PlayerPopupSchema>(m_analyticSchemaKey);
    // The manager has forgotten the key; asking for it again would open a new event under it.
    m_analyticSchemaKey = -1;
  }
}

Engine::Routine PopUpBase::WatchOutro(Engine::Ref<PopUpBase> popup) {
  co_await Engine::WaitSecondsRealtime(OUTRO_ENTRY_TIMEOUT_SECONDS);
  PopUpBase* self = popup.Get();
  if (!self || self->m_closed) co_return;
  UIAnimator* animator = self->m_uiAnimator.Get();
  // Once the outro is running, its end callback finishes the close.
  if (animator && animator->GetCurrentAnim() == ANIM_OUTRO) co_return;
  Engine::Log::Warning("PopUpBase: '" + self->typeName() + "' did not enter its \"Outro\" within " +
                       std::to_string(static_cast<int>(OUTRO_ENTRY_TIMEOUT_SECONDS)) + " s; closed without it");
  self->FinishClose();
}

void PopUpBase::FinishClose() {
  if (m_closed) return;
  m_closed = true;
  if (m_closedcallback) {
    // Moved out before the call, so the member is already empty if the callback comes back into
    // this popup.
    ClosedCallback callback = std::exchange(m_closedcallback, nullptr);
    callback();
  }
  Destroy(gameObject());
}

void PopUpBase::OnClosedPopUpPressed() {
  if (std::shared_ptr<PlayerPopupSchema> schema = GetSchema(); schema && !schema->HasSetCloseType()) {
    schema->SetCloseType("Close");
  }
  Close(true);
}

void PopUpBase::HandleBackPressed() {
  // A popup in its outro counts until it is destroyed; with two live the count is 2 and back
  // closes neither.
  if (s_popupsActive == 1 && AllowHardBackButtonPress()) Close(true);
}

void PopUpBase::CreateSchema() {
  if (m_analyticSchemaKey >= 0 || !Umbrella::IsRegistered(Umbrella::Entry::Analytics)) return;
  m_analyticSchemaKey = Umbrella::Analytics().AddEventWithKey(std::make_shared<PlayerPopupSchema>(typeName()));
}

std::shared_ptr<PlayerPopupSchema> PopUpBase::GetSchema() {
  if (m_analyticSchemaKey < 0) return nullptr;
  std::shared_ptr<PlayerPopupSchema> schema =
      Umbrella::Analytics().GetOrJoinEventWithKey<PlayerPopupSchema>(m_analyticSchemaKey);
  if (schema) schema->SetPopupType(typeName());
  return schema;
}

void PopUpBase::OnDestroy() {
  BaseBehaviour::OnDestroy();
  // A popup that was never shown (no canvas) was never counted.
  if (!m_counted) return;
  m_counted = false;
  // Sent before the count drops: for a lone popup a listener here reads 1 active, and the next
  // event carries 0.
  Events::CoreEvents::SendPopupClosedEvent(this);
  CountPopup(-1);
  Events::UIEvents::SendPopUpClosedEvent(s_popupsActive);
  Events::CoreEvents::SystemBackPressed.Remove(this, &PopUpBase::HandleBackPressed);
}

}  // namespace ZQCore
