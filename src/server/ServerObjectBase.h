#pragma once
// The base of every back-end record. A record class holds plain fields and declares in
// AddMappings, once per class, which JSON key fills which field and whether it may be uploaded:
//
//   class Currency : public ServerObjectDocument {
//    public:
//     Array<std::shared_ptr<PurchaseRule>> purchaseRules;
//     std::string name;
//     std::int32_t giftedAtRegistration = 0;
//    protected:
//     void AddMappings() override {
//       ServerObjectDocument::AddMappings();
//       AddMapping("purchase_rules", &Currency::purchaseRules);
//       AddMapping("name", &Currency::name);
//       AddMapping("gifted_at_registration", &Currency::giftedAtRegistration);
//     }
//   };
//
// A field that no reply key fills but that must survive a restart is declared next to the mappings
// with AddPersistedField("name", &Class::field): only the cache files write and read it.
//
// The class's table is built once, the first time one of its records is read, written or asked for
// it (EnsureMappings), or when the registry registers the class; building it also builds the tables
// of every record class nested in its fields.
//
// Field types: std::string, bool, std::int32_t, std::int64_t, float, double, RawTable,
// std::shared_ptr<R> (R a record class), Array<E> (E any of these but a dictionary, arrays of arrays
// included) and Dictionary<V> (V any of these, dictionaries included). Records are held by
// std::shared_ptr and are read, written and merged on the main thread only.
#include <concepts>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/json/Value.h"
#include "server/ObjectMapping.h"

namespace ZQServer::Server {
class QueueItem;
namespace Detail {
struct RecordAccess;
}
}  // namespace ZQServer::Server

namespace ZQServer::Requests {

class ServerObjectBase {
 public:
  using Source = std::shared_ptr<const ZQCore::Json::Table>;

  ServerObjectBase() = default;
  ServerObjectBase(const ServerObjectBase&) = delete;
  ServerObjectBase& operator=(const ServerObjectBase&) = delete;
  virtual ~ServerObjectBase() = default;

  // Whether this record should replace `cached` (nullptr: none) in the object cache. Base: yes.
  virtual bool IsNewer(const ServerObjectBase* cached) const;
  // Prepares a record made locally. Base: nothing.
  virtual void Initialise(const std::string& objectID);
  // The deferred read of ParseResponse without populateNow. Base: reads nothing.
  virtual void ParseResponePartial(const Source& table, bool initEmptyArrays);
  // The record's identity; empty when it has none.
  virtual std::string GetObjectID() const;
  // The ids of other cached records this one needs. Base: populates the record, answers none.
  virtual std::vector<std::string> GetCacheDependecies();

  // Builds this record's class table (and those of the classes nested in it) unless it exists.
  void EnsureMappings();

  // Keeps `table` as the response data; with populateNow reads every key at once, else only the
  // partial read runs and Populate reads the rest.
  void ParseResponse(Source table, bool populateNow);
  void ParseResponse(ZQCore::Json::Table table, bool populateNow);
  // Reads the response data once, when it is not read yet.
  void Populate();
  void ParseResponseInternal(const Source& table, bool initEmptyArrays);
  // Reads the given keys (in that order) that this class maps; other keys are skipped.
  void ParseResponseForKeys(const Source& table, std::span<const std::string_view> keys, bool initEmptyArrays);

  // The record's mapped fields as a table (only the uploadable ones when asked); populates first.
  ZQCore::Json::Table GenerateHashTable(bool onlyUploadableFields);
  void PopulateHashTable(ZQCore::Json::Table& table, bool onlyUploadableFields);

  // The cache files' form: every mapped field and every persisted field, at every depth; populates
  // first. Read back with ParseCacheTable, which keeps empty arrays and leaves the record's response
  // data and populated flag as they are.
  ZQCore::Json::Table GenerateCacheTable();
  void ParseCacheTable(const Source& table);

  // Merges `other` (a record of the same class) into this one: empty fields of `other` leave this
  // record's values, arrays that `other` holds are copied even when empty.
  void Clone(ServerObjectBase& other);

  void SetWriteToDisk() { m_writeToDisk = true; }
  bool ShouldWriteToDisk() const { return m_writeToDisk; }
  std::shared_ptr<Server::QueueItem> QueueItemDependancy() const { return m_dependantQueueItem.lock(); }
  void SetQueueItemDependancy(std::weak_ptr<Server::QueueItem> item) { m_dependantQueueItem = std::move(item); }

  bool IsPopulated() const { return m_populated; }
  // The table the record was last given, nullptr before that.
  const ZQCore::Json::Table* ResponseData() const { return m_responseData.get(); }

  // The reading steps' conversions (Algorithms step 5). Each answers whether it converted; on false
  // `converted` is unchanged. Exact kinds are not conversions: they answer false here. Numbers are
  // 32-bit and 64-bit integers and 32-bit floats; a 64-bit float value converts to nothing. Numeric
  // text is read and numbers are written in the invariant format (dot, no grouping), floats as the
  // JSON writer writes them. A double field, which the Part does not name, takes any number and
  // decimal text.
  static bool TryToCast(const ZQCore::Json::Value& value, std::string& converted);
  static bool TryToCast(const ZQCore::Json::Value& value, std::int32_t& converted);
  static bool TryToCast(const ZQCore::Json::Value& value, std::int64_t& converted);
  static bool TryToCast(const ZQCore::Json::Value& value, float& converted);
  static bool TryToCast(const ZQCore::Json::Value& value, double& converted);
  static bool TryToCast(const ZQCore::Json::Value&, bool&) { return false; }
  static bool TryToCast(const ZQCore::Json::Value&, RawTable&) { return false; }
  // The value itself when it is of exactly the field's kind.
  static bool GetExact(const ZQCore::Json::Value& value, std::string& out);
  static bool GetExact(const ZQCore::Json::Value& value, bool& out);
  static bool GetExact(const ZQCore::Json::Value& value, std::int32_t& out);
  static bool GetExact(const ZQCore::Json::Value& value, std::int64_t& out);
  static bool GetExact(const ZQCore::Json::Value& value, float& out);
  static bool GetExact(const ZQCore::Json::Value& value, double& out);
  static bool GetExact(const ZQCore::Json::Value& value, RawTable& out);
  // 32-bit integer, 64-bit integer and 32-bit float only.
  static bool IsNumber(ZQCore::Json::Kind kind);
  // Typed fetch: `value` receives the table's value under `key` only when it is present, not null and
  // of exactly the field's kind.
  template <typename T>
  static bool GetValue(T& value, std::string_view key, const ZQCore::Json::Table& table);

 protected:
  // Declares the class's key mappings. Runs once per concrete class, on the first record of it.
  virtual void AddMappings() = 0;

  // Maps `serverKey` to `field` of this record's class (inherited fields included).
  template <class C, class F>
  void AddMapping(std::string serverKey, F C::*field, bool uploadable = false);
  // Declares a field that no reply key fills but that the cache files keep, under `name`. Replies
  // never read it and GenerateHashTable never writes it.
  template <class C, class F>
  void AddPersistedField(std::string name, F C::*field);

 private:
  friend struct Server::Detail::RecordAccess;

  const Server::MappingTable& Mappings();
  void ReadFields(const Source& table, Server::ReadMode mode);
  void WriteFields(ZQCore::Json::Table& table, Server::FieldSet set);
  // Reads a nested record: keeps `table` and reads all its keys (the persisted fields too in the
  // cache files' form).
  void ReadNested(Source table, bool cached);
  template <class C, class F>
  static std::unique_ptr<const Server::FieldAccess> Accessor(ServerObjectBase& self, F C::*field);

  Source m_responseData;
  std::weak_ptr<Server::QueueItem> m_dependantQueueItem;
  bool m_populated = false;
  bool m_writeToDisk = false;
};

}  // namespace ZQServer::Requests

// ---- Field codecs: how each field type reads and writes (Algorithms steps 2 to 6) ----

namespace ZQServer::Server::Detail {

using ZQCore::Json::Kind;
using ZQCore::Json::List;
using ZQCore::Json::Table;
using ZQCore::Json::Value;
using Source = Requests::ServerObjectBase::Source;

struct RecordAccess {
  static void ReadNested(Requests::ServerObjectBase& record, Source table, ReadMode mode) {
    record.ReadNested(std::move(table), mode.cached);
  }
  static Table Write(Requests::ServerObjectBase& record, FieldSet set) {
    Table table;
    record.WriteFields(table, set);
    return table;
  }
};

// The table inside `value` as a handle that shares `source`'s ownership, or an empty table.
Source NestedTable(const Value& value, const Source& source);
const List& ListOrEmpty(const Value& value);

template <typename T>
struct Codec;

template <typename T>
concept Mappable = requires { Codec<T>::kind; };

template <typename T, FieldKind K>
struct ScalarCodec {
  static constexpr FieldKind kind = K;

  // Exact kind stored as is, other kinds through TryToCast.
  static bool Convert(const Value& value, T& out) {
    if (Requests::ServerObjectBase::GetExact(value, out)) return true;
    return Requests::ServerObjectBase::TryToCast(value, out);
  }
  static void Read(T& field, const Value& value, const Source&, ReadMode) { Convert(value, field); }
  static void ReadElement(T& slot, const Value& element, const Source&, ReadMode) { Convert(element, slot); }
  static void ReadEntry(Requests::Dictionary<T>& dictionary, const std::string& key, const Value& entry,
                        const Source&, ReadMode) {
    if (entry.IsNull()) return;
    T converted{};
    if (Convert(entry, converted)) dictionary.Set(key, std::move(converted));
  }
  static Value Write(const T& value, FieldSet) {
    if constexpr (std::is_same_v<T, Requests::RawTable>) {
      return value ? Value(*value) : Value();
    } else {
      return Value(value);
    }
  }
  static Value WriteField(const T& value, FieldSet set) {
    if constexpr (std::is_same_v<T, std::string>) {
      // An empty text field is none.
      if (value.empty()) return Value();
    }
    return Write(value, set);
  }
  static void BuildTables() {}
};

template <>
struct Codec<std::string> : ScalarCodec<std::string, FieldKind::Text> {};
template <>
struct Codec<bool> : ScalarCodec<bool, FieldKind::Bool> {};
template <>
struct Codec<std::int32_t> : ScalarCodec<std::int32_t, FieldKind::Int> {};
template <>
struct Codec<std::int64_t> : ScalarCodec<std::int64_t, FieldKind::Long> {};
template <>
struct Codec<float> : ScalarCodec<float, FieldKind::Float> {};
template <>
struct Codec<double> : ScalarCodec<double, FieldKind::Double> {};
template <>
struct Codec<Requests::RawTable> : ScalarCodec<Requests::RawTable, FieldKind::RawTable> {};

template <typename R>
  requires std::derived_from<R, Requests::ServerObjectBase>
struct Codec<std::shared_ptr<R>> {
  static_assert(std::is_default_constructible_v<R> && !std::is_abstract_v<R>,
                "a nested record field needs a concrete, default-constructible record class");
  static constexpr FieldKind kind = FieldKind::Record;
  using Ptr = std::shared_ptr<R>;

  // The record already in the field is reused (merging); a value that is no table reads as {}.
  static void Read(Ptr& field, const Value& value, const Source& source, ReadMode mode) {
    if (!field) field = std::make_shared<R>();
    RecordAccess::ReadNested(*field, NestedTable(value, source), mode);
  }
  // A new record for every element; an element that is no table leaves the slot empty.
  static void ReadElement(Ptr& slot, const Value& element, const Source& source, ReadMode mode) {
    if (!element.IsTable()) return;
    slot = std::make_shared<R>();
    RecordAccess::ReadNested(*slot, NestedTable(element, source), mode);
  }
  // The record under the key is reused; an entry that is no table is skipped.
  static void ReadEntry(Requests::Dictionary<Ptr>& dictionary, const std::string& key, const Value& entry,
                        const Source& source, ReadMode mode) {
    if (!entry.IsTable()) return;
    Ptr& record = dictionary[key];
    if (!record) record = std::make_shared<R>();
    RecordAccess::ReadNested(*record, NestedTable(entry, source), mode);
  }
  static Value Write(const Ptr& record, FieldSet set) { return record ? Value(RecordAccess::Write(*record, set)) : Value(); }
  // A field holding no record writes an empty table.
  static Value WriteField(const Ptr& record, FieldSet set) {
    return record ? Value(RecordAccess::Write(*record, set)) : Value(Table());
  }
  static void BuildTables() { std::make_shared<R>()->EnsureMappings(); }
};

template <typename V>
struct Codec<Requests::Dictionary<V>> {
  static_assert(Mappable<V>, "unsupported dictionary value type");
  static constexpr FieldKind kind = FieldKind::Dictionary;
  using Dict = Requests::Dictionary<V>;

  static void Fill(Dict& dictionary, const Value& value, const Source& source, ReadMode mode) {
    const Table* table = value.AsTable();
    if (!table) return;
    for (const Table::Entry& entry : *table) Codec<V>::ReadEntry(dictionary, entry.first, entry.second, source, mode);
  }
  // Merges into the field's dictionary: entries the data does not name stay.
  static void Read(Dict& field, const Value& value, const Source& source, ReadMode mode) {
    Fill(field, value, source, mode);
  }
  // A dictionary value: the one under the key is reused; null entries are skipped.
  static void ReadEntry(Requests::Dictionary<Dict>& dictionary, const std::string& key, const Value& entry,
                        const Source& source, ReadMode mode) {
    if (entry.IsNull()) return;
    Dict* existing = dictionary.Find(key);
    if (!existing) existing = &dictionary.Set(key, Dict());
    Fill(*existing, entry, source, mode);
  }
  static Value Write(const Dict& dictionary, FieldSet set) {
    Table table;
    table.Reserve(dictionary.size());
    for (const auto& [key, value] : dictionary) table.Set(key, Codec<V>::Write(value, set));
    return Value(std::move(table));
  }
  static Value WriteField(const Dict& dictionary, FieldSet set) { return Write(dictionary, set); }
  static void BuildTables() { Codec<V>::BuildTables(); }
};

template <typename E>
struct Codec<Requests::Array<E>> {
  static_assert(Mappable<E>, "unsupported array element type");
  static_assert(Codec<E>::kind != FieldKind::Dictionary, "arrays of dictionaries are not a field kind");
  static constexpr FieldKind kind = FieldKind::Array;
  using Arr = Requests::Array<E>;

  static std::vector<E> Make(const List& list, const Source& source, ReadMode mode) {
    std::vector<E> array;
    array.reserve(list.size());
    for (const Value& element : list) {
      // Filled one by one so that std::vector<bool> needs no reference to a slot.
      E slot{};
      Codec<E>::ReadElement(slot, element, source, mode);
      array.push_back(std::move(slot));
    }
    return array;
  }
  // Replaced by a non-empty list, or by any list when empty arrays are asked for; a value that is
  // no list reads as an empty one.
  static void Read(Arr& field, const Value& value, const Source& source, ReadMode mode) {
    const List& list = ListOrEmpty(value);
    if (list.empty() && !mode.initEmptyArrays) return;
    field = Make(list, source, mode);
  }
  // An inner array: null, or an empty list unless empty arrays are asked for, leaves the slot empty.
  static void ReadElement(Arr& slot, const Value& element, const Source& source, ReadMode mode) {
    if (element.IsNull()) return;
    Read(slot, element, source, mode);
  }
  // An array value of a dictionary: always a new array, empty lists included; null entries are skipped.
  static void ReadEntry(Requests::Dictionary<Arr>& dictionary, const std::string& key, const Value& entry,
                        const Source& source, ReadMode mode) {
    if (entry.IsNull()) return;
    dictionary.Set(key, Make(ListOrEmpty(entry), source, ReadMode{true, mode.cached}));
  }
  // None when the field holds no array.
  static Value Write(const Arr& array, FieldSet set) {
    if (!array) return Value();
    List list;
    list.reserve(array->size());
    for (const E& element : *array) list.push_back(Codec<E>::Write(element, set));
    return Value(std::move(list));
  }
  static Value WriteField(const Arr& array, FieldSet set) { return Write(array, set); }
  static void BuildTables() { Codec<E>::BuildTables(); }
};

template <class C, class F>
class MemberField final : public FieldAccess {
 public:
  explicit MemberField(F C::*member) : member_(member) {}

  FieldKind Kind() const override { return Codec<F>::kind; }
  const std::type_info& Type() const override { return typeid(F); }
  void Read(Requests::ServerObjectBase& record, const Value& value, const Source& source,
            ReadMode mode) const override {
    Codec<F>::Read(static_cast<C&>(record).*member_, value, source, mode);
  }
  Value Write(Requests::ServerObjectBase& record, FieldSet set) const override {
    return Codec<F>::WriteField(static_cast<C&>(record).*member_, set);
  }
  void BuildNestedTables() const override { Codec<F>::BuildTables(); }

  F C::*member() const { return member_; }

 private:
  F C::*member_;
};

// Whether `mapping` is the field `member` (declared through that same class).
template <class C, class F>
bool IsField(const MapObject* mapping, F C::*member) {
  if (!mapping) return false;
  const auto* field = dynamic_cast<const MemberField<C, F>*>(mapping->field.get());
  return field && field->member() == member;
}

}  // namespace ZQServer::Server::Detail

namespace ZQServer::Requests {

template <class C, class F>
std::unique_ptr<const Server::FieldAccess> ServerObjectBase::Accessor(ServerObjectBase& self, F C::*field) {
  static_assert(std::derived_from<C, ServerObjectBase>, "map fields of record classes only");
  static_assert(!std::is_function_v<F>, "map data members, not member functions");
  static_assert(Server::Detail::Mappable<F>, "unsupported field type");
  // A member of another record class cannot be read through this record.
  if (dynamic_cast<C*>(&self) == nullptr) return nullptr;
  return std::make_unique<Server::Detail::MemberField<C, F>>(field);
}

template <class C, class F>
void ServerObjectBase::AddMapping(std::string serverKey, F C::*field, bool uploadable) {
  Server::ServerObjectMappings::AddMapping(std::type_index(typeid(*this)), std::move(serverKey), Accessor(*this, field),
                                           uploadable);
}

template <class C, class F>
void ServerObjectBase::AddPersistedField(std::string name, F C::*field) {
  Server::ServerObjectMappings::AddPersistedField(std::type_index(typeid(*this)), std::move(name),
                                                  Accessor(*this, field));
}

template <typename T>
bool ServerObjectBase::GetValue(T& value, std::string_view key, const ZQCore::Json::Table& table) {
  const ZQCore::Json::Value* found = table.Find(key);
  return found && GetExact(*found, value);
}

}  // namespace ZQServer::Requests
