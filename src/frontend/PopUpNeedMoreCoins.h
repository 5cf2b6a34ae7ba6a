#pragma once
// Shown when a coin purchase cannot be afforded: it offers coins for a video and closes once the
// balance covers the cost. Main thread.
#include <string>

#include "core/ui/PopUpBase.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "frontend/WatchVideoForCoinsWidget.h"

class PopUpNeedMoreCoins : public ZQCore::PopUpBase {
 public:
  static constexpr const char* TEMPLATE_PATH = "Prefabs/Popups/PopUpNeedMoreCoins";
  static constexpr const char* VIDEO_WIDGET_TEMPLATE = "Prefabs/UI/WatchVideoForCoinsWidget";

  // The popup (with a video widget of its own) and the widget template.
  static void RegisterTemplates();

  Engine::Ref<Engine::Transform> m_videoRewardParent;
  std::string m_videoWidget;  // template
  Engine::Ref<WatchVideoForCoinsWidget> m_existingVideoWidget;
  int m_productCost = 0;

  // `parent` may be none.
  void Initialise(int productCost, const std::string& clientID, Engine::Transform* parent);
  void CoinsAwardedCallback();
  void Close();
  void OnClosePressed();
};

// Shows the double-coin picture once the double-coin item is owned.
class DoubleCoinImageSwap : public Engine::Component {
 public:
  std::shared_ptr<Engine::Sprite> m_doubleImage;
  Engine::Ref<Engine::Image> m_image;

 protected:
  void Awake() override;
};
