#pragma once
// The start screen's play flow, without its animation, sounds or car carousel: the equipped car
// leaps to the start line, the race screen replaces this one and a new game starts.
#include <memory>

#include "engine/Ref.h"
#include "frontend/Screen.h"

namespace Engine {
class Button;
}
namespace ZQServer::Requests {
class Product;
}

class StartScreen : public UI::Screen {
 public:
  void OnPlayPressed();
  // The car the carousel is to scroll to; kept until the carousel reads it.
  void AutoScrollToProduct(std::shared_ptr<ZQServer::Requests::Product> product) { m_autoScrollProduct = std::move(product); }
  const std::shared_ptr<ZQServer::Requests::Product>& GetAutoScrollProduct() const { return m_autoScrollProduct; }
  // Nothing to refresh until the carousel is on this screen.
  void RefreshCarWidgetVisuals() {}

  Engine::Ref<Engine::Button> m_playButton;

 private:
  std::shared_ptr<ZQServer::Requests::Product> m_autoScrollProduct;

 protected:
  void Awake() override;
  // A theme the player's level has reached unlocks here.
  void Start() override;
};
