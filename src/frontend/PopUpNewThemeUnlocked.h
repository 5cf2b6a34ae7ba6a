#pragma once
// The notice of a theme the player's level has unlocked: it keeps what it was configured with and
// closes on its button. Its template is registered at TEMPLATE_PATH. Main thread.
#include <memory>

#include "core/ui/PopUpBase.h"

namespace ZQServer::Requests {
class InventoryItem;
class Product;
}  // namespace ZQServer::Requests

class PopUpNewThemeUnlocked : public ZQCore::PopUpBase {
 public:
  static constexpr const char* TEMPLATE_PATH = "Prefabs/Popups/PopUpNewThemeUnlocked";

  // The template: the SDK's popup frame with a continue button.
  static void RegisterTemplate();

  void Config(std::shared_ptr<ZQServer::Requests::Product> product,
              std::shared_ptr<ZQServer::Requests::InventoryItem> item, int requirement);
  void OnContinuePressed();

  const std::shared_ptr<ZQServer::Requests::Product>& product() const { return m_product; }
  const std::shared_ptr<ZQServer::Requests::InventoryItem>& item() const { return m_item; }
  int requirement() const { return m_requirement; }

 private:
  std::shared_ptr<ZQServer::Requests::Product> m_product;
  std::shared_ptr<ZQServer::Requests::InventoryItem> m_item;
  int m_requirement = 0;
};
