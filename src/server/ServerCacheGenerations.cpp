// The object cache's generation files: the layout around the record (length prefix, gzip), the write
// with its two generations, the opening of each file form, and deleting them.
#include <zlib.h>

#include <algorithm>
#include <bit>
#include <system_error>

#include "core/utils/Codec.h"
#include "core/utils/VendorID.h"
#include "engine/Application.h"
#include "engine/AtomicFile.h"
#include "engine/DeviceClock.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "server/AuthDetails.h"
#include "server/ResponseObjectHandler.h"
#include "server/Server.h"
#include "server/ServerCache.h"
#include "server/ServerCacheFileNames.h"
#include "server/ServerObjectFactory.h"

namespace ZQServer::Server {
namespace {

namespace fs = std::filesystem;
using namespace CacheFiles;

// Deflate expands at most 1032-fold; a stored length beyond that cannot be the file's content.
constexpr uint64_t kMaxInflateRatio = 1032;
// 256 MiB, shared by writer and reader, so a record that was saved is never refused on load for
// its length. The value is itself a power of two, so content of exactly this size still passes
// after rounding, and it fits both the signed 32-bit prefix and zlib's 32-bit counters.
constexpr uint64_t kMaxContent = 256u << 20;
// The smallest buffer the writer grows from.
constexpr size_t kMinCapacity = 256;

}  // namespace

namespace CacheFiles {

int64_t Now() { return Engine::DeviceClock::UtcNowMilliseconds(); }

fs::path DataPath() { return fs::path(Engine::Application::persistentDataPath()); }

// The error_code overload does not throw; a path that cannot be queried counts as absent.
bool Exists(const fs::path& file) {
  std::error_code ec;
  return fs::exists(file, ec);
}

}  // namespace CacheFiles

// ---- Layout ----

std::optional<std::string> ServerCache::ToGenerationLayout(std::string_view content) {
  // The buffer's capacity is the stored length: the content padded with zeros.
  const size_t capacity = std::bit_ceil(std::max(content.size(), kMinCapacity));
  // Rounding makes 300 bytes into 512, and an empty record into 256. The limit is tested on the
  // rounded size, before the padded copy is allocated.
  if (capacity > kMaxContent) return std::nullopt;
  std::string padded(content);
  padded.resize(capacity, '\0');
  std::optional<ZQCore::Utils::Codec::Bytes> gzip = ZQCore::Utils::Codec::GZip(ZQCore::Utils::Codec::AsBytes(padded));
  if (!gzip) return std::nullopt;
  std::string file(4, '\0');
  // Least significant byte first, whatever the machine's byte order: a capacity of 512 is stored
  // as 00 02 00 00. FromGenerationLayout reassembles it the same way.
  for (int i = 0; i < 4; ++i) file[static_cast<size_t>(i)] = static_cast<char>((capacity >> (8 * i)) & 0xff);
  file.append(reinterpret_cast<const char*>(gzip->data()), gzip->size());
  return file;
}

// Undoes ToGenerationLayout but keeps the zero padding, so whoever parses the result must accept
// trailing zeros. The error text is set only when nothing is returned.
std::optional<std::vector<uint8_t>> ServerCache::FromGenerationLayout(std::span<const uint8_t> file,
                                                                       std::string& error) {
  if (file.size() < 4) {
    error = "shorter than its length prefix";
    return std::nullopt;
  }
  const int32_t length = static_cast<int32_t>(static_cast<uint32_t>(file[0]) | static_cast<uint32_t>(file[1]) << 8 |
                                              static_cast<uint32_t>(file[2]) << 16 |
                                              static_cast<uint32_t>(file[3]) << 24);
  const uint64_t compressed = file.size() - 4;
  // The sign is tested first, because a negative length cast to unsigned would turn into a huge
  // one. The ratio test keeps a tiny file from forcing a large allocation below: 100 compressed
  // bytes can justify at most 103200 bytes of content.
  if (length < 0 || static_cast<uint64_t>(length) > kMaxContent ||
      static_cast<uint64_t>(length) > kMaxInflateRatio * compressed) {
    error = "stored length " + std::to_string(length) + " is beyond what " + std::to_string(compressed) +
            " compressed bytes can hold";
    return std::nullopt;
  }

  std::vector<uint8_t> content(static_cast<size_t>(length));
  z_stream stream{};
  // Adding 16 to the window bits makes zlib expect a gzip header and trailer; plain zlib or raw
  // deflate data is refused.
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) {
    error = "inflate cannot start";
    return std::nullopt;
  }
  stream.next_in = const_cast<Bytef*>(file.data() + 4);
  stream.avail_in = static_cast<uInt>(compressed);
  stream.next_out = content.data();
  stream.avail_out = static_cast<uInt>(content.size());
  // The declared bytes first; then one spare byte, which only the end of the stream may leave unused.
  uint8_t spare = 0;
  bool usingSpare = false;
  bool overran = false;
  int status = Z_OK;
  while (true) {
    status = inflate(&stream, Z_NO_FLUSH);
    // Z_BUF_ERROR only means that no progress was possible with the current buffers, so the checks
    // below decide whether to offer more room or stop. Any other status but Z_OK ends the loop, be
    // it the end of the stream or an error.
    if (status != Z_OK && status != Z_BUF_ERROR) break;
    // A full buffer does not prove the stream is finished, since the gzip trailer may still be
    // unread. With a stored length of 512, the spare byte lets inflate go on to the trailer; if
    // byte 513 arrives and the stream still has not ended, the content is too long.
    if (stream.avail_out == 0) {
      if (usingSpare) {
        overran = true;
        break;
      }
      usingSpare = true;
      stream.next_out = &spare;
      stream.avail_out = 1;
      continue;
    }
    // Room is left but the input is used up without an end marker: the file was cut short.
    if (stream.avail_in == 0) break;
  }
  const uint64_t produced = stream.total_out;
  // Inflate reports Z_STREAM_END only after the checksum and length in the gzip trailer match, so
  // this also covers corrupted content. The count catches a stream that ends properly but at a
  // different length than the prefix states.
  const bool complete = status == Z_STREAM_END && !overran && produced == content.size();
  inflateEnd(&stream);
  if (!complete) {
    error = overran ? "holds more than its stored length"
                    : (status == Z_STREAM_END ? "ends before its stored length" : "damaged or cut off");
    return std::nullopt;
  }
  return content;
}

// ---- Writing ----

bool ServerCache::WriteOutSerializeCache(bool /*threaded*/) {
  CacheSerializer record;
  WriteOutLocalCacheSerialized(record);
  // Answers first: stuffing their records back may add records to write.
  WriteOutCachedRequestsSerialized(record);
  WriteOutCachedObjectsSerialize(record);
  if (ProcessFileCacheWrite(DataPath(), record)) return true;
  // Without a server the log line simply carries an empty player ID.
  const std::string playerId = m_server ? m_server->GetAuthDetails().authPlayerId : std::string();
  Engine::Log::Error("WriteOutSerializeCache failed, vendorID: " + ZQCore::Utils::VendorID::get() +
                     ", playerID: " + playerId);
  return false;
}

void ServerCache::WriteOutLocalCacheSerialized(CacheSerializer& cacheSerializer) {
  // Without the hook the record is still written, just with no queued requests in it.
  if (!m_clientHooks.forEachQueuedItem) return;
  int n = 0;
  m_clientHooks.forEachQueuedItem([&](const QueueItem& item) {
    if (!item.request.retryRequestFromDisk) return;
    if (item.status == QueueStatus::CANCELED || item.status == QueueStatus::ERROR ||
        item.status == QueueStatus::FINISHED) {
      return;
    }
    // The counter advances only for requests that are kept, so the keys have no gaps: of three
    // retryable items with the second canceled, the others get suffixes 0 and 1.
    cacheSerializer.localCache.Set(kSavedRequestPrefix + std::to_string(n++), item.request);
  });
}

void ServerCache::WriteOutCachedRequestsSerialized(CacheSerializer& cacheSerializer) {
  for (const auto& [key, handler] : m_requestCache) {
    // A handler that declines is passed over entirely: it is neither saved nor asked to stuff its
    // records into the cache.
    if (!handler->ShouldWriteToDisk()) continue;
    handler->PrepareForSerialize();
    handler->StuffCache();
    cacheSerializer.cacheRequests.Set(key, handler);
  }
}

void ServerCache::WriteOutCachedObjectsSerialize(CacheSerializer& cacheSerializer) {
  for (const auto& [key, entry] : m_cachedObjects) {
    const Document& record = entry->objectData;
    const Requests::ServerObjectDocument& document = *record;
    // The document is taken by reference so that typeid can see its runtime type. A type the
    // factory does not know is left out of the file. Each entry must hold a record, as it is
    // dereferenced before any test.
    if (!record->ShouldWriteToDisk() || !ServerObjectFactory::GetObjectType(typeid(document))) continue;
    cacheSerializer.cacheObjects.Set(key, record);
  }
}

bool ServerCache::ProcessFileCacheWrite(const fs::path& dataPath, const CacheSerializer& cacheSerialized) {
  std::lock_guard<std::mutex> lock(m_cacheWriteLock);
  // Everything that can fail happens before the generations move, so a failed write leaves both.
  std::optional<std::string> file = ToGenerationLayout(SerializeRecord(cacheSerialized));
  if (!file) {
    Engine::Log::Warning("Failed to serialize. Reason: the record cannot be compressed");
    return false;
  }
  std::error_code ec;
  // A failure here is not checked, because the write below then fails and reports it.
  fs::create_directories(dataPath, ec);
  const fs::path fresh = dataPath / kNewGeneration;
  const fs::path part = dataPath / (std::string(kNewGeneration) + ".part");
  // Clears what an interrupted or failed earlier write may have left behind.
  fs::remove(fresh, ec);
  fs::remove(part, ec);
  const Engine::AtomicFile::WriteResult written = Engine::AtomicFile::Write(fresh, *file, part);
  if (!written.ok()) {
    Engine::Log::Warning("Failed to serialize. Reason: " + written.error);
    return false;
  }
  const fs::path newest = dataPath / kGeneration1;
  // If the first slot is empty, for example after the last rename below failed once, the second
  // slot is left alone, so the only good generation is not lost.
  if (Exists(newest)) {
    // Rename replaces an existing target, so this is also what drops the oldest generation.
    fs::rename(newest, dataPath / kGeneration2, ec);
    if (ec) {
      Engine::Log::Warning("Failed to serialize. Reason: cannot keep the previous generation: " + ec.message());
      fs::remove(fresh, ec);
      return false;
    }
  }
  fs::rename(fresh, newest, ec);
  if (ec) {
    // The previous generation is in the second slot, where the reader looks next.
    Engine::Log::Warning("Failed to serialize. Reason: " + ec.message());
    return false;
  }
  return true;
}

// ---- Opening the file forms ----

std::optional<ServerCache::CacheSerializer> ServerCache::ReadLayoutFile(const fs::path& file) {
  std::error_code ec;
  // Checked before reading, so an oversized file is never loaded into memory. The limit comes to
  // 272 MiB, which also keeps the compressed size within zlib's 32-bit input counter.
  const uintmax_t size = fs::file_size(file, ec);
  // Gzip never makes content much larger, so a bigger file cannot hold an allowed length.
  if (ec || size > kMaxContent + (kMaxContent >> 4)) {
    Engine::Log::Warning("ServerCache: cannot read " + file.filename().string());
    return std::nullopt;
  }
  const std::optional<std::string> bytes = Engine::Files::ReadAll(file);
  if (!bytes) {
    Engine::Log::Warning("ServerCache: cannot read " + file.filename().string());
    return std::nullopt;
  }
  std::string error;
  std::optional<std::vector<uint8_t>> content = FromGenerationLayout(ZQCore::Utils::Codec::AsBytes(*bytes), error);
  std::optional<CacheSerializer> record;
  if (content) record = DeserializeRecord(*content, error);
  if (!record) {
    Engine::Log::Warning("ServerCache: " + file.filename().string() + " is damaged: " + error);
    // Only a file whose bytes were read and failed to decode is queued for RemoveDamagedFiles. One
    // that could not be read stays on disk, as its content may be intact.
    m_damagedFiles.push_back(file);
  }
  return record;
}

std::string ServerCache::GetFileToLoad(std::string_view fileName) {
  const int requested = Engine::PlayerPrefs::GetInt(FILE_TO_LOAD_KEY, -1);
  // The preference works once: it is reset to -1 as soon as it is taken over, while m_fileToLoad
  // keeps the number for later calls.
  if (requested != -1) {
    m_fileToLoad = requested;
    Engine::PlayerPrefs::SetInt(FILE_TO_LOAD_KEY, -1);
  }
  return std::string(fileName) + std::to_string(m_fileToLoad);
}

std::optional<ServerCache::CacheSerializer> ServerCache::GetStreamForGZip(std::string_view fileName) {
  // The selected generation first, then the two the writer keeps. A generation that is not there is
  // no failure ("FILE_TO_LOAD" may name one never written); one that was read and failed moves the
  // selector on, as the other generation may still be sound.
  std::vector<std::string> names{GetFileToLoad(fileName)};
  // Selector 2 gives the order 2, 1; selector 0 gives 0, 1, 2. The list is complete before the
  // first read, so FailedLoad moving the selector does not disturb this pass.
  for (const char* generation : {"1", "2"}) {
    std::string name = std::string(fileName) + generation;
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
  }
  for (const std::string& name : names) {
    const fs::path file = DataPath() / name;
    if (!Exists(file)) continue;
    if (std::optional<CacheSerializer> record = ReadLayoutFile(file)) return record;
    FailedLoad();
  }
  return std::nullopt;
}

std::optional<ServerCache::CacheSerializer> ServerCache::GetStreamForBZip(std::string_view fileName) {
  // Despite the name, this form uses the same length prefix and gzip layout as the generations.
  return ReadLayoutFile(DataPath() / fileName);
}

std::optional<ServerCache::CacheSerializer> ServerCache::GetStreamForBinary(const fs::path& path) {
  const std::optional<std::string> bytes = Engine::Files::ReadAll(path);
  if (!bytes) {
    Engine::Log::Warning("ServerCache: cannot read " + path.filename().string());
    return std::nullopt;
  }
  std::string error;
  // This form is the bare record, with neither length prefix nor compression, so it goes straight
  // to the parser.
  std::optional<CacheSerializer> record = DeserializeRecord(ZQCore::Utils::Codec::AsBytes(*bytes), error);
  if (!record) {
    Engine::Log::Warning("ServerCache: " + path.filename().string() + " is damaged: " + error);
    m_damagedFiles.push_back(path);
  }
  return record;
}

// ---- Deleting ----

void ServerCache::RemoveDamagedFiles() {
  for (const fs::path& file : m_damagedFiles) {
    if (Exists(file) && !RemoveCacheFile(file)) {
      Engine::Log::Warning("ServerCache: cannot delete " + file.filename().string());
    }
  }
  // The list is emptied even if a deletion failed; such a file is queued again only when a later
  // read finds it damaged.
  m_damagedFiles.clear();
}

void ServerCache::NukeLocalCache() {
  // Memory is emptied along with the files, so a later write cannot bring the old entries back
  // from these maps.
  m_cachedObjects = OrderedMap<Entry>();
  m_requestCache = OrderedMap<Handler>();
  const fs::path data = DataPath();
  for (const char* name : {kOlderCompressed, kGeneration1, kGeneration2, kOlderBinary}) {
    const fs::path file = data / name;
    if (Exists(file) && !RemoveCacheFile(file)) Engine::Log::Warning(std::string("ServerCache: cannot delete ") + name);
  }
}

bool ServerCache::RemoveCacheFile(const fs::path& file) {
  std::error_code ec;
  // Removing a missing file returns false without an error, which is why callers test Exists
  // first.
  return fs::remove(file, ec) && !ec;
}

}  // namespace ZQServer::Server
