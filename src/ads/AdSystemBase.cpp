#include "ads/AdSystemBase.h"

#include "engine/Statics.h"

namespace ZQAds::Ads {

void AdSystemBase::SetIsAdShowing(bool showing) {
  Engine::Statics::RegisterReset(&s_isAdShowing, [] { s_isAdShowing = false; });
  s_isAdShowing = showing;
}

}  // namespace ZQAds::Ads
