/*
 * Parses a locale name into a language and country, then installs canned answers and simulated
 * services for the current world. Parsing comes first, and its result is passed to the install
 * step. The device answers capture copies of the strings, so the caller's locale may go away
 * afterwards. Device and advertising-id answers are registered on the bridge by class and method
 * name, while notifications, consent, attribution and review are objects handed to the engine.
 */
#include "app/SimulatedPlugins.h"

#include <cctype>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "core/device/DeviceSettings.h"
#include "core/device/DeviceSettingsManager.h"
#include "engine/AndroidBridge.h"
#include "engine/AttributionSdk.h"
#include "engine/ConsentForm.h"
#include "engine/CrashReporter.h"
#include "engine/LocalNotifications.h"
#include "engine/PlatformMessages.h"
#include "engine/ReviewSdk.h"

namespace Swervix::App {

using Engine::AndroidValue;
using ZQCore::Utils::AndroidDeviceSettings;

// "sr_RS@latin" is cut at "@" to "sr_RS" and gives "sr-RS" with country "RS"; a bare "de" gives
// "de" with an empty country.
SimulatedLocale SimulatedLocale::FromLocaleName(std::string_view name) {
  // language[_territory][.codeset][@modifier]
  name = name.substr(0, name.find_first_of(".@"));
  // Tested after the cut above, so "C.UTF-8" has already become "C" and takes the default too.
  if (name.empty() || name == "C" || name == "POSIX") return {"en-GB", "GB"};
  const size_t underscore = name.find('_');
  SimulatedLocale locale;
  std::string language(name.substr(0, underscore));
  // The cast to unsigned char is needed because tolower is undefined for negative values other
  // than EOF, which a plain char may hold.
  for (char& c : language) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  locale.language = language;
  if (underscore != std::string_view::npos) {
    for (char c : name.substr(underscore + 1)) {
      locale.country.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
    // "pt_" has an underscore but no country; without this test the language would end in a stray
    // "-".
    if (!locale.country.empty()) locale.language += "-" + locale.country;
  }
  return locale;
}

// A variable that is set but empty is skipped like an unset one. With none left, the empty name
// yields the default locale.
SimulatedLocale SimulatedLocale::FromEnvironment() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (const char* value = std::getenv(variable); value && *value) return FromLocaleName(value);
  }
  return FromLocaleName("");
}

void InstallSimulatedPlugins(const SimulatedLocale& locale) {
  namespace Bridge = Engine::AndroidBridge;
  const std::string device = AndroidDeviceSettings::DEVICE_LOCATION_CLASS;
  const std::string language = locale.language;
  const std::string country = locale.country;
  Bridge::SetFake(device, "GetLanguageCode", [language](const auto&) { return AndroidValue(language); });
  Bridge::SetFake(device, "GetCountry", [country](const auto&) { return AndroidValue(country); });
  Bridge::SetFake(device, "GetNumKeyboards", [](const auto&) { return AndroidValue(1); });
  // The platform names keyboards with "_".
  std::string keyboard = language;
  for (char& c : keyboard) c = c == '-' ? '_' : c;
  Bridge::SetFake(device, "GetKeyboardLanguage", [keyboard](const std::vector<AndroidValue>& args) {
    // get_if gives null when the argument is not an int, so a missing, mistyped or non-zero index
    // answers with an empty value. Only index 0 exists, matching the count of 1 above.
    const int* index = args.empty() ? nullptr : std::get_if<int>(&args[0]);
    return index && *index == 0 ? AndroidValue(keyboard) : AndroidValue();
  });
  Bridge::SetFake(device, "CheckWriteExternalPermission", [](const auto&) { return AndroidValue(true); });
  Bridge::SetFake(device, "RequestWriteExternalStoragePermission", [](const auto&) { return AndroidValue(); });

  const std::string advertising = AndroidDeviceSettings::ADVERTISING_ID_CLASS;
  const Engine::AndroidObject client = Bridge::NewObject(advertising);
  Bridge::SetFake(advertising, "getInstance", [client](const auto&) { return AndroidValue(client); });
  // The return value is empty. The identifier travels as a platform message addressed by object
  // name, joined to the tracking flag with "~".
  Bridge::SetInstanceFake(advertising, "methodName", [](const auto&) {
    Engine::PlatformMessages::SendMessage(ZQCore::Utils::DeviceSettingsManager::OBJECT_NAME, "_OnAdvertisingIDReceived",
                                          std::string(ZERO_ADVERTISING_ID) + "~False");
    return AndroidValue();
  });

  // The player allows notifications at once; what the game posts stays in memory.
  auto notifications = std::make_shared<Engine::LocalNotifications::SimulatedCenter>();
  // Set before the move below, which leaves this pointer empty.
  notifications->SetPermissionAnswer(Engine::LocalNotifications::PermissionStatus::Allowed);
  Engine::LocalNotifications::SetCenter(std::move(notifications));

  // No consent form is available on this machine; the attribution SDK reports its start one frame
  // after it is started.
  Engine::ConsentForm::SetSdk(std::make_shared<Engine::ConsentForm::SimulatedConsentForm>());
  auto attribution = std::make_shared<Engine::AttributionSdk::SimulatedAttributionSdk>();
  attribution->SetReportStartAfterFrames(1);
  Engine::AttributionSdk::SetSdk(std::move(attribution));

  // The crash reporter keeps its reports in the process, so its dependency check passes.
  Engine::CrashReporter::SetDependencyStatus(Engine::CrashReporter::DependencyStatus::Available);

  // The in-app review answers one frame after each step.
  Engine::ReviewSdk::SetClient(Engine::ReviewSdk::MakeSimulatedClient());
}

}  // namespace Swervix::App
