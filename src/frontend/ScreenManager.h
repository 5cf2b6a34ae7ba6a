#pragma once
// The screen stack: only the top screen is active, the ones below stay alive but inactive, and a
// screen that leaves the stack is destroyed at the next swap. Pushed screens go under the core
// services' canvas at the moment of the push, replaced ones under the manager's canvas. Main thread.
#include <optional>
#include <string>
#include <vector>

#include "core/utils/MonoSingleton.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "frontend/Screen.h"

namespace Engine {
class Canvas;
class CanvasScaler;
}  // namespace Engine

namespace UI {

// A screen template: a registered template whose declared root carries a Screen.
struct ScreenModel {
  std::string path;
};

class ScreenManager : public ZQCore::Utils::MonoSingleton<ScreenManager> {
 public:
  const std::vector<Engine::Ref<Screen>>& GetScreenStack() const { return m_screenStack; }
  int GetScreenStackCount() const { return static_cast<int>(m_screenStack.size()); }
  // Null when the stack is empty.
  Screen* GetCurrentScreen() const;

  // None when there is no such template or its root is not a Screen.
  std::optional<ScreenModel> GetScreenModel(const std::string& path) const;

  // Each answers the new screen, or null when nothing could be created.
  Screen* PushScreen(const std::string& screenDir, bool pushBehind);
  Screen* PushScreen(const ScreenModel& screen, bool pushBehind);
  Screen* ReplaceScreen(const std::string& screenDir, bool pushBehind);
  Screen* ReplaceScreen(const ScreenModel& screen, bool pushBehind);
  Screen* ReplaceAllScreens(const std::string& screenDir);
  Screen* ReplaceAllScreens(const ScreenModel& screen);
  void ReplaceScreenAtStackLevel(const std::string& screenDir, int stackLevel);
  Screen* ReplaceScreenAtStackLevel(const ScreenModel& screen, int stackLevel);
  void PopScreen();

  void SetRootCanvas(Engine::Canvas* canvas);
  Engine::GameObject* GetCanvas() const { return m_canvas.Get(); }
  Engine::Vector2 GetCanvasRefResolution() const;
  Engine::Vector2 GetCanvasResolution() const;

 protected:
  void Init() override;

 private:
  Screen* Instantiate(const ScreenModel& screen, Engine::GameObject* canvas) const;
  Screen* Top() const { return GetCurrentScreen(); }
  void Swap(Screen* prevScreen, Screen* newScreen);

  Engine::Ref<Engine::GameObject> m_canvas;
  Engine::Ref<Engine::CanvasScaler> m_canvasScaler;
  std::vector<Engine::Ref<Screen>> m_screenStack;  // back is the top
  std::vector<Engine::Ref<Screen>> m_screensToDestory;
};

}  // namespace UI
