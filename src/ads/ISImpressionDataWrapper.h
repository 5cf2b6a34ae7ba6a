#pragma once
// The mediation SDK's pending ad for one format. A paid impression replaces the ad information but
// keeps the unique id given at load, so the loaded, paid and error reports of one ad share it.
#include <optional>
#include <string>

#include "ads/ImpressionDataWrapperBase.h"
#include "engine/MediationData.h"

namespace ZQAds::Ads {

class ISImpressionDataWrapper : public ImpressionDataWrapperBase<Engine::Mediation::AdInfo> {
 public:
  using AdInfo = Engine::Mediation::AdInfo;
  using ImpressionData = Engine::Mediation::ImpressionData;

  static constexpr const char* MEDIATOR_NAME = "IronSource";

  void AdLoaded(AdInfo adInfo) override;
  void AdLoaded(const ImpressionData& impressionData);
  void AdPaid(AdInfo adInfo) override;
  void AdPaid(const ImpressionData& impressionData);
  std::optional<double> GetRevenue() const override;
  CoreCompetitorImpressionData GetCompetitorImpressionData() override;
  // The Part's fixed form: texts unescaped, an absent number written as nothing at all.
  std::string GetJsonRepresentation() const override;

  // The ad information the impression's whole JSON text describes; members that are missing or of
  // another type stay none, and a text that does not decode gives an empty record.
  static AdInfo AdInfoFromJson(const std::optional<std::string>& json);
  // The shortest text that reads back as the same double, with a dot.
  static std::string FormatNumber(double value);
};

}  // namespace ZQAds::Ads
