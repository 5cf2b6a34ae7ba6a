/*
 * Start prepares the scene in a fixed order: canvas camera, arena, themes and level list, and only
 * then the first screen. A missing canvas or arena is logged and a missing singleton is passed
 * over, so the later steps still run.
 */
#include "gameplay/SwervixBootstrap.h"

#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Application.h"
#include "engine/Canvas.h"
#include "engine/Log.h"
#include "engine/Rendering.h"
#include "engine/Templates.h"
#include "frontend/SwervixScreenManager.h"
#include "frontend/SwervixThemeUtils.h"
#include "gameplay/FTUEManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelManager.h"
#include "settings/GameSettingsUtils.h"

void SwervixBootstrap::Start() {
  PointRootCanvasAtCamera();
  InitArena();
  InitSwervixThemeUtils();
  InitLevelServer();
  // When the tutorial may be played, no start screen is pushed here.
  if (!GameManager::IsOKToPlayFTUE()) {
    SwervixScreenManager::PushScreen(SwervixScreenManager::Screen::START_SCREEN, false);
  }
  Engine::Application::SetTargetFrameRate(TARGET_FRAME_RATE);
  Engine::Application::SetVSyncCount(0);
  if (auto* settingsUtils = SwervixServerObject::GameSettingsUtils::Instance()) settingsUtils->Touch();
  if (FTUEManager* ftue = FTUEManager::Instance()) ftue->Touch();
}

void SwervixBootstrap::PointRootCanvasAtCamera() {
  Engine::GameObject* coreCanvas = ZQCore::Umbrella::Core().GetCanvas().Get();
  // The camera goes to the canvas on the parent of the core canvas object, so both links must
  // exist; the warning tells which one is missing.
  Engine::GameObject* parent = coreCanvas ? coreCanvas->parent() : nullptr;
  Engine::Canvas* rootCanvas = parent ? parent->GetComponent<Engine::Canvas>() : nullptr;
  if (!rootCanvas) {
    Engine::Log::Warning(coreCanvas ? "SwervixBootstrap: the core canvas's parent has no canvas; no camera is set"
                                    : "SwervixBootstrap: no core canvas; no camera is set");
    return;
  }
  rootCanvas->SetWorldCamera(m_camera.Get());
}

void SwervixBootstrap::InitArena() {
  if (!Engine::Templates::Instantiate(m_arena)) Engine::Log::Warning("SwervixBootstrap: no arena template " + m_arena);
}

void SwervixBootstrap::InitSwervixThemeUtils() {
  // An empty or unknown name is skipped silently, as this template is optional. It is instantiated
  // before the singleton is asked for.
  if (!m_prefabThemeManager.empty() && Engine::Templates::Has(m_prefabThemeManager)) {
    Engine::Templates::Instantiate(m_prefabThemeManager);
  }
  if (SwervixThemeUtils* themes = SwervixThemeUtils::Instance()) themes->Touch();
}

void SwervixBootstrap::InitLevelServer() {
  if (LevelManager* levels = LevelManager::Instance()) levels->FetchLevels();
}
