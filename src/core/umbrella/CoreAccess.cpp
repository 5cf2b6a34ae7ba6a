#include "core/umbrella/CoreAccess.h"

#include <utility>

#include "core/device/DeviceSettingsManager.h"
#include "core/idfa/ZQIDFAManager.h"
#include "core/input/ZQInputController.h"
#include "core/network/NetworkSettingsManager.h"
#include "core/notifications/LocalPushNotificationManager.h"
#include "core/services/IUseStatsManager.h"
#include "core/ui/CoreUI.h"
#include "core/umbrella/MissingManager.h"
#include "core/umbrella/ServerAccess.h"
#include "core/umbrella/Umbrella.h"

namespace ZQCore {

using Detail::ForwardPresent;
using SaveData::SaveDataManager;

std::string CoreAccess::GetString(std::string_view bucketKey, std::string_view defaultValue,
                                  std::string_view subKey) {
  if (!m_saveDataManager) return std::string(defaultValue);
  return m_saveDataManager->GetString(bucketKey, defaultValue, subKey);
}

std::optional<std::string> CoreAccess::GetString(std::string_view bucketKey, std::nullopt_t defaultValue,
                                                 std::string_view subKey) {
  if (!m_saveDataManager) return std::nullopt;
  return m_saveDataManager->GetString(bucketKey, defaultValue, subKey);
}

void CoreAccess::SetString(std::string_view bucketKey, std::string value, std::string_view subKey) {
  if (m_saveDataManager) m_saveDataManager->SetString(bucketKey, std::move(value), subKey);
}

int CoreAccess::GetInt(std::string_view bucketKey, int defaultValue, std::string_view subKey) {
  return m_saveDataManager ? m_saveDataManager->GetInt(bucketKey, defaultValue, subKey) : defaultValue;
}

void CoreAccess::SetInt(std::string_view bucketKey, int value, std::string_view subKey) {
  if (m_saveDataManager) m_saveDataManager->SetInt(bucketKey, value, subKey);
}

bool CoreAccess::GetBool(std::string_view bucketKey, bool defaultValue, std::string_view subKey) {
  return m_saveDataManager ? m_saveDataManager->GetBool(bucketKey, defaultValue, subKey) : defaultValue;
}

void CoreAccess::SetBool(std::string_view bucketKey, bool value, std::string_view subKey) {
  if (m_saveDataManager) m_saveDataManager->SetBool(bucketKey, value, subKey);
}

int64_t CoreAccess::GetLong(std::string_view bucketKey, int64_t defaultValue, std::string_view subKey) {
  return m_saveDataManager ? m_saveDataManager->GetLong(bucketKey, defaultValue, subKey) : defaultValue;
}

void CoreAccess::SetLong(std::string_view bucketKey, int64_t value, std::string_view subKey) {
  if (m_saveDataManager) m_saveDataManager->SetLong(bucketKey, value, subKey);
}

float CoreAccess::GetFloat(std::string_view bucketKey, float defaultValue, std::string_view subKey) {
  return m_saveDataManager ? m_saveDataManager->GetFloat(bucketKey, defaultValue, subKey) : defaultValue;
}

void CoreAccess::SetFloat(std::string_view bucketKey, float value, std::string_view subKey) {
  if (m_saveDataManager) m_saveDataManager->SetFloat(bucketKey, value, subKey);
}

void CoreAccess::DeleteKey(std::string_view bucketKey) {
  if (m_saveDataManager) m_saveDataManager->DeleteKey(bucketKey);
}

void CoreAccess::DeleteKey(std::string_view bucketKey, std::string_view subKey) {
  if (m_saveDataManager) m_saveDataManager->DeleteKey(bucketKey, subKey);
}

void CoreAccess::DeleteKeyAndSubkeys(std::string_view bucketKey) {
  if (m_saveDataManager) m_saveDataManager->DeleteKeyAndSubkeys(bucketKey);
}

void CoreAccess::TransferBucketKeyAndSubkeys(std::string_view oldKey, std::string_view newKey) {
  if (m_saveDataManager) m_saveDataManager->TransferBucketKeyAndSubkeys(oldKey, newKey);
}

bool CoreAccess::BucketKeyExists(std::string_view key) {
  return ForwardPresent(m_saveDataManager, "CoreAccess.BucketKeyExists",
                        [&](SaveDataManager& saveData) { return saveData.KeyExists(key); });
}

void CoreAccess::SaveBucketData() {
  if (m_saveDataManager) m_saveDataManager->Save();
}

std::optional<std::string> CoreAccess::DeviceGetLanguageCode() {
  Utils::DeviceSettingsManager* device = m_deviceSettingsManager.Get();
  if (!device) return std::nullopt;
  return device->Settings()->GetLanguageCode();
}

std::optional<std::string> CoreAccess::DeviceGetRegion() {
  std::optional<std::string> geoLocation = GetGeoLocation();
  if (geoLocation) return geoLocation;
  Utils::DeviceSettingsManager* device = m_deviceSettingsManager.Get();
  if (!device) return std::nullopt;
  return device->Settings()->GetRegion();
}

std::optional<std::string> CoreAccess::GetGeoLocation() {
  std::optional<std::string> countryCode = Umbrella::Server().GetPlayerCountryCode();
  if (!countryCode || countryCode->size() != 2) return std::nullopt;
  return countryCode;
}

void CoreAccess::CreateLocalPushNotification(int64_t inMilliseconds, const std::string& title,
                                             const std::string& messageBody, const std::string& customData) {
  if (m_localPushNotificationManager) {
    m_localPushNotificationManager->Settings()->SendLocalPushNotification(inMilliseconds, title, messageBody,
                                                                          customData);
  }
}

void CoreAccess::ShowPopUpInfo(std::function<void()> closedCallback,
                               std::optional<std::string> overrideBodyText) {
  if (m_coreUI) m_coreUI->ShowInfoPopUp(std::move(closedCallback), std::move(overrideBodyText));
}

Engine::Ref<Engine::GameObject> CoreAccess::GetCanvas() { return m_coreUI ? m_coreUI->GetCanvas() : nullptr; }

void CoreAccess::SetCanvas(Engine::Ref<Engine::GameObject> canvas) {
  ForwardPresent(m_coreUI, "CoreAccess.SetCanvas", [&](CoreUI& coreUI) { coreUI.SetCanvas(canvas); });
}

void CoreAccess::SetCanvasDontDestroy() {
  ForwardPresent(m_coreUI, "CoreAccess.SetCanvasDontDestroy",
                 [](CoreUI& coreUI) { coreUI.SetCanvasDontDestroy(); });
}

bool CoreAccess::IsIDFAHardPopUpAvailable() {
  return ForwardPresent(
      m_deviceSettingsManager.Get(), "CoreAccess.IsIDFAHardPopUpAvailable",
      [](Utils::DeviceSettingsManager& device) { return device.Settings()->IsHardIDFAAvailable(); });
}

bool CoreAccess::IsIDFASoftPopUpAvailable() {
  return ForwardPresent(
      m_deviceSettingsManager.Get(), "CoreAccess.IsIDFASoftPopUpAvailable",
      [](Utils::DeviceSettingsManager& device) { return device.Settings()->IsSoftIDFAAvailable(); });
}

bool CoreAccess::IsIDFAAnswered() {
  return ForwardPresent(m_idfaManager, "CoreAccess.IsIDFAAnswered",
                        [](IDFA::ZQIDFAManager& idfa) { return idfa.IsIDFAAnswered(); });
}

bool CoreAccess::IsIDFARejected() {
  return ForwardPresent(m_idfaManager, "CoreAccess.IsIDFARejected",
                        [](IDFA::ZQIDFAManager& idfa) { return idfa.IsIDFARejected(); });
}

void CoreAccess::TryShowIDFASoftPopUp(std::function<void()> callback) {
  ForwardPresent(m_idfaManager, "CoreAccess.TryShowIDFASoftPopUp",
                 [&](IDFA::ZQIDFAManager& idfa) { idfa.TryShowSoftIDFAPopUp(std::move(callback)); });
}

void CoreAccess::TryShowIDFAHardPopUp(std::function<void()> callback) {
  ForwardPresent(m_idfaManager, "CoreAccess.TryShowIDFAHardPopUp",
                 [&](IDFA::ZQIDFAManager& idfa) { idfa.TryShowHardIDFAPopUp(std::move(callback)); });
}

bool CoreAccess::CheckForConnectionToPlay(std::function<void()> closedCallback) {
  return ForwardPresent(m_networkSettingsManager, "CoreAccess.CheckForConnectionToPlay",
                        [&](Network::NetworkSettingsManager& network) {
                          return network.CheckCanPlay(std::move(closedCallback));
                        });
}

bool CoreAccess::IsAirplaneMode() {
  return ForwardPresent(m_networkSettingsManager, "CoreAccess.IsAirplaneMode",
                        [](Network::NetworkSettingsManager& network) { return network.IsInAirplaneMode(); });
}

bool CoreAccess::GetMouseButtonDown(int fingerIndex) {
  Input::ZQInputController* input = m_inputController.Get();
  return input && input->GetMouseButtonDown(fingerIndex);
}

bool CoreAccess::GetMouseButtonUp(int fingerIndex) {
  Input::ZQInputController* input = m_inputController.Get();
  return input && input->GetMouseButtonUp(fingerIndex);
}

bool CoreAccess::GetMouseButton(int fingerIndex) {
  Input::ZQInputController* input = m_inputController.Get();
  return input && input->GetMouseButton(fingerIndex);
}

void CoreAccess::CacheResource(const std::string& url, const std::string& resourceId,
                               WebResources::WebResourcesManager::IDelegate* del) {
  if (m_webResourcesManager) m_webResourcesManager->CacheResource(url, resourceId, del);
}

std::optional<std::string> CoreAccess::GetCachedResource(const std::string& url) {
  return m_webResourcesManager ? m_webResourcesManager->GetCachedResource(url) : std::nullopt;
}

bool CoreAccess::IsResourceCached(const std::string& url) {
  return m_webResourcesManager && m_webResourcesManager->IsResourceCached(url, false);
}

}  // namespace ZQCore
