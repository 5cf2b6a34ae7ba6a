/*
 * Builds the screen's template in code and runs its life from intro to removal. Awake plays the
 * intro, Init stores the callback and sets the title, and Start places a display copy of the
 * current car in the container. Pressing the button plays the outro, after which OutroFinished
 * calls the callback and destroys the screen.
 */
#include "gameplay/LevelUpScreen.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "core/ui/UIAnimator.h"
#include "engine/Animation.h"
#include "engine/Button.h"
#include "engine/Graphic.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"
#include "engine/Rigidbody.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "gameplay/Car.h"
#include "gameplay/GameManager.h"

namespace {

constexpr float INTRO_SECONDS = 1.0f;
constexpr float OUTRO_SECONDS = 0.5f;

std::optional<std::string> CurrentCarModel() {
  GameManager* manager = GameManager::s_instance.Get();
  return manager ? manager->GetCurrentCarModel() : std::nullopt;
}

Engine::GameObject* Child(Engine::GameObject* parent, const char* name) {
  Engine::GameObject* child = Engine::GameObject::Create(name);
  child->transform()->SetParent(parent->transform(), false);
  return child;
}

}  // namespace

void LevelUpScreen::RegisterTemplate() {
  Engine::Templates::Register<LevelUpScreen>(TEMPLATE_PATH, [] {
    Engine::GameObject* root = Engine::GameObject::Create("LevelUpScreen");
    auto* rect = root->AddComponent<Engine::RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    auto* animator = root->AddComponent<Engine::Animator>();
    // The state names are registered with both the Animator and the UIAnimator, and PlayAnimation
    // asks for them by the same constants, so a renamed or added state has to change in both
    // lists.
    animator->AddState(ANIM_CHAMPCOMPLETE, INTRO_SECONDS);
    animator->AddState(ANIM_CHAMPCOMPLETEOUTRO, OUTRO_SECONDS);
    auto* uiAnimator = root->AddComponent<ZQCore::UIAnimator>();
    uiAnimator->AddState(ANIM_CHAMPCOMPLETE);
    uiAnimator->AddState(ANIM_CHAMPCOMPLETEOUTRO);
    auto* screen = root->AddComponent<LevelUpScreen>();
    screen->m_uiAnimator = uiAnimator;
    screen->carContainer = Child(root, "CarContainer")->transform();
    screen->m_title = Child(root, "Title")->AddComponent<Engine::Text>();
    Engine::GameObject* button = Child(root, "UnlockButton");
    button->AddComponent<Engine::Image>();
    button->AddComponent<Engine::Button>()->onClick.AddListener({screen, &LevelUpScreen::PressedUnlockAnim});
    return root;
  });
}

void LevelUpScreen::Awake() {
  if (ZQCore::UIAnimator* animator = m_uiAnimator.Get()) animator->PlayAnimation(ANIM_CHAMPCOMPLETE);
}

void LevelUpScreen::Init(Engine::Callback<> callback, const std::string& /*title*/) {
  m_callback = std::move(callback);
  std::string name = CurrentCarModel().value_or("");
  // Keeps what follows the last slash: "Cars/Racer" becomes "Racer". Without a slash, find_last_of
  // gives npos, and npos + 1 wraps to 0, so the whole name stays.
  name = name.substr(name.find_last_of('/') + 1);
  // The unsigned char parameter is needed because toupper is undefined for negative char values
  // other than EOF.
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
  if (Engine::Text* title = m_title.Get()) title->SetText(name);
}

void LevelUpScreen::Start() {
  const std::optional<std::string> model = CurrentCarModel();
  Engine::Transform* container = carContainer.Get();
  if (!model || !container) return;
  Engine::GameObject* car = Engine::Templates::Instantiate(*model, container);
  if (!car) return;
  m_car = car;
  // The copy is only for show: its Car component is disabled and its body made kinematic, so that
  // neither driving nor physics forces move it out of the container.
  if (Car* driver = car->GetComponent<Car>()) driver->SetEnabled(false);
  if (Engine::Rigidbody* body = car->GetComponent<Engine::Rigidbody>()) body->SetKinematic(true);
  car->transform()->SetLocalPosition({0, 0, 0});
}

void LevelUpScreen::PressedUnlockAnim() {
  ZQCore::UIAnimator* animator = m_uiAnimator.Get();
  // The outro ends later, when the screen may already be gone; the callback therefore holds a Ref
  // and checks it instead of capturing this.
  const Engine::Ref<LevelUpScreen> self = this;
  const bool played = animator && animator->PlayAnimation(ANIM_CHAMPCOMPLETEOUTRO, [self] {
    if (LevelUpScreen* screen = self.Get()) screen->OutroFinished();
  });
  // With no animator, or if the outro can't be played, the screen finishes at once, so the button
  // still works.
  if (!played) OutroFinished();
}

void LevelUpScreen::OutroFinished() {
  // Without a callback the screen is not destroyed. With one, it runs first, while the screen
  // still exists.
  if (!m_callback) return;
  m_callback();
  Engine::Object::Destroy(gameObject());
}
