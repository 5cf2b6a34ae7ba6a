// The parameter kinds: one key and one exact value type each, and values set only when they are of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "analytics/AnalyticParameterTypes.h"
#include "analytics/AnalyticsFixture.h"
#include "analytics/BaseSchema.h"
#include "common/TestWorld.h"

namespace {

using ZQAnalytics::Analytics::AnalyticParameterTypes;
using ZQCore::Json::Kind;
using Kinds = AnalyticParameterTypes;

// Guards the catalogue of parameter kinds and the rule that a value is stored only when its C++
// type is exactly the kind's type. The first tests look at the registry itself: its keys, its
// counts per type and its single instance per kind. The later ones set values on a bare schema
// through SetDictValue and read them back through the data dictionary or GetDictValue. Each
// registry test builds a World first, since that resets the instances made before.
TEST(AnalyticParameterTypes, TheCatalogueHasEachKeyOnceWithItsType) {
  Engine::Testing::World world;  // the registry's reset
  std::map<Kind, int> counts;
  std::set<std::string> keys;
  for (const auto& entry : AnalyticParameterTypes::Catalogue()) {
    ++counts[entry.kind];
    // The second part of insert's result is false when the key was already in the set, so a clash
    // is reported with the key that caused it.
    EXPECT_TRUE(keys.insert(entry.key).second) << "key twice: " << entry.key;
  }
  // The total has to equal the sum per type: 82 + 29 + 10 + 15 + 5 + 6 = 147. Adding a kind means
  // raising this number and one of the counts below.
  EXPECT_EQ(keys.size(), 147u);
  EXPECT_EQ(counts, (std::map<Kind, int>{{Kind::Text, 82}, {Kind::Int, 29}, {Kind::Long, 10}, {Kind::Float, 15},
                                         {Kind::Double, 5}, {Kind::Bool, 6}}));

  // The keys that do not follow from their class names.
  const std::map<std::string, std::string> spelled = {{"AppAttributionCummulative", "app_attribution_cummulative"},
                                                      {"AppAdBid", "app_ad_bid_usd"},
                                                      {"GameBundleName", "bundle_id"},
                                                      {"GameSecretHash", "hash"},
                                                      {"EventJointID", "event_join_id"}};
  // Matches on the class name and compares the key, so renaming a key fails here while entries
  // that are not listed are passed over.
  for (const auto& entry : AnalyticParameterTypes::Catalogue()) {
    if (auto it = spelled.find(entry.className); it != spelled.end()) {
      EXPECT_EQ(entry.key, it->second);
    }
  }
  // The instance has to agree with its catalogue entry in both key and type.
  EXPECT_EQ(Kinds::Get<Kinds::AppAdBid>().Name(), "app_ad_bid_usd");
  EXPECT_EQ(Kinds::Get<Kinds::AppAdBid>().Type(), Kind::Float);
}

TEST(AnalyticParameterTypes, EachKindHasOneInstanceMadeOnFirstUse) {
  Engine::Testing::World world;  // starts with none made
  // Has to come before the first Get, since asking for a kind is what creates it.
  EXPECT_EQ(AnalyticParameterTypes::InstanceCount(), 0u);
  const auto* first = &Kinds::Get<Kinds::GameStageDistance>();
  EXPECT_EQ(&Kinds::Get<Kinds::GameStageDistance>(), first);
  // Compares addresses, not text: Name hands out a reference to one string held by the instance,
  // not a fresh copy.
  EXPECT_EQ(&Kinds::Get<Kinds::GameStageDistance>().Name(), &first->Name());
  Kinds::Get<Kinds::GameStageScore>();
  // GameStageDistance was asked for three times and GameStageScore once, which makes two
  // instances.
  EXPECT_EQ(AnalyticParameterTypes::InstanceCount(), 2u);
}

class SettingValues : public AnalyticsTest::Fixture {
 protected:
  // A closed event with nothing but the envelope.
  class Probe : public ZQAnalytics::Analytics::ClosedSchema {};
};

// There is no conversion, not even a widening one: 3 is stored for the int32 kind GameLevelValue
// but dropped for the int64 kind AppPlayTime, where only int64_t{3} is accepted. A mismatch raises
// no error; the key is simply absent.
TEST_F(SettingValues, OnlyTheKindsExactTypeIsStored) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing. Each one fixes its
    // own kind as a template argument, which a table could not hold as data.
    void (*set)(Probe&);
    const char* key;
    std::optional<ZQCore::Json::Value> stored;  // none: not stored
  };
  // The last cases separate no value from an empty one. An empty optional and a null pointer store
  // nothing, while the empty text is a value and is stored.
  const Case cases[] = {
      {"int32 for an int32 kind", [](Probe& p) { p.SetDictValue<Kinds::GameLevelValue>(3); }, "game_level_value",
       ZQCore::Json::Value(3)},
      {"int64 for an int32 kind", [](Probe& p) { p.SetDictValue<Kinds::GameLevelValue>(int64_t{3}); },
       "game_level_value", std::nullopt},
      {"int32 for an int64 kind", [](Probe& p) { p.SetDictValue<Kinds::AppPlayTime>(3); }, "app_play_time",
       std::nullopt},
      {"int64 for an int64 kind", [](Probe& p) { p.SetDictValue<Kinds::AppPlayTime>(int64_t{3}); }, "app_play_time",
       ZQCore::Json::Value(int64_t{3})},
      {"float for a float64 kind", [](Probe& p) { p.SetDictValue<Kinds::AppAdThresholdValue>(0.5f); },
       "app_ad_threshold_value", std::nullopt},
      {"double for a float32 kind", [](Probe& p) { p.SetDictValue<Kinds::AppFrameRate>(0.5); }, "app_frame_rate",
       std::nullopt},
      {"bool for an int32 kind", [](Probe& p) { p.SetDictValue<Kinds::AppActionValue>(true); }, "app_action_value",
       std::nullopt},
      {"text for a bool kind", [](Probe& p) { p.SetDictValue<Kinds::GameReinstall>("true"); }, "game_reinstall",
       std::nullopt},
      {"unsigned for an int32 kind", [](Probe& p) { p.SetDictValue<Kinds::AppActionValue>(3u); },
       "app_action_value", std::nullopt},
      {"an empty optional", [](Probe& p) { p.SetDictValue<Kinds::AppActionValue>(std::optional<int>()); },
       "app_action_value", std::nullopt},
      {"a none text", [](Probe& p) { p.SetDictValue<Kinds::AppAdID>(std::optional<std::string>()); }, "app_ad_id",
       std::nullopt},
      {"a null text pointer", [](Probe& p) { p.SetDictValue<Kinds::AppAdID>(static_cast<const char*>(nullptr)); },
       "app_ad_id", std::nullopt},
      {"an optional with a value", [](Probe& p) { p.SetDictValue<Kinds::AppActionValue>(std::optional<int>(7)); },
       "app_action_value", ZQCore::Json::Value(7)},
      {"the empty text", [](Probe& p) { p.SetDictValue<Kinds::AppAdID>(std::string()); }, "app_ad_id",
       ZQCore::Json::Value("")},
  };
  for (const Case& c : cases) {
    // A new probe for each case, because several cases share a key and an earlier value would make
    // a dropped one look stored.
    Probe probe;
    c.set(probe);
    const ZQCore::Json::Value* stored = probe.GetDataDictionary().Find(c.key);
    if (c.stored) {
      // Stops here on null, because the next two checks dereference the pointer.
      ASSERT_NE(stored, nullptr) << c.what;
      EXPECT_EQ(*stored, *c.stored) << c.what;
      // The kind is compared as well as the value, so an int 3 and an int64 3 cannot pass for one
      // another.
      EXPECT_EQ(stored->kind(), c.stored->kind()) << c.what;
    } else {
      EXPECT_EQ(stored, nullptr) << c.what;
    }
  }
}

TEST_F(SettingValues, ASecondValueReplacesTheFirstInItsPlaceAndReadsNeedTheKindsType) {
  Probe probe;
  probe.SetDictValue<Kinds::AppActionContext>("first");
  probe.SetDictValue<Kinds::AppActionValue>(1);
  // Setting the key again changes its value but not its position, so app_action_context still
  // comes before app_action_value.
  probe.SetDictValue<Kinds::AppActionContext>("second");
  const auto keys = AnalyticsTest::Keys(probe.GetDataHastable());
  const auto context = std::find(keys.begin(), keys.end(), "app_action_context");
  const auto value = std::find(keys.begin(), keys.end(), "app_action_value");
  ASSERT_NE(context, keys.end());
  EXPECT_LT(context, value) << "replaced in place";

  // The extra parentheses are needed: without them the macro would split its arguments at the
  // comma between the template arguments.
  EXPECT_EQ((probe.GetDictValue<Kinds::AppActionContext, std::string>()), "second");
  EXPECT_EQ((probe.GetDictValue<Kinds::AppActionValue, int>()), 1);
  // The stored value is the int 1. Asking for int64_t gives 0 and not a converted 1, so reads are
  // as strict as writes.
  EXPECT_EQ((probe.GetDictValue<Kinds::AppActionValue, int64_t>()), 0) << "wrong wanted type: the default";
  EXPECT_EQ((probe.GetDictValue<Kinds::AppActionValue, std::string>()), "");
  EXPECT_EQ((probe.GetDictValue<Kinds::GameLevelValue, int>()), 0) << "absent: the default";
  // Asking for an optional is how a caller can tell an absent value from a stored 0.
  EXPECT_EQ((probe.GetDictValue<Kinds::GameLevelValue, std::optional<int>>()), std::nullopt);
}

}  // namespace
