#pragma once
// Canvases: the roots of UI trees. A root screen-space canvas sizes its rectangle to the screen divided
// by its scale factor (its scaler's, when it has an enabled one) and stands at the screen's centre, so
// its world x and y are screen pixels. Canvases sort by sorting layer, then sorting order; a nested
// canvas sorts with its parent's unless it overrides sorting. Only canvases with a raycaster take
// touches. Main thread.
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Rendering.h"

namespace Engine {

class GraphicRaycaster;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

// Named sorting layers in drawing order ("Default" first unless listed elsewhere).
namespace SortingLayer {
void Define(std::vector<std::string> namesInOrder);
// Adds a layer drawn over all the others, unless it is defined already.
void Append(const std::string& name);
// Position in the order; unknown names read as "Default".
int GetLayerValueFromName(const std::string& name);
bool Exists(const std::string& name);
}  // namespace SortingLayer

class Canvas final : public Component {
 public:
  static constexpr bool NEEDS_RECT_TRANSFORM = true;

  RenderMode renderMode() const { return renderMode_; }
  void SetRenderMode(RenderMode mode) { renderMode_ = mode; }
  bool overrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool value) { overrideSorting_ = value; }
  const std::string& sortingLayerName() const { return sortingLayerName_; }
  void SetSortingLayerName(std::string name);  // an unknown layer is logged and sorts as "Default"
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  float planeDistance() const { return planeDistance_; }
  void SetPlaneDistance(float distance) { planeDistance_ = distance; }

  // The camera of a screen-space-camera or world-space canvas (kept as a weak handle).
  void SetWorldCamera(Camera* camera) { worldCamera_ = camera; }
  Camera* worldCamera() const { return worldCamera_.Get(); }

  // No enabled canvas above it.
  bool isRootCanvas() const;
  Canvas* rootCanvas() const;
  // The root's: its enabled scaler's factor, else its own setting (1 by default).
  float scaleFactor() const;
  void SetScaleFactor(float factor) { scaleFactor_ = factor; }

  RectTransform* rectTransform() const;
  // The enabled raycaster on its object, if any.
  GraphicRaycaster* raycaster() const;
  // Enabled canvases on active objects, in the order they were enabled.
  static const std::vector<Canvas*>& enabledCanvases();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  bool overrideSorting_ = false;
  std::string sortingLayerName_ = "Default";
  int sortingOrder_ = 0;
  float planeDistance_ = 100;
  float scaleFactor_ = 1;
  Ref<Camera> worldCamera_;
};

// Scales a root canvas: a constant factor, or with the screen size against a reference resolution,
// matching width (0) or height (1) or between, on a logarithmic scale.
class CanvasScaler final : public Component {
 public:
  static constexpr bool LINKS_TO_RECT_TRANSFORM = true;
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  ScaleMode uiScaleMode() const { return mode_; }
  void SetUiScaleMode(ScaleMode mode) { mode_ = mode; }
  Vector2 referenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vector2 resolution) { referenceResolution_ = resolution; }
  float matchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float match) { match_ = match; }
  float scaleFactor() const { return constantFactor_; }
  void SetScaleFactor(float factor) { constantFactor_ = factor; }

  // For the current screen size; 1 when the screen or the reference has no size.
  float Factor() const;

 private:
  ScaleMode mode_ = ScaleMode::ConstantPixelSize;
  Vector2 referenceResolution_{800, 600};
  float match_ = 0;
  float constantFactor_ = 1;
  // The last screen-size factor and what it was computed from: rectangles ask for it often.
  mutable float cachedFactor_ = 1;
  mutable float cachedFor_[5] = {-1, -1, -1, -1, -1};
};

// Lets the event system find the canvas's graphics under the pointer.
class GraphicRaycaster final : public Component {
 public:
  static constexpr bool LINKS_TO_RECT_TRANSFORM = true;
  // Graphics facing away from the screen take no touches when set (the default).
  bool ignoreReversedGraphics() const { return ignoreReversed_; }
  void SetIgnoreReversedGraphics(bool value) { ignoreReversed_ = value; }

 private:
  bool ignoreReversed_ = true;
};

}  // namespace Engine
