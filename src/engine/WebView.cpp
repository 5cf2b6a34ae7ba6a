/*
 * Stands in for a web page view by keeping state and recording calls as text lines. The setters
 * and Load note what the game asked for, while StartPage, FinishPage, NavigatePage,
 * ReceiveMessage, CompleteScript and RequestClose play the page's part and raise the events or run
 * the stored callbacks. Load is the gate for navigation, whether the game or the page starts it.
 * Script completions wait in one queue until CompleteScript answers them in order.
 */
#include "engine/WebView.h"

#include <sstream>

#include "engine/Log.h"
#include "engine/Statics.h"

namespace Engine {
namespace {

struct Settings {
  bool autoPlay = false;
  bool inlinePlay = false;
};

Settings& Global() {
  static Settings settings;
  return settings;
}

// Write access to the shared settings, registering the reset to defaults first. Writers must come
// through here; readers use Global and register nothing.
Settings& Changing() {
  Statics::RegisterReset(&Global(), [] { Global() = Settings(); });
  return Global();
}

const char* EdgeName(WebViewTransitionEdge edge) {
  switch (edge) {
    case WebViewTransitionEdge::None: return "None";
    case WebViewTransitionEdge::Top: return "Top";
    case WebViewTransitionEdge::Left: return "Left";
    case WebViewTransitionEdge::Bottom: return "Bottom";
    case WebViewTransitionEdge::Right: return "Right";
  }
  // Reached only by a value outside the enumerators.
  return "None";
}

// Numbers as a reader writes them: 0.1, 320, not 0.100000.
template <class... T>
std::string Line(const char* call, const T&... parts) {
  std::ostringstream out;
  out << call;
  ((out << ' ' << parts), ...);
  return out.str();
}

const char* Flag(bool value) { return value ? "true" : "false"; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Decode(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    // An escape is decoded only when two hex digits follow: "%41" gives 4 * 16 + 1 = 65, 'A'. A
    // broken one such as "%4" is kept as text.
    if (text[i] == '%' && i + 2 < text.size()) {
      const int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    out.push_back(text[i] == '+' ? ' ' : text[i]);
  }
  return out;
}

}  // namespace

// ---- messages ----

WebViewMessage WebViewMessage::Parse(std::string_view url) {
  WebViewMessage message;
  message.raw = std::string(url);
  std::string_view rest = url;
  if (const size_t colon = rest.find("://"); colon != std::string_view::npos) {
    message.scheme = std::string(rest.substr(0, colon));
    rest.remove_prefix(colon + 3);
  }
  const size_t query = rest.find('?');
  message.path = Decode(rest.substr(0, query));
  if (query == std::string_view::npos) return message;
  std::string_view args = rest.substr(query + 1);
  while (!args.empty()) {
    const size_t amp = args.find('&');
    const std::string_view pair = args.substr(0, amp);
    // Empty pairs, as in "a=1&&b=2", are skipped.
    if (!pair.empty()) {
      const size_t eq = pair.find('=');
      message.args.emplace_back(Decode(pair.substr(0, eq)),
                                eq == std::string_view::npos ? std::string() : Decode(pair.substr(eq + 1)));
    }
    if (amp == std::string_view::npos) break;
    args.remove_prefix(amp + 1);
  }
  return message;
}

const std::string* WebViewMessage::Arg(std::string_view key) const {
  // The first of several arguments with the same name wins. The pointer leads into args, so it
  // holds only while the message lives and args is unchanged.
  for (const auto& [name, value] : args)
    if (name == key) return &value;
  return nullptr;
}

// ---- settings ----

bool WebView::allowAutoPlay() { return Global().autoPlay; }
void WebView::SetAllowAutoPlay(bool allow) { Changing().autoPlay = allow; }
bool WebView::allowInlinePlay() { return Global().inlinePlay; }
void WebView::SetAllowInlinePlay(bool allow) { Changing().inlinePlay = allow; }

void WebView::SetShowSpinnerWhileLoading(bool show) {
  spinner_ = show;
  Record(Line("SetShowSpinnerWhileLoading", Flag(show)));
}

void WebView::SetSpinnerText(std::string text) {
  // Recorded before the move, which may leave text empty.
  Record(Line("SetSpinnerText", text));
  spinnerText_ = std::move(text);
}

void WebView::SetAllowBackForwardNavigationGestures(bool allow) {
  gestures_ = allow;
  Record(Line("SetAllowBackForwardNavigationGestures", Flag(allow)));
}

void WebView::SetBackButtonEnabled(bool enabled) {
  backButton_ = enabled;
  Record(Line("SetBackButtonEnabled", Flag(enabled)));
}

void WebView::SetFrame(Frame frame) {
  frame_ = frame;
  Record(Line("SetFrame", frame.x, frame.y, frame.width, frame.height));
}

void WebView::UpdateFrame() { Record("UpdateFrame"); }

void WebView::SetNavigationCheck(Ref<Object> owner, std::function<bool(const std::string& url)> check) {
  // Taken before the move below, after which check can no longer tell whether it was set. An empty
  // function removes the check.
  checked_ = static_cast<bool>(check);
  checkOwner_ = owner;
  navigationCheck_ = std::move(check);
}

void WebView::Load(std::string url) {
  // The prefix is case-sensitive. A refusal here is logged but not recorded, unlike one by the
  // navigation check.
  if (!url.starts_with("file://") && !url.starts_with("https://")) {
    Log::Warning("WebView.Load on '" + name() + "': refused '" + url + "' (file:// or https:// only)");
    return;
  }
  if (checked_) {
    // A null id means that no owner was given, and the check runs. An owner that is gone refuses
    // the navigation without calling the check, which may use it.
    const bool ownerAlive = checkOwner_.id().null() || checkOwner_.alive();
    if (!ownerAlive || !navigationCheck_(url)) {
      Log::Warning("WebView.Load on '" + name() + "': the navigation check refused '" + url + "'");
      Record(Line("Refused", url));
      return;
    }
  }
  Record(Line("Load", url));
  // Reached only by an accepted address; after a refusal url_ keeps the previous one.
  url_ = std::move(url);
}

void WebView::Show(bool fade, WebViewTransitionEdge edge, float duration) {
  shown_ = true;
  Record(Line("Show", Flag(fade), EdgeName(edge), duration));
}

void WebView::Hide(bool fade, WebViewTransitionEdge edge, float duration) {
  shown_ = false;
  Record(Line("Hide", Flag(fade), EdgeName(edge), duration));
}

void WebView::ResumePage(int state) { Record(Line("ResumePage", state)); }

void WebView::SetShowToolbar(bool show, bool animated, bool onTop, bool adjustInset) {
  toolbar_ = show;
  Record(Line("SetShowToolbar", Flag(show), Flag(animated), Flag(onTop), Flag(adjustInset)));
}

void WebView::SetToolbarDoneButtonText(std::string text) { Record(Line("SetToolbarDoneButtonText", text)); }
void WebView::SetToolbarTintColor(Color c) { Record(Line("SetToolbarTintColor", c.r, c.g, c.b, c.a)); }
void WebView::SetToolbarTextColor(Color c) { Record(Line("SetToolbarTextColor", c.r, c.g, c.b, c.a)); }

void WebView::InjectJavaScript(std::string script, ScriptCompletion completion) {
  Record(Line("InjectJavaScript", script));
  // Shares the queue with EvaluateJavaScript, so results must arrive in the order of the calls,
  // whichever of the two made them.
  pending_.push_back(std::move(completion));
}

void WebView::EvaluateJavaScript(std::string script, ScriptCompletion completion) {
  Record(Line("EvaluateJavaScript", script));
  pending_.push_back(std::move(completion));
}

void WebView::SetShouldClose(Ref<Object> owner, std::function<bool()> handler) {
  closeOwner_ = owner;
  shouldClose_ = std::move(handler);
}

// ---- the page's part ----

void WebView::StartPage() { onPageStarted.Send(this, url_); }

// Reports the last address Load accepted, not one given by the page.
void WebView::FinishPage(int statusCode) { onPageFinished.Send(this, statusCode, url_); }

bool WebView::NavigatePage(std::string url) {
  const size_t recorded = calls_.size();
  Load(std::move(url));
  // Both tests are needed: a refused scheme adds no entry, so an older "Load " line could still be
  // last, and a refusal by the check adds a "Refused" line.
  return calls_.size() > recorded && calls_.back().starts_with("Load ");
}

void WebView::ReceiveMessage(std::string_view url) {
  const WebViewMessage message = WebViewMessage::Parse(url);
  // Exact match on the lower-case scheme; each message goes to one of the two events, not both.
  if (message.scheme == "mraid") {
    onMraidMessage.Send(this, message);
  } else {
    onMessageReceived.Send(this, message);
  }
}

bool WebView::CompleteScript(WebViewScriptResult result) {
  if (pending_.empty()) return false;
  // Taken off the queue before it runs, so a completion may queue another script or call
  // CompleteScript without meeting itself again.
  ScriptCompletion completion = std::move(pending_.front());
  pending_.erase(pending_.begin());
  completion(result);
  return true;
}

bool WebView::RequestClose() {
  // A handler whose owner is gone is skipped and the view closes, whereas in Load a lost owner
  // refuses.
  const bool asked = shouldClose_ && (closeOwner_.id().null() || closeOwner_.alive());
  if (asked && !shouldClose_()) return false;
  // The handler may have destroyed the view already.
  if (alive()) Destroy(this);
  return true;
}

}  // namespace Engine
