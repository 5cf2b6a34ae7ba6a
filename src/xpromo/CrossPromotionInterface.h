#pragma once
// The scene interface of the location-based cross-promotion display.
#include "core/services/ICrossPromotionDisplay.h"
#include "engine/GameObject.h"

namespace ZQCrossPromotion {

class CrossPromotionInterface : public Engine::Component,
                                public ZQCore::Services::ICrossPromotionDisplay::IDelegate {};

}  // namespace ZQCrossPromotion
