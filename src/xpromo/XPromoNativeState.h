#pragma once
// What the video and picture stages share: native UI over the game (a black background that holds
// game time at zero, the media, a call-to-action, the skip and close countdowns, the audio and info
// buttons), the tap heat map they report, and pausing. Main thread.
#include <string>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "xpromo/TouchCounterRecorder.h"
#include "xpromo/XPromoState.h"
#include "xpromo/XPromoWidgets.h"

namespace ZQXPromo::UI {

class XPromoNativeState : public XPromoState {
 public:
  static constexpr const char* UI_LAYER = "UI";
  static constexpr const char* SORTING_LAYER = "XPromo";
  static constexpr int SORTING_ORDER = 10800;

  ~XPromoNativeState() override;

  void OnStart() override;
  void OnUrlOpened(const std::string& url, bool isInfo) override;
  void OnApplicationPause(bool paused);

  Engine::GameObject* stageObject() const { return m_videoStateGB.Get(); }
  TouchCounterRecorder* touchCounterRecorder() const { return m_touchCounterRecorder.Get(); }
  SkipCounterController* skipCounterController() const { return m_skipCounterController.Get(); }
  CloseCounterController* closeCounterController() const { return m_closeCounterController.Get(); }

 protected:
  using XPromoState::XPromoState;

  // The stage object's name.
  virtual const char* StageObjectName() const = 0;
  // Reads the stage's file; false (with the reason) when it cannot be shown.
  virtual bool PrepareMedia(std::string& reason) = 0;
  // The video or the picture, under the stage object.
  virtual void CreateMedia(Engine::GameObject* stage) = 0;
  // Hub handlers of the kind, removed when the stage ends.
  virtual void Subscribe() {}
  virtual void Unsubscribe() {}

  void TearDown() override;

  static constexpr int PAUSE_SLOT = 10;
  static constexpr int SKIP_SLOT = 11;
  static constexpr int EXIT_SLOT = 12;
  static constexpr int AUDIO_SLOT = 13;
  static constexpr int BUTTON_SLOT = 14;

  Engine::Ref<Engine::GameObject> m_canvas;  // the core UI canvas, taken at the start
  Engine::Ref<Engine::GameObject> m_videoStateGB;
  Engine::Ref<TouchCounterRecorder> m_touchCounterRecorder;
  Engine::Ref<CloseCounterController> m_closeCounterController;
  Engine::Ref<SkipCounterController> m_skipCounterController;

 private:
  void CreateUI();
  void CreateBlackBackground(Engine::GameObject* stage);
  void CreateCTA(Engine::GameObject* stage);
  void CreateSkipButton(Engine::GameObject* stage);
  void CreateCloseButton(Engine::GameObject* stage);
  void CreateAudioUI(Engine::GameObject* stage);
  void CreateInfoUI(Engine::GameObject* stage);
  void OnCallToAction();
};

}  // namespace ZQXPromo::UI
