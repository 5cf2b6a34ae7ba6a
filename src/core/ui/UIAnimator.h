#pragma once
// Plays the named animations of popups, screens and widgets through the animation controller of its
// object: one state at a time by name, with an optional finished action, knowing when the state has
// really started and when it has finished; positions may be made relative to where the object stood
// when the state was played. Add it after its controller, so the controller is enabled first when
// the object activates. A position clip animates x, y and z together, as the editor authors them.
// Main thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace ZQCore {

class UIAnimator : public Engine::Component {
 public:
  class UIAnimState {
   public:
    UIAnimState() = default;
    explicit UIAnimState(std::string name, bool positionRelative = false, bool overrideFirst = false)
        : animationName(std::move(name)), isPositionRelative(positionRelative), overrideFirstPosition(overrideFirst) {}

    std::string animationName;  // the controller state's name
    bool isPositionRelative = false;
    bool overrideFirstPosition = false;

    // The engine's hash of the name, computed on first use and again after the name changes.
    int32_t AnimationNameHash();
    void ResetHash() { animationNameHash = -1; }

   private:
    int32_t animationNameHash = -1;
    std::string m_hashedName;
  };

  std::vector<UIAnimState> m_animStates;
  bool m_useFirstFrameHack = false;
  bool m_continueAnimationOnEnable = true;
  bool m_turnOnAnimatorOnEnable = true;

  // Refused, without ever calling onFinished, when the controller is missing or disabled, when
  // checkIsPlayingFirst finds the state already current on the layer, when the object is inactive,
  // or when no listed state has the name. Answers whether it accepted the request (callers may
  // ignore it). A later accepted play replaces a pending onFinished, which is then never called.
  bool PlayAnimation(const std::string& animationName, std::function<void()> onFinished = nullptr,
                     float startTime = 0, bool checkIsPlayingFirst = false, float crossFade = 0, int layer = 0);

  bool HasAnimationStateWithName(std::string_view stateName) const;
  // The first listed state with that name (exact) or hash; null when none.
  UIAnimState* GetAnimStateFromAnimationName(std::string_view name);
  UIAnimState* GetAnimStateFromAnimationNameHash(int32_t hash);
  // The tracked state's name; "" when none.
  std::string GetCurrentAnim() const;
  // Appends a state of that name unless one exists.
  void AddState(const std::string& name);
  // Renames the state at the index (an index out of range is logged).
  void ChangeAnimaState(size_t index, const std::string& animationName);

  std::vector<UIAnimState>& GetAnimationList() { return m_animStates; }
  void SetAnimator(Engine::Animator* controller) { m_animator = controller; }
  Engine::Animator* GetAnimator() const { return m_animator.Get(); }
  void SetAnimatorSpeed(float speed);
  // Disables the controller.
  void StopAnimator();

  // For animation events placed in clips: calls the pending finished action once, if any.
  void AnimationFinished();

  // The normalised time of the controller's current state, as read this frame.
  float GetCurrentClipTime() const { return m_currentClipTime; }
  bool HasActiveAnimFinished() const { return m_activeAnimHasFinished; }
  bool HasAnimStarted() const { return m_animStarted; }

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void LateUpdate() override;

 private:
  // Makes the listed state at the index the tracked one.
  void Track(size_t index);
  std::optional<int32_t> TrackedHash();

  Engine::Ref<Engine::Animator> m_animator;
  Engine::Vector3 m_startPosition;
  bool m_animStarted = false;
  std::function<void()> m_animFinishedCallback;
  // Indices into m_animStates (a listed state keeps its index: states are only appended).
  std::optional<size_t> m_activeUIAnimState;
  std::optional<size_t> m_incomingUIAnimState;
  bool m_activeAnimHasFinished = true;
  float m_currentClipTime = 0;
  bool m_isOverrideFirstPosition = false;
  bool m_isRelativePosition = false;
  int32_t m_layer = 0;
};

}  // namespace ZQCore
