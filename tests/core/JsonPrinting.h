#pragma once
// Lets failing expectations show values as JSON.
#include <ostream>

#include "core/json/Value.h"
#include "core/utils/JsonSerializer.h"

namespace ZQCore::Json {

inline void PrintTo(const Value& value, std::ostream* out) {
  *out << KindName(value.kind()) << " " << Utils::JsonSerializer::JsonEncode(value);
}

}  // namespace ZQCore::Json
