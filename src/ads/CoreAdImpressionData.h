#pragma once
// What a provider hands out when a full-screen ad opens. The unit type is none from the mediation
// adapter; cross-promotion counters set it.
#include <optional>
#include <string>
#include <utility>

namespace ZQAds::Ads {

class CoreAdImpressionData {
 public:
  CoreAdImpressionData(std::string adUnitIdentifier, std::optional<std::string> adUnitType, std::string location,
                       std::optional<float> cost)
      : location(std::move(location)),
        adUnitIdentifier(std::move(adUnitIdentifier)),
        cost(cost),
        m_adUnitType(std::move(adUnitType)) {}

  const std::optional<std::string>& adUnitType() const { return m_adUnitType; }
  void SetAdUnitType(std::optional<std::string> unitType) { m_adUnitType = std::move(unitType); }

  std::string location;
  std::string adUnitIdentifier;  // the pending impression's unique id
  std::optional<float> cost;     // revenue narrowed; none when unknown

 private:
  std::optional<std::string> m_adUnitType;
};

}  // namespace ZQAds::Ads
