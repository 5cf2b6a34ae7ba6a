// The counters store: scope and per-creative counts, the rates, the session entries with the counts
// from before them, the day and session resets, what survives a restart, and the mirror's merges.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "CountersFixture.h"
#include "core/savedata/JsonUtility.h"
#include "core/umbrella/CoreAccess.h"
#include "core/utils/JSON.h"
#include "core/utils/NTPServerTimeManager.h"
#include "core/utils/TimeUtils.h"
#include "xpromo/LowLatencyClientReadStructure.h"
#include "xpromo/LowLatencyClientWriteStructure.h"
#include "xpromo/XPromoBucketLLE.h"

namespace {

using CountersTest::Ad;
using CountersTest::DAY;
using CountersTest::Info;
using CountersTest::WEDNESDAY;
using ZQCore::Json::Table;
using ZQXPromo::LowLatencyClientReadStructure;
using ZQXPromo::LowLatencyClientWriteStructure;
using ZQXPromo::XPromoBucketLLE;
using Impression = ZQXPromo::LowLatencyCounters::Impression;

// Exercises the counters store and its mirror directly, without a manager or HTTP. Impressions and
// clicks go into the store, which updates the scope record, the per-creative counts and the
// session entries, and saves the record under its key at once. A test plays a restart by building
// a new store over the same save data, which is also when the day check runs. The mirror belongs
// to the fixture and is shared by the stores of one test. The last two tests cover number
// formatting and the merging of service replies, and need no world.
ZQAds::Ads::CoreAdImpressionData Mediated(const std::string& unit) {
  ZQAds::Ads::CoreAdImpressionData data("id", std::nullopt, "loc", std::nullopt);
  data.SetAdUnitType(unit);
  return data;
}

// Parses the record from the save data, not from the store's memory, so an expectation on it also
// proves that the store wrote the change through.
Impression Saved() {
  Impression record;
  ZQCore::SaveData::JsonUtility::FromJson(ZQCore::Umbrella::Core().GetString(XPromoBucketLLE::IMPRESSIONS_COUNTER, ""),
                                          record);
  return record;
}

class CountersStore : public CountersTest::Fixture {
 protected:
  // Uses the same session id unless a test names another, so building a second store stands for a
  // restart within one session. Each store points to the fixture's mirror, which keeps its Player
  // from one store to the next.
  std::unique_ptr<LowLatencyClientWriteStructure> Store(const std::string& session = "s1") {
    return std::make_unique<LowLatencyClientWriteStructure>(nullptr, &mirror, session);
  }

  LowLatencyClientReadStructure mirror;
};

TEST_F(CountersStore, RatesOfAScopeSumTheTwoSourcesAndAreZeroWithoutImpressions) {
  auto store = Store();
  const auto& scope = store->ScopeCounters();
  // Nothing has been shown yet, so a plain division would be by zero; the rates must give 0
  // instead.
  EXPECT_EQ(scope.ReturnCombinedCTRSession(), 0.0f);
  EXPECT_EQ(scope.ReturnXpromoInterstitialCTRGame(), 0.0f);

  // Two impressions of each kind for one creative. With the single reward click below, the reward
  // rate is 1/2 and the combined rate 1/4.
  for (const char* unit : {"interstitial", "interstitial", "reward", "reward"}) {
    store->AddImpressionXPromo(*Info(Ad("c1", std::string(unit) == "reward"), unit));
  }
  store->AddClick("reward", "c1");
  store->AddImpressionMediator(Mediated("interstitial"));
  store->AddImpressionMediator(Mediated("reward"));
  // No creative id makes this a mediation click: 1 of 1 interstitials gives 1.0, and 1 of 2
  // mediation impressions gives 0.5.
  store->AddClick("interstitial", std::nullopt);

  EXPECT_EQ(scope.ReturnXpromoCombinedCTRSession(), 0.25f);
  EXPECT_EQ(scope.ReturnXpromoRewardedCTRSession(), 0.5f);
  EXPECT_EQ(scope.ReturnXpromoInterstitialCTRSession(), 0.0f);
  EXPECT_EQ(scope.ReturnMediatorCombinedCTRSession(), 0.5f);
  EXPECT_EQ(scope.ReturnMediatorInterstitialCTRSession(), 1.0f);
  // The rate over both sources is the sum of their two rates, 0.25 + 0.5, and not all clicks over
  // all impressions, which would be 2/6.
  EXPECT_EQ(scope.ReturnCombinedCTRSession(), 0.75f);
  // All counts were made in one session on one day, so the game and day scopes give the same
  // figure.
  EXPECT_EQ(scope.ReturnCombinedCTRGame(), 0.75f);
  EXPECT_EQ(scope.ReturnCombinedCTRDay(), 0.75f);

  // The next entry carries them; the creative's own rates count only its own slots.
  store->AddImpressionXPromo(*Info(Ad("c1"), "interstitial"));
  const Impression& entry = store->SessionImpressions().back();
  EXPECT_EQ(entry.previous_pellar_ctr_session, 0.25f);
  EXPECT_EQ(entry.previous_mopub_ctr_session, 0.5f);
  EXPECT_EQ(entry.previous_ctr_session, 0.75f);
  EXPECT_EQ(entry.previous_pellar_reward_ctr_creative, 0.5f);
  EXPECT_EQ(entry.previous_pellar_ctr_creative, 0.25f);
}

TEST_F(CountersStore, AnEntryCarriesTheCountsFromBeforeItsOwnImpression) {
  auto store = Store();
  // Three impressions come first, so the entry of the fourth must say 3, while the running record
  // ends at 4.
  for (int i = 0; i < 3; ++i) store->AddImpressionXPromo(*Info(Ad("c1"), "interstitial"));
  store->AddImpressionXPromo(*Info(Ad("c2"), "interstitial"));

  const Impression& entry = store->SessionImpressions().back();
  EXPECT_EQ(entry.previous_pellar_interstitial_impressions_game, 3);
  EXPECT_EQ(entry.previous_pellar_interstitial_impressions_session, 3);
  // The creative rows hold the creative counted last, here another one.
  EXPECT_EQ(entry.previous_pellar_interstitial_impressions_creative, 3);
  EXPECT_EQ(entry.ad_unit, "interstitial");
  EXPECT_EQ(entry.app_creative_id, "c2");
  EXPECT_EQ(entry.app_campaign_id, "camp1");
  EXPECT_EQ(entry.app_creative_target_game_id, "game9");
  EXPECT_EQ(entry.event_timestamp_utc, WEDNESDAY + 10 * 3'600'000);
  EXPECT_EQ(entry.day, 3);
  // The fixture's clock stands at 10:00 UTC, hence 10 * 60 = 600.
  EXPECT_EQ(entry.minute, 600);
  EXPECT_EQ(entry.model_bid, std::nullopt);
  // The mirror had no Player: one of zeros was made for the lifetime rows.
  ASSERT_TRUE(mirror.GetCurrentPlayerData());
  EXPECT_EQ(entry.previous_pellar_interstitial_impressions, 0);

  EXPECT_EQ(store->ScopeCounters().Record().previous_pellar_interstitial_impressions_game, 4);
  EXPECT_EQ(Saved().previous_pellar_interstitial_impressions_game, 4);
  // Once c2 is counted, the creative row holds c2's own count, 1, whereas the entry above was
  // filled before that and still shows c1's 3.
  EXPECT_EQ(Saved().previous_pellar_interstitial_impressions_creative, 1);
  // The second argument picks the rewarded slot; c1 was shown only as an interstitial, so its
  // other slot is 0, and an id that was never counted gives 0 too.
  EXPECT_EQ(store->GetCreativeImpressionCounter("c1", false), 3);
  EXPECT_EQ(store->GetCreativeImpressionCounter("c1", true), 0);
  EXPECT_EQ(store->GetCreativeImpressionCounter("", false), 0);
}

TEST_F(CountersStore, AClickMarksTheLatestEntryOfItsUnit) {
  auto store = Store();
  store->AddImpressionXPromo(*Info(Ad("r1", true), "reward"));
  store->AddImpressionXPromo(*Info(Ad("i1"), "interstitial"));
  // The reward entry is not the newest one, so the click has to be matched by unit and must pass
  // over the later interstitial.
  store->AddClick("reward", "r1");

  const auto& entries = store->SessionImpressions();
  EXPECT_TRUE(entries[0].clicked);
  EXPECT_FALSE(entries[1].clicked);
  EXPECT_EQ(store->GetCreativeClicksCounter("r1", true), 1);
  // A cross-promotion click raises the creative's own count, the creative row and the scope rows
  // together.
  EXPECT_EQ(store->ScopeCounters().Record().previous_pellar_reward_clicks_creative, 1);
  EXPECT_EQ(store->ScopeCounters().Record().previous_pellar_reward_clicks_session, 1);
  // A mediation click marks nothing.
  store->AddClick("interstitial", "");
  EXPECT_FALSE(entries[1].clicked);
  EXPECT_EQ(store->ScopeCounters().Record().previous_mopub_interstitial_clicks_game, 1);
}

TEST_F(CountersStore, TheDayCheckComparesOnlyTheWeekdayAndRunsAtStart) {
  // First start ever on a Wednesday: the day counts saved before go, 3 is kept.
  Impression before;
  // Day and game counts start equal, so the check below can show that only the day count is
  // cleared.
  before.previous_mopub_reward_impressions_game_day = 5;
  before.previous_mopub_reward_impressions_game = 5;
  ZQCore::Umbrella::Core().SetString(XPromoBucketLLE::IMPRESSIONS_COUNTER,
                                     *ZQCore::SaveData::JsonUtility::ToJson(before));
  // Building the store is enough to run the day check, and the saved record shows its result
  // straight away.
  auto store = Store();
  EXPECT_EQ(Saved().previous_mopub_reward_impressions_game_day, 0);
  EXPECT_EQ(Saved().previous_mopub_reward_impressions_game, 5);
  EXPECT_EQ(ZQCore::Umbrella::Core().GetInt(XPromoBucketLLE::LAST_STORED_DAY, -1), 3);
  // Brings the day count back to 5, so that the next start has something to keep or to clear.
  for (int i = 0; i < 5; ++i) store->AddImpressionMediator(Mediated("reward"));

  // A week later the weekday is the same: the counts stay.
  store.reset();
  saveData->Save();
  world.SetDeviceTime(WEDNESDAY + 7 * DAY);
  store = Store();
  EXPECT_EQ(Saved().previous_mopub_reward_impressions_game_day, 5);

  // Network time, once known, decides the day: a Friday resets.
  ZQCore::Utils::NTPServerTimeManager::SetTime(ZQCore::Utils::TimeUtils::GetDateTimeFromEpochTime(WEDNESDAY + 2 * DAY));
  // The device clock still says Wednesday, seven days on, while network time says Friday, so 5
  // shows which clock was used.
  EXPECT_EQ(LowLatencyClientWriteStructure::GetAdDay(), 5);
  // The check runs at start, so a new store is needed before the changed day has any effect.
  store = Store();
  EXPECT_EQ(Saved().previous_mopub_reward_impressions_game_day, 0);
  // The new weekday is saved along with the reset, so another start on a Friday would clear
  // nothing.
  EXPECT_EQ(ZQCore::Umbrella::Core().GetInt(XPromoBucketLLE::LAST_STORED_DAY, -1), 5);
}

TEST_F(CountersStore, ANewSessionZeroesTheSessionCountsOnly) {
  auto store = Store("s1");
  store->AddImpressionMediator(Mediated("interstitial"));
  store->AddClick("interstitial", std::nullopt);
  // The id the store was built with is not a new session, so the count of 1 has to stay.
  store->CheckForNewSessionID("s1");
  EXPECT_EQ(Saved().previous_mopub_interstitial_impressions_session, 1);
  store->CheckForNewSessionID("s2");
  EXPECT_EQ(Saved().previous_mopub_interstitial_impressions_session, 0);
  EXPECT_EQ(Saved().previous_mopub_interstitial_clicks_session, 0);
  // The day and lifetime rows share the record with the session rows and must come through the
  // reset untouched.
  EXPECT_EQ(Saved().previous_mopub_interstitial_impressions_game_day, 1);
  EXPECT_EQ(Saved().previous_mopub_interstitial_impressions, 1);
}

TEST_F(CountersStore, CountersSurviveARestartAndADamagedRecordStartsAtZeros) {
  auto store = Store();
  store->AddImpressionXPromo(*Info(Ad("c1"), "interstitial"));
  store->AddClick("interstitial", "c1");
  store.reset();
  // Written out after the store is gone, so the new store can only take its counts from the save
  // data.
  saveData->Save();
  store = Store();
  EXPECT_EQ(store->ScopeCounters().Record().previous_pellar_interstitial_impressions_game, 1);
  EXPECT_EQ(store->ScopeCounters().Record().previous_pellar_interstitial_clicks_game, 1);
  EXPECT_EQ(store->GetCreativeClicksCounter("c1", false), 1);
  // The per-creative counts are saved apart from the scope record, under a key of their own, so
  // they are checked separately.
  EXPECT_EQ(store->GetStoredCreatives().size(), 1u);
  // The session list is this run's only.
  EXPECT_EQ(store->ReturnCurrentImpressionCount(), 0);
  EXPECT_EQ(store->ReturnImpressionsListAsJson(), std::nullopt);

  // Three kinds of damage: JSON that is cut off, valid JSON that is not an object, and text that
  // is not JSON. Each must give a usable store with zero counts.
  for (const char* damaged : {"{\"previous_pellar_interstitial_impressions_game\":", "[1,2]", "x"}) {
    ZQCore::Umbrella::Core().SetString(XPromoBucketLLE::IMPRESSIONS_COUNTER, damaged);
    store = Store();
    EXPECT_EQ(store->ScopeCounters().Record().previous_pellar_interstitial_impressions_game, 0) << damaged;
  }
}

TEST(CountersFormatFloat, NoValueGivesNoneAndNumbersTheirShortInvariantText) {
  using ZQXPromo::LowLatencyClientWriteStructure;
  // Numbers keep at most seven significant digits and drop trailing zeros, so 1/3 ends after seven
  // 3s and 12345678 is rounded to 1.234568E+07. Very small and large values switch to an exponent
  // of at least two digits, and a missing value stays missing instead of becoming 0.
  const std::vector<std::pair<std::optional<float>, std::optional<std::string>>> cases = {
      {std::nullopt, std::nullopt}, {0.25f, "0.25"},      {2.0f, "2"},         {1.0f / 3, "0.3333333"},
      {0.00001f, "1E-05"},          {12345678.0f, "1.234568E+07"}, {-1.5f, "-1.5"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(LowLatencyClientWriteStructure::FormatFloat(value), text);
}

TEST(CountersMirror, ARepliedPlayerReplacesAndKnownCreativesAddTheirCounts) {
  LowLatencyClientReadStructure mirror;
  // The argument false picks the interstitial slot; one impression and one click then give a rate
  // of 1/1.
  mirror.SetMediatorImpressions(false);
  mirror.SetMediatorClicks(false);
  EXPECT_EQ(mirror.GetCurrentPlayerData()->mediator.interstitial.ctr, 1.0f);
  // A click before any impression leaves the cross-promotion rate as it was.
  mirror.SetXpromoClicks(true);
  EXPECT_EQ(mirror.GetCurrentPlayerData()->xpromo.reward.ctr, 0.0f);
  // Gives c1 local counts of 1 and 1, so the reply below meets a creative that is already known.
  mirror.AddCreativeDataImpressions(*Ad("c1", true));
  mirror.AddCreativeDataClicks(*Ad("c1", true));
  EXPECT_EQ(mirror.PlayerCreatives().at("c1").reward.ctr, 1.0f);

  // Values come as text, and the "x" stands for one that cannot be read as a number: it must
  // become 0 without spoiling its neighbours.
  const auto reply = JSON::JsonDecode(R"({
    "player": {"xpromo": {"interstitial": {"impressions": "4", "clicks": "x", "ctr": "0.5"}}, "ltv": "0.5"},
    "player_creative": {"c1": {"reward": {"impressions": "2", "clicks": "1", "ctr": "0.9"}},
                        "c2": {"interstitial": {"impressions": "3"}}}})");
  mirror.SetPlayerReadDataStructure(*reply.AsTable());
  // Fetched after the reply, because the reply puts a new Player in place of the old one.
  const auto& player = *mirror.GetCurrentPlayerData();
  EXPECT_EQ(player.xpromo.interstitial.impressions, 4);
  EXPECT_EQ(player.xpromo.interstitial.clicks, 0);
  EXPECT_EQ(player.xpromo.interstitial.ctr, 0.5f);
  EXPECT_EQ(player.ltv, 0.5f);
  EXPECT_EQ(player.mediator.interstitial.impressions, 0);  // replaced, not merged
  // For the known c1 the counts add up, 1 + 2 impressions and 1 + 1 clicks, but the rate is
  // neither recomputed to 2/3 nor taken from the reply's 0.9.
  EXPECT_EQ(mirror.PlayerCreatives().at("c1").reward.impressions, 3);
  EXPECT_EQ(mirror.PlayerCreatives().at("c1").reward.clicks, 2);
  EXPECT_EQ(mirror.PlayerCreatives().at("c1").reward.ctr, 1.0f);  // rates stay
  // c2 was not known before, so its counts are taken over as they come.
  EXPECT_EQ(mirror.PlayerCreatives().at("c2").interstitial.impressions, 3);

  // A creative reply makes a Player of zeros first; no reply changes nothing.
  LowLatencyClientReadStructure fresh;
  fresh.SetPlayerReadDataStructure(std::nullopt);
  EXPECT_FALSE(fresh.GetCurrentPlayerData());
  fresh.AddCreativeDataFromReadRequest(Table{});
  EXPECT_TRUE(fresh.GetCurrentPlayerData());
  // Setting the value relies on the Player that the empty creative reply has just made.
  fresh.SetPlayerLTV(2.5f);
  EXPECT_EQ(fresh.GetCurrentPlayerData()->ltv, 2.5f);
}

}  // namespace
