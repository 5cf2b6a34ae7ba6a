#pragma once
// The file behind the engine's key-value stores (preferences, credentials): a checksummed table
// read whole and replaced atomically. Reading never fails: a missing file is an empty table, an
// unreadable one is moved aside (never overwritten later) and reads as empty, with a warning.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>

#include "engine/AtomicFile.h"

namespace Engine::StoreFile {

using Value = std::variant<int32_t, float, std::string>;
using Table = std::map<std::string, Value, std::less<>>;

struct Format {
  std::string_view magic;  // 8 bytes that open the file and tell the stores' files apart
  std::string_view owner;  // the store's name at the head of its log lines
  AtomicFile::Access access = AtomicFile::Access::Shared;
};

Table Load(const std::filesystem::path& file, const Format& format);

// Creates the folder and replaces the file through `file` + ".tmp". Failures are logged; the old
// file then stays as it was.
bool Save(const std::filesystem::path& file, const Table& table, const Format& format);

// A store's memory: its table as loaded from the data folder, under one lock.
struct Memory {
  std::mutex mutex;
  bool loaded = false;
  bool dirty = false;  // memory holds a change the file lacks
  std::filesystem::path file;
  Table table;
};

// Locks `memory`, loading it from `fileName` in the data folder first when needed. The first use
// registers the reset that makes the next use after a restart read the disk again.
class Access {
 public:
  Access(Memory& memory, std::string_view fileName, const Format& format);
  Memory* operator->() { return &m_memory; }

 private:
  Memory& m_memory;
  std::lock_guard<std::mutex> m_lock;
};

}  // namespace Engine::StoreFile
