#pragma once
// The game's splash popup and loading screen, and the main scene's root canvas the splash waits for.
#include "app/MainScene.h"

namespace Swervix::App {

inline constexpr const char* SPLASH_SCREEN_TEMPLATE = "Prefabs/SplashScreen";
inline constexpr const char* LOADING_SCREEN_TEMPLATE = "Prefabs/LoadingScreen";

// Called once, before any world exists.
void RegisterSplashTemplates();

// The main scene's root canvas: a QuorvoCanvas with canvas override set, so that it hands itself to
// the core UI when it starts. That hand-over raises the canvas-changed event the splash waits for
// before it raises the splash-completed event, which starts the boot events queue; a main scene
// without it never starts the queue.
void BuildMainSceneCanvas();

}  // namespace Swervix::App
