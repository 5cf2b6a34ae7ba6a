/*
 * Keeps typed preferences in one process-wide table and marks it dirty on real changes, so that
 * Save can skip needless writes. Every public call builds an Access and holds it until it returns,
 * which keeps a lookup and the change that follows it together. Setters share Set, which compares
 * before it stores; only Save writes to disk.
 */
#include "engine/PlayerPrefs.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <variant>

#include "engine/Application.h"
#include "engine/Statics.h"
#include "engine/StoreFile.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

using StoreFile::Table;
using StoreFile::Value;

constexpr StoreFile::Format kFormat{"SWXPREFS", "PlayerPrefs"};

StoreFile::Memory& TheStore() {
  static auto* store = new StoreFile::Memory();  // leaked: workers may still read it during exit
  return *store;
}

class Access : public StoreFile::Access {
 public:
  Access() : StoreFile::Access(TheStore(), PlayerPrefs::FILE_NAME, kFormat) {}
};

// Answers the default for a missing key and also for a value of another kind, without converting:
// a key set to the int 5 reads through Get<float> as the default, not 5.0.
template <class T>
T Get(std::string_view key, T defaultValue) {
  Access store;
  auto it = store->table.find(key);
  if (it == store->table.end()) return defaultValue;
  const T* value = std::get_if<T>(&it->second);
  return value ? *value : defaultValue;
}

// Bit for bit, so that -0 replacing 0 still counts as a change.
bool Same(const Value& a, const Value& b) {
  // Int 1 and float 1.0 differ here, so a change of kind is stored. The check also keeps the
  // std::get below from throwing.
  if (a.index() != b.index()) return false;
  if (const float* x = std::get_if<float>(&a)) {
    const float y = std::get<float>(b);
    // A NaN also equals itself this way when its bits match; with == it would mark the store dirty
    // on every set.
    return std::memcmp(x, &y, sizeof y) == 0;
  }
  return a == b;
}

// Setting what the store already holds changes nothing, so the next save has nothing to write.
void Set(std::string_view key, Value value) {
  Access store;
  auto it = store->table.find(key);
  if (it == store->table.end()) {
    store->table.emplace(std::string(key), std::move(value));
  } else if (Same(it->second, value)) {
    return;
  } else {
    it->second = std::move(value);
  }
  store->dirty = true;
}

}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) { return Get<int32_t>(key, defaultValue); }
void PlayerPrefs::SetInt(std::string_view key, int value) { Set(key, Value(std::in_place_type<int32_t>, value)); }
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) { return Get<float>(key, defaultValue); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { Set(key, Value(std::in_place_type<float>, value)); }

// Not built on Get, so the default is copied into a string only when it is needed.
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  Access store;
  auto it = store->table.find(key);
  if (it == store->table.end()) return std::string(defaultValue);
  const auto* value = std::get_if<std::string>(&it->second);
  return value ? *value : std::string(defaultValue);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  Set(key, Value(std::in_place_type<std::string>, value));
}

bool PlayerPrefs::HasKey(std::string_view key) {
  Access store;
  return store->table.find(key) != store->table.end();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
  Access store;
  auto it = store->table.find(key);
  // Removing an absent key leaves dirty alone, so it causes no write.
  if (it == store->table.end()) return;
  store->table.erase(it);
  store->dirty = true;
}

void PlayerPrefs::DeleteAll() {
  Access store;
  if (store->table.empty()) return;
  store->table.clear();
  store->dirty = true;
}

bool PlayerPrefs::Open() {
  Access store;
  return store->unreadable.empty();
}

bool PlayerPrefs::Save() {
  Access store;
  if (!store->dirty) return true;
  return StoreFile::Save(store.memory(), kFormat);
}

}  // namespace Engine
