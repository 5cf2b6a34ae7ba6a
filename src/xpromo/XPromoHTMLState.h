#pragma once
// An HTML5 stage: the creative's cached page in a web view over a black background, driven through two
// injected scripts ("mraid", the bridge, and "QuorvoHTMLInject", the controls) and answering the
// page's messages: close, skip, the privacy link and the call-to-action. The page is downloaded code,
// so the view loads only the cached file, refuses every other page load the page starts, acts on the
// listed messages alone and never opens a link the page names. A page that has not finished loading
// within PAGE_LOAD_TIMEOUT_SECONDS of real time ends the stage as failed. Main thread.
#include <optional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/WebView.h"
#include "xpromo/TouchCounterRecorder.h"
#include "xpromo/XPromoState.h"

namespace ZQXPromo::UI {

class XPromoHTMLState : public XPromoState {
 public:
  static constexpr const char* MRAID_RESOURCE = "mraid";
  static constexpr const char* CONTROL_RESOURCE = "QuorvoHTMLInject";
  static constexpr const char* HOST_TYPE = "swervix";
  static constexpr double PAGE_LOAD_TIMEOUT_SECONDS = 10;
  static constexpr int SORTING_ORDER = 10800;

  explicit XPromoHTMLState(const Definition& definition) : XPromoState(definition, true, false) {}
  ~XPromoHTMLState() override;

  void OnStart() override;
  void OnUrlOpened(const std::string& url, bool isInfo) override;

  void PreloadHTML();
  void LoadHtml();
  void InitHtmlUI();
  void StopWebView();
  // Back from the store: the page shows again and its countdowns and video go on.
  void StartWebView();

  // The stage's own page view (the base's m_webView is the store view).
  Engine::WebView* webView() const { return m_webView.Get(); }
  Engine::GameObject* background() const { return m_background.Get(); }

 protected:
  void TearDown() override;

 private:
  void CreateBlackBackground();
  void OnClosed();
  void HandlePageStarted(Engine::WebView* view, const std::string& url);
  void HandlePageFinished(Engine::WebView* view, int statusCode, const std::string& url);
  void HandleMraidInjected(const Engine::WebViewScriptResult& result);
  void HandleControlInjected(const Engine::WebViewScriptResult& result);
  void HandleMessage(Engine::WebView* view, const Engine::WebViewMessage& message);
  void HandleMraidMessage(Engine::WebView* view, const Engine::WebViewMessage& message);
  void HandleLoadTimeout();
  void Call(const std::string& script);
  std::string SizeCall() const;

  Engine::Ref<Engine::WebView> m_webView;
  Engine::Ref<Engine::GameObject> m_webViewObject;
  Engine::Ref<TouchCounterRecorder> m_touchCounter;  // never read: the page keeps its own taps
  Engine::Ref<Engine::GameObject> m_background;
  bool m_showDebugIDs = false;
  int64_t m_adLoadStartTimestamp = 0;  // not used: the load start goes into the base's field
  std::optional<std::string> m_mraidScript;
  std::optional<std::string> m_controlScript;
  bool m_pageFinished = false;
};

}  // namespace ZQXPromo::UI
