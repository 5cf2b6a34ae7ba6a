/*
 * Expands one list of names and numbers three times, into the Systems enum, the ALL_SYSTEMS array
 * and the switch in Name, so the three stay in step. The debugger's settings walk the array for
 * the values and compare against Name to read a system from text.
 */
#pragma once
// The SDK's systems, as the debugger's per-system switches name them. SWERVIX_SHARED_SYSTEMS(X) calls
// X(name, value) for each, in value order.
#include <cstdint>
#include <string_view>

// Numbers are not array positions: 44 is skipped, so GAME_CORE has value 45 at index 44.
// MAX_SYSTEMS is an ordinary entry and appears in ALL_SYSTEMS too. Renaming an entry changes the
// text FromJson accepts, so assets with the old name are rejected.
#define SWERVIX_SHARED_SYSTEMS(X) \
  X(SERVER, 0) \
  X(OS_MESSAGES, 1) \
  X(HTTP_REQUEST, 2) \
  X(HTTP_RESPONSE, 3) \
  X(SERVER_OBJECT, 4) \
  X(SERVER_CACHE, 5) \
  X(ANALYTICS, 6) \
  X(UA_ANALYTICS, 7) \
  X(AUDIO, 8) \
  X(SCREEN_MANAGER, 9) \
  X(POPUP_MANAGER, 10) \
  X(DRAG_AND_DROP, 11) \
  X(QUEST, 12) \
  X(UIIMAGE_PICKER, 13) \
  X(CAMERA_FEED, 14) \
  X(CORE, 15) \
  X(WEB_IMAGE, 16) \
  X(FACEBOOK_HELPER, 17) \
  X(MARKET, 18) \
  X(ADS, 19) \
  X(GDPR, 20) \
  X(TEXT_MANAGER, 21) \
  X(UPGRADES_SERVER, 22) \
  X(APPS_FLYER, 23) \
  X(DEBUG_UTILS, 24) \
  X(MENU_MEDIATOR, 25) \
  X(NOTIFICATIONS, 26) \
  X(SAVE_DATA, 27) \
  X(EVERYPLAY, 28) \
  X(CROSS_PROMOTION, 29) \
  X(GAME_SETTINGS, 30) \
  X(MUTATION_HISTORY, 31) \
  X(SPECIAL_OFFER, 32) \
  X(XPSYSTEM, 33) \
  X(ECONOMY, 34) \
  X(THEME_MANAGER, 35) \
  X(NETWORK_MANAGER, 36) \
  X(SUBSCRIPTIONS, 37) \
  X(PLAYER, 38) \
  X(HAPTICS, 39) \
  X(FORCE_AB_TEST, 40) \
  X(CLIENT_AB, 41) \
  X(ATTRIBUTION, 42) \
  X(RATING, 43) \
  X(GAME_CORE, 45) \
  X(XPROMO, 46) \
  X(WEB_RESOURCES, 47) \
  X(LOADING, 48) \
  X(MAX_SYSTEMS, 49)

namespace SharedSystems {

enum class Systems : int32_t {
#define SWERVIX_SHARED_SYSTEM_VALUE(name, value) name = value,
  SWERVIX_SHARED_SYSTEMS(SWERVIX_SHARED_SYSTEM_VALUE)
#undef SWERVIX_SHARED_SYSTEM_VALUE
};

// Every value, in value order.
inline constexpr Systems ALL_SYSTEMS[] = {
#define SWERVIX_SHARED_SYSTEM_ENTRY(name, value) Systems::name,
    SWERVIX_SHARED_SYSTEMS(SWERVIX_SHARED_SYSTEM_ENTRY)
#undef SWERVIX_SHARED_SYSTEM_ENTRY
};

// The value's name; "" for a number that names none.
constexpr std::string_view Name(Systems system) {
  switch (system) {
// The stringized name is a literal, so the returned view never dangles. Two entries sharing a
// number would give duplicate case labels and fail to compile.
#define SWERVIX_SHARED_SYSTEM_NAME(name, value) \
  case Systems::name:                            \
    return #name;
    SWERVIX_SHARED_SYSTEMS(SWERVIX_SHARED_SYSTEM_NAME)
#undef SWERVIX_SHARED_SYSTEM_NAME
  }
  // Reached by a cast number without an entry, such as 44.
  return "";
}

}  // namespace SharedSystems
