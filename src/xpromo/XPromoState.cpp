/*
 * Runs the part of a stage's life that lies between Initialise and the single report of its end.
 * The stage counts as running exactly while m_delegate is set: Initialise sets it, and exit, skip,
 * timer expiry and failure all funnel into End, which clears it. A click goes from OnUrlOpened to
 * the delegate, then straight to the browser, or through attribution and OnClickAttributed into a
 * store view. m_onURLOpened links either route to HandlePause, which cleans up when the app
 * resumes.
 */
#include "xpromo/XPromoState.h"

#include <cctype>
#include <string_view>
#include <utility>

#include "analytics/AdSchemas.h"
#include "core/events/CoreEvents.h"
#include "core/umbrella/AnalyticsAccess.h"
#include "core/umbrella/AttributionAccess.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/TimeUtils.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "settings/GameSettings.h"
#include "xpromo/DurationTimer.h"
#include "xpromo/XPromoAd.h"
#include "xpromo/XPromoDisplayDriverEvents.h"

namespace ZQXPromo::UI {

using Events::XPromoDisplayDriverEvents;
using ZQCore::Events::CoreEvents;
using ZQCore::Umbrella;

namespace {

// Slots are byte offsets added to the stage's address by Key, so they must stay distinct and
// smaller than the object, or keys could collide with each other or with another object's.
constexpr int PAUSE_SLOT = 0;
constexpr int DURATION_SLOT = 1;
constexpr int STORE_SLOT = 2;

// Empty text counts as blank. The cast to unsigned char is needed because std::isspace is
// undefined for negative char values, which non-ASCII bytes can give.
bool IsBlank(const std::string& text) {
  for (const char c : text) {
    if (!std::isspace(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// Creatives and attribution links are outside input: only secure web links are opened.
bool IsHttps(const std::string& url) {
  constexpr std::string_view scheme = "https://";
  // The bare scheme with nothing after it is refused too.
  if (url.size() <= scheme.size()) return false;
  for (size_t i = 0; i < scheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
  }
  return true;
}

}  // namespace

// Timers become whole seconds here: 5500 gives 5, and 999 gives 0. A click link equal to the
// creative's own address is stored as empty, so clickUrl() never just repeats url().
XPromoState::XPromoState(const Definition& definition, bool hasCTA, bool isReady)
    : m_isReady(isReady),
      m_hasCTA(hasCTA),
      m_closeButtonTimer(TimerSeconds(definition.closeTimer)),
      m_duration(TimerSeconds(definition.durationTimer)),
      m_skipButtonTimer(TimerSeconds(definition.skipTimer)),
      m_click_url(definition.clickUrl == definition.url ? std::string() : definition.clickUrl),
      m_url(definition.url),
      m_campaignID(definition.campaignID),
      m_creativeID(definition.creativeID),
      m_assetType(definition.assetType) {}

// Removes the same keys as End, for a stage destroyed without having ended. The delegate is not
// told.
XPromoState::~XPromoState() {
  // A stage dropped while it runs leaves no handler behind on the static hubs.
  CoreEvents::highPriorityOnApplicationPause.Remove(Key(PAUSE_SLOT));
  XPromoDisplayDriverEvents::OnDurationTimerEndedEvent.Remove(Key(DURATION_SLOT));
}

DurationTimer* XPromoState::durationTimer() const { return m_durationTimer.Get(); }

// The delegate has to be set before OnStart, since an override that fails at once goes through
// Fail, which does nothing on a stage that isn't running.
void XPromoState::Initialise(IDelegate* del) {
  m_delegate = del;
  OnStart();
}

void XPromoState::OnStart() {
  m_appAdData.clear();
  CoreEvents::highPriorityOnApplicationPause.Add(Key(PAUSE_SLOT), Weakly(&XPromoState::HandlePause));
}

void XPromoState::OnExit() { End(Outcome::Exited, {}); }

void XPromoState::OnSkipped() { End(Outcome::Skipped, {}); }

void XPromoState::Fail(const std::string& reason) {
  // Checked here as well as in End, so that a late failure logs no warning.
  if (!running()) return;
  Engine::Log::Warning("XPromoState: the " + m_assetType + " stage '" + m_url + "' cannot be shown: " + reason);
  End(Outcome::Failed, reason);
}

void XPromoState::End(Outcome outcome, const std::string& reason) {
  if (!running()) return;
  // The delegate may drop the ad, and with it this stage, before this returns.
  const std::shared_ptr<XPromoState> keep = weak_from_this().lock();
  // TearDown runs while the delegate and the heat map are still in place, so an override can still
  // fill m_appAdData before it is taken below.
  TearDown();
  CoreEvents::highPriorityOnApplicationPause.Remove(Key(PAUSE_SLOT));
  XPromoDisplayDriverEvents::OnDurationTimerEndedEvent.Remove(Key(DURATION_SLOT));
  if (Engine::GameObject* counter = m_durationCounter.Get()) Engine::Object::Destroy(counter);
  m_durationCounter = nullptr;
  m_durationTimer = nullptr;
  if (Engine::GameObject* store = m_webViewGameObject.Get()) Engine::Object::Destroy(store);
  m_webViewGameObject = nullptr;
  m_webView = nullptr;
  IDelegate* del = m_delegate;
  m_delegate = nullptr;  // before the call, so nothing it does can end this stage twice
  // Taken into a local, so the text outlives whatever the delegate does and the stage keeps no
  // stale map.
  const std::string appData = std::exchange(m_appAdData, std::string());
  switch (outcome) {
    case Outcome::Skipped: del->OnStageSkipped(appData); break;
    case Outcome::Exited: del->OnStageExit(appData); break;
    case Outcome::Failed: del->OnStageFailed(reason); break;
  }
}

// If the object can't be created, the stage simply has no counter and no timed skip.
void XPromoState::CreateDurationCounter() {
  Engine::GameObject* object = Engine::GameObject::Create(DURATION_COUNTER_NAME);
  if (!object) return;
  auto* timer = object->AddComponent<DurationTimer>();
  timer->SetTotalTime(m_duration);
  timer->StartTimer();
  m_durationCounter = object;
  m_durationTimer = timer;
  // The member pointer still dispatches virtually, so a derived stage's own OnSkipped runs when
  // time is up.
  XPromoDisplayDriverEvents::OnDurationTimerEndedEvent.Add(Key(DURATION_SLOT), Weakly(&XPromoState::OnSkipped));
}

std::optional<std::string> XPromoState::CachedFile() const {
  std::optional<std::string> path = Umbrella::Core().GetCachedResource(m_url);
  // An empty path is treated like a missing file, so callers have one case to test.
  if (!path || path->empty()) return std::nullopt;
  return path;
}

void XPromoState::GoToPrivateURL() {
  const auto settings = Umbrella::GameSettings().GetGameSettings();
  const std::string privacyURL =
      settings && settings->xPromoSettings ? settings->xPromoSettings->privacyURL : std::string();
  // Passed as an info link: it is neither reported to the delegate as a click nor sent to
  // attribution.
  if (!IsBlank(privacyURL)) OnUrlOpened(privacyURL, true);
}

void XPromoState::OnUrlOpened(const std::string& url, bool isInfo) {
  if (!running() || IsBlank(url)) return;
  if (!IsHttps(url)) {
    Engine::Log::Warning("XPromoState: not opening '" + url + "' (https:// links only)");
    return;
  }
  // The map is passed but not cleared, so touches made before a click are part of the final report
  // too.
  if (!isInfo) m_delegate->OnUrlOpened(m_appAdData);
  if (!running()) return;  // the click ended the ad
  if (isInfo || !m_crossPromoInfo) {
    OpenLink(url);
    return;
  }
  Umbrella::Attribution().AttributeCrossPromoClick(m_crossPromoInfo, Weakly(&XPromoState::OnClickAttributed));
}

bool XPromoState::IsOpenable(const std::string& url) { return !IsBlank(url) && IsHttps(url); }

void XPromoState::OpenLink(const std::string& url) {
  m_onURLOpened = true;
  Engine::Application::OpenURL(url);
}

void XPromoState::OnClickAttributed(bool success, std::optional<std::string> link) {
  if (!running()) return;  // the answer came after the stage ended
  // Set whatever the answer, so the next resume runs DestroyWebView even if no store view was
  // opened.
  m_onURLOpened = true;
  if (!success || !link || IsBlank(*link)) return;
  if (!IsHttps(*link)) {
    Engine::Log::Warning("XPromoState: not opening the store link '" + *link + "' (https:// links only)");
    return;
  }
  OpenStoreWebView(*link);
}

void XPromoState::OpenStoreWebView(const std::string& link) {
  // A second click replaces the earlier view, so at most one is tracked at a time.
  if (Engine::GameObject* old = m_webViewGameObject.Get()) Engine::Object::Destroy(old);
  Engine::GameObject* object = Engine::GameObject::Create("XPromoStoreWebView");
  if (!object) return;
  auto* view = object->AddComponent<Engine::WebView>();
  m_webViewGameObject = object;
  m_webView = view;
  view->SetShowSpinnerWhileLoading(true);
  view->SetSpinnerText(STORE_LOADING_TEXT);
  // On a 1080 by 1920 screen the last two values are 270 and 480.
  view->SetFrame({100, 100, static_cast<float>(Engine::Application::screenWidth() / 4),
                  static_cast<float>(Engine::Application::screenHeight() / 4)});
  view->onPageFinished.Add(Engine::Callback<Engine::WebView*, int, const std::string&>(
      Key(STORE_SLOT), Weakly(&XPromoState::HandleStorePageFinished), object));
  // The close is allowed even when the stage is already gone; otherwise the stage drops its
  // references first.
  view->SetShouldClose(object, [weak = weak_from_this()] {
    if (std::shared_ptr<XPromoState> self = weak.lock()) self->DestroyWebView();
    return true;
  });
  // Loading starts only after both handlers are attached, so an early page event isn't missed.
  view->Load(link);
  view->Show();
}

void XPromoState::HandleStorePageFinished(Engine::WebView* view, int /*statusCode*/, const std::string& /*url*/) {
  // A late event from a replaced or dropped view no longer matches m_webView and is ignored.
  if (view && view == m_webView.Get()) view->SetShowToolbar(true);
}

// Also serves the browser route, where there is no view: the event is still sent and the flag
// reset, so a second resume does nothing. The references are cleared before Destroy, so code it
// triggers finds no store view.
void XPromoState::DestroyWebView() {
  Engine::GameObject* object = m_webViewGameObject.Get();
  m_webView = nullptr;
  m_webViewGameObject = nullptr;
  if (object) Engine::Object::Destroy(object);
  m_onURLOpened = false;
  XPromoDisplayDriverEvents::SendOnDestroyedUniWebViewURLEvent();
}

void XPromoState::HandlePause(bool paused) {
  // Back from the store or the browser: the store view goes and the stage carries on.
  if (!paused && m_onURLOpened) DestroyWebView();
}

// The event is sent even without ad details; fields with no source stay empty. The creative and
// campaign ids come from the campaign, not from this stage's own copies.
void XPromoState::SendStageLoadedEvent(int64_t loadDuration) {
  std::optional<std::string> adType, adUnitId, creativeID, targetGameID, campaignID, campaignType;
  if (m_adInfo) {
    adUnitId = m_adInfo->adUnitId;
    if (m_adInfo->ad) {
      if (const auto& creative = m_adInfo->ad->Creative()) {
        adType = ZQServer::Requests::XPromoCreativeExtensions::GetAnalyticsAdType(*creative);
        targetGameID = creative->targetGameID;
      }
      if (const auto campaign = m_adInfo->ad->Campaign()) {
        creativeID = campaign->creativeID;
        campaignID = campaign->campaignID;
        campaignType = campaign->type;
      }
    }
  }
  Umbrella::Analytics().AddEvent(std::make_shared<ZQAnalytics::Analytics::XPromoStageLoadedSchema>(
      adType, adUnitId, creativeID, targetGameID, campaignID, campaignType, m_assetType, m_url, loadDuration));
}

}  // namespace ZQXPromo::UI
