#pragma once
// An embedded web view that records what it is asked, in order, and lets tests play the page's part:
// page started and finished, script completions, messages, close requests. Nothing is fetched or run.
// Main thread.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Callback.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/SnapshotList.h"

namespace Engine {

enum class WebViewTransitionEdge { None, Top, Left, Bottom, Right };

// A message the page sends by navigating to "scheme://path?key=value&...".
struct WebViewMessage {
  std::string raw;
  std::string scheme;
  std::string path;
  std::vector<std::pair<std::string, std::string>> args;  // in order, percent-decoded
  static WebViewMessage Parse(std::string_view url);
  const std::string* Arg(std::string_view key) const;  // null when absent
};

struct WebViewScriptResult {
  std::string resultCode = "0";
  std::string data;
};

class WebView : public Component {
 public:
  struct Frame {
    float x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const Frame&, const Frame&) = default;
  };
  using ScriptCompletion = Callback<const WebViewScriptResult&>;

  // Settings of every web view.
  static bool allowAutoPlay();
  static void SetAllowAutoPlay(bool allow);
  static bool allowInlinePlay();
  static void SetAllowInlinePlay(bool allow);

  void SetShowSpinnerWhileLoading(bool show);
  bool showSpinnerWhileLoading() const { return spinner_; }
  void SetSpinnerText(std::string text);
  const std::string& spinnerText() const { return spinnerText_; }
  void SetAllowBackForwardNavigationGestures(bool allow);
  bool allowBackForwardNavigationGestures() const { return gestures_; }
  void SetBackButtonEnabled(bool enabled);
  bool backButtonEnabled() const { return backButton_; }

  void SetFrame(Frame frame);
  Frame frame() const { return frame_; }
  void UpdateFrame();  // lays the view out again at its frame

  // file:// and https:// addresses; others are refused (logged warning), as is any address the
  // navigation check turns down.
  void Load(std::string url);
  // Asked before every page load, the owner's and the page's own: false refuses it (logged). Once the
  // owner is gone every load is refused, so a page never outlives its guard.
  void SetNavigationCheck(Ref<Object> owner, std::function<bool(const std::string& url)> check);
  const std::string& url() const { return url_; }

  void Show(bool fade = false, WebViewTransitionEdge edge = WebViewTransitionEdge::None, float duration = 0.4f);
  void Hide(bool fade = false, WebViewTransitionEdge edge = WebViewTransitionEdge::None, float duration = 0.4f);
  bool isShown() const { return shown_; }

  // Tells the page whether it runs (1) or is held (0). Recorded only: the platform view needs nothing.
  void ResumePage(int state);

  void SetShowToolbar(bool show, bool animated = false, bool onTop = true, bool adjustInset = false);
  bool toolbarShown() const { return toolbar_; }
  void SetToolbarDoneButtonText(std::string text);
  void SetToolbarTintColor(Color color);
  void SetToolbarTextColor(Color color);

  // Completions wait until the test finishes the script (first in, first out).
  void InjectJavaScript(std::string script, ScriptCompletion completion = {});
  void EvaluateJavaScript(std::string script, ScriptCompletion completion = {});

  SnapshotList<Callback<WebView*, const std::string&>> onPageStarted;        // url
  SnapshotList<Callback<WebView*, int, const std::string&>> onPageFinished;  // status code, url
  SnapshotList<Callback<WebView*, const WebViewMessage&>> onMessageReceived;
  SnapshotList<Callback<WebView*, const WebViewMessage&>> onMraidMessage;  // scheme "mraid"
  // Asked when the view would close itself (done or back button): false keeps it. Skipped once the
  // owner is gone. Without an answer the view closes.
  void SetShouldClose(Ref<Object> owner, std::function<bool()> handler);

  // Everything asked of the view, one line per call, in order ("Load file:///a.html",
  // "Show true Bottom 0.1", "EvaluateJavaScript initXButton();").
  const std::vector<std::string>& calls() const { return calls_; }

  // ---- the page's part, for tests ----
  void StartPage();                     // onPageStarted with the loaded url
  void FinishPage(int statusCode = 200);  // onPageFinished with the loaded url
  // A load the page starts itself (a link, a redirect, a script): it goes through the navigation check
  // and Load's rules; returns whether it loaded.
  bool NavigatePage(std::string url);
  // Routes "mraid://..." to onMraidMessage and every other scheme to onMessageReceived.
  void ReceiveMessage(std::string_view url);
  // Completes the oldest script still waiting; false when none waits.
  bool CompleteScript(WebViewScriptResult result = {});
  size_t pendingScripts() const { return pending_.size(); }
  // The done or back button: closes (destroys this component) unless the handler refuses; returns
  // whether it closed.
  bool RequestClose();

 private:
  void Record(std::string line) { calls_.push_back(std::move(line)); }

  bool spinner_ = false;
  std::string spinnerText_;
  bool gestures_ = true;
  bool backButton_ = true;
  Frame frame_;
  std::string url_;
  bool shown_ = false;
  bool toolbar_ = false;
  Ref<Object> closeOwner_;
  std::function<bool()> shouldClose_;
  bool checked_ = false;
  Ref<Object> checkOwner_;
  std::function<bool(const std::string&)> navigationCheck_;
  std::vector<ScriptCompletion> pending_;
  std::vector<std::string> calls_;
};

}  // namespace Engine
