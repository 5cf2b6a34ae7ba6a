// One frame of a UI screen: 500 widgets (250 button cells with a label each, laid out by a grid in a
// scroll view's content) on a scaled canvas, a finger dragging the scroll view back and forth through
// the event system, and the animators of the screen. Reported per frame.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Animation.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/EventSystem.h"
#include "engine/Graphic.h"
#include "engine/GridLayoutGroup.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/ScrollRect.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace {

using Engine::GameObject;
using Engine::RectTransform;

constexpr int CELLS = 250;  // each a button and a label: 500 widgets
constexpr int ANIMATORS = 20;

RectTransform* Child(Engine::Component* parent, const std::string& name) {
  GameObject* object = GameObject::Create(name);
  auto* rect = object->AddComponent<RectTransform>();
  object->transform()->SetParent(parent->transform(), false);
  return rect;
}

void BM_UiScreenFrameWithDraggedScrollView(benchmark::State& state) {
  Engine::WorldOptions options;
  options.clock = Engine::ClockSource::Manual;
  Engine::World world(options);
  GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();

  GameObject* root = GameObject::Create("Canvas");
  root->AddComponent<Engine::Canvas>();
  root->AddComponent<Engine::GraphicRaycaster>();
  auto* scaler = root->AddComponent<Engine::CanvasScaler>();
  scaler->SetUiScaleMode(Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({720, 1280});

  RectTransform* view = Child(root->transform(), "Scroll View");
  view->SetAnchors({0, 0}, {1, 1});
  view->SetSizeDelta({0, 0});
  view->gameObject()->AddComponent<Engine::Image>();
  auto* scroll = view->gameObject()->AddComponent<Engine::ScrollRect>();
  scroll->SetVertical(false);
  RectTransform* content = Child(view, "Content");
  content->SetAnchors({0, 0}, {0, 1});
  content->SetPivot({0, 0.5f});
  content->SetSizeDelta({CELLS / 5 * 160.0f, 0});
  scroll->SetContent(content);
  auto* grid = content->gameObject()->AddComponent<Engine::GridLayoutGroup>();
  grid->SetCellSize({150, 200});
  grid->SetSpacing({10, 10});
  grid->SetStartAxis(Engine::GridLayoutGroup::Axis::Vertical);
  grid->SetConstraint(Engine::GridLayoutGroup::Constraint::FixedRowCount);
  grid->SetConstraintCount(5);
  for (int i = 0; i < CELLS; ++i) {
    RectTransform* cell = Child(content, "Cell " + std::to_string(i));
    cell->gameObject()->AddComponent<Engine::Image>();
    cell->gameObject()->AddComponent<Engine::Button>();
    RectTransform* label = Child(cell, "Label");
    label->SetAnchors({0, 0}, {1, 1});
    label->SetSizeDelta({0, 0});
    label->gameObject()->AddComponent<Engine::Text>()->SetText("Item " + std::to_string(i));
  }

  // Pulsing cells: scale and label colour on a looping state, as the screen's highlights do.
  for (int i = 0; i < ANIMATORS; ++i) {
    Engine::Transform* cell = content->transform()->GetChild(i * (CELLS / ANIMATORS));
    auto* animator = cell->gameObject()->AddComponent<Engine::Animator>();
    animator->AddState("Pulse", 0.8f, true)
        .Curve("", Engine::AnimatedProperty::LocalScaleX, Engine::AnimationCurve::EaseInOut(0, 1, 0.8f, 1.1f))
        .Curve("", Engine::AnimatedProperty::LocalScaleY, Engine::AnimationCurve::EaseInOut(0, 1, 0.8f, 1.1f))
        .Curve("Label", Engine::AnimatedProperty::ColorA, Engine::AnimationCurve::Linear(0, 1, 0.8f, 0.5f));
  }

  constexpr double FRAME = 1.0 / 60;
  world.Step(FRAME);  // first-frame hooks out of the way
  Engine::Input::PressPointer(0, 540, 960);
  world.Step(FRAME);
  Engine::Input::MovePointer(0, 520, 960);  // past the drag threshold
  world.Step(FRAME);
  int frame = 1;
  for (auto _ : state) {
    // Back and forth over 400 pixels, 20 pixels a frame.
    const int phase = frame++ % 40;
    const float x = 540 - 20.0f * static_cast<float>(phase < 20 ? phase : 40 - phase);
    Engine::Input::MovePointer(0, x, 960);
    world.Step(FRAME);
  }
  if (!scroll->dragging()) state.SkipWithError("the scroll view was not dragged");
  state.counters["per_frame"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  Engine::Input::ReleasePointer(0);
  world.Step(FRAME);
  world.Close();
}

BENCHMARK(BM_UiScreenFrameWithDraggedScrollView)->Unit(benchmark::kMicrosecond);

}  // namespace
