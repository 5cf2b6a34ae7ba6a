// The envelope every event starts with, the stamps of each take, and the join ids of open events.
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "analytics/AdSchemas.h"
#include "analytics/AnalyticsFixture.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/GameSchemas.h"
#include "analytics/PlayerPopupSchema.h"
#include "analytics/SessionSchemas.h"
#include "core/utils/NTPServerTimeManager.h"
#include "core/utils/TimeUtils.h"
#include "engine/Application.h"
#include "engine/Identifiers.h"
#include "engine/Random.h"

namespace {

using ZQAnalytics::Analytics::AnalyticsManager;
using ZQAnalytics::Analytics::GameOverStatsSchema;
using ZQAnalytics::Analytics::GenericEvent;
using ZQAnalytics::Analytics::OpenSchema;
using ZQAnalytics::Analytics::RewardAdOfferedSchema;
using ZQAnalytics::Analytics::SurveyShowedSchema;
using ZQCore::Json::Value;

// Builds analytics events under a controlled clock, back end and player, then checks the table of
// keys and values they give. Tests change the ids on the server, player and session statics
// directly, and a take of the event's table picks up what it finds there. Creation time is fixed
// when the event is built, while submit time and player id are stamped by the take. Join ids live
// outside the events, in groups looked up by key: SetAsNewInstance starts a new group, and events
// with that key read the group's id when they are taken.
constexpr int64_t kNow = 1709294400000;  // the test world's device clock

class SchemaTest : public AnalyticsTest::Fixture {
 protected:
  // Fills in the ids that a new test world lacks. A test that skips this gets events without the
  // player, install, platform, segment and session keys.
  void SetIds() {
    server.auth.authPlayerId = "player-1";
    server.auth.authInstallId = "install-1";
    server.auth.authGameEditionId = "edition-1";
    player.segment = "segment-1";
    Engine::AnalyticsSessionInfo::SetSessionId(4242);
    AnalyticsManager::TryGenerateNewSessionID(false);
  }
};

// A popup-like open event: its key is its type, none until one is set.
class TypedEvent : public OpenSchema {
 public:
  explicit TypedEvent(std::optional<std::string> type = std::nullopt) : type_(std::move(type)) {
    m_eventName = "typed";
  }
  std::optional<std::string> GetUniqueKeyForJoin() const override { return type_; }

 private:
  std::optional<std::string> type_;
};

TEST_F(SchemaTest, TheEnvelopeHasItsThirteenKeysInOrder) {
  SetIds();
  // The network clock is set 500 ms ahead of the device clock, so an event that mixed up the two
  // creation stamps would fail.
  ZQCore::Utils::NTPServerTimeManager::SetTime(ZQCore::Utils::TimeUtils::GetDateTimeFromEpochTime(kNow + 500));
  Engine::Application::SetVersion("2.0.0.1");
  SurveyShowedSchema event;
  const ZQCore::Json::Table& table = event.GetDataDictionary();
  // The thirteen envelope keys come first, then the two stamps of the take, fifteen entries in
  // all. The session id was set as the number 4242 but is expected as text.
  const std::vector<std::pair<std::string, Value>> expected = {
      {"event_info_created", Value(kNow)},
      {"event_info_created_ntp", Value(kNow + 500)},
      {"event_info_timezone_offset", Value(0)},
      {"app_session_id", Value("4242")},
      {"game_session_id", Value(*AnalyticsManager::GetGameSessionID())},
      {"game_device_version", Value("2.0.0.1")},
      {"quorvo_sdk_version", Value("6.0.6")},
      {"game_info_id", Value("swervix")},
      {"game_player_id", Value("player-1")},
      {"app_install_id", Value("install-1")},
      {"game_device_platform", Value("edition-1")},
      {"game_segment_id", Value("segment-1")},
      {"game_vendor_id", Value(kVendorId)},
      // The stamps of the take.
      {"event_info_type", Value("survey_shown")},
      {"event_info_submitted", Value(kNow)},
  };
  // Stops the test on a wrong size, because the loop below indexes the table by position up to the
  // expected count.
  ASSERT_EQ(table.size(), expected.size()) << ZQCore::Json::Encode(Value(table), false);
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(table.EntryAt(i).first, expected[i].first) << i;
    EXPECT_EQ(table.EntryAt(i).second, expected[i].second) << expected[i].first;
    // The kind is compared separately, so the check on number against text does not depend on how
    // Value defines equality.
    EXPECT_EQ(table.EntryAt(i).second.kind(), expected[i].second.kind()) << expected[i].first;
  }
}

TEST_F(SchemaTest, WhatIsNotKnownLeavesItsKeyOut) {
  // No network time, no player, an empty segment, no analytics session yet.
  const auto table = SurveyShowedSchema().GetDataHastable();
  for (const char* key : {"event_info_created_ntp", "game_player_id", "app_install_id", "game_device_platform",
                          "game_segment_id", "app_session_id", "game_session_id"}) {
    EXPECT_FALSE(table.Contains(key)) << key;
  }
  // The vendor id needs no sign-in or session, so it is there even when the keys above are left
  // out.
  EXPECT_TRUE(table.Contains("game_vendor_id"));
  EXPECT_EQ(AnalyticsTest::At(table, "game_device_version"), Value(kVersion)) << "the running version";

  // The install event's own platform, whatever the back end says.
  server.auth.authGameEditionId = "edition-1";
  // This event keeps "android" although the back end has just been given "edition-1", the value
  // that other events would send as the platform.
  EXPECT_EQ(AnalyticsTest::At(ZQAnalytics::Analytics::PlayerInstallSchema().GetDataHastable(), "game_device_platform"), Value("android"));
}

TEST_F(SchemaTest, TheTimezoneOffsetIsTheWholeHoursOfTheLocalOffset) {
  // Half hours are cut towards zero: 19800 s is 5.5 hours and gives 5, and -12600 s is -3.5 hours
  // and gives -3, where rounding down would give -4.
  for (const auto& [seconds, hours] : {std::pair{19800, 5}, std::pair{-12600, -3}, std::pair{3600, 1}, std::pair{0, 0}}) {
    world().SetLocalUtcOffset(seconds);
    EXPECT_EQ(AnalyticsTest::At(SurveyShowedSchema().GetDataHastable(), "event_info_timezone_offset"), Value(hours)) << seconds;
  }
}

TEST_F(SchemaTest, EachTakeStampsThePlayerAsItIsAndTheTimeOfTheTake) {
  // One event is taken three times here, so what changes between the tables comes from the takes
  // and not from construction.
  SurveyShowedSchema event;
  EXPECT_FALSE(event.GetDataHastable().Contains("game_player_id"));

  server.auth.authPlayerId = "arrived-later";
  const auto first = event.GetDataHastable();
  EXPECT_EQ(AnalyticsTest::At(first, "game_player_id"), Value("arrived-later"));

  // An empty id is not written over the stored one, so the value from the earlier take stays in
  // the event.
  server.auth.authPlayerId.clear();
  world().AdvanceDeviceTime(2.0);
  const auto second = event.GetDataHastable();
  EXPECT_EQ(AnalyticsTest::At(second, "game_player_id"), Value("arrived-later")) << "a none player id keeps the old one";
  // Read after the second take to show that the first table is unaffected by it.
  EXPECT_EQ(AnalyticsTest::At(first, "event_info_submitted"), Value(kNow));
  EXPECT_EQ(AnalyticsTest::At(second, "event_info_submitted"), Value(kNow + 2000));
  EXPECT_EQ(AnalyticsTest::At(second, "event_info_created"), Value(kNow)) << "creation is not stamped again";
}

TEST_F(SchemaTest, OpenEventsOfOneKeyShareAJoinIdUntilTheNextNewInstance) {
  const std::regex guid("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
  TypedEvent first("Settings"), joined("Settings"), other("Shop");
  first.SetAsNewInstance();
  other.SetAsNewInstance();
  // Only `first` and `other` have started groups at this point. `joined` never does, and gets its
  // id purely from sharing the key "Settings".
  const std::string id = ZQCore::Json::TextOf(first.GetDataHastable().Find("event_join_id"));
  EXPECT_TRUE(std::regex_match(id, guid)) << id;
  EXPECT_EQ(AnalyticsTest::At(joined.GetDataHastable(), "event_join_id"), Value(id)) << "joined without a new instance";
  EXPECT_NE(AnalyticsTest::At(other.GetDataHastable(), "event_join_id"), Value(id)) << "another key, another group";

  TypedEvent later("Settings");
  // Starting a new instance replaces the id for the whole key, so it also changes what older
  // events with that key will send.
  later.SetAsNewInstance();
  const auto renewed = AnalyticsTest::At(later.GetDataHastable(), "event_join_id");
  EXPECT_NE(renewed, Value(id));
  // The event does not hold on to the id it sent before; the id is looked up again at the take.
  EXPECT_EQ(AnalyticsTest::At(first.GetDataHastable(), "event_join_id"), renewed) << "sent after the renewal: the new group";
}

TEST_F(SchemaTest, EventsWithoutAJoinKeyOrThatNeedNoneCarryNoJoinId) {
  ZQAnalytics::Analytics::PlayerPopupSchema untyped;
  EXPECT_EQ(untyped.GetUniqueKeyForJoin(), std::nullopt);
  // Without a key there is no group to start, so the call leaves the event without a join id.
  untyped.SetAsNewInstance();
  EXPECT_FALSE(untyped.GetDataHastable().Contains("event_join_id"));
  untyped.SetPopupType("Shop");
  // The temporary event is gone after this line, but the group it started for "Shop" remains for
  // `untyped` to join.
  ZQAnalytics::Analytics::PlayerPopupSchema("Shop").SetAsNewInstance();
  EXPECT_EQ(AnalyticsTest::At(untyped.GetDataHastable(), "event_join_id"), Value(*OpenSchema::JointKey("Shop")))
      << "typed later: it joins its type's group";

  RewardAdOfferedSchema offered;
  offered.SetAsNewInstance();
  // The group does exist under the class's full name, so the missing key below is this event's own
  // choice and not the lack of an id.
  EXPECT_TRUE(OpenSchema::JointKey("ZQAnalytics.Analytics.RewardAdOfferedSchema").has_value());
  EXPECT_FALSE(offered.GetDataHastable().Contains("event_join_id"));

  GameOverStatsSchema stats;
  stats.SetAsNewInstance();
  const auto kept = OpenSchema::JointKey("ZQAnalytics.Analytics.GameOverStatsSchema");
  ASSERT_TRUE(kept.has_value()) << "kept under the class's full name";
  EXPECT_EQ(AnalyticsTest::At(stats.GetDataHastable(), "event_join_id"), Value(*kept));

  GenericEvent generic;
  generic.SetAsNewInstance();
  EXPECT_FALSE(generic.GetDataHastable().Contains("event_join_id")) << "no key set";
  generic.SetUniqueKeyForJoin("mine");
  // The earlier call ran while no key was set, so it is repeated to start a group for "mine" that
  // JointKey can return.
  generic.SetAsNewInstance();
  EXPECT_EQ(AnalyticsTest::At(generic.GetDataHastable(), "event_join_id"), Value(*OpenSchema::JointKey("mine")));
}

TEST_F(SchemaTest, IdsLeaveTheEnginesRandomSequenceAlone) {
  Engine::Random::InitState(9);
  // Records the first draw after seeding with 9. The same seed is then set again, and if any step
  // below drew from the shared sequence, the final draw would differ from this one.
  const uint32_t expected = Engine::Random::NextUInt();
  Engine::Random::InitState(9);
  TypedEvent event("Settings");
  event.SetAsNewInstance();
  Engine::AnalyticsSessionInfo::sessionId();
  AnalyticsManager::TryGenerateNewSessionID(false);
  Engine::Application::SetDeviceUniqueIdentifier(Engine::Application::NO_DEVICE_ID);
  // With no device id and the save data emptied, the next event has to make up a vendor id, which
  // is the case that needs randomness.
  saveData().DeleteAll();
  SurveyShowedSchema withNewVendorId;  // the random vendor id of a device without one
  EXPECT_EQ(Engine::Random::NextUInt(), expected);
}

}  // namespace
