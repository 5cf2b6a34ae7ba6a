#pragma once
// The native-ad system. Its delegate (the ads scene interface) supplies its templates as paths;
// an empty path switches the matching feature off.
#include <string>

#include "ads/AdSystemBase.h"

namespace ZQAds::Ads {

class AdSystemNative : public AdSystemBase {
 public:
  class IDelegate {
   public:
    virtual ~IDelegate() = default;
    virtual std::string GetNativeView() = 0;
  };
};

}  // namespace ZQAds::Ads
