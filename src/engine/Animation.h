#pragma once
// Animation curves and animators: layers of named states, each a clip with a length, property curves
// on the object or a named child, events at clip times and an optional next state. Template builders
// author the states; game code plays them by name or hash. Animators advance in the frame's animator
// phase (scaled time unless set to unscaled), pose, then fire their events. Main thread.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/NamedOperations.h"

namespace Engine {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope arriving at the key
  float outTangent = 0;  // slope leaving the key; infinite holds the value until the next key
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);

  // Keeps the keys in time order; a key at the time of an existing one replaces it.
  void AddKey(Keyframe key);
  const std::vector<Keyframe>& keys() const { return keys_; }

  // Cubic Hermite between neighbouring keys; outside the keys the first or last value; 0 without keys.
  float Evaluate(float time) const;

 private:
  std::vector<Keyframe> keys_;
};

// A component showing a colour that animators can drive (UI graphics, 3D text).
class ColorTarget {
 public:
  virtual ~ColorTarget() = default;
  virtual Color color() const = 0;
  virtual void SetColor(Color color) = 0;
};

enum class AnimatedProperty : uint8_t {
  LocalPositionX, LocalPositionY, LocalPositionZ,
  LocalScaleX, LocalScaleY, LocalScaleZ,
  // Euler degrees (z, then x, then y); an axis without a curve reads 0 while another is animated.
  LocalRotationX, LocalRotationY, LocalRotationZ,
  // Channels of the target's ColorTarget; channels without a curve keep their value.
  ColorR, ColorG, ColorB, ColorA,
  Active,  // the target object is active while the value is above 0.5
};

struct PropertyCurve {
  std::string path;  // "" the animator's own object, else a child path below it ("Panel/Icon")
  AnimatedProperty property = AnimatedProperty::LocalPositionX;
  AnimationCurve curve;  // over clip seconds
};

// Delivered to every component of the animator's object with a named operation of that name.
struct AnimationEvent {
  float time = 0;  // clip seconds
  std::string function;
  NamedOperations::Argument argument;
};

struct AnimatorState {
  std::string name;
  int32_t hash = 0;
  float length = 0;  // clip seconds; 0 completes at once
  bool loop = false;
  std::vector<PropertyCurve> curves;
  std::vector<AnimationEvent> events;
  std::string next;  // entered when a non-looping pass ends; "" holds the last pose

  AnimatorState& Curve(std::string path, AnimatedProperty property, AnimationCurve curve);
  AnimatorState& Event(float time, std::string function, NamedOperations::Argument argument = {});
  AnimatorState& Then(std::string nextState);
};

struct AnimatorStateInfo {
  int32_t hash = 0;  // 0 when the layer has no current state
  std::string name;
  // 1 is one full pass: a looping state counts on (2.5 is halfway through its third pass); a
  // non-looping one counts on too but holds its last pose from 1.
  float normalizedTime = 0;
  float length = 0;  // of its (first) clip
  bool loop = false;
  bool IsName(std::string_view stateName) const;
};

enum class AnimatorUpdateMode { Normal, UnscaledTime };

namespace detail {
struct AnimatorDue {
  double at;  // in passes of its state
  std::string state;
  AnimationEvent event;
};
}  // namespace detail

class Animator : public Component {
 public:
  Animator();

  static constexpr float KEEP_TIME = -std::numeric_limits<float>::infinity();

  // The state name hash: CRC-32 (IEEE) of the UTF-8 name, as a signed 32-bit value.
  static int32_t StringToHash(std::string_view name);

  // ---- authoring ----
  // Layer 0 ("Base Layer") exists from the start; returns the new layer's index.
  int AddLayer(std::string name);
  int layerCount() const { return static_cast<int>(layers_.size()); }
  // A layer's first state is its entry state. A name already on the layer replaces that state.
  AnimatorState& AddState(std::string name, float length, bool loop = false, int layer = 0);
  void SetEntryState(std::string_view name, int layer = 0);
  // Layer -1: any layer.
  bool HasState(int32_t hash, int layer = -1) const;

  // ---- playing ----
  // Takes effect at the next update. Layer -1: the first layer with the state. KEEP_TIME: from the
  // start, or where it stands when it is already the current state. A state the layer lacks is
  // logged as an error and changes nothing.
  void Play(std::string_view name, int layer = -1, float normalizedTime = KEEP_TIME);
  void Play(int32_t hash, int layer = -1, float normalizedTime = KEEP_TIME);
  // Blends from the current state over `normalizedDuration` of the current state's length; the
  // current state stays the old one until the blend ends.
  void CrossFade(std::string_view name, float normalizedDuration, int layer = -1, float normalizedTimeOffset = KEEP_TIME);
  void CrossFade(int32_t hash, float normalizedDuration, int layer = -1, float normalizedTimeOffset = KEEP_TIME);

  // An invalid layer reads as no state (logged warning).
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  // The state being blended to, while a cross-fade runs.
  std::optional<AnimatorStateInfo> GetNextAnimatorStateInfo(int layer) const;
  bool IsInTransition(int layer) const;

  float speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  AnimatorUpdateMode updateMode() const { return updateMode_; }
  void SetUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }

  // Advances every layer by deltaTime × speed, poses, then fires the events passed. The animator
  // phase calls it each frame for active, enabled animators; callers may also step it by hand.
  void Update(float deltaTime);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  struct Request {
    int state = -1;
    float normalizedTime = KEEP_TIME;
    float fade = 0;  // normalised cross-fade duration; 0 plays at once
  };
  struct Layer {
    std::string name;
    std::vector<AnimatorState> states;
    int entry = 0;
    std::optional<Request> pending;
    int current = -1;
    double normalized = 0;
    bool entered = false;  // events at the entry time are still due
    int next = -1;         // cross-fade target
    double nextNormalized = 0;
    bool nextEntered = false;
    double fadeSeconds = 0, fadeElapsed = 0;
  };

  bool Resolve(int32_t hash, int layer, const char* call, std::string_view name, int& layerOut, int& stateOut) const;
  void Enqueue(int32_t hash, std::string_view name, int layer, float normalizedTime, float fade, const char* call);
  void Advance(Layer& layer, double delta, std::vector<detail::AnimatorDue>& due);
  void Pose();
  void Fire(const std::vector<detail::AnimatorDue>& due);
  AnimatorStateInfo Info(const Layer& layer, int state, double normalized) const;

  std::vector<Layer> layers_;
  float speed_ = 1;
  AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
};

}  // namespace Engine
