#include "analytics/CrossPromoAttributionInfo.h"

#include <cstdio>
#include <regex>

#include "engine/Application.h"
#include "engine/Statics.h"

namespace ZQAttribution::Attribution {
namespace {

std::string& Domain() {
  static auto* domain = new std::string(CrossPromoAttributionInfo::DEFAULT_LINK_DOMAIN);
  return *domain;
}

std::string Escaped(const std::string& text) {
  static constexpr std::string_view SPECIAL = R"(\^$.|?*+()[]{}/-)";
  std::string out;
  for (char c : text) {
    if (SPECIAL.find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

void CrossPromoAttributionInfo::SetLinkDomain(std::string domain) {
  Engine::Statics::RegisterReset(&Domain(), [] { Domain() = DEFAULT_LINK_DOMAIN; });
  Domain() = std::move(domain);
}

const std::string& CrossPromoAttributionInfo::LinkDomain() { return Domain(); }

std::string CrossPromoAttributionInfo::CampaignAppIdPattern() { return Escaped(Domain()) + "/([^?]*)"; }

std::shared_ptr<CrossPromoAttributionInfo> CrossPromoAttributionInfo::GetInfoFromCampaignUrl(
    const std::string& campaignUrl, const std::string& campaignId) {
  if (campaignUrl.size() > MAX_LINK_LENGTH) return nullptr;
  std::smatch appId;
  const std::regex appIdPattern(CampaignAppIdPattern());
  if (!std::regex_search(campaignUrl, appId, appIdPattern)) return nullptr;
  auto info = std::make_shared<CrossPromoAttributionInfo>();
  info->AppId = appId[1].str();
  info->Campaign = campaignId;
  const std::regex paramsPattern(CAMPAIGN_PARAMS_PATTERN);
  for (auto it = std::sregex_iterator(campaignUrl.begin(), campaignUrl.end(), paramsPattern);
       it != std::sregex_iterator(); ++it) {
    info->Params[(*it)[1].str()] = (*it)[2].str();
  }
  info->SetVendorId();
  return info;
}

void CrossPromoAttributionInfo::SetHasProviderFill(bool hasFill) {
  const char* value = hasFill ? PROVIDER_FILL_VALUE : PROVIDER_NO_FILL_VALUE;
  SetParameter(PROVIDER_FILL_PARAM1, value);
  SetParameter(PROVIDER_FILL_PARAM2, value);
}

void CrossPromoAttributionInfo::SetAdUniqueId(const std::string& adUniqueId) {
  if (!adUniqueId.empty()) SetParameter(AD_UNIQUE_ID_PARAM, adUniqueId);
}

void CrossPromoAttributionInfo::SetAdImpressionCount(int count) {
  SetParameter(AD_IMPRESSION_COUNT_PARAM, std::to_string(count));
}

void CrossPromoAttributionInfo::SetCampaignCost(std::optional<double> costInUsd) {
  char text[64];
  std::snprintf(text, sizeof(text), "%.8f", costInUsd.value_or(0.0));
  SetParameter(COST_VALUE_PARAM, text);
  SetParameter(COST_MODEL_PARAM, COST_MODEL_CPI_VALUE);
}

void CrossPromoAttributionInfo::SetVendorId() {
  const std::string id = Engine::Application::deviceUniqueIdentifier();
  if (id != "n/a") SetParameter(HASHED_ADID_PARAM, id);
}

std::string CrossPromoAttributionInfo::ToString() const {
  std::string out = "appId: " + AppId + ", campaign: " + Campaign + " params: [";
  for (const auto& [name, value] : Params) out += " \"" + name + "\": \"" + value + "\" ";
  return out + "]";
}

}  // namespace ZQAttribution::Attribution
