#pragma once
// Tells at which level a locked car unlocks. Its template is registered at PREFAB_NAME.
#include <memory>

#include "core/ui/PopUpBase.h"
#include "engine/Graphic.h"
#include "engine/Ref.h"

namespace ZQServer::Requests {
class Product;
}

class PopUpLevelUnlock : public ZQCore::PopUpBase {
 public:
  static constexpr const char* PREFAB_NAME = "Prefabs/Popups/PopUpLevelUnlock";

  static void RegisterTemplate();

  Engine::Ref<Engine::Text> m_levelUnlockText;

  void Config(const std::shared_ptr<ZQServer::Requests::Product>& product);
  void OnClosePressed();
};
