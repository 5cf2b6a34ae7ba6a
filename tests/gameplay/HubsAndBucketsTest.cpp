// The game's hubs and its save buckets.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/SaveDataFixture.h"
#include "engine/EventSystem.h"
#include "gameplay/CarControlInputTouchArea.h"
#include "gameplay/GameBuckets.h"
#include "gameplay/GameEvents.h"
#include "gameplay/ProjectSaveDataInterface.h"

namespace {

// Checks two kinds of contract that other code leans on: which listeners an event call reaches and
// with what arguments, and which bucket holds a save key. The event tests register lambdas under a
// key, send through the static functions or a touch area, and compare what was heard. The bucket
// tests let ProjectSaveDataInterface fill the list of buckets, then work through the save manager
// initialised with it. Key strings are compared letter by letter, since a stored value is found
// again only under the same spelling.
struct Recorder {
  std::vector<std::string> calls;
  void Note() { calls.push_back("called"); }
};

TEST(GameEventsTest, EverySendReachesItsListenersAndOnlyThem) {
  Engine::Testing::World world;
  using Hub = ZQCore::Events::HubEvent<>;
  // Each row pairs a hub with the function that should fire it, so a send wired to the wrong hub
  // shows up as a wrong or missing name in the heard list.
  const struct {
    const char* name;
    Hub& event;
    void (*send)();
  } table[] = {
      {"RaceStarted", GameEvents::RaceStarted, &GameEvents::SendCarStartedEvent},
      {"Play321", GameEvents::Play321, &GameEvents::SendPlay321Event},
      {"RaceFinished", GameEvents::RaceFinished, &GameEvents::SendRaceFinishedEvent},
      {"NewGameStarted", GameEvents::NewGameStarted, &GameEvents::SendNewGameStartedEvent},
      {"PlayerCrashed", GameEvents::PlayerCrashed, &GameEvents::SendPlayerCrashed},
      {"PlayerFellOff", GameEvents::PlayerFellOff, &GameEvents::SendPlayerFellOff},
      {"FTUEFinished", GameEvents::FTUEFinished, &GameEvents::SendFTUEFinished},
      {"RefreshInventoryItems", GameEvents::RefreshInventoryItems, &GameEvents::SendRefreshInventoryItems},
      {"CoinCollected", GameEvents::CoinCollected, &GameEvents::SendCoinCollected},
      {"TutorialStarted", GameEvents::TutorialStarted, &GameEvents::SendTutorialStarted},
      {"SlowDownActive", GameEvents::SlowDownActive, &GameEvents::SendSlowDownActive},
  };
  std::vector<std::string> heard;
  for (const auto& row : table) {
    // Listeners of earlier rows are already registered here, so a send that also fired one of
    // their hubs would leave an extra name in the list and fail the comparison below.
    row.send();  // no listener: nothing happens
    // The name is captured by value because row ends with each pass, while the listener is called
    // later; heard outlives the loop and is captured by reference.
    row.event.Add(row.name, [&heard, name = row.name] { heard.push_back(name); });
  }
  for (const auto& row : table) row.send();
  std::vector<std::string> expected;
  for (const auto& row : table) expected.push_back(row.name);
  EXPECT_EQ(heard, expected);

  std::vector<int> scores;
  // The first argument is the key under which the listener can be removed later; the address of a
  // local serves as a unique one.
  GameEvents::ScoreIncreased.Add(&scores, [&scores](int total) { scores.push_back(total); });
  GameEvents::SendScoreIncreased(12);
  EXPECT_EQ(scores, std::vector<int>{12});  // the total, as given
  std::vector<float> xs;
  GameEvents::EnemyDestroyed.Add(&xs, [&xs](Engine::Vector3 at) { xs.push_back(at.x); });
  GameEvents::SendEnemyDestroyed({4, 5, 6});
  EXPECT_EQ(xs, std::vector<float>{4});

  // The same listener twice is called twice; one remove takes one copy; an unknown remove changes nothing.
  int count = 0;
  // Both registrations share the key &count, which is what lets the Remove below find either copy.
  const auto add = [&] { GameEvents::CoinCollected.Add(&count, [&count] { ++count; }); };
  GameEvents::CoinCollected.Remove("CoinCollected");
  add();
  add();
  // This key was added to ScoreIncreased only, so CoinCollected reports false and keeps its two
  // copies.
  EXPECT_FALSE(GameEvents::CoinCollected.Remove(&scores));
  GameEvents::SendCoinCollected();
  EXPECT_EQ(count, 2);
  GameEvents::CoinCollected.Remove(&count);
  GameEvents::SendCoinCollected();
  // Two copies brought the count to 2; after one Remove a single copy is left, and the second send
  // adds 1, giving 3.
  EXPECT_EQ(count, 3);
}

TEST(InputEventsTest, ATouchAreaReportsDownOnEnterAndUpOnExitWithItsSide) {
  Engine::Testing::World world;
  std::vector<std::pair<InputEvents::PressType, InputEvents::InputType>> heard;
  InputEvents::Input.Add(&heard, [&heard](InputEvents::PressType press, InputEvents::InputType side) {
    heard.emplace_back(press, side);
  });
  auto* area = Engine::GameObject::Create("Right")->AddComponent<CarControlInputTouchArea>();
  // The side comes from this field and not from the pointer data, which stays at its defaults
  // throughout the test.
  area->m_type = InputEvents::InputType::RIGHT;
  Engine::PointerEventData data;
  area->OnPointerEnter(data);
  area->OnPointerExit(data);
  using P = InputEvents::PressType;
  using S = InputEvents::InputType;
  EXPECT_EQ(heard, (std::vector<std::pair<P, S>>{{P::DOWN, S::RIGHT}, {P::UP, S::RIGHT}}));
}

class GameBucketsTest : public SwervixTest::SaveDataTest {
 protected:
  ProjectSaveDataInterface* Interface() {
    // Each call makes a new object, so the restart test can ask for another one in place of the
    // component it used before the restart.
    return Engine::GameObject::Create("SaveData")->AddComponent<ProjectSaveDataInterface>();
  }
};

TEST_F(GameBucketsTest, SevenBucketsFollowTheListsEntriesWithEveryKeyUnderItsExactName) {
  // The list starts with one entry to show that CreateProjectBuckets appends: BUCKET_FREEPRIZE is
  // expected twice, first from this line and then as the fourth of the seven added. Existing
  // entries stay in front and a repeated bucket is not filtered out.
  std::vector<std::shared_ptr<ZQCore::SaveData::BucketBase>> buckets{std::make_shared<BucketFreePrize>()};
  Interface()->CreateProjectBuckets(buckets);
  std::vector<std::string> names;
  for (const auto& bucket : buckets) names.push_back(bucket->GetBucketKey());
  EXPECT_EQ(names, (std::vector<std::string>{"BUCKET_FREEPRIZE", "BUCKET_PROGRESS", "BUCKET_NOTIFICATOINS",
                                             "BUCKET_SWERVIX_THEME", "BUCKET_FREEPRIZE", "BUCKET_THEME_MANAGER",
                                             "BUCKET_ONBOARDING_LEVEL_SKIP", "BUCKET_XP"}));

  ZQCore::SaveData::SaveDataManager& save = Initialise(Interface());
  const struct {
    const char* key;
    const char* bucket;
  } keys[] = {
      {"NUMBER_OF_ONE_LAST_CHANCE_USED", "BUCKET_PROGRESS"}, {"HIGH_SCORE", "BUCKET_PROGRESS"},
      {"TIMES_HIGHSCORE_BEATEN", "BUCKET_PROGRESS"}, {"GAMES_PLAYES", "BUCKET_PROGRESS"},
      {"COMPLETED_FIRST_PLAY_FTUE", "BUCKET_PROGRESS"}, {"CHLLENGES_COMPLETED", "BUCKET_PROGRESS"},
      {"CURRENT_LEVEL", "BUCKET_PROGRESS"}, {"SLOW_DOWN_POWER_UP_ACTIVE", "BUCKET_PROGRESS"},
      {"SHOW_SLOW_DOWN_X_SHOWN", "BUCKET_PROGRESS"}, {"NOTIFICATION_CLIENT_ID_KEY_", "BUCKET_NOTIFICATOINS"},
      {"SHOW_AMBIENT_CUSTOMISE_FTUE", "BUCKET_NOTIFICATOINS"}, {"HAS_SEEN_AMBIENT_CUSTOMISE_FTUE", "BUCKET_NOTIFICATOINS"},
      {"AVAILABLE_THEMES", "BUCKET_SWERVIX_THEME"}, {"CURRENT_AUTO_THEME_INDEX", "BUCKET_SWERVIX_THEME"},
      {"LAST_USED_TIME", "BUCKET_FREEPRIZE"}, {"theme_save_data", "BUCKET_THEME_MANAGER"},
      {"LAST_INV_ITEM_UNLOCKED_CLIENT_ID", "BUCKET_THEME_MANAGER"},
      {"DIFFICULTY_ADJUSTED_LEVEL_OFFSET", "BUCKET_ONBOARDING_LEVEL_SKIP"},
      {"CURRENT_LEVEL_FAILS", "BUCKET_ONBOARDING_LEVEL_SKIP"}, {"experience", "BUCKET_XP"}, {"level", "BUCKET_XP"},
      {"has_seen_ftue", "BUCKET_XP"}, {"number_of_prize_unlocks", "BUCKET_XP"},
  };
  for (const auto& row : keys) {
    ZQCore::SaveData::BucketBase* bucket = save.GetBucketForKey(row.key);
    // Stops the test at the first key no bucket declares, as the next line dereferences the
    // bucket.
    ASSERT_NE(bucket, nullptr) << row.key;
    EXPECT_EQ(bucket->GetBucketKey(), row.bucket) << row.key;
  }
}

TEST_F(GameBucketsTest, FreshDefaultsValuesKeptAcrossARestartAndUndeclaredKeysDropped) {
  ZQCore::SaveData::SaveDataManager* save = &Initialise(Interface());
  EXPECT_EQ(save->GetInt(BucketOnboardingLevelSkip::CURRENT_LEVEL_FAILS, 0), 0);
  EXPECT_FALSE(save->GetBool(BucketProgress::SLOW_DOWN_POWER_UP_ACTIVE, false));
  save->SetInt(BucketProgress::GAMES_PLAYES, 4);
  // Differs from GAMES_PLAYES by its last letter and is declared by no bucket. After the restart
  // the value 9 is gone and the read below returns its default, 0.
  save->SetInt("GAMES_PLAYED", 9);
  save->SetInt(BucketOnboardingLevelSkip::CURRENT_LEVEL_FAILS, 2);
  // Too large for 32 bits, so the value survives only if it stays a 64-bit number through saving
  // and loading.
  save->SetLong(BucketFreePrize::LAST_USED_TIME, 1709294400000);
  // Both saves come before Restart, so the values read afterwards have been through storage and
  // not just through memory.
  save->Save();
  Engine::PlayerPrefs::Save();
  // The pointer is taken again after Restart and after Initialise, since each returns the manager
  // to use from then on.
  save = &Restart(nullptr);
  save = &Initialise(Interface());
  EXPECT_EQ(save->GetInt(BucketProgress::GAMES_PLAYES, 0), 4);
  EXPECT_EQ(save->GetInt("GAMES_PLAYED", 0), 0);
  EXPECT_EQ(save->GetInt(BucketOnboardingLevelSkip::CURRENT_LEVEL_FAILS, 0), 2);
  EXPECT_EQ(save->GetLong(BucketFreePrize::LAST_USED_TIME, 0), 1709294400000);
}

}  // namespace
