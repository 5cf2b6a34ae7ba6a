/*
 * Loads the stage's cached picture into a texture, then shows it over the whole stage.
 * PrepareMedia has to return true before CreateMedia runs, since CreateMedia reads the texture's
 * size with no null check. On failure PrepareMedia fills in reason and leaves m_texture as it was.
 */
#include "xpromo/XPromoImageState.h"

#include "engine/Files.h"
#include "engine/Graphic.h"
#include "engine/ImageDecoder.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"

namespace ZQXPromo::UI {

bool XPromoImageState::PrepareMedia(std::string& reason) {
  const std::optional<std::string> file = CachedFile();
  if (!file) {
    reason = "its picture is not cached";
    return false;
  }
  const std::optional<std::string> bytes = Engine::Files::ReadAll(*file);
  if (!bytes) {
    reason = "its picture cannot be read";
    return false;
  }
  Engine::ImageDecoder::Result decoded = Engine::ImageDecoder::Decode(*bytes);
  if (!decoded.texture) {
    reason = "its picture does not decode: " + decoded.error;
    return false;
  }
  m_texture = std::move(decoded.texture);
  return true;
}

void XPromoImageState::CreateMedia(Engine::GameObject* stage) {
  Engine::GameObject* object = Engine::GameObject::Create(IMAGE_OBJECT_NAME);
  if (!object) return;
  object->transform()->SetParent(stage->transform(), false);
  Engine::RectTransform* rect = object->AddComponent<Engine::RectTransform>();
  // Anchors at opposite corners with zero offsets tie the rect to the stage's own, whatever its
  // size.
  rect->SetAnchors({0, 0}, {1, 1});
  rect->SetOffsetMin({0, 0});
  rect->SetOffsetMax({0, 0});
  auto* image = object->AddComponent<Engine::Image>();
  const auto width = static_cast<float>(m_texture->width());
  const auto height = static_cast<float>(m_texture->height());
  image->SetSprite(Engine::Sprite::Create(m_texture, {0, 0, width, height}, {0, 0}));
  // Fits the whole picture inside the rect: 100 by 200 on a 400 by 400 stage shows as 200 by 400.
  image->SetPreserveAspect(true);
  // Taps go through the picture to what lies under it.
  image->SetRaycastTarget(false);
}

}  // namespace ZQXPromo::UI
