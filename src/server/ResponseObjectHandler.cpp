#include "server/ResponseObjectHandler.h"

#include <algorithm>
#include <utility>

#include "engine/DeviceClock.h"
#include "server/ServerEvents.h"
#include "server/ServerObjectDocument.h"
#include "server/ServerObjectFactory.h"

namespace ZQServer::Server {
namespace {

using ZQCore::Json::List;
using ZQCore::Json::Table;
using ZQCore::Json::Value;

bool IsStandardKey(std::string_view key) {
  const auto& keys = ResponseObjectHandler::s_standardServerProperties;
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

using ZQCore::Json::TableAt;
using ZQCore::Json::TextOf;

// Now on the back end's clock, as far as the handler can tell.
int64_t BackEndNow(const ResponseObjectHandler::CacheRef& ref) {
  const auto cache = ref.lock();
  return cache ? cache->GetServerAdjustedEpochTimeMills() : Engine::DeviceClock::UtcNowMilliseconds();
}

List IdList(const OrderedIdSet& ids) {
  List list;
  list.reserve(ids.size());
  for (const std::string& id : ids) list.emplace_back(id);
  return list;
}

}  // namespace

ResponseObjectHandler::ResponseObjectHandler(CacheRef cache) : m_cache(std::move(cache)) {}

ResponseObjectHandler::ResponseObjectHandler(Table resourceData, CacheRef cache) : m_cache(std::move(cache)) {
  m_creationTime = BackEndNow(m_cache);
  ParseResponseData(resourceData);
}

ResponseObjectHandler::ResponseObjectHandler(const Documents& hits, const Documents& helperObjects, CacheRef cache)
    : ResponseObjectHandler(hits, helperObjects, cache, BackEndNow(cache)) {}

ResponseObjectHandler::ResponseObjectHandler(const Documents& hits, const Documents& helperObjects, CacheRef cache,
                                             int64_t createdOnTime)
    : m_creationTime(createdOnTime), m_cache(std::move(cache)) {
  BuildFromCache(hits, helperObjects);
}

// ---- Reading a reply ----

bool ResponseObjectHandler::CheckForNonStandardObject(const Table& resourceData) {
  if (resourceData.size() > 3) return true;
  for (std::string_view key : s_mandatoryServerProperties) {
    if (!resourceData.Contains(key)) return true;
  }
  return false;
}

void ResponseObjectHandler::FixNonStandardObject(Table& resourceData) {
  if (!resourceData.Contains("hits")) resourceData.Set("hits", Table());
  if (!resourceData.Contains("order")) resourceData.Set("order", List());
  if (!resourceData.Contains("helper_objects")) resourceData.Set("helper_objects", Table());

  // A wrong-typed "hits", "order" or "helper_objects" cannot take what would move into it, which is
  // then dropped. Tables and lists live inside their values and move with them when a removal shifts
  // the entries, so each is found again after one.
  const std::string singleHit = TextOf(resourceData.Find("object_id"));
  if (!singleHit.empty()) {
    // Copied, not moved: the id may name one of the table's own keys.
    const Value* found = resourceData.Find(singleHit);
    Value data = found ? *found : Value();
    if (Table* hits = resourceData["hits"].AsTable()) hits->Set(singleHit, std::move(data));
    if (List* order = resourceData["order"].AsList()) order->emplace_back(singleHit);
    resourceData.Remove(singleHit);
  }

  std::vector<std::string> others;
  for (const auto& [key, value] : resourceData) {
    if (!IsStandardKey(key)) others.push_back(key);
  }
  for (const std::string& key : others) {
    Value* helpersValue = resourceData.Find("helper_objects");
    if (Table* helpers = helpersValue ? helpersValue->AsTable() : nullptr) {
      helpers->Set(key, std::move(*resourceData.Find(key)));
    }
    resourceData.Remove(key);
  }
}

void ResponseObjectHandler::ParseResponseData(Table& resourceData) {
  if (CheckForNonStandardObject(resourceData)) FixNonStandardObject(resourceData);
  m_creationKey = TextOf(resourceData.Find("creation_key"));
  ParseHits(resourceData);
  ParseHelperObjects(resourceData);
  ParseExtraData(resourceData);
}

ServerCache::Entry ResponseObjectHandler::CacheRecord(const std::string& key, Table data) {
  const Document record = ServerObjectFactory::CreateInstance(TextOf(data.Find("object_type")));
  if (!record) return nullptr;
  record->ParseResponse(std::move(data), true);
  if (const auto cache = m_cache.lock()) return cache->SetObject(key, record);
  // Without a cache the answer keeps its records as its own.
  return std::make_shared<ServerCache::CacheItem>(
      ServerCache::CacheItem{record, false, Engine::DeviceClock::UtcNowMilliseconds()});
}

void ResponseObjectHandler::ParseHits(const Table& resourceData) {
  const Table noHits;
  const Table* hitsTable = TableAt(resourceData, "hits");
  const Table& hits = hitsTable ? *hitsTable : noHits;

  std::vector<std::string> order;
  const Value* orderValue = resourceData.Find("order");
  if (orderValue && orderValue->IsNull()) {
    order.reserve(hits.size());
    for (const auto& [key, value] : hits) order.push_back(key);
  } else if (const List* list = orderValue ? orderValue->AsList() : nullptr) {
    order.reserve(list->size());
    for (const Value& entry : *list) order.push_back(TextOf(&entry));
  }

  m_order.clear();
  m_order.reserve(order.size());
  for (std::string& id : order) {
    const Value* found = id.empty() ? nullptr : hits.Find(id);
    const Table* data = found ? found->AsTable() : nullptr;
    if (data) {
      if (ServerCache::Entry entry = CacheRecord(id, *data)) {
        m_hitObjectIDs.Add(id);
        m_cacheFallback.Set(id, std::move(entry));
      }
    }
    m_order.push_back(std::move(id));
  }
}

void ResponseObjectHandler::ParseHelperObjects(const Table& resourceData) {
  const Table* helpers = TableAt(resourceData, "helper_objects");
  if (!helpers) return;
  for (const auto& [key, value] : *helpers) {
    const Table* data = value.AsTable();
    if (!data) continue;
    Table copy = *data;
    // The back end sends the settings document without its identity.
    if (key == "settings") {
      copy.Set("object_type", "game");
      copy.Set("object_id", "settings");
    }
    if (ServerCache::Entry entry = CacheRecord(key, std::move(copy))) {
      m_helperObjectIDs.Add(key);
      m_cacheFallback.Set(key, std::move(entry));
    }
  }
}

void ResponseObjectHandler::ParseExtraData(const Table& resourceData) {
  const Table* extra = TableAt(resourceData, "extra_data");
  if (!extra) return;
  if (const Value* key = extra->Find("creation_key"); key && key->IsText()) m_creationKey = *key->AsText();
  Events::ServerEvents::SendExtraDataEvent(*extra);
}

// ---- Answers from the cache ----

void ResponseObjectHandler::BuildFromCache(const Documents& hits, const Documents& helperObjects) {
  for (const Document& hit : hits) {
    if (!hit) continue;
    std::string id = hit->GetObjectID();
    m_hitObjectIDs.Add(id);
    m_cacheFallback.Set(id, CurrentEntry(id));
    m_order.push_back(std::move(id));
  }
  for (const Document& helper : helperObjects) {
    if (!helper) continue;
    const std::string id = helper->GetObjectID();
    m_helperObjectIDs.Add(id);
    m_cacheFallback.Set(id, CurrentEntry(id));
  }
}

void ResponseObjectHandler::SearchCache(const std::optional<CacheSearchCriteria>& hitCacheSearch,
                                        const std::vector<CacheSearchCriteria>& helperCacheSearch) {
  const auto cache = m_cache.lock();
  if (!hitCacheSearch || !cache) return;
  Documents matches = cache->SearchCache(*hitCacheSearch);
  std::reverse(matches.begin(), matches.end());

  std::vector<std::string> order;
  for (const Document& match : matches) {
    std::string id = match->GetObjectID();
    if (m_hitObjectIDs.Contains(id)) continue;
    ServerCache::Entry entry = cache->GetObject(id);
    if (!entry) continue;
    m_hitObjectIDs.Add(id);
    m_cacheFallback.Set(id, std::move(entry));
    order.push_back(std::move(id));
  }
  order.insert(order.end(), std::make_move_iterator(m_order.begin()), std::make_move_iterator(m_order.end()));
  m_order = std::move(order);

  for (const CacheSearchCriteria& search : helperCacheSearch) {
    for (const Document& match : cache->SearchCache(search)) {
      const std::string id = match->GetObjectID();
      m_helperObjectIDs.Add(id);
      m_cacheFallback.Set(id, CurrentEntry(id));
    }
  }
  CheckForRemovedObjects();
}

void ResponseObjectHandler::CheckForRemovedObjects() {
  // The order takes the kept ids whenever one was dropped, also when ids without a record make its
  // length differ from the number of hit ids.
  std::erase_if(m_order, [this](const std::string& id) {
    const ServerCache::Entry* fallback = m_cacheFallback.Find(id);
    if (!fallback || !*fallback) return false;
    const auto& record = (*fallback)->objectData;
    return record && record->isTempObject && !CurrentEntry(id);
  });
}

void ResponseObjectHandler::RemoveDeletedHits() {
  for (size_t i = m_order.size(); i-- > 0;) {
    const std::string id = m_order[i];
    const auto* document = dynamic_cast<const Requests::ServerObjectDocument*>(GetHit(id).get());
    if (!document || document->deletedOn == 0) continue;
    m_order.erase(m_order.begin() + static_cast<std::ptrdiff_t>(i));
    m_hitObjectIDs.Remove(id);
  }
}

// ---- Getters ----

ServerCache::Entry ResponseObjectHandler::CurrentEntry(std::string_view key) const {
  const auto cache = m_cache.lock();
  return cache ? cache->GetObject(key) : nullptr;
}

ResponseObjectHandler::Record ResponseObjectHandler::CachedRecord(std::string_view key) const {
  const ServerCache::Entry entry = CurrentEntry(key);
  return entry ? entry->objectData : nullptr;
}

ResponseObjectHandler::Record ResponseObjectHandler::Lookup(std::string_view key) const {
  Record record = CachedRecord(key);
  if (!record) {
    const ServerCache::Entry* fallback = m_cacheFallback.Find(key);
    if (fallback && *fallback) record = (*fallback)->objectData;
  }
  if (record) record->Populate();
  return record;
}

ResponseObjectHandler::Record ResponseObjectHandler::GetHit(std::string_view key) const {
  return m_hitObjectIDs.Contains(key) ? Lookup(key) : nullptr;
}

ResponseObjectHandler::Record ResponseObjectHandler::GetHelperObject(std::string_view key) const {
  return m_helperObjectIDs.Contains(key) ? Lookup(key) : nullptr;
}

ResponseObjectHandler::Record ResponseObjectHandler::GetCacheFallbackObject(std::string_view key) const {
  const ServerCache::Entry* fallback = m_cacheFallback.Find(key);
  if (!fallback || !*fallback) return nullptr;
  Record record = (*fallback)->objectData;
  if (record) record->Populate();
  return record;
}

ResponseObjectHandler::Record ResponseObjectHandler::GetHitFromIndex(int idx) const {
  if (idx < 0 || static_cast<size_t>(idx) >= m_order.size()) return nullptr;
  return GetHit(m_order[static_cast<size_t>(idx)]);
}

std::string ResponseObjectHandler::GetObjectId() const { return m_order.empty() ? std::string() : m_order.front(); }

// ---- Flags ----

void ResponseObjectHandler::SetWriteToDisk(bool flag) {
  m_writeToDisk = flag;
  SetObjectsAsImportant(flag);
}

void ResponseObjectHandler::SetImportant(bool flag) {
  m_important = flag;
  SetObjectsAsImportant(flag);
}

void ResponseObjectHandler::SetObjectsAsImportant(bool flag) {
  const auto cache = m_cache.lock();
  if (!cache) return;
  for (const std::string& id : m_hitObjectIDs) cache->SetCacheItemImportant(id, flag);
  for (const std::string& id : m_helperObjectIDs) cache->SetCacheItemImportant(id, flag);
}

// ---- Persistence ----

void ResponseObjectHandler::PrepareForSerialize() {
  m_serializableHitObjectIDs = m_hitObjectIDs.ids();
  m_serializableHelperObjectIDs = m_helperObjectIDs.ids();
  for (const OrderedIdSet* ids : {&m_hitObjectIDs, &m_helperObjectIDs}) {
    for (const std::string& id : *ids) {
      if (const Record record = CachedRecord(id)) record->SetWriteToDisk();
    }
  }
}

void ResponseObjectHandler::StuffCache() {
  const auto cache = m_cache.lock();
  if (!cache) return;
  for (const auto& [id, entry] : m_cacheFallback) {
    if (!entry || !entry->objectData) continue;
    entry->objectData->SetWriteToDisk();
    cache->SetObject(id, entry->objectData);
  }
}

void ResponseObjectHandler::HandlePostDeserialize(ServerCache* cache) {
  m_cache = cache ? cache->WeakReference() : CacheRef();
  m_hitObjectIDs.Clear();
  m_helperObjectIDs.Clear();
  for (const std::string& id : m_serializableHitObjectIDs) m_hitObjectIDs.Add(id);
  for (const std::string& id : m_serializableHelperObjectIDs) m_helperObjectIDs.Add(id);
  for (const std::vector<std::string>* ids : {&m_serializableHitObjectIDs, &m_serializableHelperObjectIDs}) {
    for (const std::string& id : *ids) {
      if (ServerCache::Entry entry = CurrentEntry(id)) m_cacheFallback.Set(id, std::move(entry));
    }
  }
  std::vector<std::string>().swap(m_serializableHitObjectIDs);
  std::vector<std::string>().swap(m_serializableHelperObjectIDs);
}

void ResponseObjectHandler::UpdateFromCacheFallback() {
  for (const OrderedIdSet* ids : {&m_hitObjectIDs, &m_helperObjectIDs}) {
    for (const std::string& id : *ids) {
      if (ServerCache::Entry entry = CurrentEntry(id)) m_cacheFallback.Set(id, std::move(entry));
    }
  }
}

Table ResponseObjectHandler::GenerateHashTable() {
  for (const OrderedIdSet* ids : {&m_hitObjectIDs, &m_helperObjectIDs}) {
    for (const std::string& id : *ids) {
      if (const Record record = CachedRecord(id)) record->SetWriteToDisk();
    }
  }
  List order;
  order.reserve(m_order.size());
  for (const std::string& id : m_order) order.emplace_back(id);
  Table table;
  table.Set("creation_time", m_creationTime);
  table.Set("creation_key", m_creationKey.empty() ? Value() : Value(m_creationKey));
  table.Set("order", std::move(order));
  table.Set("hit_ids", IdList(m_hitObjectIDs));
  table.Set("helper_object_ids", IdList(m_helperObjectIDs));
  return table;
}

void ResponseObjectHandler::LoadFromHashtable(const Table& table) {
  if (const Value* time = table.Find("creation_time")) {
    if (const auto value = time->AsInteger()) m_creationTime = *value;
  }
  m_creationKey = TextOf(table.Find("creation_key"));
  m_order.clear();
  if (const Value* order = table.Find("order"); order && order->IsList()) {
    for (const Value& entry : *order->AsList()) m_order.push_back(TextOf(&entry));
  }
  const auto adopt = [this](const Value* ids, OrderedIdSet& into) {
    const List* list = ids ? ids->AsList() : nullptr;
    if (!list) return;
    for (const Value& entry : *list) {
      const std::string* id = entry.AsText();
      if (!id) continue;
      into.Add(*id);
      m_cacheFallback.Set(*id, CurrentEntry(*id));
    }
  };
  adopt(table.Find("hit_ids"), m_hitObjectIDs);
  adopt(table.Find("helper_object_ids"), m_helperObjectIDs);
}

std::string ResponseObjectHandler::ToString() const {
  std::string text;
  const auto line = [&text](std::string_view name, const std::string& value) {
    text.append("\n\t\t\t\t").append(name).append(" ").append(value);
  };
  line("m_creationTime", std::to_string(m_creationTime));
  line("m_creationKey", "<" + std::to_string(m_creationKey.size()) + " characters>");
  line("m_hitObjectIDs", std::to_string(m_hitObjectIDs.size()));
  line("m_helperObjectIDs", std::to_string(m_helperObjectIDs.size()));
  text.append("\n\t\t\t");
  return text;
}

}  // namespace ZQServer::Server
