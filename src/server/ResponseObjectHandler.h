#pragma once
// The answer the back-end client hands to every caller. It holds the ids of its records, not the
// records: hits (what the call asked for, in the back end's order) and helper objects (related records
// sent with them), each looked up in the object cache when asked for, with a fallback map of the
// cache entries it saw so it can still answer once the cache has dropped or replaced one. Built and
// read on the main thread.
//
// Whatever a reply holds, reading it does not fail: records it cannot make are left out, and every
// getter answers none for an id that is not listed, a record that has gone, a position out of range
// or a record of another class.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/Value.h"
#include "server/ObjectMapping.h"
#include "server/OrderedMap.h"
#include "server/Request.h"
#include "server/ServerCache.h"
#include "server/ServerObjectBase.h"

namespace ZQServer::Server {

class ResponseObjectHandler {
 public:
  using Record = std::shared_ptr<Requests::ServerObjectBase>;
  using Document = ServerCache::Document;
  using Documents = std::vector<Document>;

  static constexpr std::array<std::string_view, 2> s_mandatoryServerProperties = {"hits", "order"};
  static constexpr std::array<std::string_view, 5> s_standardServerProperties = {
      "hits", "order", "helper_objects", "creation_key", "extra_data"};

  // The cache is held weakly: an answer kept after the cache (or the client owning it) is gone
  // answers from its fallback map alone.
  using CacheRef = std::weak_ptr<ServerCache>;

  // Creation time 0 and no order, for LoadFromHashtable.
  explicit ResponseObjectHandler(CacheRef cache = {});
  // From a reply's "resources" table, made now on the back end's clock.
  ResponseObjectHandler(ZQCore::Json::Table resourceData, CacheRef cache);
  // From cached records, made now on the back end's clock or at createdOnTime. No helpers and empty
  // helpers are the same.
  ResponseObjectHandler(const Documents& hits, const Documents& helperObjects, CacheRef cache);
  ResponseObjectHandler(const Documents& hits, const Documents& helperObjects, CacheRef cache,
                        int64_t createdOnTime);

  // A table needs normalising when it has more than three keys or lacks "hits" or "order".
  static bool CheckForNonStandardObject(const ZQCore::Json::Table& resourceData);
  // Adds what is missing of "hits", "order" and "helper_objects", makes the record named by
  // "object_id" the single hit, and moves every other non-standard key into "helper_objects".
  static void FixNonStandardObject(ZQCore::Json::Table& resourceData);

  // Normalises the table in place, then reads the creation key, hits, helpers and extra data.
  void ParseResponseData(ZQCore::Json::Table& resourceData);
  void BuildFromCache(const Documents& hits, const Documents& helperObjects);
  // Puts the cached records matching the hit search first (in reverse cache order) and adds those
  // matching the helper searches; nothing without a hit search.
  void SearchCache(const std::optional<CacheSearchCriteria>& hitCacheSearch,
                   const std::vector<CacheSearchCriteria>& helperCacheSearch);
  // Drops from the order the hits whose temporary record has left the cache.
  void CheckForRemovedObjects();
  // Drops the hits whose record is a deleted document.
  void RemoveDeletedHits();

  // The cached record, else the fallback's, populated; none when the id is not listed or both are gone.
  Record GetHit(std::string_view key) const;
  Record GetHelperObject(std::string_view key) const;
  Record GetCacheFallbackObject(std::string_view key) const;
  Record GetHitFromIndex(int idx) const;

  template <class T>
  std::shared_ptr<T> GetHit(std::string_view key) const {
    return std::dynamic_pointer_cast<T>(GetHit(key));
  }
  template <class T>
  std::shared_ptr<T> GetHitFromIndex(int idx) const {
    return std::dynamic_pointer_cast<T>(GetHitFromIndex(idx));
  }
  template <class T>
  std::shared_ptr<T> GetHelperObject(std::string_view key) const {
    return std::dynamic_pointer_cast<T>(GetHelperObject(key));
  }
  // The helper of the first helper id whose cached record is a T.
  template <class T>
  std::shared_ptr<T> GetHelperObject() const;
  // The helpers whose cached record is a T, in helper-id order.
  template <class T>
  std::vector<std::shared_ptr<T>> GetHelperObjects() const;
  // The helpers whose cached record is exactly a T (subclasses left out), by helper id.
  template <class T>
  Requests::Dictionary<std::shared_ptr<T>> GetHelperObjectsDictionary() const;

  // The hit ids in the back end's order, ids without a record included; an empty text is none.
  const std::vector<std::string>& GetOrder() const { return m_order; }
  int GetNumHits() const { return static_cast<int>(m_order.size()); }
  int GetNumHitIDs() const { return static_cast<int>(m_hitObjectIDs.size()); }
  // The first id of the order; empty when the order is.
  std::string GetObjectId() const;
  const std::string& GetCreationKey() const { return m_creationKey; }
  int64_t GetCreationTime() const { return m_creationTime; }

  // The local record that the answered request replaced.
  const std::string& DeletedDependantObjectID() const { return m_deletedDependantObjectID; }
  void DeletedDependantObjectID(std::string objectID) { m_deletedDependantObjectID = std::move(objectID); }

  void SetWriteToDisk(bool flag);
  bool ShouldWriteToDisk() const { return m_writeToDisk; }
  void SetImportant(bool flag);
  bool IsImportant() const { return m_important; }
  // Marks the cache entries of every hit, then every helper; ids not cached are passed over.
  void SetObjectsAsImportant(bool flag);

  // Persistence and refresh steps, run by the cache around writing and reading its files.
  void PrepareForSerialize();
  // Puts every fallback record back into the cache, marked for writing.
  void StuffCache();
  void HandlePostDeserialize(ServerCache* cache);
  // Takes the cache's current entries as fallbacks, so they follow newer copies.
  void UpdateFromCacheFallback();
  // {"creation_time", "creation_key", "order", "hit_ids", "helper_object_ids"}; marks the cached
  // records for writing.
  ZQCore::Json::Table GenerateHashTable();
  void LoadFromHashtable(const ZQCore::Json::Table& table);

  // A debug text. The creation key signs the player's requests: only its length is shown.
  std::string ToString() const;

 private:
  // The cache files write and read the kept fields.
  friend class ServerCache;

  void ParseHits(const ZQCore::Json::Table& resourceData);
  void ParseHelperObjects(const ZQCore::Json::Table& resourceData);
  void ParseExtraData(const ZQCore::Json::Table& resourceData);
  // Makes a record of the table's "object_type", reads it and caches it under key; none when the
  // type is not registered.
  ServerCache::Entry CacheRecord(const std::string& key, ZQCore::Json::Table data);
  // The record the cache holds under key now, else the fallback's.
  Record Lookup(std::string_view key) const;
  Record CachedRecord(std::string_view key) const;
  ServerCache::Entry CurrentEntry(std::string_view key) const;

  int64_t m_creationTime = 0;
  std::string m_creationKey;
  std::vector<std::string> m_order;
  std::vector<std::string> m_serializableHitObjectIDs;
  std::vector<std::string> m_serializableHelperObjectIDs;
  OrderedIdSet m_hitObjectIDs;
  OrderedIdSet m_helperObjectIDs;
  CacheRef m_cache;
  std::string m_deletedDependantObjectID;
  bool m_writeToDisk = false;
  bool m_important = false;
  OrderedMap<ServerCache::Entry> m_cacheFallback;  // an entry may be empty
};

template <class T>
std::shared_ptr<T> ResponseObjectHandler::GetHelperObject() const {
  for (const std::string& id : m_helperObjectIDs) {
    if (dynamic_cast<const T*>(CachedRecord(id).get())) return GetHelperObject<T>(id);
  }
  return nullptr;
}

template <class T>
std::vector<std::shared_ptr<T>> ResponseObjectHandler::GetHelperObjects() const {
  std::vector<std::shared_ptr<T>> helpers;
  for (const std::string& id : m_helperObjectIDs) {
    if (!dynamic_cast<const T*>(CachedRecord(id).get())) continue;
    if (auto helper = GetHelperObject<T>(id)) helpers.push_back(std::move(helper));
  }
  return helpers;
}

template <class T>
Requests::Dictionary<std::shared_ptr<T>> ResponseObjectHandler::GetHelperObjectsDictionary() const {
  Requests::Dictionary<std::shared_ptr<T>> helpers;
  for (const std::string& id : m_helperObjectIDs) {
    const Record cached = CachedRecord(id);
    if (!cached || typeid(*cached) != typeid(T)) continue;
    if (auto helper = GetHelperObject<T>(id)) helpers.Set(id, std::move(helper));
  }
  return helpers;
}

}  // namespace ZQServer::Server
