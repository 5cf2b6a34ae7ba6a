/*
 * Parses a campaign link into an app id and named parameters, then lets callers add ad details as
 * further parameters. Parsing gives null for a link that is too long or lacks the configured
 * domain, so callers must check the result. The domain is shared by the whole process and has to
 * be set before links are parsed.
 */
#include "analytics/CrossPromoAttributionInfo.h"

#include <cstdio>

#include "engine/Application.h"
#include "engine/Statics.h"

namespace ZQAttribution::Attribution {
namespace {

std::string& Domain() {
  static auto* domain = new std::string(CrossPromoAttributionInfo::DEFAULT_LINK_DOMAIN);
  return *domain;
}

// Lists the characters itself because std::isspace depends on the current locale.
bool IsRegexSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

void CrossPromoAttributionInfo::SetLinkDomain(std::string domain) {
  Engine::Statics::RegisterReset(&Domain(), [] { Domain() = DEFAULT_LINK_DOMAIN; });
  Domain() = std::move(domain);
}

const std::string& CrossPromoAttributionInfo::LinkDomain() { return Domain(); }

// Matched by hand as the patterns read: the domain as written, then "/" and the app id up to the
// first "?"; each parameter from a "?" or "&" through the next "=" to the next "&", "|" or space.
std::shared_ptr<CrossPromoAttributionInfo> CrossPromoAttributionInfo::GetInfoFromCampaignUrl(
    const std::string& campaignUrl, const std::string& campaignId) {
  if (campaignUrl.size() > MAX_LINK_LENGTH) return nullptr;
  const std::string prefix = Domain() + "/";
  const size_t found = campaignUrl.find(prefix);
  if (found == std::string::npos) return nullptr;
  const size_t idStart = found + prefix.size();
  auto info = std::make_shared<CrossPromoAttributionInfo>();
  // For "id42?c=7" after the slash this gives "id42". Without a "?" the find returns npos, the
  // count becomes huge and substr clamps it to the end of the link.
  info->AppId = campaignUrl.substr(idStart, campaignUrl.find('?', idStart) - idStart);
  info->Campaign = campaignId;
  size_t at = 0;
  // "?c=7&s=a b" gives c = "7", resumes at the "&", gives s = "a" and stops, as no separator
  // follows. A name runs to the next "=", so "?a&b=1" yields one parameter named "a&b". The end
  // always lies past the start, so the loop advances.
  for (;;) {
    const size_t start = campaignUrl.find_first_of("?&", at);
    if (start == std::string::npos) break;
    const size_t equals = campaignUrl.find('=', start + 1);
    if (equals == std::string::npos) break;
    size_t end = equals + 1;
    while (end < campaignUrl.size() && campaignUrl[end] != '&' && campaignUrl[end] != '|' &&
           !IsRegexSpace(campaignUrl[end])) {
      ++end;
    }
    info->Params[campaignUrl.substr(start + 1, equals - start - 1)] = campaignUrl.substr(equals + 1, end - equals - 1);
    at = end;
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
  // An empty id leaves the parameter as it was instead of blanking it.
  if (!adUniqueId.empty()) SetParameter(AD_UNIQUE_ID_PARAM, adUniqueId);
}

void CrossPromoAttributionInfo::SetAdImpressionCount(int count) {
  SetParameter(AD_IMPRESSION_COUNT_PARAM, std::to_string(count));
}

void CrossPromoAttributionInfo::SetCampaignCost(std::optional<double> costInUsd) {
  char text[64];
  // Fixed notation with eight decimals: 0.5 becomes "0.50000000", and a missing cost is written as
  // "0.00000000", not left out.
  std::snprintf(text, sizeof(text), "%.8f", costInUsd.value_or(0.0));
  SetParameter(COST_VALUE_PARAM, text);
  SetParameter(COST_MODEL_PARAM, COST_MODEL_CPI_VALUE);
}

void CrossPromoAttributionInfo::SetVendorId() {
  const std::string id = Engine::Application::deviceUniqueIdentifier();
  // The text "n/a" is treated as having no identifier, so the parameter is not set.
  if (id != "n/a") SetParameter(HASHED_ADID_PARAM, id);
}

std::string CrossPromoAttributionInfo::ToString() const {
  std::string out = "appId: " + AppId + ", campaign: " + Campaign + " params: [";
  // Each pair carries its own spaces, so c = "7" alone prints as [ "c": "7" ]; quotes inside
  // values are not escaped.
  for (const auto& [name, value] : Params) out += " \"" + name + "\": \"" + value + "\" ";
  return out + "]";
}

}  // namespace ZQAttribution::Attribution
