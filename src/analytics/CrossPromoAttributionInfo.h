#pragma once
// What a cross-promotion click or impression is attributed with: the promoted app's id and the
// campaign, parsed out of the campaign's click link, and the link's query parameters plus those the
// setters add. The link domain is a setting; a link over MAX_LINK_LENGTH gives no info, as does
// one that is not on the domain.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace ZQAttribution::Attribution {

class CrossPromoAttributionInfo {
 public:
  static constexpr const char* DEFAULT_LINK_DOMAIN = "links.quorvo.example";
  // The form of a link's parameters (matched by hand).
  static constexpr const char* CAMPAIGN_PARAMS_PATTERN = R"((?:\?|&)([^=]*)=([^&|\s]*))";
  static constexpr const char* CAMPAIGN_PARAM_NAME = "af_c_id";
  static constexpr const char* PROVIDER_FILL_PARAM1 = "af_adset_id";
  static constexpr const char* PROVIDER_FILL_PARAM2 = "af_adset";
  static constexpr const char* PROVIDER_FILL_VALUE = "paid";
  static constexpr const char* PROVIDER_NO_FILL_VALUE = "no_fill";
  static constexpr const char* AD_UNIQUE_ID_PARAM = "af_sub2";
  static constexpr const char* AD_IMPRESSION_COUNT_PARAM = "af_sub3";
  static constexpr const char* COST_VALUE_PARAM = "af_cost_value";
  static constexpr const char* COST_MODEL_PARAM = "af_cost_model";
  static constexpr const char* COST_MODEL_CPI_VALUE = "CPI";
  static constexpr const char* IDFV_PARAM = "idfv";
  static constexpr const char* HASHED_ADID_PARAM = "md5_android_id";
  // Longer links are outside input no campaign needs; they give no info.
  static constexpr size_t MAX_LINK_LENGTH = 8 * 1024;

  std::string AppId;
  std::string Campaign;
  std::map<std::string, std::string> Params;

  // The attribution provider's link domain (reset with the statics).
  static void SetLinkDomain(std::string domain);
  static const std::string& LinkDomain();

  // None when the link is not on the link domain or is too long.
  static std::shared_ptr<CrossPromoAttributionInfo> GetInfoFromCampaignUrl(const std::string& campaignUrl,
                                                                           const std::string& campaignId);

  void SetHasProviderFill(bool hasFill);
  void SetAdUniqueId(const std::string& adUniqueId);
  void SetAdImpressionCount(int count);
  void SetCampaignCost(std::optional<double> costInUsd);
  void SetParameter(const std::string& param, const std::string& value) { Params[param] = value; }
  void SetVendorId();
  std::string ToString() const;
};

}  // namespace ZQAttribution::Attribution
