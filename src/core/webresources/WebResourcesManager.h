#pragma once
// The disk cache of files fetched from the content-delivery host (cross-promotion creatives: pages,
// videos, pictures), kept in the persistent data folder across runs so they can be shown offline.
// Each resource is downloaded once, listed with its download time and format, and reported to the
// asking client. Main thread; downloads run on the CoroutineHelper.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Routine.h"

namespace ZQCore::WebResources {

class WebResourcesManager {
 public:
  // A client of the cache.
  class IDelegate {
   public:
    virtual ~IDelegate() = default;
    virtual void GetWebResourceCacheFinished(const std::string& resourceId, bool succeeded) = 0;
  };

  struct CacheData {
    std::string url;        // relative to the content-delivery host
    int64_t timeStamp = 0;  // epoch seconds of the download or of the last use
    std::string format;     // the file extension, without the dot
    friend bool operator==(const CacheData&, const CacheData&) = default;
  };

  static constexpr int64_t MIN_EXPIRE_TIME_SECONDS = 259200;
  // A download that takes longer, or whose reply is larger, ends as failed.
  static constexpr double DEFAULT_DOWNLOAD_TIMEOUT_SECONDS = 60;
  static constexpr size_t DEFAULT_MAX_DOWNLOAD_BYTES = size_t{64} << 20;

  // The list file and the folder of the resource files, in the persistent data folder.
  static std::string CACHED_DATA_LIST_PATH();
  static std::string CACHED_RESOURCES_PATH();

  WebResourcesManager() = default;
  // Stops the downloads it still runs, so none reports into a manager that is gone.
  virtual ~WebResourcesManager();
  WebResourcesManager(const WebResourcesManager&) = delete;
  WebResourcesManager& operator=(const WebResourcesManager&) = delete;

  // Loads the list, then drops (with their files) the entries older than the expiry time.
  void Initialise();

  // Reports (resourceId, outcome) to `del` when given: at once for an empty URL, a URL whose format
  // is not 1-8 ASCII letters or digits, and a cached resource (whose time stamp is refreshed);
  // otherwise once the download has ended. `del` must outlive the download.
  virtual void CacheResource(const std::string& url, const std::string& resourceId, IDelegate* del);
  // Listed and its file there; a listed URL whose file is gone leaves the list.
  virtual bool IsResourceCached(const std::string& url, bool updateTimeStamp);
  // The resource file's path, or none.
  virtual std::optional<std::string> GetCachedResource(const std::string& url);
  // The file path of a listed URL, from its recorded format, or none.
  std::optional<std::string> GetResourcePath(const std::string& url) const;
  static std::string ComposeResourcePath(const std::string& url, const std::string& format);

  void RemoveUrlFromCachedList(const std::string& url);  // the file stays
  void DeleteFromDisk(const std::string& url);           // the entry goes at the next check
  void SetExpireDate(int64_t timeInSeconds);
  // Keeps the entries at most the expiry time old; the files of the others are deleted.
  void RemoveExpiredResources();

  // A list that cannot be read leaves the list as it was, with a log line; a failed save keeps the
  // change in memory for the run, with a log line.
  void LoadListFromDisk();
  void SaveListToDisk();

  void SetDownloadLimits(double timeoutSeconds, size_t maxBytes);

  const std::map<std::string, CacheData>& cachedResources() const { return m_cachedResources; }
  const std::vector<std::string>& downloadingResources() const { return m_downloadingResources; }

 private:
  Engine::Routine Download(std::string url, std::string format, std::string resourceId, IDelegate* del);
  bool IsDownloading(const std::string& fullUrl) const;
  bool WriteResource(const std::string& url, const std::string& format, const std::string& bytes);

  std::map<std::string, CacheData> m_cachedResources;
  std::vector<std::string> m_downloadingResources;
  int64_t m_expireTimeSeconds = MIN_EXPIRE_TIME_SECONDS;
  double m_downloadTimeoutSeconds = DEFAULT_DOWNLOAD_TIMEOUT_SECONDS;
  size_t m_maxDownloadBytes = DEFAULT_MAX_DOWNLOAD_BYTES;
  std::vector<Engine::RoutineHandle> m_downloads;
};

}  // namespace ZQCore::WebResources
