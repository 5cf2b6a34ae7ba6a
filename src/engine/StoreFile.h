#pragma once
// The file behind the engine's key-value stores (preferences, credentials): a checksummed table
// read whole and replaced atomically. A missing file is an empty table. A file that was read and
// fails its checks is damaged: it is moved aside (never overwritten later) and reads as empty, with a
// warning. A file that is there but cannot be read is left alone: the store reads as empty, refuses
// every save and says so, so the caller can stop before anything replaces what may be sound.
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
  // Keeps the generation before the newest beside it, read when the newest is missing or damaged.
  bool keepsPrevious = false;
};

// Where a store that keeps its previous generation has it.
std::filesystem::path PreviousGeneration(const std::filesystem::path& file);

// A store's memory: its table as loaded from the data folder, under one lock.
struct Memory {
  std::mutex mutex;
  bool loaded = false;
  bool dirty = false;      // memory holds a change the file lacks
  bool removes = false;    // that change removes a value
  std::string unreadable;  // set when a file of the store could not be read: what, and why
  std::filesystem::path file;
  Table table;
};

// Fills memory.table from memory.file (and its previous generation when the format keeps one).
void Load(Memory& memory, const Format& format);

// Creates the folder and replaces the file through `file` + ".tmp". Failures are logged; the old
// file then stays as it was. A store whose file could not be read is never saved. Where the format
// keeps a previous generation, the replaced file becomes it; a change that removes a value (and a
// first save) puts the new table there too, so a removed value does not linger on disk and the first
// one has a copy. Clears memory.dirty and memory.removes on success.
bool Save(Memory& memory, const Format& format);

// Locks `memory`, loading it from `fileName` in the data folder first when needed. The first use
// registers the reset that makes the next use after a restart read the disk again.
class Access {
 public:
  Access(Memory& memory, std::string_view fileName, const Format& format);
  Memory* operator->() { return &m_memory; }
  Memory& memory() { return m_memory; }

 private:
  Memory& m_memory;
  std::lock_guard<std::mutex> m_lock;
};

}  // namespace Engine::StoreFile
