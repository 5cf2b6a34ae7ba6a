/*
 * Answers questions about the device's language, region, keyboards, storage permission and
 * advertising identifier, with fixed answers in the base class and plugin calls in the Android
 * class. Android calls mostly run through Guarded, which logs an exception and gives a neutral
 * answer instead. The identifier arrives separately: RunAdvertisingIdPlugin queues the callback
 * and starts a request, then SetAdvertisingInfo stores the result and empties the queue. Keyboard
 * lists and plugin class handles are built on first use and kept.
 */
#include "core/device/DeviceSettings.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <utility>

#include "engine/Application.h"
#include "engine/Log.h"

namespace ZQCore::Utils {
namespace {

std::string Lower(std::string text) {
  // The cast to unsigned char is needed because std::tolower is undefined for negative values
  // other than EOF, which a plain char can hold.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Empty parts are kept and the result has at least one element: "" gives one empty part and "a--b"
// gives "a", "", "b". Callers rely on this when they read the first part without a check.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

// An empty result marks text that is neither word, such as "1", so callers can tell it from a real
// false.
std::optional<bool> ParseBool(const std::string& text) {
  const std::string lower = Lower(text);
  if (lower == "true") return true;
  if (lower == "false") return false;
  return std::nullopt;
}

// A failed plugin call: logged, then answered as the base class answers.
template <class Plugin, class Neutral>
auto Guarded(const char* operation, Plugin plugin, Neutral neutral) {
  // The fallback runs after the try block, so an exception from it reaches the caller. Both
  // callables must return the same type for the auto return to compile, which is why some callers
  // spell out std::optional and others return a dummy 0.
  try {
    return plugin();
  } catch (const std::exception& error) {
    Engine::Log::Warning(std::string("DeviceSettings.") + operation + ": the plugin call failed: " + error.what());
  }
  return neutral();
}

}  // namespace

std::optional<std::string> KeyboardDisplayName(const std::string& cultureName) {
  static constexpr std::pair<const char*, const char*> NATIVE_NAMES[] = {
      {"ar", "العربية"},  {"an", "aragonés"}, {"da", "dansk"},   {"de", "Deutsch"},    {"en", "English"},
      {"es", "español"},  {"fr", "français"}, {"it", "italiano"}, {"ja", "日本語"},      {"ko", "한국어"},
      {"nl", "Nederlands"}, {"pl", "polski"}, {"pt", "português"}, {"ru", "русский"}, {"sv", "svenska"},
      {"tr", "Türkçe"},   {"zh", "中文"},
  };
  // Each part is checked before the first is looked up. "fr-FR" passes and finds "fr"; "fr-" fails
  // on its empty part and "en_US" on the underscore.
  const std::vector<std::string> parts = Split(cultureName, '-');
  for (const std::string& part : parts) {
    if (part.empty() || part.size() > 8) return std::nullopt;
    if (!std::all_of(part.begin(), part.end(), [](unsigned char c) { return std::isalnum(c) != 0; })) {
      return std::nullopt;
    }
  }
  // A neutral culture shows its own name, a specific one its parent's: both are the language's.
  const std::string language = Lower(parts.front());
  for (const auto& [code, name] : NATIVE_NAMES) {
    if (language == code) return std::string(name);
  }
  return std::nullopt;
}

// ---- base

const std::vector<InstalledKeyboard>& DeviceSettings::GetKeyboards() {
  if (!m_keyboards) m_keyboards = std::vector<InstalledKeyboard>{{"en_GB", "English"}};
  return *m_keyboards;
}

bool DeviceSettings::RunAdvertisingIdPlugin(AdvertisingIdCallback callback) {
  // An empty identifier means not known yet. When it is known, the callback runs inside this call,
  // before the return.
  if (!m_advertisingId.empty()) {
    if (callback) callback(m_advertisingId, m_isTrackingAllowed);
    return true;
  }
  // Empty callbacks are not queued, because SetAdvertisingInfo calls each queued one unchecked and
  // an empty std::function throws.
  if (callback) advertisingIdCallback.push_back(std::move(callback));
  return false;
}

void DeviceSettings::RequestProductLocale(const std::string& /*productID*/) { SendRecievedCountryCodeEvent("GB"); }

void DeviceSettings::SetAdvertisingInfo(const std::string& id, bool isTrackingAllowed) {
  // Stored before the callbacks run, so one that asks again is answered at once from these
  // members, provided the identifier is not empty.
  m_advertisingId = id;
  m_isTrackingAllowed = isTrackingAllowed;
  // Taken before the calls: a callback that asks again must not be cleared with the others.
  std::vector<AdvertisingIdCallback> waiting = std::exchange(advertisingIdCallback, {});
  for (const AdvertisingIdCallback& callback : waiting) callback(id, isTrackingAllowed);
}

bool DeviceSettings::SetAdvertisingInfoFromMessage(const std::string& result) {
  const std::vector<std::string> parts = Split(result, '~');
  // The size is checked before the second part is read. "abc~TRUE~x" yields "abc" and true, while
  // "abc" and "abc~1" are rejected. "~false" is accepted with an empty identifier, which answers
  // the waiting callbacks but still counts as unknown.
  const std::optional<bool> flag = parts.size() >= 2 ? ParseBool(parts[1]) : std::nullopt;
  if (!flag) {
    Engine::Log::Warning("DeviceSettings: an advertising-id answer that is not \"<id>~<true|false>\" is ignored");
    return false;
  }
  SetAdvertisingInfo(parts[0], *flag);
  return true;
}

// The codes use underscores, and the two Chinese ones equal those NormaliseLanguageCode returns.
std::string DeviceSettings::GetLanguageCodeFromSystemLanguage() const {
  using Engine::SystemLanguage;
  switch (Engine::Application::systemLanguage()) {
    case SystemLanguage::Arabic: return "ar";
    case SystemLanguage::Danish: return "da";
    case SystemLanguage::Dutch: return "nl";
    case SystemLanguage::French: return "fr";
    case SystemLanguage::German: return "de";
    case SystemLanguage::Italian: return "it";
    case SystemLanguage::Japanese: return "ja";
    case SystemLanguage::Korean: return "ko";
    case SystemLanguage::Polish: return "pl";
    case SystemLanguage::Portuguese: return "pt_BR";
    case SystemLanguage::Russian: return "ru";
    case SystemLanguage::Spanish: return "es";
    case SystemLanguage::Swedish: return "sv";
    case SystemLanguage::Turkish: return "tr";
    case SystemLanguage::ChineseSimplified: return "zh_Hans";
    case SystemLanguage::ChineseTraditional: return "zh_Hant";
    default: return "en_GB";
  }
}

// ---- Android

Engine::AndroidClass& AndroidDeviceSettings::LocationClass() {
  // The calls to this sit inside a try, so an exception from creating the handle is treated as a
  // failed plugin call. The member then stays empty and the next call tries again.
  if (!m_androidLocationCls) m_androidLocationCls.emplace(DEVICE_LOCATION_CLASS);
  return *m_androidLocationCls;
}

Engine::AndroidClass& AndroidDeviceSettings::PermissionsClass() {
  if (!m_androidPermissionsCls) m_androidPermissionsCls.emplace(DEVICE_PERMISSIONS_CLASS);
  return *m_androidPermissionsCls;
}

const std::vector<InstalledKeyboard>& AndroidDeviceSettings::GetKeyboards() {
  if (m_keyboards) return *m_keyboards;
  const std::optional<int> count = Guarded(
      "GetKeyboards", [&] { return std::optional<int>(LocationClass().CallStatic<int>("GetNumKeyboards")); },
      [] { return std::optional<int>(); });
  // The base method fills m_keyboards, so after a failed count its default list is kept and the
  // plugin is not asked again.
  if (!count) return DeviceSettings::GetKeyboards();
  // From here the list counts as built, so even if each keyboard is skipped, later calls return
  // the same empty list.
  m_keyboards.emplace();
  for (int index = 0; index < *count; ++index) {
    std::string name;
    // Each keyboard has its own try, so one failure skips that entry and keeps the rest.
    try {
      name = LocationClass().CallStatic<std::string>("GetKeyboardLanguage", index);
    } catch (const std::exception& error) {
      Engine::Log::Warning("DeviceSettings.GetKeyboards: keyboard " + std::to_string(index) +
                           " skipped, the plugin call failed: " + error.what());
      continue;
    }
    // KeyboardDisplayName splits on "-" and rejects "_", so "en_US" must become "en-US" before the
    // lookup.
    std::replace(name.begin(), name.end(), '_', '-');
    if (name.empty()) continue;
    std::optional<std::string> display = KeyboardDisplayName(name);
    if (!display) {
      Engine::Log::Warning("DeviceSettings.GetKeyboards: keyboard " + std::to_string(index) + " skipped, no culture " +
                           name);
      continue;
    }
    m_keyboards->push_back({std::move(name), std::move(*display)});
  }
  return *m_keyboards;
}

bool AndroidDeviceSettings::RunAdvertisingIdPlugin(AdvertisingIdCallback callback) {
  // When this returns false the callback is already queued, so it keeps waiting for
  // SetAdvertisingInfo even if the request below fails.
  if (DeviceSettings::RunAdvertisingIdPlugin(std::move(callback))) return true;
  Guarded(
      "RunAdvertisingIdPlugin",
      [&] {
        const auto plugin = Engine::AndroidClass(ADVERTISING_ID_CLASS).CallStatic<Engine::AndroidObject>("getInstance");
        const Engine::AndroidObject activity = Engine::AndroidBridge::CurrentActivity();
        // The objects are captured by value because the task may run after this method has
        // returned. It needs its own try, since Guarded covers only the posting.
        Engine::AndroidBridge::RunOnUiThread([plugin, activity] {
          try {
            Engine::AndroidInstance(plugin).Call<void>("methodName", activity);
          } catch (const std::exception& error) {
            Engine::Log::Warning(std::string("DeviceSettings.RunAdvertisingIdPlugin: the plugin call failed: ") +
                                 error.what());
          }
        });
        return 0;
      },
      [] { return 0; });
  return false;
}

std::string AndroidDeviceSettings::GetLanguageCode() {
  return Guarded(
      "GetLanguageCode",
      [&] { return NormaliseLanguageCode(LocationClass().CallStatic<std::string>("GetLanguageCode")); },
      [&] { return DeviceSettings::GetLanguageCode(); });
}

void AndroidDeviceSettings::RequestProductLocale(const std::string& productID) {
  // The optional separates a failed call from an empty country: an empty string is still sent,
  // while a failure sends the base's "GB".
  const std::optional<std::string> country = Guarded(
      "RequestProductLocale",
      [&] { return std::optional<std::string>(LocationClass().CallStatic<std::string>("GetCountry")); },
      [] { return std::optional<std::string>(); });
  if (country) {
    SendRecievedCountryCodeEvent(*country);
  } else {
    DeviceSettings::RequestProductLocale(productID);
  }
}

void AndroidDeviceSettings::RequestStoragePermision(const std::string& title, const std::string& body,
                                                    const std::string& okay) {
  Guarded(
      "RequestStoragePermision",
      [&] {
        LocationClass().CallStatic<void>("RequestWriteExternalStoragePermission", title, body, okay);
        return 0;
      },
      [] { return 0; });
}

bool AndroidDeviceSettings::HasStoragePermission() {
  return Guarded(
      "HasStoragePermission", [&] { return LocationClass().CallStatic<bool>("CheckWriteExternalPermission"); },
      [&] { return DeviceSettings::HasStoragePermission(); });
}

std::string AndroidDeviceSettings::GetRegion() {
  // Asks the same plugin method as RequestProductLocale but returns the answer directly, and a
  // failure gives "" here instead of "GB".
  return Guarded(
      "GetRegion", [&] { return LocationClass().CallStatic<std::string>("GetCountry"); },
      [&] { return DeviceSettings::GetRegion(); });
}

std::string AndroidDeviceSettings::NormaliseLanguageCode(const std::string& code) {
  // Chinese is handled first because its script decides the result: "zh-Hant-TW" gives "zh_Hant",
  // where the general rule below would only join the first two parts.
  if (code.find(CHINESE) != std::string::npos) {
    return code.find(TRADITIONAL) != std::string::npos ? TRADITIONAL_CHINESE : SIMPLIFIED_CHINESE;
  }
  size_t dash = code.find('-');
  if (dash == std::string::npos) return code;
  // Only the first two parts are kept: "sr-Latn-RS" has dashes at 2 and 7, so four characters from
  // position 3 give "sr_Latn". Without a second dash, npos takes the rest, and a code with no dash
  // was already returned unchanged.
  size_t next = code.find('-', dash + 1);
  return code.substr(0, dash) + "_" +
         code.substr(dash + 1, next == std::string::npos ? next : next - dash - 1);
}

}  // namespace ZQCore::Utils
