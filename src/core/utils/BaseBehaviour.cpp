#include "core/utils/BaseBehaviour.h"

#include <utility>

namespace ZQCore::Utils {

void BaseBehaviour::ImageRequest(const std::string& url, WebImage::SuccessCallback successCallback,
                                 WebImage::FailedCallback failedCallback, WebImage::ProgressCallback progressCallback,
                                 const std::string& cancelKey, float requestTimeout) {
  if (!cancelKey.empty()) m_imageRequests.push_back(cancelKey);
  WebImage::Request(url, std::move(successCallback), std::move(failedCallback), std::move(progressCallback),
                    cancelKey, requestTimeout);
}

void BaseBehaviour::CancelRequests() {
  // Taken first: a cancel that starts a new request must not change the list being walked.
  std::vector<std::string> keys = std::move(m_imageRequests);
  m_imageRequests.clear();
  for (const std::string& key : keys) WebImage::CancelRequest(key);
}

void BaseBehaviour::OnDestroy() { CancelRequests(); }

}  // namespace ZQCore::Utils
