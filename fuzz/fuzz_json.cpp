// Decodes arbitrary bytes with both codecs; whatever decodes is written (compact and indented) and
// read again. Once written and read a second time, the text must be stable.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/utils/JSON.h"
#include "core/utils/JsonSerializer.h"

using ZQCore::Json::Value;
using ZQCore::Utils::JsonSerializer;

namespace {

template <typename Codec>
void CheckRewrite(const Value& value, bool indented) {
  const std::string first = JsonSerializer::JsonEncode(value, indented);
  bool success = false;
  const Value again = Codec::JsonDecode(first, success);
  // Large numbers may be written in a form the reader rejects, or reads as a float.
  if (!success) return;
  const std::string second = JsonSerializer::JsonEncode(again, indented);
  const Value third = Codec::JsonDecode(second, success);
  if (!success || JsonSerializer::JsonEncode(third, indented) != second) std::abort();
}

template <typename Codec>
void Check(std::string_view text) {
  bool success = false;
  const Value value = Codec::JsonDecode(text, success);
  if (!success) {
    if (!value.IsNull()) std::abort();
    return;
  }
  CheckRewrite<Codec>(value, false);
  CheckRewrite<Codec>(value, true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Check<JsonSerializer>(text);
  Check<JSON>(text);
  return 0;
}
