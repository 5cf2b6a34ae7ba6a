/*
 * Runs a cached HTML creative in a web view over a black background. PreloadHTML builds the view
 * and loads the page; once the page finishes, two scripts are injected, the page's timers are set
 * up and its messages begin to be handled. Opening a link pauses page and timers until the store
 * view's end event calls StartWebView. Stage and page talk through script calls in one direction
 * and message paths in the other. TearDown drops the view handle first, which turns late callbacks
 * and calls into no-ops.
 */
#include "xpromo/XPromoHTMLState.h"

#include <cmath>
#include <functional>

#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/TimeUtils.h"
#include "engine/Application.h"
#include "engine/Canvas.h"
#include "engine/Graphic.h"
#include "engine/Layers.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "xpromo/DurationTimer.h"
#include "xpromo/XPromoDisplayDriverEvents.h"
#include "xpromo/XPromoNativeState.h"

namespace ZQXPromo::UI {

using Events::XPromoDisplayDriverEvents;
using ZQCore::Utils::TimeUtils;

namespace {

// Slots keep this stage's handlers apart. The control script's completion uses VIEW_SLOT + 1, so
// 22 is taken as well.
constexpr int RETURN_SLOT = 20;
constexpr int VIEW_SLOT = 21;

// Ends the wait for a page that never finishes: counts real time on the web view's object.
class PageLoadWatch : public Engine::Component {
 public:
  std::function<void()> onTimeout;
  double remaining = XPromoHTMLState::PAGE_LOAD_TIMEOUT_SECONDS;

 protected:
  void Update() override {
    // Once the countdown has run out this returns at once, so the timeout fires a single time.
    if (remaining <= 0) return;
    // Unscaled time keeps the countdown going while the game's time scale is zero.
    remaining -= Engine::Time::unscaledDeltaTime();
    if (remaining > 0) return;
    // The handler may tear down the object that owns this component, so a local copy keeps the
    // callable alive during the call.
    const std::function<void()> timeout = onTimeout;
    if (timeout) timeout();
  }
};

// The safe area as a web view frame (y from the top); the whole screen when the device reports
// no usable area.
Engine::WebView::Frame SafeFrame() {
  const Engine::SafeArea safe = Engine::Application::safeArea();
  const auto width = static_cast<float>(Engine::Application::screenWidth());
  const auto height = static_cast<float>(Engine::Application::screenHeight());
  // Infinity would pass the size test alone, so each value is checked for being finite too.
  const bool usable = std::isfinite(safe.x) && std::isfinite(safe.y) && std::isfinite(safe.width) &&
                      std::isfinite(safe.height) && safe.width > 0 && safe.height > 0;
  if (!usable) return {0, 0, width, height};
  // The safe area's y counts from the bottom. On a 2400 high screen with y 100 and height 2200,
  // the top is 2400 - (100 + 2200) = 100.
  return {0, height - (safe.y + safe.height), safe.width, safe.height};
}

}  // namespace

// Covers a stage destroyed without TearDown.
XPromoHTMLState::~XPromoHTMLState() { XPromoDisplayDriverEvents::OnDestroyedUniWebViewURLEvent.Remove(Key(RETURN_SLOT)); }

void XPromoHTMLState::OnStart() {
  XPromoState::OnStart();
  PreloadHTML();
  // Subscribes only if the preload left the stage running; a failed stage has no page to return
  // to.
  if (running())
    XPromoDisplayDriverEvents::OnDestroyedUniWebViewURLEvent.Add(Key(RETURN_SLOT), Weakly(&XPromoHTMLState::StartWebView));
}

void XPromoHTMLState::CreateBlackBackground() {
  Engine::GameObject* background = Engine::GameObject::Create("Background");
  if (!background) return;
  if (Engine::GameObject* canvas = ZQCore::Umbrella::Core().GetCanvas().Get())
    background->transform()->SetParent(canvas->transform(), false);
  background->SetLayer(Engine::LayerMask::NameToLayer(XPromoNativeState::UI_LAYER));
  Engine::RectTransform* rect = background->AddComponent<Engine::RectTransform>();
  rect->SetAnchors({0, 0}, {1, 1});
  // The anchors stretch the image over its parent and the offsets add 1000 units above and below:
  // a parent 1920 high gives 3920. This also covers strips outside the safe area.
  rect->SetOffsetMin({0, -1000});
  rect->SetOffsetMax({0, 1000});
  auto* canvas = background->AddComponent<Engine::Canvas>();
  canvas->SetOverrideSorting(true);
  // The layer name is registered before the canvas refers to it.
  Engine::SortingLayer::Append(XPromoNativeState::SORTING_LAYER);
  canvas->SetSortingLayerName(XPromoNativeState::SORTING_LAYER);
  canvas->SetSortingOrder(SORTING_ORDER);
  background->AddComponent<Engine::Image>()->SetColor(Engine::Color::black());
  m_background = background;
}

void XPromoHTMLState::PreloadHTML() {
  // Comes before every check that can fail, so OnClosed has to clean it up even when no web view
  // was made.
  CreateBlackBackground();
  m_mraidScript = Engine::Resources::LoadText(MRAID_RESOURCE);
  m_controlScript = Engine::Resources::LoadText(CONTROL_RESOURCE);
  // HandlePageFinished dereferences both scripts unchecked and relies on this test.
  if (!m_mraidScript || !m_controlScript) {
    Fail(std::string("the text resources \"") + MRAID_RESOURCE + "\" and \"" + CONTROL_RESOURCE + "\" are needed");
    return;
  }
  const std::optional<std::string> file = CachedFile();
  if (!file) {
    Fail("its page is not cached");
    return;
  }
  // These settings belong to the class, not to one view, and are made before the component is
  // added.
  Engine::WebView::SetAllowAutoPlay(true);
  Engine::WebView::SetAllowInlinePlay(true);

  Engine::GameObject* object = Engine::GameObject::Create("XPromoHTMLWebView");
  if (!object) return;
  auto* view = object->AddComponent<Engine::WebView>();
  m_webViewObject = object;
  m_webView = view;
  view->SetShowSpinnerWhileLoading(true);
  view->SetAllowBackForwardNavigationGestures(false);
  view->SetBackButtonEnabled(false);
  view->SetFrame(SafeFrame());
  m_touchCounter = object->AddComponent<TouchCounterRecorder>();
  view->onPageStarted.Add(Engine::Callback<Engine::WebView*, const std::string&>(
      Key(VIEW_SLOT), Weakly(&XPromoHTMLState::HandlePageStarted), object));
  view->onPageFinished.Add(Engine::Callback<Engine::WebView*, int, const std::string&>(
      Key(VIEW_SLOT), Weakly(&XPromoHTMLState::HandlePageFinished), object));
  const std::string page = "file://" + *file;
  // The creative's own file and nothing else: no link, redirect or script of the page loads another.
  view->SetNavigationCheck(object, [page](const std::string& url) { return url == page; });
  // Sits on the view's object, so it goes away with the view. Handlers, navigation check and watch
  // are all in place before Load starts.
  auto* watch = object->AddComponent<PageLoadWatch>();
  watch->onTimeout = Weakly(&XPromoHTMLState::HandleLoadTimeout);
  view->Load(page);
  view->Show(true, Engine::WebViewTransitionEdge::Bottom, 0.1f);
}

void XPromoHTMLState::HandleLoadTimeout() {
  // A timeout that still arrives after the page has finished is ignored.
  if (!m_pageFinished) Fail("its page did not finish loading in time");
}

void XPromoHTMLState::HandlePageStarted(Engine::WebView* view, const std::string& /*url*/) {
  if (view != m_webView.Get()) return;
  // A repeated start overwrites the time, so the reported load time counts from the latest one.
  m_stageStartLoadTimestamp = TimeUtils::GetEpochTimeMills();
}

void XPromoHTMLState::HandlePageFinished(Engine::WebView* view, int /*statusCode*/, const std::string& /*url*/) {
  // The finished flag lets this run once per stage; a second run would inject the scripts and add
  // the handlers again.
  if (!running() || m_pageFinished || !view || view != m_webView.Get()) return;
  m_pageFinished = true;
  Engine::GameObject* object = m_webViewObject.Get();
  if (auto* watch = object ? object->GetComponent<PageLoadWatch>() : nullptr) Engine::Object::Destroy(watch);

  view->InjectJavaScript(*m_mraidScript, Engine::WebView::ScriptCompletion(
                                             Key(VIEW_SLOT), Weakly(&XPromoHTMLState::HandleMraidInjected), object));
  view->InjectJavaScript(*m_controlScript,
                         Engine::WebView::ScriptCompletion(Key(VIEW_SLOT + 1),
                                                           Weakly(&XPromoHTMLState::HandleControlInjected), object));
  LoadHtml();
  // Setting up the page's controls may have ended the stage; then no handlers are added and no
  // load is reported.
  if (!running()) return;
  view->SetFrame(SafeFrame());
  Call(SizeCall());
  // Added only now, so messages sent before the page finished are not acted on.
  view->onMessageReceived.Add(Engine::Callback<Engine::WebView*, const Engine::WebViewMessage&>(
      Key(VIEW_SLOT), Weakly(&XPromoHTMLState::HandleMessage), object));
  view->onMraidMessage.Add(Engine::Callback<Engine::WebView*, const Engine::WebViewMessage&>(
      Key(VIEW_SLOT), Weakly(&XPromoHTMLState::HandleMraidMessage), object));
  // A start at 5000 and a finish at 6200 report 1200 milliseconds.
  SendStageLoadedEvent(TimeUtils::GetEpochTimeMills() - m_stageStartLoadTimestamp);
  view->ResumePage(1);
}

void XPromoHTMLState::HandleMraidInjected(const Engine::WebViewScriptResult& /*result*/) {
  Call(std::string("window.app = window.app || {}; window.app.type = '") + HOST_TYPE + "';");
  // State, placement and visibility are set before the two notifications, so the page's listeners
  // read the new values.
  Call("window.mraidbridge.setState(mraid.STATES.DEFAULT);");
  Call("window.mraidbridge.setPlacementType(mraid.INTERSTITIAL);");
  Call("window.mraidbridge.setIsViewable(true);");
  Call("window.mraidbridge.notifyStateChangeEvent();");
  Call("window.mraidbridge.notifyViewableChangeEvent();");
}

void XPromoHTMLState::HandleControlInjected(const Engine::WebViewScriptResult& /*result*/) {
  // The size goes first, so that a page laying itself out on the ready event already has it.
  Call(SizeCall());
  Call("window.mraidbridge.fireReadyEvent();");
}

void XPromoHTMLState::LoadHtml() {
  if (Engine::WebView* view = m_webView.Get()) view->UpdateFrame();
  InitHtmlUI();
}

void XPromoHTMLState::InitHtmlUI() {
  // A timer of zero or less is left out of the page. For 5, both the initial and the remaining
  // time are set to 5 before the timer starts.
  if (m_closeButtonTimer > 0) {
    const std::string n = std::to_string(m_closeButtonTimer);
    Call("setTimeInitial(" + n + ");");
    Call("setCloseTimeRemaining(" + n + ");");
    Call("startCloseTimer();");
    Call("initCloseTimer();");
  }
  if (m_skipButtonTimer > 0) {
    const std::string n = std::to_string(m_skipButtonTimer);
    Call("setSkipTimeInitial(" + n + ");");
    Call("setSkipTimeRemaining(" + n + ");");
    Call("startSkipTimer();");
    Call("initSkipTimer();");
  }
  Call("initInfoButton();");
  if (m_duration > 0) CreateDurationCounter();
}

void XPromoHTMLState::HandleMessage(Engine::WebView* view, const Engine::WebViewMessage& message) {
  if (view != m_webView.Get()) return;
  // Only these paths act; the message's arguments are never read.
  if (message.path == "close_ad") OnExit();
  if (message.path == "skip_ad") OnSkipped();
  if (message.path == "open_info") GoToPrivateURL();
  if (message.path == "cta_clicked") OnUrlOpened(m_click_url, false);
}

void XPromoHTMLState::HandleMraidMessage(Engine::WebView* view, const Engine::WebViewMessage& message) {
  if (view != m_webView.Get()) return;
  // The link an "open" names is the page's; the campaign's own click link is opened instead.
  if (message.path == "open") OnUrlOpened(m_click_url, false);
}

void XPromoHTMLState::OnUrlOpened(const std::string& url, bool isInfo) {
  if (!running()) return;
  XPromoState::OnUrlOpened(url, isInfo);
  // The base call may end the stage, hence the second check. The page is paused only for a link
  // that can be opened, since resuming waits for the store view to end.
  if (running() && IsOpenable(url)) StopWebView();
}

// Counterpart of StartWebView: halts the page's two timers, the stage's duration timer and then
// the page itself. The view and its object stay alive for the return.
void XPromoHTMLState::StopWebView() {
  Call("stopTimer();");
  Call("stopSkipTimer();");
  if (DurationTimer* timer = durationTimer()) timer->EnableTimer(false);
  if (Engine::WebView* view = m_webView.Get()) view->ResumePage(0);
}

void XPromoHTMLState::StartWebView() {
  Engine::WebView* view = m_webView.Get();
  if (!running() || !view) return;
  view->Show(false, Engine::WebViewTransitionEdge::None, 0.4f);
  Call("startSkipTimer();");
  Call("startCloseTimer();");
  // Counting starts again from an empty grid, so touches made before the link was opened are
  // dropped.
  if (TouchCounterRecorder* touches = m_touchCounter.Get()) touches->ResetHeatMap();
  if (DurationTimer* timer = durationTimer()) timer->EnableTimer(true);
  view->UpdateFrame();
  // The optional chaining makes this do nothing on a page without an element "vid".
  view->InjectJavaScript("document.getElementById('vid')?.play();");
  view->ResumePage(1);
}

void XPromoHTMLState::TearDown() {
  // Whether or not the page's view still exists, nothing of this stage stays on the hub.
  XPromoDisplayDriverEvents::OnDestroyedUniWebViewURLEvent.Remove(Key(RETURN_SLOT));
  // With the handle empty, page and message handlers fail their view comparison and Call does
  // nothing.
  m_webView = nullptr;
  OnClosed();
}

// Destroying the object takes the view, touch counter and load watch with it. Each handle is
// emptied afterwards, so a second call finds nothing to destroy.
void XPromoHTMLState::OnClosed() {
  if (Engine::GameObject* object = m_webViewObject.Get()) Engine::Object::Destroy(object);
  m_webViewObject = nullptr;
  if (Engine::GameObject* background = m_background.Get()) Engine::Object::Destroy(background);
  m_background = nullptr;
  m_touchCounter = nullptr;
}

// Without a view the script is silently dropped, so callers need no check of their own.
void XPromoHTMLState::Call(const std::string& script) {
  if (Engine::WebView* view = m_webView.Get()) view->EvaluateJavaScript(script);
}

std::string XPromoHTMLState::SizeCall() const {
  const Engine::WebView::Frame frame = SafeFrame();
  // Fractions are cut off: a width of 1079.6 is sent as 1079.
  return "setSize(" + std::to_string(static_cast<long long>(frame.width)) + "," +
         std::to_string(static_cast<long long>(frame.height)) + ");";
}

}  // namespace ZQXPromo::UI
