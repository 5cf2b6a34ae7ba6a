/*
 * Maps the reply keys of the cross-promotion records to their fields, turns their text codes into
 * enums and dumps campaigns and creatives as tables. The reading itself is done by the base class
 * through the mappings declared here. The enum helpers work on the stored text at each call, so
 * they keep no state and give a fallback for unknown codes. A dump starts from the identity
 * fields, adds the record's own, nests stages and timers, and finally passes through JSON text and
 * back.
 */
#include "server/XPromoRecords.h"

#include <cstddef>
#include <string_view>
#include <utility>

#include "core/savedata/JsonUtility.h"
#include "core/utils/JSON.h"

namespace ZQServer::Requests {

using ZQCore::Json::List;
using ZQCore::Json::Table;
using ZQCore::Json::Value;

// The base call is needed because this override alone fills the class's table; without it
// object_id and the dates would not be read. No mapping is marked uploadable, so a table generated
// with only uploadable fields holds none of these.
void XPromoCampaign::AddMappings() {
  ServerObjectDocument::AddMappings();
  AddMapping("xpromo_creative_id", &XPromoCampaign::creativeID);
  AddMapping("xpromo_campaign_id", &XPromoCampaign::campaignID);
  AddMapping("campaign_type", &XPromoCampaign::type);
  AddMapping("click_url", &XPromoCampaign::clickUrl);
  AddMapping("tenjin_campaign_name", &XPromoCampaign::tenjinCampaignName);
  AddMapping("xpromo_campaign_impression_index", &XPromoCampaign::impressionIndex);
  AddMapping("probability", &XPromoCampaign::probability);
  AddMapping("min_ltv", &XPromoCampaign::minLtv);
  AddMapping("max_bid", &XPromoCampaign::maxBid);
  AddMapping("min_bid", &XPromoCampaign::minBid);
}

void XPromoStruct::AddMappings() {
  ServerObjectDocument::AddMappings();
  AddMapping("current_ltv", &XPromoStruct::currentLtv);
  AddMapping("max_impressions_per_session", &XPromoStruct::maxImpressionsPerSession);
  AddMapping("impression_cooldown_count", &XPromoStruct::cooldownCount);
  AddMapping("impression_cooldown_ms", &XPromoStruct::cooldownMs);
  AddMapping("ordered_campaigns", &XPromoStruct::orderedCampaigns);
  AddMapping("weighted_campaigns", &XPromoStruct::weightedCampaigns);
}

// Timer and Stage are not among the shared registrations. Their tables are built through nesting
// when XPromoCreative is registered: stages leads to Stage, and its timers lead here.
void XPromoCreative::Timer::AddMappings() {
  ServerObjectDocument::AddMappings();
  AddMapping("key", &Timer::key);
  AddMapping("value", &Timer::value);
}

void XPromoCreative::Stage::AddMappings() {
  ServerObjectDocument::AddMappings();
  AddMapping("url", &Stage::url);
  AddMapping("asset_type", &Stage::assetType);
  AddMapping("timers", &Stage::timers);
}

void XPromoCreative::AddMappings() {
  ServerObjectDocument::AddMappings();
  AddMapping("name", &XPromoCreative::name);
  AddMapping("ad_type", &XPromoCreative::adType);
  AddMapping("target_game_id", &XPromoCreative::targetGameID);
  AddMapping("orientation", &XPromoCreative::orientation);
  // A non-empty list replaces the whole array with new Stage records rather than merging by
  // position. An empty list leaves the current stages unless the read asks for empty arrays.
  AddMapping("stages", &XPromoCreative::stages);
}

void XPromoPredict::AddMappings() {
  ServerObjectDocument::AddMappings();
  AddMapping("app_creative_campaign_id", &XPromoPredict::campaignId);
  AddMapping("app_creative_target_game_id", &XPromoPredict::creativeTargetGameId);
  AddMapping("bid", &XPromoPredict::bid);
  AddMapping("model_bid", &XPromoPredict::model_bid);
  AddMapping("ltv", &XPromoPredict::ltv);
  AddMapping("ad_type", &XPromoPredict::adType);
  AddMapping("ad_unit", &XPromoPredict::adUnit);
}

namespace {

// ---- Field tables for the debug dumps ----

Table DocumentFields(const ServerObjectDocument& document) {
  // Dump keys are the field names, not the reply keys: "objectID" here, "object_id" in a reply. A
  // dump therefore cannot be read back through the mappings. isTempObject appears although no
  // reply key fills it.
  return Table{{"objectID", document.objectID},     {"objectType", document.objectType},
               {"deletedOn", document.deletedOn},   {"createdOn", document.createdOn},
               {"updatedOn", document.updatedOn},   {"isTempObject", document.isTempObject}};
}

// Every slot of an array as a table of the same form; an empty slot as a record of defaults, and
// no array as an empty list, as the engine's utility writes them.
template <class R, class Fields>
List Tables(const Array<std::shared_ptr<R>>& array, Fields fields) {
  List list;
  if (!array) return list;
  list.reserve(array->size());
  // Positions are kept: an array of three slots with the second empty gives three tables, the
  // second holding default values.
  for (const std::shared_ptr<R>& element : *array) {
    if (element) {
      list.emplace_back(fields(*element));
    } else {
      const R empty;
      list.emplace_back(fields(empty));
    }
  }
  return list;
}

Table TimerFields(const XPromoCreative::Timer& timer) {
  Table table = DocumentFields(timer);
  table.Set("key", timer.key);
  table.Set("value", timer.value);
  return table;
}

Table StageFields(const XPromoCreative::Stage& stage) {
  Table table = DocumentFields(stage);
  table.Set("url", stage.url);
  table.Set("assetType", stage.assetType);
  // Timers are nested here, and GetHashtable nests stages the same way, so a creative's dump is
  // three levels deep.
  table.Set("timers", Tables(stage.timers, TimerFields));
  return table;
}

// Written with the engine's JSON utility and read back with JSON.
std::optional<Table> ThroughJson(const Table& fields) {
  // The round trip means callers get the values as the JSON decoder produces them, which need not
  // have the number kinds of the fields.
  const std::optional<std::string> text = ZQCore::SaveData::JsonUtility::ToJson(fields);
  if (!text) return std::nullopt;
  bool success = false;
  Value value = JSON::JsonDecode(*text, success);
  Table* table = value.AsTable();
  // Text that decodes to something other than a table counts as a failure too.
  if (!success || !table) return std::nullopt;
  // table points into the local value, so its content is moved out before value is destroyed; a
  // plain return of *table would copy it.
  return std::move(*table);
}

}  // namespace

// ---- Campaigns ----

XPromoCampaignExtensions::CampaignType XPromoCampaignExtensions::GetCampaignType(const XPromoCampaign& campaign) {
  // The match is exact and case-sensitive, so an empty or unknown type, "ML" included, ends as
  // DISABLED.
  if (campaign.type == "ml") return CampaignType::ML;
  if (campaign.type == "testing") return CampaignType::TESTING;
  if (campaign.type == "boost") return CampaignType::BOOST;
  return CampaignType::DISABLED;
}

std::optional<Table> XPromoCampaignExtensions::GetHashtable(const XPromoCampaign& campaign) {
  Table table = DocumentFields(campaign);
  table.Set("creativeID", campaign.creativeID);
  table.Set("campaignID", campaign.campaignID);
  table.Set("type", campaign.type);
  table.Set("clickUrl", campaign.clickUrl);
  table.Set("tenjinCampaignName", campaign.tenjinCampaignName);
  table.Set("impressionIndex", campaign.impressionIndex);
  table.Set("probability", campaign.probability);
  table.Set("minLtv", campaign.minLtv);
  table.Set("maxBid", campaign.maxBid);
  table.Set("minBid", campaign.minBid);
  return ThroughJson(table);
}

// ---- Creatives ----

namespace {

// Creatives and predictions share these codes, so a new code added here applies to both. Unknown
// or empty text counts as a banner.
XPromoCreativeExtensions::AdType AdTypeOf(std::string_view adType) {
  using AdType = XPromoCreativeExtensions::AdType;
  if (adType == "rv") return AdType::REWARD;
  if (adType == "int") return AdType::INTERSTITIAL;
  if (adType == "ban") return AdType::BANNER;
  if (adType == "bigban") return AdType::BIG_BANNER;
  return AdType::BANNER;
}

}  // namespace

XPromoCreativeExtensions::AdType XPromoCreativeExtensions::GetAdType(const XPromoCreative& creative) {
  return AdTypeOf(creative.adType);
}

// Both banner sizes become the same ad type, so the size cannot be recovered from the result.
ZQAds::AdType XPromoCreativeExtensions::GetAdType(AdType adType) {
  switch (adType) {
    case AdType::INTERSTITIAL: return ZQAds::AdType::INTERSTITIAL;
    case AdType::REWARD: return ZQAds::AdType::REWARD;
    case AdType::BANNER:
    case AdType::BIG_BANNER: return ZQAds::AdType::BANNER;
  }
  // Reached only by a value that is none of the cases above, such as a number cast to the enum.
  return ZQAds::AdType::UNKNOWN;
}

// Works from the text rather than from GetAdType, so an unknown code stays visible: "video" is
// BANNER there but "unknown" here.
std::string XPromoCreativeExtensions::GetAnalyticsAdType(const XPromoCreative& creative) {
  if (creative.adType == "rv") return "reward";
  if (creative.adType == "int") return "interstitial";
  if (creative.adType == "ban" || creative.adType == "bigban") return "banner";
  return "unknown";
}

XPromoCreativeExtensions::Orientation XPromoCreativeExtensions::GetOrientation(const XPromoCreative& creative) {
  // Only the exact text "landscape" gives LANDSCAPE; empty text counts as portrait.
  return creative.orientation == "landscape" ? Orientation::LANDSCAPE : Orientation::PORTRAIT;
}

XPromoCreativeExtensions::AssetType XPromoCreativeExtensions::GetAssetType(const XPromoCreative::Stage& stage) {
  if (stage.assetType == "gif") return AssetType::GIF;
  if (stage.assetType == "jpg") return AssetType::JPG;
  if (stage.assetType == "mp4") return AssetType::MP4;
  if (stage.assetType == "png") return AssetType::PNG;
  // Any other text, empty included, is treated as HTML5.
  return AssetType::HTML5;
}

// Answers -1 when the stage has no such timer, so 0 remains a real timer value. With skip=5,
// close=10 and skip=7 in that order, SKIP gives 5, CLOSE gives 10 and DURATION gives -1.
std::int32_t XPromoCreativeExtensions::GetTimerValue(const XPromoCreative::Stage& stage, TimerType timerType) {
  std::string_view name;
  switch (timerType) {
    case TimerType::CLOSE: name = "close"; break;
    case TimerType::SKIP: name = "skip"; break;
    case TimerType::DURATION: name = "duration"; break;
  }
  // An empty name means timerType matched no case; stopping here keeps it from matching a timer
  // whose key is empty.
  if (name.empty() || !stage.timers) return -1;
  for (const auto& timer : *stage.timers) {
    // Slots can be empty, since a list element that is no table reads as no record. The first
    // timer with the key wins.
    if (timer && timer->key == name) return timer->value;
  }
  return -1;
}

// Answers none when the JSON step fails, as the campaign dump does.
std::optional<Table> XPromoCreativeExtensions::GetHashtable(const XPromoCreative& creative) {
  Table table = DocumentFields(creative);
  table.Set("name", creative.name);
  table.Set("adType", creative.adType);
  table.Set("targetGameID", creative.targetGameID);
  table.Set("orientation", creative.orientation);
  table.Set("stages", Tables(creative.stages, StageFields));
  return ThroughJson(table);
}

// ---- Predictions ----

XPromoCreativeExtensions::AdType XPromoPredictExtensions::GetAdType(const XPromoPredict& prediction) {
  return AdTypeOf(prediction.adType);
}

// Reverses AdTypeOf for its four codes. Text outside them does not survive the trip: "video"
// becomes BANNER and comes back as "ban".
std::string XPromoPredictExtensions::GetAdType(XPromoCreativeExtensions::AdType adType) {
  using AdType = XPromoCreativeExtensions::AdType;
  switch (adType) {
    case AdType::INTERSTITIAL: return "int";
    case AdType::REWARD: return "rv";
    case AdType::BANNER: return "ban";
    case AdType::BIG_BANNER: return "bigban";
  }
  return "ban";
}

}  // namespace ZQServer::Requests
