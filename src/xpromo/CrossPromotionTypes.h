/*
 * Holds the location names as string constants in two classes with matching values. They are plain
 * C strings, so compare their contents, not the pointers.
 */
#pragma once
// The location names of the location-based cross-promotion.
namespace ZQCrossPromotion {

class CrossPromotionTypes {
 public:
  static constexpr const char* AMBIENT = "Ambient";
  static constexpr const char* INTERSTITIAL = "Interstitial";
  static constexpr const char* BANNER = "Banner";
  static constexpr const char* BOOT_INTERS = "Boot";
  static constexpr const char* FEATURED = "Feature";
  static constexpr const char* SETTINGS = "Settings Popup";
};

// The game's copy of the names.
class CrossPromotionLocations {
 public:
  static constexpr const char* AMBIENT = "Ambient";
  static constexpr const char* INTERSTITIAL = "Interstitial";
  static constexpr const char* BANNER = "Banner";
  static constexpr const char* BOOT_INTERS = "Boot";
  // Spelled FEATURED in the class above, but the value is the same, so both find the same
  // location.
  static constexpr const char* FEATURE = "Feature";
  static constexpr const char* SETTINGS = "Settings Popup";
};

}  // namespace ZQCrossPromotion
