/*
 * Evaluates keyframe curves and uses them to play layered clips on an object and its children. The
 * first animator to wake hooks RunAnimators into the frame, which steps the live, enabled
 * animators through Update. Play and CrossFade only leave a request on a layer; Advance takes it
 * up at the next Update, moves the layer's times and gathers the events passed. Pose then turns
 * the layer times into per-target samples, blends a running fade and writes the result to the
 * transforms. Fire comes last, because events run game code that may change or destroy the
 * animator.
 */
#include "engine/Animation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/FrameHooks.h"
#include "engine/Log.h"
#include "engine/Statics.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/detail/Core.h"

namespace Engine {

// ---- AnimationCurve ----

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
  // Going through AddKey sorts keys given in any order; of two keys at the same time the later one
  // in the list wins.
  for (const Keyframe& key : keys) AddKey(key);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  // Equal times would divide by zero below, so the curve becomes a single key holding valueStart.
  if (timeStart == timeEnd) return AnimationCurve({{timeStart, valueStart, 0, 0}});
  // Both facing tangents get the chord's slope, which makes the cubic a straight line: from (0, 0)
  // to (2, 10) the slope is 5, and at time 1 Evaluate gives 1.25 + 5 - 1.25 = 5.
  const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
  return AnimationCurve({{timeStart, valueStart, 0, slope}, {timeEnd, valueEnd, slope, 0}});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
  if (timeStart == timeEnd) return AnimationCurve({{timeStart, valueStart, 0, 0}});
  // Flat tangents at both ends reduce the cubic to 3s² - 2s³ between the two values: a slow start
  // and a slow stop.
  return AnimationCurve({{timeStart, valueStart, 0, 0}, {timeEnd, valueEnd, 0, 0}});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
  return AnimationCurve({{timeStart, value, 0, 0}, {timeEnd, value, 0, 0}});
}

void AnimationCurve::AddKey(Keyframe key) {
  // The first key not earlier than the new one: either its equal in time, which is replaced, or
  // the place to insert before. Key times thus stay strictly increasing, and Evaluate never
  // divides by a zero span.
  auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                             [](const Keyframe& k, float time) { return k.time < time; });
  if (at != keys_.end() && at->time == key.time) {
    *at = key;
  } else {
    keys_.insert(at, key);
  }
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  // Written as a negation so that a NaN time also ends here, with the first value, instead of
  // reaching the search.
  if (!(time > keys_.front().time)) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // The checks above leave time strictly between the first and last key, so a later key exists and
  // has a key before it.
  auto right = std::upper_bound(keys_.begin(), keys_.end(), time,
                                [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& k1 = *right;
  const Keyframe& k0 = *(right - 1);
  // An infinite tangent on either side of the segment makes it a step; in the formula below it
  // would yield infinity or NaN.
  if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
  const float span = k1.time - k0.time;
  const float s = (time - k0.time) / span;
  const float s2 = s * s, s3 = s2 * s;
  // Tangents are slopes per unit of time while s runs from 0 to 1, hence the factor span. With
  // flat keys (0, 0) and (2, 10), time 0.5 gives s = 0.25 and 0.15625 * 10 = 1.5625.
  return (2 * s3 - 3 * s2 + 1) * k0.value + (s3 - 2 * s2 + s) * span * k0.outTangent + (-2 * s3 + 3 * s2) * k1.value +
         (s3 - s2) * span * k1.inTangent;
}

// ---- states ----

AnimatorState& AnimatorState::Curve(std::string path, AnimatedProperty property, AnimationCurve curve) {
  // Curves are not checked for duplicates: of two for the same path and property, Collect lets the
  // later one win.
  curves.push_back({std::move(path), property, std::move(curve)});
  return *this;
}

AnimatorState& AnimatorState::Event(float time, std::string function, NamedOperations::Argument argument) {
  events.push_back({time, std::move(function), std::move(argument)});
  return *this;
}

AnimatorState& AnimatorState::Then(std::string nextState) {
  // Kept as a name and looked up by Advance when the pass has ended, so the following state may be
  // added later.
  next = std::move(nextState);
  return *this;
}

bool AnimatorStateInfo::IsName(std::string_view stateName) const {
  // Hash 0 marks the info of a layer without a state, which must match no name.
  return hash != 0 && hash == Animator::StringToHash(stateName);
}

// ---- the animator phase ----

namespace {

struct Registry {
  std::vector<Animator*> live;  // woken and not destroyed
  // 0 while the animator phase is not hooked up; Awake tests this.
  FrameHooks::Id hook = 0;
};

Registry& Animators() {
  static auto* registry = new Registry();  // leaked on purpose: no work in static destructors
  return *registry;
}

void RunAnimators() {
  // Iterating a copy keeps the loop valid when the live list changes. An animator woken during the
  // phase gets its first step in the next one, and one destroyed meanwhile is caught by the alive
  // test.
  const std::vector<Animator*> snapshot = Animators().live;  // events may add or destroy animators
  for (Animator* animator : snapshot) {
    if (!animator->alive() || !animator->isActiveAndEnabled()) continue;
    animator->Update(animator->updateMode() == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime()
                                                                                 : Time::deltaTime());
  }
}

constexpr std::array<uint32_t, 256> CrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    // One table entry is the CRC of a single byte, worked out bit by bit from the lowest bit up,
    // so StringToHash can take a whole byte per step.
    for (int bit = 0; bit < 8; ++bit) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}
constexpr auto CRC_TABLE = CrcTable();

// Derived from Active, which must therefore stay the last enumerator. The 14 properties fit the 16
// bits of Sample::mask.
constexpr size_t PROPERTY_COUNT = static_cast<size_t>(AnimatedProperty::Active) + 1;

// Animated values of one target in one layer.
struct Sample {
  // Borrowed from the state's curve, so a sample must not outlive the states it was collected
  // from.
  std::string_view path;
  std::array<float, PROPERTY_COUNT> value{};
  // Bit n is set when value[n] is animated; other values are meaningless.
  uint16_t mask = 0;
};

// Turns passes into clip seconds. With length 2, normalized 2.25 gives 0.5 s for a looping state
// and 2 s, the end, for a non-looping one. A looping state at exactly 1 reads the start of its
// clip.
double ClipSeconds(const AnimatorState& state, double normalized) {
  if (state.length <= 0) return 0;
  const double n = std::max(0.0, normalized);
  if (state.loop) return (n - std::floor(n)) * state.length;
  return std::min(n, 1.0) * state.length;
}

// Gathers the state's curves into one sample per path, so Apply looks up each target once and can
// write the axes of a vector together.
void Collect(const AnimatorState& state, double normalized, std::vector<Sample>& out) {
  const float time = static_cast<float>(ClipSeconds(state, normalized));
  for (const PropertyCurve& curve : state.curves) {
    auto it = std::find_if(out.begin(), out.end(), [&](const Sample& s) { return s.path == curve.path; });
    if (it == out.end()) it = out.insert(out.end(), Sample{curve.path});
    const auto bit = static_cast<size_t>(curve.property);
    it->value[bit] = curve.curve.Evaluate(time);
    it->mask = static_cast<uint16_t>(it->mask | (1u << bit));
  }
}

// Blends `to` into `from` with weight w; a property only one side animates takes that side's value.
void Blend(std::vector<Sample>& from, const std::vector<Sample>& to, float w) {
  for (const Sample& target : to) {
    auto it = std::find_if(from.begin(), from.end(), [&](const Sample& s) { return s.path == target.path; });
    if (it == from.end()) it = from.insert(from.end(), Sample{target.path});
    for (size_t bit = 0; bit < PROPERTY_COUNT; ++bit) {
      if (!(target.mask & (1u << bit))) continue;
      if (it->mask & (1u << bit)) {
        // Linear step towards the target: from 10 to 20 with w = 0.25 gives 12.5.
        it->value[bit] += (target.value[bit] - it->value[bit]) * w;
      } else {
        it->value[bit] = target.value[bit];
      }
    }
    it->mask = static_cast<uint16_t>(it->mask | target.mask);
  }
}

bool Has(const Sample& s, AnimatedProperty p) { return s.mask & (1u << static_cast<size_t>(p)); }
float Get(const Sample& s, AnimatedProperty p) { return s.value[static_cast<size_t>(p)]; }

void Apply(Transform* self, const Sample& sample) {
  Transform* target = sample.path.empty() ? self : self->Find(sample.path);
  if (!target) return;  // a binding without its object animates nothing, as an unbound curve does
  using P = AnimatedProperty;
  auto pick = [&](float current, P p) { return Has(sample, p) ? Get(sample, p) : current; };
  // The masks follow the order of AnimatedProperty: bits 0 to 2 position, 3 to 5 scale, 6 to 8
  // rotation, 9 to 12 colour. Reordering the enum breaks them. A group without curves is not
  // written, so other code can still drive it.
  if (sample.mask & 0b111) {
    const Vector3 at = target->localPosition();
    target->SetLocalPosition(
        {pick(at.x, P::LocalPositionX), pick(at.y, P::LocalPositionY), pick(at.z, P::LocalPositionZ)});
  }
  if (sample.mask & 0b111000) {
    const Vector3 at = target->localScale();
    target->SetLocalScale({pick(at.x, P::LocalScaleX), pick(at.y, P::LocalScaleY), pick(at.z, P::LocalScaleZ)});
  }
  if (sample.mask & 0b111000000) {
    target->SetLocalRotation(
        Quaternion::Euler(pick(0, P::LocalRotationX), pick(0, P::LocalRotationY), pick(0, P::LocalRotationZ)));
  }
  if (sample.mask & 0b1111000000000) {
    if (auto* graphic = target->GetComponent<ColorTarget>()) {
      const Color at = graphic->color();
      graphic->SetColor({pick(at.r, P::ColorR), pick(at.g, P::ColorG), pick(at.b, P::ColorB), pick(at.a, P::ColorA)});
    }
  }
  if (Has(sample, P::Active)) {
    // While fading between an active and an inactive state the value passes through 0.5, so the
    // switch falls halfway; at exactly 0.5 the object is inactive.
    const bool active = Get(sample, P::Active) > 0.5f;
    // Calls SetActive only on a change, not on each pose.
    if (target->gameObject()->activeSelf() != active) target->gameObject()->SetActive(active);
  }
}

// Events passed in (from, to], and those exactly at `from` when the state has just been entered.
void DueEvents(const AnimatorState& state, double from, double to, bool entered, std::vector<detail::AnimatorDue>& due) {
  if (state.events.empty()) return;
  const size_t first = due.size();
  // A clip without length has no times to pass, so its events are all due once, on entry.
  if (state.length <= 0) {
    if (entered)
      for (const AnimationEvent& event : state.events) due.push_back({0, state.name, event});
  } else {
    double lo = std::max(0.0, from), hi = to;
    // Clamping both ends to 1 lets an event at the clip's end fire once: later steps have lo = hi
    // = 1, and nothing lies beyond lo.
    if (!state.loop) {
      lo = std::min(lo, 1.0);
      hi = std::min(hi, 1.0);
    }
    // Playing backwards puts hi below lo, and no event fires.
    if (hi >= lo) {
      double pass = std::floor(lo);
      const double last = std::floor(hi);
      pass = std::max(pass, last - 1000);  // a huge step fires the last thousand passes, not forever
      for (; pass <= last; ++pass) {
        for (const AnimationEvent& event : state.events) {
          // Event times count in passes. With length 2, an event at 0.5 s sits at 0.25, 1.25 and
          // so on; a looping step from 0.9 to 1.3 skips 0.25 and fires 1.25.
          const double at = pass + event.time / state.length;
          if ((at > lo || (entered && at == lo)) && at <= hi) due.push_back({at, state.name, event});
        }
      }
    }
  }
  // Sorts only what this call added, so entries of earlier steps stay in front. Events may be
  // authored in any order; those at the same time keep their authoring order.
  std::stable_sort(due.begin() + static_cast<std::ptrdiff_t>(first), due.end(),
                   [](const detail::AnimatorDue& a, const detail::AnimatorDue& b) { return a.at < b.at; });
}

}  // namespace

// ---- Animator ----

int32_t Animator::StringToHash(std::string_view name) {
  uint32_t crc = 0xFFFFFFFFu;
  // Reading bytes as unsigned keeps those above 127 from being sign-extended. The text 123456789
  // gives 0xCBF43926, which is returned as -873187034.
  for (unsigned char c : name) crc = CRC_TABLE[(crc ^ c) & 0xFF] ^ (crc >> 8);
  return static_cast<int32_t>(crc ^ 0xFFFFFFFFu);
}

Animator::Animator() { AddLayer("Base Layer"); }

int Animator::AddLayer(std::string name) {
  layers_.emplace_back().name = std::move(name);
  return layerCount() - 1;
}

// The returned reference lasts until the next AddState on the layer, which may move the states;
// finish the Curve, Event and Then calls first.
AnimatorState& Animator::AddState(std::string name, float length, bool loop, int layer) {
  if (layer < 0 || layer >= layerCount()) {
    Log::Error("Animator.AddState: no layer " + std::to_string(layer) + " on '" + this->name() + "'; added to layer 0");
    layer = 0;
  }
  auto& states = layers_[static_cast<size_t>(layer)].states;
  AnimatorState state;
  state.hash = StringToHash(name);
  state.name = std::move(name);
  state.length = std::max(0.0f, length);
  state.loop = loop;
  for (auto& existing : states) {
    // Replacing in place keeps the state's index, which entry, current, next and a pending request
    // refer to.
    if (existing.hash == state.hash) return existing = std::move(state);
  }
  return states.emplace_back(std::move(state));
}

// Leaves the playing state alone: the entry is read by OnEnable, or by Advance while the layer has
// no current state. An unknown name is logged and the old entry stays.
void Animator::SetEntryState(std::string_view name, int layer) {
  int layerIndex = 0, state = 0;
  if (Resolve(StringToHash(name), layer, "SetEntryState", name, layerIndex, state))
    layers_[static_cast<size_t>(layerIndex)].entry = state;
}

bool Animator::HasState(int32_t hash, int layer) const {
  for (int i = 0; i < layerCount(); ++i) {
    if (layer != -1 && layer != i) continue;
    for (const auto& state : layers_[static_cast<size_t>(i)].states)
      if (state.hash == hash) return true;
  }
  return false;
}

// Finds the state's layer and index, lowest layer first. The outputs are written only on success;
// a failure is logged under the name of the public call.
bool Animator::Resolve(int32_t hash, int layer, const char* call, std::string_view name, int& layerOut,
                       int& stateOut) const {
  const std::string what = name.empty() ? "hash " + std::to_string(hash) : "'" + std::string(name) + "'";
  if (layer < -1 || layer >= layerCount()) {
    Log::Error(std::string("Animator.") + call + ": no layer " + std::to_string(layer) + " on '" + this->name() +
               "' for state " + what);
    return false;
  }
  for (int i = 0; i < layerCount(); ++i) {
    if (layer != -1 && layer != i) continue;
    const auto& states = layers_[static_cast<size_t>(i)].states;
    for (size_t s = 0; s < states.size(); ++s) {
      if (states[s].hash != hash) continue;
      layerOut = i;
      stateOut = static_cast<int>(s);
      return true;
    }
  }
  Log::Error(std::string("Animator.") + call + ": no state " + what +
             (layer == -1 ? std::string(" on any layer") : " on layer " + std::to_string(layer)) + " of '" +
             this->name() + "'");
  return false;
}

void Animator::Enqueue(int32_t hash, std::string_view name, int layer, float normalizedTime, float fade,
                       const char* call) {
  int layerIndex = 0, state = 0;
  if (!Resolve(hash, layer, call, name, layerIndex, state)) return;
  // A layer holds one request, so the last Play or CrossFade before an update replaces earlier
  // ones.
  layers_[static_cast<size_t>(layerIndex)].pending = Request{state, normalizedTime, fade};
}

void Animator::Play(std::string_view name, int layer, float normalizedTime) {
  Enqueue(StringToHash(name), name, layer, normalizedTime, 0, "Play");
}
void Animator::Play(int32_t hash, int layer, float normalizedTime) {
  Enqueue(hash, {}, layer, normalizedTime, 0, "Play");
}
void Animator::CrossFade(std::string_view name, float normalizedDuration, int layer, float normalizedTimeOffset) {
  // A negative duration becomes 0, which Advance treats like Play.
  Enqueue(StringToHash(name), name, layer, normalizedTimeOffset, std::max(0.0f, normalizedDuration), "CrossFade");
}
void Animator::CrossFade(int32_t hash, float normalizedDuration, int layer, float normalizedTimeOffset) {
  Enqueue(hash, {}, layer, normalizedTimeOffset, std::max(0.0f, normalizedDuration), "CrossFade");
}

AnimatorStateInfo Animator::Info(const Layer& layer, int state, double normalized) const {
  if (state < 0) return {};
  const AnimatorState& s = layer.states[static_cast<size_t>(state)];
  return {s.hash, s.name, static_cast<float>(normalized), s.length, s.loop};
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount()) {
    Log::Warning("Animator: no layer " + std::to_string(layer) + " on '" + name() + "'");
    return {};
  }
  const Layer& l = layers_[static_cast<size_t>(layer)];
  return Info(l, l.current, l.normalized);
}

std::optional<AnimatorStateInfo> Animator::GetNextAnimatorStateInfo(int layer) const {
  // Also rejects a layer out of range, so the indexing below is valid.
  if (!IsInTransition(layer)) return std::nullopt;
  const Layer& l = layers_[static_cast<size_t>(layer)];
  return Info(l, l.next, l.nextNormalized);
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < layerCount() && layers_[static_cast<size_t>(layer)].next >= 0;
}

void Animator::Awake() {
  auto& registry = Animators();
  if (!registry.hook) {
    // The reset must zero the hook as well as the list; otherwise the next first Awake would take
    // the phase for hooked up and register nothing.
    Statics::RegisterReset(&registry, [] {
      Animators().live.clear();
      Animators().hook = 0;
    });
    registry.hook = FrameHooks::AddAnimators(&RunAnimators);
  }
  registry.live.push_back(this);
}

// Restarts each layer at its entry state, dropping a running fade and any request made before. A
// layer still without states gets -1, and Advance enters it once there are some.
void Animator::OnEnable() {
  for (Layer& layer : layers_) {
    layer.pending.reset();
    layer.next = -1;
    layer.current = layer.states.empty() ? -1 : layer.entry;
    layer.normalized = 0;
    layer.entered = true;
  }
}

void Animator::OnDestroy() { std::erase(Animators().live, this); }

void Animator::Advance(Layer& layer, double delta, std::vector<detail::AnimatorDue>& due) {
  auto& states = layer.states;
  // At most one of these branches runs per update, and a request comes first, so Play overrides a
  // due Then.
  if (layer.pending) {
    const Request request = *std::exchange(layer.pending, std::nullopt);
    const bool keep = request.normalizedTime == KEEP_TIME;
    // A fade is measured in the current state's length, so it needs a current state, with a
    // length, other than the target. Otherwise the request switches at once.
    const bool fades = request.fade > 0 && layer.current >= 0 && layer.current != request.state &&
                       states[static_cast<size_t>(layer.current)].length > 0;
    if (fades) {
      const bool same = layer.next == request.state;
      layer.nextNormalized = keep ? (same ? layer.nextNormalized : 0) : request.normalizedTime;
      // Asking again for the state already being faded to, without a time, lets it run on and does
      // not make its entry events due again.
      layer.nextEntered = !(keep && same);
      layer.next = request.state;
      // For example, a fade of 0.25 from a state of 2 s lasts 0.5 s.
      layer.fadeSeconds = request.fade * states[static_cast<size_t>(layer.current)].length;
      layer.fadeElapsed = 0;
    } else {
      const bool same = layer.current == request.state;
      layer.normalized = keep ? (same ? layer.normalized : 0) : request.normalizedTime;
      layer.entered = !(keep && same);
      layer.current = request.state;
      // Switching at once also cancels a running fade.
      layer.next = -1;
    }
  } else if (layer.current < 0 && !states.empty()) {
    layer.current = layer.entry;  // states authored after the animator was enabled
    layer.normalized = 0;
    layer.entered = true;
  } else if (layer.current >= 0 && layer.next < 0) {
    AnimatorState& state = states[static_cast<size_t>(layer.current)];
    // Tested before the step, so the update that reaches the end still shows the last pose; the
    // following state is entered one update later.
    if (!state.loop && !state.next.empty() && layer.normalized >= 1) {
      auto it = std::find_if(states.begin(), states.end(), [&](const AnimatorState& s) { return s.name == state.next; });
      if (it == states.end()) {
        Log::Error("Animator: state '" + state.name + "' of '" + name() + "' leads to '" + state.next +
                   "', which its layer lacks; it stays");
        // Clearing the name logs the error once instead of on each update.
        state.next.clear();
      } else {
        // Seconds run past the end are carried over: length 2 at 1.1 leaves 0.2 s, which starts a
        // following state of 0.5 s at 0.4.
        const double overflow = (layer.normalized - 1) * state.length;
        layer.current = static_cast<int>(it - states.begin());
        layer.normalized = it->length > 0 ? overflow / it->length : 0;
        layer.entered = true;
      }
    }
  }
  if (layer.current < 0) return;

  auto step = [&](int index, double& normalized, bool& entered) {
    const AnimatorState& state = states[static_cast<size_t>(index)];
    const double from = normalized;
    // Converts seconds to passes and stops at 0 when playing backwards. A state without length
    // goes straight to 1, so its Then can follow.
    normalized = state.length > 0 ? std::max(0.0, normalized + delta / state.length) : std::max(normalized, 1.0);
    DueEvents(state, from, normalized, entered, due);
    entered = false;
  };
  step(layer.current, layer.normalized, layer.entered);
  if (layer.next >= 0) {
    step(layer.next, layer.nextNormalized, layer.nextEntered);
    // The absolute value lets a fade finish at negative speed too; at speed 0 it stands still.
    layer.fadeElapsed += std::abs(delta);
    if (layer.fadeElapsed >= layer.fadeSeconds) {
      layer.current = layer.next;
      layer.normalized = layer.nextNormalized;
      layer.next = -1;
    }
  }
}

void Animator::Pose() {
  std::vector<Sample> samples, blend;
  for (const Layer& layer : layers_) {
    if (layer.current < 0) continue;
    samples.clear();
    Collect(layer.states[static_cast<size_t>(layer.current)], layer.normalized, samples);
    if (layer.next >= 0) {
      blend.clear();
      Collect(layer.states[static_cast<size_t>(layer.next)], layer.nextNormalized, blend);
      const double w = layer.fadeSeconds > 0 ? std::clamp(layer.fadeElapsed / layer.fadeSeconds, 0.0, 1.0) : 1.0;
      Blend(samples, blend, static_cast<float>(w));
    }
    // Layers are written in order, so a later layer overrides the same property of an earlier one.
    for (const Sample& sample : samples) Apply(transform(), sample);
  }
}

void Animator::Fire(const std::vector<detail::AnimatorDue>& due) {
  auto* core = detail::CurrentCore();
  for (const detail::AnimatorDue& entry : due) {
    if (!alive() || !core) return;  // an event destroyed its own animator
    const std::string& function = entry.event.function;
    int reached = 0;
    for (Component* component : gameObject()->GetComponents<Component>()) {
      // A receiver called earlier in this loop may have destroyed this component.
      if (!component->alive()) continue;
      NamedOperations::Invoker invoke = NamedOperations::Find(*component, function);
      if (!invoke) continue;
      ++reached;
      core->Call(component, function.c_str(), [&] { invoke(*component, entry.event.argument); });
    }
    if (reached == 0)
      Log::Error("animation event '" + function + "' of state '" + entry.state + "' on '" + name() +
                 "': no component receives it");
  }
}

void Animator::Update(float deltaTime) {
  if (!alive()) return;
  const double delta = static_cast<double>(deltaTime) * speed_;
  // Entries hold copies of the state name and event, so Fire does not depend on states that an
  // event may change.
  std::vector<detail::AnimatorDue> due;
  for (Layer& layer : layers_) Advance(layer, delta, due);
  Pose();
  if (!due.empty()) Fire(due);
}

}  // namespace Engine
