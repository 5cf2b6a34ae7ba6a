/*
 * Gives a request that simply finishes, so a caller that has to carry on afterwards must wait for
 * the routine itself.
 */
#include "core/device/NativeReviewRequest.h"

namespace ZQCore::Utils {

Engine::Routine NativeReviewRequest::RequestReview(std::function<void()> failedCallback,
                                                   std::function<void()> showedCallback) {
  (void)failedCallback;
  (void)showedCallback;
  co_await Engine::NextFrame();
}

}  // namespace ZQCore::Utils
