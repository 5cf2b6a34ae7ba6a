#pragma once
// The file behind the engine's key-value stores (preferences, credentials): a checksummed table
// read whole and replaced atomically. Reading never fails: a missing file is an empty table, an
// unreadable one is moved aside (never overwritten later) and reads as empty, with a warning.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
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

}  // namespace Engine::StoreFile
