// Missions: the handler shows nothing until the quest engine is active, chooses and swaps its quest,
// puts a rewarded quest back into the queue and moves the saved index on; the card shows progress and
// reward, swaps only after a watched video and leads to one swap per completion.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/AnalyticsFixture.h"
#include "core/PopupFixture.h"
#include "core/SaveDataFixture.h"
#include "core/UmbrellaFakes.h"
#include "core/savedata/Buckets.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Button.h"
#include "engine/Graphic.h"
#include "frontend/MissionEvents.h"
#include "frontend/MissionHandler.h"
#include "frontend/MissionWidget.h"
#include "frontend/QuestSystem.h"
#include "frontend/Quests.h"
#include "settings/GameSettings.h"
#include "settings/SwervixSettingsRecords.h"

namespace {

using Quests::Quest;
using Quests::QuestSystem;
using ZQAds::Ads::VideoResult;
using Index = ZQCore::SaveData::BucketMission;

// Supplies the two save buckets the missions need: one for the quests and one that holds the index
// of the current quest.
class MissionBuckets : public ZQCore::SaveData::SaveDataManager::IDelegate {
 public:
  void CreateProjectBuckets(std::vector<std::shared_ptr<ZQCore::SaveData::BucketBase>>& buckets) override {
    buckets.push_back(std::make_shared<ZQCore::SaveData::BucketQuests>());
    buckets.push_back(std::make_shared<Index>());
  }
};

class MissionTest : public SwervixTest::SaveDataTest {
 protected:
  void SetUp() override {
    SaveDataTest::SetUp();
    // Only the save data manager is passed to the core umbrella. SavedIndex and the handler's
    // choice of quest both go through it.
    ZQCore::Umbrella::InitialiseCoreUmbrella(&Initialise(&buckets), nullptr, nullptr, nullptr, nullptr, nullptr,
                                             nullptr, nullptr, nullptr, nullptr);
    settings.document = std::make_shared<ZQGameSettings::GameSettings::GameSettings>();
    // Enabled for every test by default. The settings document is shared with the umbrella, so a
    // test can change it before placing a handler.
    settings.document->questSettings->enabled = true;
    ZQCore::Umbrella::InitialiseGameSettingsUmbrella(&settings);
    auto* audioInterface = Engine::GameObject::Create("Audio")->AddComponent<ZQAudio::AudioInterface>();
    sounds.AUDIO_SFX_CONFIRM = std::make_shared<ZQAudio::AudioClipReference>();
    audioInterface->m_audioSoundList = &sounds;
    audio.Initialise(audioInterface);
    ZQCore::Umbrella::InitialiseAudioUmbrella(&audio);
    ads = Engine::GameObject::Create("AdsManager")->AddComponent<CoreTest::VideoAds>();
    ZQCore::Umbrella::InitialiseAdsUmbrella(ads);
    MissionWidget::RegisterTemplate();
    // Counts finished completions, so tests can tell one announcement from a repeated one.
    MissionEvents::MissionCompleteAnimationDone.Add(this, [this] { ++completionsDone; });
  }

  // Quests "q0".. of one accumulating coin objective ">=" 100 each, rewarding 10 × (i + 1), queued.
  void Queue(int count) {
    for (int i = 0; i < count; ++i) {
      auto quest = std::make_shared<Quest>("q" + std::to_string(i), "Mission " + std::to_string(i));
      quest->AddSubQuest("s", "").Add<Quests::ObjectiveTargetValue>("o", "CollectCoins", ">=", 100, true);
      // The rewards differ so that the quest can be recognised by its amount: "q2" gives 10 × 3 =
      // 30.
      quest->AddReward(10 * (i + 1), "coins", "currency");
      QuestSystem::Instance().AddQuest(quest);
    }
  }

  MissionHandler* Place(bool waitForOutro = false) {
    Engine::GameObject* object = Engine::GameObject::Create("Missions");
    auto* handler = object->AddComponent<MissionHandler>();
    // Set before the step, so the handler already has the option when it first runs.
    handler->m_waitForOutro = waitForOutro;
    world().Step();
    return handler;
  }

  static int Cards(MissionHandler* handler) {
    // Passing true includes inactive cards, so a card that is merely hidden still counts.
    return static_cast<int>(handler->gameObject()->GetComponentsInChildren<MissionWidget>(true).size());
  }

  // The default of -1 keeps "nothing stored" apart from a stored index of 0.
  int SavedIndex() { return ZQCore::Umbrella::Core().GetInt(Index::CURRENT_QUEST_INDEX, -1); }

  MissionBuckets buckets;
  ZQAudio::AudioSoundList sounds;
  CoreTest::RecordingAudioManager audio;
  AnalyticsTest::Settings settings;
  // Its result field decides how the next video ends, and locations records where the videos were
  // asked for.
  CoreTest::VideoAds* ads = nullptr;
  int completionsDone = 0;
};

TEST_F(MissionTest, WithTheEngineInactiveAHandlerShowsNothingAndItsActivationShowsTheCard) {
  Queue(2);
  MissionHandler* handler = Place();
  EXPECT_EQ(Cards(handler), 0);
  EXPECT_EQ(handler->CurrentQuest(), nullptr);

  // The handler was placed earlier and the card is checked without another step, so activation
  // itself must make the handler show it.
  QuestSystem::Instance().Activate();
  ASSERT_EQ(Cards(handler), 1);
  ASSERT_NE(handler->CurrentQuest(), nullptr);
  EXPECT_EQ(handler->CurrentQuest()->Id(), "q0") << "by the saved index, 0 at first";
  EXPECT_TRUE(handler->CurrentQuest()->IsActive());
  EXPECT_FALSE(handler->CurrentQuest()->IsNew) << "the card played its intro";
  world().Frames(2);
  EXPECT_EQ(handler->Widget()->m_uiAnimator.Get()->GetCurrentAnim(), "Intro");
}

TEST_F(MissionTest, QuestsDisabledShowNoCardEvenWithTheEngineActive) {
  // Everything else a card needs is present, a queued quest and an active engine, so the setting
  // alone holds it back.
  settings.document->questSettings->enabled = false;
  Queue(1);
  QuestSystem::Instance().Activate();
  EXPECT_EQ(Cards(Place()), 0);
}

TEST_F(MissionTest, TheCardShowsProgressFillAndReward) {
  struct Case {
    const char* name;
    int accumulated, target;
    bool clamp, progressText;
    std::string progress, desc;
    float fill;
  };
  // Clamping affects the text only. With 150 of 100, the text reads "100/100" or "150/100", while
  // the bar is full in both cases. A target of 0 must give an empty bar and not a division by
  // zero.
  const std::vector<Case> cases = {
      {"under", 60, 100, true, true, "60/100", "Coins", 0.6f},
      {"clamped", 150, 100, true, true, "100/100", "Coins", 1.5f},
      {"unclamped", 150, 100, false, true, "150/100", "Coins", 1.5f},
      {"in the name", 60, 100, true, false, "", "Coins (60/100)", 0.6f},
      {"no target", 5, 0, false, true, "5/0", "Coins", 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto quest = std::make_shared<Quest>("q", "Coins");
    auto& objective = quest->AddSubQuest("s", "").Add<Quests::ObjectiveTargetValue>("o", "CollectCoins", ">=", c.target, true);
    // Progress is written straight into the objective, so no events have to be sent to reach it.
    objective.m_accumulatedValue = c.accumulated;
    quest->AddReward(25, "coins", "currency");
    MissionWidget* card = MissionWidget::CreateMissionWidget(quest, nullptr, false);
    ASSERT_NE(card, nullptr);
    card->m_clampValues = c.clamp;
    // Without a progress label the card has to put the numbers into the description instead, as in
    // "Coins (60/100)".
    if (!c.progressText) card->m_progressText = nullptr;
    // Creation has already filled the card with its default options. A second Initialise is needed
    // for the changed ones to show.
    card->Initialise(quest, false);
    if (c.progressText) {
      EXPECT_EQ(card->m_progressText.Get()->text(), c.progress);
    }
    EXPECT_EQ(card->m_descText.Get()->text(), c.desc);
    EXPECT_TRUE(card->m_fill.Get()->gameObject()->activeSelf());
    // The table holds the raw ratio, and the expectation caps it at a full bar: 1.5 becomes 1.
    EXPECT_FLOAT_EQ(card->m_fill.Get()->fillAmount(), std::min(c.fill, 1.0f));
    EXPECT_EQ(card->m_rewardText.Get()->text(), "25");
    Engine::Object::Destroy(card->gameObject());
  }

  auto plain = std::make_shared<Quest>("p", "Wait");
  // An objective that waits for an event has no target value, so label and bar are hidden instead
  // of showing zeros.
  plain->AddSubQuest("s", "").Add<Quests::ObjectiveWaitEvent>("o", "Combo");
  MissionWidget* card = MissionWidget::CreateMissionWidget(plain, nullptr, false);
  EXPECT_EQ(card->m_progressText.Get()->text(), "");
  EXPECT_FALSE(card->m_progressText.Get()->gameObject()->activeSelf());
  EXPECT_FALSE(card->m_fill.Get()->gameObject()->activeSelf());
  EXPECT_EQ(card->m_rewardText.Get()->text(), "") << "no rewards";
}

TEST_F(MissionTest, OnlyAWatchedSwapVideoSwapsTheMission) {
  Queue(3);
  QuestSystem::Instance().Activate();
  MissionHandler* handler = Place();
  std::shared_ptr<Quest> first = handler->CurrentQuest();
  ASSERT_NE(first, nullptr);
  // None of these results counts as watched, so the same quest object must stay current and remain
  // the only active one.
  for (VideoResult result : {VideoResult::Failed, VideoResult::FailedNoInternet, VideoResult::Skipped}) {
    SCOPED_TRACE(static_cast<int>(result));
    ads->result = result;
    handler->Widget()->PressedSwapButton();
    EXPECT_EQ(handler->CurrentQuest(), first);
    EXPECT_EQ(QuestSystem::Instance().GetActiveQuestCount(), 1);
  }
  ads->result = VideoResult::Finished;
  // A real click, unlike the direct calls above, so the button's connection to the swap is tested
  // too.
  handler->Widget()->GetComponentInChildren<Engine::Button>()->Click();
  EXPECT_EQ(ads->locations.back(), "swap_mission");
  EXPECT_NE(handler->CurrentQuest(), first);
  EXPECT_TRUE(handler->CurrentQuest()->IsActive());
  // The replaced card stays for its outro, so the count is taken only after that has had time to
  // end.
  world().RunFor(1.0);
  EXPECT_EQ(Cards(handler), 1) << "the old card played its outro and went";
}

TEST_F(MissionTest, ARewardPutsTheQuestBackAtTheIndexWhichWrapsAndTheCompletionSwapsOnce) {
  Queue(3);
  // Stored before activation and placement, because the handler picks its first quest by this
  // index.
  ZQCore::Umbrella::Core().SetInt(Index::CURRENT_QUEST_INDEX, 2);
  QuestSystem::Instance().Activate();
  MissionHandler* handler = Place(/*waitForOutro=*/true);
  std::shared_ptr<Quest> third = handler->CurrentQuest();
  ASSERT_EQ(third->Id(), "q2");
  int rewarded = -1;
  MissionEvents::MissionRewarded.Add(this, [&rewarded](int reward) { rewarded = reward; });

  QuestSystem::Instance().CompleteQuest(third);
  // Switching the object off and on makes the handler set itself up again, now with a completed
  // quest. That card sends the reward, which puts the quest back and moves the index.
  handler->gameObject()->SetActive(false);
  handler->gameObject()->SetActive(true);  // the card now shows the completed quest
  EXPECT_EQ(rewarded, 30);
  // Starting "q2" had left two quests in the queue, and its return makes three again.
  EXPECT_EQ(QuestSystem::Instance().GetQueuedQuestListCount(), 3);
  EXPECT_EQ(QuestSystem::Instance().GetQueuedQuest(2), third) << "back at the saved index";
  EXPECT_EQ(SavedIndex(), 0) << "2 + 1 wraps at three queued quests";
  // Between the reward and the swap there is no current quest. The next one is chosen only when
  // the completion animation is over.
  EXPECT_EQ(handler->CurrentQuest(), nullptr);

  world().RunFor(3.0);  // "Complete", then the outro, then the next card
  EXPECT_EQ(completionsDone, 1);
  ASSERT_NE(handler->CurrentQuest(), nullptr);
  EXPECT_EQ(handler->CurrentQuest()->Id(), "q0");
  EXPECT_EQ(Cards(handler), 1);
  // The listener holds a reference to the local variable rewarded, so it has to be removed before
  // the test returns.
  MissionEvents::MissionRewarded.Remove(this);
}

TEST_F(MissionTest, ACardDisabledDuringItsCompletionStillLeadsToExactlyOneSwap) {
  Queue(2);
  QuestSystem::Instance().Activate();
  MissionHandler* handler = Place();
  QuestSystem::Instance().CompleteQuest(handler->CurrentQuest());
  // Called directly to show the completed quest, without disabling the handler first.
  handler->SetUp();
  MissionWidget* completed = handler->Widget();
  ASSERT_NE(completed, nullptr);
  world().Frames(2);
  ASSERT_EQ(completed->m_uiAnimator.Get()->GetCurrentAnim(), "Complete");

  // Disabling cuts the animation off before its end, so the card must announce the completion at
  // this point. Otherwise the handler would wait for it and no new quest would follow.
  completed->gameObject()->SetActive(false);
  EXPECT_EQ(completionsDone, 1);
  world().RunFor(3.0);
  // Still one after three seconds: the interrupted animation must not announce the completion a
  // second time, as that would lead to another swap.
  EXPECT_EQ(completionsDone, 1);
  ASSERT_NE(handler->CurrentQuest(), nullptr);
  EXPECT_TRUE(handler->CurrentQuest()->IsActive());
  EXPECT_EQ(Cards(handler), 1);
}

TEST_F(MissionTest, ASwapWhileTheHandlerIsAwayStartsItsQuestAndTheNextEnableShowsIt) {
  Queue(3);
  QuestSystem::Instance().Activate();
  MissionHandler* handler = Place();
  handler->gameObject()->SetActive(false);
  world().Step();
  EXPECT_EQ(Cards(handler), 0);

  // The request has to reach the handler although its object is inactive. It changes the quest at
  // once but creates no card.
  MissionEvents::SendSwapMissionRequestEvent();
  std::shared_ptr<Quest> swapped = handler->CurrentQuest();
  ASSERT_NE(swapped, nullptr);
  EXPECT_TRUE(swapped->IsActive());
  EXPECT_EQ(Cards(handler), 0);

  handler->gameObject()->SetActive(true);
  ASSERT_EQ(Cards(handler), 1);
  // Enabling must show the quest chosen while the handler was away and not swap again.
  EXPECT_EQ(handler->Widget()->Quest(), swapped);
}

TEST_F(MissionTest, ARandomSwapAfterARewardResetsNothing) {
  settings.document->questSettings->shouldQuestsBeRandom = true;
  Queue(2);
  QuestSystem::Instance().Activate();
  MissionHandler* handler = Place();
  std::shared_ptr<Quest> first = handler->CurrentQuest();
  ASSERT_NE(first, nullptr);
  // Calls the reward step without a completion, which leaves the handler with no current quest,
  // the state this test is about.
  handler->OnMissionRewarded(10);
  ASSERT_EQ(handler->CurrentQuest(), nullptr);
  const int queued = QuestSystem::Instance().GetQueuedQuestListCount();
  MissionEvents::SendSwapMissionRequestEvent();
  ASSERT_NE(handler->CurrentQuest(), nullptr);
  // Starting a quest takes one out of the queue. If the swap also tried to return a previous
  // quest, the count would come out unchanged.
  EXPECT_EQ(QuestSystem::Instance().GetQueuedQuestListCount(), queued - 1) << "one started, none put back";
}

}  // namespace
