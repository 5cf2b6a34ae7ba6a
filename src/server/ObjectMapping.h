#pragma once
// The key-to-field mapping of the server object model: the value types that record
// fields use, one mapping table per concrete record class, and the static registry of those tables.
// A record class declares its table once, in AddMappings, with member pointers; the table keeps a
// type-erased accessor per key, so reading and writing walk the entries and never look fields up
// by name. Built and read on the main thread only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/json/Value.h"

namespace ZQServer::Requests {

class ServerObjectBase;

// An array field or slot: none (nullopt) until read or set; reading an empty list only gives an
// empty array when empty arrays are asked for (Clone).
template <typename E>
using Array = std::optional<std::vector<E>>;

// A raw hash-table field: the table exactly as read; none until read or set.
using RawTable = std::optional<ZQCore::Json::Table>;

// A dictionary field: text keys to values in insertion order. Setting a key that is already there
// replaces its value in place.
template <typename V>
class Dictionary {
 public:
  using Entry = std::pair<std::string, V>;
  using const_iterator = typename std::vector<Entry>::const_iterator;

  Dictionary() = default;
  Dictionary(std::initializer_list<Entry> entries) {
    for (const Entry& entry : entries) Set(entry.first, entry.second);
  }

  std::size_t size() const noexcept { return entries_.size(); }
  bool empty() const noexcept { return entries_.empty(); }
  const_iterator begin() const noexcept { return entries_.begin(); }
  const_iterator end() const noexcept { return entries_.end(); }

  const V* Find(std::string_view key) const {
    const auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  V* Find(std::string_view key) {
    const auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
  }
  bool ContainsKey(std::string_view key) const { return Find(key) != nullptr; }

  V& Set(std::string key, V value) {
    if (V* existing = Find(key)) {
      *existing = std::move(value);
      return *existing;
    }
    index_.emplace(key, entries_.size());
    entries_.emplace_back(std::move(key), std::move(value));
    return entries_.back().second;
  }
  // The value under key, created with its default when absent.
  V& operator[](std::string_view key) {
    if (V* existing = Find(key)) return *existing;
    return Set(std::string(key), V{});
  }
  bool Remove(std::string_view key) {
    const auto it = index_.find(key);
    if (it == index_.end()) return false;
    const std::size_t position = it->second;
    index_.erase(it);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position));
    for (auto& [name, slot] : index_) {
      if (slot > position) --slot;
    }
    return true;
  }
  void Clear() noexcept {
    entries_.clear();
    index_.clear();
  }

  // Equal when both hold the same keys with equal values; order plays no part.
  friend bool operator==(const Dictionary& a, const Dictionary& b) {
    if (a.size() != b.size()) return false;
    for (const Entry& entry : a) {
      const V* other = b.Find(entry.first);
      if (!other || !(*other == entry.second)) return false;
    }
    return true;
  }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
  };
  std::vector<Entry> entries_;
  std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> index_;
};

}  // namespace ZQServer::Requests

namespace ZQServer::Server {

// The kind of a mapped field (plus 64-bit floats).
enum class FieldKind : std::uint8_t { Text, Bool, Int, Long, Float, Double, RawTable, Record, Array, Dictionary };

const char* FieldKindName(FieldKind kind);

// Which fields a write covers: every mapped field, only the uploadable ones, or the cache files'
// form, which adds each class's persisted fields at every depth.
enum class FieldSet : std::uint8_t { Mapped, Uploadable, Cached };

// How a read goes: whether an empty list still gives an empty array (Clone), and whether the table is
// the cache files' form, whose persisted fields are read too at every depth.
struct ReadMode {
  bool initEmptyArrays = false;
  bool cached = false;
};

// One mapped field of a record class: reads a JSON value into the field of a record of that class
// and writes the field back as a JSON value. Only ever applied to records of the class whose table
// holds it.
class FieldAccess {
 public:
  using Source = std::shared_ptr<const ZQCore::Json::Table>;

  virtual ~FieldAccess() = default;
  virtual FieldKind Kind() const = 0;
  // The C++ type of the field.
  virtual const std::type_info& Type() const = 0;
  // Reads a present, non-null value into the field (Algorithms step 2). `source` owns the table that
  // holds `value`; nested records keep a handle into it as their response data.
  virtual void Read(Requests::ServerObjectBase& record, const ZQCore::Json::Value& value, const Source& source,
                    ReadMode mode) const = 0;
  // The field's JSON value (Algorithms step 6).
  virtual ZQCore::Json::Value Write(Requests::ServerObjectBase& record, FieldSet set) const = 0;
  // Builds the tables of the record class found by unwrapping the field's kind, if any
  // (AddMappingCheckFieldForServerObjectBase).
  virtual void BuildNestedTables() const = 0;
};

struct MapObject {
  std::string key;
  std::unique_ptr<const FieldAccess> field;
  bool uploadable = false;
};

// One record class's table: JSON keys in declaration order, each unique, and the persisted fields:
// fields that no reply key fills but the cache files keep, under names unique among both lists.
class MappingTable {
 public:
  const std::vector<MapObject>& entries() const noexcept { return entries_; }
  std::size_t size() const noexcept { return entries_.size(); }
  // The mapping of a JSON key; persisted fields have none.
  const MapObject* Find(std::string_view key) const noexcept;
  const std::vector<MapObject>& persisted() const noexcept { return persisted_; }
  // Whether `name` is a JSON key or a persisted field's name.
  bool Declares(std::string_view name) const noexcept;

 private:
  friend class ServerObjectMappings;
  std::vector<MapObject> entries_;
  std::vector<MapObject> persisted_;
};

// The static set of mapping tables, one per concrete record class. A table is built once, the first
// time its class is constructed through the model (RegisterType, a nested field, a read or a write),
// and never changes afterwards. Test worlds reset it.
class ServerObjectMappings {
 public:
  ServerObjectMappings() = delete;

  // False when `type` already has a table; otherwise adds an empty one and answers true.
  static bool CreateNewType(std::type_index type);
  // Does nothing unless `type` has a table. Adds `serverKey` unless the table declares it already
  // (the first declaration of a key wins); then, either way, builds the tables of the records nested
  // in the field's kind.
  static void AddMapping(std::type_index type, std::string serverKey, std::unique_ptr<const FieldAccess> field,
                         bool uploadable);
  // The same for a persisted field: kept by the cache files under `name`, never read from replies
  // nor written for them.
  static void AddPersistedField(std::type_index type, std::string name, std::unique_ptr<const FieldAccess> field);

  static bool HasTable(std::type_index type);
  // The table of `type`, nullptr when it has none.
  static const MappingTable* GetTable(std::type_index type);
  // The mapping of `serverKey`, nullptr when the class or the key has none.
  static const MapObject* GetValue(std::type_index type, std::string_view serverKey);
  static bool GetUploadable(std::type_index type, std::string_view serverKey);
  // The keys in declaration order; empty when the class has no table.
  static std::vector<std::string> GetKeys(std::type_index type);

 private:
  static void Declare(std::type_index type, std::string name, std::unique_ptr<const FieldAccess> field,
                      bool uploadable, bool persisted);
};

}  // namespace ZQServer::Server
