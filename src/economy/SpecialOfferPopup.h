#pragma once
// The popup of one special offer: its texts, its picture and a button that buys the offered product.
// Showing it records the showing for the offer's repeat and cool-down rules. Main thread.
#include <memory>

#include "core/ui/PopUpBase.h"
#include "engine/Graphic.h"
#include "engine/Ref.h"

namespace Engine {
class Texture2D;
}
namespace ZQServer::Requests {
class ProductSpecialOffer;
}

namespace ZQMarket {

class SpecialOfferPopup : public ZQCore::PopUpBase {
 public:
  static constexpr const char* TEMPLATE_PATH = "Prefabs/Popups/PopUpSpecialOffer";
  static constexpr const char* CLOSE_TYPE_PURCHASE = "Purchase";

  // The template: six texts, the picture, the call-to-action and a close button.
  static void RegisterTemplate();

  Engine::Ref<Engine::Text> m_titleText;
  Engine::Ref<Engine::Text> m_subtitleText;
  Engine::Ref<Engine::Text> m_bodyText;
  Engine::Ref<Engine::Text> m_offerText;
  Engine::Ref<Engine::Text> m_offerDescriptorText;
  Engine::Ref<Engine::Text> m_cbaButtonText;
  Engine::Ref<Engine::RawImage> m_mainImage;
  std::shared_ptr<ZQServer::Requests::ProductSpecialOffer> m_specialOffer;

  // `picture` may be none.
  void Initialise(std::shared_ptr<ZQServer::Requests::ProductSpecialOffer> offer,
                  std::shared_ptr<Engine::Texture2D> picture);
  void OnCallToActionPressed();
};

}  // namespace ZQMarket
