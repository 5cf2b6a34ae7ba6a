/*
 * Turns a table of typed values into checksummed bytes and back, and decides which file on disk to
 * read, move aside or replace. The first Access to a store takes its lock, registers a reset and
 * runs Load, which passes each file it needs through Find and Decode. Callers then work on the
 * table in memory and call Save, which encodes the whole table and writes it through temporary
 * files. Load and Save take no lock themselves, so the caller must hold the one in Memory, as
 * Access does.
 */
#include "engine/StoreFile.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Statics.h"

// Store file, little-endian:
//   magic (8 bytes) | u32 version (1) | u32 entry count |
//   entries in key order: u8 kind (1 int, 2 float, 3 string) | u32 key length | key bytes |
//     int: i32 | float: u32 bit pattern | string: u32 length | bytes
//   | u32 CRC-32 of everything before it
// Lengths make any byte sequence a valid key or value; the bit pattern keeps floats exact; the
// checksum and the exact length catch truncation and damage.

namespace Engine::StoreFile {
namespace {

namespace fs = std::filesystem;

constexpr size_t kMagicSize = 8;
constexpr uint32_t kVersion = 1;
enum Kind : uint8_t { kInt = 1, kFloat = 2, kString = 3 };

// Shifting gives the same bytes on any host: 258 (0x0102) is written as 02 01 00 00.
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
    // At most 1 GiB a turn, which fits zlib's 32-bit uInt; the running crc carries over, so the
    // pieces give the same result as one call.
    const size_t piece = std::min<size_t>(bytes.size(), 1u << 30);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(piece));
    bytes.remove_prefix(piece);
  }
  return static_cast<uint32_t>(crc);
}

// The magic must be exactly 8 bytes, since Decode compares that many and starts reading after
// them. The table is an ordered map, so equal tables give equal bytes.
std::string Encode(const Table& table, std::string_view magic) {
  std::string out(magic);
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
  // The checksum is computed before PutU32 appends it, so it covers the magic, the header and the
  // entries but not itself.
  PutU32(out, Crc(out));
  return out;
}

// Reads from the front of a view and shortens it as it goes; the bytes must outlive the reader.
// Each read checks what is left and returns false instead of running past the end. A failed Bytes
// may already have consumed the length, so decoding has to stop at the first false.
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
    // The inner cast to uint8_t prevents sign extension: where char is signed, byte 0xFF would
    // otherwise widen to 0xFFFFFFFF and overwrite the higher bytes.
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
std::variant<Table, std::string> Decode(std::string_view bytes, std::string_view magic) {
  constexpr size_t kHeader = kMagicSize + 8;
  // The smallest store is an empty table of 20 bytes: magic 8, version 4, count 4, checksum 4.
  // With that much present, the trailer, version and count reads below cannot fail, so their
  // results are not tested.
  if (bytes.size() < kHeader + 4) return std::string("too short");
  if (bytes.substr(0, kMagicSize) != magic) return std::string("not a store file");
  const std::string_view body = bytes.substr(0, bytes.size() - 4);
  Reader trailer(bytes.substr(bytes.size() - 4));
  uint32_t storedCrc = 0;
  trailer.U32(storedCrc);
  Reader reader(body.substr(kMagicSize));
  uint32_t version = 0, count = 0;
  reader.U32(version);
  reader.U32(count);
  // Checked before the checksum, so a file with another version number is reported as that even if
  // its checksum also differs.
  if (version != kVersion) return "unsupported version " + std::to_string(version);
  if (storedCrc != Crc(body)) return std::string("checksum mismatch");

  Table table;
  // The count only bounds the loop and reserves nothing, so a count that is too large ends at
  // "entry cut short" once the bytes run out; one that is too small is caught by the AtEnd check.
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

// Moves a damaged store out of the way under a name no earlier one holds, so the next save cannot
// overwrite what may still be recovered by hand.
void KeepAside(const fs::path& file, const std::string& reason, std::string_view owner, std::string_view outcome) {
  const std::string head = std::string(owner) + ": " + file.string() + " is damaged (" + reason + ")";
  std::error_code ec;
  // Takes the first free number: with .corrupt-1 present, the file becomes .corrupt-2. A name that
  // cannot be checked is skipped as if taken, while a failed rename ends the search, and its error
  // goes into the log line.
  for (int n = 1; n < 10000; ++n) {
    fs::path aside = file;
    aside += ".corrupt-" + std::to_string(n);
    if (fs::exists(aside, ec) || ec) continue;
    fs::rename(file, aside, ec);
    if (!ec) {
      Log::Warning(head + "; kept as " + aside.string() + std::string(outcome));
      return;
    }
    break;
  }
  Log::Error(head + " and could not be kept aside" + (ec ? ": " + ec.message() : std::string()) + std::string(outcome));
}

// One file of a store as found on disk.
struct Found {
  Files::ReadResult::Status status = Files::ReadResult::Status::Missing;
  std::optional<Table> table;  // read and sound
  std::string problem;         // damaged: why; failed: the system's reason
  bool sound() const { return table.has_value(); }
  bool damaged() const { return status == Files::ReadResult::Status::Read && !table; }
  bool failed() const { return status == Files::ReadResult::Status::Failed; }
};

Found Find(const fs::path& file, const Format& format) {
  Files::ReadResult read = Files::Read(file);
  Found found;
  found.status = read.status;
  if (read.status == Files::ReadResult::Status::Failed) found.problem = std::move(read.error);
  if (read.status != Files::ReadResult::Status::Read) return found;
  auto decoded = Decode(read.bytes, format.magic);
  if (auto* reason = std::get_if<std::string>(&decoded)) {
    found.problem = std::move(*reason);
  } else {
    found.table = std::move(std::get<Table>(decoded));
  }
  return found;
}

}  // namespace

fs::path PreviousGeneration(const fs::path& file) {
  fs::path previous = file;
  previous += ".previous";
  return previous;
}

// A sound newest file settles the load at once, and the previous generation is not even opened.
// When both files are simply missing, the table stays empty and nothing is logged.
void Load(Memory& memory, const Format& format) {
  memory.table.clear();
  memory.unreadable.clear();
  Found newest = Find(memory.file, format);
  if (newest.sound()) {
    memory.table = std::move(*newest.table);
    return;
  }
  const fs::path previousFile = PreviousGeneration(memory.file);
  Found previous = format.keepsPrevious ? Find(previousFile, format) : Found{};

  // Nothing is moved while any file of the store may still be sound but could not be read.
  const std::pair<const Found*, const fs::path*> files[] = {{&newest, &memory.file}, {&previous, &previousFile}};
  for (const auto& [found, file] : files) {
    if (!found->failed()) continue;
    memory.unreadable = "cannot read " + file->string() + " (" + found->problem + ")";
    Log::Error(std::string(format.owner) + ": " + memory.unreadable + "; it is left as it is and nothing is saved");
    return;
  }

  if (!format.keepsPrevious) {
    if (newest.damaged()) KeepAside(memory.file, newest.problem, format.owner, ", starting empty");
    return;
  }
  // After the newest is moved aside its name is free, so the next Save finds no file there and
  // writes both generations again.
  if (newest.damaged()) KeepAside(memory.file, newest.problem, format.owner, "");
  if (previous.sound()) {
    const std::string line = std::string(format.owner) + ": read the previous generation " + previousFile.string();
    // A newest file missing beside its previous generation is a write cut short between the renames.
    if (newest.damaged()) {
      Log::Warning(line);
    } else {
      Log::Info(line);
    }
    memory.table = std::move(*previous.table);
    return;
  }
  if (previous.damaged()) KeepAside(previousFile, previous.problem, format.owner, "");
  if (newest.damaged() || previous.damaged()) {
    Log::Error(std::string(format.owner) + ": no sound generation of " + memory.file.string() + " is left; starting empty");
  }
}

// Encodes the table before touching the store's files. A failed save leaves dirty and removes set,
// so a later attempt still knows that a value was removed.
bool Save(Memory& memory, const Format& format) {
  if (!memory.unreadable.empty()) {
    Log::Error(std::string(format.owner) + ": not saved, since it " + memory.unreadable);
    return false;
  }
  const fs::path& file = memory.file;
  const fs::path folder = file.parent_path();
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    Log::Error(std::string(format.owner) + ": cannot create " + folder.string() + ": " + ec.message());
    return false;
  }
  const std::string bytes = Encode(memory.table, format.magic);
  fs::path temp = file;
  temp += ".tmp";
  AtomicFile::WriteResult result;
  if (!format.keepsPrevious) {
    // Take a file holding a and b. Changing a goes to the last branch, where the old file becomes
    // the previous generation. Removing b comes here instead: both files receive the table with a
    // alone, because keeping the old file would keep b on disk.
    result = AtomicFile::Write(file, bytes, temp, format.access);
  } else if (const fs::path previous = PreviousGeneration(file); memory.removes || !fs::exists(file, ec)) {
    // The previous generation first: a crash in between leaves the newest as it was.
    fs::path previousTemp = previous;
    previousTemp += ".tmp";
    result = AtomicFile::Write(previous, bytes, previousTemp, format.access);
    // The newest file is replaced only once its copy has been written; if the copy fails, its
    // error is the one reported.
    if (result.ok()) result = AtomicFile::Write(file, bytes, temp, format.access);
  } else {
    result = AtomicFile::Write(file, bytes, temp, format.access, previous);
  }
  if (!result.ok()) {
    Log::Error(std::string(format.owner) + ": save failed, " + result.error);
    return false;
  }
  memory.dirty = false;
  memory.removes = false;
  return true;
}

// The lock is held for the lifetime of the Access. The mutex is not recursive, so a thread must
// not open a second Access to the same Memory, or run the resets, while it holds one.
Access::Access(Memory& memory, std::string_view fileName, const Format& format)
    : m_memory(memory), m_lock(memory.mutex) {
  if (m_memory.loaded) return;
  Memory* registered = &m_memory;
  // The reset keeps a pointer to the Memory, which must therefore still exist whenever the resets
  // run. After a reset this line is reached again, and the key already registered makes it do
  // nothing.
  Statics::RegisterReset(registered, [registered] {
    std::lock_guard lock(registered->mutex);
    registered->loaded = false;
    registered->dirty = false;
    registered->removes = false;
    registered->unreadable.clear();
    registered->file.clear();
    registered->table.clear();
  });
  m_memory.file = std::filesystem::path(Application::persistentDataPath()) / fileName;
  Load(m_memory, format);
  m_memory.dirty = false;
  // Set even when the files could not be read, so the disk is not tried again until a reset; until
  // then unreadable stays set and Save refuses.
  m_memory.loaded = true;
}

}  // namespace Engine::StoreFile
