#pragma once
// The disk cache of files fetched from the content-delivery host. Nothing is downloaded yet: the
// list stays empty, nothing counts as cached and a caching request is not answered.
#include <optional>
#include <string>

namespace ZQCore::WebResources {

class WebResourcesManager {
 public:
  // A client of the cache.
  class IDelegate {
   public:
    virtual ~IDelegate() = default;
    virtual void GetWebResourceCacheFinished(const std::string& resourceId, bool succeeded) = 0;
  };

  virtual ~WebResourcesManager() = default;

  void LoadListFromDisk() {}
  virtual void CacheResource(const std::string& /*url*/, const std::string& /*resourceId*/,
                             IDelegate* /*del*/) {}
  // The resource file's path, or none.
  virtual std::optional<std::string> GetCachedResource(const std::string& /*url*/) { return std::nullopt; }
  virtual bool IsResourceCached(const std::string& /*url*/, bool /*updateTimeStamp*/) { return false; }
};

}  // namespace ZQCore::WebResources
