#pragma once
// The rating prompt: once per install, after the set number of plays, asks the player to rate the
// game through the platform's in-app review or the game's own five-star popup. Main thread.
#include "core/services/IRatingsManager.h"
#include "engine/Routine.h"

namespace ZQRating {

class RatingsManager : public ZQCore::Services::IRatingsManager {
 public:
  static constexpr const char* RATING_SHOWN = "RATING_SHOWN";

  // The delegate is kept by start-up in m_delegate.
  void Initialise(IDelegate* del) { m_delegate = del; }
  void TryShowRatingsPopUp() override;

 private:
  static Engine::Routine NativeReview();
};

}  // namespace ZQRating
