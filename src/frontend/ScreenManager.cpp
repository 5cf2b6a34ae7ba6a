/*
 * Runs the screen stack: a path is checked to be a screen template and instantiated, the stack is
 * edited, and Swap comes last. The old top is read before the edit, because Swap hides that
 * screen, shows the new one and destroys those queued in m_screensToDestory. Stack entries are
 * references whose screen may already be gone, so a pointer taken from one is tested for null
 * before use.
 */
#include "frontend/ScreenManager.h"

#include <algorithm>

#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Canvas.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Templates.h"

namespace UI {

// Only the canvas object is set here; the scaler comes from SetRootCanvas, so until that call the
// reference resolution reads as a zero vector.
void ScreenManager::Init() { m_canvas = ZQCore::Umbrella::Core().GetCanvas(); }

Screen* ScreenManager::GetCurrentScreen() const {
  return m_screenStack.empty() ? nullptr : m_screenStack.back().Get();
}

std::optional<ScreenModel> ScreenManager::GetScreenModel(const std::string& path) const {
  if (!Engine::Templates::RootCarries<Screen>(path)) return std::nullopt;
  return ScreenModel{path};
}

Screen* ScreenManager::Instantiate(const ScreenModel& screen, Engine::GameObject* canvas) const {
  if (!canvas) Engine::Log::Warning("ScreenManager: no canvas; " + screen.path + " is created as a root object");
  Engine::GameObject* object = Engine::Templates::Instantiate(screen.path, canvas ? canvas->transform() : nullptr);
  return object ? object->GetComponent<Screen>() : nullptr;
}

Screen* ScreenManager::PushScreen(const std::string& screenDir, bool pushBehind) {
  const std::optional<ScreenModel> model = GetScreenModel(screenDir);
  if (!model) {
    Engine::Log::Info("ScreenModel is null");
    return nullptr;
  }
  return PushScreen(*model, pushBehind);
}

Screen* ScreenManager::PushScreen(const ScreenModel& screen, bool pushBehind) {
  const Engine::Ref<Engine::GameObject> coreCanvas = ZQCore::Umbrella::Core().GetCanvas();
  Screen* newScreen = Instantiate(screen, coreCanvas.Get());
  Screen* prevScreen = Top();
  if (newScreen) m_screenStack.emplace_back(newScreen);
  if (pushBehind && prevScreen && newScreen) {
    // Taking over the old screen's sibling index puts the new one before it under a shared parent:
    // with the old at 2 and the new at 5, the new lands on 2 and the old moves to 3.
    newScreen->transform()->SetSiblingIndex(prevScreen->transform()->GetSiblingIndex());
  }
  Swap(prevScreen, newScreen);
  return newScreen;
}

Screen* ScreenManager::ReplaceScreen(const std::string& screenDir, bool pushBehind) {
  const std::optional<ScreenModel> model = GetScreenModel(screenDir);
  return model ? ReplaceScreen(*model, pushBehind) : nullptr;
}

Screen* ScreenManager::ReplaceScreen(const ScreenModel& screen, bool pushBehind) {
  Screen* newScreen = Instantiate(screen, m_canvas.Get());
  Screen* prevScreen = Top();
  if (!m_screenStack.empty()) m_screenStack.pop_back();
  if (pushBehind && prevScreen && newScreen) {
    newScreen->transform()->SetSiblingIndex(prevScreen->transform()->GetSiblingIndex());
  }
  // The stack entry is popped even when its screen was already destroyed; only a live screen needs
  // queueing.
  if (prevScreen) m_screensToDestory.emplace_back(prevScreen);
  if (newScreen) m_screenStack.emplace_back(newScreen);
  Swap(prevScreen, newScreen);
  return newScreen;
}

Screen* ScreenManager::ReplaceAllScreens(const std::string& screenDir) {
  const std::optional<ScreenModel> model = GetScreenModel(screenDir);
  return model ? ReplaceAllScreens(*model) : nullptr;
}

Screen* ScreenManager::ReplaceAllScreens(const ScreenModel& screen) { return ReplaceScreenAtStackLevel(screen, 0); }

void ScreenManager::ReplaceScreenAtStackLevel(const std::string& screenDir, int stackLevel) {
  if (const std::optional<ScreenModel> model = GetScreenModel(screenDir)) ReplaceScreenAtStackLevel(*model, stackLevel);
}

Screen* ScreenManager::ReplaceScreenAtStackLevel(const ScreenModel& screen, int stackLevel) {
  Screen* newScreen = Instantiate(screen, m_canvas.Get());
  Screen* prevScreen = Top();
  // Entries at this index and above leave the stack: with four screens and level 1, three are
  // queued and the new one lands at index 1. A negative level counts as 0; one at or past the
  // stack's size removes nothing, so the call then works like a push.
  const size_t level = static_cast<size_t>(std::max(stackLevel, 0));
  while (m_screenStack.size() > level) {
    m_screensToDestory.push_back(m_screenStack.back());
    m_screenStack.pop_back();
  }
  if (newScreen) m_screenStack.emplace_back(newScreen);
  Swap(prevScreen, newScreen);
  return newScreen;
}

void ScreenManager::PopScreen() {
  if (m_screenStack.empty()) return;
  // A copy, because pop_back destroys the stack's own entry.
  const Engine::Ref<Screen> popped = m_screenStack.back();
  m_screenStack.pop_back();
  m_screensToDestory.push_back(popped);
  Swap(popped.Get(), Top());
}

void ScreenManager::Swap(Screen* prevScreen, Screen* newScreen) {
  if (prevScreen) prevScreen->gameObject()->SetActive(false);
  if (newScreen) newScreen->gameObject()->SetActive(true);
  // The queue is moved into a local before anything is destroyed, so a screen queued while Destroy
  // runs waits for the next swap instead of disturbing this loop; clear() makes sure the
  // moved-from vector is empty.
  const std::vector<Engine::Ref<Screen>> pending = std::move(m_screensToDestory);
  m_screensToDestory.clear();
  for (const Engine::Ref<Screen>& screen : pending) {
    if (Screen* alive = screen.Get()) Engine::Object::Destroy(alive->gameObject());
  }
}

void ScreenManager::SetRootCanvas(Engine::Canvas* canvas) {
  m_canvas = canvas ? canvas->gameObject() : nullptr;
  m_canvasScaler = canvas ? canvas->GetComponent<Engine::CanvasScaler>() : nullptr;
}

Engine::Vector2 ScreenManager::GetCanvasRefResolution() const {
  const Engine::CanvasScaler* scaler = m_canvasScaler.Get();
  return scaler ? scaler->referenceResolution() : Engine::Vector2{};
}

Engine::Vector2 ScreenManager::GetCanvasResolution() const {
  const Engine::GameObject* canvas = m_canvas.Get();
  const Engine::RectTransform* rect = canvas ? canvas->GetComponent<Engine::RectTransform>() : nullptr;
  if (!rect) return {};
  const Engine::Rect area = rect->rect();
  return {area.width, area.height};
}

}  // namespace UI
