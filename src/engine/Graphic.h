#pragma once
// What a canvas draws: a graphic (colour, raycast target) on a RectTransform, and the text, image and
// raw-image kinds. A graphic that draws nothing (drawsContent false) can still take touches. One
// graphic per object. The models hold state for the window to draw; nothing is rendered here.
#include <memory>
#include <string>

#include "engine/Animation.h"
#include "engine/Color.h"
#include "engine/Texture.h"
#include "engine/UIBehaviour.h"

namespace Engine {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

class Graphic : public UIBehaviour, public ColorTarget {
 public:
  static constexpr bool NEEDS_RECT_TRANSFORM = true;

  Color color() const override { return color_; }
  void SetColor(Color color) override;
  // Whether the event system may find it under the pointer.
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool value) { raycastTarget_ = value; }
  // The nearest enabled canvas above (or on) its object.
  Canvas* canvas() const;

  // False for graphics that only take touches.
  virtual bool drawsContent() const { return true; }
  // The window redraws what is marked; a graphic that draws nothing may ignore the marks.
  virtual void SetVerticesDirty() { dirty_ = true; }
  virtual void SetMaterialDirty() { dirty_ = true; }
  void SetAllDirty() {
    SetVerticesDirty();
    SetMaterialDirty();
  }
  bool dirty() const { return dirty_; }
  void ClearDirty() { dirty_ = false; }

 private:
  Color color_{1, 1, 1, 1};
  bool raycastTarget_ = true;
  bool dirty_ = true;
};

class Text final : public Graphic {
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string text);
  int fontSize() const { return fontSize_; }
  void SetFontSize(int size);
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor alignment);

 private:
  std::string text_;
  int fontSize_ = 14;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
};

class Image final : public Graphic {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };

  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite);
  Type type() const { return type_; }
  void SetType(Type type);
  // 0..1 (clamped): how much of a filled image shows.
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);
  bool preserveAspect() const { return preserveAspect_; }
  void SetPreserveAspect(bool value);

 private:
  std::shared_ptr<Sprite> sprite_;
  Type type_ = Type::Simple;
  float fillAmount_ = 1;
  bool preserveAspect_ = false;
};

class RawImage final : public Graphic {
 public:
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  void SetTexture(std::shared_ptr<Texture> texture);
  Rect uvRect() const { return uvRect_; }
  void SetUvRect(Rect rect);

 private:
  std::shared_ptr<Texture> texture_;
  Rect uvRect_{0, 0, 1, 1};
};

}  // namespace Engine
