/*
 * Hands out generation-checked ids for objects and resolves them back to pointers. Allocate takes
 * a freed index or the next unused one, and Release advances the slot's generation, so ids issued
 * earlier stop matching in ResolveObject and ObjectAlive. The static destroy calls only forward to
 * the current core and do nothing without one.
 */
#include "engine/Object.h"

#include <atomic>
#include <cstdlib>
#include <vector>

#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/detail/Core.h"
#include "engine/detail/ObjectTable.h"

namespace Engine {
namespace detail {
namespace {

// Chunks never move, so liveness can be read from any thread while the main thread allocates.
constexpr uint32_t CHUNK_BITS = 12;
constexpr uint32_t CHUNK_SIZE = 1u << CHUNK_BITS;
constexpr uint32_t MAX_CHUNKS = 1u << 16;

struct Slot {
  std::atomic<uint32_t> generation{1};
  std::atomic<Object*> object{nullptr};
};

struct Table {
  std::atomic<Slot*> chunks[MAX_CHUNKS] = {};
  uint32_t used = 0;
  std::vector<uint32_t> freeSlots;
  size_t live = 0;
};

Table& TheTable() {
  static auto* table = new Table();  // leaked on purpose, and never reset: generations never restart
  return *table;
}

// Splits the index into chunk and offset: index 5000 is chunk 1, slot 904. Null for a chunk that
// isn't allocated yet.
Slot* SlotAt(uint32_t index) {
  if ((index >> CHUNK_BITS) >= MAX_CHUNKS) return nullptr;
  Slot* chunk = TheTable().chunks[index >> CHUNK_BITS].load(std::memory_order_acquire);
  return chunk ? &chunk[index & (CHUNK_SIZE - 1)] : nullptr;
}

}  // namespace

namespace ObjectTable {

ObjectId Allocate(Object* object) {
  Table& table = TheTable();
  uint32_t index;
  if (!table.freeSlots.empty()) {
    index = table.freeSlots.back();
    table.freeSlots.pop_back();
  } else {
    index = table.used++;
    if ((index >> CHUNK_BITS) >= MAX_CHUNKS) {
      Log::Error("object table full");
      std::abort();
    }
    // The first index of a chunk allocates it. The release store pairs with the acquire load in
    // SlotAt, so a thread that sees the pointer also sees constructed slots.
    if ((index & (CHUNK_SIZE - 1)) == 0) table.chunks[index >> CHUNK_BITS].store(new Slot[CHUNK_SIZE], std::memory_order_release);
  }
  Slot* slot = SlotAt(index);
  slot->object.store(object, std::memory_order_release);
  ++table.live;
  return ObjectId{index, slot->generation.load(std::memory_order_relaxed)};
}

void Release(ObjectId id) {
  if (id.null()) return;
  Slot* slot = SlotAt(id.index);
  // A stale or repeated release fails the generation check, so an index can't enter the free list
  // twice.
  if (!slot || slot->generation.load(std::memory_order_relaxed) != id.generation) return;
  uint32_t next = id.generation + 1;
  // Generation 0 means no object, so the count wraps from 4294967295 to 1.
  if (next == 0) next = 1;
  slot->generation.store(next, std::memory_order_release);
  slot->object.store(nullptr, std::memory_order_release);
  Table& table = TheTable();
  table.freeSlots.push_back(id.index);
  --table.live;
}

size_t liveCount() { return TheTable().live; }

}  // namespace ObjectTable

Object* ResolveObject(ObjectId id) {
  if (id.null()) return nullptr;
  Slot* slot = SlotAt(id.index);
  if (!slot || slot->generation.load(std::memory_order_acquire) != id.generation) return nullptr;
  return slot->object.load(std::memory_order_acquire);
}

bool ObjectAlive(ObjectId id) {
  if (id.null()) return false;
  Slot* slot = SlotAt(id.index);
  return slot && slot->generation.load(std::memory_order_acquire) == id.generation;
}

}  // namespace detail

Object::~Object() = default;

bool Object::alive() const { return detail::ObjectAlive(id_); }

void Object::Destroy(Object* object) {
  if (!object) return;
  if (auto* core = detail::CurrentCore()) core->Destroy(object);
}

void Object::DestroyImmediate(Object* object) {
  if (!object) return;
  if (auto* core = detail::CurrentCore()) core->DestroyImmediate(object);
}

void Object::DontDestroyOnLoad(Object* object) {
  if (!object) return;
  if (auto* core = detail::CurrentCore()) core->DontDestroyOnLoad(object);
}

}  // namespace Engine
