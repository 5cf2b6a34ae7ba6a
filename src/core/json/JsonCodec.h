#pragma once
// The one JSON reader and writer behind JsonSerializer and JSON. The two differ only in the read rules
// below and in which writer forms they expose. Stateless: safe on any thread.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/json/Value.h"

namespace ZQCore::Json {

struct ReadRules {
  // Whether a number with a lower-case "e" and no "." reads as a float (otherwise integer rules apply
  // and the exponent fails the decode).
  bool lowerCaseExponentIsFloat;
  // Whether such a number keeps double precision instead of being narrowed to a float.
  bool pointNumbersAsDouble = false;
};

inline constexpr ReadRules kSerializerRules{false};
inline constexpr ReadRules kLegacyRules{true};
// The serializer's rules without the narrowing, for texts whose numbers are passed on (ad revenues).
inline constexpr ReadRules kExactNumberRules{false, true};

// Containers nested deeper than this fail the decode.
inline constexpr std::size_t kMaxDepth = 512;

// The first complete value of text (what follows it is ignored). On malformed text: null, success false.
Value Decode(std::string_view text, ReadRules rules, bool& success);

// Bytes as 7-bit text: every byte above 127 becomes "?".
std::string AsciiText(std::span<const std::uint8_t> bytes);

// Compact: members in table order, ", " between members and elements. Tight: the same with nothing
// between tokens, as the engine's JSON utility writes. Indented: tables one member a line, keys
// sorted by UTF-16 code units, lists compact. Never fails: text that is not valid UTF-8 is written
// with \ufffd for each bad sequence, and a NaN or infinite number as null. Record: Tight, with each
// 32/64-bit float as the shortest text that reads back the same value in its own precision, always
// with a point ("2.0", "0.1", "1.0E-05"), as the engine's JSON utility writes record fields.
enum class Layout : std::uint8_t { Compact, Tight, Indented, Record };
std::string Encode(const Value& value, Layout layout);
inline std::string Encode(const Value& value, bool indented) {
  return Encode(value, indented ? Layout::Indented : Layout::Compact);
}

// The decimal exponent of the first significant digit of a decimal number text (0 without one). Its
// sign tells a float text that is out of range by overflow (>= 0) from one that underflows (< 0).
long LeadingDecimalExponent(std::string_view text);

// The decode operations both codecs offer; a null text reads as null with success.
template <ReadRules Rules>
class Decoding {
 public:
  Decoding() = delete;

  static Value JsonDecode(std::string_view text) {
    bool success = false;
    return Decode(text, Rules, success);
  }
  static Value JsonDecode(std::string_view text, bool& success) { return Decode(text, Rules, success); }
  static Value JsonDecode(const char* text) {
    bool success = false;
    return JsonDecode(text, success);
  }
  static Value JsonDecode(const char* text, bool& success) {
    if (text == nullptr) {
      success = true;
      return Value();
    }
    return Decode(std::string_view(text), Rules, success);
  }
  static Value JsonDecode(std::span<const std::uint8_t> bytes) {
    bool success = false;
    return Decode(AsciiText(bytes), Rules, success);
  }
};

}  // namespace ZQCore::Json
