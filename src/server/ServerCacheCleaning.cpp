// Cleaning the object cache after an update of the application: the records of chosen types are kept,
// the rest comes from the shipped cache; while requests are frozen the files are kept and the shipped
// differences applied instead.
#include <algorithm>
#include <string>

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
  } else {
    OrderedMap<Document> kept;
    const auto collect = [&](const fs::path& file) {
      if (!Exists(file)) return;
      std::optional<CacheSerializer> record = ReadLayoutFile(file);
      if (!record) return;
      for (auto& [key, document] : record->cacheObjects) {
        const bool keep = std::find(objectTypesToKeep.begin(), objectTypesToKeep.end(), document->objectType) !=
                          objectTypesToKeep.end();
        // The current generation is read last and wins over the older file.
        if (keep) kept.Set(key, document);
      }
    };
    const fs::path data = DataPath();
    collect(data / kOlderCompressed);
    collect(data / GetFileToLoad(kGenerationName));
    NukeLocalCache();
    LoadCache();
    SaveObjectsKeptFromCache(kept);
  }
  WriteOutSerializeCache(false);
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
