/*
 * Forwards the rating pop-up request, or does nothing, without logging, while no ratings manager
 * is set.
 */
#pragma once
// The facade's rating entry.
#include "core/services/IRatingsManager.h"

namespace ZQCore {

class RatingAccess {
 public:
  void TryShowRatingPopUp() {
    if (m_ratingsManager) m_ratingsManager->TryShowRatingsPopUp();
  }

 private:
  friend class Umbrella;

  Services::IRatingsManager* m_ratingsManager = nullptr;
};

}  // namespace ZQCore
