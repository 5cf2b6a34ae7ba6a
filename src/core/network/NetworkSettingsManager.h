#pragma once
// Decides whether the player may start a game or must first see the no-connection popup.
#include <functional>
#include <memory>

#include "core/network/NetworkSettings.h"
#include "core/ui/CoreUI.h"

namespace ZQCore::Network {

class NetworkSettingsManager {
 public:
  void Initialise(CoreUI::IDelegate* del);

  NetworkSettings* Settings() const { return m_settings.get(); }
  bool IsInAirplaneMode() const { return m_settings && m_settings->IsAirplaneMode(); }
  // True when play may start: online, or offline where the settings' force-connection rule does not
  // apply yet. Otherwise shows the no-connection popup, which calls back when it closes, and answers
  // false.
  bool CheckCanPlay(std::function<void()> closeCallback);

 private:
  std::unique_ptr<NetworkSettings> m_settings;
  CoreUI::IDelegate* m_delegate = nullptr;
};

}  // namespace ZQCore::Network
