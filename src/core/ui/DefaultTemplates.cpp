/*
 * Builds popup object trees in code and registers them under template paths. BuildPopupFrame makes
 * the root with its backdrop, hangs a panel with two texts below it and adds the animations to the
 * root; Register's builders then add the popup component and, where wanted, a button. Animation
 * curves find their targets by child name, so "Panel" and "Knob" must match between the objects
 * and the curves. PopUpBase later asks for the same state names that are added here, which ties
 * the animations to its ANIM constants.
 */
#include "core/ui/DefaultTemplates.h"

#include "core/ui/PopUpForceConnection.h"
#include "core/ui/PopUpInfo.h"
#include "core/ui/UIAnimator.h"
#include "engine/Animation.h"
#include "engine/RectTransform.h"
#include "engine/Templates.h"
#include "engine/Transform.h"

namespace ZQCore::DefaultTemplates {

namespace {

constexpr float INTRO_SECONDS = 0.25f;
constexpr float OUTRO_SECONDS = 0.2f;
constexpr float SLIDE_SECONDS = 0.15f;
constexpr float REST_SECONDS = 0.05f;

Engine::GameObject* Child(Engine::GameObject* parent, const std::string& name) {
  Engine::GameObject* child = Engine::GameObject::Create(name);
  child->transform()->SetParent(parent->transform(), false);
  return child;
}

void Stretch(Engine::RectTransform* rect) {
  rect->SetAnchors({0, 0}, {1, 1});
  rect->SetSizeDelta({0, 0});
  rect->SetAnchoredPosition({0, 0});
}

Engine::Text* AddText(Engine::GameObject* parent, const std::string& name, const std::string& text, int fontSize,
                      Engine::Vector2 position, Engine::Vector2 size) {
  Engine::GameObject* object = Child(parent, name);
  auto* label = object->AddComponent<Engine::Text>();
  label->SetText(text);
  label->SetFontSize(fontSize);
  label->SetAlignment(Engine::TextAnchor::MiddleCenter);
  label->SetColor({0.1f, 0.1f, 0.1f, 1});
  // Labels sit on top of buttons, so they let touches through to the button's own graphic.
  label->SetRaycastTarget(false);
  Engine::RectTransform* rect = object->AddComponent<Engine::RectTransform>();
  rect->SetAnchoredPosition(position);
  rect->SetSizeDelta(size);
  return label;
}

// The panel grows in on the way in and shrinks away on the way out.
void AddAnimations(Engine::GameObject* root) {
  auto* animator = root->AddComponent<Engine::Animator>();
  animator->SetUpdateMode(Engine::AnimatorUpdateMode::UnscaledTime);
  using Engine::AnimatedProperty;
  using Engine::AnimationCurve;
  // The state's length and its curves' end share one constant, so the scale reaches 1 just as the
  // intro ends: 0.8 at 0 s, 1 at 0.25 s. The outro runs the same range backwards in 0.2 s.
  animator->AddState(PopUpBase::ANIM_INTRO, INTRO_SECONDS)
      .Curve("Panel", AnimatedProperty::LocalScaleX, AnimationCurve::EaseInOut(0, 0.8f, INTRO_SECONDS, 1))
      .Curve("Panel", AnimatedProperty::LocalScaleY, AnimationCurve::EaseInOut(0, 0.8f, INTRO_SECONDS, 1));
  animator->AddState(PopUpBase::ANIM_OUTRO, OUTRO_SECONDS)
      .Curve("Panel", AnimatedProperty::LocalScaleX, AnimationCurve::EaseInOut(0, 1, OUTRO_SECONDS, 0.8f))
      .Curve("Panel", AnimatedProperty::LocalScaleY, AnimationCurve::EaseInOut(0, 1, OUTRO_SECONDS, 0.8f));
  // InitialiseBase does not play the intro, so making it the entry state is what starts it.
  animator->SetEntryState(PopUpBase::ANIM_INTRO);
  auto* uiAnimator = root->AddComponent<UIAnimator>();
  uiAnimator->AddState(PopUpBase::ANIM_INTRO);
  // PopUpBase::Close looks for this name on the UIAnimator; without it the popup closes with no
  // outro.
  uiAnimator->AddState(PopUpBase::ANIM_OUTRO);
}

}  // namespace

PopupFrame BuildPopupFrame(const std::string& name, const std::string& title, const std::string& body) {
  PopupFrame frame;
  frame.root = Engine::GameObject::Create(name);
  auto* backdrop = frame.root->AddComponent<Engine::Image>();
  backdrop->SetColor({0, 0, 0, 0.6f});
  Stretch(frame.root->AddComponent<Engine::RectTransform>());

  frame.panel = Child(frame.root, "Panel");
  frame.panel->AddComponent<Engine::Image>();
  frame.panel->AddComponent<Engine::RectTransform>()->SetSizeDelta({900, 640});
  // Taking positions from the panel's centre, the 640-high panel spans -320 to 320: the title
  // covers 170 to 270, the body -100 to 160, and AddButton's button -280 to -160, so none overlap.
  frame.title = AddText(frame.panel, "Title", title, 56, {0, 220}, {820, 100});
  frame.body = AddText(frame.panel, "Body", body, 40, {0, 30}, {820, 260});

  AddAnimations(frame.root);
  return frame;
}

Engine::Button* AddButton(const PopupFrame& frame, const std::string& name, const std::string& label) {
  Engine::GameObject* object = Child(frame.panel, name);
  object->AddComponent<Engine::Image>()->SetColor({0.2f, 0.6f, 0.3f, 1});
  auto* button = object->AddComponent<Engine::Button>();
  Engine::RectTransform* rect = object->AddComponent<Engine::RectTransform>();
  rect->SetAnchoredPosition({0, -220});
  rect->SetSizeDelta({420, 120});
  // AddText makes dark text; the returned label is turned white to read against the green button.
  AddText(object, "Label", label, 44, {0, 0}, {400, 110})->SetColor({1, 1, 1, 1});
  return button;
}

UIAnimator* BuildSwitch(Engine::GameObject* parent, const std::string& name, const std::string& label, float y,
                        const SwitchStates& states) {
  auto place = [](Engine::GameObject* object, Engine::Vector2 position, Engine::Vector2 size) {
    Engine::RectTransform* rect = object->AddComponent<Engine::RectTransform>();
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return object;
  };
  Engine::GameObject* object = place(Child(parent, name), {160, y}, {200, 90});
  object->AddComponent<Engine::Image>()->SetColor({0.8f, 0.8f, 0.8f, 1});
  object->AddComponent<Engine::Button>();
  // The 90-wide knob at -50 spans -95 to -5 and at 50 spans 5 to 95, so both ends stay inside the
  // 200-wide track. It is laid out at the off end; the caller plays the state that matches its
  // setting.
  place(Child(object, "Knob"), {-50, 0}, {90, 90})->AddComponent<Engine::Image>()->SetColor({0.2f, 0.6f, 0.3f, 1});
  place(Child(parent, name + "Label"), {-200, y}, {380, 90})->AddComponent<Engine::Text>()->SetText(label);

  auto* animator = object->AddComponent<Engine::Animator>();
  animator->SetUpdateMode(Engine::AnimatorUpdateMode::UnscaledTime);
  using Engine::AnimatedProperty;
  using Engine::AnimationCurve;
  animator->AddState(states.on, REST_SECONDS)
      .Curve("Knob", AnimatedProperty::LocalPositionX, AnimationCurve::Constant(0, REST_SECONDS, 50));
  animator->AddState(states.off, REST_SECONDS)
      .Curve("Knob", AnimatedProperty::LocalPositionX, AnimationCurve::Constant(0, REST_SECONDS, -50));
  // Each slide starts and ends on the resting values, -50 and 50, so the knob does not jump when a
  // slide takes over from rest.
  animator->AddState(states.slideOn, SLIDE_SECONDS)
      .Curve("Knob", AnimatedProperty::LocalPositionX, AnimationCurve::EaseInOut(0, -50, SLIDE_SECONDS, 50));
  animator->AddState(states.slideOff, SLIDE_SECONDS)
      .Curve("Knob", AnimatedProperty::LocalPositionX, AnimationCurve::EaseInOut(0, 50, SLIDE_SECONDS, -50));
  auto* toggle = object->AddComponent<UIAnimator>();
  for (const char* state : {states.on, states.off, states.slideOn, states.slideOff}) toggle->AddState(state);
  return toggle;
}

void Register() {
  Engine::Templates::Register<PopUpInfo>(INFO_POPUP, [] {
    PopupFrame frame = BuildPopupFrame("PopUpInfo", "Info", "Something went wrong. Please try again later.");
    auto* popup = frame.root->AddComponent<PopUpInfo>();
    popup->m_bodyText = frame.body;
    // The listener pairs an object with a PopUpBase member function, hence the cast to the base.
    AddButton(frame, "CloseButton", "OK")->onClick.AddListener({static_cast<PopUpBase*>(popup), &PopUpBase::OnClosedPopUpPressed});
    return frame.root;
  });
  Engine::Templates::Register<PopUpForceConnection>(FORCE_CONNECTION_POPUP, [] {
    PopupFrame frame = BuildPopupFrame("PopUpForceConnection", "No connection",
                                       "Please connect to the internet to keep playing.");
    // No button is added: the component closes the popup itself.
    frame.root->AddComponent<PopUpForceConnection>();
    return frame.root;
  });
}

}  // namespace ZQCore::DefaultTemplates
