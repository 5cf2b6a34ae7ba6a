/*
 * Runs the native stage that carries an ad's video or picture, from start to teardown. OnStart has
 * the derived class read its media first; only then is the stage object made, each widget hung
 * under it and the handlers registered. Hub handlers are held under per-slot keys, so TearDown and
 * the destructor can both remove them. The tap record is saved into m_appAdData when a link opens
 * and again at teardown, while the recorder still exists. Widgets are kept as engine references
 * and tested before use, because a template may be missing.
 */
#include "xpromo/XPromoNativeState.h"

#include "core/events/CoreEvents.h"
#include "core/ui/PauseTimeScale.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Canvas.h"
#include "engine/Graphic.h"
#include "engine/Layers.h"
#include "engine/RectTransform.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "xpromo/DurationTimer.h"
#include "xpromo/XPromoDisplayDriverEvents.h"

namespace ZQXPromo::UI {

using Events::XPromoDisplayDriverEvents;
using ZQCore::Events::CoreEvents;

namespace {

// Stretches the object over its whole parent: anchors in opposite corners with zero offsets leave
// no margin. The rect is added when the object has none.
Engine::RectTransform* Fill(Engine::GameObject* object) {
  Engine::RectTransform* rect = object->GetComponent<Engine::RectTransform>();
  if (!rect) rect = object->AddComponent<Engine::RectTransform>();
  rect->SetAnchors({0, 0}, {1, 1});
  rect->SetOffsetMin({0, 0});
  rect->SetOffsetMax({0, 0});
  return rect;
}

// Gives null when the object cannot be created, so callers test the result before adding
// components.
Engine::GameObject* Child(const char* name, Engine::GameObject* parent) {
  Engine::GameObject* object = Engine::GameObject::Create(name);
  if (object) object->transform()->SetParent(parent->transform(), false);
  return object;
}

// A widget template under the stage, laid out at its anchors.
Engine::GameObject* Widget(const char* path, Engine::GameObject* stage) {
  Engine::GameObject* object = Engine::Templates::Instantiate(path, stage->transform());
  if (!object) return nullptr;
  Engine::RectTransform* rect = object->GetComponent<Engine::RectTransform>();
  if (!rect) rect = object->AddComponent<Engine::RectTransform>();
  // Only the offsets are cleared. The anchors stay as the template has them, so the template
  // decides where the widget sits and how large it is.
  rect->SetOffsetMin({0, 0});
  rect->SetOffsetMax({0, 0});
  return object;
}

}  // namespace

// Serves a state that goes away without TearDown. The audio key is not added in this class; it is
// removed by name because Unsubscribe, called from this destructor, would reach only the empty
// version here and not the derived one.
XPromoNativeState::~XPromoNativeState() {
  CoreEvents::highPriorityOnApplicationPause.Remove(Key(PAUSE_SLOT));
  XPromoDisplayDriverEvents::OnSkipButtonPressedEvent.Remove(Key(SKIP_SLOT));
  XPromoDisplayDriverEvents::OnExitButtonPressedEvent.Remove(Key(EXIT_SLOT));
  XPromoDisplayDriverEvents::OnAudioButtonClickedEvent.Remove(Key(AUDIO_SLOT));
}

void XPromoNativeState::OnStart() {
  XPromoState::OnStart();
  m_canvas = ZQCore::Umbrella::Core().GetCanvas();
  std::string reason;
  // Media comes before the UI: when it cannot be read, the state fails with the reason while no
  // stage covers the game and no handler is registered.
  if (!PrepareMedia(reason)) {
    Fail(reason);
    return;
  }
  CreateUI();
  CoreEvents::highPriorityOnApplicationPause.Add(Key(PAUSE_SLOT), Weakly(&XPromoNativeState::OnApplicationPause));
  Subscribe();
}

void XPromoNativeState::CreateUI() {
  Engine::GameObject* stage = Engine::GameObject::Create(StageObjectName());
  // Without a stage object the widget references stay empty, which the later handlers allow for by
  // testing each one.
  if (!stage) return;
  if (Engine::GameObject* canvas = m_canvas.Get()) stage->transform()->SetParent(canvas->transform(), false);
  stage->SetLayer(Engine::LayerMask::NameToLayer(UI_LAYER));
  m_videoStateGB = stage;
  Fill(stage);
  auto* canvas = stage->AddComponent<Engine::Canvas>();
  // A nested canvas follows its parent's sorting unless it overrides it, so this must be on for
  // the layer and order below to count. The layer is appended before the canvas is given its name.
  canvas->SetOverrideSorting(true);
  Engine::SortingLayer::Append(SORTING_LAYER);
  canvas->SetSortingLayerName(SORTING_LAYER);
  canvas->SetSortingOrder(SORTING_ORDER);
  stage->AddComponent<Engine::GraphicRaycaster>();
  auto* recorder = stage->AddComponent<TouchCounterRecorder>();
  recorder->StartHeatMap(false);
  m_touchCounterRecorder = recorder;

  // Creation order is drawing order among siblings: the background and then the media come first,
  // so that the buttons lie over them.
  CreateBlackBackground(stage);
  CreateMedia(stage);
  CreateCTA(stage);
  // A time of zero or less means no such button. With m_skipButtonTimer at 5 and
  // m_closeButtonTimer at 0, the stage gets a skip countdown of 5 and no close button.
  if (m_skipButtonTimer > 0) CreateSkipButton(stage);
  if (m_closeButtonTimer > 0) CreateCloseButton(stage);
  if (m_duration > 0) CreateDurationCounter();
  CreateAudioUI(stage);
  CreateInfoUI(stage);
}

void XPromoNativeState::CreateBlackBackground(Engine::GameObject* stage) {
  Engine::GameObject* background = Child("Background", stage);
  if (!background) return;
  Engine::RectTransform* rect = background->AddComponent<Engine::RectTransform>();
  rect->SetAnchors({0, 0}, {1, 1});
  // Reaches 1000 units past the stage at the bottom and at the top: over a stage 1920 high the
  // background is 3920 high, with the width unchanged.
  rect->SetOffsetMin({0, -1000});
  rect->SetOffsetMax({0, 1000});
  background->AddComponent<Engine::Image>()->SetColor(Engine::Color::black());
  background->AddComponent<ZQCore::PauseTimeScale>();
}

void XPromoNativeState::CreateCTA(Engine::GameObject* stage) {
  Engine::GameObject* cta = Widget(CTA_TEMPLATE, stage);
  if (Engine::Button* button = cta ? cta->GetComponent<Engine::Button>() : nullptr)
    button->onClick.AddListener(Engine::Callback<>(Key(BUTTON_SLOT), Weakly(&XPromoNativeState::OnCallToAction), cta));
}

// Goes through the virtual OnUrlOpened rather than straight to the base, so the tap record is
// taken before the link opens.
void XPromoNativeState::OnCallToAction() { OnUrlOpened(m_click_url, false); }

void XPromoNativeState::CreateSkipButton(Engine::GameObject* stage) {
  Engine::GameObject* object = Widget(SKIP_BUTTON_TEMPLATE, stage);
  auto* skip = object ? object->GetComponent<SkipCounterController>() : nullptr;
  // Without its controller the widget has no countdown, so nothing is subscribed for it either.
  if (!skip) return;
  skip->SetTotalTime(m_skipButtonTimer);
  skip->StartTimer();
  m_skipCounterController = skip;
  XPromoDisplayDriverEvents::OnSkipButtonPressedEvent.Add(Key(SKIP_SLOT), Weakly(&XPromoState::OnSkipped));
}

void XPromoNativeState::CreateCloseButton(Engine::GameObject* stage) {
  Engine::GameObject* object = Widget(CLOSE_BUTTON_TEMPLATE, stage);
  auto* close = object ? object->GetComponent<CloseCounterController>() : nullptr;
  if (!close) return;
  close->SetTotalTime(m_closeButtonTimer);
  close->StartTimer();
  m_closeCounterController = close;
  XPromoDisplayDriverEvents::OnExitButtonPressedEvent.Add(Key(EXIT_SLOT), Weakly(&XPromoState::OnExit));
}

// The object is not kept: as a child of the stage it is destroyed with it.
void XPromoNativeState::CreateAudioUI(Engine::GameObject* stage) { Widget(AUDIO_BUTTON_TEMPLATE, stage); }

void XPromoNativeState::CreateInfoUI(Engine::GameObject* stage) {
  Engine::GameObject* object = Widget(INFO_BUTTON_TEMPLATE, stage);
  auto* info = object ? object->GetComponent<InfoButtonController>() : nullptr;
  if (Engine::Button* link = info ? info->GetPolicyClickButton() : nullptr)
    link->onClick.AddListener(Engine::Callback<>(Key(BUTTON_SLOT), Weakly(&XPromoState::GoToPrivateURL), object));
}

void XPromoNativeState::OnUrlOpened(const std::string& url, bool isInfo) {
  // A call-to-action without a link does nothing: the taps go on counting.
  TouchCounterRecorder* recorder = m_touchCounterRecorder.Get();
  if (recorder && running() && IsOpenable(url)) {
    m_appAdData = recorder->GetBase64();
    recorder->StopHeatMap();
  }
  // Called whether or not a record was taken. The record is stored first, so m_appAdData is
  // already set while the base handles the link.
  XPromoState::OnUrlOpened(url, isInfo);
}

// Timers are disabled on a pause and enabled again on a resume; a resume also resets the heat map.
// Each reference is tested because a stage may have only some of the timers.
void XPromoNativeState::OnApplicationPause(bool paused) {
  if (!running()) return;
  if (!paused) {
    if (TouchCounterRecorder* recorder = m_touchCounterRecorder.Get()) recorder->ResetHeatMap();
  }
  if (SkipCounterController* skip = m_skipCounterController.Get()) skip->EnableTimer(!paused);
  if (CloseCounterController* close = m_closeCounterController.Get()) close->EnableTimer(!paused);
  if (DurationTimer* timer = durationTimer()) timer->EnableTimer(!paused);
}

void XPromoNativeState::TearDown() {
  // Must come before the stage is destroyed, since the recorder is one of its components. It
  // replaces the text stored when a link was opened.
  if (TouchCounterRecorder* recorder = m_touchCounterRecorder.Get()) m_appAdData = recorder->GetBase64();
  CoreEvents::highPriorityOnApplicationPause.Remove(Key(PAUSE_SLOT));
  XPromoDisplayDriverEvents::OnSkipButtonPressedEvent.Remove(Key(SKIP_SLOT));
  XPromoDisplayDriverEvents::OnExitButtonPressedEvent.Remove(Key(EXIT_SLOT));
  Unsubscribe();
  // With the background goes the time-scale hold: game time runs again.
  if (Engine::GameObject* stage = m_videoStateGB.Get()) Engine::Object::Destroy(stage);
  // The references are cleared at once, so that a call coming after the teardown finds null and
  // not an object on its way out.
  m_videoStateGB = nullptr;
  m_touchCounterRecorder = nullptr;
  m_skipCounterController = nullptr;
  m_closeCounterController = nullptr;
}

}  // namespace ZQXPromo::UI
