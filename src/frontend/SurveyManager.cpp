/*
 * Keeps the latest survey record from the settings event, judges from it and the saved counters
 * whether a survey is due, and runs the web view with the page. ShowSurvey opens the view and
 * writes the counters that the next CanShowSurvey reads. Once the page has finished, a script is
 * injected and then started; the page's message and the view's own close request both end in
 * CloseSurvey. The view and its object are held as a pair, set together when the address is
 * accepted and cleared together on closing.
 */
#include "frontend/SurveyManager.h"

#include <cctype>
#include <optional>
#include <string_view>

#include "analytics/SessionSchemas.h"
#include "core/savedata/Buckets.h"
#include "core/services/IUseStatsManager.h"
#include "core/umbrella/AnalyticsAccess.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Application.h"
#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/WebView.h"
#include "settings/GameSettings.h"
#include "settings/GameSettingsEvents.h"

namespace ZQGameCore {

using ZQCore::SaveData::BucketGameCore;
using ZQCore::Umbrella;
using ZQGameSettings::GameSettings::GameSettingsEvents;

namespace {

constexpr Engine::Color TOOLBAR_TINT{255.0f / 255, 203.0f / 255, 5.0f / 255, 1};

// The scheme is compared without regard to case, so one in capitals passes too. The address must
// be longer than the scheme's eight characters, so the bare scheme is refused.
bool IsHttps(const std::string& url) {
  constexpr std::string_view scheme = "https://";
  if (url.size() <= scheme.size()) return false;
  for (size_t i = 0; i < scheme.size(); ++i) {
    // tolower needs a value in the unsigned char range; a negative char passed directly would be
    // undefined behaviour.
    if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
  }
  return true;
}

}  // namespace

SurveyManager::SurveyManager() {
  GameSettingsEvents::GameSettingsUpdated.Add(this, [this] { HandleSettingsUpdated(); });
}

SurveyManager::~SurveyManager() {
  GameSettingsEvents::GameSettingsUpdated.Remove(this);
  StopListening();
}

void SurveyManager::HandleSettingsUpdated() {
  auto document = Umbrella::GameSettings().GetGameSettings();
  // A document without a survey record leaves the last known one in place. Until a first record
  // arrives, CanShowSurvey answers false.
  if (document && document->surveyGameSettings) m_surveySettings = document->surveyGameSettings;
}

// Three gates in turn: total showings, boots, then games in this boot. With firstShowAfterXBoots 3
// and loopShowAfterXBoots 5, the first survey needs boot 3; if it was shown on boot 4, the next
// needs boot 9, since 9 - 4 = 5.
bool SurveyManager::CanShowSurvey() {
  const auto& settings = m_surveySettings;
  if (!settings || !settings->enabled) return false;
  ZQCore::CoreAccess& core = Umbrella::Core();
  const int timesShown = core.GetInt(BucketGameCore::SURVEY_TIMES_SHOWN, 0);
  if (timesShown >= settings->timesToShowSurvey) return false;
  const ZQCore::Services::IUseStatsManager* useStats = core.GetUseStats();
  const int boots = useStats ? useStats->GetNumberOfBoots() : 0;
  const bool bootsReached = timesShown <= 0
                                ? boots >= settings->firstShowAfterXBoots
                                : boots - core.GetInt(BucketGameCore::SURVEY_BOOT_COUNT_LAST_SHOWN, 0) >=
                                      settings->loopShowAfterXBoots;
  if (!bootsReached) return false;
  const int games = useStats ? useStats->GetNumberOfPlaysThisBoot() : 0;
  // The games gate picks its first or loop limit by a counter of its own, not by timesShown.
  const int gamesNeeded = core.GetInt(BucketGameCore::SURVEY_GAME_POPUP_TIMES_SHOWN, 0) < 1
                              ? settings->firstShowAfterXGames
                              : settings->loopShowAfterXGames;
  return games >= gamesNeeded;
}

void SurveyManager::ShowSurvey() {
  // A second view over the first would leave the first open for good, with nothing to close it.
  if (GetWebView()) return;
  CreateWebView();
  ZQCore::CoreAccess& core = Umbrella::Core();
  // Once this count is above 0, CanShowSurvey measures boots from the last showing, which is why
  // the current boot is stored next to it.
  core.SetInt(BucketGameCore::SURVEY_TIMES_SHOWN, core.GetInt(BucketGameCore::SURVEY_TIMES_SHOWN, 0) + 1);
  const ZQCore::Services::IUseStatsManager* useStats = core.GetUseStats();
  core.SetInt(BucketGameCore::SURVEY_BOOT_COUNT_LAST_SHOWN, useStats ? useStats->GetNumberOfBoots() : 0);
  core.SetInt(BucketGameCore::SURVEY_GAME_POPUP_TIMES_SHOWN,
              core.GetInt(BucketGameCore::SURVEY_GAME_POPUP_TIMES_SHOWN, 0) + 1);
  Umbrella::Analytics().AddEvent(std::make_shared<ZQAnalytics::Analytics::SurveyShowedSchema>());
}

void SurveyManager::CreateWebView() {
  Engine::GameObject* object = Engine::GameObject::Create(OBJECT_NAME);
  if (!object) return;
  Engine::WebView* view = object->AddComponent<Engine::WebView>();
  view->SetFrame({0, 0, static_cast<float>(Engine::Application::screenWidth()),
                  static_cast<float>(Engine::Application::screenHeight())});
  view->SetShowToolbar(true, false, true, true);
  view->SetToolbarDoneButtonText("Exit");
  view->SetToolbarTintColor(TOOLBAR_TINT);
  view->SetToolbarTextColor(Engine::Color::white());

  // The address is checked before the references are stored, so a refused page leaves GetWebView
  // null and its object is destroyed at once. An empty address is refused without a warning.
  const std::string url = m_surveySettings ? m_surveySettings->surveyUrl : std::string();
  if (!IsHttps(url)) {
    if (!url.empty()) Engine::Log::Warning("SurveyManager: the survey page " + url + " is not https://; not shown");
    Engine::Object::DestroyImmediate(object);
    return;
  }
  m_webViewObject = object;
  m_webView = view;
  // Both callbacks are keyed by this manager and the view's object; StopListening finds them again
  // by the same pair.
  view->onPageFinished.Add(Engine::Callback<Engine::WebView*, int, const std::string&>(
      this, [this](Engine::WebView* v, int code, const std::string& u) { HandlePageFinished(v, code, u); }, object));
  view->onMessageReceived.Add(Engine::Callback<Engine::WebView*, const Engine::WebViewMessage&>(
      this, [this](Engine::WebView* v, const Engine::WebViewMessage& m) { HandleMessage(v, m); }, object));
  view->Load(url);
  view->Show(false, Engine::WebViewTransitionEdge::None, 0.4f);
}

void SurveyManager::HandlePageFinished(Engine::WebView* view, int /*statusCode*/, const std::string& /*url*/) {
  if (!view || view != GetWebView()) return;
  const std::optional<std::string> script = Engine::Resources::LoadText(INJECT_RESOURCE);
  if (!script) {
    Engine::Log::Error(std::string("SurveyManager: no text resource ") + INJECT_RESOURCE);
  } else {
    // The start call is made from the completion, so it comes after the injected script and not
    // alongside it.
    view->InjectJavaScript(*script, Engine::WebView::ScriptCompletion(
                                        this, [this](const Engine::WebViewScriptResult&) { HandleInjected(); },
                                        m_webViewObject));
  }
  // CloseSurvey destroys the view's object itself, so the callback answers false and leaves the
  // closing to it.
  view->SetShouldClose(m_webViewObject, [this] {
    CloseSurvey();
    return false;
  });
}

void SurveyManager::HandleInjected() {
  if (Engine::WebView* view = GetWebView()) view->EvaluateJavaScript(INIT_SCRIPT);
}

void SurveyManager::HandleMessage(Engine::WebView* view, const Engine::WebViewMessage& message) {
  if (!view || view != GetWebView() || message.path != CLOSE_MESSAGE) return;
  CloseSurvey();
}

void SurveyManager::CloseSurvey() {
  Engine::GameObject* object = m_webViewObject.Get();
  // A second close request finds no object and is not counted again.
  if (!object) return;
  ZQCore::CoreAccess& core = Umbrella::Core();
  core.SetInt(BucketGameCore::SURVEY_TIMES_CLOSED, core.GetInt(BucketGameCore::SURVEY_TIMES_CLOSED, 0) + 1);
  // This comes before the references are cleared: StopListening needs the view to reach its events
  // and the object's id to match the entries.
  StopListening();
  m_webView = nullptr;
  m_webViewObject = nullptr;
  Engine::Object::Destroy(object);
}

void SurveyManager::StopListening() {
  Engine::WebView* view = m_webView.Get();
  if (!view) return;
  view->onPageFinished.RemoveLast([this](const auto& entry) { return entry.KeyedBy(this, m_webViewObject.id()); });
  view->onMessageReceived.RemoveLast([this](const auto& entry) { return entry.KeyedBy(this, m_webViewObject.id()); });
}

Engine::WebView* SurveyManager::GetWebView() const { return m_webView.Get(); }

}  // namespace ZQGameCore
