#pragma once
// Hands the scene's popup templates and root canvas to the core UI. The fields are wired by the scene
// that carries it.
#include <string>

#include "core/ui/CoreUI.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace ZQCore::Interface {

class CoreUIInterface : public Engine::Component, public CoreUI::IDelegate {
 public:
  std::string m_infoPopUpTemplate;
  std::string m_forceConnectionPopUpTemplate;
  std::string m_idfaPopUpTemplate;
  std::string m_quorvoIdfaPopUpTemplate;
  Engine::Ref<Engine::GameObject> m_canvas;

  std::string GetInfoPopUp() override { return m_infoPopUpTemplate; }
  std::string GetForceConnectionPopUp() override { return m_forceConnectionPopUpTemplate; }
  Engine::Ref<Engine::GameObject> GetCanvas() override { return m_canvas; }
  // Raises CoreEvents' canvas-changed event.
  void SetCanvas(Engine::Ref<Engine::GameObject> canvas) override;
  // Marks the canvas's parent to survive scene loads; a canvas without a parent is logged.
  void SetCanvasToDontDestroy() override;
  std::string GetIDFAPopUp() override { return m_idfaPopUpTemplate; }
  std::string GetQuorvoIDFAPopUp() override { return m_quorvoIdfaPopUpTemplate; }
};

}  // namespace ZQCore::Interface
