#include "core/utils/WebImage.h"

#include <utility>

#include "engine/Statics.h"

namespace ZQCore::Utils {
namespace {

std::vector<WebImage::RecordedRequest> s_requests;
std::vector<std::string> s_cancels;

void Touch() {
  Engine::Statics::RegisterReset(&s_requests, [] {
    s_requests.clear();
    s_cancels.clear();
  });
}

}  // namespace

void WebImage::Request(const std::string& url, SuccessCallback successCallback, FailedCallback failedCallback,
                       ProgressCallback progressCallback, const std::string& cancelKey, float requestTimeout) {
  Touch();
  s_requests.push_back({url, std::move(successCallback), std::move(failedCallback), std::move(progressCallback),
                        cancelKey, requestTimeout});
}

void WebImage::CancelRequest(const std::string& key) {
  Touch();
  s_cancels.push_back(key);
}

const std::vector<WebImage::RecordedRequest>& WebImage::recordedRequests() { return s_requests; }
const std::vector<std::string>& WebImage::recordedCancels() { return s_cancels; }

}  // namespace ZQCore::Utils
