#pragma once
// The race's start-up, once every component of the main scene has woken: the root canvas pointed
// at the scene camera, the arena, the theme utilities, the level list, the start screen unless the
// first-time tutorial is due, the frame rate, and two more singletons.
#include <string>

#include "core/utils/MonoSingleton.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace Engine {
class Camera;
}

class SwervixBootstrap : public ZQCore::Utils::MonoSingleton<SwervixBootstrap> {
 public:
  static constexpr int TARGET_FRAME_RATE = 60;

  std::string m_arena;                // template
  std::string m_prefabThemeManager;   // template; optional
  Engine::Ref<Engine::Camera> m_camera;
  std::string m_audioManager;         // template; start-up does not use it

  void InitArena();
  void InitSwervixThemeUtils();
  void InitLevelServer();

 protected:
  void Init() override {}
  void Start() override;

 private:
  void PointRootCanvasAtCamera();
};
