#include "engine/Graphic.h"

#include <algorithm>

#include "engine/Canvas.h"
#include "engine/RectTransform.h"

namespace Engine {

void Graphic::SetColor(Color color) {
  if (color == color_) return;
  color_ = color;
  SetVerticesDirty();
}

Canvas* Graphic::canvas() const {
  for (const GameObject* object = gameObject(); object; object = object->parent()) {
    const RectTransform* rect = object->transform()->rectTransform();
    if (rect && rect->canvasHere() && rect->canvasHere()->enabled()) return rect->canvasHere();
  }
  return nullptr;
}

void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  SetVerticesDirty();
}

void Text::SetFontSize(int size) {
  fontSize_ = std::max(0, size);
  SetVerticesDirty();
}

void Text::SetAlignment(TextAnchor alignment) {
  alignment_ = alignment;
  SetVerticesDirty();
}

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
  sprite_ = std::move(sprite);
  SetAllDirty();
}

void Image::SetType(Type type) {
  type_ = type;
  SetVerticesDirty();
}

void Image::SetFillAmount(float amount) {
  fillAmount_ = std::clamp(amount, 0.0f, 1.0f);
  SetVerticesDirty();
}

void Image::SetPreserveAspect(bool value) {
  preserveAspect_ = value;
  SetVerticesDirty();
}

void RawImage::SetTexture(std::shared_ptr<Texture> texture) {
  texture_ = std::move(texture);
  SetMaterialDirty();
}

void RawImage::SetUvRect(Rect rect) {
  uvRect_ = rect;
  SetVerticesDirty();
}

}  // namespace Engine
