/*
 * Keeps named secrets as strings in a process-wide table of their own and tries to save within the
 * same call that changes them. Set, Delete and DeleteAll edit the table first, then pass
 * Access::Write whether anything changed, and its result is their answer.
 */
#include "engine/ProtectedStore.h"

#include <filesystem>
#include <mutex>
#include <variant>

#include "engine/Application.h"
#include "engine/Statics.h"
#include "engine/StoreFile.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

constexpr StoreFile::Format kFormat{"SWXCREDS", "ProtectedStore", AtomicFile::Access::OwnerOnly, true};

StoreFile::Memory& TheStore() {
  static auto* store = new StoreFile::Memory();  // leaked: workers may still read it during exit
  return *store;
}

class Access : public StoreFile::Access {
 public:
  Access() : StoreFile::Access(TheStore(), ProtectedStore::FILE_NAME, kFormat) {}

  // Saves whenever the store is dirty, even if this call changed nothing. After a failed save,
  // repeating the same Set finds an equal value and passes false, yet the pending change is tried
  // again.
  bool Write(bool changed, bool removes = false) {
    if (changed) (*this)->dirty = true;
    if (changed && removes) (*this)->removes = true;
    return !(*this)->dirty || StoreFile::Save(memory(), kFormat);
  }
};

}  // namespace

std::optional<std::string> ProtectedStore::Get(std::string_view name) {
  Access store;
  auto it = store->table.find(name);
  if (it == store->table.end()) return std::nullopt;
  const auto* value = std::get_if<std::string>(&it->second);
  if (!value) return std::nullopt;
  return *value;
}

bool ProtectedStore::Open() {
  Access store;
  return store->unreadable.empty();
}

bool ProtectedStore::Set(std::string_view name, std::string_view value) {
  Access store;
  auto it = store->table.find(name);
  if (it == store->table.end()) {
    store->table.emplace(std::string(name), std::string(value));
    return store.Write(true);
  }
  const auto* old = std::get_if<std::string>(&it->second);
  // A value of another kind counts as changed and is replaced by the string.
  const bool changed = !old || *old != value;
  if (changed) it->second = std::string(value);
  return store.Write(changed);
}

bool ProtectedStore::Delete(std::string_view name) {
  Access store;
  auto it = store->table.find(name);
  const bool changed = it != store->table.end();
  if (changed) store->table.erase(it);
  return store.Write(changed, true);
}

bool ProtectedStore::DeleteAll() {
  Access store;
  // Must be read before clear(), or every call would look like no change.
  const bool changed = !store->table.empty();
  store->table.clear();
  return store.Write(changed, true);
}

}  // namespace Engine
