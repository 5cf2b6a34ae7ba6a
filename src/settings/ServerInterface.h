#pragma once
// The scene interface of the back-end client. A game subclass registers its own record types in
// RegisterServerObjects.
#include <string>

#include "core/services/IServer.h"
#include "engine/GameObject.h"

namespace ZQGameSettings::Interface {

class ServerInterface : public Engine::Component, public ZQCore::Services::IServer::IDelegate {
 public:
  std::string m_forceUpgradePopUpTemplate;
  std::string m_forceABSystemTemplate;
  bool m_overwriteGameIdOnUpdate = false;

  bool OverwriteGameIdOnUpdate() override { return m_overwriteGameIdOnUpdate; }
  void RegisterServerObjects() override {}
  std::string GetForceUpgradePopUp() override { return m_forceUpgradePopUpTemplate; }
  std::string GetForceABSystemTemplate() override { return m_forceABSystemTemplate; }
};

}  // namespace ZQGameSettings::Interface
