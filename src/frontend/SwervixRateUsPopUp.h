#pragma once
// The game's rating popup: the library's rating popup on the game's own template, which the boot
// scene's rating interface names. Main thread.
#include "analytics/RatePopUp.h"

class SwervixRateUsPopUp : public ZQRating::RatePopUp {
 public:
  static constexpr const char* TEMPLATE_PATH = "Prefabs/Popups/SwervixRateUsPopUp";

  static void RegisterTemplate();

 protected:
  void Start() override;
};
