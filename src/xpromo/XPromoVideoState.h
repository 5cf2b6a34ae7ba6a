#pragma once
// An MP4 stage: the cached video plays in a loop into a 512 × 512 render texture until the stage ends;
// the audio button mutes and unmutes it. Main thread.
#include <string>

#include "engine/Ref.h"
#include "engine/VideoPlayer.h"
#include "xpromo/XPromoNativeState.h"

namespace ZQXPromo::UI {

class XPromoVideoState : public XPromoNativeState {
 public:
  static constexpr const char* STAGE_OBJECT_NAME = "Video State GB";
  static constexpr const char* PLAYER_OBJECT_NAME = "Video Player GB";
  static constexpr int TEXTURE_SIZE = 512;
  static constexpr int TEXTURE_DEPTH = 16;

  explicit XPromoVideoState(const Definition& definition) : XPromoNativeState(definition, false, true) {}

  void OnAudioOnOff(bool status);
  Engine::VideoPlayer* videoPlayer() const { return m_videoPlayerComponent.Get(); }

 protected:
  const char* StageObjectName() const override { return STAGE_OBJECT_NAME; }
  bool PrepareMedia(std::string& reason) override;
  void CreateMedia(Engine::GameObject* stage) override;
  void Subscribe() override;
  void Unsubscribe() override;

 private:
  void CreateVideoPlayer(Engine::GameObject* stage);
  void OnVideoError(Engine::VideoPlayer* player, const std::string& message);

  std::string m_file;
  Engine::Ref<Engine::VideoPlayer> m_videoPlayerComponent;
};

}  // namespace ZQXPromo::UI
