#pragma once
// Base of the SDK's and the game's components: web-image downloads it started are cancelled when it
// is destroyed, so their callbacks never reach a dead component.
#include <string>
#include <vector>

#include "core/utils/WebImage.h"
#include "engine/GameObject.h"

namespace ZQCore::Utils {

class BaseBehaviour : public Engine::Component {
 public:
  // The key is kept for the cancel at destruction; an empty key is passed on, and WebImage ignores it.
  void ImageRequest(const std::string& url, WebImage::SuccessCallback successCallback,
                    WebImage::FailedCallback failedCallback, WebImage::ProgressCallback progressCallback,
                    const std::string& cancelKey, float requestTimeout = WebImage::NO_TIMEOUT);
  void CancelRequests();

 protected:
  // Derived components that override it call this one.
  void OnDestroy() override;

 private:
  std::vector<std::string> m_imageRequests;
};

}  // namespace ZQCore::Utils
