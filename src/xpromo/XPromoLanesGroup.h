/*
 * Keeps at most one item per ad type and lane in a two-level map. The overloads that take a
 * campaign type first turn it into a lane through GetLaneFromCampaign, so campaign types that
 * share a lane also share one slot. Get hands out a copy and reports a missing item as an empty
 * optional, without adding anything to the map.
 */
#pragma once
// The manager's per-slot containers: one item per cross-promotion ad type and lane. Removing the last
// lane of an ad type drops the ad type. Main thread only.
#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "server/XPromoRecords.h"

namespace ZQXPromo {

enum class XPromoLaneType : std::int32_t { TESTING = 0, ML = 1, UNKNOWN = 2 };

template <class T>
class XPromoLanesGroup {
 public:
  using AdType = ZQServer::Requests::XPromoCreativeExtensions::AdType;
  using CampaignType = ZQServer::Requests::XPromoCampaignExtensions::CampaignType;

  static XPromoLaneType GetLaneFromCampaign(CampaignType campaignType) {
    switch (campaignType) {
      case CampaignType::ML:
        return XPromoLaneType::ML;
      case CampaignType::TESTING:
      // BOOST shares the TESTING lane: adding a BOOST item replaces a TESTING one of the same ad
      // type, and removing by either campaign type clears that one slot.
      case CampaignType::BOOST:
        return XPromoLaneType::TESTING;
      default:
        return XPromoLaneType::UNKNOWN;
    }
  }

  bool ContainsLaneType(AdType adType, XPromoLaneType laneType) const {
    const auto type = m_lanes.find(adType);
    return type != m_lanes.end() && type->second.contains(laneType);
  }
  bool ContainsCampaignType(AdType adType, CampaignType campaignType) const {
    return ContainsLaneType(adType, GetLaneFromCampaign(campaignType));
  }
  bool ContainsAdType(AdType adType) const {
    const auto type = m_lanes.find(adType);
    return type != m_lanes.end() && !type->second.empty();
  }

  // A second item for the same ad type and lane replaces the first. Indexing creates the missing
  // map entries, so T needs a default constructor.
  void Add(AdType adType, XPromoLaneType laneType, T item) { m_lanes[adType][laneType] = std::move(item); }
  void Add(AdType adType, CampaignType campaignType, T item) {
    Add(adType, GetLaneFromCampaign(campaignType), std::move(item));
  }

  void Remove(AdType adType) { m_lanes.erase(adType); }
  void Remove(AdType adType, XPromoLaneType laneType) {
    const auto type = m_lanes.find(adType);
    if (type == m_lanes.end()) return;
    type->second.erase(laneType);
    // Dropping the emptied inner map keeps the rule that an ad type present in m_lanes has at
    // least one lane.
    if (type->second.empty()) m_lanes.erase(type);
  }
  void Remove(AdType adType, CampaignType campaignType) { Remove(adType, GetLaneFromCampaign(campaignType)); }

  std::optional<T> Get(AdType adType, XPromoLaneType laneType) const {
    const auto type = m_lanes.find(adType);
    if (type == m_lanes.end()) return std::nullopt;
    const auto lane = type->second.find(laneType);
    if (lane == type->second.end()) return std::nullopt;
    return lane->second;
  }
  std::optional<T> Get(AdType adType, CampaignType campaignType) const {
    return Get(adType, GetLaneFromCampaign(campaignType));
  }

  // One entry per lane, TESTING, ML, UNKNOWN, empty where the ad type has no such lane.
  std::map<XPromoLaneType, std::optional<T>> GetAllItemsOfAdType(AdType adType) const {
    std::map<XPromoLaneType, std::optional<T>> items;
    for (XPromoLaneType lane : {XPromoLaneType::TESTING, XPromoLaneType::ML, XPromoLaneType::UNKNOWN}) {
      items.emplace(lane, Get(adType, lane));
    }
    return items;
  }

  // Ordered by ad type, then by lane value (TESTING, ML, UNKNOWN). The items are copies, so
  // changing the vector leaves the group as it is.
  std::vector<T> GetAllLanes() const {
    std::vector<T> items;
    for (const auto& [adType, lanes] : m_lanes) {
      for (const auto& [lane, item] : lanes) items.push_back(item);
    }
    return items;
  }

 private:
  std::map<AdType, std::map<XPromoLaneType, T>> m_lanes;
};

}  // namespace ZQXPromo
