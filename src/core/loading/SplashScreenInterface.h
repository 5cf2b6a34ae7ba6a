#pragma once
// The splash screen on the start-up object. It shows the logo, loads the main scene in the
// background with activation held, and lets it activate once the settings have arrived (or their
// wait ran out), the logo is done and loading has reached 0.9. The splash-completed event, which
// starts the boot events queue, follows when the new scene's root canvas registers (or at once
// without canvas override). It is a participant of the load gate until then. Main thread.
#include <string>

#include "engine/AsyncOperation.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"

namespace ZQCore {

class SplashScreenInterface : public Engine::Component {
 public:
  static constexpr float SPLASH_LOAD_VALUE = 0.9f;

  std::string m_mainSceneName = "MainScene";
  float m_splashLength = 2.0f;
  std::string m_splashScreenTemplate;  // a SplashScreenUI template
  bool m_waitForCanvasOverride = true;

  // Called by start-up.
  virtual void Initialise();
  void StartSplash();
  void OnGameSettingsReceived();
  void LoadScene();
  void LoadMainScene();
  void OnSceneLoadFinished();
  void SendCompletedEvent();
  void DisableSplash();
  std::string GetSplashTemplate() const { return m_splashScreenTemplate; }

  bool HasGameSettings() const { return m_hasGameSettings; }
  bool SplashHasFinished() const { return m_splashHasFinished; }
  bool SceneIsLoading() const { return m_sceneIsLoading; }
  Engine::AsyncOperation AsyncOperation() const { return m_asyncOperation; }

 protected:
  void OnDestroy() override;

 private:
  Engine::Routine WaitForActivation();

  bool m_hasGameSettings = false;
  bool m_splashHasFinished = false;
  bool m_sceneIsLoading = false;
  bool m_completedSent = false;
  Engine::AsyncOperation m_asyncOperation;
};

}  // namespace ZQCore
