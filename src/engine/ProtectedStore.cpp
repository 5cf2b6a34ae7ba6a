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

constexpr StoreFile::Format kFormat{"SWXCREDS", "ProtectedStore", AtomicFile::Access::OwnerOnly};

struct Store {
  std::mutex mutex;
  bool loaded = false;
  bool dirty = false;  // memory holds a change the file lacks
  fs::path file;
  StoreFile::Table table;
};

Store& TheStore() {
  static auto* store = new Store();  // leaked: workers may still read it during exit
  return *store;
}

class Access {
 public:
  Access() : m_store(TheStore()), m_lock(m_store.mutex) {
    if (m_store.loaded) return;
    Statics::RegisterReset(&m_store, [] {
      Store& store = TheStore();
      std::lock_guard lock(store.mutex);
      store.loaded = false;
      store.dirty = false;
      store.file.clear();
      store.table.clear();
    });
    m_store.file = fs::path(Application::persistentDataPath()) / ProtectedStore::FILE_NAME;
    m_store.table = StoreFile::Load(m_store.file, kFormat);
    m_store.dirty = false;
    m_store.loaded = true;
  }
  Store* operator->() { return &m_store; }

  bool Write(bool changed) {
    if (!changed && !m_store.dirty) return true;
    m_store.dirty = !StoreFile::Save(m_store.file, m_store.table, kFormat);
    return !m_store.dirty;
  }

 private:
  Store& m_store;
  std::lock_guard<std::mutex> m_lock;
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

bool ProtectedStore::Set(std::string_view name, std::string_view value) {
  Access store;
  auto it = store->table.find(name);
  if (it == store->table.end()) {
    store->table.emplace(std::string(name), std::string(value));
    return store.Write(true);
  }
  const auto* old = std::get_if<std::string>(&it->second);
  const bool changed = !old || *old != value;
  if (changed) it->second = std::string(value);
  return store.Write(changed);
}

bool ProtectedStore::Delete(std::string_view name) {
  Access store;
  auto it = store->table.find(name);
  const bool changed = it != store->table.end();
  if (changed) store->table.erase(it);
  return store.Write(changed);
}

bool ProtectedStore::DeleteAll() {
  Access store;
  const bool changed = !store->table.empty();
  store->table.clear();
  return store.Write(changed);
}

}  // namespace Engine
