#pragma once
// The notice of a theme the player's level has unlocked: configuring it grants the theme; Continue
// opens the customise screen, which scrolls to the theme and equips it; Close only leaves the
// customise button's "new" notice. Its template is registered at TEMPLATE_PATH. Main thread.
#include <memory>

#include "core/ui/PopUpBase.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace Engine {
class Image;
}
namespace ZQServer::Requests {
class InventoryItem;
class Product;
}  // namespace ZQServer::Requests

class PopUpNewThemeUnlocked : public ZQCore::PopUpBase {
 public:
  static constexpr const char* TEMPLATE_PATH = "Prefabs/Popups/PopUpNewThemeUnlocked";
  static constexpr const char* INVENTORY = "inventory";

  // The template: the SDK's popup frame with the theme's picture, Continue and Close.
  static void RegisterTemplate();

  Engine::Ref<Engine::GameObject> m_closeButton;
  Engine::Ref<Engine::Image> m_displayImage;

  // `level` is not read.
  void Config(std::shared_ptr<ZQServer::Requests::Product> product,
              std::shared_ptr<ZQServer::Requests::InventoryItem> item, int level);
  void OnContinuePressed();
  void OnClosePressed();
  void Close();
  // The setting "showNewThemeCloseButton"; false without it.
  static bool ShowCloseButton();

  const std::shared_ptr<ZQServer::Requests::Product>& product() const { return m_product; }

 private:
  std::shared_ptr<ZQServer::Requests::Product> m_product;
};
