// The value model: kinds and accessors, table order and lookup, copies and moves.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/JsonPrinting.h"
#include "core/json/Value.h"
#include "core/utils/ObjectDictionary.h"

using ZQCore::Json::Kind;
using ZQCore::Json::List;
using ZQCore::Json::Table;
using ZQCore::Json::Value;

namespace {

TEST(JsonValue, AccessorsAnswerOnlyForTheirKind) {
  const Value values[] = {Value(), Value(true), Value(7), Value(int64_t{8}), Value(1.5f), Value(2.5),
                          Value("t"), Value(List{1}), Value(Table{{"k", 1}})};
  // The two arrays run in parallel: entry i of kinds names the kind of entry i of values. A new
  // kind needs an entry at the same position in both. The loop takes its bound from values alone,
  // so a shorter kinds would be read past its end.
  const Kind kinds[] = {Kind::Null, Kind::Bool, Kind::Int, Kind::Long, Kind::Float, Kind::Double,
                        Kind::Text, Kind::List, Kind::Table};
  for (std::size_t i = 0; i < std::size(values); ++i) {
    const Value& v = values[i];
    SCOPED_TRACE(ZQCore::Json::KindName(kinds[i]));
    EXPECT_EQ(v.kind(), kinds[i]);
    EXPECT_EQ(v.AsBool().has_value(), kinds[i] == Kind::Bool);
    EXPECT_EQ(v.AsInt().has_value(), kinds[i] == Kind::Int);
    EXPECT_EQ(v.AsLong().has_value(), kinds[i] == Kind::Long);
    EXPECT_EQ(v.AsFloat().has_value(), kinds[i] == Kind::Float);
    EXPECT_EQ(v.AsDouble().has_value(), kinds[i] == Kind::Double);
    // The accessors named after one kind never convert: Value(7) answers AsInt but not AsLong.
    // AsInteger spans the two integer kinds, and AsNumber has to agree with IsNumber for every
    // entry.
    EXPECT_EQ(v.AsInteger().has_value(), kinds[i] == Kind::Int || kinds[i] == Kind::Long);
    EXPECT_EQ(v.AsNumber().has_value(), v.IsNumber());
    EXPECT_EQ(v.AsText() != nullptr, kinds[i] == Kind::Text);
    EXPECT_EQ(v.AsList() != nullptr, kinds[i] == Kind::List);
    EXPECT_EQ(v.AsTable() != nullptr, kinds[i] == Kind::Table);
    // Find on anything but a table gives null instead of failing. The one table here does hold
    // "k", so only its lookup succeeds.
    EXPECT_EQ(v.Find("k") != nullptr, kinds[i] == Kind::Table);
  }
  EXPECT_EQ(Value(int64_t{1} << 40).AsInteger(), int64_t{1} << 40);
  EXPECT_EQ(Value(1.5f).AsNumber(), 1.5);
  // The C++ type picks the kind, not the size of the number: 16 unsigned bits go to Int, 32 to
  // Long, since 4294967295 is past the Int range, and 64 to Double even when the value is just 1.
  EXPECT_EQ(Value(std::uint16_t{65535}).kind(), Kind::Int);
  EXPECT_EQ(Value(std::uint32_t{4294967295u}).AsLong(), int64_t{4294967295});
  EXPECT_EQ(Value(std::uint64_t{1}).kind(), Kind::Double);
  // Chained reads through missing members, elements and wrong kinds land on null.
  const Value doc = Table{{"a", List{Table{{"b", 3}}}}};
  EXPECT_EQ(doc["a"][std::size_t{0}]["b"].AsInt(), 3);
  EXPECT_TRUE(doc["a"][std::size_t{1}]["b"].IsNull());
  EXPECT_TRUE(doc["missing"]["b"][std::size_t{0}].IsNull());
  EXPECT_TRUE(Value(5)["b"].IsNull());
}

TEST(JsonValue, EqualityIsDeepStrictAboutKindsAndIgnoresMemberOrder) {
  EXPECT_EQ(Value(Table{{"a", 1}, {"b", List{"x", nullptr}}}), Value(Table{{"b", List{"x", nullptr}}, {"a", 1}}));
  EXPECT_NE(Value(Table{{"a", 1}}), Value(Table{{"a", 1}, {"b", 1}}));
  EXPECT_NE(Value(Table{{"a", 1}}), Value(Table{{"b", 1}}));
  EXPECT_NE(Value(List{1, 2}), Value(List{2, 1}));
  // The same number in two kinds is two different values. The round-trip tests lean on this: a
  // Long that came back as a Float would count as a mismatch.
  EXPECT_NE(Value(1), Value(int64_t{1}));
  EXPECT_NE(Value(1), Value(1.0f));
  EXPECT_NE(Value(), Value(false));
  EXPECT_NE(Value(""), Value());
}

TEST(JsonValue, CopiesAreDeepAndMovesLeaveNull) {
  // A hundred characters are more than common std::string implementations keep inside the object,
  // so copying and moving also deal with text on the heap.
  Value original = Table{{"list", List{1, Table{{"k", "v"}}}}, {"text", std::string(100, 'x')}};
  Value copy = original;
  (*copy.Find("list")->AsList())[1].AsTable()->Set("k", "changed");
  // The write went through the copy into a table within a list within a table. The original still
  // reading "v" shows that no level is shared.
  EXPECT_EQ(original["list"][std::size_t{1}]["k"], Value("v"));
  EXPECT_EQ(copy["list"][std::size_t{1}]["k"], Value("changed"));

  Value moved = std::move(copy);
  EXPECT_TRUE(copy.IsNull());  // NOLINT(bugprone-use-after-move): moved-from state is part of the contract
  EXPECT_EQ(moved["list"][std::size_t{1}]["k"], Value("changed"));

  // Assigning a value its own member must not read freed memory.
  Value nested = Table{{"inner", Table{{"deep", List{1, 2}}}}};
  nested = *nested.Find("inner");
  EXPECT_EQ(nested, Value(Table{{"deep", List{1, 2}}}));
  // The same overlap for a move: the source lies inside the target, so its content has to be taken
  // out before the target's old table is released. Afterwards nested is the list itself and no
  // longer a table.
  nested = std::move(*nested.Find("deep"));
  EXPECT_EQ(nested, Value(List{1, 2}));
  nested = nested;
  EXPECT_EQ(nested, Value(List{1, 2}));
}

// Containers' storage is reused per thread: values made on one thread and freed on another, or left
// behind by a thread that ends, must stay whole (the sanitizer build checks the reuse as well).
TEST(JsonValue, ContainersMadeOnOneThreadMayBeFreedOnAnother) {
  // Record i has id seed + i, i as its third tag and i % 7 as lv, so the checks below can work out
  // what any element must hold. Tables and lists are nested here so that storage of both is
  // allocated and freed.
  const auto make = [](int seed) {
    List records;
    for (int i = 0; i < 200; ++i) {
      records.push_back(Table{{"id", seed + i}, {"tags", List{"a", "b", i}}, {"p", Table{{"lv", i % 7}}}});
    }
    return Value(std::move(records));
  };
  std::vector<Value> made;
  // The worker fills made through a reference without a lock. That holds because this thread
  // touches the vector only after join.
  std::thread worker([&] {
    for (int round = 0; round < 5; ++round) made.push_back(make(round * 1000));
    // Some freed here, so this thread ends with storage of its own put by.
    made.erase(made.begin(), made.begin() + 2);
  });
  worker.join();
  ASSERT_EQ(made.size(), 3u);
  // Rounds 0 and 1 were erased, so the first value left is round 2 with seed 2000, and its record
  // 199 has id 2199.
  EXPECT_EQ(made[0][std::size_t{199}]["id"], Value(2199));
  made.clear();  // freed on this thread
  // Builds new containers right after this thread freed those of the other one. Storage damaged on
  // its way back into use would show as a wrong element.
  for (int round = 0; round < 3; ++round) {
    const Value again = make(round);
    EXPECT_EQ(again[std::size_t{150}]["tags"][std::size_t{2}], Value(150));
    EXPECT_EQ(again[std::size_t{150}]["p"]["lv"], Value(150 % 7));
  }
}

TEST(JsonTable, KeepsInsertionOrderAndReplacesInPlace) {
  // The second "a" overwrites the value of the first and keeps its place, so four initialisers
  // give three entries in the order c, a, b.
  Table table{{"c", 1}, {"a", 2}, {"b", 3}, {"a", 4}};
  ASSERT_EQ(table.size(), 3u);
  table.Set("c", "again");
  // Indexing with an unknown key appends an entry, and with a known one it reaches the entry where
  // it stands. So d goes last, a stays second, and the keys spell cabd.
  table["d"] = 5;
  table["a"] = List{};
  std::string keys;
  for (const auto& [key, value] : table) keys += key;
  EXPECT_EQ(keys, "cabd");
  EXPECT_EQ(*table.Find("c"), Value("again"));
  EXPECT_EQ(*table.Find("a"), Value(List{}));
  EXPECT_TRUE(table.Remove("a"));
  EXPECT_FALSE(table.Remove("a"));
  EXPECT_EQ(table.Find("a"), nullptr);
  // Removal closes the gap and keeps the order: c, a, b, d becomes c, b, d, which puts b at
  // position 1.
  EXPECT_EQ(table.EntryAt(1).first, "b");
}

TEST(JsonTable, LargeTablesFindEveryKeyThroughGrowthAndRemoval) {
  // Crosses the indexing threshold and several index resizes; removals shift positions.
  Table table;
  for (int i = 0; i < 2000; ++i) table.Set("key" + std::to_string(i), i);
  // Overwriting every third key must not add entries or move them; key3 now holds -3 while key4
  // still holds 4.
  for (int i = 0; i < 2000; i += 3) table.Set("key" + std::to_string(i), -i);
  // Takes out the 400 keys from key1 to key1996 whose number leaves 1 when divided by 5, so 1600
  // stay.
  for (int i = 1; i < 2000; i += 5) ASSERT_TRUE(table.Remove("key" + std::to_string(i)));
  EXPECT_EQ(table.Find("key1"), nullptr);
  std::size_t expected = 0;
  for (int i = 0; i < 2000; ++i) {
    const Value* found = table.Find("key" + std::to_string(i));
    if (i % 5 == 1) {
      EXPECT_EQ(found, nullptr) << i;
      continue;
    }
    ++expected;
    ASSERT_NE(found, nullptr) << i;
    EXPECT_EQ(*found, Value(i % 3 == 0 ? -i : i));
  }
  EXPECT_EQ(table.size(), expected);
  // "key" is the beginning of each stored key but not a key itself, so a lookup has to compare
  // whole texts.
  EXPECT_EQ(table.Find("key"), nullptr);
  // A copy keeps working on its own index.
  Table copy = table;
  // The source is emptied before the copy is used, so a copy that still relied on the source's
  // index would fail below.
  table.Clear();
  EXPECT_EQ(table.Find("key0"), nullptr);
  ASSERT_NE(copy.Find("key1999"), nullptr);
  EXPECT_EQ(*copy.Find("key1999"), Value(1999));
  // Shrinking below the threshold falls back to scanning.
  while (copy.size() > 3) copy.Remove(copy.EntryAt(0).first);
  // Entries were taken from the front, so the last three inserted remain, and key1999 is one of
  // them.
  EXPECT_EQ(*copy.Find("key1999"), Value(1999));
}

TEST(ObjectDictionary, SetKeyValuePairReplacesInPlaceAndRemovesOnNull) {
  using ZQCore::Utils::ObjectDictionary;
  ObjectDictionary dictionary;
  // Unlike Table, this type keeps a repeated key as an entry of its own, hence the count of 3.
  dictionary.SetKeyValuePairs({{"a", "1"}, {"b", "2"}, {"a", "3"}});
  EXPECT_EQ(dictionary.Count(), 3u);
  std::optional<std::string> value;
  ASSERT_TRUE(dictionary.TryGetValue("a", value));
  EXPECT_EQ(value, "1") << "lookups find the first entry";

  dictionary.SetKeyValuePair("a", "x");  // the first "a", in its place
  dictionary.SetKeyValuePair("c", "4");
  // An empty value deletes the entry, and for an absent key it adds nothing.
  dictionary.SetKeyValuePair("b", std::nullopt);
  dictionary.SetKeyValuePair("missing", std::nullopt);
  const std::vector<ObjectDictionary::KeyValuePair> expected = {{"a", "x"}, {"a", "3"}, {"c", "4"}};
  EXPECT_EQ(dictionary.KeyValuePairs(), expected);
  EXPECT_FALSE(dictionary.ContainsKey("b"));
  EXPECT_FALSE(dictionary.ContainsKey("missing"));
}

}  // namespace
