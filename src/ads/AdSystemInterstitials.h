#pragma once
// The interstitial system. Its delegate (the ads scene interface) supplies its templates as paths;
// an empty path switches the matching feature off.
#include <string>

#include "ads/AdSystemBase.h"

namespace ZQAds::Ads {

class AdSystemInterstitials : public AdSystemBase {
 public:
  class IDelegate {
   public:
    virtual ~IDelegate() = default;
    virtual std::string GetInterstitialClearPrefab() = 0;
    virtual std::string GetAdBreakPopup() = 0;
  };
};

}  // namespace ZQAds::Ads
