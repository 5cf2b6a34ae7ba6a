// The order in which the object cache's file forms are read back at start-up, with their fallbacks
// (older files, then the cache shipped with the application), and taking a decoded record in.
#include <utility>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "server/ResponseObjectHandler.h"
#include "server/Server.h"
#include "server/ServerCache.h"
#include "server/ServerCacheFileNames.h"

namespace ZQServer::Server {
namespace {

namespace fs = std::filesystem;
using namespace CacheFiles;
using ZQCore::Json::Table;
using ZQCore::Json::TableAt;

}  // namespace

void ServerCache::LoadCache() {
  const fs::path data = DataPath();
  const bool anyFile = Exists(data / kOlderBinary) || Exists(data / kOlderCompressed) ||
                       Exists(data / kGeneration1) || Exists(data / kGeneration2);
  if (!anyFile && !Engine::Resources::Resolve(kShippedSerialized)) {
    LoadCacheJSON();
  } else {
    LoadCacheSerialized();
  }
}

void ServerCache::LoadCacheSerialized() {
  const fs::path data = DataPath();
  bool triedFile = false;
  m_damagedFiles.clear();
  std::optional<CacheSerializer> record;
  if (Exists(data / kGeneration1) || Exists(data / kGeneration2)) {
    triedFile = true;
    record = GetStreamForGZip(kGenerationName);
  }
  if (!record && Exists(data / kOlderCompressed)) {
    triedFile = true;
    record = GetStreamForBZip(kOlderCompressed);
  }
  if (!record && Exists(data / kOlderBinary)) {
    triedFile = true;
    record = GetStreamForBinary(data / kOlderBinary);
  }
  if (record) {
    TakeIn(*record);
    return;
  }
  // Every file form failed: the damaged ones go (a file that could not be opened is left alone), and
  // the shipped cache stands in. The shipped forms are read once here rather than by starting over,
  // so a file that cannot be removed is not read again.
  if (triedFile) {
    Engine::Log::Warning("ServerCache: no cache file could be read; deleting the damaged ones");
    m_cachedObjects = OrderedMap<Entry>();
    m_requestCache = OrderedMap<Handler>();
    RemoveDamagedFiles();
  }
  if (Engine::Resources::Resolve(kShippedSerialized)) {
    LoadShippedSerialized();
  } else if (triedFile) {
    LoadCacheJSON();
  }
}

void ServerCache::LoadShippedCache() {
  if (Engine::Resources::Resolve(kShippedSerialized)) {
    LoadShippedSerialized();
  } else {
    LoadCacheJSON();
  }
}

void ServerCache::LoadShippedSerialized() {
  const std::optional<std::vector<uint8_t>> bytes = Engine::Resources::LoadBytes(kShippedSerialized);
  if (!bytes) return;
  std::string error;
  std::optional<std::vector<uint8_t>> content = FromGenerationLayout(*bytes, error);
  std::optional<CacheSerializer> record;
  if (content) record = DeserializeRecord(*content, error);
  if (!record) {
    Engine::Log::Warning("ServerCache: the shipped cache cannot be read: " + error);
    return;
  }
  TakeIn(*record);
  Engine::Log::Info(std::string("ServerCache: read the shipped cache ") + kShippedSerialized);
}

void ServerCache::TakeIn(CacheSerializer& record) {
  ReadInCachedObjectsSerialized(record);
  ReadInLocalCacheSerialized(record);
  ReadInCachedRequestsSerialized(record);
}

void ServerCache::ReadInCachedObjectsSerialized(CacheSerializer& cacheSerializer) {
  for (auto& [key, record] : cacheSerializer.cacheObjects) {
    record->SetWriteToDisk();
    m_cachedObjects.Set(key, std::make_shared<CacheItem>(CacheItem{record, false, Now()}));
  }
}

void ServerCache::ReadInLocalCacheSerialized(CacheSerializer& cacheSerializer) {
  for (auto& [key, request] : cacheSerializer.localCache) QueueSavedRequest(request);
}

void ServerCache::ReadInCachedRequestsSerialized(CacheSerializer& cacheSerializer) {
  for (auto& [key, handler] : cacheSerializer.cacheRequests) {
    handler->HandlePostDeserialize(this);
    handler->SetWriteToDisk(true);
    m_requestCache.Set(key, handler);
  }
}

void ServerCache::QueueSavedRequest(Request request) {
  request.retryRequestFromDisk = true;
  if (m_clientHooks.queueAgain) {
    m_clientHooks.queueAgain(std::move(request));
  } else if (m_server) {
    m_server->QueueRequest(
        std::move(request), std::string(), [this](const Table& table) { CachedRequestFailed(table); },
        [this](const Handler& answer) { CachedRequestSuccess(answer); }, ResponseCallback(), 0, -1);
  }
}

void ServerCache::LoadCacheJSON() {
  const fs::path file = DataPath() / kJsonFile;
  std::optional<std::string> text;
  if (Exists(file)) {
    text = Engine::Files::ReadAll(file);
  } else {
    text = Engine::Resources::LoadText(kShippedJson);
  }
  if (!text) return;
  const std::optional<Table> form = DecodeObject(*text, "the JSON cache");
  if (!form) return;
  if (const Table* objects = TableAt(*form, "cached_objects")) ReadInCachedObjects(*objects);
  if (const Table* queue = TableAt(*form, "cached_queue")) ReadInLocalCache(*queue);
  if (const Table* answers = TableAt(*form, "cached_requests")) ReadInCachedRequests(*answers);
}

void ServerCache::ReadInCachedObjects(const Table& table) {
  for (const auto& [key, value] : table) {
    const Table* data = value.AsTable();
    if (!data || m_cachedObjects.Contains(key)) continue;
    Document record = RecordFromTable(*data);
    if (!record) continue;
    record->SetWriteToDisk();
    m_cachedObjects.Set(key, std::make_shared<CacheItem>(CacheItem{std::move(record), false, Now()}));
  }
}

void ServerCache::ReadInLocalCache(const Table& table) {
  const int64_t offset = GetServerAdjustedEpochTimeMills() - Now();
  for (const auto& [key, value] : table) {
    if (const Table* entry = value.AsTable()) QueueSavedRequest(RequestFromJSON(*entry, offset));
  }
}

void ServerCache::ReadInCachedRequests(const Table& table) {
  for (const auto& [key, value] : table) {
    const Table* entry = value.AsTable();
    if (!entry) continue;
    auto handler = std::make_shared<ResponseObjectHandler>(WeakReference());
    handler->LoadFromHashtable(*entry);
    handler->SetWriteToDisk(true);
    m_requestCache.Set(key, std::move(handler));
  }
}

}  // namespace ZQServer::Server
