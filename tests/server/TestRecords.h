/*
 * Declares records whose members are tied to JSON keys, together with the reader that turns a JSON
 * text into the table they are filled from. A class overrides AddMappings to pair each key with a
 * member pointer. The record base uses those pairs both to read a table into the members and to
 * write them back. A third argument of true marks a key as uploadable, which limits what an upload
 * table contains. AddPersistedField declares a member under a name that replies do not fill.
 */
#pragma once
// Small record classes for the object-model and registry tests: one field of every kind, nesting at
// several depths, a document, and classes that only the registry tests construct.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/json/Value.h"
#include "core/utils/JSON.h"
#include "server/ServerObjectBase.h"
#include "server/ServerObjectDocument.h"

namespace ServerTest {

using ZQServer::Requests::Array;
using ZQServer::Requests::Dictionary;
using ZQServer::Requests::RawTable;
using ZQServer::Requests::ServerObjectBase;
using ZQServer::Requests::ServerObjectDocument;

// A JSON object text as the back end's reader gives it.
inline ZQCore::Json::Table Data(std::string_view json) {
  bool success = false;
  ZQCore::Json::Value value = JSON::JsonDecode(json, success);
  // The pointer refers into value, so the table is copied before value goes out of scope. Broken
  // JSON and JSON that is not an object both give an empty table, which a caller cannot tell from
  // "{}".
  const ZQCore::Json::Table* table = value.AsTable();
  return success && table ? *table : ZQCore::Json::Table();
}

// The number and bool members have initialisers, so a key missing from the reply leaves a known
// value and not an undefined one.
class Scalars : public ServerObjectBase {
 public:
  std::string text;
  bool flag = false;
  std::int32_t i32 = 0;
  std::int64_t i64 = 0;
  float f32 = 0;
  double f64 = 0;
  RawTable raw;

 protected:
  void AddMappings() override {
    AddMapping("text", &Scalars::text);
    AddMapping("flag", &Scalars::flag);
    AddMapping("i32", &Scalars::i32);
    AddMapping("i64", &Scalars::i64);
    AddMapping("f32", &Scalars::f32);
    AddMapping("f64", &Scalars::f64);
    AddMapping("raw", &Scalars::raw);
  }
};

// "name" is uploadable; "count" is not; `note` is not mapped.
class Item : public ServerObjectBase {
 public:
  std::string name;
  std::int32_t count = 0;
  std::string note;

 protected:
  void AddMappings() override {
    // With uploadable keys only, a written Item has name but not count. The full table has both.
    AddMapping("name", &Item::name, true);
    AddMapping("count", &Item::count);
  }
};

class Containers : public ServerObjectBase {
 public:
  std::shared_ptr<Item> item;
  Array<std::int32_t> numbers;
  Array<std::string> texts;
  Array<bool> flags;
  Array<std::shared_ptr<Item>> items;
  Array<Array<std::int32_t>> grid;
  Dictionary<std::int32_t> counts;
  Dictionary<std::shared_ptr<Item>> byName;
  Dictionary<Dictionary<std::string>> nested;
  Dictionary<Array<std::int32_t>> lists;
  std::string label;

 protected:
  void AddMappings() override {
    // Four keys are uploadable: item, numbers, items and by_name. They cover a single record, an
    // array of plain values, an array of records and a dictionary of records.
    AddMapping("item", &Containers::item, true);
    AddMapping("numbers", &Containers::numbers, true);
    AddMapping("texts", &Containers::texts);
    AddMapping("flags", &Containers::flags);
    AddMapping("items", &Containers::items, true);
    AddMapping("grid", &Containers::grid);
    AddMapping("counts", &Containers::counts);
    AddMapping("by_name", &Containers::byName, true);
    AddMapping("nested", &Containers::nested);
    AddMapping("lists", &Containers::lists);
    AddMapping("label", &Containers::label);
  }
};

// No key is marked, so the table of uploadable keys is empty however the members are filled.
class NoUploads : public ServerObjectBase {
 public:
  std::string a;
  std::int32_t b = 0;

 protected:
  void AddMappings() override {
    AddMapping("a", &NoUploads::a);
    AddMapping("b", &NoUploads::b);
  }
};

class DuplicateKey : public ServerObjectBase {
 public:
  std::int32_t first = 0;
  std::int32_t second = 0;
  std::int32_t other = 0;

 protected:
  void AddMappings() override {
    AddMapping("k", &DuplicateKey::first);
    AddMapping("o", &DuplicateKey::other);
    // The second declaration of "k" differs from the first in both member and upload flag, so a
    // test can see which one holds. "o" stands between them to make the key order visible as well.
    AddMapping("k", &DuplicateKey::second, true);
  }
};

class Note : public ServerObjectDocument {
 public:
  std::string title;
  std::int32_t level = 0;
  Array<std::string> tags;

 protected:
  void AddMappings() override {
    // The override replaces the base version, so without this call the document's own keys would
    // not be declared for this class.
    ServerObjectDocument::AddMappings();
    AddMapping("title", &Note::title);
    AddMapping("level", &Note::level);
    AddMapping("tags", &Note::tags);
  }
};

// Inherits Note's declarations and still gets a table of its own.
class SubNote : public Note {};

class Locked : public ServerObjectDocument {
 public:
  // The answer is fixed for the class and does not depend on the record's content.
  bool DisableOverwriteCache() const override { return true; }
};

// Has an update time but is not a document, so code that expects a document cannot treat it as
// one.
class Plain : public ServerObjectBase {
 public:
  std::int64_t updatedOn = 0;

 protected:
  void AddMappings() override { AddMapping("updated_on", &Plain::updatedOn); }
};

// Nested classes that only the registry tests reach: through a dictionary of arrays, an array of
// arrays, a record inside a record, and a class that nests itself.
class DeepLeaf : public ServerObjectBase {
 public:
  std::string code;

 protected:
  void AddMappings() override { AddMapping("code", &DeepLeaf::code); }
};

class GridLeaf : public ServerObjectBase {
 public:
  std::int32_t x = 0;

 protected:
  void AddMappings() override { AddMapping("x", &GridLeaf::x); }
};

class InnerLeaf : public ServerObjectBase {
 public:
  float weight = 0;

 protected:
  void AddMappings() override { AddMapping("weight", &InnerLeaf::weight); }
};

class Middle : public ServerObjectBase {
 public:
  std::shared_ptr<InnerLeaf> leaf;
  // The class nests itself, so a walk over nested types has to remember those it has seen or it
  // would never end. The shared pointer is what allows a member of a class still being defined.
  std::shared_ptr<Middle> next;

 protected:
  void AddMappings() override {
    AddMapping("leaf", &Middle::leaf);
    AddMapping("next", &Middle::next);
  }
};

class Shop : public ServerObjectDocument {
 public:
  // DeepLeaf lies two containers down, under a dictionary and then an array. It is found only if
  // the walk goes through both.
  Dictionary<Array<std::shared_ptr<DeepLeaf>>> deep;
  Array<Array<std::shared_ptr<GridLeaf>>> grid;
  std::shared_ptr<Middle> middle;
  std::int32_t size = 0;

 protected:
  void AddMappings() override {
    ServerObjectDocument::AddMappings();
    AddMapping("deep", &Shop::deep);
    AddMapping("grid", &Shop::grid);
    AddMapping("middle", &Shop::middle);
    AddMapping("size", &Shop::size);
  }
};

class Bank : public ServerObjectDocument {
 public:
  Dictionary<std::int32_t> balances;

 protected:
  void AddMappings() override {
    ServerObjectDocument::AddMappings();
    AddMapping("balances", &Bank::balances);
  }
};

// Adds no keys to those of a document, so it differs from Bank by its type and its lack of
// balances.
class OtherBank : public ServerObjectDocument {
 protected:
  void AddMappings() override { ServerObjectDocument::AddMappings(); }
};

class Unregistered : public ServerObjectDocument {};

// Fields that no reply key fills but the cache files keep, at the top and in nested records.
class Part : public ServerObjectBase {
 public:
  std::string code;
  float cost = 0;

 protected:
  void AddMappings() override {
    AddMapping("code", &Part::code);
    // The name is declared for storage only: code comes from the reply, while cost has to be set
    // by the program and then survives in the cache files.
    AddPersistedField("cost", &Part::cost);
  }
};

class Priced : public ServerObjectDocument {
 public:
  std::string name;
  std::string price;
  std::int32_t stock = 0;
  std::shared_ptr<Part> part;
  Array<std::shared_ptr<Part>> parts;

 protected:
  void AddMappings() override {
    ServerObjectDocument::AddMappings();
    AddMapping("name", &Priced::name);
    AddPersistedField("price", &Priced::price);
    AddMapping("part", &Priced::part);
    AddMapping("parts", &Priced::parts);
    // Declared after the mapped keys, so mapped and persisted names alternate instead of forming
    // two blocks.
    AddPersistedField("stock", &Priced::stock);
    // Names already declared, either way: both ignored.
    AddPersistedField("name", &Priced::stock);
    // Both repeats point at a different member than the first declaration does. If either took
    // effect, the name would be tied to stock or the price to name, and a test would notice.
    AddMapping("price", &Priced::name);
  }
};

}  // namespace ServerTest
