/*
 * Runs the hand-over from splash to main scene through two flags and a per-frame routine. A
 * settings event starts the background load and sets one flag; the popup's close callback sets the
 * other. WaitForActivation polls both flags and the load progress, then releases the scene.
 * Initialise has to come first, because it adds the settings handlers before it shows the popup.
 */
#include "core/loading/SplashScreenInterface.h"

#include "core/events/CoreEvents.h"
#include "core/loading/SplashScreenUI.h"
#include "core/loading/ZQLoadGameSettings.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/GameCoreAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Scenes.h"
#include "settings/GameSettingsEvents.h"

namespace ZQCore {

using LoadSettings = ZQGameCore::LoadGame::ZQLoadGameSettings;
using SettingsEvents = ZQGameSettings::GameSettings::GameSettingsEvents;

void SplashScreenInterface::Initialise() {
  Umbrella::Core().SetCanvasDontDestroy();
  LoadSettings::OnTimerRunOut.Add(this, &SplashScreenInterface::OnGameSettingsReceived);
  SettingsEvents::GameSettingsUpdated.Add(this, &SplashScreenInterface::OnGameSettingsReceived);
  StartSplash();
}

void SplashScreenInterface::StartSplash() {
  // The popup can outlive this component, so the callback holds a Ref and does nothing once the
  // component is gone.
  const Engine::Ref<SplashScreenInterface> self(this);
  auto closed = [self] {
    if (SplashScreenInterface* splash = self.Get()) splash->DisableSplash();
  };
  SplashScreenUI* popup = PopUpBase::ShowPopup<SplashScreenUI>(GetSplashTemplate(), closed);
  if (Umbrella::IsRegistered(Umbrella::Entry::GameCore)) Umbrella::GameCore().RegisterObject(this);
  if (popup) {
    popup->InitSplash(m_splashLength);
  } else {
    // Nothing would ever end the splash otherwise.
    Engine::Log::Warning("SplashScreenInterface: no splash popup from '" + GetSplashTemplate() +
                         "'; the splash counts as finished");
    DisableSplash();
  }
}

void SplashScreenInterface::OnGameSettingsReceived() {
  // Loading starts here without waiting for the logo, so the two overlap. Both settings events
  // lead here, and a second one finds the load already started.
  LoadScene();
  m_hasGameSettings = true;
}

void SplashScreenInterface::LoadScene() {
  // Nothing in this class clears the flag, so one component starts at most one load.
  if (m_sceneIsLoading) return;
  m_sceneIsLoading = true;
  LoadMainScene();
}

void SplashScreenInterface::DisableSplash() {
  m_splashHasFinished = true;
  // Without settings the load is left to OnGameSettingsReceived.
  if (m_hasGameSettings) LoadScene();
}

void SplashScreenInterface::LoadMainScene() {
  // Subscribed before the load begins, so a canvas that registers during it is not missed.
  if (m_waitForCanvasOverride) Events::CoreEvents::OnCanvasChanged.Add(this, &SplashScreenInterface::SendCompletedEvent);
  m_asyncOperation = Engine::Scenes::LoadSceneAsync(m_mainSceneName);
  // Activation is held before the routine starts; otherwise the scene could replace the splash
  // while the logo is still showing.
  m_asyncOperation.SetAllowSceneActivation(false);
  StartRoutine(WaitForActivation());
}

Engine::Routine SplashScreenInterface::WaitForActivation() {
  while (true) {
    const bool ready = m_hasGameSettings && m_splashHasFinished && m_asyncOperation.progress() >= SPLASH_LOAD_VALUE;
    if (ready) {
      OnSceneLoadFinished();
      co_return;
    }
    co_await Engine::NextFrame();
  }
}

void SplashScreenInterface::OnSceneLoadFinished() {
  m_asyncOperation.SetAllowSceneActivation(true);
  if (!m_waitForCanvasOverride) SendCompletedEvent();
}

void SplashScreenInterface::SendCompletedEvent() {
  // OnCanvasChanged can be raised more than once. The flag is set before anything is sent, so a
  // repeated or nested call stops here.
  if (m_completedSent) return;
  m_completedSent = true;
  if (Umbrella::IsRegistered(Umbrella::Entry::GameCore)) Umbrella::GameCore().UnregisterObject(this);
  Events::CoreEvents::SendOnSplashScreenCompleted(true);
  if (m_waitForCanvasOverride) {
    Events::CoreEvents::OnCanvasChanged.Remove(this, &SplashScreenInterface::SendCompletedEvent);
  }
}

// The events hold a pointer to this component, so its handlers are removed before it goes. The
// canvas handler is included for a component destroyed while still waiting for the canvas.
void SplashScreenInterface::OnDestroy() {
  SettingsEvents::GameSettingsUpdated.Remove(this, &SplashScreenInterface::OnGameSettingsReceived);
  LoadSettings::OnTimerRunOut.Remove(this, &SplashScreenInterface::OnGameSettingsReceived);
  Events::CoreEvents::OnCanvasChanged.Remove(this, &SplashScreenInterface::SendCompletedEvent);
}

}  // namespace ZQCore
