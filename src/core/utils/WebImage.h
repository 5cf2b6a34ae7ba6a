#pragma once
// Loader of images from the web. For now a front that records what it is asked, so that the
// components requesting images can be checked; the caches come later.
#include <string>
#include <vector>

#include "engine/Callback.h"

namespace Engine {
class Texture2D;
}

namespace ZQCore::Utils {

class WebImage {
 public:
  using SuccessCallback = Engine::Callback<Engine::Texture2D*, bool>;  // texture, isCached
  using FailedCallback = Engine::Callback<const std::string&>;          // error text
  using ProgressCallback = Engine::Callback<float, bool>;               // progress, done

  static constexpr float NO_TIMEOUT = -1;

  struct RecordedRequest {
    std::string url;
    SuccessCallback successCallback;
    FailedCallback failedCallback;
    ProgressCallback progressCallback;
    std::string cancelKey;
    float requestTimeout = NO_TIMEOUT;
  };

  // requestTimeout in seconds of scaled time; NO_TIMEOUT waits for as long as the download takes.
  static void Request(const std::string& url, SuccessCallback successCallback, FailedCallback failedCallback,
                      ProgressCallback progressCallback, const std::string& cancelKey, float requestTimeout);
  static void CancelRequest(const std::string& key);

  // What was asked since the last reset, in call order.
  static const std::vector<RecordedRequest>& recordedRequests();
  static const std::vector<std::string>& recordedCancels();
};

}  // namespace ZQCore::Utils
