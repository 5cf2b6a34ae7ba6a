#pragma once
// The records of the older location-based cross-promotion widgets: one ad, and the settings of one
// widget location with a raw table of custom settings read through GetParam. No key is uploadable.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

#include "server/ServerObjectDocument.h"

namespace ZQServer::Requests {

class CrossPromotionAd : public ServerObjectDocument {
 public:
  std::string locationId;
  std::string name;
  std::int32_t adIndex = 0;
  std::string videoUrl;
  std::int32_t loopCount = 0;
  std::string status;
  std::string actionUrl;
  std::string backupImageUrl;
  std::int64_t timer = 0;

 protected:
  void AddMappings() override;
};

class CrossPromotionLocationInfo : public ServerObjectDocument {
 public:
  std::string name;
  bool mute = false;
  bool showAds = false;
  bool dailyReset = false;
  RawTable customSettings;  // exactly as read

 protected:
  void AddMappings() override;
};

class CrossPromotionLocationExtension {
 public:
  CrossPromotionLocationExtension() = delete;

  // The value under `param` in the custom settings; `fallbackValue` when there are no settings, the
  // key is absent, or its value is null or of another kind: an integer must be a JSON 32-bit
  // integer (not a float, a text or a 64-bit integer), and a number is not text.
  template <class T>
    requires std::same_as<T, std::int32_t> || std::same_as<T, bool> || std::same_as<T, std::string>
  static T GetParam(const CrossPromotionLocationInfo& config, std::string_view param, T fallbackValue) {
    if (!config.customSettings) return fallbackValue;
    const ZQCore::Json::Value* value = config.customSettings->Find(param);
    if (!value) return fallbackValue;
    if constexpr (std::same_as<T, std::int32_t>) {
      return value->AsInt().value_or(fallbackValue);
    } else if constexpr (std::same_as<T, bool>) {
      return value->AsBool().value_or(fallbackValue);
    } else {
      const std::string* text = value->AsText();
      return text ? *text : fallbackValue;
    }
  }
};

}  // namespace ZQServer::Requests
