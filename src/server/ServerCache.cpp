/*
 * Holds two maps: records by object id, and finished answers by request key. Replies and cached
 * lookups both build answers here, and each stored answer carries a weak reference back to this
 * cache, so the cache must be owned by a shared pointer before it makes one. A lookup tries the
 * request's object ids, then a stored answer, then a search over the records. Entry ages are
 * measured with the device clock, while the creation time of a composed answer starts from the
 * server-adjusted one.
 */
#include "server/ServerCache.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <unordered_set>
#include <utility>

#include "engine/DeviceClock.h"
#include "engine/Log.h"
#include "server/ResponseObjectHandler.h"
#include "server/Server.h"

namespace ZQServer::Server {
namespace {

using ZQCore::Json::Table;
using ZQCore::Json::Value;

// The text a search compares; none for a value that is not text, and for the empty text, which a
// record writes as none.
const std::string* SearchText(const Value* value) {
  const std::string* text = value ? value->AsText() : nullptr;
  return text && !text->empty() ? text : nullptr;
}

// Every listed field has to match. An empty wanted text asks for absence: it matches a field that
// is missing, empty or not text, and fails on one holding "a". With no fields listed the record's
// table is never built.
bool FieldsMatch(const CacheSearchCriteria& search, Requests::ServerObjectDocument& record) {
  if (search.fieldData.empty()) return true;
  const Table fields = record.GenerateHashTable(false);
  for (const auto& [key, wanted] : search.fieldData) {
    const std::string* actual = SearchText(fields.Find(key));
    if (wanted.empty() ? actual != nullptr : (!actual || *actual != wanted)) return false;
  }
  return true;
}

// The smallest of now and every record's last update.
int64_t EarliestUpdate(int64_t now, const std::vector<ServerCache::Document>& a,
                       const std::vector<ServerCache::Document>& b) {
  // Starting from now gives an answer without records the present time, and keeps a record stamped
  // in the future from moving it later: now 1000 with updates 900 and 1200 gives 900.
  int64_t earliest = now;
  for (const auto* records : {&a, &b}) {
    for (const ServerCache::Document& record : *records) earliest = std::min(earliest, record->updatedOn);
  }
  return earliest;
}

}  // namespace

ServerCache::ServerCache(Server* server) : m_server(server) {}

// The weak pointer is empty until a shared pointer owns the cache, so this cannot work from the
// constructor. The error is only logged and the empty reference is still returned.
std::weak_ptr<ServerCache> ServerCache::WeakReference() {
  std::weak_ptr<ServerCache> self = weak_from_this();
  if (self.expired()) Engine::Log::Error("ServerCache: not owned by a std::shared_ptr, its answers cannot reach it");
  return self;
}

ServerCache::~ServerCache() = default;

int64_t ServerCache::DeviceNow() { return Engine::DeviceClock::UtcNowMilliseconds(); }

int64_t ServerCache::GetServerAdjustedEpochTimeMills() const {
  return m_server ? m_server->GetServerAdjustedEpochTimeMills() : DeviceNow();
}

// ---- Records ----

ServerCache::Entry ServerCache::GetObject(std::string_view key) const {
  const Entry* entry = m_cachedObjects.Find(key);
  return entry ? *entry : nullptr;
}

// An entry whose age equals the limit is already too old: with a limit of 5000, an age of 4999 is
// returned and 5000 is not. The expired entry stays in the map, and GetObject still finds it.
ServerCache::Entry ServerCache::GetObjectWithinTimeout(std::string_view key, int64_t maxTimeout) const {
  Entry entry = GetObject(key);
  if (!entry || DeviceNow() - entry->createdTime >= maxTimeout) return nullptr;
  return entry;
}

// Returns the entry built here, which is not the one in the map when SetCacheItem keeps the record
// already stored.
ServerCache::Entry ServerCache::SetObject(std::string_view key, Document val) {
  if (!val) return nullptr;
  auto entry = std::make_shared<CacheItem>(CacheItem{std::move(val), false, DeviceNow()});
  SetCacheItem(key, entry);
  return entry;
}

void ServerCache::SetCacheItem(std::string_view key, Entry item) {
  if (!item || !item->objectData) return;
  Entry* old = m_cachedObjects.Find(key);
  if (!old) {
    m_cachedObjects.Set(key, std::move(item));
    return;
  }
  // A newer record replaces the whole entry, so the important mark is carried over first or Clear
  // would drop it. Otherwise the stored record stays and only its created time is taken over,
  // which restarts its timeout.
  if (item->objectData->IsNewer((*old)->objectData.get())) {
    item->isImportant = (*old)->isImportant;
    *old = std::move(item);
  } else {
    (*old)->createdTime = item->createdTime;
  }
}

void ServerCache::SetCacheItemImportant(std::string_view key, bool isImportant) {
  if (Entry* entry = m_cachedObjects.Find(key)) (*entry)->isImportant = isImportant;
}

void ServerCache::RemoveObject(std::string_view key) { m_cachedObjects.Remove(key); }

// Null answers are never stored, which lets Clear and CheckForCachedRequest use the stored
// pointers unchecked.
void ServerCache::AddRequest(std::string_view key, Handler objHandler) {
  if (objHandler) m_requestCache.Set(key, std::move(objHandler));
}

// ---- Answers ----

ServerCache::Handler ServerCache::CreateObjectHandler(Table resources, const QueueItem& queueItem) {
  auto handler = std::make_shared<ResponseObjectHandler>(std::move(resources), WeakReference());
  if (queueItem.request.cacheToDisk) handler->SetWriteToDisk(true);
  AddRequest(queueItem.cacheKey, handler);
  // The stored answer and the returned one are the same object, so this change after AddRequest
  // reaches both.
  if (queueItem.dependantObject) handler->DeletedDependantObjectID(queueItem.dependantObject->GetObjectID());
  return handler;
}

ServerCache::Handler ServerCache::GetCachedObjectHandler(const QueueItem& queueItem) {
  Handler handler = CheckForCachedObjects(queueItem);
  if (!handler) handler = CheckForCachedRequest(queueItem);
  if (handler) {
    const Request& request = queueItem.request;
    // Only answers from the first two lookups need this, since ComposeFromSearches has already run
    // the same searches.
    if (request.hitCacheSearch && request.hitCacheSearch->includeInServerResponse) {
      handler->SearchCache(request.hitCacheSearch, request.helperCacheSearch);
    }
    return handler;
  }
  return ComposeFromSearches(queueItem);
}

ServerCache::Handler ServerCache::CheckForCachedObjects(const QueueItem& queueItem) {
  const Request& request = queueItem.request;
  if (request.cacheObjectIDs.empty()) return nullptr;
  std::vector<std::string> helperObjectKeys;
  if (!HasAllCacheObjects(request, helperObjectKeys)) return nullptr;
  Handler handler = GenerateHandlerWithCachedObjects(request, helperObjectKeys);
  AddRequest(queueItem.cacheKey, handler);
  return handler;
}

// All requested ids must be present. A missing dependency fails the check only when the request
// requires dependencies; otherwise it is left out. On failure the key list may be partly filled,
// and a dependency shared by two records is listed twice.
bool ServerCache::HasAllCacheObjects(const Request& incomingRequest,
                                     std::vector<std::string>& helperObjectKeys) const {
  for (const std::string& id : incomingRequest.cacheObjectIDs) {
    const Entry entry = GetObject(id);
    if (!entry) return false;
    for (std::string& dependency : entry->objectData->GetCacheDependecies()) {
      if (const Entry found = GetObject(dependency)) {
        found->objectData->Populate();
        helperObjectKeys.push_back(std::move(dependency));
      } else if (incomingRequest.requireCacheDependencies) {
        return false;
      }
    }
  }
  return true;
}

ServerCache::Handler ServerCache::GenerateHandlerWithCachedObjects(const Request& incomingRequest,
                                                                   const std::vector<std::string>& helperObjectKeys) {
  std::vector<Document> hits;
  std::vector<Document> helpers;
  for (const std::string& id : incomingRequest.cacheObjectIDs) {
    if (const Entry entry = GetObject(id)) hits.push_back(entry->objectData);
  }
  for (const std::string& id : helperObjectKeys) {
    if (const Entry entry = GetObject(id)) helpers.push_back(entry->objectData);
  }
  const int64_t createdOn = EarliestUpdate(GetServerAdjustedEpochTimeMills(), hits, helpers);
  return std::make_shared<ResponseObjectHandler>(hits, helpers, WeakReference(), createdOn);
}

// No age is checked here: a stored answer is returned however old it is, after its own update
// step.
ServerCache::Handler ServerCache::CheckForCachedRequest(const QueueItem& queueItem) {
  const Handler* stored = m_requestCache.Find(queueItem.cacheKey);
  if (!stored) return nullptr;
  (*stored)->UpdateFromCacheFallback();
  return *stored;
}

ServerCache::Handler ServerCache::ComposeFromSearches(const QueueItem& queueItem) {
  const Request& request = queueItem.request;
  if (!request.hitCacheSearch) return nullptr;
  std::vector<Document> hits = SearchCache(*request.hitCacheSearch);
  // Helpers alone never make an answer. Without a hit nothing is stored either, so a later call
  // searches again.
  if (hits.empty()) return nullptr;
  std::vector<Document> helpers;
  for (const CacheSearchCriteria& search : request.helperCacheSearch) {
    std::vector<Document> matches = SearchCache(search);
    // Matches are appended as they come, so a record that fits two helper searches appears twice.
    helpers.insert(helpers.end(), std::make_move_iterator(matches.begin()), std::make_move_iterator(matches.end()));
  }
  const int64_t createdOn = EarliestUpdate(GetServerAdjustedEpochTimeMills(), hits, helpers);
  auto handler = std::make_shared<ResponseObjectHandler>(hits, helpers, WeakReference(), createdOn);
  AddRequest(queueItem.cacheKey, handler);
  return handler;
}

// ---- Searching and clearing ----

std::vector<ServerCache::Document> ServerCache::SearchCache(const CacheSearchCriteria& cacheSearch) const {
  std::vector<Document> matches;
  for (const auto& [key, entry] : m_cachedObjects) {
    const Document& record = entry->objectData;
    // The type is tested first because the field test builds a table of the whole record.
    if (!cacheSearch.type.Matches(*record) || !FieldsMatch(cacheSearch, *record)) continue;
    matches.push_back(record);
  }
  return matches;
}

// Keeps records that are important or have a dependent queue item, and answers that are important,
// bound for disk or stored under such an item's key. Records go first because they supply those
// keys: one waiting on an item with key "k" also saves the answer under "k".
void ServerCache::Clear() {
  OrderedMap<Entry> keptObjects;
  std::unordered_set<std::string> dependantKeys;
  for (auto& [key, entry] : m_cachedObjects) {
    const std::shared_ptr<QueueItem> dependant = entry->objectData->QueueItemDependancy();
    if (dependant) dependantKeys.insert(dependant->cacheKey);
    if (dependant || entry->isImportant) keptObjects.Set(key, std::move(entry));
  }
  OrderedMap<Handler> keptRequests;
  for (auto& [key, handler] : m_requestCache) {
    if (handler->IsImportant() || handler->ShouldWriteToDisk() || dependantKeys.contains(key)) {
      keptRequests.Set(key, std::move(handler));
    }
  }
  m_cachedObjects = std::move(keptObjects);
  m_requestCache = std::move(keptRequests);
}

// Joins the entry's address hash and created time, so hash 77 and time 1000 give "771000", then
// "771001" if that is taken. Only the local copy of the time advances. The id is not reserved, so
// a second call before the record is stored gives the same text.
std::string ServerCache::GenerateTempObjectID(const CacheItem& entry) const {
  const std::size_t identity = std::hash<const CacheItem*>{}(&entry);
  int64_t time = entry.createdTime;
  std::string id = std::to_string(identity) + std::to_string(time);
  // An entry freed and remade at the same address within one millisecond gives the same text.
  while (m_cachedObjects.Contains(id)) id = std::to_string(identity) + std::to_string(++time);
  return id;
}

}  // namespace ZQServer::Server
