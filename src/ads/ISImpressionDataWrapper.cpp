/*
 * Turns the SDK's ad information, given as a record or as JSON text, into the stored ad, and
 * writes it back out as the JSON inside the competitor data. Loads and payments share one parser,
 * and both replace the record that the revenue and the JSON are read from. Only a load assigns the
 * unique id and the loaded time, so it has to come before the payment.
 */
#include "ads/ISImpressionDataWrapper.h"

#include <charconv>
#include <utility>

#include "core/json/JsonCodec.h"
#include "core/json/Value.h"
#include "engine/Identifiers.h"

namespace ZQAds::Ads {

namespace {

// Returns a copy, because the decoded document is a local of AdInfoFromJson and is gone by the
// time the record is used.
std::optional<std::string> TextMember(const ZQCore::Json::Value& document, std::string_view key) {
  const ZQCore::Json::Value* value = document.Find(key);
  if (value == nullptr || !value->IsText()) return std::nullopt;
  return *value->AsText();
}

std::optional<double> NumberMember(const ZQCore::Json::Value& document, std::string_view key) {
  const ZQCore::Json::Value* value = document.Find(key);
  if (value == nullptr) return std::nullopt;
  return value->AsNumber();
}

void AppendText(std::string& out, const char* name, const std::optional<std::string>& value) {
  out += '"';
  out += name;
  out += "\":\"";
  if (value) out += *value;
  out += '"';
}

void AppendNumber(std::string& out, const char* name, const std::optional<double>& value) {
  out += '"';
  out += name;
  out += "\":";
  if (value) out += ISImpressionDataWrapper::FormatNumber(*value);
}

}  // namespace

// Clearing the loading flag stops later pauses from moving the load start; GetLoadDuration
// measures up to the loaded time set here.
void ISImpressionDataWrapper::AdLoaded(AdInfo adInfo) {
  m_impressionData = std::move(adInfo);
  m_adUniqueId = Engine::Identifiers::NewGuid();
  m_loading = false;
  m_loadedTime = Now();
}

void ISImpressionDataWrapper::AdLoaded(const ImpressionData& impressionData) {
  AdLoaded(AdInfoFromJson(impressionData.allData));
}

// Leaves the id and the load times alone, so a payment with no load before it has an empty id.
void ISImpressionDataWrapper::AdPaid(AdInfo adInfo) { m_impressionData = std::move(adInfo); }

void ISImpressionDataWrapper::AdPaid(const ImpressionData& impressionData) {
  AdPaid(AdInfoFromJson(impressionData.allData));
}

std::optional<double> ISImpressionDataWrapper::GetRevenue() const {
  return m_impressionData ? m_impressionData->revenue : std::nullopt;
}

// Built on the first call and then kept, unless SetCompetitorImpressionData already supplied a
// record, which is returned as it is.
CoreCompetitorImpressionData ISImpressionDataWrapper::GetCompetitorImpressionData() {
  if (!m_competitorImpressionData) {
    m_competitorImpressionData.emplace(std::nullopt, std::nullopt,
                                       std::string("{\"") + MEDIATOR_NAME + "\":" + GetJsonRepresentation() + "}");
  }
  return *m_competitorImpressionData;
}

std::string ISImpressionDataWrapper::GetJsonRepresentation() const {
  if (!m_impressionData) return std::string("{\"Error\": \"Mediator Json Empty for ") + MEDIATOR_NAME + "\"}";
  const AdInfo& info = *m_impressionData;
  std::string out = "{";
  AppendText(out, "auctionId", info.auctionId);
  out += ',';
  AppendText(out, "adUnit", info.adUnit);
  out += ',';
  AppendText(out, "country", info.country);
  out += ',';
  AppendText(out, "ab", info.ab);
  out += ',';
  AppendText(out, "segmentName", info.segmentName);
  out += ',';
  AppendText(out, "adNetwork", info.adNetwork);
  out += ',';
  AppendText(out, "instanceName", info.instanceName);
  out += ',';
  AppendText(out, "instanceId", info.instanceId);
  out += ',';
  AppendNumber(out, "revenue", info.revenue);
  out += ',';
  AppendText(out, "precision", info.precision);
  out += ',';
  AppendNumber(out, "lifetimeRevenue", info.lifetimeRevenue);
  out += ',';
  AppendText(out, "encryptedCPM", info.encryptedCPM);
  out += '}';
  return out;
}

// Without text, or when the top level is not an object, the result is still a record, so an
// AdLoaded fed from it makes IsLoaded true while GetRevenue gives none.
ISImpressionDataWrapper::AdInfo ISImpressionDataWrapper::AdInfoFromJson(const std::optional<std::string>& json) {
  AdInfo info;
  if (!json) return info;
  // Revenues keep their double precision: the SDK reader would narrow them to floats.
  bool success = false;
  const ZQCore::Json::Value document = ZQCore::Json::Decode(*json, ZQCore::Json::kExactNumberRules, success);
  if (!document.IsTable()) return info;
  info.auctionId = TextMember(document, "auctionId");
  info.adUnit = TextMember(document, "adUnit");
  info.country = TextMember(document, "country");
  info.ab = TextMember(document, "ab");
  info.segmentName = TextMember(document, "segmentName");
  info.adNetwork = TextMember(document, "adNetwork");
  info.instanceName = TextMember(document, "instanceName");
  info.instanceId = TextMember(document, "instanceId");
  info.revenue = NumberMember(document, "revenue");
  info.precision = TextMember(document, "precision");
  info.lifetimeRevenue = NumberMember(document, "lifetimeRevenue");
  info.encryptedCPM = TextMember(document, "encryptedCPM");
  return info;
}

std::string ISImpressionDataWrapper::FormatNumber(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  return std::string(buffer, result.ptr);
}

}  // namespace ZQAds::Ads
