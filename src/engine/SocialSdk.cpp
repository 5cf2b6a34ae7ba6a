/*
 * Records initialisation and show requests as they are made and hands over the results later, from
 * one main-thread frame hook. Init and RequestGameShown both install that hook and leave their
 * work in one shared state. Deliver empties it, initialisation first, so IsInitialized is already
 * settled when show requests of the same frame go out.
 */
#include "engine/SocialSdk.h"

#include <optional>
#include <utility>
#include <vector>

#include "engine/FrameHooks.h"
#include "engine/Statics.h"
#include "engine/Time.h"

namespace Engine::SocialSdk {
namespace {

struct State {
  bool initialized = false;
  bool succeeds = true;
  double delaySeconds = 0;
  std::optional<double> completeAt;  // real time of the pending initialisation's end
  InitCallback onInitComplete;
  HideUnityDelegate onHideUnity;
  std::vector<bool> shownRequests;
  int activations = 0;
  bool hooked = false;
};

State& state() {
  static State* s = new State();
  static const bool registered = [] {
    Statics::RegisterReset(s, [] { *s = State(); });
    return true;
  }();
  (void)registered;
  return *s;
}

void Deliver() {
  State& s = state();
  if (s.completeAt && Time::realtimeSinceStartupAsDouble() >= *s.completeAt) {
    // Cleared before the callback runs, so a callback that calls Init again keeps its new
    // deadline.
    s.completeAt.reset();
    s.initialized = s.succeeds;
    if (InitCallback done = std::move(s.onInitComplete)) done();
  }
  // Taken out first: a delegate that makes another request adds to the next delivery, not to the
  // list being walked. Requests that find no delegate are dropped.
  std::vector<bool> requests = std::move(state().shownRequests);
  state().shownRequests.clear();
  for (bool shown : requests) {
    if (HideUnityDelegate hide = state().onHideUnity) hide(shown);
  }
}

// The hook goes with the world; the reset clears the flag with it.
void Hook() {
  State& s = state();
  if (s.hooked) return;
  s.hooked = true;
  FrameHooks::AddMainThread(&Deliver);
}

}  // namespace

bool IsInitialized() { return state().initialized; }

void Init(InitCallback onInitComplete, HideUnityDelegate onHideUnity) {
  State& s = state();
  Hook();
  s.onInitComplete = std::move(onInitComplete);
  s.onHideUnity = std::move(onHideUnity);
  s.completeAt = Time::realtimeSinceStartupAsDouble() + s.delaySeconds;
}

void ActivateApp() { ++state().activations; }

void SetInitOutcome(bool succeeds, double delaySeconds) {
  state().succeeds = succeeds;
  state().delaySeconds = delaySeconds;
}

void RequestGameShown(bool isGameShown) {
  Hook();
  state().shownRequests.push_back(isGameShown);
}

int activations() { return state().activations; }

}  // namespace Engine::SocialSdk
