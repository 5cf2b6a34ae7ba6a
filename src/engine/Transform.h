#pragma once
// Every scene object's first component: the parent/child hierarchy and a local position, rotation
// and scale. World values compose the parents' (scale applied component-wise, no shear).
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace Engine {

class RectTransform;
class Transform;

namespace detail {
// Set while the physics model has colliders or bodies: then a Transform tells it when it moves.
extern bool g_watchTransforms;
void TransformMoved(Transform* transform);
}  // namespace detail

class Transform final : public Component {
 public:
  Transform* parent() const;
  // Reparents (null makes it a root). Activity follows the new parent at once (hooks run). A child
  // shares its root's survive-scene-load fate. Refused (logged) when it would make a cycle.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  Transform* GetChild(int index) const;  // null when out of range
  Transform* root() const;
  bool IsChildOf(const Transform* ancestor) const;  // true for itself too
  // Direct child by name; "a/b" walks down.
  Transform* Find(std::string_view path) const;

  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

  // On an object with a RectTransform, x and y follow its anchored position (and a root canvas
  // drives position and scale to fit the screen).
  Vector3 localPosition() const { return rect_ ? DrivenLocalPosition() : localPosition_; }
  void SetLocalPosition(Vector3 value) {
    if (rect_) {
      SetDrivenLocalPosition(value);
    } else {
      localPosition_ = value;
    }
    Moved();
  }
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion value) {
    localRotation_ = value;
    Moved();
  }
  Vector3 localScale() const { return rect_ ? DrivenLocalScale() : localScale_; }
  void SetLocalScale(Vector3 value) {
    localScale_ = value;
    Moved();
  }
  RectTransform* rectTransform() const { return rect_; }

  Vector3 position() const;
  void SetPosition(Vector3 value);
  Quaternion rotation() const;
  void SetRotation(Quaternion value);
  Vector3 lossyScale() const;
  Vector3 TransformPoint(Vector3 local) const;
  Vector3 InverseTransformPoint(Vector3 world) const;

 private:
  friend class RectTransform;
  friend void detail::LinkRect(GameObject* object, RectTransform* rect);
  Vector3 DrivenLocalPosition() const;
  void SetDrivenLocalPosition(Vector3 value);
  Vector3 DrivenLocalScale() const;
  void Moved() {
    if (detail::g_watchTransforms) detail::TransformMoved(this);
  }

  RectTransform* rect_ = nullptr;  // set once, by the object's RectTransform
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
};

}  // namespace Engine
