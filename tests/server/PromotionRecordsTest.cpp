// Cross-promotion and consent records: every key of every class, the consent element's uploads, the
// code-to-enumeration tables, timers, location parameters and the debug tables of campaigns and
// creatives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/JsonPrinting.h"
#include "server/CrossPromotionRecords.h"
#include "server/DocumentIdentity.h"
#include "server/GDPRConsentRecord.h"
#include "server/RecordSamples.h"
#include "server/SharedRecords.h"
#include "server/XPromoRecords.h"

namespace {

using namespace ZQServer::Requests;
using ServerTest::Data;
using ServerTest::ExpectSampleIdentity;
using ServerTest::ExpectSamplesRead;
using ServerTest::Sample;
using ZQCore::Json::List;
using ZQCore::Json::Table;
using ZQCore::Json::Value;
namespace Samples = ServerTest::Samples;
using CampaignType = XPromoCampaignExtensions::CampaignType;
using AdType = XPromoCreativeExtensions::AdType;
using AssetType = XPromoCreativeExtensions::AssetType;
using Orientation = XPromoCreativeExtensions::Orientation;
using TimerType = XPromoCreativeExtensions::TimerType;

using PromotionRecords = ServerTest::SharedRecordsTest;

// Each Sample couples a class and its JSON text with a lambda that checks the object read from it.
// An ASSERT inside a lambda leaves only that lambda, which protects the dereferences below it.
TEST_F(PromotionRecords, EverySampleReadsIntoItsFields) {
  ExpectSamplesRead({
      Sample<XPromoStruct>("XPromoStruct", Samples::kXPromoStruct,
                           [&](const XPromoStruct& r) {
                             ExpectSampleIdentity(r, "xs1", "xpromo_struct");
                             // The expected floats in these samples are sums of powers of two,
                             // such as 1.5, 0.75 and 0.125. They are exact in binary, so plain
                             // equality works without a tolerance.
                             EXPECT_EQ(r.currentLtv, 1.5f);
                             EXPECT_EQ(r.maxImpressionsPerSession, 3);
                             EXPECT_EQ(r.cooldownCount, 2);
                             EXPECT_EQ(r.cooldownMs, 30000);
                             // Both lists are held through pointers, so they are checked for
                             // presence before size or elements are touched.
                             ASSERT_TRUE(r.orderedCampaigns && r.weightedCampaigns);
                             ASSERT_EQ(r.orderedCampaigns->size(), 1u);
                             const XPromoCampaign& c = *(*r.orderedCampaigns)[0];
                             EXPECT_EQ(c.objectID, "c1");
                             // 10000000006 is beyond the 32-bit range, so a narrower field or a
                             // read through int would fail here.
                             EXPECT_EQ(c.updatedOn, 10000000006);
                             EXPECT_EQ(c.creativeID, "cr1");
                             EXPECT_EQ(c.campaignID, "camp1");
                             EXPECT_EQ(c.type, "boost");
                             EXPECT_EQ(c.clickUrl, "http://c/click");
                             EXPECT_EQ(c.tenjinCampaignName, "Swervix boost");
                             EXPECT_EQ(c.impressionIndex, 4);
                             EXPECT_EQ(c.probability, 0.75f);
                             EXPECT_EQ(c.minLtv, 0.5f);
                             EXPECT_EQ(c.maxBid, 2.5f);
                             EXPECT_EQ(c.minBid, 0.125f);
                             // The second list holds a different campaign, camp2 instead of camp1,
                             // so swapping the two lists while reading is noticed.
                             ASSERT_EQ(r.weightedCampaigns->size(), 1u);
                             EXPECT_EQ((*r.weightedCampaigns)[0]->campaignID, "camp2");
                           }),
      Sample<XPromoCreative>("XPromoCreative", Samples::kXPromoCreative,
                             [&](const XPromoCreative& r) {
                               ExpectSampleIdentity(r, "cr1", "xpromo_creative");
                               EXPECT_EQ(r.name, "Trailer");
                               EXPECT_EQ(r.adType, "rv");
                               EXPECT_EQ(r.targetGameID, "game2");
                               EXPECT_EQ(r.orientation, "landscape");
                               ASSERT_TRUE(r.stages);
                               ASSERT_EQ(r.stages->size(), 2u);
                               const XPromoCreative::Stage& first = *(*r.stages)[0];
                               EXPECT_EQ(first.objectID, "s1");
                               EXPECT_EQ(first.url, "http://c/intro.mp4");
                               EXPECT_EQ(first.assetType, "mp4");
                               ASSERT_TRUE(first.timers);
                               // The size check covers index 0 of the first stage's timers. The
                               // second stage's list is reached directly further down and relies
                               // on the sample providing it.
                               ASSERT_EQ(first.timers->size(), 2u);
                               EXPECT_EQ((*first.timers)[0]->objectID, "tm1");
                               EXPECT_EQ((*first.timers)[0]->key, "skip");
                               EXPECT_EQ((*first.timers)[0]->value, 5);
                               EXPECT_EQ((*(*r.stages)[1]->timers)[0]->key, "duration");
                             }),
      Sample<XPromoPredict>("XPromoPredict", Samples::kXPromoPredict,
                            [&](const XPromoPredict& r) {
                              ExpectSampleIdentity(r, "pr1", "xpromo_predict_creative");
                              EXPECT_EQ(r.campaignId, "camp1");
                              EXPECT_EQ(r.creativeTargetGameId, "game2");
                              EXPECT_EQ(r.bid, 1.25f);
                              EXPECT_EQ(r.model_bid, 1.75f);
                              EXPECT_EQ(r.ltv, 0.5f);
                              EXPECT_EQ(r.adType, "int");
                              EXPECT_EQ(r.adUnit, "unit-1");
                            }),
      Sample<CrossPromotionAd>("CrossPromotionAd", Samples::kCrossPromotionAd,
                               [&](const CrossPromotionAd& r) {
                                 ExpectSampleIdentity(r, "ad1", "cross_promotion_ad");
                                 EXPECT_EQ(r.locationId, "loc1");
                                 EXPECT_EQ(r.name, "Widget ad");
                                 EXPECT_EQ(r.adIndex, 2);
                                 EXPECT_EQ(r.videoUrl, "http://c/ad.mp4");
                                 EXPECT_EQ(r.loopCount, 3);
                                 EXPECT_EQ(r.status, "active");
                                 EXPECT_EQ(r.actionUrl, "http://c/store");
                                 EXPECT_EQ(r.backupImageUrl, "http://c/ad.png");
                                 EXPECT_EQ(r.timer, 10000000000);
                               }),
      Sample<CrossPromotionLocationInfo>(
          "CrossPromotionLocationInfo", Samples::kCrossPromotionLocationInfo,
          [&](const CrossPromotionLocationInfo& r) {
            ExpectSampleIdentity(r, "loc1", "cross_promotion_location");
            EXPECT_EQ(r.name, "start_screen");
            EXPECT_TRUE(r.mute);
            EXPECT_TRUE(r.showAds);
            EXPECT_TRUE(r.dailyReset);
            // The expected table is parsed afresh from the same sample text, so the nested
            // settings are compared as a whole and the sample can gain keys without a change here.
            EXPECT_EQ(r.customSettings, *Data(Samples::kCrossPromotionLocationInfo).Find("custom_settings")->AsTable());
          }),
      Sample<GDPRConsentRecord>("GDPRConsentRecord", Samples::kGDPRConsentRecord,
                                [&](const GDPRConsentRecord& r) {
                                  ExpectSampleIdentity(r, "gdpr1", "gdpr_consent_record");
                                  ASSERT_TRUE(r.consents);
                                  ASSERT_EQ(r.consents->size(), 2u);
                                  // Looks at the second element, v1; the upload test looks at the
                                  // first, v2. Together they pin the order of the list.
                                  const GDPRConsentRecord::Element& e = *(*r.consents)[1];
                                  EXPECT_EQ(e.consentID, "v1");
                                  EXPECT_EQ(e.status, "admin_revoked");
                                  EXPECT_EQ(e.deviceTime, 10000000000);
                                }),
  });
}

TEST_F(PromotionRecords, OnlyAConsentElementUploads) {
  const auto record = Read<GDPRConsentRecord>(Samples::kGDPRConsentRecord);
  // The upload uses the keys consent_id, status and device_time, not the field names that the
  // debug tables use. The time is given as int64_t because 1709294400000 does not fit in 32 bits.
  EXPECT_EQ((*record->consents)[0]->GenerateHashTable(true),
            (Table{{"consent_id", "v2"}, {"status", "consented"}, {"device_time", std::int64_t{1709294400000}}}));
  // The record yields an empty table even though it holds two consents, so the elements have to be
  // uploaded one by one.
  EXPECT_TRUE(record->GenerateHashTable(true).empty());
}

// ---- Codes to enumerations ----

TEST_F(PromotionRecords, CampaignTypes) {
  // Matching is exact, including case: "ml" gives ML, while "ML" falls to DISABLED. Unknown and
  // empty codes end there too, so a campaign with a mistyped code counts as disabled and causes no
  // error.
  const std::vector<std::pair<const char*, CampaignType>> cases = {
      {"ml", CampaignType::ML},         {"testing", CampaignType::TESTING}, {"boost", CampaignType::BOOST},
      {"ML", CampaignType::DISABLED},   {"Boost", CampaignType::DISABLED},  {"", CampaignType::DISABLED},
      {"disabled", CampaignType::DISABLED}};
  for (const auto& [text, expected] : cases) {
    XPromoCampaign campaign;
    campaign.type = text;
    // The text is streamed into the failure message, since the loop would otherwise not tell which
    // pair failed.
    EXPECT_EQ(XPromoCampaignExtensions::GetCampaignType(campaign), expected) << text;
  }
}

TEST_F(PromotionRecords, AdTypesOfCreativesAndPredictions) {
  struct Case {
    const char* text;
    AdType type;
    const char* analytics;
  };
  // The two lookups treat an unknown code differently: the type becomes BANNER, but the analytics
  // name becomes "unknown". So "RV" gives BANNER with "unknown", while "ban" gives BANNER with
  // "banner". "bigban" keeps its own type yet shares the analytics name "banner". "reward" is a
  // name that analytics puts out, not a code that is accepted.
  const std::vector<Case> cases = {{"rv", AdType::REWARD, "reward"},          {"int", AdType::INTERSTITIAL, "interstitial"},
                                   {"ban", AdType::BANNER, "banner"},         {"bigban", AdType::BIG_BANNER, "banner"},
                                   {"", AdType::BANNER, "unknown"},           {"RV", AdType::BANNER, "unknown"},
                                   {"reward", AdType::BANNER, "unknown"},     {"Int", AdType::BANNER, "unknown"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    XPromoCreative creative;
    creative.adType = c.text;
    EXPECT_EQ(XPromoCreativeExtensions::GetAdType(creative), c.type);
    EXPECT_EQ(XPromoCreativeExtensions::GetAnalyticsAdType(creative), c.analytics);
    // Predictions carry the same codes in a field of their own, so every text runs through their
    // lookup too and must give the same type as for a creative.
    XPromoPredict prediction;
    prediction.adType = c.text;
    EXPECT_EQ(XPromoPredictExtensions::GetAdType(prediction), c.type);
  }

  struct TypeCase {
    AdType type;
    ZQAds::AdType ads;
    const char* shortText;
  };
  // Converts the enumeration outwards, to the ads type and to the short code. BIG_BANNER and
  // BANNER share one ads type but keep separate codes, so only the code tells them apart. The
  // casts 4 and -1 lie outside the named values: the ads type becomes UNKNOWN, whereas the code
  // falls back to "ban".
  const std::vector<TypeCase> types = {{AdType::INTERSTITIAL, ZQAds::AdType::INTERSTITIAL, "int"},
                                       {AdType::REWARD, ZQAds::AdType::REWARD, "rv"},
                                       {AdType::BANNER, ZQAds::AdType::BANNER, "ban"},
                                       {AdType::BIG_BANNER, ZQAds::AdType::BANNER, "bigban"},
                                       {static_cast<AdType>(4), ZQAds::AdType::UNKNOWN, "ban"},
                                       {static_cast<AdType>(-1), ZQAds::AdType::UNKNOWN, "ban"}};
  for (const TypeCase& c : types) {
    SCOPED_TRACE(static_cast<int>(c.type));
    EXPECT_EQ(XPromoCreativeExtensions::GetAdType(c.type), c.ads);
    EXPECT_EQ(XPromoPredictExtensions::GetAdType(c.type), c.shortText);
  }
  // Fixes the numbers behind two enumerators. The comparisons above use names only and would still
  // pass if the enumeration were renumbered.
  EXPECT_EQ(static_cast<int>(ZQAds::AdType::UNKNOWN), 0);
  EXPECT_EQ(static_cast<int>(ZQAds::AdType::BANNER), 3);
}

TEST_F(PromotionRecords, OrientationsAndAssetTypes) {
  // The temporary vector is itself the range expression, so it lives until the loop ends. Only the
  // exact lower-case "landscape" gives LANDSCAPE; other texts, the empty one included, give
  // PORTRAIT.
  for (const auto& [text, expected] : std::vector<std::pair<const char*, Orientation>>{
           {"landscape", Orientation::LANDSCAPE}, {"portrait", Orientation::PORTRAIT},
           {"Landscape", Orientation::PORTRAIT}, {"", Orientation::PORTRAIT}}) {
    XPromoCreative creative;
    creative.orientation = text;
    EXPECT_EQ(XPromoCreativeExtensions::GetOrientation(creative), expected) << text;
  }
  // HTML5 is both a code of its own and the fallback, so "JPG" and "jpeg" become HTML5 instead of
  // JPG. A caller cannot tell an unknown asset type from a real html5 stage by this result.
  for (const auto& [text, expected] : std::vector<std::pair<const char*, AssetType>>{
           {"html5", AssetType::HTML5}, {"gif", AssetType::GIF}, {"jpg", AssetType::JPG}, {"mp4", AssetType::MP4},
           {"png", AssetType::PNG}, {"JPG", AssetType::HTML5}, {"jpeg", AssetType::HTML5}, {"", AssetType::HTML5}}) {
    XPromoCreative::Stage stage;
    stage.assetType = text;
    EXPECT_EQ(XPromoCreativeExtensions::GetAssetType(stage), expected) << text;
  }
}

TEST_F(PromotionRecords, TimerValuesTakeTheFirstTimerOfTheType) {
  // The first stage has two "skip" timers, a key with the wrong case and a null entry at the end;
  // the second has no timers at all.
  const auto creative = Read<XPromoCreative>(R"({"stages": [
      {"timers": [{"key": "skip", "value": 5}, {"key": "skip", "value": 9}, {"key": "Close", "value": 1}, null]},
      {"url": "no timers"}]})");
  const XPromoCreative::Stage& stage = *(*creative->stages)[0];
  // The earlier of the two skip timers wins, so the result is 5 and not 9.
  EXPECT_EQ(XPromoCreativeExtensions::GetTimerValue(stage, TimerType::SKIP), 5);
  // "Close" does not match because keys are compared with case, so -1 is returned and not the
  // stored 1. With no match the search runs to the end of the list, which means the null entry has
  // to be tolerated.
  EXPECT_EQ(XPromoCreativeExtensions::GetTimerValue(stage, TimerType::CLOSE), -1);
  EXPECT_EQ(XPromoCreativeExtensions::GetTimerValue(stage, TimerType::DURATION), -1);
  // A type outside the enumeration has no key to look for and gives the same -1 as a missing
  // timer.
  EXPECT_EQ(XPromoCreativeExtensions::GetTimerValue(stage, static_cast<TimerType>(3)), -1);
  // A stage read without a "timers" key also gives -1, so callers need not check for the list
  // first.
  EXPECT_EQ(XPromoCreativeExtensions::GetTimerValue(*(*creative->stages)[1], TimerType::SKIP), -1);
}

TEST_F(PromotionRecords, LocationParametersOfAnotherKindGiveTheFallback) {
  const auto location = Read<CrossPromotionLocationInfo>(R"({"custom_settings": {"int": 3, "zero": 0,
      "float": 2.5, "integral_float": 3.0, "long": 4294967296, "text": "x", "numeric_text": "3", "flag": true,
      "null": null, "table": {"a": 1}, "list": [1]}})");
  // The fallback -7 is not stored anywhere in the document, so it can only come from a failed
  // lookup. A stored 0 has to come back as 0.
  const auto Int = [&](const char* key) { return CrossPromotionLocationExtension::GetParam<std::int32_t>(*location, key, -7); };
  const auto Bool = [&](const char* key) { return CrossPromotionLocationExtension::GetParam<bool>(*location, key, false); };
  // The explicit std::string argument lets the literal convert; left to deduction, the parameter
  // type would come from the literal.
  const auto Text = [&](const char* key) {
    return CrossPromotionLocationExtension::GetParam<std::string>(*location, key, "fallback");
  };
  struct Case {
    const char* key;
    std::int32_t asInt;
    bool asBool;
    const char* asText;
  };
  // A value counts only if its JSON kind fits the requested type; nothing is converted. 3.0 is not
  // taken as the integer 3, "3" is not parsed, true is not 1, and 3 is not true. 4294967296 is an
  // integer but exceeds int32_t, so it gives -7 and not the 0 that truncation would leave.
  const std::vector<Case> cases = {
      {"int", 3, false, "fallback"},          {"zero", 0, false, "fallback"},
      {"float", -7, false, "fallback"},       {"integral_float", -7, false, "fallback"},
      {"long", -7, false, "fallback"},        {"text", -7, false, "x"},
      {"numeric_text", -7, false, "3"},       {"flag", -7, true, "fallback"},
      {"null", -7, false, "fallback"},        {"table", -7, false, "fallback"},
      {"list", -7, false, "fallback"},        {"absent", -7, false, "fallback"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(Int(c.key), c.asInt);
    EXPECT_EQ(Bool(c.key), c.asBool);
    EXPECT_EQ(Text(c.key), c.asText);
  }
  // In the table above a false may be either a fallback or a stored value. With true as the
  // fallback, this line shows that a null entry really yields the fallback.
  EXPECT_TRUE(CrossPromotionLocationExtension::GetParam<bool>(*location, "null", true));
  // Without custom settings every parameter is its fallback.
  const CrossPromotionLocationInfo bare;
  EXPECT_EQ(CrossPromotionLocationExtension::GetParam<std::int32_t>(bare, "adsBetween", 0), 0);
  EXPECT_EQ(CrossPromotionLocationExtension::GetParam<std::string>(bare, "label", "none"), "none");
}

// ---- Debug tables ----

std::vector<std::string> KeysOf(const Table& table) {
  // Keeps the order in which the table is iterated, so comparing the result with a vector checks
  // the order of the keys and not just their presence.
  std::vector<std::string> keys;
  for (const auto& [key, value] : table) keys.push_back(key);
  return keys;
}

// The fields that campaigns, creatives, stages and timers have in common. The debug tables list
// them first and in this order, so reordering them here breaks each key comparison below.
const std::vector<std::string> kInherited = {"objectID",  "objectType", "deletedOn",
                                             "createdOn", "updatedOn",  "isTempObject"};

// Appends a class's own fields to the common ones: Inherited({"key", "value"}) gives eight names,
// with "key" seventh and "value" eighth.
std::vector<std::string> Inherited(std::vector<std::string> own) {
  std::vector<std::string> keys = kInherited;
  keys.insert(keys.end(), own.begin(), own.end());
  return keys;
}

TEST_F(PromotionRecords, CampaignTableHoldsEveryFieldByName) {
  const auto setup = Read<XPromoStruct>(Samples::kXPromoStruct);
  // The table refers to nothing in the assertions but its own values; the campaign it is built
  // from stays alive through `setup`.
  const auto table = XPromoCampaignExtensions::GetHashtable(*(*setup->orderedCampaigns)[0]);
  ASSERT_TRUE(table);
  // The keys are the C++ field names, such as "clickUrl". A renamed or added field therefore has
  // to be reflected here and in the table below.
  EXPECT_EQ(KeysOf(*table), Inherited({"creativeID", "campaignID", "type", "clickUrl", "tenjinCampaignName",
                                       "impressionIndex", "probability", "minLtv", "maxBid", "minBid"}));
  // The literals carry the type of the field: int64_t for the timestamps, which pass the 32-bit
  // range, float for the probability, LTV and bid fields, and int for the index.
  EXPECT_EQ(*table, (Table{{"objectID", "c1"},
                           {"objectType", "campaign"},
                           {"deletedOn", std::int64_t{10000000004}},
                           {"createdOn", std::int64_t{10000000005}},
                           {"updatedOn", std::int64_t{10000000006}},
                           {"isTempObject", false},
                           {"creativeID", "cr1"},
                           {"campaignID", "camp1"},
                           {"type", "boost"},
                           {"clickUrl", "http://c/click"},
                           {"tenjinCampaignName", "Swervix boost"},
                           {"impressionIndex", 4},
                           {"probability", 0.75f},
                           {"minLtv", 0.5f},
                           {"maxBid", 2.5f},
                           {"minBid", 0.125f}}));

  // Empty texts are texts; a number without a JSON form gives no table.
  XPromoCampaign empty;
  // A default campaign still produces a table, and its unset texts appear as "" instead of being
  // null or left out.
  const auto blank = XPromoCampaignExtensions::GetHashtable(empty);
  ASSERT_TRUE(blank);
  EXPECT_EQ(*blank->Find("objectID"), Value(""));
  EXPECT_EQ(*blank->Find("clickUrl"), Value(""));
  // NaN cannot be written in JSON. One such field is enough to lose the whole table, even though
  // the other fifteen entries would be fine, so callers have to test the result before using it.
  empty.probability = std::nanf("");
  EXPECT_EQ(XPromoCampaignExtensions::GetHashtable(empty), std::nullopt);
}

TEST_F(PromotionRecords, CreativeTableHoldsItsStagesInOrderWithTheirTimers) {
  const auto creative = Read<XPromoCreative>(Samples::kXPromoCreative);
  const auto table = XPromoCreativeExtensions::GetHashtable(*creative);
  ASSERT_TRUE(table);
  // "stages" is one of the creative's own fields and comes last; the lists under it are checked
  // level by level below.
  EXPECT_EQ(KeysOf(*table), Inherited({"name", "adType", "targetGameID", "orientation", "stages"}));
  EXPECT_EQ(*table->Find("adType"), Value("rv"));
  const List* stages = table->Find("stages")->AsList();
  ASSERT_TRUE(stages);
  ASSERT_EQ(stages->size(), 2u);
  // These references point into `table`, which must outlive them; it is held in a local until the
  // test ends.
  const Table& first = *(*stages)[0].AsTable();
  // A stage is written like a top-level record, with the common fields ahead of its own, and the
  // same goes for each timer inside it.
  EXPECT_EQ(KeysOf(first), Inherited({"url", "assetType", "timers"}));
  EXPECT_EQ(*first.Find("objectID"), Value("s1"));
  EXPECT_EQ(*first.Find("url"), Value("http://c/intro.mp4"));
  const List& timers = *first.Find("timers")->AsList();
  ASSERT_EQ(timers.size(), 2u);
  EXPECT_EQ(KeysOf(*timers[1].AsTable()), Inherited({"key", "value"}));
  // Reads the second timer, "close" with 9, because the first would not show whether the order is
  // kept.
  EXPECT_EQ(*timers[1].AsTable()->Find("key"), Value("close"));
  EXPECT_EQ(*timers[1].AsTable()->Find("value"), Value(9));
  const Table& second = *(*stages)[1].AsTable();
  EXPECT_EQ(*second.Find("assetType"), Value("html5"));
  EXPECT_EQ(*(*second.Find("timers")->AsList())[0].AsTable()->Find("key"), Value("duration"));

  // No stages, and an empty stage slot, as the engine's utility writes them.
  const auto sparse = Read<XPromoCreative>(R"({"name": "n", "stages": [null, {"url": "u"}]})");
  const auto sparseTable = XPromoCreativeExtensions::GetHashtable(*sparse);
  ASSERT_TRUE(sparseTable);
  const List& slots = *sparseTable->Find("stages")->AsList();
  ASSERT_EQ(slots.size(), 2u);
  // The null slot becomes the table of a blank stage, with an empty url and an empty timers list.
  // Readers of the table can thus treat every slot alike, but cannot tell a missing stage from a
  // blank one.
  EXPECT_EQ(*slots[0].AsTable()->Find("url"), Value(""));
  EXPECT_EQ(*slots[0].AsTable()->Find("timers"), Value(List{}));
  // This stage was read without an object type or timers, and its url still arrives in its
  // original position.
  EXPECT_EQ(*slots[1].AsTable()->Find("url"), Value("u"));
  // A creative without stages keeps the "stages" key, with an empty list as its value, so Find
  // does not come back empty-handed. The temporary table lives until the comparison is finished,
  // which keeps the pointer into it valid.
  EXPECT_EQ(*XPromoCreativeExtensions::GetHashtable(XPromoCreative())->Find("stages"), Value(List{}));
}

}  // namespace
