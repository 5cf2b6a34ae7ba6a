#pragma once
// The SDK's JSON reader and writer (save data, localisation, notifications, ads, cross-promotion,
// analytics). A number reads as a float only when it contains ".".
#include <string>

#include "core/json/JsonCodec.h"

namespace ZQCore::Utils {

class JsonSerializer : public Json::Decoding<Json::kSerializerRules> {
 public:
  // Compact unless isPretty; see Json::Encode.
  static std::string JsonEncode(const Json::Value& value, bool isPretty = false) {
    return Json::Encode(value, isPretty);
  }
};

}  // namespace ZQCore::Utils
