#pragma once
// Device facts only the platform can give: language and region, installed keyboards, the
// advertising identifier with its tracking flag, the storage permission and the tracking-prompt
// hooks. The base gives neutral answers; the Android variant asks the app's device-settings plugins
// through the platform bridge, and a failed plugin call is logged and answered as the base answers.
// Main thread.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/events/HubEvent.h"
#include "engine/AndroidBridge.h"

namespace ZQCore::Utils {

struct InstalledKeyboard {
  std::string languageID;           // a culture name, "-" between its parts
  std::string languageDisplayName;  // the language's native name
  friend bool operator==(const InstalledKeyboard&, const InstalledKeyboard&) = default;
};

using AdvertisingIdCallback = std::function<void(const std::string& id, bool isTrackingAllowed)>;

class DeviceSettings {
 public:
  static constexpr std::array<const char*, 25> s_supportedLanguages{
      "en", "en-GB", "ja-JP", "it", "it-IT", "pt", "pt-BR", "ru-RU", "es", "es-ES", "fr", "fr-FR", "de",
      "de-DE", "ko-KR", "tr-TR", "ar", "zh-chs", "zh-cht", "zh-Hant", "nl", "an", "da", "pl", "sv"};

  static inline constinit Events::HubEvent<const std::string&> RecievedCountryCodeNetwork;
  static inline constinit Events::HubEvent<const std::string&> RecievedCountryCode;
  static inline constinit Events::HubEvent<bool> IDFAReceived;
  static void SendRecievedCountryCodeNetworkEvent(const std::string& code) { RecievedCountryCodeNetwork.Send(code); }
  static void SendRecievedCountryCodeEvent(const std::string& code) { RecievedCountryCode.Send(code); }
  static void SendIDFAReceivedEvent(bool trackingEnabled) { IDFAReceived.Send(trackingEnabled); }

  virtual ~DeviceSettings() = default;

  // Built on the first call, then the same list.
  virtual const std::vector<InstalledKeyboard>& GetKeyboards();
  // Answers at once (true) when the identifier is known; else keeps the callback until it is.
  virtual bool RunAdvertisingIdPlugin(AdvertisingIdCallback callback);
  virtual std::string GetLanguageCode() { return "en_GB"; }
  virtual void RequestProductLocale(const std::string& productID);
  virtual void RequestCountryCodeFromNetwork() {}
  virtual void RequestStoragePermision(const std::string& /*title*/, const std::string& /*body*/,
                                       const std::string& /*okay*/) {}
  virtual void RequestIDFA() {}
  virtual void SetAdvertiserTrackingEnabled(bool /*trackingEnabled*/) {}
  virtual bool IsHardIDFAAvailable() { return false; }
  virtual bool IsSoftIDFAAvailable() { return false; }
  virtual bool HasStoragePermission() { return false; }
  virtual float OSVersionNumberAsFloat() { return 0; }
  virtual std::string ShortOSVersionNumber() { return ""; }
  virtual std::string GetRegion() { return ""; }
  virtual void HandleIDFAResponseReceived(const std::string& /*status*/) {}

  // Stores the identifier and flag and answers the waiting callbacks once, in the order they asked.
  // An empty identifier stays unknown for later callers.
  void SetAdvertisingInfo(const std::string& id, bool isTrackingAllowed);
  // The plugin's answer, "<id>~<flag>" with the flag "true" or "false" in any case (parts past the
  // second are ignored); anything else is rejected whole and changes nothing. False when rejected.
  bool SetAdvertisingInfoFromMessage(const std::string& result);
  // The engine's system language as a language code; "en_GB" for every language without its own.
  std::string GetLanguageCodeFromSystemLanguage() const;

  const std::string& advertisingId() const { return m_advertisingId; }
  bool isTrackingAllowed() const { return m_isTrackingAllowed; }
  size_t waitingAdvertisingIdCallbacks() const { return advertisingIdCallback.size(); }

 protected:
  std::string m_advertisingId;
  bool m_isTrackingAllowed = false;
  std::vector<AdvertisingIdCallback> advertisingIdCallback;
  std::optional<std::vector<InstalledKeyboard>> m_keyboards;
};

class AndroidDeviceSettings : public DeviceSettings {
 public:
  static constexpr const char* DEVICE_LOCATION_CLASS = "com.coreplugins.devicesettings.DeviceLocation";
  static constexpr const char* DEVICE_PERMISSIONS_CLASS = "com.coreplugins.devicesettings.DevicePermissions";
  static constexpr const char* ADVERTISING_ID_CLASS = "com.coreplugins.advertisingid.AdvertisingIdClientInfo";
  static constexpr const char* CHINESE = "zh";
  static constexpr const char* TRADITIONAL = "Hant";
  static constexpr const char* TRADITIONAL_CHINESE = "zh_Hant";
  static constexpr const char* SIMPLIFIED_CHINESE = "zh_Hans";

  const std::vector<InstalledKeyboard>& GetKeyboards() override;
  // Every call while the identifier is unknown posts a new plugin request to the UI thread.
  bool RunAdvertisingIdPlugin(AdvertisingIdCallback callback) override;
  std::string GetLanguageCode() override;
  void RequestProductLocale(const std::string& productID) override;
  void RequestStoragePermision(const std::string& title, const std::string& body, const std::string& okay) override;
  bool HasStoragePermission() override;
  std::string GetRegion() override;

  // The plugin's language tag in the SDK's form: "en-US" gives "en_US", any Chinese tag "zh_Hant" or
  // "zh_Hans".
  static std::string NormaliseLanguageCode(const std::string& code);

  // Present for the plugin's permission class; nothing calls it.
  Engine::AndroidClass& PermissionsClass();

 private:
  Engine::AndroidClass& LocationClass();

  std::optional<Engine::AndroidClass> m_androidLocationCls;
  std::optional<Engine::AndroidClass> m_androidPermissionsCls;
};

// The native name of a culture as the keyboard list shows it: a neutral culture's own ("fr"), a
// specific culture's parent's ("fr-FR" gives that of "fr"). Knows the languages of
// s_supportedLanguages; none for any other name.
std::optional<std::string> KeyboardDisplayName(const std::string& cultureName);

}  // namespace ZQCore::Utils
