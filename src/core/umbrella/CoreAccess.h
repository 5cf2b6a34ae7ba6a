#pragma once
// The facade's core entry: save data, the boot events queue, use statistics, device settings, local
// notifications, core UI, network settings, the input controller, the tracking-consent prompt and
// the web resources cache. The device settings manager and the input controller are components,
// held by handle.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ServiceDeclarations.h"
#include "core/savedata/SaveDataManager.h"
#include "core/webresources/WebResourcesManager.h"
#include "engine/Ref.h"

namespace Engine {
class GameObject;
}

namespace ZQCore {

class CoreAccess {
 public:
  // Save data. A key is a bucket key; a non-empty sub-key is appended to it. Without save data, reads
  // answer their default (an empty dictionary or list) and writes do nothing.
  std::string GetString(std::string_view bucketKey, std::string_view defaultValue,
                        std::string_view subKey = {});
  // None when nothing is stored.
  std::optional<std::string> GetString(std::string_view bucketKey, std::nullopt_t defaultValue,
                                       std::string_view subKey = {});
  void SetString(std::string_view bucketKey, std::string value, std::string_view subKey = {});
  int GetInt(std::string_view bucketKey, int defaultValue, std::string_view subKey = {});
  void SetInt(std::string_view bucketKey, int value, std::string_view subKey = {});
  bool GetBool(std::string_view bucketKey, bool defaultValue, std::string_view subKey = {});
  void SetBool(std::string_view bucketKey, bool value, std::string_view subKey = {});
  int64_t GetLong(std::string_view bucketKey, int64_t defaultValue, std::string_view subKey = {});
  void SetLong(std::string_view bucketKey, int64_t value, std::string_view subKey = {});
  float GetFloat(std::string_view bucketKey, float defaultValue, std::string_view subKey = {});
  void SetFloat(std::string_view bucketKey, float value, std::string_view subKey = {});
  template <SaveData::SaveElement K, SaveData::SaveElement V>
  std::map<K, V> GetDictionary(std::string_view bucketKey, std::string_view subKey = {}) {
    if (!m_saveDataManager) return {};
    return m_saveDataManager->GetDictionary<K, V>(bucketKey, subKey);
  }
  template <SaveData::SaveElement K, SaveData::SaveElement V>
  void SetDictionary(std::string_view bucketKey, const std::map<K, V>& dict, std::string_view subKey = {}) {
    if (m_saveDataManager) m_saveDataManager->SetDictionary<K, V>(bucketKey, dict, subKey);
  }
  template <SaveData::SaveElement T>
  std::vector<T> GetList(std::string_view bucketKey, std::string_view subKey = {}) {
    if (!m_saveDataManager) return {};
    return m_saveDataManager->GetList<T>(bucketKey, subKey);
  }
  template <SaveData::SaveElement T>
  void SetList(std::string_view bucketKey, const std::vector<T>& list, std::string_view subKey = {}) {
    if (m_saveDataManager) m_saveDataManager->SetList<T>(bucketKey, list, subKey);
  }
  void DeleteKey(std::string_view bucketKey);
  void DeleteKey(std::string_view bucketKey, std::string_view subKey);
  void DeleteKeyAndSubkeys(std::string_view bucketKey);
  void TransferBucketKeyAndSubkeys(std::string_view oldKey, std::string_view newKey);
  // Whether the key is registered with a bucket.
  bool BucketKeyExists(std::string_view key);
  // Writes the changed buckets and flushes the preference store.
  void SaveBucketData();

  ::ZQCore::EventsQueue* EventsQueue() const { return m_eventsQueue; }
  Services::IUseStatsManager* GetUseStats() const { return m_useStatsManager; }

  // None once the device settings manager is gone.
  std::optional<std::string> DeviceGetLanguageCode();
  // The back end's country for the player when it is exactly 2 characters, else the device's region.
  std::optional<std::string> DeviceGetRegion();
  std::optional<std::string> GetGeoLocation();

  void CreateLocalPushNotification(int64_t inMilliseconds, const std::string& title,
                                   const std::string& messageBody, const std::string& customData);
  void ShowPopUpInfo(std::function<void()> closedCallback, std::optional<std::string> overrideBodyText);
  Engine::Ref<Engine::GameObject> GetCanvas();
  void SetCanvas(Engine::Ref<Engine::GameObject> canvas);
  void SetCanvasDontDestroy();

  bool IsIDFAHardPopUpAvailable();
  bool IsIDFASoftPopUpAvailable();
  bool IsIDFAAnswered();
  bool IsIDFARejected();
  void TryShowIDFASoftPopUp(std::function<void()> callback);
  void TryShowIDFAHardPopUp(std::function<void()> callback);

  bool CheckForConnectionToPlay(std::function<void()> closedCallback);
  bool IsAirplaneMode();

  // False without an input controller.
  bool GetMouseButtonDown(int fingerIndex);
  bool GetMouseButtonUp(int fingerIndex);
  bool GetMouseButton(int fingerIndex);

  void CacheResource(const std::string& url, const std::string& resourceId,
                     WebResources::WebResourcesManager::IDelegate* del);
  std::optional<std::string> GetCachedResource(const std::string& url);
  bool IsResourceCached(const std::string& url);

 private:
  friend class Umbrella;

  SaveData::SaveDataManager* m_saveDataManager = nullptr;
  ::ZQCore::EventsQueue* m_eventsQueue = nullptr;
  Services::IUseStatsManager* m_useStatsManager = nullptr;
  Engine::Ref<Utils::DeviceSettingsManager> m_deviceSettingsManager;
  Utils::LocalPushNotificationManager* m_localPushNotificationManager = nullptr;
  CoreUI* m_coreUI = nullptr;
  Engine::Ref<Input::ZQInputController> m_inputController;
  Network::NetworkSettingsManager* m_networkSettingsManager = nullptr;
  IDFA::ZQIDFAManager* m_idfaManager = nullptr;
  WebResources::WebResourcesManager* m_webResourcesManager = nullptr;
};

}  // namespace ZQCore
