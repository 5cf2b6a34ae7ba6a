// The server object model: conversions, reading, merging, writing, Clone, the partial
// read and the replacement rule, on the small record classes of TestRecords.h.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "common/TestWorld.h"
#include "core/JsonPrinting.h"
#include "server/ObjectMapping.h"
#include "server/Request.h"
#include "server/ServerObjectFactory.h"
#include "server/TestRecords.h"

using ZQCore::Json::Kind;
using ZQCore::Json::List;
using ZQCore::Json::Table;
using ZQCore::Json::Value;
using ZQServer::Server::FieldKind;
using ZQServer::Server::ServerObjectMappings;
using namespace ServerTest;

namespace {

// A new world for each test matters most to the tests that ask whether a class has a mapping table
// yet, as tables built by an earlier test would change the answer.
class ObjectModel : public ::testing::Test {
 protected:
  Engine::Testing::World world;
};

template <class T>
std::type_index Type() {
  return std::type_index(typeid(T));
}

// ---- Conversions ----

// One value read into a field that holds `before`.
template <typename T>
struct Case {
  // The name is what a failure message shows. A row whose expected value equals the value the
  // field held before states that the conversion must be refused.
  const char* name;
  Value value;
  T expected;
};

// Puts `before` into the chosen member, reads a table with just that key, and answers what the
// member holds afterwards. A refused value therefore shows as `before`, which the caller must
// choose to differ from any real result.
template <typename T>
T ReadInto(T Scalars::*field, T before, const char* key, const Value& value) {
  Scalars record;
  record.*field = before;
  Table table;
  table.Set(key, value);
  record.ParseResponse(table, true);
  return record.*field;
}

TEST_F(ObjectModel, Int32FieldConversions) {
  const std::int32_t kept = 99;
  // Floats are rounded to the nearest integer, with halves going to the even one: 2.5 gives 2, 3.5
  // gives 4 and -2.5 gives -2. Values out of range are refused and not cut down: 1 << 40 would
  // become 0 if its low 32 bits were taken, but the field must stay at 99. Text may have a sign
  // and outer white space, but a decimal point makes it unreadable.
  const Case<std::int32_t> cases[] = {
      {"int", Value(7), 7},
      {"long that fits", Value(std::int64_t{-5}), -5},
      {"long too large", Value(std::int64_t{1} << 40), kept},
      {"float 2.5 to even", Value(2.5f), 2},
      {"float 3.5 to even", Value(3.5f), 4},
      {"float -2.5 to even", Value(-2.5f), -2},
      {"float -3.5 to even", Value(-3.5f), -4},
      {"float 0.5 to even", Value(0.5f), 0},
      {"float 1.5 to even", Value(1.5f), 2},
      {"float 2.4", Value(2.4f), 2},
      {"float 2.6", Value(2.6f), 3},
      {"float -2.6", Value(-2.6f), -3},
      {"float too large", Value(3e9f), kept},
      {"float nan", Value(std::numeric_limits<float>::quiet_NaN()), kept},
      {"text", Value("12"), 12},
      {"text with sign and white space", Value(" \t-7\n"), -7},
      {"text with plus", Value("+3"), 3},
      {"text minimum", Value("-2147483648"), std::numeric_limits<std::int32_t>::min()},
      {"text too large", Value("2147483648"), kept},
      {"text with a point", Value("1.5"), kept},
      {"text not a number", Value("abc"), kept},
      {"empty text", Value(""), kept},
      {"sign only", Value("-"), kept},
      {"inner white space", Value("1 2"), kept},
      {"true", Value(true), kept},
      {"table", Value(Table{{"a", 1}}), kept},
      {"list", Value(List{1}), kept},
      {"null", Value(), kept},
      {"64-bit float takes no part", Value(2.0), kept},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadInto(&Scalars::i32, kept, "i32", c.value), c.expected);
  }
}

TEST_F(ObjectModel, Int64FieldConversions) {
  const std::int64_t kept = 99;
  // The smallest int is spelled as a subtraction because the literal 2147483648 does not fit an
  // int, so negating it would give a long and test the wrong kind. The row with leading zeros has
  // more digits than any 64-bit number, yet reads as 42: the limit applies to the value and not to
  // the length of the text. For 1e18f the expected value is cast from the float, since that is not
  // exactly a power of ten.
  const Case<std::int64_t> cases[] = {
      {"int gives the same value", Value(7), 7},
      {"negative int", Value(-2147483647 - 1), -2147483648LL},
      {"long", Value(std::int64_t{1} << 40), std::int64_t{1} << 40},
      {"float 2.5 to even", Value(2.5f), 2},
      {"float -2.5 to even", Value(-2.5f), -2},
      {"float 3.5 to even", Value(3.5f), 4},
      {"large float", Value(1e18f), static_cast<std::int64_t>(1e18f)},
      {"float too large", Value(1e19f), kept},
      {"text maximum", Value("9223372036854775807"), std::numeric_limits<std::int64_t>::max()},
      {"text minimum", Value("-9223372036854775808"), std::numeric_limits<std::int64_t>::min()},
      {"text too large", Value("9223372036854775808"), kept},
      {"text far too large", Value("123456789012345678901234567890"), kept},
      {"text with leading zeros", Value("000000000000000000000042"), 42},
      {"text", Value(" 12 "), 12},
      {"text not a number", Value("12a"), kept},
      {"bool", Value(false), kept},
      {"64-bit float takes no part", Value(3.0), kept},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadInto(&Scalars::i64, kept, "i64", c.value), c.expected);
  }
}

TEST_F(ObjectModel, FloatFieldConversions) {
  const float kept = 99;
  // 16777217 is 2^24 + 1 and lies halfway between two floats; the even neighbour, 16777216, is the
  // result. The two ends of the range differ: text that is too small, such as 1e-50, is accepted
  // as 0, while 1e50 is refused and does not become infinity. A comma is no decimal point,
  // whatever the locale.
  const Case<float> cases[] = {
      {"float", Value(1.25f), 1.25f},
      {"int", Value(3), 3.0f},
      {"int to nearest float", Value(16777217), 16777216.0f},
      {"long to nearest float", Value(std::int64_t{1} << 40), 1099511627776.0f},
      {"text", Value("1.5"), 1.5f},
      {"text with exponent and white space", Value(" 2.5e1 "), 25.0f},
      {"text with sign and no leading digit", Value("-.5"), -0.5f},
      {"text integer", Value("+7"), 7.0f},
      {"text too small", Value("1e-50"), 0.0f},
      {"text too large", Value("1e50"), kept},
      {"text with a comma", Value("1,5"), kept},
      {"text not a number", Value("abc"), kept},
      {"text infinity", Value("Infinity"), kept},
      {"text point only", Value("."), kept},
      {"text exponent without digits", Value("1e"), kept},
      {"bool", Value(true), kept},
      {"64-bit float takes no part", Value(2.5), kept},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadInto(&Scalars::f32, kept, "f32", c.value), c.expected);
  }
}

TEST_F(ObjectModel, TextFieldConversionsUseTheInvariantFormatAndTheJsonWritersFloats) {
  const std::string kept = "old";
  // A float is widened to double and written with up to 15 significant digits, so 0.1f becomes
  // "0.100000001490116" and not "0.1". Very large and very small values change to the E form. An
  // empty text is a real value and replaces the old one, unlike a bool or a list, which leaves
  // "old" in place.
  const Case<std::string> cases[] = {
      {"text", Value("x"), "x"},
      {"empty text", Value(""), ""},
      {"int", Value(7), "7"},
      {"negative int", Value(-12), "-12"},
      {"long in full", Value(std::int64_t{1234567890123456789}), "1234567890123456789"},
      {"float", Value(1.5f), "1.5"},
      {"float below one", Value(0.5f), "0.5"},
      {"float as the writer widens it", Value(0.1f), "0.100000001490116"},
      {"large float in E form", Value(1e20f), "1.00000002004088E+20"},
      {"small float in E form", Value(0.00001f), "9.99999974737875E-06"},
      {"float of a power of two", Value(1048576.0f), "1048576"},
      {"integral float", Value(3.0f), "3"},
      {"negative float", Value(-2.25f), "-2.25"},
      {"bool", Value(true), kept},
      {"table", Value(Table{}), kept},
      {"list", Value(List{}), kept},
      {"64-bit float takes no part", Value(2.5), kept},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadInto(&Scalars::text, kept, "text", c.value), c.expected);
  }
  // Floats as text are exactly the JSON writer's text of the number.
  for (float f : {0.3f, 123.456f, -7.75e-8f, 3.4e38f}) {
    EXPECT_EQ(ReadInto(&Scalars::text, kept, "text", Value(f)), JSON::JsonEncode(Value(f)));
  }
}

TEST_F(ObjectModel, BoolDoubleAndRawTableFieldsTakeTheirExactKinds) {
  // The field starts as true, so the rows with 0 and "false" prove that neither is taken for a
  // bool: the value has to be a JSON bool to change the field.
  const Case<bool> bools[] = {
      {"false", Value(false), false},
      {"number", Value(0), true},
      {"text", Value("false"), true},
  };
  for (const auto& c : bools) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadInto(&Scalars::flag, true, "flag", c.value), c.expected);
  }
  // A double field also accepts ints, longs, floats and numeric text; a bool is refused and leaves
  // 99. The float row expects the widened 0.1f, which is a different number from the double 0.1.
  const Case<double> doubles[] = {
      {"double", Value(2.25), 2.25},
      {"int", Value(3), 3.0},
      {"long", Value(std::int64_t{1} << 53), 9007199254740992.0},
      {"float", Value(0.1f), static_cast<double>(0.1f)},
      {"text", Value("2.5"), 2.5},
      {"bool", Value(true), 99.0},
  };
  for (const auto& c : doubles) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReadInto(&Scalars::f64, 99.0, "f64", c.value), c.expected);
  }
  const Table raw = Data(R"({"a": [1, {"b": null}], "c": "d"})");
  // A raw table is taken over whole, with its inner null. In the two lines after this one, a list
  // leaves the earlier table in place, and the text "{}" is not parsed into a table.
  EXPECT_EQ(ReadInto(&Scalars::raw, RawTable(), "raw", Value(raw)), RawTable(raw));
  EXPECT_EQ(ReadInto(&Scalars::raw, RawTable(Table{{"x", 1}}), "raw", Value(List{})), RawTable(Table{{"x", 1}}));
  EXPECT_EQ(ReadInto(&Scalars::raw, RawTable(), "raw", Value("{}")), RawTable());
}

// Double is left out of the numbers, which matches the refused 64-bit floats in the conversion
// tests.
TEST_F(ObjectModel, IsNumberAndGetValue) {
  EXPECT_TRUE(ServerObjectBase::IsNumber(Kind::Int));
  EXPECT_TRUE(ServerObjectBase::IsNumber(Kind::Long));
  EXPECT_TRUE(ServerObjectBase::IsNumber(Kind::Float));
  EXPECT_FALSE(ServerObjectBase::IsNumber(Kind::Double));
  EXPECT_FALSE(ServerObjectBase::IsNumber(Kind::Text));
  EXPECT_FALSE(ServerObjectBase::IsNumber(Kind::Bool));

  const Table table = Data(R"({"i": 5, "t": "x", "n": null})");
  std::int32_t i = 1;
  // GetValue reports whether it wrote. When the key is missing, the value is null or the kind
  // differs, it returns false and leaves the variable alone; unlike field reading it does not
  // convert, so the int 5 is not read into an int64_t.
  EXPECT_TRUE(ServerObjectBase::GetValue(i, "i", table));
  EXPECT_EQ(i, 5);
  std::int64_t l = 1;
  EXPECT_FALSE(ServerObjectBase::GetValue(l, "i", table));  // exact kind only
  EXPECT_EQ(l, 1);
  std::string t = "keep";
  EXPECT_FALSE(ServerObjectBase::GetValue(t, "n", table));
  EXPECT_FALSE(ServerObjectBase::GetValue(t, "missing", table));
  EXPECT_EQ(t, "keep");
  EXPECT_TRUE(ServerObjectBase::GetValue(t, "t", table));
  EXPECT_EQ(t, "x");
}

TEST_F(ObjectModel, MissingAndNullKeysLeaveFieldsUnchanged) {
  Scalars record;
  record.text = "t";
  record.i32 = 4;
  record.flag = true;
  // An explicit null counts as a missing key, and a key without a mapping is passed over. The
  // record is still marked as populated, because that says the data was read and not that it
  // contained anything.
  record.ParseResponse(Data(R"({"text": null, "unknown": 5})"), true);
  EXPECT_EQ(record.text, "t");
  EXPECT_EQ(record.i32, 4);
  EXPECT_TRUE(record.flag);
  EXPECT_TRUE(record.IsPopulated());
}

// ---- Records, arrays and dictionaries ----

TEST_F(ObjectModel, NestedRecordIsCreatedOrMergedAndNonTablesReadAsEmpty) {
  Containers record;
  record.ParseResponse(Data(R"({"item": {"name": "a", "count": 2}})"), true);
  ASSERT_TRUE(record.item);
  // Holding the pointer lets the later steps tell a merge, which keeps this object, from a
  // replacement, which would put a new one in the field.
  const std::shared_ptr<Item> first = record.item;
  EXPECT_EQ(first->name, "a");
  EXPECT_EQ(first->count, 2);
  EXPECT_TRUE(first->IsPopulated());
  ASSERT_NE(first->ResponseData(), nullptr);
  // The nested record's data is its own part of the reply and not the whole outer table.
  EXPECT_EQ(*first->ResponseData(), Data(R"({"name": "a", "count": 2})"));

  // New data merges into the record already there: absent keys keep their values.
  record.ParseResponse(Data(R"({"item": {"count": 3}})"), true);
  EXPECT_EQ(record.item, first);
  EXPECT_EQ(first->name, "a");
  EXPECT_EQ(first->count, 3);

  // A value that is no table: the existing record stays unchanged.
  record.ParseResponse(Data(R"({"item": "text"})"), true);
  EXPECT_EQ(record.item, first);
  EXPECT_EQ(first->name, "a");
  EXPECT_EQ(first->count, 3);

  // ... and an empty field receives a new record with all defaults.
  Containers empty;
  // The outcome depends on what the field held: the same "text" value changed nothing above, but
  // here it creates a record with defaults that counts as populated. A null, in the step after
  // this, creates nothing.
  empty.ParseResponse(Data(R"({"item": "text"})"), true);
  ASSERT_TRUE(empty.item);
  EXPECT_EQ(empty.item->name, "");
  EXPECT_EQ(empty.item->count, 0);
  EXPECT_TRUE(empty.item->IsPopulated());

  // A null value leaves an empty field empty.
  Containers none;
  none.ParseResponse(Data(R"({"item": null})"), true);
  EXPECT_FALSE(none.item);
}

TEST_F(ObjectModel, ArraysAreReplacedOnlyByNonEmptyListsUnlessEmptyArraysAreAsked) {
  Containers record;
  record.ParseResponse(Data(R"({"numbers": [1, "2", 2.5, null, true, 4], "texts": ["a", 7, null, 1.5]})"), true);
  ASSERT_TRUE(record.numbers);
  // Every element keeps its position. "2" is converted, 2.5 is rounded to 2, and the null and the
  // bool, which cannot be converted, leave the default 0 in their slots.
  EXPECT_EQ(*record.numbers, (std::vector<std::int32_t>{1, 2, 2, 0, 0, 4}));
  ASSERT_TRUE(record.texts);
  EXPECT_EQ(*record.texts, (std::vector<std::string>{"a", "7", "", "1.5"}));

  // An empty list, or a value that is no list, keeps the old array.
  record.ParseResponse(Data(R"({"numbers": [], "texts": "x"})"), true);
  EXPECT_EQ(*record.numbers, (std::vector<std::int32_t>{1, 2, 2, 0, 0, 4}));
  EXPECT_EQ(record.texts->size(), 4u);

  // With initEmptyArrays an empty list gives an empty array.
  record.ParseResponseInternal(std::make_shared<const Table>(Data(R"({"numbers": []})")), true);
  ASSERT_TRUE(record.numbers);
  EXPECT_TRUE(record.numbers->empty());

  Containers bools;
  bools.ParseResponse(Data(R"({"flags": [true, false, 1, null, true]})"), true);
  ASSERT_TRUE(bools.flags);
  // Inside a bool array the number 1 is not taken as true; like the null, it leaves false.
  EXPECT_EQ(*bools.flags, (std::vector<bool>{true, false, false, false, true}));
}

TEST_F(ObjectModel, RecordsInArraysAreNeverReusedAndNonTablesLeaveEmptySlots) {
  Containers record;
  // The null and the 5 leave empty slots, so code that walks such an array must check each
  // pointer; dropping them would move "b" from index 3 to index 1.
  const Table data = Data(R"({"items": [{"name": "a"}, null, 5, {"name": "b", "count": 1}]})");
  record.ParseResponse(data, true);
  ASSERT_TRUE(record.items);
  ASSERT_EQ(record.items->size(), 4u);
  const auto& items = *record.items;
  ASSERT_TRUE(items[0]);
  EXPECT_EQ(items[0]->name, "a");
  EXPECT_TRUE(items[0]->IsPopulated());
  EXPECT_FALSE(items[1]);
  EXPECT_FALSE(items[2]);
  ASSERT_TRUE(items[3]);
  EXPECT_EQ(items[3]->count, 1);

  // Keeping the old record alive also stops a new one from being placed at the same address, so
  // the comparison of pointers below is meaningful.
  const std::shared_ptr<Item> before = items[0];
  record.ParseResponse(data, true);
  ASSERT_TRUE((*record.items)[0]);
  EXPECT_NE((*record.items)[0], before);
  EXPECT_EQ(before->name, "a");
}

TEST_F(ObjectModel, ArraysOfArrays) {
  Containers record;
  record.ParseResponse(Data(R"({"grid": [[1, 2], [], "x", [3.5]]})"), true);
  ASSERT_TRUE(record.grid);
  const auto& grid = *record.grid;
  ASSERT_EQ(grid.size(), 4u);
  // An absent inner array never equals a vector, so this comparison checks presence and content
  // together. The 3.5 in the last list is rounded to the even 4.
  EXPECT_EQ(grid[0], (std::vector<std::int32_t>{1, 2}));
  EXPECT_FALSE(grid[1]);  // an empty inner list leaves the slot empty
  EXPECT_FALSE(grid[2]);
  EXPECT_EQ(grid[3], (std::vector<std::int32_t>{4}));

  Containers init;
  // The request for empty arrays reaches the inner level too: the first slot now holds an empty
  // array where the reading above left an absent one.
  init.ParseResponseInternal(std::make_shared<const Table>(Data(R"({"grid": [[], [1]]})")), true);
  ASSERT_TRUE(init.grid);
  ASSERT_TRUE((*init.grid)[0]);
  EXPECT_TRUE((*init.grid)[0]->empty());
  EXPECT_EQ((*init.grid)[1], (std::vector<std::int32_t>{1}));
}

TEST_F(ObjectModel, DictionariesMergeAndReadingTwiceGivesTheSameDictionary) {
  Containers record;
  record.ParseResponse(Data(R"({"counts": {"gold": 5, "gems": "7", "bad": "x", "none": null, "half": 2.5},
                                "by_name": {"a": {"name": "A", "count": 1}, "skip": 3}})"),
                       true);
  // A dictionary drops what it cannot convert: "bad" and "none" get no entry, whereas an array
  // would have kept a default in their place. "7" is read as 7 and 2.5 is rounded to 2.
  EXPECT_EQ(record.counts, (Dictionary<std::int32_t>{{"gold", 5}, {"gems", 7}, {"half", 2}}));
  ASSERT_EQ(record.byName.size(), 1u);
  const std::shared_ptr<Item> a = *record.byName.Find("a");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->name, "A");
  EXPECT_TRUE(a->IsPopulated());

  // The second data names some entries again and adds others; the rest stay, records are reused.
  record.ParseResponse(Data(R"({"counts": {"gold": 6, "coins": 1}, "by_name": {"a": {"count": 2}, "b": {}}})"), true);
  EXPECT_EQ(record.counts, (Dictionary<std::int32_t>{{"gold", 6}, {"gems", 7}, {"half", 2}, {"coins", 1}}));
  EXPECT_EQ(*record.byName.Find("a"), a);
  EXPECT_EQ(a->name, "A");
  EXPECT_EQ(a->count, 2);
  ASSERT_TRUE(record.byName.Find("b"));

  // The same data twice: the same dictionary, no error.
  const Table same = Data(R"({"counts": {"x": 1}})");
  Containers twice;
  twice.ParseResponse(same, true);
  twice.ParseResponse(same, true);
  EXPECT_EQ(twice.counts, (Dictionary<std::int32_t>{{"x", 1}}));

  // A value that is no table adds nothing; insertion order is kept.
  record.ParseResponse(Data(R"({"counts": [1, 2]})"), true);
  std::vector<std::string> keys;
  for (const auto& [key, value] : record.counts) keys.push_back(key);
  // Setting "gold" again changed its value but not its place; "coins", which arrived with the
  // second reply, stands last.
  EXPECT_EQ(keys, (std::vector<std::string>{"gold", "gems", "half", "coins"}));
}

TEST_F(ObjectModel, DictionariesOfDictionariesAndOfArrays) {
  Containers record;
  record.ParseResponse(Data(R"({"nested": {"en": {"hi": "hello", "n": 1}}, "lists": {"a": [1, 2], "e": [], "x": 5, "z": null}})"),
                       true);
  ASSERT_TRUE(record.nested.Find("en"));
  // The inner values follow the rules for text fields, so the number 1 becomes "1".
  EXPECT_EQ(*record.nested.Find("en"), (Dictionary<std::string>{{"hi", "hello"}, {"n", "1"}}));
  ASSERT_TRUE(record.lists.Find("a"));
  EXPECT_EQ(*record.lists.Find("a"), (std::vector<std::int32_t>{1, 2}));
  // Inside a dictionary an empty list gives an empty array, and so does a value that is no list.
  ASSERT_TRUE(record.lists.Find("e"));
  ASSERT_TRUE(*record.lists.Find("e"));
  EXPECT_TRUE((*record.lists.Find("e"))->empty());
  ASSERT_TRUE(record.lists.Find("x"));
  EXPECT_TRUE((*record.lists.Find("x"))->empty());
  // A null value makes no entry at all, in contrast to "x", whose 5 gave an empty array.
  EXPECT_EQ(record.lists.Find("z"), nullptr);

  // Inner dictionaries merge; arrays are replaced.
  record.ParseResponse(Data(R"({"nested": {"en": {"bye": "bye"}, "fr": {"hi": "salut"}}, "lists": {"a": [3]}})"), true);
  // Merging works per inner key: "bye" is added to "en" and the two older entries stay. The list
  // "a" becomes just [3] and is not extended.
  EXPECT_EQ(*record.nested.Find("en"), (Dictionary<std::string>{{"hi", "hello"}, {"n", "1"}, {"bye", "bye"}}));
  EXPECT_EQ(*record.nested.Find("fr"), (Dictionary<std::string>{{"hi", "salut"}}));
  EXPECT_EQ(*record.lists.Find("a"), (std::vector<std::int32_t>{3}));
}

// ---- Writing ----

TEST_F(ObjectModel, WritingAllFieldsOfAnEmptyRecord) {
  // No data was ever given to this record, so what is written comes from the field defaults alone.
  Containers record;
  const Table written = record.GenerateHashTable(false);
  // In declaration order: an absent record is an empty table, an absent array null, a dictionary a
  // table, an empty text null.
  std::vector<std::string> keys;
  for (const auto& entry : written) keys.push_back(entry.first);
  EXPECT_EQ(keys, (std::vector<std::string>{"item", "numbers", "texts", "flags", "items", "grid", "counts", "by_name",
                                            "nested", "lists", "label"}));
  EXPECT_EQ(written, (Table{{"item", Table{}},
                            {"numbers", nullptr},
                            {"texts", nullptr},
                            {"flags", nullptr},
                            {"items", nullptr},
                            {"grid", nullptr},
                            {"counts", Table{}},
                            {"by_name", Table{}},
                            {"nested", Table{}},
                            {"lists", Table{}},
                            {"label", nullptr}}));

  Scalars scalars;
  EXPECT_EQ(scalars.GenerateHashTable(false), (Table{{"text", nullptr},
                                                     {"flag", false},
                                                     {"i32", 0},
                                                     {"i64", std::int64_t{0}},
                                                     {"f32", 0.0f},
                                                     {"f64", 0.0},
                                                     {"raw", nullptr}}));
  // A zero must still be written with the kind of its field: the 64-bit integer as Long and the
  // 32-bit float as Float.
  const Table written2 = scalars.GenerateHashTable(false);
  EXPECT_EQ(written2.Find("i64")->kind(), Kind::Long);
  EXPECT_EQ(written2.Find("f32")->kind(), Kind::Float);
}

TEST_F(ObjectModel, WritingFilledFieldsUnchanged) {
  Scalars scalars;
  scalars.ParseResponse(Data(R"({"text": "t", "flag": true, "i32": 5, "i64": 12345678901, "f32": 1.5, "raw": {"k": [1]}})"),
                        true);
  scalars.f64 = 0.25;
  EXPECT_EQ(scalars.GenerateHashTable(false), (Table{{"text", "t"},
                                                     {"flag", true},
                                                     {"i32", 5},
                                                     {"i64", std::int64_t{12345678901}},
                                                     {"f32", 1.5f},
                                                     {"f64", 0.25},
                                                     {"raw", Table{{"k", List{1}}}}}));

  Containers record;
  // The data leaves out "flags" and includes an empty text in a list, a null among the records and
  // an empty inner list, so that each kind of gap passes through reading and writing.
  const Table data = Data(R"({"item": {"name": "n", "count": 1}, "numbers": [1, 2], "texts": ["", "a"],
      "items": [{"name": "x"}, null], "grid": [[1], [], [2, 3]], "counts": {"a": 1},
      "by_name": {"k": {"name": "y", "count": 2}}, "nested": {"d": {"e": "f"}}, "lists": {"l": [4]}, "label": "L"})");
  record.ParseResponse(data, true);
  const Table written = record.GenerateHashTable(false);
  // The null record comes back as null. The empty inner list does too, since reading left its slot
  // absent. The first record gains "count": 0, because a full write includes defaults. An empty
  // text inside a list stays "", although an empty text field is written as null.
  EXPECT_EQ(written, (Table{{"item", Table{{"name", "n"}, {"count", 1}}},
                            {"numbers", List{1, 2}},
                            {"texts", List{"", "a"}},
                            {"flags", nullptr},
                            {"items", List{Table{{"name", "x"}, {"count", 0}}, nullptr}},
                            {"grid", List{List{1}, nullptr, List{2, 3}}},
                            {"counts", Table{{"a", 1}}},
                            {"by_name", Table{{"k", Table{{"name", "y"}, {"count", 2}}}}},
                            {"nested", Table{{"d", Table{{"e", "f"}}}}},
                            {"lists", Table{{"l", List{4}}}},
                            {"label", "L"}}));
  // What is written reads back to the same record.
  Containers copy;
  // The nulls in the written table are skipped on reading, so the fields keep their defaults, and
  // the second write gives the same table.
  copy.ParseResponse(written, true);
  EXPECT_EQ(copy.GenerateHashTable(false), written);

  // PopulateHashTable adds to a table that already has entries, replacing the keys it writes.
  Table target{{"label", "old"}, {"extra", 1}};
  record.PopulateHashTable(target, false);
  EXPECT_EQ(*target.Find("label"), Value("L"));
  EXPECT_EQ(*target.Find("extra"), Value(1));
}

TEST_F(ObjectModel, WritingOnlyUploadableFieldsAppliesTheFlagAtEveryDepth) {
  NoUploads none;
  none.a = "a";
  none.b = 3;
  // The fields hold values, yet nothing is written: the argument true filters by the upload flag
  // of each mapping, not by whether a field is filled.
  EXPECT_TRUE(none.GenerateHashTable(true).empty());
  EXPECT_EQ(none.GenerateHashTable(false), (Table{{"a", "a"}, {"b", 3}}));

  Containers record;
  record.ParseResponse(Data(R"({"item": {"name": "n", "count": 1}, "numbers": [1], "texts": ["t"],
      "items": [{"name": "x", "count": 5}], "by_name": {"k": {"name": "y", "count": 2}}, "label": "L"})"),
                       true);
  // The filter is applied again inside each nested record: "count" disappears from the item, from
  // the records in the array and from those in the dictionary, while "name" stays. "texts" and
  // "label" are filled but are left out at the top level.
  EXPECT_EQ(record.GenerateHashTable(true), (Table{{"item", Table{{"name", "n"}}},
                                                   {"numbers", List{1}},
                                                   {"items", List{Table{{"name", "x"}}}},
                                                   {"by_name", Table{{"k", Table{{"name", "y"}}}}}}));
  // A key without a mapping answers false, the same as a mapped key that may not be uploaded.
  EXPECT_TRUE(ServerObjectMappings::GetUploadable(Type<Containers>(), "item"));
  EXPECT_FALSE(ServerObjectMappings::GetUploadable(Type<Containers>(), "label"));
  EXPECT_FALSE(ServerObjectMappings::GetUploadable(Type<Containers>(), "missing"));
}

// ---- Clone ----

TEST_F(ObjectModel, CloneCopiesArraysEvenWhenEmptyAndKeepsWhatOtherLeavesEmpty) {
  Containers target;
  target.ParseResponse(Data(R"({"numbers": [1, 2], "texts": ["keep"], "grid": [[1]], "label": "mine",
                               "item": {"name": "n", "count": 4}, "counts": {"a": 1, "b": 2}})"),
                       true);
  Containers other;
  other.ParseResponse(Data(R"({"counts": {"b": 3, "c": 4}, "item": {"count": 9}})"), true);
  // These arrays are set by hand because ParseResponse ignores an empty list and would leave them
  // absent. The grid holds one empty and one absent inner array to show that cloning keeps the two
  // apart.
  other.numbers = std::vector<std::int32_t>{};
  other.grid = std::vector<Array<std::int32_t>>{std::vector<std::int32_t>{}, std::nullopt};

  const std::shared_ptr<Item> item = target.item;
  // Cloning follows the kind of each field: a present array replaces ours, an absent one does not,
  // an empty text is skipped, a nested record is merged and dictionaries are joined key by key.
  target.Clone(other);
  ASSERT_TRUE(target.numbers);
  EXPECT_TRUE(target.numbers->empty());  // an empty array of other is copied
  EXPECT_EQ(*target.texts, (std::vector<std::string>{"keep"}));  // an absent one leaves ours
  ASSERT_TRUE(target.grid);
  ASSERT_EQ(target.grid->size(), 2u);
  ASSERT_TRUE((*target.grid)[0]);
  EXPECT_TRUE((*target.grid)[0]->empty());
  EXPECT_FALSE((*target.grid)[1]);
  EXPECT_EQ(target.label, "mine");  // empty text in other
  EXPECT_EQ(target.item, item);     // merged into the same record
  // The other item has no name, so "n" stays, while its count of 9 replaces 4.
  EXPECT_EQ(item->name, "n");
  EXPECT_EQ(item->count, 9);
  EXPECT_EQ(target.counts, (Dictionary<std::int32_t>{{"a", 1}, {"b", 3}, {"c", 4}}));
}

TEST_F(ObjectModel, CloneOfADocumentOverwritesNumbersAndKeepsEmptyTexts) {
  Note target;
  target.ParseResponse(Data(R"({"object_id": "n1", "title": "T", "level": 3, "updated_on": 10, "tags": ["a"]})"), true);
  Note other;
  // A number has no empty state, so this 0 cannot be told from a value set on purpose, and it
  // overwrites the 3.
  other.level = 0;
  other.updatedOn = 20;
  // emplace makes the array present but empty, and a present array replaces ["a"]; without this
  // line the tags of the target would stay.
  other.tags.emplace();
  target.Clone(other);
  // The other note has no ID or title, and empty texts do not overwrite, so the target keeps its
  // identity.
  EXPECT_EQ(target.objectID, "n1");
  EXPECT_EQ(target.title, "T");
  EXPECT_EQ(target.level, 0);
  EXPECT_EQ(target.updatedOn, 20);
  ASSERT_TRUE(target.tags);
  EXPECT_TRUE(target.tags->empty());
}

// ---- Mapping tables ----

TEST_F(ObjectModel, TheFirstMappingOfAKeyWins) {
  DuplicateKey record;
  // Two fields are declared under "k". The value 5 goes to the first one, and the second
  // declaration has no effect on reading, on the key list or on writing.
  record.ParseResponse(Data(R"({"k": 5, "o": 6})"), true);
  EXPECT_EQ(record.first, 5);
  EXPECT_EQ(record.second, 0);
  EXPECT_EQ(record.other, 6);
  EXPECT_EQ(ServerObjectMappings::GetKeys(Type<DuplicateKey>()), (std::vector<std::string>{"k", "o"}));
  // Compares the stored mapping with the member pointer, which shows directly which of the two
  // fields the table refers to.
  EXPECT_TRUE(ZQServer::Server::Detail::IsField(ServerObjectMappings::GetValue(Type<DuplicateKey>(), "k"),
                                                &DuplicateKey::first));
  EXPECT_FALSE(ServerObjectMappings::GetUploadable(Type<DuplicateKey>(), "k"));
  EXPECT_EQ(record.GenerateHashTable(false), (Table{{"k", 5}, {"o", 6}}));
}

TEST_F(ObjectModel, PersistedFieldsAreKeptByTheCacheFormOnly) {
  Priced record;
  record.ParseResponse(Data(R"({"object_id": "p", "name": "n", "price": "1.99", "stock": 4,
                                "part": {"code": "c", "cost": 2.5}, "parts": [{"code": "d", "cost": 1}]})"),
                       true);
  EXPECT_EQ(record.name, "n");
  // The reply carries a price, a stock and costs, but these fields are reserved for the cache
  // form. A reply must not set them, neither here nor inside the nested records.
  EXPECT_EQ(record.price, "");
  EXPECT_EQ(record.stock, 0);
  EXPECT_EQ(record.part->cost, 0.0f);
  EXPECT_EQ((*record.parts)[0]->cost, 0.0f);
  EXPECT_EQ(ServerObjectMappings::GetKeys(Type<Priced>()),
            (std::vector<std::string>{"object_id", "object_type", "deleted_on", "created_on", "updated_on", "name",
                                      "part", "parts"}));
  // The mapping table does not know a persisted field, so anything that goes through the table,
  // like the ordinary write, leaves it out.
  EXPECT_EQ(ServerObjectMappings::GetValue(Type<Priced>(), "price"), nullptr);

  // Set by hand, as a reply cannot fill them; the checks below need values that differ from the
  // defaults to see whether they are written.
  record.price = "0.99";
  record.stock = 3;
  record.part->cost = 1.5f;
  (*record.parts)[0]->cost = 2;
  // The time fields are 64-bit, so the expected zeros are given as int64_t and not as plain ints.
  const std::int64_t zero = 0;
  Table mapped{{"object_id", "p"}, {"object_type", nullptr}, {"deleted_on", zero}, {"created_on", zero},
               {"updated_on", zero}, {"name", "n"}, {"part", Table{{"code", "c"}}},
               {"parts", List{Table{{"code", "d"}}}}};
  // Even with the persisted fields filled, the ordinary write omits them at both levels. The
  // upload form is empty, because no mapped field of this class is marked for upload.
  EXPECT_EQ(record.GenerateHashTable(false), mapped);
  EXPECT_TRUE(record.GenerateHashTable(true).empty());

  // The persisted fields follow the mapped ones, at every depth.
  const Table cached = record.GenerateCacheTable();
  std::vector<std::string> keys;
  for (const auto& [key, value] : cached) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"object_id", "object_type", "deleted_on", "created_on", "updated_on",
                                            "name", "part", "parts", "price", "stock"}));
  // The ordinary form is turned into the expected cache form by replacing the nested tables with
  // ones that also have "cost" and adding the two persisted keys.
  mapped.Set("part", Table{{"code", "c"}, {"cost", 1.5f}});
  mapped.Set("parts", List{Table{{"code", "d"}, {"cost", 2.0f}}});
  mapped.Set("price", "0.99");
  mapped.Set("stock", 3);
  EXPECT_EQ(cached, mapped);
  Priced back;
  // This reader is the counterpart of GenerateCacheTable: it accepts the price, the stock and the
  // costs that ParseResponse ignored above. Writing the result again must give the same table, so
  // nothing is lost on a trip through the cache.
  back.ParseCacheTable(std::make_shared<const Table>(cached));
  EXPECT_EQ(back.price, "0.99");
  EXPECT_EQ(back.stock, 3);
  EXPECT_EQ(back.part->cost, 1.5f);
  EXPECT_EQ((*back.parts)[0]->cost, 2.0f);
  EXPECT_EQ(back.GenerateCacheTable(), cached);
}

TEST_F(ObjectModel, TablesAreBuiltOncePerConcreteClass) {
  EXPECT_FALSE(ServerObjectMappings::HasTable(Type<Note>()));
  // Asking for the keys of a class without a table gives an empty list and does not build the
  // table, which is why the class is still free to be set up below.
  EXPECT_TRUE(ServerObjectMappings::GetKeys(Type<Note>()).empty());
  Note note;
  note.EnsureMappings();
  ASSERT_TRUE(ServerObjectMappings::HasTable(Type<Note>()));
  const std::vector<std::string> keys = ServerObjectMappings::GetKeys(Type<Note>());
  EXPECT_EQ(keys, (std::vector<std::string>{"object_id", "object_type", "deleted_on", "created_on", "updated_on",
                                            "title", "level", "tags"}));
  // False means that the table was already there; the existing one is kept.
  EXPECT_FALSE(ServerObjectMappings::CreateNewType(Type<Note>()));
  // The same table from a second record: it is not declared again.
  Note second;
  second.EnsureMappings();
  // If the second record had declared its mappings again, the size could have grown beyond the
  // eight keys.
  EXPECT_EQ(ServerObjectMappings::GetTable(Type<Note>())->size(), keys.size());

  // A subclass that does not override AddMappings inherits the declarations in a table of its own.
  EXPECT_FALSE(ServerObjectMappings::HasTable(Type<SubNote>()));
  SubNote sub;
  // Reading is enough to build the table, with no explicit EnsureMappings. It is filed under the
  // class of the object, SubNote, and not under Note, where the mappings were declared.
  sub.ParseResponse(Data(R"({"object_id": "s", "title": "sub"})"), true);
  EXPECT_EQ(sub.objectID, "s");
  EXPECT_EQ(sub.title, "sub");
  EXPECT_TRUE(ServerObjectMappings::HasTable(Type<SubNote>()));
  EXPECT_NE(ServerObjectMappings::GetTable(Type<SubNote>()), ServerObjectMappings::GetTable(Type<Note>()));
  EXPECT_EQ(ServerObjectMappings::GetKeys(Type<SubNote>()), keys);

  // AddMapping does nothing for a class without a table.
  ServerObjectMappings::AddMapping(Type<NoUploads>(), "a", nullptr, true);
  EXPECT_FALSE(ServerObjectMappings::HasTable(Type<NoUploads>()));
  EXPECT_EQ(ServerObjectMappings::GetValue(Type<NoUploads>(), "a"), nullptr);
}

TEST_F(ObjectModel, MappingsKnowTheirFieldKinds) {
  Containers record;
  // The tables must exist before the lambda below is used: GetValue answers null for a class
  // without a table, and the lambda reads through the result unchecked.
  record.EnsureMappings();
  Scalars scalars;
  scalars.EnsureMappings();
  const auto kind = [](std::type_index type, const char* key) {
    return ServerObjectMappings::GetValue(type, key)->field->Kind();
  };
  EXPECT_EQ(kind(Type<Scalars>(), "text"), FieldKind::Text);
  EXPECT_EQ(kind(Type<Scalars>(), "flag"), FieldKind::Bool);
  EXPECT_EQ(kind(Type<Scalars>(), "i32"), FieldKind::Int);
  EXPECT_EQ(kind(Type<Scalars>(), "i64"), FieldKind::Long);
  EXPECT_EQ(kind(Type<Scalars>(), "f32"), FieldKind::Float);
  EXPECT_EQ(kind(Type<Scalars>(), "f64"), FieldKind::Double);
  EXPECT_EQ(kind(Type<Scalars>(), "raw"), FieldKind::RawTable);
  EXPECT_EQ(kind(Type<Containers>(), "item"), FieldKind::Record);
  EXPECT_EQ(kind(Type<Containers>(), "grid"), FieldKind::Array);
  EXPECT_EQ(kind(Type<Containers>(), "nested"), FieldKind::Dictionary);
  // Kind is the broad category, while Type is the full C++ type of the member, here the shared
  // pointer and not the record it points to.
  EXPECT_EQ(ServerObjectMappings::GetValue(Type<Containers>(), "item")->field->Type(), typeid(std::shared_ptr<Item>));
  // The nested record class got its table with the outer one.
  EXPECT_TRUE(ServerObjectMappings::HasTable(Type<Item>()));
}

// ---- Documents ----

TEST_F(ObjectModel, PartialReadTakesOnlyTheIdentityKeysAndPopulateTheRest) {
  const Table data = Data(R"({"object_id": "n1", "object_type": "note", "deleted_on": 1, "created_on": 2,
                              "updated_on": 3, "title": "T", "level": 4, "tags": ["x"]})");
  Note note;
  // With false, a document reads its ID, its type and its three time stamps and leaves the rest
  // for later. That is enough to identify it and compare its age without converting every field.
  note.ParseResponse(data, false);
  EXPECT_EQ(note.objectID, "n1");
  EXPECT_EQ(note.objectType, "note");
  EXPECT_EQ(note.deletedOn, 1);
  EXPECT_EQ(note.createdOn, 2);
  EXPECT_EQ(note.updatedOn, 3);
  EXPECT_EQ(note.title, "");
  EXPECT_EQ(note.level, 0);
  EXPECT_FALSE(note.tags);
  EXPECT_FALSE(note.IsPopulated());
  // The data must be kept after a partial read, because Populate has nothing else to read the
  // remaining fields from.
  ASSERT_NE(note.ResponseData(), nullptr);

  note.Populate();
  EXPECT_TRUE(note.IsPopulated());
  EXPECT_EQ(note.title, "T");
  EXPECT_EQ(note.level, 4);
  ASSERT_TRUE(note.tags);

  // Populated once: a second Populate reads nothing.
  note.level = 10;
  note.Populate();
  EXPECT_EQ(note.level, 10);

  // A record without a document's partial read reads nothing partially.
  Item item;
  item.ParseResponse(Data(R"({"name": "n"})"), false);
  EXPECT_EQ(item.name, "");
  item.Populate();
  EXPECT_EQ(item.name, "n");

  // Asking for the cache dependencies and writing populate first.
  Note deps;
  deps.ParseResponse(data, false);
  // Note has no dependencies to report, so the list is empty, but the call must still have filled
  // the record: a class that derives them from its fields would otherwise look at defaults.
  EXPECT_TRUE(deps.GetCacheDependecies().empty());
  EXPECT_TRUE(deps.IsPopulated());
  EXPECT_EQ(deps.title, "T");
  Note writes;
  writes.ParseResponse(data, false);
  // Without populating first, a write after a partial read would give level 0 instead of 4 and
  // lose data.
  EXPECT_EQ(*writes.GenerateHashTable(false).Find("level"), Value(4));

  // A record never given data populates to nothing.
  Note fresh;
  fresh.Populate();
  // Populated means that data was read, so a record without data stays unpopulated however often
  // it is asked.
  EXPECT_FALSE(fresh.IsPopulated());
  EXPECT_EQ(fresh.ResponseData(), nullptr);
}

TEST_F(ObjectModel, IsNewerComparesUpdatedOn) {
  Note incoming;
  incoming.updatedOn = 100;
  Note same;
  same.updatedOn = 100;
  Note older;
  older.updatedOn = 99;
  Note newer;
  newer.updatedOn = 101;
  EXPECT_FALSE(incoming.IsNewer(&same));  // equal time stamps keep the cached record
  // The comparison is strict: 100 replaces 99, but neither 100 nor 101. With no cached record at
  // all there is nothing to compare, and the answer is yes.
  EXPECT_TRUE(incoming.IsNewer(&older));
  EXPECT_FALSE(incoming.IsNewer(&newer));
  EXPECT_TRUE(incoming.IsNewer(nullptr));
  Plain notADocument;
  notADocument.updatedOn = 1000;
  // The stamp of 1000 would win if it were compared, but Plain is not a document, so its field of
  // the same name does not count.
  EXPECT_TRUE(incoming.IsNewer(&notADocument));
  Locked locked;
  locked.updatedOn = 0;
  // By time alone 100 would replace 0, yet the answer is no: the class of the cached record can
  // forbid being overwritten, and that takes precedence over the stamps.
  EXPECT_FALSE(incoming.IsNewer(&locked));
  EXPECT_FALSE(incoming.DisableOverwriteCache());
  // The base rule answers yes.
  EXPECT_TRUE(notADocument.IsNewer(&incoming));
  EXPECT_TRUE(notADocument.IsNewer(nullptr));
}

TEST_F(ObjectModel, InitialiseStampsLocallyMadeDocuments) {
  Note note;
  note.Initialise("local-1");
  EXPECT_TRUE(note.isTempObject);
  EXPECT_EQ(note.objectID, "local-1");
  EXPECT_EQ(note.GetObjectID(), "local-1");
  // The object type is looked up in the registry by class. With no registration there is nothing
  // to find, so the text stays empty, but the ID and the temporary mark are set all the same.
  EXPECT_EQ(note.objectType, "");  // not registered

  ZQServer::Server::ServerObjectFactory::RegisterType<Note>("note");
  Note registered;
  registered.Initialise("local-2");
  EXPECT_EQ(registered.objectType, "note");

  Item item;
  item.Initialise("x");
  // Item is no document and has no ID to stamp, so Initialise must accept the text and leave no
  // trace of it.
  EXPECT_EQ(item.GetObjectID(), "");
}

TEST_F(ObjectModel, WriteToDiskAndTheQueueItemHandle) {
  auto note = std::make_shared<Note>();
  EXPECT_FALSE(note->ShouldWriteToDisk());
  note->SetWriteToDisk();
  EXPECT_TRUE(note->ShouldWriteToDisk());
  EXPECT_EQ(note->QueueItemDependancy(), nullptr);

  // The item holds its record, the record only a handle to the item: no cycle.
  auto item = std::make_shared<ZQServer::Server::QueueItem>();
  // The strong reference goes from the item to the record. If the handle set on the next line were
  // strong as well, the two would keep each other alive and the last check on `watched` would
  // fail.
  item->dependantObject = note;
  note->SetQueueItemDependancy(item);
  EXPECT_EQ(note->QueueItemDependancy(), item);
  std::weak_ptr<Note> watched = note;
  note.reset();
  // The test's own pointer is gone, so the queue item alone is holding the note; dropping the item
  // must then free it.
  EXPECT_FALSE(watched.expired());
  item.reset();
  EXPECT_TRUE(watched.expired());

  Note alone;
  auto gone = std::make_shared<ZQServer::Server::QueueItem>();
  alone.SetQueueItemDependancy(gone);
  gone.reset();
  // A handle whose item is gone answers null, so a caller has to check the result even after a
  // dependency was set.
  EXPECT_EQ(alone.QueueItemDependancy(), nullptr);
}

TEST_F(ObjectModel, NestedRecordsKeepAViewOfTheirDataWithoutCopying) {
  auto data = std::make_shared<const Table>(Data(R"({"item": {"name": "a"}, "items": [{"name": "b"}]})"));
  std::shared_ptr<Item> item;
  {
    Containers record;
    record.ParseResponse(data, true);
    item = record.item;
    // Comparing addresses and not contents proves that no copy was made: the record looks at the
    // caller's table, and the nested one at the table inside it.
    EXPECT_EQ(record.ResponseData(), data.get());
    EXPECT_EQ(item->ResponseData(), data->Find("item")->AsTable());
  }
  // The outer record was destroyed at the end of the block, so this drops the last outside
  // reference to the table. What the nested record sees is a part of that table, so it must share
  // ownership of the whole, or the reads below would touch freed memory.
  data.reset();
  // The nested record keeps the data alive.
  ASSERT_NE(item->ResponseData(), nullptr);
  EXPECT_EQ(*item->ResponseData(), (Table{{"name", "a"}}));
}

}  // namespace
