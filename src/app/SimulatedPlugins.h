#pragma once
// The platform plugins of the executable, simulated from what a Linux machine can tell: language and
// country from the process locale, one keyboard of that language, the storage permission granted,
// an advertising-id client that answers the all-zero identifier with tracking off (a Linux machine
// has none), a notification service that the player allows at once and that keeps in memory, no
// consent form, an attribution SDK that records what it is given, and a crash reporter whose
// dependency check passes.
#include <string>
#include <string_view>

namespace Swervix::App {

struct SimulatedLocale {
  std::string language;  // a culture name: "fr-FR"
  std::string country;   // "FR"; empty when the locale names none

  // "fr_FR.UTF-8" gives "fr-FR" and "FR"; an empty locale, "C" or "POSIX" (any encoding) gives
  // "en-GB" and "GB".
  static SimulatedLocale FromLocaleName(std::string_view name);
  // From LC_ALL, else LC_MESSAGES, else LANG: the first one set and not empty.
  static SimulatedLocale FromEnvironment();
};

inline constexpr const char* ZERO_ADVERTISING_ID = "00000000-0000-0000-0000-000000000000";

// Registers the plugins' answers on the platform bridge for the current world.
void InstallSimulatedPlugins(const SimulatedLocale& locale);

}  // namespace Swervix::App
