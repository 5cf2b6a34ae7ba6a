/*
 * Works out whether the player may be tracked and broadcasts the result. Initialise connects the
 * delegate, the consent form, the server and the event handlers; after that the region, the
 * advertising id and the stored answer are combined in BroadcastCanTrack. The boot step asks for
 * consent with the own popup or the form, and stays in the events queue until the question is
 * over. Server records are reconciled only once both they and the game settings have arrived.
 * Answers are kept in save data under a consent id, which is either the data asset's version or
 * DEVICE_CONSENT.
 */
#include "analytics/GDPRManager.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "analytics/GDPRData.h"
#include "analytics/GDPREvents.h"
#include "analytics/PopUpGDPR.h"
#include "analytics/UmpManager.h"
#include "core/device/DeviceSettings.h"
#include "core/savedata/Buckets.h"
#include "core/services/IUseStatsManager.h"
#include "core/ui/PopUpBase.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/LocalisationAccess.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/CoroutineHelper.h"
#include "core/utils/Encryption.h"
#include "core/utils/TimeUtils.h"
#include "engine/AnalyticsSwitches.h"
#include "engine/Application.h"
#include "server/GDPRConsentRecord.h"
#include "server/GDPRServer.h"
#include "settings/GameSettings.h"
#include "settings/GameSettingsEvents.h"

namespace ZQGDPR {

using ZQCore::Umbrella;
using ZQCore::SaveData::BucketGDPR;
using ZQGameSettings::GameSettings::GameSettingsEvents;
using Settings = ZQGameSettings::GameSettings::GameSettings;

namespace {

std::shared_ptr<ZQGameSettings::GameSettings::GDPR> GdprSettings() {
  std::shared_ptr<Settings> settings = Umbrella::GameSettings().GetGameSettings();
  return settings ? settings->gdpr : nullptr;
}

// A bool reads its default only when nothing is stored, so two defaults tell the cases apart.
bool BoolStored(const std::string& version) {
  ZQCore::CoreAccess& core = Umbrella::Core();
  // With nothing stored the two reads give false and true, which differ, so the result is false. A
  // stored true gives true twice and a stored false gives false twice, so either counts as stored.
  return core.GetBool(BucketGDPR::AGREED, false, version) == core.GetBool(BucketGDPR::AGREED, true, version);
}

int64_t Now() { return ZQCore::Utils::TimeUtils::GetEpochTimeMills(); }

}  // namespace

GDPRManager::GDPRManager() : m_bootStep(this, [this] { TryShowGDPRPopUp(); }) {}

GDPRManager::~GDPRManager() {
  // The handlers added in Initialise capture this, so they have to be removed before the object is
  // gone.
  GameSettingsEvents::GameSettingsUpdated.Remove(this);
  ZQCore::Utils::DeviceSettings::IDFAReceived.Remove(this);
}

void GDPRManager::Initialise(IDelegate* del, ZQCore::Utils::DeviceSettingsManager* deviceSettingsManager) {
  m_delegate = del;
  m_deviceSettingsManager = deviceSettingsManager;
  m_googleUmpManager = std::make_unique<UmpManager>();
  // Mended: the form's answer, a refusal too, reaches ads and attribution at once.
  m_googleUmpManager->SetAnsweredCallback([this] { OnConsentFormAnswered(); });
  m_server = std::make_unique<ZQServer::Requests::GDPRServer>();
  GameSettingsEvents::GameSettingsUpdated.Add(this, [this] { OnGameSettingsUpdated(); });
  ZQCore::Utils::DeviceSettings::IDFAReceived.Add(this, [this](bool) { RequestAdvertisingId(); });
  CheckEUCountry();
  RequestAdvertisingId();
  if (ZQCore::EventsQueue* queue = Umbrella::Core().EventsQueue()) queue->Subscribe(m_bootStep, BOOT_STEP_PRIORITY);
  if (m_delegate) {
    m_data = m_delegate->GetGDPRData();
    if (m_data) ReadConsentGiven();
    // If the advertising id's callback has already run, its broadcast came before the stored
    // consent was read. This one follows ReadConsentGiven and so carries the stored answer.
    BroadcastCanTrack();
  }
}

void GDPRManager::DoOnApplicationPause(bool pause) {
  if (!m_delegate || pause) return;
  RequestAdvertisingId();
  TryShowQuorvoGdpr();
}

// Reads the stored answer afresh instead of using m_consentGiven. A version with no answer reads
// as false, just like a refusal; HasAnsweredGDPR tells the two apart.
bool GDPRManager::HasGivenConsent() {
  std::shared_ptr<ZQGameSettings::GameSettings::GDPR> gdpr = GdprSettings();
  if (!gdpr || !gdpr->enabled) return false;
  if (!m_data) return true;
  return Umbrella::Core().GetBool(BucketGDPR::AGREED, false, m_data->version);
}

bool GDPRManager::HasAnsweredGDPR() { return m_data && BoolStored(m_data->version); }

bool GDPRManager::DoesGDPRApply() {
  CheckEUCountry();
  return m_euCountry;
}

bool GDPRManager::ConsentFormOffered() {
  CheckEUCountry();
  std::shared_ptr<ZQGameSettings::GameSettings::GDPR> gdpr = GdprSettings();
  return gdpr && gdpr->enableGoogleGDPR && m_euCountry;
}

std::string GDPRManager::GetPrivacyButtonText() {
  // The label and OnPrivacyButtonClicked use the same test, so the text agrees with what a click
  // does as long as region and settings stay the same.
  return Umbrella::Localisation().GetLocalisedString(ConsentFormOffered() ? CONSENT_MANAGEMENT : PRIVACY_POLICY);
}

void GDPRManager::OnPrivacyButtonClicked() {
  if (ConsentFormOffered()) {
    if (m_googleUmpManager) m_googleUmpManager->ShowConsentForm();
    return;
  }
  std::shared_ptr<ZQGameSettings::GameSettings::GDPR> gdpr = GdprSettings();
  Engine::Application::OpenURL(gdpr ? gdpr->privacyPolicyLink : std::string());
}

void GDPRManager::ShowConsentForm() {
  if (m_googleUmpManager) m_googleUmpManager->ShowConsentForm();
}

void GDPRManager::SetConsentRecord(std::shared_ptr<ZQServer::Requests::GDPRConsentRecord> record) {
  m_record = std::move(record);
  // The record and the settings may arrive in either order. Whichever comes second starts the
  // reconciliation, here or in OnGameSettingsUpdated.
  if (m_hasGameSettings) ReconcileRecords();
}

void GDPRManager::CheckEUCountry() {
  std::string region = Umbrella::Core().DeviceGetRegion().value_or("");
  if (region.empty()) {
    // An unknown region is treated as one where the consent rules apply, so tracking then needs
    // consent.
    m_euCountry = true;
    return;
  }
  std::transform(region.begin(), region.end(), region.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  std::shared_ptr<ZQGameSettings::GameSettings::GDPR> gdpr = GdprSettings();
  const std::vector<std::string>& countries =
      gdpr && gdpr->euCountries ? *gdpr->euCountries : ZQGameSettings::GameSettings::GDPR::DefaultEuCountries();
  // The comparison is exact and only the region was converted to upper case: "de" becomes "DE" and
  // matches a list entry "DE", but not an entry "de".
  m_euCountry = std::find(countries.begin(), countries.end(), region) != countries.end();
}

void GDPRManager::RequestAdvertisingId() {
  ZQCore::Utils::DeviceSettingsManager* device = m_deviceSettingsManager.Get();
  if (!device || !device->Settings()) return;
  // The callback may come later; the manager lives for the process, and its destructor runs only
  // once the device settings (and the callbacks they keep) are gone.
  device->Settings()->RunAdvertisingIdPlugin([this](const std::string& id, bool) { OnAdvertisingIdReceived(id); });
}

void GDPRManager::OnAdvertisingIdReceived(const std::string& id) {
  // One character other than '0' and '-' is enough to turn tracking on, as in "0000-00a0". An
  // empty id leaves it off.
  m_trackingEnabled = std::any_of(id.begin(), id.end(), [](char c) { return c != '0' && c != '-'; });
  // With tracking off the hash is made from the current time, so it says nothing about the device
  // and can differ after each request.
  m_anonymous_idfa = ZQCore::Utils::Encryption::CalculateMD5Hash(m_trackingEnabled ? id : std::to_string(Now()));
  ZQCore::CoreAccess& core = Umbrella::Core();
  // Saved only for the first answer or a changed one. Writing each time would move TIME_AGREED on
  // every resume, and Reconcile relies on that time to tell which side is newer.
  if (!BoolStored(DEVICE_CONSENT) || core.GetBool(BucketGDPR::AGREED, false, DEVICE_CONSENT) != m_trackingEnabled) {
    core.SetBool(BucketGDPR::AGREED, m_trackingEnabled, DEVICE_CONSENT);
    core.SetLong(BucketGDPR::TIME_AGREED, Now(), DEVICE_CONSENT);
    core.SaveBucketData();
  }
  BroadcastCanTrack();
}

void GDPRManager::OnGameSettingsUpdated() {
  if (m_server) {
    m_server->UpdateGDPRAgreed(DEVICE_CONSENT, m_trackingEnabled,
                               Umbrella::Core().GetLong(BucketGDPR::TIME_AGREED, 0, DEVICE_CONSENT));
  }
  // The settings may bring another country list, so the region is checked again before
  // ReconcileRecords broadcasts.
  CheckEUCountry();
  m_hasGameSettings = true;
  if (m_record) ReconcileRecords();
}

void GDPRManager::ReconcileRecords() {
  if (!m_data) return;
  ZQCore::CoreAccess& core = Umbrella::Core();
  ReadConsentGiven();
  Reconcile(m_data->version, m_consentGiven, core.GetLong(BucketGDPR::TIME_AGREED, 0, m_data->version));
  Reconcile(DEVICE_CONSENT, m_trackingEnabled, core.GetLong(BucketGDPR::TIME_AGREED, 0, DEVICE_CONSENT));
  // Reconcile may have deleted the stored answer, so it is read again before the broadcast.
  ReadConsentGiven();
  BroadcastCanTrack();
}

void GDPRManager::Reconcile(const std::string& consentId, bool agreed, int64_t time) {
  if (!m_server) return;
  // Without any records to compare with, the local answer is sent as it stands.
  if (!m_record || !m_record->consents) {
    m_server->UpdateGDPRAgreed(consentId, agreed, time);
    return;
  }
  bool found = false;
  for (const auto& element : *m_record->consents) {
    if (!element || element->consentID != consentId) continue;
    found = true;
    // Any status other than CONSENTED counts as not agreed.
    bool serverAgreed = element->status == CONSENTED;
    if (element->status == ADMIN_REVOKED) {
      ZQCore::CoreAccess& core = Umbrella::Core();
      // Removed rather than stored as false and 0, which read the same but would count as answered
      // and keep the popup from asking again.
      core.DeleteKey(BucketGDPR::AGREED, consentId);
      core.DeleteKey(BucketGDPR::TIME_AGREED, consentId);
      core.SaveBucketData();
      // With both sides now false, the test below sends nothing for this element. The local answer
      // also stays false for later elements with the same id, since the loop does not stop at the
      // first match.
      agreed = false;
      serverAgreed = false;
    }
    // Sends only a differing local answer that is strictly newer. Agreed at time 200 against a
    // refusal at 100 is sent; against a refusal at 200 or 300 it is not.
    if (serverAgreed != agreed && element->deviceTime < time) m_server->UpdateGDPRAgreed(consentId, agreed, time);
  }
  if (!found) m_server->UpdateGDPRAgreed(consentId, agreed, time);
}

void GDPRManager::TryShowGDPRPopUp() {
  // Must be set before the popup is tried, because IsItTimeForQuorvoGdpr refuses until then. A
  // resume before the boot step therefore shows no popup.
  m_splashScreenFinished = true;
  if (TryShowQuorvoGdpr() || TryShowGoogleGDPR()) return;
  UnsubscribeBootStep();
}

bool GDPRManager::IsItTimeForQuorvoGdpr() {
  if (m_popupShown || !m_data) return false;
  std::shared_ptr<ZQGameSettings::GameSettings::GDPR> gdpr = GdprSettings();
  if (!gdpr || !gdpr->enabled || gdpr->enableGoogleGDPR) return false;
  if (!DoesGDPRApply()) return false;
  ZQCore::Services::IUseStatsManager* stats = Umbrella::Core().GetUseStats();
  // Missing statistics count as zero, so a positive requirement is then not met. With 3 boots
  // required, the second boot is still too early.
  const int boots = stats ? stats->GetNumberOfBoots() : 0;
  const int sessions = stats ? stats->GetNumberOfSessions() : 0;
  if (boots < gdpr->bootsRequired || sessions < gdpr->sessionsRequired || !m_splashScreenFinished) return false;
  return !HasAnsweredGDPR();
}

bool GDPRManager::TryShowQuorvoGdpr() {
  if (!IsItTimeForQuorvoGdpr() || !m_delegate) return false;
  const std::string prefab = m_delegate->GetGDPRPopUpPrefab();
  if (prefab.empty()) return false;
  PopUpGDPR* popup = ZQCore::PopUpBase::ShowPopup<PopUpGDPR>(prefab, [this] { OnPopupClosed(); });
  if (!popup) return false;
  popup->Configure(m_data);
  // Set only once a popup exists, so a failed attempt can be repeated on a later resume, while a
  // shown popup is not shown again by this manager.
  m_popupShown = true;
  return true;
}

bool GDPRManager::TryShowGoogleGDPR() {
  std::shared_ptr<ZQGameSettings::GameSettings::GDPR> gdpr = GdprSettings();
  if (!gdpr || !gdpr->enabled || !gdpr->enableGoogleGDPR || !m_googleUmpManager) return false;
  // The result is true as soon as the form is requested. The boot step stays subscribed until the
  // callback runs.
  m_googleUmpManager->RequestConsentForm([this] { UnsubscribeBootStep(); });
  return true;
}

void GDPRManager::OnPopupClosed() {
  ReadConsentGiven();
  BroadcastCanTrack();
  UnsubscribeBootStep();
}

void GDPRManager::OnConsentFormAnswered() {
  ReadConsentGiven();
  BroadcastCanTrack();
}

void GDPRManager::ReadConsentGiven() {
  if (m_data) m_consentGiven = Umbrella::Core().GetBool(BucketGDPR::AGREED, false, m_data->version);
}

void GDPRManager::UnsubscribeBootStep() {
  if (ZQCore::EventsQueue* queue = Umbrella::Core().EventsQueue()) queue->Unsubscribe(m_bootStep);
}

void GDPRManager::BroadcastCanTrack() {
  // Outside the listed countries the result is true whatever the other flags say. Inside them the
  // device's tracking and the player's consent are both needed.
  const bool canTrack = !m_euCountry || (m_trackingEnabled && m_consentGiven);
  GDPREvents::SendGDPRCanTrackEvent(canTrack);
  if (ZQCore::Utils::CoroutineHelper* helper = ZQCore::Utils::CoroutineHelper::Instance()) {
    helper->Run(SendDelayed(canTrack));
  }
  using Engine::AnalyticsSwitches::Switch;
  // A switch that refuses keeps its value; nothing else depends on it.
  Engine::AnalyticsSwitches::Set(Switch::Analytics, canTrack);
  Engine::AnalyticsSwitches::Set(Switch::DeviceStats, canTrack);
  Engine::AnalyticsSwitches::Set(Switch::PerformanceReporting, canTrack);
  Engine::AnalyticsSwitches::Set(Switch::LimitUserTracking, !canTrack);
}

// Static with a value parameter, so the waiting routine does not depend on the manager. It sends
// the result from the time of the broadcast, and two broadcasts in quick succession lead to two
// delayed events.
Engine::Routine GDPRManager::SendDelayed(bool canTrack) {
  co_await Engine::WaitSeconds(DELAYED_BROADCAST_SECONDS);
  GDPREvents::SendDelayedGDPRCanTrackEvent(canTrack);
}

}  // namespace ZQGDPR
