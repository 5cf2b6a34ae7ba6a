#pragma once
// The decoded-value model shared by the SDK: what the JSON readers produce and the writers take, and
// what save data, settings, records and analytics payloads are built from.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace ZQCore::Json {

class Value;
class Table;
namespace Detail {
class TableFiller;

// The blocks of small tables and lists come from a per-thread cache of freed ones: a decoded document
// is thousands of small containers, and the general allocator spent a fifth of the decode on them.
void* TakeBlock(std::size_t bytes);
void GiveBlock(void* block, std::size_t bytes) noexcept;

template <class T>
struct BlockAllocator {
  using value_type = T;
  BlockAllocator() noexcept = default;
  template <class U>
  BlockAllocator(const BlockAllocator<U>&) noexcept {}
  T* allocate(std::size_t count) { return static_cast<T*>(TakeBlock(count * sizeof(T))); }
  void deallocate(T* block, std::size_t count) noexcept { GiveBlock(block, count * sizeof(T)); }
  template <class U>
  bool operator==(const BlockAllocator<U>&) const noexcept {
    return true;
  }
};
}  // namespace Detail
using List = std::vector<Value, Detail::BlockAllocator<Value>>;

enum class Kind : std::uint8_t { Null, Bool, Int, Long, Float, Double, Text, List, Table };

const char* KindName(Kind kind);

namespace Detail {
template <typename T>
concept CharType = std::same_as<T, char> || std::same_as<T, wchar_t> || std::same_as<T, char8_t> ||
                   std::same_as<T, char16_t> || std::same_as<T, char32_t>;
// Integers that become numbers (8-bit ones included); characters and bool are kept out so that 'a'
// or a pointer never turns into a number by accident.
template <typename T>
concept Integer = std::is_integral_v<T> && !std::same_as<T, bool> && !CharType<T>;
}  // namespace Detail

// String keys to values in insertion order. Setting a key that is already there replaces its value in
// place, so a repeated key keeps the last value where the first one stood. Large tables keep a hash
// index beside the entries; it is updated on every change, so const lookups never write and a table
// may be read from several threads at once.
class Table {
 public:
  using Entry = std::pair<std::string, Value>;
  using Entries = std::vector<Entry, Detail::BlockAllocator<Entry>>;
  using const_iterator = Entries::const_iterator;

  Table() noexcept = default;
  Table(std::initializer_list<Entry> entries);
  Table(const Table& other);
  Table(Table&& other) noexcept;
  Table& operator=(const Table& other);
  Table& operator=(Table&& other) noexcept;
  ~Table();

  std::size_t size() const noexcept;
  bool empty() const noexcept;
  const_iterator begin() const noexcept;
  const_iterator end() const noexcept;
  const Entry& EntryAt(std::size_t position) const;

  const Value* Find(std::string_view key) const noexcept;
  Value* Find(std::string_view key) noexcept;
  bool Contains(std::string_view key) const noexcept { return Find(key) != nullptr; }

  // Sets key to value (replacing in place when present) and returns the stored value.
  Value& Set(std::string key, Value value);
  // The value under key, created as null when absent.
  Value& operator[](std::string_view key);
  // Sets every entry in order, as Set does one by one.
  template <std::input_iterator It>
  void SetAll(It first, It last);
  bool Remove(std::string_view key);
  void Clear() noexcept;
  void Reserve(std::size_t count);

  // Equal when both hold the same keys with equal values; order plays no part.
  friend bool operator==(const Table& a, const Table& b) noexcept;

 private:
  // Below this size a linear scan beats hashing.
  static constexpr std::size_t kIndexFrom = 12;
  struct Slot {
    std::uint32_t hash;
    std::uint32_t position;  // entry position + 1; 0 marks an empty slot
  };
  // The hash index in one block, its slot count in the slot before the first, so that a table fits
  // inside a value.
  class Index {
   public:
    Index() noexcept = default;
    Index(const Index& other);
    Index(Index&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
    Index& operator=(Index other) noexcept {
      std::swap(block_, other.block_);
      return *this;
    }
    ~Index() { delete[] block_; }

    bool empty() const noexcept { return block_ == nullptr; }
    std::size_t size() const noexcept { return block_ ? block_[0].hash : 0; }
    Slot& operator[](std::size_t i) noexcept { return block_[i + 1]; }
    const Slot& operator[](std::size_t i) const noexcept { return block_[i + 1]; }
    // `count` empty slots.
    void Reset(std::size_t count);
    void Release() noexcept {
      delete[] block_;
      block_ = nullptr;
    }

   private:
    Slot* block_ = nullptr;
  };
  friend class Detail::TableFiller;
  Value& Put(std::string&& key, Value&& value);
  // Whether no key of first..last repeats; for a large table `index` is built in the same pass.
  static bool Unique(const Entry* first, const Entry* last, Index& index);
  // After entries were appended without a look at their keys: the repeated-key rule applied to all
  // of them at once, the index built, and spare room from a generous reserve given back.
  void Seal();
  void SealDistinct();
  // Into an empty table: moves every entry in when no key repeats (checked once, with the index
  // built in the same pass for a large table) and returns true; otherwise moves nothing.
  bool AdoptIfUnique(Entry* first, Entry* last);
  std::size_t Locate(std::string_view key, std::uint32_t hash) const noexcept;
  void IndexInsert(std::uint32_t hash, std::size_t position) noexcept;
  void RebuildIndex(std::size_t capacity = 0);

  Entries entries_;
  Index index_;  // empty while the table is small
};

// One value: null, bool, 32/64-bit integer, 32/64-bit float, UTF-8 text, list or table. Texts, lists
// and tables live inside the value, so a decoded container costs one allocation, not two; moving a
// value moves its container (a pointer from AsList or AsTable then follows the value, not the old
// place); copying is deep. Accessors answer "absent or of
// another kind" with nullptr / nullopt and never throw.
class Value {
 public:
  constexpr Value() noexcept : kind_(Kind::Null), long_(0) {}
  constexpr Value(std::nullptr_t) noexcept : kind_(Kind::Null), long_(0) {}
  template <std::same_as<bool> B>
  Value(B b) noexcept : kind_(Kind::Bool) {
    bool_ = b;
  }
  // Signed integers up to 32 bits are Int, 64-bit ones Long. Unsigned ones take the smallest kind that
  // holds them exactly; beyond that they are stored as Double, which is how the writer treats all numbers.
  template <Detail::Integer T>
  Value(T v) noexcept {
    if constexpr (std::is_signed_v<T> && sizeof(T) <= 4) {
      kind_ = Kind::Int;
      int_ = static_cast<std::int32_t>(v);
    } else if constexpr (std::is_signed_v<T>) {
      kind_ = Kind::Long;
      long_ = static_cast<std::int64_t>(v);
    } else if constexpr (sizeof(T) < 4) {
      kind_ = Kind::Int;
      int_ = static_cast<std::int32_t>(v);
    } else if constexpr (sizeof(T) == 4) {
      kind_ = Kind::Long;
      long_ = static_cast<std::int64_t>(v);
    } else {
      kind_ = Kind::Double;
      double_ = static_cast<double>(v);
    }
  }
  Value(float v) noexcept : kind_(Kind::Float) { float_ = v; }
  Value(double v) noexcept : kind_(Kind::Double) { double_ = v; }
  Value(const char* text);
  Value(std::string_view text);
  Value(std::string text) noexcept : kind_(Kind::Text) { new (&text_) std::string(std::move(text)); }
  Value(List list);
  Value(Table table);

  Value(const Value& other);
  Value(Value&& other) noexcept { MoveFrom(other); }
  Value& operator=(const Value& other);
  Value& operator=(Value&& other) noexcept {
    if (kind_ < Kind::Text) {
      // Nothing to free, and other cannot live inside a scalar.
      MoveFrom(other);
      return *this;
    }
    return MoveAssignSlow(other);
  }
  ~Value() {
    if (kind_ >= Kind::Text) Destroy();
  }

  Kind kind() const noexcept { return kind_; }
  bool IsNull() const noexcept { return kind_ == Kind::Null; }
  bool IsBool() const noexcept { return kind_ == Kind::Bool; }
  bool IsText() const noexcept { return kind_ == Kind::Text; }
  bool IsList() const noexcept { return kind_ == Kind::List; }
  bool IsTable() const noexcept { return kind_ == Kind::Table; }
  bool IsNumber() const noexcept { return kind_ >= Kind::Int && kind_ <= Kind::Double; }

  // Exact kind only.
  std::optional<bool> AsBool() const noexcept {
    if (kind_ == Kind::Bool) return bool_;
    return std::nullopt;
  }
  std::optional<std::int32_t> AsInt() const noexcept {
    if (kind_ == Kind::Int) return int_;
    return std::nullopt;
  }
  std::optional<std::int64_t> AsLong() const noexcept {
    if (kind_ == Kind::Long) return long_;
    return std::nullopt;
  }
  std::optional<float> AsFloat() const noexcept {
    if (kind_ == Kind::Float) return float_;
    return std::nullopt;
  }
  std::optional<double> AsDouble() const noexcept {
    if (kind_ == Kind::Double) return double_;
    return std::nullopt;
  }
  // Int or Long, widened.
  std::optional<std::int64_t> AsInteger() const noexcept {
    if (kind_ == Kind::Int) return int_;
    if (kind_ == Kind::Long) return long_;
    return std::nullopt;
  }
  // Any number kind, as the writer sees it.
  std::optional<double> AsNumber() const noexcept;
  const std::string* AsText() const noexcept { return kind_ == Kind::Text ? &text_ : nullptr; }
  std::string* AsText() noexcept { return kind_ == Kind::Text ? &text_ : nullptr; }
  const List* AsList() const noexcept { return kind_ == Kind::List ? &list_ : nullptr; }
  List* AsList() noexcept { return kind_ == Kind::List ? &list_ : nullptr; }
  const Table* AsTable() const noexcept { return kind_ == Kind::Table ? &table_ : nullptr; }
  Table* AsTable() noexcept { return kind_ == Kind::Table ? &table_ : nullptr; }

  // Member of a table value; nullptr when this is no table or has no such key.
  const Value* Find(std::string_view key) const noexcept;
  Value* Find(std::string_view key) noexcept;
  // Chained reads: a missing member, a missing element or a wrong kind reads as a null value.
  const Value& operator[](std::string_view key) const noexcept;
  const Value& operator[](std::size_t index) const noexcept;

  friend bool operator==(const Value& a, const Value& b) noexcept;

 private:
  friend class Table;
  void Destroy() noexcept;
  // Into a value that holds nothing to free.
  void MoveFrom(Value& other) noexcept {
    kind_ = other.kind_;
    switch (kind_) {
      case Kind::Text:
        new (&text_) std::string(std::move(other.text_));
        other.text_.~basic_string();
        break;
      case Kind::List:
        new (&list_) List(std::move(other.list_));
        other.list_.~List();
        break;
      case Kind::Table:
        new (&table_) Table(std::move(other.table_));
        other.table_.~Table();
        break;
      default:
        // Scalars: the payload's bytes are the value.
        std::memcpy(static_cast<void*>(&long_), static_cast<const void*>(&other.long_), sizeof long_);
        break;
    }
    other.kind_ = Kind::Null;
  }
  void CopyFrom(const Value& other);
  Value& MoveAssignSlow(Value& other) noexcept;

  Kind kind_;
  union {
    bool bool_;
    std::int32_t int_;
    std::int64_t long_;
    float float_;
    double double_;
    std::string text_;
    List list_;
    Table table_;
  };
};

namespace Detail {
// How a reader builds a table in place: members appended as they are read, each key checked once
// when the table closes rather than on every insert.
class TableFiller {
 public:
  static Table::Entries& Entries(Table& table) noexcept { return table.entries_; }
  static void Seal(Table& table) { table.Seal(); }
  // When the keys are known to differ: only the index is built.
  static void SealDistinct(Table& table) { table.SealDistinct(); }
};

// After a container filled from a generous guess: room far beyond its size is given back.
template <class Vector>
void DropSpareRoom(Vector& items) {
  if (items.capacity() > items.size() * 2 + 4) items.shrink_to_fit();
}

// A key's length and three of its bytes in one word: equal keys have equal prints.
inline std::uint64_t KeyPrint(std::string_view key) noexcept {
  const std::size_t size = key.size();
  if (size == 0) return 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(key.data());
  return std::uint64_t{size} << 24 | std::uint64_t{bytes[0]} | std::uint64_t{bytes[size / 2]} << 8 |
         std::uint64_t{bytes[size - 1]} << 16;
}

// A bit per key print out of 128: keys whose bits all differ are all different, which settles most
// small tables without comparing their keys pairwise. The bits live in two words, not an array, so
// each key need not wait for the store of the last.
class KeyBits {
 public:
  // False when the print's bit was already set: its key may repeat an earlier one.
  bool Add(std::uint64_t print) noexcept {
    const std::uint64_t spot = (print * 0x9E3779B97F4A7C15ull) >> 57;
    const std::uint64_t bit = std::uint64_t{1} << (spot & 63);
    const std::uint64_t lowBit = spot < 64 ? bit : 0;
    const std::uint64_t highBit = bit ^ lowBit;
    const bool fresh = ((low_ & lowBit) | (high_ & highBit)) == 0;
    low_ |= lowBit;
    high_ |= highBit;
    return fresh;
  }

 private:
  std::uint64_t low_ = 0, high_ = 0;
};
}  // namespace Detail

// ---- Table, inline parts (they need Value complete) ----

inline Table::Table(const Table&) = default;
inline Table::Table(Table&&) noexcept = default;
inline Table& Table::operator=(const Table&) = default;
inline Table& Table::operator=(Table&&) noexcept = default;
inline Table::~Table() = default;

inline std::size_t Table::size() const noexcept { return entries_.size(); }
inline bool Table::empty() const noexcept { return entries_.empty(); }
inline Table::const_iterator Table::begin() const noexcept { return entries_.begin(); }
inline Table::const_iterator Table::end() const noexcept { return entries_.end(); }
inline const Table::Entry& Table::EntryAt(std::size_t position) const { return entries_[position]; }

template <std::input_iterator It>
void Table::SetAll(It first, It last) {
  if constexpr (std::is_same_v<It, std::move_iterator<std::vector<Entry>::iterator>>) {
    if (empty() && first != last && AdoptIfUnique(std::to_address(first.base()), std::to_address(last.base()))) {
      return;
    }
  }
  if constexpr (std::sized_sentinel_for<It, It>) Reserve(size() + static_cast<std::size_t>(last - first));
  for (; first != last; ++first) {
    if constexpr (std::is_rvalue_reference_v<std::iter_reference_t<It>>) {
      Entry&& entry = *first;
      Put(std::move(entry.first), std::move(entry.second));
    } else {
      const Entry& entry = *first;
      Put(std::string(entry.first), Value(entry.second));
    }
  }
}

// The text of a value that may be missing; empty for a missing value or one of another kind.
std::string TextOf(const Value* value);
// The table under `key`; nullptr when it is missing or of another kind.
const Table* TableAt(const Table& table, std::string_view key);

}  // namespace ZQCore::Json
