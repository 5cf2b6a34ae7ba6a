/*
 * Shows a cached video on a stage by letting a player draw into a render texture that an image
 * displays. PrepareMedia has to succeed before CreateMedia, since the player's address comes from
 * the file name it stores. Playback errors end in Fail, and the audio event reaches the player as
 * a mute switch while subscribed.
 */
#include "xpromo/XPromoVideoState.h"

#include <memory>

#include "engine/Graphic.h"
#include "engine/RectTransform.h"
#include "engine/Texture.h"
#include "engine/Transform.h"
#include "xpromo/XPromoDisplayDriverEvents.h"

namespace ZQXPromo::UI {

using Events::XPromoDisplayDriverEvents;

// The reason is written only on failure, and m_file then keeps its former value.
bool XPromoVideoState::PrepareMedia(std::string& reason) {
  const std::optional<std::string> file = CachedFile();
  if (!file) {
    reason = "its video is not cached";
    return false;
  }
  m_file = *file;
  return true;
}

void XPromoVideoState::CreateMedia(Engine::GameObject* stage) { CreateVideoPlayer(stage); }

void XPromoVideoState::CreateVideoPlayer(Engine::GameObject* stage) {
  Engine::GameObject* object = Engine::GameObject::Create(PLAYER_OBJECT_NAME);
  if (!object) return;
  object->transform()->SetParent(stage->transform(), false);
  Engine::RectTransform* rect = object->AddComponent<Engine::RectTransform>();
  // Anchors at the parent's corners with zero offsets make the picture fill the stage.
  rect->SetAnchors({0, 0}, {1, 1});
  rect->SetOffsetMin({0, 0});
  rect->SetOffsetMax({0, 0});
  auto texture = std::make_shared<Engine::RenderTexture>(TEXTURE_SIZE, TEXTURE_SIZE, TEXTURE_DEPTH,
                                                         Engine::RenderTexture::Format::ARGB32);
  texture->Create();
  auto* image = object->AddComponent<Engine::RawImage>();
  // Image and player share this one texture; that link is what brings the frames to the screen.
  image->SetTexture(texture);
  image->SetRaycastTarget(false);
  auto* player = object->AddComponent<Engine::VideoPlayer>();
  player->SetPlayOnAwake(false);
  player->SetTargetTexture(texture);
  player->SetLooping(true);
  player->SetAspectRatio(Engine::VideoAspectRatio::Stretch);
  player->SetUrl(m_file);
  // A file the platform cannot play ends the stage instead of leaving a black screen.
  player->errorReceived.Add(Engine::Callback<Engine::VideoPlayer*, const std::string&>(
      Key(BUTTON_SLOT), Weakly(&XPromoVideoState::OnVideoError), object));
  m_videoPlayerComponent = player;
  // Played last, once the target, the file and the error handler are in place, so an early error
  // is still reported.
  player->Play();
}

void XPromoVideoState::OnVideoError(Engine::VideoPlayer* /*player*/, const std::string& message) {
  Fail("its video does not play: " + message);
}

void XPromoVideoState::Subscribe() {
  XPromoDisplayDriverEvents::OnAudioButtonClickedEvent.Add(Key(AUDIO_SLOT), Weakly(&XPromoVideoState::OnAudioOnOff));
}

// The key must equal the one used in Subscribe, or the handler stays registered.
void XPromoVideoState::Unsubscribe() { XPromoDisplayDriverEvents::OnAudioButtonClickedEvent.Remove(Key(AUDIO_SLOT)); }

void XPromoVideoState::OnAudioOnOff(bool status) {
  // Status means sound on, hence the negation: true unmutes track 0. Without a player the event is
  // ignored.
  if (Engine::VideoPlayer* player = m_videoPlayerComponent.Get()) player->SetDirectAudioMute(0, !status);
}

}  // namespace ZQXPromo::UI
