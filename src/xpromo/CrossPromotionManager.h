#pragma once
// The location-based cross-promotion. It fetches no campaigns yet, so no location can show.
#include "core/services/ICrossPromotionManager.h"

namespace ZQCrossPromotion {

class CrossPromotionManager : public ZQCore::Services::ICrossPromotionManager {
 public:
  void Initialise() override {}
};

}  // namespace ZQCrossPromotion
