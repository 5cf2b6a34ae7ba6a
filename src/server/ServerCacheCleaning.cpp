// Cleaning the object cache after an update of the application: the records of chosen types are kept,
// the rest comes from the shipped cache; while requests are frozen the files are kept and the shipped
// differences applied instead.
#include <algorithm>
#include <string>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "server/AuthDetails.h"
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

bool ServerCache::RequestsFrozen() const {
  if (m_clientHooks.requestsFrozen) return m_clientHooks.requestsFrozen();
  return m_server && m_server->GetAuthDetails().freezeRequests;
}

// ---- Cleaning after an update ----

void ServerCache::CleanAndLoadCache(const std::vector<std::string>& objectTypesToKeep,
                                    const std::vector<std::string>& diffsToApplyForFrozen) {
  if (RequestsFrozen()) {
    LoadCache();
    for (const std::string& diff : diffsToApplyForFrozen) LoadAndApplyDiff(diff);
    WriteOutSerializeCache(false);
    return;
  }
  OrderedMap<Document> kept;
  const auto collect = [&](std::optional<CacheSerializer> record) {
    if (!record) return;
    for (auto& [key, document] : record->cacheObjects) {
      const bool keep = std::find(objectTypesToKeep.begin(), objectTypesToKeep.end(), document->objectType) !=
                        objectTypesToKeep.end();
      // The current generation is read last and wins over the older file.
      if (keep) kept.Set(key, document);
    }
  };
  const fs::path data = DataPath();
  if (Exists(data / kOlderCompressed)) collect(ReadLayoutFile(data / kOlderCompressed));
  // With the fallback of every generation read: a rotation cut short leaves the current generation
  // in the second slot.
  if (Exists(data / kGeneration1) || Exists(data / kGeneration2)) collect(GetStreamForGZip(kGenerationName));

  // The old files stay until the cleaned cache is written, so a process killed on the way starts the
  // cleaning again with nothing lost. They are still there now, so the shipped cache is read
  // directly rather than through the files' read order.
  m_cachedObjects = OrderedMap<Entry>();
  m_requestCache = OrderedMap<Handler>();
  LoadShippedCache();
  SaveObjectsKeptFromCache(kept);
  if (!WriteOutSerializeCache(false)) return;
  // The write moved the old newest generation into the second slot; it and the older forms are what
  // the cleaning drops.
  for (const char* name : {kGeneration2, kOlderCompressed, kOlderBinary}) {
    const fs::path file = data / name;
    if (Exists(file) && !RemoveCacheFile(file)) Engine::Log::Warning(std::string("ServerCache: cannot delete ") + name);
  }
}

void ServerCache::LoadAndApplyDiff(std::string_view fileName) {
  // Versions hold dots, so only a known extension is taken off; the lookup finds the file either way.
  std::string name(fileName);
  for (std::string_view extension : {".json", ".txt"}) {
    if (name.size() > extension.size() && name.ends_with(extension)) name.resize(name.size() - extension.size());
  }
  const std::optional<std::string> text = Engine::Resources::LoadText(kDiffFolder + name);
  if (!text) return;
  const std::optional<Table> diff = DecodeObject(*text, "the cache difference " + name);
  if (!diff) return;
  const Table* objects = TableAt(*diff, "cached_objects");
  if (!objects) return;
  for (const auto& [key, value] : *objects) {
    if (key.empty()) continue;
    const Table* data = value.AsTable();
    if (Entry* cached = m_cachedObjects.Find(key)) {
      if (data) (*cached)->objectData->ParseResponse(*data, true);
      continue;
    }
    Document record = data ? RecordFromTable(*data) : nullptr;
    if (!record) continue;
    record->SetWriteToDisk();
    m_cachedObjects.Set(key, std::make_shared<CacheItem>(CacheItem{std::move(record), false, Now()}));
  }
}

void ServerCache::SaveObjectsKeptFromCache(OrderedMap<Document>& cachedObjects) {
  for (auto& [key, record] : cachedObjects) {
    record->SetWriteToDisk();
    m_cachedObjects.Set(key, std::make_shared<CacheItem>(CacheItem{record, false, Now()}));
  }
}

}  // namespace ZQServer::Server
