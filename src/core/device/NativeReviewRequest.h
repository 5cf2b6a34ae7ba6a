#pragma once
// The platform's in-app review. There is none on this platform: the request waits one frame and
// calls neither callback.
#include <functional>

#include "engine/Routine.h"

namespace ZQCore::Utils {

class NativeReviewRequest {
 public:
  // Run it on a host (CoroutineHelper for plain objects).
  static Engine::Routine RequestReview(std::function<void()> failedCallback, std::function<void()> showedCallback);
};

}  // namespace ZQCore::Utils
