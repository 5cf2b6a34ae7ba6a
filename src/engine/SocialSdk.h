#pragma once
// Stand-in for the social-network SDK: initialisation that succeeds or fails after a set delay of
// real time, hiding and showing the game on request, and a count of app activations. Callbacks run
// at a frame boundary (the main-thread frame hook), never inside the call that caused them. Main
// thread.
#include <functional>

namespace Engine::SocialSdk {

using InitCallback = std::function<void()>;
using HideUnityDelegate = std::function<void(bool isGameShown)>;

bool IsInitialized();
// A second call while one is pending replaces its callbacks.
void Init(InitCallback onInitComplete, HideUnityDelegate onHideUnity);
void ActivateApp();

// Scripting (tests and the app): how the next initialisations end, after how many seconds of real
// time (0: at the next frame). Succeeds at once by default.
void SetInitOutcome(bool succeeds, double delaySeconds = 0);
// The SDK covers (false) or uncovers (true) the game; delivered at the next frame boundary.
void RequestGameShown(bool isGameShown);
int activations();

}  // namespace Engine::SocialSdk
