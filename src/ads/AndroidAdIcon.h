#pragma once
// Marks the scene object that carries the platform's ad-choices icon; it has no behaviour.
#include "engine/GameObject.h"

namespace ZQAds::UI {

class AndroidAdIcon : public Engine::Component {};

}  // namespace ZQAds::UI
