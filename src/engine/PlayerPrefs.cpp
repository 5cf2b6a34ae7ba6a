#include "engine/PlayerPrefs.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <variant>

#include "engine/Application.h"
#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "engine/Statics.h"

// Store file, little-endian:
//   "SWXPREFS" | u32 version (1) | u32 entry count |
//   entries in key order: u8 kind (1 int, 2 float, 3 string) | u32 key length | key bytes |
//     int: i32 | float: u32 bit pattern | string: u32 length | bytes
//   | u32 CRC-32 of everything before it
// Lengths make any byte sequence a valid key or value; the bit pattern keeps floats exact; the
// checksum and the exact length catch truncation and damage.

namespace Engine {
namespace {

namespace fs = std::filesystem;

constexpr char kMagic[8] = {'S', 'W', 'X', 'P', 'R', 'E', 'F', 'S'};
constexpr uint32_t kVersion = 1;
enum Kind : uint8_t { kInt = 1, kFloat = 2, kString = 3 };

using Value = std::variant<int32_t, float, std::string>;
using Table = std::map<std::string, Value, std::less<>>;

struct Store {
  std::mutex mutex;
  bool loaded = false;
  bool dirty = false;
  fs::path folder;
  Table table;
};

Store& TheStore() {
  static auto* store = new Store();  // leaked: workers may still read it during exit
  return *store;
}

void PutU32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void PutBytes(std::string& out, std::string_view bytes) {
  PutU32(out, static_cast<uint32_t>(bytes.size()));
  out.append(bytes);
}

uint32_t Crc(std::string_view bytes) {
  uLong crc = crc32(0L, Z_NULL, 0);
  // zlib takes lengths as uInt: feed large stores in pieces.
  while (!bytes.empty()) {
    const size_t piece = std::min<size_t>(bytes.size(), 1u << 30);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(piece));
    bytes.remove_prefix(piece);
  }
  return static_cast<uint32_t>(crc);
}

std::string Encode(const Table& table) {
  std::string out(kMagic, sizeof kMagic);
  PutU32(out, kVersion);
  PutU32(out, static_cast<uint32_t>(table.size()));
  for (const auto& [key, value] : table) {
    if (const auto* i = std::get_if<int32_t>(&value)) {
      out.push_back(static_cast<char>(kInt));
      PutBytes(out, key);
      PutU32(out, static_cast<uint32_t>(*i));
    } else if (const auto* f = std::get_if<float>(&value)) {
      out.push_back(static_cast<char>(kFloat));
      PutBytes(out, key);
      uint32_t bits;
      std::memcpy(&bits, f, sizeof bits);
      PutU32(out, bits);
    } else {
      out.push_back(static_cast<char>(kString));
      PutBytes(out, key);
      PutBytes(out, std::get<std::string>(value));
    }
  }
  PutU32(out, Crc(out));
  return out;
}

class Reader {
 public:
  explicit Reader(std::string_view bytes) : m_bytes(bytes) {}
  bool U8(uint8_t& value) {
    if (m_bytes.empty()) return false;
    value = static_cast<uint8_t>(m_bytes.front());
    m_bytes.remove_prefix(1);
    return true;
  }
  bool U32(uint32_t& value) {
    if (m_bytes.size() < 4) return false;
    value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(static_cast<uint8_t>(m_bytes[i])) << (8 * i);
    m_bytes.remove_prefix(4);
    return true;
  }
  bool Bytes(std::string& value) {
    uint32_t size;
    if (!U32(size) || m_bytes.size() < size) return false;
    value.assign(m_bytes.substr(0, size));
    m_bytes.remove_prefix(size);
    return true;
  }
  bool AtEnd() const { return m_bytes.empty(); }

 private:
  std::string_view m_bytes;
};

// Answers the table, or the reason the bytes are not a store.
std::variant<Table, std::string> Decode(std::string_view bytes) {
  constexpr size_t kHeader = sizeof kMagic + 8;
  if (bytes.size() < kHeader + 4) return std::string("too short");
  if (std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) return std::string("not a store file");
  const std::string_view body = bytes.substr(0, bytes.size() - 4);
  Reader trailer(bytes.substr(bytes.size() - 4));
  uint32_t storedCrc = 0;
  trailer.U32(storedCrc);
  Reader reader(body.substr(sizeof kMagic));
  uint32_t version = 0, count = 0;
  reader.U32(version);
  reader.U32(count);
  if (version != kVersion) return "unsupported version " + std::to_string(version);
  if (storedCrc != Crc(body)) return std::string("checksum mismatch");

  Table table;
  for (uint32_t n = 0; n < count; ++n) {
    uint8_t kind;
    std::string key;
    if (!reader.U8(kind) || !reader.Bytes(key)) return std::string("entry cut short");
    Value value;
    if (kind == kInt || kind == kFloat) {
      uint32_t raw;
      if (!reader.U32(raw)) return std::string("entry cut short");
      if (kind == kInt) {
        value = static_cast<int32_t>(raw);
      } else {
        float f;
        std::memcpy(&f, &raw, sizeof f);
        value = f;
      }
    } else if (kind == kString) {
      std::string text;
      if (!reader.Bytes(text)) return std::string("entry cut short");
      value = std::move(text);
    } else {
      return "unknown value kind " + std::to_string(kind);
    }
    if (!table.emplace(std::move(key), std::move(value)).second) return std::string("duplicate key");
  }
  if (!reader.AtEnd()) return std::string("bytes after the last entry");
  return table;
}

// Moves an unreadable store out of the way under a name no earlier one holds, so the next save
// cannot overwrite what may still be recovered by hand.
void KeepAside(const fs::path& file, const std::string& reason) {
  std::error_code ec;
  for (int n = 1; n < 10000; ++n) {
    fs::path aside = file;
    aside += ".corrupt-" + std::to_string(n);
    if (fs::exists(aside, ec) || ec) continue;
    fs::rename(file, aside, ec);
    if (!ec) {
      Log::Warning("PlayerPrefs: " + file.string() + " is unreadable (" + reason + "); kept as " + aside.string() +
                   ", starting empty");
      return;
    }
    break;
  }
  Log::Error("PlayerPrefs: " + file.string() + " is unreadable (" + reason + ") and could not be kept aside" +
             (ec ? ": " + ec.message() : std::string()) + "; starting empty");
}

std::optional<std::string> ReadWhole(const fs::path& file) {
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (!in) return std::nullopt;
  std::string bytes;
  char buffer[16384];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) bytes.append(buffer, got);
  const bool failed = std::ferror(in) != 0;
  std::fclose(in);
  if (failed) return std::nullopt;
  return bytes;
}

void Load(Store& store) {
  store.folder = Application::persistentDataPath();
  store.table.clear();
  store.dirty = false;
  store.loaded = true;

  const fs::path file = store.folder / PlayerPrefs::FILE_NAME;
  std::error_code ec;
  if (!fs::exists(file, ec) && !ec) return;  // first run

  auto bytes = ReadWhole(file);
  if (!bytes) {
    KeepAside(file, "cannot read");
    return;
  }
  auto decoded = Decode(*bytes);
  if (auto* reason = std::get_if<std::string>(&decoded)) {
    KeepAside(file, *reason);
    return;
  }
  store.table = std::move(std::get<Table>(decoded));
}

// Locks the store, loading it first when needed; the first use registers the reset that makes the
// next use after a restart read the disk again.
class Access {
 public:
  Access() : m_store(TheStore()), m_lock(m_store.mutex) {
    if (m_store.loaded) return;
    Statics::RegisterReset(&m_store, [] {
      Store& store = TheStore();
      std::lock_guard lock(store.mutex);
      store.loaded = false;
      store.dirty = false;
      store.folder.clear();
      store.table.clear();
    });
    Load(m_store);
  }
  Store* operator->() { return &m_store; }

 private:
  Store& m_store;
  std::lock_guard<std::mutex> m_lock;
};

template <class T>
T Get(std::string_view key, T defaultValue) {
  Access store;
  auto it = store->table.find(key);
  if (it == store->table.end()) return defaultValue;
  const T* value = std::get_if<T>(&it->second);
  return value ? *value : defaultValue;
}

void Set(std::string_view key, Value value) {
  Access store;
  auto it = store->table.find(key);
  if (it == store->table.end()) {
    store->table.emplace(std::string(key), std::move(value));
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

bool PlayerPrefs::Save() {
  Access store;
  if (!store->dirty) return true;
  std::error_code ec;
  fs::create_directories(store->folder, ec);
  if (ec) {
    Log::Error("PlayerPrefs: cannot create " + store->folder.string() + ": " + ec.message());
    return false;
  }
  const fs::path file = store->folder / FILE_NAME;
  fs::path temp = file;
  temp += ".tmp";
  const auto result = AtomicFile::Write(file, Encode(store->table), temp);
  if (!result.ok()) {
    Log::Error("PlayerPrefs: save failed, " + result.error);
    return false;
  }
  store->dirty = false;
  return true;
}

}  // namespace Engine
