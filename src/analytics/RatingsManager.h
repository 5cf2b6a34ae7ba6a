#pragma once
// The rating prompt. Its rules are not read yet, so it never asks.
#include "core/services/IRatingsManager.h"

namespace ZQRating {

class RatingsManager : public ZQCore::Services::IRatingsManager {
 public:
  void TryShowRatingsPopUp() override {}
};

}  // namespace ZQRating
