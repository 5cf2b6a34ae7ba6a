#pragma once
// The back-end client's memory of what the back end has sent: every record it received, as a cache
// entry under its object id, and every answer under the request key of the request that produced it.
// Both are walked in the order their keys were first added. One instance, owned by the back-end
// client through a std::shared_ptr: the answers it makes hold weak references to it, so an answer
// kept after the client is gone still reads safely. Main thread only, except the write lock that
// the file write holds.
#include <concepts>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/Value.h"
#include "server/OrderedMap.h"
#include "server/Request.h"
#include "server/ServerObjectDocument.h"

namespace ZQServer::Server {

class Server;
class ResponseObjectHandler;

class ServerCache : public std::enable_shared_from_this<ServerCache> {
 public:
  using Document = std::shared_ptr<Requests::ServerObjectDocument>;
  using Handler = std::shared_ptr<ResponseObjectHandler>;

  // One cache entry. Entries are shared: an answer's fallback map and a caller may hold the entry
  // the cache holds.
  class CacheItem {
   public:
    Document objectData;       // never empty
    bool isImportant = false;  // survives Clear
    int64_t createdTime = 0;   // device epoch milliseconds when made or last renewed
  };
  using Entry = std::shared_ptr<CacheItem>;

  // Without an owner the back end's clock is the device clock.
  explicit ServerCache(Server* server);
  virtual ~ServerCache();
  ServerCache(const ServerCache&) = delete;
  ServerCache& operator=(const ServerCache&) = delete;

  Server* GetServer() const { return m_server; }
  // What an answer holds of the cache. A cache that no std::shared_ptr owns cannot be reached from
  // its answers: that is logged as an error.
  std::weak_ptr<ServerCache> WeakReference();
  // Now on the back end's clock: device epoch milliseconds plus the owner's last clock offset.
  int64_t GetServerAdjustedEpochTimeMills() const;

  // None when the key is not present.
  Entry GetObject(std::string_view key) const;
  // None as well when the entry is maxTimeout milliseconds old or older.
  Entry GetObjectWithinTimeout(std::string_view key, int64_t maxTimeout) const;
  // Stores a new entry {val, not important, now} by the newer-copy rule and returns it, also when the
  // cache kept its old entry. A missing record stores nothing and gives none.
  Entry SetObject(std::string_view key, Document val);
  // The newer-copy rule: a record newer than the cached one replaces it and inherits its important
  // mark; otherwise the cached entry stays and only its created time is renewed.
  void SetCacheItem(std::string_view key, Entry item);
  void SetCacheItemImportant(std::string_view key, bool isImportant);
  void RemoveObject(std::string_view key);
  void AddRequest(std::string_view key, Handler objHandler);

  // The answer of a successful reply: its records stored, marked for disk when the request asks,
  // kept under the item's request key.
  Handler CreateObjectHandler(ZQCore::Json::Table resources, const QueueItem& queueItem);
  // The answer the cache can give for a request about to be queued, or none: from the records the
  // request names, else the answer stored for its key, else one composed from its searches.
  Handler GetCachedObjectHandler(const QueueItem& queueItem);
  Handler CheckForCachedObjects(const QueueItem& queueItem);
  // Whether every id the request names is cached, with the dependencies the request requires;
  // appends the cached dependency ids (duplicates kept) to helperObjectKeys.
  bool HasAllCacheObjects(const Request& incomingRequest, std::vector<std::string>& helperObjectKeys) const;
  Handler GenerateHandlerWithCachedObjects(const Request& incomingRequest,
                                           const std::vector<std::string>& helperObjectKeys);
  Handler CheckForCachedRequest(const QueueItem& queueItem);

  // The records, in entry order, of the search's class (subclasses included) whose mapped value under
  // each field key is the text asked for. An empty search text stands for none: it matches an
  // absent, null or non-text value, as an empty text field is written as none.
  std::vector<Document> SearchCache(const CacheSearchCriteria& cacheSearch) const;

  // Drops everything from memory but the important entries, the entries whose record a queued request
  // depends on, and the answers that are important, marked for disk or stored under such a request's
  // key. The cache files are not touched.
  void Clear();

  // A temporary record of class T under a new generated id, cached at once.
  template <class T>
    requires std::derived_from<T, Requests::ServerObjectDocument> && std::default_initializable<T>
  std::shared_ptr<T> CreateServerObject();

  // Given to requests queued again from the cache files, which nobody waits for.
  void CachedRequestFailed(const ZQCore::Json::Table& /*table*/) {}
  void CachedRequestSuccess(const Handler& /*answer*/) {}

  // ---- Cache files (ServerCacheRecordCodec, ServerCacheGenerations, ServerCacheLoading, ServerCacheCleaning) ----
  // What is written to and read from the cache files: records under their cache keys, answers under
  // their request keys, saved requests under "saved_request_<n>".
  class CacheSerializer {
   public:
    OrderedMap<Document> cacheObjects;
    OrderedMap<Handler> cacheRequests;
    OrderedMap<Request> localCache;
  };

  // The back-end client's side of the files. Left empty: nothing of the queue is saved, saved
  // requests go to the owner's QueueRequest, and the freeze flag is the owner's identity's.
  struct ClientHooks {
    std::function<void(const std::function<void(const QueueItem&)>&)> forEachQueuedItem;
    std::function<void(Request)> queueAgain;
    std::function<bool()> requestsFrozen;
  };
  void SetClientHooks(ClientHooks hooks) { m_clientHooks = std::move(hooks); }

  static constexpr const char* FILE_TO_LOAD_KEY = "FILE_TO_LOAD";

  // Builds the record and writes it; `threaded` is accepted and ignored, the write is synchronous.
  // False, with the failure logged, when nothing was written.
  bool WriteOutSerializeCache(bool threaded);
  // Rotates the generations and writes the new one, under the write lock; false when nothing
  // was written, and then .gz1 and .gz2 are as they were.
  bool ProcessFileCacheWrite(const std::filesystem::path& dataPath, const CacheSerializer& cacheSerialized);
  void WriteOutLocalCacheSerialized(CacheSerializer& cacheSerializer);
  void WriteOutCachedRequestsSerialized(CacheSerializer& cacheSerializer);
  void WriteOutCachedObjectsSerialize(CacheSerializer& cacheSerializer);

  void LoadCache();
  void LoadCacheSerialized();
  void LoadCacheJSON();
  // What the read order falls back to without cache files: the shipped serialised cache when it is
  // there, else the JSON form.
  void LoadShippedCache();
  // Each gives the decoded record of its file, none when it is missing, unreadable or does not
  // decode. The generation read tries the selected generation, then .gz1 and .gz2; a missing one is
  // passed over, each one that fails moves the selector on.
  std::optional<CacheSerializer> GetStreamForGZip(std::string_view fileName);
  std::optional<CacheSerializer> GetStreamForBZip(std::string_view fileName);
  std::optional<CacheSerializer> GetStreamForBinary(const std::filesystem::path& path);
  std::string GetFileToLoad(std::string_view fileName);
  void FailedLoad() { ++m_fileToLoad; }

  void ReadInCachedObjectsSerialized(CacheSerializer& cacheSerializer);
  void ReadInLocalCacheSerialized(CacheSerializer& cacheSerializer);
  void ReadInCachedRequestsSerialized(CacheSerializer& cacheSerializer);
  void ReadInCachedObjects(const ZQCore::Json::Table& table);
  void ReadInLocalCache(const ZQCore::Json::Table& table);
  void ReadInCachedRequests(const ZQCore::Json::Table& table);

  // Not frozen: the kept records of the old files and the shipped cache are written as the newest
  // generation first; only then are the old generation and the older forms removed.
  void CleanAndLoadCache(const std::vector<std::string>& objectTypesToKeep,
                         const std::vector<std::string>& diffsToApplyForFrozen);
  void LoadAndApplyDiff(std::string_view fileName);
  void SaveObjectsKeptFromCache(OrderedMap<Document>& cachedObjects);
  // Empties the records and answers and deletes every cache file but nimba_cache.txt.
  void NukeLocalCache();

  // The byte forms, for the files, the build tool and the fuzz target. Decoding makes only
  // registered record classes (a record of another class is skipped with a warning) and checks every
  // length against the bytes present; answers come back unattached (HandlePostDeserialize attaches them).
  static std::string SerializeRecord(const CacheSerializer& cacheSerialized);
  static std::optional<CacheSerializer> DeserializeRecord(std::span<const uint8_t> bytes, std::string& error);
  // Length prefix, gzip of the content zero-padded to the length, as the generations hold it.
  static std::optional<std::string> ToGenerationLayout(std::string_view content);
  static std::optional<std::vector<uint8_t>> FromGenerationLayout(std::span<const uint8_t> file, std::string& error);
  // A record from the JSON form's parts (no saved requests are queued): for the build tool.
  static CacheSerializer RecordFromJSON(const ZQCore::Json::Table& form, std::vector<std::string>& skipped);

 protected:
  // Overridable so that a file the system cannot remove can be shown.
  virtual bool RemoveCacheFile(const std::filesystem::path& file);

 private:
  static int64_t DeviceNow();
  Handler ComposeFromSearches(const QueueItem& queueItem);
  // The entry's identity and created time, unique among the keys.
  std::string GenerateTempObjectID(const CacheItem& entry) const;

  OrderedMap<Entry> m_cachedObjects;
  OrderedMap<Handler> m_requestCache;
  Server* m_server;
  std::mutex m_cacheWriteLock;  // held by the file write only
  int32_t m_fileToLoad = 1;     // generation selector of the cache files
  ClientHooks m_clientHooks;

  void TakeIn(CacheSerializer& record);
  void QueueSavedRequest(Request request);
  bool RequestsFrozen() const;
  std::optional<CacheSerializer> ReadLayoutFile(const std::filesystem::path& file);
  // The files read during a load that failed their checks: only these are deleted for it.
  std::vector<std::filesystem::path> m_damagedFiles;
  void RemoveDamagedFiles();
  void LoadShippedSerialized();
};

template <class T>
  requires std::derived_from<T, Requests::ServerObjectDocument> && std::default_initializable<T>
std::shared_ptr<T> ServerCache::CreateServerObject() {
  auto record = std::make_shared<T>();
  auto entry = std::make_shared<CacheItem>(CacheItem{record, false, DeviceNow()});
  record->Initialise(GenerateTempObjectID(*entry));
  m_cachedObjects.Set(record->GetObjectID(), std::move(entry));
  return record;
}

}  // namespace ZQServer::Server
