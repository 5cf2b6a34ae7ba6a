/*
 * Stores, copies, compares and frees decoded JSON values: a tagged union whose lists and tables
 * nest, and a table that keeps its entries in a vector with an optional hash index beside it.
 * Memory for both vectors passes through TakeBlock and GiveBlock, which recycle blocks per thread.
 * Key lookups go through Locate, so a change to entries_ must leave index_ either empty or naming
 * every entry by its current position. Bulk fills are checked by Unique in one pass and take over
 * the index it built; when a key repeats, the entries go in one at a time through Put.
 */
#include "core/json/Value.h"

// Under AddressSanitizer a kept block is poisoned, so that a use after free is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define SWERVIX_POISON_BLOCKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SWERVIX_POISON_BLOCKS 1
#endif
#endif
#ifdef SWERVIX_POISON_BLOCKS
#include <sanitizer/asan_interface.h>
#endif

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>

namespace ZQCore::Json {

namespace {

// The failed lookups of operator[] return a reference to this. It answers further lookups with
// itself, so a chain of missing members ends here.
constinit const Value kNull;

// Cut to 32 bits to fit Slot::hash. Different keys may share a hash, so a match must still compare
// the keys.
std::uint32_t HashKey(std::string_view key) noexcept {
  return static_cast<std::uint32_t>(std::hash<std::string_view>{}(key));
}

}  // namespace

namespace Detail {

namespace {

// Freed blocks of up to kLargest bytes wait in a queue per size, linked through the block itself, up
// to kKept bytes a thread: enough for the largest documents the game decodes. First freed is first
// reused, so a document freed in order and decoded again lies in memory as the last one did, which
// keeps walking it fast.
constexpr std::size_t kLargest = 1152;
constexpr std::size_t kKept = std::size_t{4} << 20;

struct FreeBlock {
  FreeBlock* next;
};

struct Queue {
  FreeBlock* first;
  FreeBlock* last;
};

// Queue i holds blocks of exactly i * 8 bytes, so a 24-byte block waits in queue 3. bytes is the
// total over all queues.
struct BlockCache {
  Queue queues[kLargest / 8 + 1];
  std::size_t bytes;
  bool closed;  // the thread is ending: blocks go straight back
};

// Trivially destructible, so containers freed by later thread-exit destructors can still read
// closed.
constinit thread_local BlockCache tCache{};

#ifdef SWERVIX_POISON_BLOCKS
void Poison(void* block, std::size_t bytes) noexcept { __asan_poison_memory_region(block, bytes); }
void Unpoison(void* block, std::size_t bytes) noexcept { __asan_unpoison_memory_region(block, bytes); }
#else
void Poison(void*, std::size_t) noexcept {}
void Unpoison(void*, std::size_t) noexcept {}
#endif

// The queue must not be empty. The block is unpoisoned before its link is read.
FreeBlock* Pop(Queue& queue, std::size_t bytes) noexcept {
  FreeBlock* block = queue.first;
  Unpoison(block, bytes);
  queue.first = block->next;
  if (!queue.first) queue.last = nullptr;
  return block;
}

// The old last block is already poisoned, so its link is opened for the one write and closed
// again. The new block is poisoned only after its own link is written.
void Push(Queue& queue, void* place, std::size_t bytes) noexcept {
  FreeBlock* block = new (place) FreeBlock{nullptr};
  if (queue.last) {
    Unpoison(queue.last, sizeof(FreeBlock));
    queue.last->next = block;
    Poison(queue.last, sizeof(FreeBlock));
  } else {
    queue.first = block;
  }
  queue.last = block;
  Poison(block, bytes);
}

// Gives the kept blocks back when the thread ends; containers freed after that bypass the cache.
struct BlockCacheCloser {
  ~BlockCacheCloser() {
    for (std::size_t i = 0; i <= kLargest / 8; ++i) {
      while (tCache.queues[i].first) ::operator delete(Pop(tCache.queues[i], i * 8));
    }
    tCache.bytes = 0;
    tCache.closed = true;
  }
};
thread_local BlockCacheCloser tCloser;

// A block needs 8 bytes to hold the link, and a multiple of 8 so that bytes / 8 names one exact
// size: 28 would otherwise share queue 3 with 24 and be handed out too small.
bool Cached(std::size_t bytes) noexcept { return bytes >= 8 && bytes <= kLargest && bytes % 8 == 0; }

}  // namespace

void* TakeBlock(std::size_t bytes) {
  if (Cached(bytes) && tCache.queues[bytes / 8].first) {
    tCache.bytes -= bytes;
    return Pop(tCache.queues[bytes / 8], bytes);
  }
  return ::operator new(bytes);
}

// bytes must be the size the block was taken with, since it picks the queue. A block may be freed
// on another thread than the one that took it; it then joins the freeing thread's cache.
void GiveBlock(void* block, std::size_t bytes) noexcept {
  if (Cached(bytes) && tCache.bytes + bytes <= kKept && !tCache.closed) {
    // The first block kept registers the clean-up at the thread's end.
    if (tCache.bytes == 0) static_cast<void>(&tCloser);
    Push(tCache.queues[bytes / 8], block, bytes);
    tCache.bytes += bytes;
    return;
  }
  ::operator delete(block);
}

}  // namespace Detail

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::Null: return "null";
    case Kind::Bool: return "bool";
    case Kind::Int: return "int";
    case Kind::Long: return "long";
    case Kind::Float: return "float";
    case Kind::Double: return "double";
    case Kind::Text: return "text";
    case Kind::List: return "list";
    case Kind::Table: return "table";
  }
  return "?";
}

// ---- Value ----

Value::Value(const char* text) : kind_(Kind::Text) { new (&text_) std::string(text ? text : ""); }

Value::Value(std::string_view text) : kind_(Kind::Text) { new (&text_) std::string(text); }

Value::Value(List list) : kind_(Kind::List) { new (&list_) List(std::move(list)); }

Value::Value(Table table) : kind_(Kind::Table) { new (&table_) Table(std::move(table)); }

Value::Value(const Value& other) : kind_(Kind::Null) { CopyFrom(other); }

// If the copy throws, this value is unchanged, because nothing is destroyed until the copy exists.
Value& Value::operator=(const Value& other) {
  if (this != &other) {
    // Copy first: other may live inside this value.
    Value copy(other);
    Destroy();
    MoveFrom(copy);
  }
  return *this;
}

Value& Value::MoveAssignSlow(Value& other) noexcept {
  if (this != &other) {
    // other may live inside this value, so take it out before destroying this one.
    Value taken(std::move(other));
    Destroy();
    MoveFrom(taken);
  }
  return *this;
}

// Resetting the kind makes a second call harmless and leaves the value ready for MoveFrom.
void Value::Destroy() noexcept {
  switch (kind_) {
    case Kind::Text: text_.~basic_string(); break;
    case Kind::List: list_.~List(); break;
    case Kind::Table: table_.~Table(); break;
    default: break;
  }
  kind_ = Kind::Null;
}

// This value must hold nothing to free, as the payload is constructed over it. The kind is set
// last, so it never names a payload whose construction threw.
void Value::CopyFrom(const Value& other) {
  switch (other.kind_) {
    case Kind::Null: break;
    case Kind::Bool: bool_ = other.bool_; break;
    case Kind::Int: int_ = other.int_; break;
    case Kind::Long: long_ = other.long_; break;
    case Kind::Float: float_ = other.float_; break;
    case Kind::Double: double_ = other.double_; break;
    case Kind::Text: new (&text_) std::string(other.text_); break;
    case Kind::List: new (&list_) List(other.list_); break;
    case Kind::Table: new (&table_) Table(other.table_); break;
  }
  kind_ = other.kind_;
}

// A Long beyond 2^53 may be rounded: 9007199254740993 becomes 9007199254740992. A bool is not a
// number here.
std::optional<double> Value::AsNumber() const noexcept {
  switch (kind_) {
    case Kind::Int: return int_;
    case Kind::Long: return static_cast<double>(long_);
    case Kind::Float: return float_;
    case Kind::Double: return double_;
    default: return std::nullopt;
  }
}

const Value* Value::Find(std::string_view key) const noexcept {
  return kind_ == Kind::Table ? table_.Find(key) : nullptr;
}

Value* Value::Find(std::string_view key) noexcept { return kind_ == Kind::Table ? table_.Find(key) : nullptr; }

const Value& Value::operator[](std::string_view key) const noexcept {
  const Value* found = Find(key);
  return found ? *found : kNull;
}

const Value& Value::operator[](std::size_t index) const noexcept {
  if (kind_ == Kind::List && index < list_.size()) return list_[index];
  return kNull;
}

// Kinds must match first, so Int 1 and Long 1 are unequal. Floats follow ==, so a NaN differs even
// from itself.
bool operator==(const Value& a, const Value& b) noexcept {
  if (a.kind_ != b.kind_) return false;
  switch (a.kind_) {
    case Kind::Null: return true;
    case Kind::Bool: return a.bool_ == b.bool_;
    case Kind::Int: return a.int_ == b.int_;
    case Kind::Long: return a.long_ == b.long_;
    case Kind::Float: return a.float_ == b.float_;
    case Kind::Double: return a.double_ == b.double_;
    case Kind::Text: return a.text_ == b.text_;
    case Kind::List: return a.list_ == b.list_;
    case Kind::Table: return a.table_ == b.table_;
  }
  return false;
}

// ---- Table ----

Table::Table(std::initializer_list<Entry> entries) {
  SetAll(entries.begin(), entries.end());
}

Table::Index::Index(const Index& other) {
  if (other.block_) {
    const std::size_t count = other.size();
    block_ = new Slot[count + 1];
    std::copy(other.block_, other.block_ + count + 1, block_);
  }
}

// count must be a power of two, because probing masks with size - 1. The trailing () zeroes every
// position, which marks the slots empty. The new block is allocated before the old one is deleted,
// so a failed allocation keeps the old index.
void Table::Index::Reset(std::size_t count) {
  Slot* block = new Slot[count + 1]();
  block[0].hash = static_cast<std::uint32_t>(count);
  delete[] block_;
  block_ = block;
}

// Returns entries_.size() when the key is absent. Without an index the hash is ignored, so callers
// pass 0. With one, probing starts at hash & mask and wraps round: hash 61 in 32 slots starts at
// 29. The loop has no other bound than an empty slot, so the index must never be full.
std::size_t Table::Locate(std::string_view key, std::uint32_t hash) const noexcept {
  if (index_.empty()) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i].first == key) return i;
    }
    return entries_.size();
  }
  const std::size_t mask = index_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = index_[i];
    if (slot.position == 0) return entries_.size();
    if (slot.hash == hash && entries_[slot.position - 1].first == key) return slot.position - 1;
  }
}

const Value* Table::Find(std::string_view key) const noexcept {
  const std::size_t at = Locate(key, index_.empty() ? 0 : HashKey(key));
  return at < entries_.size() ? &entries_[at].second : nullptr;
}

Value* Table::Find(std::string_view key) noexcept {
  return const_cast<Value*>(static_cast<const Table&>(*this).Find(key));
}

// The key must not be indexed yet and a slot must be free; neither is checked.
void Table::IndexInsert(std::uint32_t hash, std::size_t position) noexcept {
  const std::size_t mask = index_.size() - 1;
  std::size_t i = hash & mask;
  while (index_[i].position != 0) i = (i + 1) & mask;
  index_[i] = Slot{hash, static_cast<std::uint32_t>(position + 1)};
}

// Twelve entries give 12 * 2 + 2 = 26, rounded up to 32 slots. Put rebuilds at the 16th entry,
// where 34 exceeds 32, and gets 64. A larger capacity sizes the index for entries still to come.
void Table::RebuildIndex(std::size_t capacity) {
  capacity = std::max(capacity, entries_.size());
  if (capacity < kIndexFrom) {
    index_.Release();
    return;
  }
  // At most half full keeps probe runs short.
  index_.Reset(std::bit_ceil(capacity * 2 + 2));
  for (std::size_t i = 0; i < entries_.size(); ++i) IndexInsert(HashKey(entries_[i].first), i);
}

Value& Table::Set(std::string key, Value value) { return Put(std::move(key), std::move(value)); }

// The returned reference, like pointers from Find, lasts only until the entries are reallocated or
// shifted.
Value& Table::Put(std::string&& key, Value&& value) {
  const std::uint32_t hash = index_.empty() ? 0 : HashKey(key);
  const std::size_t at = Locate(key, hash);
  if (at < entries_.size()) {
    entries_[at].second = std::move(value);
    return entries_[at].second;
  }
  // Appended before the index is touched, since RebuildIndex reads the keys from entries_ and so
  // covers the new one too.
  entries_.emplace_back(std::move(key), std::move(value));
  if (index_.empty()) {
    if (entries_.size() >= kIndexFrom) RebuildIndex();
  } else if (entries_.size() * 2 + 2 > index_.size()) {
    RebuildIndex();
  } else {
    IndexInsert(hash, entries_.size() - 1);
  }
  return entries_.back().second;
}

// When it returns false, index may be half built and must be dropped. For a small table it is left
// untouched.
bool Table::Unique(const Entry* first, const Entry* last, Index& index) {
  const auto count = static_cast<std::size_t>(last - first);
  if (count < kIndexFrom) {
    std::uint64_t prints[kIndexFrom];
    Detail::KeyBits bits;
    bool distinct = true;
    for (std::size_t i = 0; i < count; ++i) {
      prints[i] = Detail::KeyPrint(first[i].first);
      // No early exit on a clash: the pairwise pass below needs all prints. Keys such as "abcd"
      // and "aXcd" share a print (length 4, bytes a, c, d), so only the full comparison tells them
      // apart.
      distinct &= bits.Add(prints[i]);
    }
    if (distinct) return true;
    for (std::size_t i = 1; i < count; ++i) {
      for (std::size_t j = 0; j < i; ++j) {
        if (prints[j] == prints[i] && first[j].first == first[i].first) return false;
      }
    }
    return true;
  }
  // The index holds positions, which stay the same once the entries move.
  index.Reset(std::bit_ceil(count * 2 + 2));
  const std::size_t mask = index.size() - 1;
  for (std::size_t position = 0; position < count; ++position) {
    const std::string& key = first[position].first;
    const std::uint32_t hash = HashKey(key);
    std::size_t i = hash & mask;
    for (; index[i].position != 0; i = (i + 1) & mask) {
      if (index[i].hash == hash && first[index[i].position - 1].first == key) return false;
    }
    index[i] = Slot{hash, static_cast<std::uint32_t>(position + 1)};
  }
  return true;
}

// The check runs before anything moves, so on false SetAll can still put the same entries in one
// by one. The table must be empty because the index counts positions from 0.
bool Table::AdoptIfUnique(Entry* first, Entry* last) {
  Index index;
  if (!Unique(first, last, index)) return false;
  entries_.reserve(static_cast<std::size_t>(last - first));
  for (Entry* e = first; e != last; ++e) entries_.emplace_back(std::move(e->first), std::move(e->second));
  index_ = std::move(index);
  return true;
}

// A repeated key would stay as two entries here, with Find reaching only the first.
void Table::SealDistinct() {
  if (entries_.size() >= kIndexFrom) RebuildIndex();
  Detail::DropSpareRoom(entries_);
}

void Table::Seal() {
  Index index;
  if (Unique(entries_.data(), entries_.data() + entries_.size(), index)) {
    index_ = std::move(index);
    Detail::DropSpareRoom(entries_);
    return;
  }
  // Rare: put them in again one by one, which keeps the last value of a key in its first place.
  Entries appended = std::move(entries_);
  entries_.clear();
  index_.Release();
  Reserve(appended.size());
  // Appended a=1, b=2, a=3 ends as a=3, b=2.
  for (Entry& entry : appended) Put(std::move(entry.first), std::move(entry.second));
}

Value& Table::operator[](std::string_view key) {
  if (Value* found = Find(key)) return *found;
  return Set(std::string(key), Value());
}

// Erasing shifts every later entry down by one, so the stored positions go stale and the index is
// rebuilt, or dropped when fewer than 12 entries remain.
bool Table::Remove(std::string_view key) {
  const std::size_t at = Locate(key, index_.empty() ? 0 : HashKey(key));
  if (at >= entries_.size()) return false;
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
  RebuildIndex();
  return true;
}

// count is the total, not the number to add. Reserve(100) makes 256 slots, enough for 127 entries
// before Put has to rebuild.
void Table::Reserve(std::size_t count) {
  entries_.reserve(count);
  if (count >= kIndexFrom && index_.size() < count * 2 + 2) RebuildIndex(count);
}

void Table::Clear() noexcept {
  entries_.clear();
  index_.Release();
}

// Keys within a table are distinct, so equal sizes and finding each entry of a in b are enough.
bool operator==(const Table& a, const Table& b) noexcept {
  if (a.size() != b.size()) return false;
  for (const Table::Entry& entry : a.entries_) {
    const Value* other = b.Find(entry.first);
    if (!other || !(*other == entry.second)) return false;
  }
  return true;
}

std::string TextOf(const Value* value) {
  const std::string* text = value ? value->AsText() : nullptr;
  return text ? *text : std::string();
}

// The result points into table and is subject to the same lifetime as a pointer from Find.
const Table* TableAt(const Table& table, std::string_view key) {
  const Value* value = table.Find(key);
  return value ? value->AsTable() : nullptr;
}

}  // namespace ZQCore::Json
