#pragma once
// The video files of the location-based cross-promotion, kept in the persistent data folder so a
// widget plays them without waiting for the network. Each URL is downloaded once at a time; the list
// of known URLs (time of download or last use, format) is a file of its own. A video is fetched only
// over https (plain http only from this machine), its format must be 1-8 letters or digits, and a
// download ends as failed past its time or size bound. Files and list are written atomically, so no
// half file counts as cached. Main thread; downloads run on the CoroutineHelper.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Routine.h"

namespace ZQCrossPromotion {

class CrossPromotionCache {
 public:
  struct CPCacheData {
    std::string URL;
    int64_t timeStamp = 0;  // epoch seconds of the download or the last use
    std::string format;
    friend bool operator==(const CPCacheData&, const CPCacheData&) = default;
  };

  static constexpr int64_t MIN_EXPIRE_TIME_SECONDS = 259200;
  static constexpr const char* LIST_PATH = "/crossPromoCachedList";
  static constexpr const char* VIDEO_PATH = "/crossPromoCachedVideo";
  static constexpr double DEFAULT_DOWNLOAD_TIMEOUT_SECONDS = 60;
  static constexpr size_t DEFAULT_MAX_DOWNLOAD_BYTES = size_t{64} << 20;

  CrossPromotionCache() = default;
  // Stops its downloads, so none writes into a cache that is gone.
  ~CrossPromotionCache();
  CrossPromotionCache(const CrossPromotionCache&) = delete;
  CrossPromotionCache& operator=(const CrossPromotionCache&) = delete;

  // Loads the list and, once per run, drops the expired entries with their files.
  void Init();
  // A list that cannot be read leaves an empty list, with a log line.
  void LoadListFromDisk();
  void SaveListToDisk();

  void CacheVideo(const std::string& url);
  bool IsVideoCached(const std::string& url, bool updateTimeStamp);
  std::optional<std::string> GetCachedVideo(const std::string& url);
  std::optional<std::string> GetVideoPath(const std::string& url) const;
  static std::string ComposeVideoPath(const std::string& url, const std::string& format);
  void RemoveUrlFromCachedList(const std::string& url);
  void DeleteFromDisk(const std::string& url);
  void CalculateExpireDate();
  void CleanOutDates();
  std::string PrintKnowUrls() const;

  void SetDownloadLimits(double timeoutSeconds, size_t maxBytes);

  const std::vector<CPCacheData>& knowUrls() const { return m_knowUrls; }
  const std::vector<std::string>& downloadingVideos() const { return m_downloadingVideos; }
  int64_t expireTimeSeconds() const { return m_expireTimeSeconds; }

 private:
  Engine::Routine Download(std::string url, std::string format);
  bool IsDownloading(const std::string& url) const;

  std::vector<CPCacheData> m_knowUrls;
  std::vector<std::string> m_downloadingVideos;
  int64_t m_expireTimeSeconds = MIN_EXPIRE_TIME_SECONDS;
  double m_downloadTimeoutSeconds = DEFAULT_DOWNLOAD_TIMEOUT_SECONDS;
  size_t m_maxDownloadBytes = DEFAULT_MAX_DOWNLOAD_BYTES;
  bool m_sweptThisRun = false;
  std::vector<Engine::RoutineHandle> m_downloads;
};

}  // namespace ZQCrossPromotion
