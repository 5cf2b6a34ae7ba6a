#pragma once
// One loaded or paid mediated impression, whichever provider served it: what the gates, the
// cross-promotion bid, attribution and the crash-reporter bridge price and report.
#include <optional>
#include <string>
#include <utility>

#include "ads/AdFormat.h"

namespace ZQAds::Ads {

class CoreMediatorImpressionData {
 public:
  CoreMediatorImpressionData() = default;
  CoreMediatorImpressionData(std::string adUnitIdentifier, std::optional<AdFormat> adFormat,
                             std::string adFormatStandard, std::string adFormatFromProvider,
                             std::optional<double> revenue, std::string jsonRepresentation, std::string mediatorName,
                             std::string adNetworkName)
      : AdUnitIdentifier(std::move(adUnitIdentifier)),
        AdFormat(adFormat),
        AdFormatStandard(std::move(adFormatStandard)),
        AdFormatFromProvider(std::move(adFormatFromProvider)),
        Revenue(revenue),
        JsonRepresentation(std::move(jsonRepresentation)),
        MediatorName(std::move(mediatorName)),
        AdNetworkName(std::move(adNetworkName)) {}

  // The impression's own unique id (given when the ad loads), not the SDK's ad unit.
  std::string AdUnitIdentifier;
  std::optional<Ads::AdFormat> AdFormat;
  std::string AdFormatStandard;
  std::string AdFormatFromProvider;
  std::optional<double> Revenue;  // US dollars; none when the SDK gave none
  std::string JsonRepresentation;
  std::string MediatorName;
  std::string AdNetworkName;
};

}  // namespace ZQAds::Ads
