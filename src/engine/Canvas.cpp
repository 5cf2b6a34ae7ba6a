/*
 * Keeps two shared lists, the sorting layer order and the enabled canvases, and works out root and
 * scale for a canvas by walking up its parents. Canvases enter and leave the list as they are
 * enabled and disabled. A scale request climbs to the outermost enabled canvas, which uses its
 * enabled scaler or else its own setting.
 */
#include "engine/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Statics.h"
#include "engine/UIBehaviour.h"

namespace Engine {
namespace {

struct UiState {
  std::vector<std::string> layers{"Default"};
  std::vector<Canvas*> canvases;  // enabled, in enable order
};

UiState& State() {
  static UiState state;
  return state;
}

UiState& Changed() {
  // Code that modifies the state comes through here, so a reset back to the single \"Default\"
  // layer and no canvases is registered before the first change; plain reads use State().
  Statics::RegisterReset(&State(), [] { State() = UiState{}; });
  return State();
}

}  // namespace

void SortingLayer::Define(std::vector<std::string> namesInOrder) {
  // GetLayerValueFromName falls back to \"Default\", so the list must contain it. Defining Back
  // and Front gives Default 0, Back 1, Front 2.
  if (std::find(namesInOrder.begin(), namesInOrder.end(), "Default") == namesInOrder.end())
    namesInOrder.insert(namesInOrder.begin(), "Default");
  Changed().layers = std::move(namesInOrder);
}

void SortingLayer::Append(const std::string& name) {
  if (!Exists(name)) Changed().layers.push_back(name);
}

int SortingLayer::GetLayerValueFromName(const std::string& name) {
  const auto& layers = State().layers;
  auto it = std::find(layers.begin(), layers.end(), name);
  if (it == layers.end()) it = std::find(layers.begin(), layers.end(), "Default");
  return static_cast<int>(it - layers.begin());
}

bool SortingLayer::Exists(const std::string& name) {
  const auto& layers = State().layers;
  return std::find(layers.begin(), layers.end(), name) != layers.end();
}

void Canvas::SetSortingLayerName(std::string name) {
  if (!SortingLayer::Exists(name))
    Log::Warning("Canvas '" + this->name() + "': unknown sorting layer '" + name + "' sorts as \"Default\"");
  // Kept even when unknown, so a layer defined later under this name is found by later lookups.
  sortingLayerName_ = std::move(name);
}

bool Canvas::isRootCanvas() const {
  for (const GameObject* up = gameObject()->parent(); up; up = up->parent()) {
    const RectTransform* rect = up->transform()->rectTransform();
    if (rect && rect->canvasHere() && rect->canvasHere()->enabled()) return false;
  }
  return true;
}

Canvas* Canvas::rootCanvas() const {
  const Canvas* root = this;
  for (const GameObject* up = gameObject()->parent(); up; up = up->parent()) {
    const RectTransform* rect = up->transform()->rectTransform();
    // No early exit: the last match on the way up is the outermost one, and disabled canvases are
    // passed over.
    if (rect && rect->canvasHere() && rect->canvasHere()->enabled()) root = rect->canvasHere();
  }
  return const_cast<Canvas*>(root);
}

float Canvas::scaleFactor() const {
  const Canvas* root = rootCanvas();
  // Recurses once at most, because the root has no enabled canvas above it and is its own root.
  if (root != this) return root->scaleFactor();
  const RectTransform* rect = rectTransform();
  if (const CanvasScaler* scaler = rect ? rect->scalerHere() : nullptr; scaler && scaler->enabled()) return scaler->Factor();
  return scaleFactor_;
}

RectTransform* Canvas::rectTransform() const { return transform()->rectTransform(); }

GraphicRaycaster* Canvas::raycaster() const {
  const RectTransform* rect = rectTransform();
  GraphicRaycaster* raycaster = rect ? rect->raycasterHere() : nullptr;
  return raycaster && raycaster->enabled() ? raycaster : nullptr;
}

const std::vector<Canvas*>& Canvas::enabledCanvases() { return State().canvases; }

void Canvas::OnEnable() {
  // The list changes before the tree is notified, so code run by the notice already sees this
  // canvas in it.
  Changed().canvases.push_back(this);
  UIBehaviour::NotifyTree(gameObject(), false);
}

void Canvas::OnDisable() {
  std::erase(Changed().canvases, this);
  UIBehaviour::NotifyTree(gameObject(), false);
}

float CanvasScaler::Factor() const {
  if (mode_ == ScaleMode::ConstantPixelSize) return constantFactor_;
  const float width = static_cast<float>(Application::screenWidth());
  const float height = static_cast<float>(Application::screenHeight());
  if (width <= 0 || height <= 0 || referenceResolution_.x <= 0 || referenceResolution_.y <= 0) return 1;
  const float inputs[5] = {width, height, referenceResolution_.x, referenceResolution_.y, match_};
  // The initial -1 entries never match, as width and height are positive by now.
  if (std::equal(std::begin(inputs), std::end(inputs), std::begin(cachedFor_))) return cachedFactor_;
  const float logWidth = std::log2(width / referenceResolution_.x);
  const float logHeight = std::log2(height / referenceResolution_.y);
  const float match = std::clamp(match_, 0.0f, 1.0f);
  // Blending logarithms lets opposite changes cancel: at twice the reference width and half its
  // height, the logs are 1 and -1, so a match of 0.5 gives 2^0 = 1, where averaging the ratios
  // would give 1.25.
  cachedFactor_ = std::exp2(logWidth + (logHeight - logWidth) * match);
  std::copy(std::begin(inputs), std::end(inputs), std::begin(cachedFor_));
  return cachedFactor_;
}

}  // namespace Engine
