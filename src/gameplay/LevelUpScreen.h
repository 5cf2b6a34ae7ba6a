#pragma once
// The car-unlocked screen of the older car-unlock flow: it shows the current car model, titled in
// upper case, and goes after its outro. No flow of the game opens it. Main thread.
#include <string>

#include "engine/Callback.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace Engine {
class Text;
class Transform;
}  // namespace Engine
namespace ZQCore {
class UIAnimator;
}

class LevelUpScreen : public Engine::Component {
 public:
  static constexpr const char* TEMPLATE_PATH = "Prefabs/Screens/LevelUpScreen";
  static constexpr const char* ANIM_CHAMPCOMPLETE = "ChampComplete";
  static constexpr const char* ANIM_CHAMPCOMPLETEOUTRO = "ChampCompleteOutro";

  static void RegisterTemplate();

  // The title argument is not shown: the title is the current car model's name.
  void Init(Engine::Callback<> callback, const std::string& title);
  void PressedUnlockAnim();

  Engine::GameObject* GetCar() const { return m_car.Get(); }

  Engine::Ref<Engine::Transform> carContainer;
  Engine::Ref<Engine::Text> m_title;
  Engine::Ref<ZQCore::UIAnimator> m_uiAnimator;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void OutroFinished();

  Engine::Callback<> m_callback;
  Engine::Ref<Engine::GameObject> m_car;
};
