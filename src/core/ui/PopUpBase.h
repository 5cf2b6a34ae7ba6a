#pragma once
// Base of every modal window: created from a template, parented on top of the SDK's root canvas,
// counted while it lives, closed through its "Outro" animation when it has one, and announced on
// the core hubs. A popup closes once: a second Close (back during the outro, its button and then
// back) does nothing. Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <type_traits>

#include "core/events/CoreEvents.h"
#include "core/utils/BaseBehaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace ZQAnalytics::Analytics {
class PlayerPopupSchema;
}

namespace ZQCore {

class UIAnimator;

class PopUpBase : public Utils::BaseBehaviour {
 public:
  static constexpr const char* ANIM_INTRO = "Intro";
  static constexpr const char* ANIM_OUTRO = "Outro";
  // How long a listed outro may take to be entered before the popup closes without it.
  static constexpr double OUTRO_ENTRY_TIMEOUT_SECONDS = 1.0;

  using ClosedCallback = std::function<void()>;

  // Instantiates the template registered under the path and initialises it. Null when the path names
  // no template (logged), when there is no canvas (the instance stays where it was made) or when the
  // instance carries no T.
  template <class T>
  static T* ShowPopup(std::string_view templatePath, ClosedCallback closedCallback);
  // Parents the instance on top of the canvas and initialises its T; null without a canvas or a T.
  template <class T>
  static T* InitialisePopup(Engine::GameObject* instance, ClosedCallback closedCallback);

  // Counts the popup, finds its animator, announces it and listens to the back button.
  void InitialiseBase(ClosedCallback closedCallback);
  // Plays the close sound when asked, then the outro (the callback and the destroy follow its end),
  // or without one calls back and destroys at once; the analytics event is closed at once. An outro
  // the animator refuses, or one not entered within a second of real time, closes at once (logged).
  void Close(bool playAudio);
  // The close button: marks the analytics event's close type "Close" unless one is set, then closes.
  void OnClosedPopUpPressed();
  // Closes the popup when it is the only one live and allows it.
  void HandleBackPressed();
  virtual bool AllowHardBackButtonPress() { return true; }

  // Opens the popup's analytics event once; derived popups call it when they want the event.
  void CreateSchema();
  // The open analytics event, its popup type set to the full class name; null before CreateSchema.
  std::shared_ptr<ZQAnalytics::Analytics::PlayerPopupSchema> GetSchema();

  // True from the first Close on.
  bool closing() const { return m_closing; }

  static bool IsTherePopupActive() { return s_popupsActive > 0; }
  static int NumPopupsActive() { return s_popupsActive; }

 protected:
  PopUpBase() = default;
  void OnDestroy() override;

 private:
  static void CountPopup(int change);
  static Engine::GameObject* Canvas();
  static Engine::GameObject* Instantiate(std::string_view templatePath);
  static void PlaceOnCanvas(Engine::GameObject* instance, Engine::GameObject* canvas);
  static Engine::Routine WatchOutro(Engine::Ref<PopUpBase> popup);

  // Calls back and destroys the object, once.
  void FinishClose();

  ClosedCallback m_closedcallback;
  Engine::Ref<UIAnimator> m_uiAnimator;
  int32_t m_analyticSchemaKey = -1;
  bool m_counted = false;  // initialised and not yet destroyed
  bool m_closing = false;
  bool m_closed = false;

  static inline int32_t s_popupsActive = 0;
};

template <class T>
T* PopUpBase::ShowPopup(std::string_view templatePath, ClosedCallback closedCallback) {
  static_assert(std::is_base_of_v<PopUpBase, T>, "ShowPopup<T> needs a popup type");
  return InitialisePopup<T>(Instantiate(templatePath), std::move(closedCallback));
}

template <class T>
T* PopUpBase::InitialisePopup(Engine::GameObject* instance, ClosedCallback closedCallback) {
  static_assert(std::is_base_of_v<PopUpBase, T>, "InitialisePopup<T> needs a popup type");
  Engine::GameObject* canvas = Canvas();
  if (!canvas || !instance) return nullptr;
  PlaceOnCanvas(instance, canvas);
  T* popup = instance->GetComponent<T>();
  if (!popup) return nullptr;
  Events::CoreEvents::SendPopupShownEvent(popup);
  popup->InitialiseBase(std::move(closedCallback));
  return popup;
}

}  // namespace ZQCore
