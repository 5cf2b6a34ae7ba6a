#include "core/interface/CoreUIInterface.h"

#include "core/events/CoreEvents.h"
#include "engine/Log.h"

namespace ZQCore::Interface {

void CoreUIInterface::SetCanvas(Engine::Ref<Engine::GameObject> canvas) {
  m_canvas = canvas;
  Events::CoreEvents::SendOnCanvasChangedEvent();
}

void CoreUIInterface::SetCanvasToDontDestroy() {
  Engine::GameObject* canvas = m_canvas.Get();
  Engine::GameObject* parent = canvas ? canvas->parent() : nullptr;
  if (!parent) {
    Engine::Log::Error(canvas ? "CoreUIInterface: the canvas has no parent to keep across scene loads"
                              : "CoreUIInterface: no canvas to keep across scene loads");
    return;
  }
  Engine::Object::DontDestroyOnLoad(parent);
}

}  // namespace ZQCore::Interface
