#pragma once
// The core UI service reaches the scene's canvas and popup templates through its delegate, the core
// UI scene interface. Templates are template paths; the canvas is the root canvas's scene object.
#include <functional>
#include <optional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace ZQCore {

class CoreUI {
 public:
  class IDelegate {
   public:
    virtual ~IDelegate() = default;
    virtual std::string GetInfoPopUp() = 0;
    virtual std::string GetForceConnectionPopUp() = 0;
    virtual Engine::Ref<Engine::GameObject> GetCanvas() = 0;
    virtual void SetCanvas(Engine::Ref<Engine::GameObject> canvas) = 0;
    virtual void SetCanvasToDontDestroy() = 0;
    virtual std::string GetIDFAPopUp() = 0;
    virtual std::string GetQuorvoIDFAPopUp() = 0;
  };

  void Initialise(IDelegate* del) { m_delegate = del; }

  // Shows PopUpInfo from the delegate's info template with the callback, then gives it the override
  // (an empty or missing override keeps the template's text). Nothing without a delegate.
  void ShowInfoPopUp(std::function<void()> closedCallback, std::optional<std::string> overrideBodyText);
  // None without a delegate.
  Engine::Ref<Engine::GameObject> GetCanvas();
  void SetCanvas(Engine::Ref<Engine::GameObject> canvas);
  void SetCanvasDontDestroy();

  IDelegate* m_delegate = nullptr;
};

}  // namespace ZQCore
