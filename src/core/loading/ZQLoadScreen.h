#pragma once
// The loading screen's text, localised when the screen starts.
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Ref.h"

namespace ZQGameCore::LoadGame {

class ZQLoadScreen : public Engine::Component {
 public:
  static constexpr const char* LOADING_KEY = "LoadingScreen.Loading";

  Engine::Ref<Engine::Text> m_loadingText;

 protected:
  void Start() override;
};

}  // namespace ZQGameCore::LoadGame
