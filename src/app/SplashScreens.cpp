/*
 * Builds in code the object trees behind the splash and loading templates, and the main scene's
 * canvas. Registration pairs each template path with a builder and with the component type that
 * the builder puts on its root. Each builder wires its component's fields to the children it has
 * just made, then returns the root.
 */
#include "app/SplashScreens.h"

#include "core/loading/SplashScreenUI.h"
#include "core/loading/ZQLoadScreen.h"
#include "core/ui/QuorvoCanvas.h"
#include "core/ui/UIAnimator.h"
#include "engine/Animation.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"
#include "engine/Templates.h"
#include "engine/Transform.h"

namespace Swervix::App {
namespace {

// Serves as both the length of the outro state and the end time of its curve, so the fade ends
// with the state.
constexpr float OUTRO_SECONDS = 0.3f;

// The name is more than a label: the outro curve finds its target by the name "Logo".
Engine::GameObject* Child(Engine::GameObject* parent, const char* name) {
  Engine::GameObject* child = Engine::GameObject::Create(name);
  child->transform()->SetParent(parent->transform(), false);
  return child;
}

// With the anchors on the parent's opposite corners, the size delta is added to the parent's own
// size, so zero fills it exactly.
Engine::RectTransform* Stretch(Engine::GameObject* object) {
  Engine::RectTransform* rect = object->AddComponent<Engine::RectTransform>();
  rect->SetAnchors({0, 0}, {1, 1});
  rect->SetSizeDelta({0, 0});
  return rect;
}

// A white backdrop with the logo fading in along its curve; the outro fades the logo away.
Engine::GameObject* BuildSplashScreen() {
  Engine::GameObject* root = Engine::GameObject::Create("SplashScreen");
  root->AddComponent<Engine::Image>()->SetColor({1, 1, 1, 1});
  Stretch(root);
  Engine::GameObject* logoObject = Child(root, "Logo");
  auto* logo = logoObject->AddComponent<Engine::Image>();
  // Alpha starts at 0, the value m_curve also starts from, so the logo does not flash before the
  // fade-in.
  logo->SetColor({0.1f, 0.35f, 0.8f, 0});
  logo->SetRaycastTarget(false);
  logoObject->AddComponent<Engine::RectTransform>()->SetSizeDelta({600, 600});

  auto* animator = root->AddComponent<Engine::Animator>();
  // Unscaled time keeps the outro running at real speed even when the game's time scale is zero.
  animator->SetUpdateMode(Engine::AnimatorUpdateMode::UnscaledTime);
  // The logo's alpha goes from 1 at 0 s to 0 at 0.3 s, so it is 0.5 at 0.15 s. The backdrop has no
  // curve and stays opaque.
  animator->AddState(ZQCore::PopUpBase::ANIM_OUTRO, OUTRO_SECONDS)
      .Curve("Logo", Engine::AnimatedProperty::ColorA, Engine::AnimationCurve::Linear(0, 1, OUTRO_SECONDS, 0));
  // The UIAnimator is given the same state name as the Animator above; the two must stay equal.
  root->AddComponent<ZQCore::UIAnimator>()->AddState(ZQCore::PopUpBase::ANIM_OUTRO);

  auto* splash = root->AddComponent<ZQCore::SplashScreenUI>();
  splash->m_logo = logo;
  splash->m_curve = Engine::AnimationCurve::Linear(0, 0, 1, 1);
  return root;
}

Engine::GameObject* BuildLoadingScreen() {
  Engine::GameObject* root = Engine::GameObject::Create("LoadingScreen");
  root->AddComponent<Engine::Image>()->SetColor({0.05f, 0.05f, 0.1f, 1});
  Stretch(root);
  Engine::GameObject* textObject = Child(root, "LoadingText");
  auto* text = textObject->AddComponent<Engine::Text>();
  text->SetFontSize(48);
  text->SetAlignment(Engine::TextAnchor::MiddleCenter);
  text->SetColor({1, 1, 1, 1});
  text->SetRaycastTarget(false);
  auto* rect = textObject->AddComponent<Engine::RectTransform>();
  rect->SetAnchoredPosition({0, -600});
  // 900 units wide, which stays inside the 1080-unit reference width of the main canvas.
  rect->SetSizeDelta({900, 100});
  root->AddComponent<ZQGameCore::LoadGame::ZQLoadScreen>()->m_loadingText = text;
  return root;
}

}  // namespace

// The type argument must be the component that the builder adds to its root.
void RegisterSplashTemplates() {
  Engine::Templates::Register<ZQCore::SplashScreenUI>(SPLASH_SCREEN_TEMPLATE, &BuildSplashScreen);
  Engine::Templates::Register<ZQGameCore::LoadGame::ZQLoadScreen>(LOADING_SCREEN_TEMPLATE, &BuildLoadingScreen);
}

void BuildMainSceneCanvas() {
  Engine::GameObject* object = Engine::GameObject::Create("MainCanvas");
  auto* canvas = object->AddComponent<Engine::Canvas>();
  Stretch(object);
  // The screens are laid out for a tall phone screen and take the pointer's presses.
  auto* scaler = object->AddComponent<Engine::CanvasScaler>();
  scaler->SetUiScaleMode(Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({1080, 1920});
  // Width and height count equally towards the scale. A 2160 by 3840 screen is twice the reference
  // both ways, so everything is drawn at double size.
  scaler->SetMatchWidthOrHeight(0.5f);
  object->AddComponent<Engine::GraphicRaycaster>();
  auto* quorvo = object->AddComponent<ZQCore::QuorvoCanvas>();
  // Both fields are filled in before the component starts, because its hand-over happens at that
  // point.
  quorvo->m_canvas = canvas;
  quorvo->m_overrideCanvas = true;
}

}  // namespace Swervix::App
