#pragma once
// The back-end client's JSON reader and writer. A number containing "." or a lower-case "e" reads as
// a float; output is always compact.
#include <string>

#include "core/json/JsonCodec.h"

class JSON : public ZQCore::Json::Decoding<ZQCore::Json::kLegacyRules> {
 public:
  static std::string JsonEncode(const ZQCore::Json::Value& value) { return ZQCore::Json::Encode(value, false); }
};
