// Writing: numbers, escapes, compact and indented forms, and round trips through both codecs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/JsonPrinting.h"
#include "core/json/JsonCodec.h"
#include "core/savedata/JsonUtility.h"
#include "core/utils/JSON.h"
#include "core/utils/JsonSerializer.h"

using ZQCore::Json::List;
using ZQCore::Json::Table;
using ZQCore::Json::Value;
using ZQCore::Utils::JsonSerializer;

namespace {

struct WriteCase {
  Value value;
  const char* written;
};

void ExpectWritten(const std::vector<WriteCase>& cases) {
  for (const WriteCase& c : cases) {
    // The expected text doubles as the trace label, so a failure inside the loop tells which case
    // it belongs to.
    SCOPED_TRACE(c.written);
    EXPECT_EQ(JsonSerializer::JsonEncode(c.value), c.written);
    // Compact output is the same for both codecs.
    EXPECT_EQ(JSON::JsonEncode(c.value), c.written);
  }
}

TEST(JsonWrite, NumbersUseFifteenSignificantDigits) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // From 10^15 up and below 0.0001 the form turns scientific, and trailing zeros go together with
  // a bare point, so 3.0f gives 3. A float is widened to double first, which makes the error in
  // 0.1f visible as 0.100000001490116. A Long past fifteen digits is rounded: 1234567890123456789
  // loses its last four. The smallest Int is written as a subtraction because the literal
  // 2147483648 does not fit an int.
  ExpectWritten({
      {Value(1), "1"},
      {Value(-2147483647 - 1), "-2147483648"},
      {Value(1.5f), "1.5"},
      {Value(0.1f), "0.100000001490116"},
      {Value(-0.25f), "-0.25"},
      {Value(3.0f), "3"},
      {Value(1e20), "1E+20"},
      {Value(1e100), "1E+100"},
      {Value(0.00001), "1E-05"},
      {Value(1.5e-7), "1.5E-07"},
      {Value(0.0001), "0.0001"},
      {Value(100.0), "100"},
      {Value(2.0 / 3.0), "0.666666666666667"},
      {Value(123456789012345.6), "123456789012346"},
      {Value(-0.0), "0"},
      {Value(int64_t{1234567890123456789}), "1.23456789012346E+18"},
      {Value(int64_t{999999999999999}), "999999999999999"},
      {Value(int64_t{-999999999999999}), "-999999999999999"},
      {Value(int64_t{1000000000000000}), "1E+15"},
      {Value(int64_t{-1000000000000000}), "-1E+15"},
      {Value(int64_t{1500000000000000}), "1.5E+15"},
      {Value(INT64_MIN), "-9.22337203685478E+18"},
      {Value(std::uint64_t{18446744073709551615u}), "1.84467440737096E+19"},
      {Value(std::uint8_t{200}), "200"},
      // NaN and the infinities have no JSON form.
      {Value(nan), "null"},
      {Value(inf), "null"},
      {Value(-inf), "null"},
  });
}

// The general form at 15 digits, as the C library prints it, for any number: short and long digit
// strings, every range of exponents, floats widened to doubles, ties in the 16th digit.
TEST(JsonWrite, EveryNumberIsItsFifteenDigitGeneralForm) {
  // %.15G rounds to fifteen significant digits, drops trailing zeros and goes scientific for an
  // exponent below -4 or from 15 up. The longest result, such as -1.23456789012346E+308, has 22
  // characters, so the buffer never cuts one short.
  auto general15 = [](double v) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.15G", v);
    return std::string(buffer);
  };
  // These sit on the edges: both sides of 1e-4 and 1e15, where the form changes, and the smallest
  // and largest doubles. 999999999999999.5 is a tie that rounds up to a sixteenth digit and must
  // therefore come out as 1E+15.
  std::vector<double> samples = {0.5, 0.125, 1e-4, 9.99999999999999e-5, 1e-5, 1e15, 999999999999999.0,
                                 999999999999999.4, 999999999999999.5, 0.30000000000000004, 1.0000000000000002,
                                 123456789012345.5, 5e-324, 1.7976931348623157e308, 2.5e-5, 12.34f, 1e21f,
                                 99999999999999.99, 99999999999.9999, 0.00015, 0.00005, 1e-4 + 1e-19};
  // The fixed seed draws the same samples on each run, and a failure prints its number in
  // hexadecimal form, so the exact value can be put back in by hand.
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t bits = random();
    double any;
    // Reading random bits as a double spreads the samples over all exponents, which random
    // decimals would not. Patterns for NaN and the infinities are left out, since the encoder
    // writes null for them and printf does not.
    std::memcpy(&any, &bits, sizeof any);
    if (std::isfinite(any)) samples.push_back(any);
    const auto small = static_cast<double>(random() % 2000000) / std::pow(10.0, static_cast<double>(random() % 12));
    samples.push_back(small);
    // Going through float leaves digits behind the seventh that the plain decimal does not have,
    // as with 0.1f above.
    samples.push_back(static_cast<double>(static_cast<float>(small)));
    // Eighths are exact in binary, so here the digits end by themselves: 99999 / 8 is 12499.875.
    samples.push_back(static_cast<double>(random() % 100000) / 8.0);
    // Up to fifteen digits with a few decimals: the common case, written without the general conversion.
    samples.push_back(static_cast<double>(random() % 1'000'000'000'000'000) /
                      std::pow(10.0, static_cast<double>(random() % 6)));
  }
  for (double v : samples) {
    // Zero has no place in this comparison, because the encoder writes -0.0 as 0 while printf
    // gives -0.
    if (v == 0) continue;
    ASSERT_EQ(JsonSerializer::JsonEncode(Value(v)), general15(v)) << std::hexfloat << v;
    ASSERT_EQ(JsonSerializer::JsonEncode(Value(-v)), general15(-v)) << std::hexfloat << v;
  }
}

TEST(JsonWrite, LargeNumbersComeBackOnlyWithAPoint) {
  // 10^15 and above are written in scientific form: with a point in the mantissa the text reads back
  // as a float, without one it no longer decodes.
  const std::string withPoint = JsonSerializer::JsonEncode(Value(List{int64_t{1500000000000000}}));
  // The kind changes on the way as well: a Long goes in, and the point in 1.5E+15 makes the reader
  // return a Float.
  EXPECT_EQ(JsonSerializer::JsonDecode(withPoint), Value(List{1.5e15f}));
  EXPECT_EQ(JSON::JsonDecode(withPoint), Value(List{1.5e15f}));
  const std::string without = JsonSerializer::JsonEncode(Value(List{int64_t{1000000000000000}}));
  EXPECT_EQ(without, "[1E+15]");
  // Starts as true, so that the serializer's decoder has to clear it for the first check to pass.
  bool success = true;
  JsonSerializer::JsonDecode(without, success);
  EXPECT_FALSE(success);
  JSON::JsonDecode(without, success);
  EXPECT_FALSE(success);
}

TEST(JsonWrite, TextIsEscapedToPureAscii) {
  ExpectWritten({
      {Value(""), R"("")"},
      {Value("a\"b\\c/d"), R"("a\"b\\c/d")"},
      {Value("\b\f\n\r\t"), R"("\b\f\n\r\t")"},
      {Value(std::string("\0\x01\x1f\x7f", 4)), R"("\u0000\u0001\u001f\u007f")"},
      {Value(" ~"), R"(" ~")"},
      {Value("caf\xC3\xA9"), R"("caf\u00e9")"},
      {Value("\xE2\x82\xAC"), R"("\u20ac")"},
      {Value("\xEF\xBF\xBF"), R"("\uffff")"},
      {Value("\xF0\x9F\x98\x80!"), R"("\ud83d\ude00!")"},
  });
}

TEST(JsonWrite, AnEscapeAnywhereInAShortOrWordLongTextIsFound) {
  // Texts of every length up to two words and a bit, with one byte to escape at each place.
  const std::pair<char, const char*> escapes[] = {{'"', "\\\""}, {'\x7f', "\\u007f"}, {'\x01', "\\u0001"},
                                                  {'\xff', "\\ufffd"}};
  // With eight-byte words, 17 is two words and one byte. Lengths 8 and 16 leave no tail and the
  // others do, and the inner loop moves the escape through each word and the tail.
  for (std::size_t length = 1; length <= 17; ++length) {
    for (std::size_t at = 0; at < length; ++at) {
      for (const auto& [raw, escaped] : escapes) {
        std::string text(length, 'a');
        text[at] = raw;
        const std::string expected = "\"" + text.substr(0, at) + escaped + text.substr(at + 1) + "\"";
        ASSERT_EQ(JsonSerializer::JsonEncode(Value(text)), expected) << length << " " << at;
      }
    }
    // A text with nothing to escape must come out untouched at each length, which would expose a
    // scan that finds something that is not there.
    ASSERT_EQ(JsonSerializer::JsonEncode(Value(std::string(length, 'b'))), "\"" + std::string(length, 'b') + "\"");
  }
}

TEST(JsonWrite, EscapesFarLongerThanTheirTextStillComeOutWhole) {
  // Six bytes written for each one read, or twelve for each four.
  std::string emoji;
  for (int i = 0; i < 1000; ++i) emoji += "\xF0\x9F\x98\x80";
  const struct {
    std::string text;
    std::size_t escaped;
  } cases[] = {{std::string(3000, '\x01'), 6 * 3000}, {emoji, 12 * 1000}};
  for (const auto& c : cases) {
    const Value value = List{Table{{"k", c.text}}, c.text};
    const std::string written = JsonSerializer::JsonEncode(value);
    // The fixed 14 are two brackets, two braces, three for the quoted key, one colon, two for the
    // comma and space, and four quotes around the texts. For the controls the total is 2 * 18000 +
    // 14 = 36014.
    EXPECT_EQ(written.size(), 2 * c.escaped + 14);  // [{"k":"…"}, "…"]
    EXPECT_EQ(JsonSerializer::JsonDecode(written), value);
  }
}

TEST(JsonWrite, CompactContainers) {
  // The compact form has a space after the comma but none after the colon. Members keep insertion
  // order, so z comes before a, and keys are escaped just as texts are.
  ExpectWritten({
      {Value(Table{{"a", 1}, {"b", "x"}}), R"({"a":1, "b":"x"})"},
      {Value(List{1, 2, 3}), "[1, 2, 3]"},
      {Value(List{}), "[]"},
      {Value(Table{}), "{}"},
      {Value(Table{{"z", nullptr}, {"a", List{true, false}}, {"m", Table{{"k", Table{}}}}}),
       R"({"z":null, "a":[true, false], "m":{"k":{}}})"},
      {Value(Table{{"caf\xC3\xA9", 1}}), R"({"caf\u00e9":1})"},
  });
}

TEST(JsonWrite, TheEngineUtilityWritesNothingBetweenTokens) {
  using ZQCore::SaveData::JsonUtility;
  const Table fields{{"a", 1}, {"b", "x y"}, {"c", List{1.5f, Table{{"d", nullptr}, {"e", true}}}}, {"f", List{}}};
  // Tight drops the space after the comma too, but the one inside "x y" belongs to the text and
  // stays.
  EXPECT_EQ(ZQCore::Json::Encode(Value(fields), ZQCore::Json::Layout::Tight),
            R"({"a":1,"b":"x y","c":[1.5,{"d":null,"e":true}],"f":[]})");
  EXPECT_EQ(JsonUtility::ToJson(fields), R"({"a":1,"b":"x y","c":[1.5,{"d":null,"e":true}],"f":[]})");
  EXPECT_EQ(JsonUtility::ToJson(Table{}), "{}");
  // A number without a JSON form, at any depth.
  EXPECT_EQ(JsonUtility::ToJson(Table{{"a", List{Table{{"b", std::nanf("")}}}}}), std::nullopt);
  // JsonEncode writes null for such a number, whereas ToJson gives no text at all, so a caller has
  // to check the optional before using it.
  EXPECT_EQ(JsonUtility::ToJson(Table{{"a", std::numeric_limits<double>::infinity()}}), std::nullopt);
}

TEST(JsonWrite, IndentedTablesSortKeysAndKeepListsCompact) {
  const Value value = Table{
      {"b", 1},
      {"a", Table{{"y", List{Table{{"q", 1}, {"p", 2}}, 3}}, {"x", Table{}}}},
      {"B", "text"},
  };
  // Uppercase sorts first, B before a. Each level adds three spaces, and an empty table still gets
  // a blank line between its braces. A list goes back to the compact form for everything within
  // it, so there q stays in front of p.
  EXPECT_EQ(JsonSerializer::JsonEncode(value, true),
            "{\n"
            "   \"B\": \"text\",\n"
            "   \"a\": {\n"
            "      \"x\": {\n"
            "\n"
            "      },\n"
            "      \"y\": [{\"q\":1, \"p\":2}, 3]\n"
            "   },\n"
            "   \"b\": 1\n"
            "}");
  EXPECT_EQ(JsonSerializer::JsonEncode(Value(Table{}), true), "{\n\n}");
  // With a list at the root the whole document is compact, so asking for indentation changes
  // nothing and b is not sorted behind a.
  EXPECT_EQ(JsonSerializer::JsonEncode(Value(List{Table{{"b", 1}, {"a", 2}}}), true), R"([{"b":1, "a":2}])");
  EXPECT_EQ(JsonSerializer::JsonEncode(Value(7), true), "7");
}

TEST(JsonWrite, IndentedKeysSortByUtf16CodeUnits) {
  // U+FF5E sorts after U+1F600 in UTF-16 (its surrogates start at D83D), before it by code point.
  const Value value = Table{{"\xEF\xBD\x9E", 1}, {"\xF0\x9F\x98\x80", 2}, {"aa", 3}, {"a", 4}, {"Z", 5}};
  EXPECT_EQ(JsonSerializer::JsonEncode(value, true),
            "{\n"
            "   \"Z\": 5,\n"
            "   \"a\": 4,\n"
            "   \"aa\": 3,\n"
            "   \"\\ud83d\\ude00\": 2,\n"
            "   \"\\uff5e\": 1\n"
            "}");
}

// A deterministic document of every kind that reads back as itself: integers typed as the reader
// types them, floats with a fraction, no 64-bit floats (the reader has none).
Value MixedDocument(std::mt19937& random, int depth) {
  // The words serve as texts and as the start of keys, so escapes and multi-byte characters are
  // tried in both places.
  const char* words[] = {"alpha", "caf\xC3\xA9", "quote\"back\\slash", "line\nbreak\ttab", "\xF0\x9F\x98\x80",
                         "\xE2\x82\xAC 5", "", "slash/", "ctrl\x01\x1f", "\xEF\xBF\xBD"};
  auto scalar = [&]() -> Value {
    switch (random() % 7) {
      // Lies between -1000000000 and 999999999, so the reader types it as Int again.
      case 0: return Value(static_cast<int32_t>(random() % 2'000'000'000) - 1'000'000'000);
      // Too large for 32 bits, so it reads back as Long, yet only twelve digits long, so it is
      // written in full and not in scientific form.
      case 1: return Value(static_cast<int64_t>(100'000'000'000 + random()));
      // The quarter guarantees a point in the text, and up to 99999.25 a float holds the sum
      // exactly.
      case 2: return Value(static_cast<float>(random() % 100000) + 0.25f);
      case 3: return Value(words[random() % std::size(words)]);
      case 4: return Value(random() % 2 == 0);
      case 5: return Value();
      // Adding 0.001 rules out zero, which would be written without a point and come back as an
      // Int. Fifteen digits are more than the nine a float needs to return unchanged.
      default: return Value(static_cast<float>(random() % 1000) / 1024.0f + 1e-3f);
    }
  };
  // Ends the recursion: at depth 0 there are only scalars, and above it about one child in three
  // goes a level deeper.
  if (depth == 0) return scalar();
  if (random() % 2 == 0) {
    List list;
    const int count = static_cast<int>(random() % 12);
    for (int i = 0; i < count; ++i) list.push_back(random() % 3 == 0 ? MixedDocument(random, depth - 1) : scalar());
    return list;
  }
  Table table;
  const int count = static_cast<int>(random() % 40);
  for (int i = 0; i < count; ++i) {
    // The appended number makes each key unique, so Set never replaces and the table ends up with
    // count members.
    table.Set(std::string(words[random() % std::size(words)]) + std::to_string(i),
              random() % 3 == 0 ? MixedDocument(random, depth - 1) : scalar());
  }
  return table;
}

TEST(JsonWrite, LargeMixedDocumentRoundTrips) {
  std::mt19937 random(1113);
  Table root;
  for (int i = 0; i < 60; ++i) root.Set("section" + std::to_string(i), MixedDocument(random, 3));
  const Value document(std::move(root));

  const std::string compact = JsonSerializer::JsonEncode(document);
  // Guards the test itself: a round trip of a nearly empty document would prove little.
  ASSERT_GT(compact.size(), 50'000u);
  for (char c : compact) ASSERT_TRUE(c >= 0x20 && c <= 0x7E) << "output is printable ASCII";
  bool success = false;
  const Value fromSerializer = JsonSerializer::JsonDecode(compact, success);
  ASSERT_TRUE(success);
  EXPECT_EQ(fromSerializer, document);
  // Equality of tables ignores member order, so only encoding again and comparing the text shows
  // that the order was kept.
  EXPECT_EQ(JsonSerializer::JsonEncode(fromSerializer), compact) << "member order survives";
  EXPECT_EQ(JSON::JsonDecode(compact), document);

  // Indenting sorts the keys, so here the values are compared and not the text.
  const Value fromIndented = JsonSerializer::JsonDecode(JsonSerializer::JsonEncode(document, true), success);
  ASSERT_TRUE(success);
  EXPECT_EQ(fromIndented, document);
}

// The output is sized from a few members of each container: a list whose first members are far larger
// than the rest must still be written whole, without asking for room scaled up from them.
TEST(JsonWrite, ALopsidedListIsWrittenWhole) {
  // Three texts of 100000 characters stand before 300000 single digits. Sizing all 300003 members
  // like the first three would ask for about 30 GB for a result of little more than one megabyte.
  List list(3, Value(std::string(100'000, 'x')));
  for (int i = 0; i < 300'000; ++i) list.emplace_back(i % 10);
  const Value document(std::move(list));
  for (bool indented : {false, true}) {
    const std::string text = JsonSerializer::JsonEncode(document, indented);
    EXPECT_EQ(JSON::JsonDecode(text), document);
  }
}

// A record as the engine's utility writes and reads it.
struct Inner {
  int32_t count = 0;
  // Self can be const or not, so this one list of fields can serve writing as well as reading. A
  // field that is not visited here takes no part in either.
  template <class Self, class Visit>
  static void Fields(Self& self, Visit&& visit) {
    visit("count", self.count);
  }
};
struct Record {
  int32_t i = 1;
  int64_t l = 0;
  float f = 0;
  double d = 0;
  bool b = false;
  std::string s;
  // An empty optional is written as "", just like an empty s, so the text does not tell the two
  // apart.
  std::optional<std::string> o;
  Inner inner;
  // The order of the calls is the order of the members in the output, so moving a line changes the
  // written text.
  template <class Self, class Visit>
  static void Fields(Self& self, Visit&& visit) {
    visit("i", self.i);
    visit("l", self.l);
    visit("f", self.f);
    visit("d", self.d);
    visit("b", self.b);
    visit("s", self.s);
    visit("o", self.o);
    visit("inner", self.inner);
  }
};

TEST(JsonWrite, RecordFloatsAreTheShortestRoundTripWithAPoint) {
  using ZQCore::SaveData::JsonUtility;
  // The digits are the fewest that read back to the same number in its own width: 0.1f is plain
  // 0.1 here, and 123456789.0f, which a float cannot hold exactly, becomes 123456790.0. A whole
  // mantissa gets .0, also before an exponent, as in 1.0E-05. An Int stays without a point.
  const std::vector<std::pair<Value, const char*>> cases = {
      {Value(2.0f), "2.0"},        {Value(0.1f), "0.1"},          {Value(0.00001), "1.0E-05"},
      {Value(0.0001f), "0.0001"},  {Value(-0.5f), "-0.5"},        {Value(1e20f), "1.0E+20"},
      {Value(1.25e-7), "1.25E-07"}, {Value(0.0), "0.0"},          {Value(123456789.0f), "123456790.0"},
      {Value(0.1), "0.1"},         {Value(1e15), "1.0E+15"},       {Value(7), "7"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(JsonUtility::ToJson(Table{{"v", value}}), std::string(R"({"v":)") + text + "}") << text;
  }

  Record record;
  record.f = 2;
  record.o = std::nullopt;
  record.inner.count = 3;
  EXPECT_EQ(JsonUtility::ToJson(record),
            R"({"i":1,"l":0,"f":2.0,"d":0.0,"b":false,"s":"","o":"","inner":{"count":3}})");
}

TEST(JsonWrite, RecordFieldsReadNumbersAndTextsHoldingThemAndKeepTheirValueOtherwise) {
  using ZQCore::SaveData::JsonUtility;
  Record record;
  // Set away from its default, so that the check below can tell a kept value from one reset to 0.
  record.d = 9;
  // A numeric field takes a text that holds a number, so "3" becomes 3. "x" is no number, "true"
  // in quotes is no Bool and 5 is no text, so d, b and s keep what they had. The read still
  // succeeds, because a field that does not fit is no failure.
  ASSERT_TRUE(JsonUtility::FromJson(
      R"({"i": "3", "l": "1700000000000", "f": "0.5", "d": "x", "b": "true", "s": 5, "o": "t", "inner": {"count": "4"}})",
      record));
  EXPECT_EQ(record.i, 3);
  EXPECT_EQ(record.l, 1700000000000);
  EXPECT_EQ(record.f, 0.5f);
  EXPECT_EQ(record.d, 9.0);
  EXPECT_FALSE(record.b);
  EXPECT_EQ(record.s, "");
  EXPECT_EQ(record.o, "t");
  EXPECT_EQ(record.inner.count, 4);
  // The record is used again, so values from the first read are still in it: inner gets a number
  // instead of an object, and its count stays 4. 2.0 passes as an integer because nothing follows
  // the point but zero.
  ASSERT_TRUE(JsonUtility::FromJson(R"({"i": 2.0, "f": 3, "d": 0.25, "b": true, "s": "x", "inner": 1})", record));
  EXPECT_EQ(record.i, 2);
  EXPECT_EQ(record.f, 3.0f);
  EXPECT_EQ(record.d, 0.25);
  EXPECT_TRUE(record.b);
  EXPECT_EQ(record.s, "x");
  EXPECT_EQ(record.inner.count, 4);
  // A fraction or a value out of range is no integer.
  ASSERT_TRUE(JsonUtility::FromJson(R"({"i": 2.5, "l": "x"})", record));
  EXPECT_EQ(record.i, 2);
  // 3000000000 is above 2147483647, the largest value i can hold, so the 2 from before stays.
  ASSERT_TRUE(JsonUtility::FromJson(R"({"i": 3000000000})", record));
  EXPECT_EQ(record.i, 2);
  // The root must be an object. A list there fails the whole read, unlike a single field of the
  // wrong kind.
  EXPECT_FALSE(JsonUtility::FromJson("[1]", record));
}

}  // namespace
