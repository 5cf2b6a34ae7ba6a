#pragma once
// Loader of images from the web with two caches: the textures it loaded, held weakly in memory, and
// the downloaded files in the temporary cache folder ("CACHE" followed by the URL key), fresh for
// max(4320 s, the settings' imageCacheTimeout). Requests for one image share one download or disk
// read; each waiting requester is bound to its cancel key and (through its callbacks) its owner, so
// a cancelled or destroyed one is skipped and the others are still served. Main thread; the loads
// run on the CoroutineHelper.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Callback.h"
#include "engine/Http.h"
#include "engine/Routine.h"

namespace Engine {
class Texture2D;
}

namespace ZQCore::Utils {

class WebImage {
 public:
  using SuccessCallback = Engine::Callback<std::shared_ptr<Engine::Texture2D>, bool>;  // texture, isCached
  using FailedCallback = Engine::Callback<const std::string&>;                         // error text
  using ProgressCallback = Engine::Callback<float, bool>;                              // progress, done

  static constexpr float NO_TIMEOUT = -1;
  static constexpr int64_t DEFAULT_CACHE_TIMEOUT = 4320;  // seconds: the shortest freshness of a disk copy
  static constexpr int MAX_IO_OPERATIONS_PER_FRAME = 5;
  static constexpr size_t MAX_SIZE_BYTES = 1048576;  // a download's bound
  static constexpr size_t ANALYTICS_TRIGGER_SIZE_DEFAULT = 204800;
  static constexpr int MAX_IMAGE_SIDE = 4096;  // larger images are refused

  // Prefix for URLs that do not contain "http"; nothing sets it in this game.
  static void SetPrefixURL(std::string prefix);

  // Calls back on the main thread: from the memory cache within the call (progress 1 and done, then
  // the texture with isCached true), else once the disk copy or the download is in. Nothing happens
  // for an empty cancel key. requestTimeout is in seconds of scaled time, NO_TIMEOUT for none; every
  // download also ends at the HTTP layer's time-out and past MAX_SIZE_BYTES, with the layer's text.
  static void Request(const std::string& url, SuccessCallback successCallback, FailedCallback failedCallback,
                      ProgressCallback progressCallback, const std::string& cancelKey, float requestTimeout);
  // The same from a local file ("file://" removed); the failed and progress callbacks are not called.
  static void LoadImageFromDisk(const std::string& filePath, SuccessCallback successCallback,
                                FailedCallback failedCallback, ProgressCallback progressCallback,
                                const std::string& cancelKey);
  // Loads started under the key deliver nothing to it; they still fill the caches.
  static void CancelRequest(const std::string& key);
  // Empties the memory cache; the disk copies stay.
  static void ClearCache();

  // The record of a load under (cancel key, URL key); an empty request stands for none.
  static void AddRequest(const std::string& key, uint64_t codedURL, Engine::Http::Exchange request);
  // False once the key was cancelled.
  static bool RemoveRequest(const std::string& key, uint64_t codedURL);

  // Delivers a loaded texture to the waiters of `url` (the load key: a URL or a file path) whose
  // keys are not cancelled, or to `successCallback` when none waits, then keeps it in memory.
  static void FinaliseTexture(const std::string& url, uint64_t codedURL, std::shared_ptr<Engine::Texture2D> tex,
                              SuccessCallback successCallback, const std::string& cancelKey);

  // Reports a download's progress once per physics step until it is done; unless ignoreFileSize,
  // aborts it once it announces or receives more than MAX_SIZE_BYTES.
  static Engine::Routine UpdateImageProgress(Engine::Http::Exchange webRequest, ProgressCallback progressCallback,
                                             FailedCallback failCallback, bool ignoreFileSize);

  // FNV-1a over the UTF-8 bytes of each half (split at half the byte length): the first half's hash
  // in the upper 32 bits. Disk copies are found by it, so it never changes.
  static uint64_t GetHashCodeInt64(std::string_view input);
  static std::string DiskCopyPath(uint64_t codedURL);

  static int ioOperationsInFlight();
};

}  // namespace ZQCore::Utils
