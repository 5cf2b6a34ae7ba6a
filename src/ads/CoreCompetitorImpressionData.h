#pragma once
// The rest of an auction, as the waterfall hands it to the winning provider: the runner-up's bid and
// name and every provider's impression JSON keyed by mediator name.
#include <optional>
#include <string>
#include <utility>

namespace ZQAds::Ads {

class CoreCompetitorImpressionData {
 public:
  CoreCompetitorImpressionData() = default;
  CoreCompetitorImpressionData(std::optional<double> competitorBestBid, std::optional<std::string> competitorName,
                               std::optional<std::string> allCompetitorsAuctionResultJson)
      : CompetitorBestBid(competitorBestBid),
        CompetitorName(std::move(competitorName)),
        AllCompetitorsAuctionResultJson(std::move(allCompetitorsAuctionResultJson)) {}

  std::optional<double> CompetitorBestBid;
  // "" from the waterfall without a runner-up; none in a wrapper's default record.
  std::optional<std::string> CompetitorName;
  std::optional<std::string> AllCompetitorsAuctionResultJson;
};

}  // namespace ZQAds::Ads
