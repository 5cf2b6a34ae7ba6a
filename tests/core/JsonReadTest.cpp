// Reading with the two codecs: number typing, escapes, structure, bad UTF-8 and the depth cap.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/utils/JSON.h"
#include "core/utils/JsonSerializer.h"
#include "core/JsonPrinting.h"

using ZQCore::Json::Kind;
using ZQCore::Json::List;
using ZQCore::Json::Table;
using ZQCore::Json::Value;
using ZQCore::Utils::JsonSerializer;

namespace {

// Folds the success flag and the value into one optional. A decoded JSON null is an optional
// holding a null Value, while a failed decode is an empty optional, so the tables can tell the two
// apart.
std::optional<Value> WithSerializer(std::string_view text) {
  bool success = false;
  Value value = JsonSerializer::JsonDecode(text, success);
  if (!success) {
    EXPECT_TRUE(value.IsNull()) << "a failed decode yields null";
    return std::nullopt;
  }
  return value;
}

// The same folding for the older codec, so that one table row can be compared against both.
std::optional<Value> WithLegacy(std::string_view text) {
  bool success = false;
  Value value = JSON::JsonDecode(text, success);
  if (!success) {
    EXPECT_TRUE(value.IsNull()) << "a failed decode yields null";
    return std::nullopt;
  }
  return value;
}

// Puts the kind in front of the encoded text because the text alone can hide a mismatch: a 32-bit
// 1 and a 64-bit 1 are both written as 1.
std::string Describe(const std::optional<Value>& value) {
  if (!value) return "<fails>";
  return std::string(ZQCore::Json::KindName(value->kind())) + " " + JsonSerializer::JsonEncode(*value);
}

// An empty optional means that the codec must reject the text. Each codec has its own column
// because they disagree on exponents without a decimal point.
struct NumberCase {
  const char* text;
  std::optional<Value> serializer;
  std::optional<Value> legacy;
};

// Integers are typed by the length of their text, sign and leading zeros included. Up to 9
// characters give 32 bits, 10 or 11 give 32 bits only within plus or minus 2147483647, and longer
// ones give 64 bits. So "0000000001" is a 32-bit 1 while "000000000001" is a 64-bit 1, and
// -2147483648 is already 64-bit. A decimal point makes a float, and a trailing minus negates it,
// so "1.5-" is -1.5. "1e5" is read by the legacy codec alone, and "1E5" by neither.
TEST(JsonRead, NumbersAreTypedByTheirTextAndCodec) {
  const std::nullopt_t fails = std::nullopt;
  const std::vector<NumberCase> cases = {
      {"0", Value(0), Value(0)},
      {"-7", Value(-7), Value(-7)},
      {"123456789", Value(123456789), Value(123456789)},
      {"-12345678", Value(-12345678), Value(-12345678)},
      {"1234567890", Value(1234567890), Value(1234567890)},
      {"0000000001", Value(1), Value(1)},
      {"2147483647", Value(2147483647), Value(2147483647)},
      {"-2147483647", Value(-2147483647), Value(-2147483647)},
      {"2147483648", Value(int64_t{2147483648}), Value(int64_t{2147483648})},
      {"-2147483648", Value(int64_t{-2147483648LL}), Value(int64_t{-2147483648LL})},
      {"12345678901", Value(int64_t{12345678901}), Value(int64_t{12345678901})},
      {"123456789012", Value(int64_t{123456789012}), Value(int64_t{123456789012})},
      {"000000000001", Value(int64_t{1}), Value(int64_t{1})},
      {"9223372036854775807", Value(INT64_MAX), Value(INT64_MAX)},
      {"-9223372036854775808", Value(INT64_MIN), Value(INT64_MIN)},
      {"00000000000000000000000042", Value(int64_t{42}), Value(int64_t{42})},
      {"9223372036854775808", fails, fails},
      {"-9223372036854775809", fails, fails},
      {"99999999999999999999", fails, fails},
      {"1.5", Value(1.5f), Value(1.5f)},
      {"-0.25", Value(-0.25f), Value(-0.25f)},
      {"-.5", Value(-0.5f), Value(-0.5f)},
      {"5.", Value(5.0f), Value(5.0f)},
      {"1.5-", Value(-1.5f), Value(-1.5f)},
      {"2.5E3", Value(2500.0f), Value(2500.0f)},
      {"2.5e3", Value(2500.0f), Value(2500.0f)},
      {"2.5e+3", Value(2500.0f), Value(2500.0f)},
      {"0.100000001490116", Value(0.1f), Value(0.1f)},
      {"1e5", fails, Value(100000.0f)},
      {"1e+5", fails, Value(100000.0f)},
      {"1e-2", fails, Value(0.01f)},
      {"1e5-", fails, Value(-100000.0f)},
      {"1E5", fails, fails},
      {"1E+15", fails, fails},
      {"1.0e-60", Value(0.0f), Value(0.0f)},
      {"1.0e39", fails, fails},
      {"1.2.3", fails, fails},
      {"1.5e", fails, fails},
      {"-1.5-", fails, fails},
      {"--1.5", fails, fails},
      {"-", fails, fails},
      {"5+", fails, fails},
      {"1-2", fails, fails},
      {"12e", fails, fails},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.text);
    const auto serializer = WithSerializer(c.text);
    const auto legacy = WithLegacy(c.text);
    EXPECT_EQ(serializer, c.serializer) << Describe(serializer);
    EXPECT_EQ(legacy, c.legacy) << Describe(legacy);
    // The same number inside a container reads the same way.
    const std::string inList = std::string("[") + c.text + "]";
    const auto listed = WithLegacy(inList);
    if (c.legacy) {
      ASSERT_TRUE(listed);
      // The index is spelled as size_t because a plain 0 is also a null pointer constant, and the
      // operator takes text keys as well.
      EXPECT_EQ((*listed)[std::size_t{0}], *c.legacy);
    } else {
      EXPECT_FALSE(listed);
    }
  }
}

// Digits are read eight at a time where enough text follows: every length up to the 64-bit limit,
// with either sign and however the number ends, reads as it does one digit at a time, and is
// written back as it was.
TEST(JsonRead, IntegersOfEveryLengthReadTheSameWhereverTheyEndAndWriteBack) {
  // Zeros among the digits, none leading; twenty digits are beyond the 64-bit range.
  const std::string rest = "0987654321098765432";
  // Runs from 1 to 20 digits: one leading digit plus up to all 19 of rest.
  for (std::size_t length = 1; length <= rest.size() + 1; ++length) {
    for (const std::string sign : {"", "-"}) {
      // The leading digit is 1 to 9 and changes with the length, and the others come from the end
      // of rest. Length 3 gives '1' + 3, so 4, followed by "32", which makes 432.
      const std::string number =
          sign + static_cast<char>('1' + length % 9) + rest.substr(rest.size() - (length - 1));
      std::int64_t exact = 0;
      // The standard parser supplies the reference value. Only the 20-digit numbers overflow it;
      // the 19-digit one, 2987654321098765432, still fits.
      const bool fits = std::from_chars(number.data(), number.data() + number.size(), exact).ec == std::errc();
      // Typed by the length of the text, as in the table above.
      const std::optional<Value> expected =
          !fits ? std::nullopt
                : std::optional<Value>(number.size() <= 9 || (number.size() <= 11 && exact >= -2147483647 &&
                                                              exact <= 2147483647)
                                           ? Value(static_cast<std::int32_t>(exact))
                                           : Value(exact));
      // Each tail ends the digits with a different byte: a bracket, a comma, a blank or a newline.
      // Only the first element is compared, so the extra 0 in the second tail does no harm.
      for (const std::string& tail : {std::string("]"), std::string(",0]"), std::string(" ]"), std::string("\n]")}) {
        SCOPED_TRACE(number + tail);
        // Trailing blanks so that the eight-byte steps have room.
        const auto read = WithSerializer("[" + number + tail + std::string(20, ' '));
        if (!expected) {
          EXPECT_FALSE(read);
          continue;
        }
        ASSERT_TRUE(read);
        EXPECT_EQ((*read)[std::size_t{0}], *expected) << Describe(read);
      }
      // Written back digit for digit below 10^15 (beyond, the 15-digit general form applies).
      if (expected && length <= 15) {
        EXPECT_EQ(JsonSerializer::JsonEncode(*expected), number);
      }
      // A point after the digits makes it a float, however many digits came first.
      const auto point = WithSerializer("[" + number + ".5]" + std::string(20, ' '));
      ASSERT_TRUE(point);
      EXPECT_EQ((*point)[std::size_t{0}].kind(), Kind::Float);
    }
  }
}

struct StructureCase {
  const char* text;
  std::optional<Value> expected;
};

// Commas count as little more than blanks: they may be missing, doubled, leading or trailing, so
// "[1 2,,3,]" has three elements. Colons, quotes and brackets stay strict. Decoding stops after
// the first complete value, which is why "{} and more" and "falsehood" succeed, but inside a list
// the x of "[truex]" is read as the next token and fails. A form feed is not accepted as a blank.
TEST(JsonRead, StructureIsLenientAboutCommasOnly) {
  const std::nullopt_t fails = std::nullopt;
  const std::vector<StructureCase> cases = {
      {"{}", Value(Table{})},
      {"{} and more", Value(Table{})},
      {"  42  trailing", Value(42)},
      {"[1 2]", Value(List{1, 2})},
      {"[1 2,,3,]", Value(List{1, 2, 3})},
      {"[,]", Value(List{})},
      {"{\"a\":1 \"b\":2,}", Value(Table{{"a", 1}, {"b", 2}})},
      {"{,,\"a\" : [true,false,null] ,,}", Value(Table{{"a", List{true, false, nullptr}}})},
      {" \t\r\n{\"x\":{\"y\":[[]]}}", Value(Table{{"x", Table{{"y", List{List{}}}}}})},
      {"true", Value(true)},
      {"falsehood", Value(false)},
      {"null", Value()},
      {"\"text\"", Value("text")},
      {"", fails},
      {" \t\r\n ", fails},
      {"\f1", fails},
      {"{\"a\" 1}", fails},
      {"{\"a\":}", fails},
      {"{\"a\":1", fails},
      {"{\"a\"", fails},
      {"[1,2", fails},
      {"[", fails},
      {"{", fails},
      {"]", fails},
      {"}", fails},
      {":", fails},
      {",", fails},
      {"[}", fails},
      {"{]", fails},
      {"[:]", fails},
      {"{1:2}", fails},
      {"{a:1}", fails},
      {"{\"a\":1 : 2}", fails},
      {"tru", fails},
      {"True", fails},
      {"nul", fails},
      {"[tru]", fails},
      {"[truex]", fails},
      {"'a'", fails},
      {"+1", fails},
      {"\"abc", fails},
      {"\"abc\\", fails},
      {"[\"a\" \"b\"", fails},
  };
  // Structure has a single expected column, so both codecs have to agree on every row.
  for (const StructureCase& c : cases) {
    SCOPED_TRACE(c.text);
    const auto serializer = WithSerializer(c.text);
    EXPECT_EQ(serializer, c.expected) << Describe(serializer);
    EXPECT_EQ(WithLegacy(c.text), c.expected);
  }
}

// A null pointer and an empty text are different inputs: the first decodes to null with success,
// the second is a failure. The casts select the overload for C strings. Without the flag a caller
// gets null in both cases and cannot tell them apart.
TEST(JsonRead, NullTextIsNullWithSuccessAndOneArgumentFormsDropTheFlag) {
  bool success = false;
  EXPECT_TRUE(JsonSerializer::JsonDecode(static_cast<const char*>(nullptr), success).IsNull());
  EXPECT_TRUE(success);
  EXPECT_TRUE(JSON::JsonDecode(static_cast<const char*>(nullptr), success).IsNull());
  EXPECT_TRUE(success);
  JSON::JsonDecode("", success);
  EXPECT_FALSE(success);

  EXPECT_EQ(JsonSerializer::JsonDecode("{\"a\":[1]}"), Value(Table{{"a", List{1}}}));
  // A malformed top-level value is null too, not a half-read number or text.
  EXPECT_TRUE(JsonSerializer::JsonDecode("1E5").IsNull());
  EXPECT_TRUE(JSON::JsonDecode("\"\\u12\"").IsNull());
}

// A repeated key overwrites the value but keeps the position of its first appearance, even when
// the kind changes. Here "a" goes from 1 to a table and remains entry 0, "b" goes from 2 to a list
// and remains entry 1, and the size is 3 and not 5.
TEST(JsonRead, RepeatedKeyKeepsLastValueInFirstPlace) {
  const auto value = WithSerializer(R"({"a":1, "b":2, "a":{"x":3}, "c":4, "b":[5]})");
  ASSERT_TRUE(value);
  const Table* table = value->AsTable();
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->size(), 3u);
  EXPECT_EQ(table->EntryAt(0).first, "a");
  EXPECT_EQ(table->EntryAt(0).second, Value(Table{{"x", 3}}));
  EXPECT_EQ(table->EntryAt(1).first, "b");
  EXPECT_EQ(table->EntryAt(1).second, Value(List{5}));
  EXPECT_EQ(table->EntryAt(2).first, "c");
}

TEST(JsonRead, RepeatedKeysInLargeTables) {
  // Past the size where tables index their keys.
  std::string text = "{";
  for (int i = 0; i < 300; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  // Repeats every seventh key from k0 to k294, 43 in all. The table must still hold 300 entries,
  // with the new text standing where the number was. The comma left before the closing brace is
  // allowed.
  for (int i = 0; i < 300; i += 7) text += "\"k" + std::to_string(i) + "\":\"again\",";
  text += "}";
  const auto value = WithSerializer(text);
  ASSERT_TRUE(value);
  const Table& table = *value->AsTable();
  ASSERT_EQ(table.size(), 300u);
  for (int i = 0; i < 300; ++i) {
    const Table::Entry& entry = table.EntryAt(static_cast<std::size_t>(i));
    ASSERT_EQ(entry.first, "k" + std::to_string(i));
    EXPECT_EQ(entry.second, i % 7 == 0 ? Value("again") : Value(i)) << entry.first;
  }
}

// The first two keys share both their length and the eight bytes "settings", so a comparison that
// stopped there would merge them. The last key is exactly that shared prefix and has to remain a
// key of its own.
TEST(JsonRead, KeysAreToldApartBeyondTheirFirstBytesAndLargeTablesFindEveryKey) {
  // Keys alike in length and first eight bytes, one of them repeated.
  const auto small = WithSerializer(R"({"settings_a":1,"settings_b":2,"settings_a":3,"settings":4})");
  ASSERT_TRUE(small);
  EXPECT_EQ(JsonSerializer::JsonEncode(*small), R"({"settings_a":3, "settings_b":2, "settings":4})");

  std::string text = "{";
  for (int i = 0; i < 40; ++i) text += "\"record_" + std::to_string(i) + "\":" + std::to_string(i) + ",";
  text += "}";
  const auto large = WithSerializer(text);
  ASSERT_TRUE(large);
  for (int i = 0; i < 40; ++i) {
    const Value* found = large->Find("record_" + std::to_string(i));
    ASSERT_NE(found, nullptr) << i;
    EXPECT_EQ(*found, Value(i));
  }
  // One past the last key written, to show that a lookup in a large table can also miss.
  EXPECT_EQ(large->Find("record_40"), nullptr);
}

// The sizes jump up and down, zero included, so that space or counts carried over from one sibling
// to the next would lose or add members.
TEST(JsonRead, SiblingsOfVeryDifferentSizesKeepEveryMemberAndElement) {
  // Tables and lists beside each other at one depth, each far larger or smaller than the one before,
  // nested inside each other.
  std::string text = "[";
  const int sizes[] = {20, 1, 0, 15, 3, 0, 40};
  for (int t = 0; t < 7; ++t) {
    if (t > 0) text += ", ";
    text += "{";
    for (int m = 0; m < sizes[t]; ++m) {
      if (m > 0) text += ", ";
      text += "\"k" + std::to_string(m) + "\":[";
      // List lengths cycle through 0 to 4: member 1 of table 0 has 7 % 5 = 2 elements and is
      // written as "k1":[0, 1]. The separators match the encoder's own spacing, which lets the
      // result be compared with the input as plain text.
      for (int e = 0; e < (m * 7 + t) % 5; ++e) text += (e > 0 ? ", " : "") + std::to_string(e);
      text += "]";
    }
    text += "}";
  }
  text += "]";
  const auto value = WithSerializer(text);
  ASSERT_TRUE(value);
  EXPECT_EQ(JsonSerializer::JsonEncode(*value), text);
}

struct EscapeCase {
  const char* json;  // a JSON string literal, quotes included
  std::optional<std::string> text;
};

// An unknown escape is dropped together with the character after the backslash, even when that
// character takes several bytes, so a\qb reads as ab. A high and a low surrogate join into one
// character: d83d and de00 give U+1F600, four bytes in UTF-8. A surrogate that is alone, out of
// order or followed by anything else fails the decode, as do incomplete hex digits. Raw control
// bytes inside the quotes are kept.
TEST(JsonRead, StringEscapesAndSurrogates) {
  const std::nullopt_t fails = std::nullopt;
  const std::vector<EscapeCase> cases = {
      {R"("plain")", "plain"},
      {R"("\"\\\/")", "\"\\/"},
      {R"("\b\f\n\r\t")", "\b\f\n\r\t"},
      {R"("\u0041\u00e9\u00E9")", "A\xC3\xA9\xC3\xA9"},
      {R"("\u0000")", std::string(1, '\0')},
      {R"("\u20ac")", "\xE2\x82\xAC"},
      {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
      {R"("\uD83D\uDE00")", "\xF0\x9F\x98\x80"},
      {R"("a\qb")", "ab"},
      {R"("\q")", ""},
      {"\"\\\xC3\xA9x\"", "x"},
      {"\"tab\tand\x01raw\"", "tab\tand\x01raw"},
      {"\"\xC3\xA9\xF0\x9F\x98\x80\"", "\xC3\xA9\xF0\x9F\x98\x80"},
      {R"("\u12")", fails},
      {R"("\u12G4")", fails},
      {R"("\u")", fails},
      {R"("\ud83d")", fails},
      {R"("\ud83d\u0041")", fails},
      {R"("\ud83d\ud83d")", fails},
      {R"("\ude00")", fails},
      {R"("\ud83dxxde00")", fails},
      {R"("\ud83d\ude0")", fails},
  };
  for (const EscapeCase& c : cases) {
    SCOPED_TRACE(c.json);
    const auto serializer = WithSerializer(c.json);
    const auto legacy = WithLegacy(c.json);
    if (!c.text) {
      EXPECT_FALSE(serializer) << Describe(serializer);
      EXPECT_FALSE(legacy);
      continue;
    }
    ASSERT_TRUE(serializer);
    ASSERT_TRUE(serializer->AsText());
    EXPECT_EQ(*serializer->AsText(), *c.text);
    EXPECT_EQ(legacy, serializer);
  }
}

struct Utf8Case {
  const char* inside;   // raw bytes between the quotes
  const char* decoded;  // UTF-8 after reading
  const char* written;  // the text written back
};

// A sequence that starts well but is cut short becomes one replacement character, as with E2 82.
// Bytes that cannot begin or continue a valid sequence are replaced one by one: the overlong C0 AF
// gives two, the encoded surrogate ED A0 80 three, and F4 90 80 80, beyond U+10FFFF, four. On
// writing, everything outside ASCII is escaped, so a replacement looks the same as a U+FFFD that
// was in the input.
TEST(JsonRead, InvalidUtf8ReadsAsReplacementAndWritesBackEscaped) {
  const std::vector<Utf8Case> cases = {
      {"\xFF", "\xEF\xBF\xBD", R"("\ufffd")"},
      {"a\x80z", "a\xEF\xBF\xBDz", R"("a\ufffdz")"},
      {"\xC3", "\xEF\xBF\xBD", R"("\ufffd")"},
      {"\xE2\x82", "\xEF\xBF\xBD", R"("\ufffd")"},
      {"\xF0\x9F\x98x", "\xEF\xBF\xBDx", R"("\ufffdx")"},
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD", R"("\ufffd\ufffd")"},
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", R"("\ufffd\ufffd\ufffd")"},
      {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", R"("\ufffd\ufffd\ufffd\ufffd")"},
      {"\xEF\xBF\xBD", "\xEF\xBF\xBD", R"("\ufffd")"},
      {"\xC3\xA9\xE2\x82", "\xC3\xA9\xEF\xBF\xBD", R"("\u00e9\ufffd")"},
  };
  for (const Utf8Case& c : cases) {
    // The trace shows the escaped form because the raw bytes may not print.
    SCOPED_TRACE(JsonSerializer::JsonEncode(Value(c.inside)));
    const std::string text = std::string("{\"k\":\"") + c.inside + "\"}";
    const auto value = WithSerializer(text);
    ASSERT_TRUE(value);
    ASSERT_TRUE((*value)["k"].AsText());
    EXPECT_EQ(*(*value)["k"].AsText(), c.decoded);
    EXPECT_EQ(JsonSerializer::JsonEncode((*value)["k"]), c.written);
    // The writer treats bad text the same way when it was never decoded.
    EXPECT_EQ(JSON::JsonEncode(Value(c.inside)), c.written);
  }
  // Bad bytes outside a string are no token; a sequence cut by the end of the text is unterminated.
  EXPECT_FALSE(WithSerializer("\xFF"));
  EXPECT_FALSE(WithSerializer("[1,\xC3\xA9]"));
  // The lengths are given explicitly and cover all the bytes: a quote and a cut sequence here, and
  // one more byte for the backslash in the next check.
  EXPECT_FALSE(WithSerializer(std::string_view("\"\xE2\x82", 3)));
  EXPECT_FALSE(WithSerializer(std::string_view("\"\\\xE2\x82", 4)));
}

TEST(JsonRead, BytesReadAsSevenBitText) {
  const std::string text = "{\"name\":\"caf\xC3\xA9\",\"n\":1}";
  const std::vector<std::uint8_t> bytes(text.begin(), text.end());
  const Value expected = Table{{"name", "caf??"}, {"n", 1}};
  EXPECT_EQ(JsonSerializer::JsonDecode(bytes), expected);
  EXPECT_EQ(JSON::JsonDecode(bytes), expected);
  EXPECT_TRUE(JSON::JsonDecode(std::vector<std::uint8_t>{'[', 0xFF}).IsNull());
}

// Depth counts the containers around the number, so Nested(2, true) is {"a":{"a":1}}. The text is
// well formed at any depth, and a failure can then only come from the cap.
std::string Nested(std::size_t depth, bool tables) {
  std::string text;
  for (std::size_t i = 0; i < depth; ++i) text += tables ? "{\"a\":" : "[";
  text += "1";
  for (std::size_t i = 0; i < depth; ++i) text += tables ? "}" : "]";
  return text;
}

TEST(JsonRead, NestingIsCappedAt512Levels) {
  for (bool tables : {false, true}) {
    SCOPED_TRACE(tables ? "tables" : "lists");
    const auto deepest = WithSerializer(Nested(512, tables));
    ASSERT_TRUE(deepest);
    // Points into the optional, which has to stay alive during the walk. Going down exactly 512
    // levels and finding the 1 shows that the deepest permitted input is read whole and not cut
    // off.
    const Value* inner = &*deepest;
    for (int level = 0; level < 512; ++level) {
      inner = tables ? inner->Find("a") : &(*inner)[std::size_t{0}];
      ASSERT_NE(inner, nullptr);
    }
    EXPECT_EQ(*inner, Value(1));
    // One level more is the first depth refused, by both codecs and for tables as well as lists.
    EXPECT_FALSE(WithSerializer(Nested(513, tables)));
    EXPECT_FALSE(WithLegacy(Nested(513, tables)));
  }
  // Far deeper input fails the same way instead of exhausting the stack.
  EXPECT_FALSE(WithLegacy(std::string(1'000'000, '[')));
  // The input above never closes its brackets and would be malformed anyway. This one is complete,
  // so it is rejected for its depth alone.
  EXPECT_FALSE(WithLegacy(Nested(200'000, false)));
}

}  // namespace
