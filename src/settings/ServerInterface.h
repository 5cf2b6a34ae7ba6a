#pragma once
// The scene interface of the back-end client. A game subclass registers its own record types in
// RegisterServerObjects.
#include <memory>
#include <string>

#include "core/services/IServer.h"
#include "engine/GameObject.h"
#include "settings/ClientABTestScriptable.h"

namespace ZQGameSettings::Interface {

class ServerInterface : public Engine::Component, public ZQCore::Services::IServer::IDelegate {
 public:
  std::string m_forceUpgradePopUpTemplate;
  std::string m_forceABSystemTemplate;
  std::shared_ptr<const ClientABTestScriptable> m_clientAB;
  bool m_overwriteGameIdOnUpdate = false;

  bool OverwriteGameIdOnUpdate() override { return m_overwriteGameIdOnUpdate; }
  void RegisterServerObjects() override {}
  std::string GetForceUpgradePopUp() override { return m_forceUpgradePopUpTemplate; }
  std::string GetForceABSystemTemplate() override { return m_forceABSystemTemplate; }
  // None when the scene sets no asset.
  std::shared_ptr<const ClientABTestScriptable> GetClientAB() const { return m_clientAB; }
};

}  // namespace ZQGameSettings::Interface
