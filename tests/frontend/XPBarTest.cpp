// The experience bars: the fill rate from the settings, the level-up at the first frame that shows
// the requirement, the reward screen after it and the surplus, the return to the bar, the inactive
// bar, the interrupt, the tooltip, the game bar's texts and backing, and the fill sound's volume.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/audio/AudioInterface.h"
#include "core/audio/AudioManager.h"
#include "core/audio/AudioSoundList.h"
#include "core/events/OldUIEvents.h"
#include "core/events/XPSystemEvents.h"
#include "core/localisation/TextManager.h"
#include "core/ui/UIAnimator.h"
#include "engine/Animation.h"
#include "engine/Audio.h"
#include "engine/Button.h"
#include "engine/Graphic.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "frontend/ScreenManager.h"
#include "frontend/XPBar.h"
#include "frontend/XPFixture.h"
#include "frontend/XPRewardScreen.h"

namespace {

using namespace XPTest;
using Core::Events::XPSystemEvents;
using OldCore::XP::SwervixXPBar;
using OldCore::XP::XPRewardScreen;

constexpr const char* HOST_SCREEN = "Tests/XPBarHost";

// Subscribes for its own lifetime, with its address as the key for removal. Each entry is the flag
// of one finished event, so the size gives the number of sends.
struct FinishedLog {
  FinishedLog() {
    XPSystemEvents::XPBarFinishedFilling.Add(this, [this](bool levelledUp) { sends.push_back(levelledUp); });
  }
  ~FinishedLog() { XPSystemEvents::XPBarFinishedFilling.Remove(this); }
  std::vector<bool> sends;
};

class XPBarTest : public XPFixture {
 protected:
  void SetUp() override {
    XPFixture::SetUp();
    // The fill rate is worked out from this step, so the expected rates in the tests hold for 0.02
    // only.
    Engine::Time::SetFixedDeltaTime(0.02);
    // Level 2 needs 200 points and level 3 needs 300. Tests that must not level up replace this
    // table with a requirement far out of reach.
    Levels({{2, 200}, {3, 300}});
    XP().xpBarValueToGivePerFrame = 1;
    XP().xpBarMaxWaitTime = 3;
    XP().giveRemainingXpAfterLevelUp = true;
    XP().delayLaterButtonForXLevels = 1;
    RegisterHost();
  }
  // Separate from SetUp because a test that calls Restart has to register the host again before it
  // can push it.
  static void RegisterHost() {
    Engine::Templates::Register<UI::Screen>(HOST_SCREEN, [] {
      Engine::GameObject* root = Engine::GameObject::Create("Host");
      root->AddComponent<UI::Screen>();
      SwervixXPBar::Build(root);
      return root;
    });
  }

  // The host screen with its bar, after the bar's first frame.
  SwervixXPBar& Bar() {
    UI::Screen* host = UI::ScreenManager::Instance()->PushScreen(HOST_SCREEN, false);
    world().Step();
    return *host->gameObject()->GetComponentInChildren<SwervixXPBar>();
  }
  // Gives null while any other screen is on top, so it can be polled frame by frame until the
  // reward screen appears.
  XPRewardScreen* RewardScreen() {
    UI::Screen* top = UI::ScreenManager::Instance()->GetCurrentScreen();
    return top ? top->gameObject()->GetComponent<XPRewardScreen>() : nullptr;
  }
  static Engine::GameObject* Named(Engine::Component* root, const char* name) {
    Engine::Transform* found = root->transform()->Find(name);
    return found ? found->gameObject() : nullptr;
  }
  // The assert leaves this helper only, not the calling test. A missing button is reported with
  // its path, and the test then goes on without the click.
  static void Press(Engine::Component* root, const char* path) {
    Engine::GameObject* button = Named(root, path);
    ASSERT_NE(button, nullptr) << path;
    button->GetComponent<Engine::Button>()->Click();
  }
  // The fill is shown by posing an animation, so the state's normalised time is the filled share
  // of the bar, from 0 to 1.
  static float FillPose(SwervixXPBar& bar) {
    return bar.GetBarAnim()->GetCurrentAnimatorStateInfo(0).normalizedTime;
  }
  // Frames until the bar's fill stops or `done` holds.
  bool FillUntil(const std::function<bool()>& done) { return world().RunUntil(done, 2000); }
};

// When the fill would take longer than the maximum, the rate is raised to fit it. In the first row
// 500 points at 10 / 3 a frame take 150 frames, and 150 * 0.02 s is the 3 s allowed.
TEST_F(XPBarTest, TheFillRateFollowsTheSettingsAndNeverStalls) {
  const struct {
    float perFrame, maxTime;
    int award;
    float expected;
  } rows[] = {
      {1, 3, 500, 10.0f / 3},  // t = 500 * 1 * 0.02 = 10 > 3
      {1, 3, 100, 1},          // t = 2 <= 3
      {2, 3, 50, 2},
      {0, 3, 120, 120},  // settings that would never finish fill in one frame
      {1, 0, 120, 120},
  };
  // The awards add up to 890, far below this requirement, so no level-up cuts a fill short.
  Levels({{2, 100000}});
  SwervixXPBar& bar = Bar();
  for (const auto& row : rows) {
    XP().xpBarValueToGivePerFrame = row.perFrame;
    XP().xpBarMaxWaitTime = row.maxTime;
    XPManager::Instance()->GiveXP(row.award);
    EXPECT_NEAR(bar.GetNumPerFrame(), row.expected, 1e-3) << row.perFrame << " " << row.maxTime << " " << row.award;
    // Each fill must end before the next award, so that the distance the next rate is based on is
    // that award alone.
    ASSERT_TRUE(FillUntil([&] { return bar.HasBarFinishedIncreasing(); }));
  }
  EXPECT_FLOAT_EQ(bar.GetBarValue(), 890);
}

TEST_F(XPBarTest, AnAwardThatLeavesTheTargetAtTheShownValueFinishesAtOnce) {
  SwervixXPBar& bar = Bar();
  FinishedLog finished;
  XPManager::Instance()->GiveXP(0);
  // The event is sent inside GiveXP, before any frame has run. The three frames that follow check
  // that it is not sent a second time.
  EXPECT_EQ(finished.sends, (std::vector<bool>{false}));
  world().Frames(3);
  EXPECT_EQ(finished.sends.size(), 1u) << "the fill never starts";
  EXPECT_FLOAT_EQ(bar.GetBarValue(), 0);
}

TEST_F(XPBarTest, CrossingTheRequirementLevelsUpAtTheFirstFrameThatShowsItThenOffersTheReward) {
  for (const bool giveRemaining : {true, false}) {
    SCOPED_TRACE(giveRemaining);
    // Each pass starts from a fresh state, so everything SetUp prepared and this test relies on is
    // set again below.
    Restart();
    RegisterHost();
    Engine::Time::SetFixedDeltaTime(0.02);
    Levels({{2, 200}, {3, 300}});
    XP().xpBarValueToGivePerFrame = 1;
    XP().xpBarMaxWaitTime = 3;
    XP().giveRemainingXpAfterLevelUp = giveRemaining;
    XPManager& xp = Catalogue();
    SwervixXPBar& bar = Bar();
    FinishedLog finished;
    int levelUps = 0;
    float shownAtLevelUp = -1;
    // The handler captures locals by reference, so it is removed as soon as the level-up has been
    // seen. It reads the bar during the event, before later frames can change the value.
    XPSystemEvents::LevelUp.Add(&levelUps, [&] {
      ++levelUps;
      shownAtLevelUp = bar.GetBarValue();
    });
    xp.GiveXP(250);
    // 250 * 1 * 0.02 = 5 exceeds the 3 s limit, so the rate is 5 / 3. At that rate 200 points take
    // 120 frames.
    EXPECT_FLOAT_EQ(bar.GetNumPerFrame(), 5.0f / 3);
    ASSERT_TRUE(FillUntil([&] { return levelUps > 0; }));
    XPSystemEvents::LevelUp.Remove(&levelUps);
    EXPECT_FLOAT_EQ(shownAtLevelUp, 200);
    EXPECT_EQ(xp.GetLevel(), 2);
    EXPECT_TRUE(bar.GetHasLeveledUp());
    EXPECT_EQ(finished.sends, std::vector<bool>{}) << "the target lies beyond the requirement";

    // The reward follows the level-up by half a second. Stopping two frames short and then running
    // three brackets that moment without depending on the exact frame.
    world().RunFor(0.5 - 2 * Engine::Testing::World::FRAME);
    EXPECT_EQ(RewardScreen(), nullptr);
    world().Frames(3);
    XPRewardScreen* screen = RewardScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetBoxColour(), XPRewardScreen::BoxColours::YELLOW);
    ASSERT_NE(screen->GetItem(), nullptr);
    // 250 - 200 leaves 50 points. They are carried into the new level or dropped, as the setting
    // says, and the bar's target follows.
    EXPECT_EQ(xp.GetXP(), giveRemaining ? 50 : 0);
    EXPECT_EQ(bar.GetBarMax(), 300);
    EXPECT_FLOAT_EQ(bar.GetTarget(), giveRemaining ? 50 : 0);

    // Opened: equip not free, so no video mark; the reroll is offered.
    ASSERT_TRUE(world().RunUntil([&] { return !screen->IsBusy(); }));
    Press(screen, "Box");
    EXPECT_TRUE(Named(screen, "ButtonsGroup/RerollButton")->activeSelf());
    EXPECT_TRUE(Named(screen, "ButtonsGroup/EquipButton")->activeSelf());
    EXPECT_FALSE(Named(screen, "ButtonsGroup/EquipButton/VideoIcon")->activeSelf());
  }
}

TEST_F(XPBarTest, TheRewardScreensClosePopsItOnceAndTheBarFillsOnWithTheSurplus) {
  XPManager& xp = Catalogue();
  SwervixXPBar& bar = Bar();
  xp.GiveXP(250);
  ASSERT_TRUE(world().RunUntil([&] { return RewardScreen() != nullptr; }));
  // A Ref and not a plain pointer, because the test asks after the close whether the screen is
  // still alive.
  const Engine::Ref<XPRewardScreen> screen = RewardScreen();
  ASSERT_TRUE(world().RunUntil([&] { return !screen->IsBusy(); }));
  Press(screen.Get(), "Box");
  ASSERT_TRUE(world().RunUntil([&] { return !screen->IsBusy(); }));

  EconomyTest::Counter closed(OldCore::UIEvents::XPRewardClosed);
  // Counted with the reward screen on top, so one pop gives stacked - 1. The same count at the end
  // of the test shows that the second press did not pop the host as well.
  const int stacked = UI::ScreenManager::Instance()->GetScreenStackCount();
  // Later at level 2 is not offered (1 < 1 is false); equip is, without a video.
  EXPECT_FALSE(Named(screen.Get(), "ButtonsGroup/LaterButton")->activeSelf());
  Press(screen.Get(), "ButtonsGroup/EquipButton");
  Press(screen.Get(), "ButtonsGroup/EquipButton");  // busy: ignored
  ASSERT_TRUE(world().RunUntil([&] { return closed.count > 0; }));
  EXPECT_EQ(closed.count, 1);
  EXPECT_EQ(UI::ScreenManager::Instance()->GetScreenStackCount(), stacked - 1);
  EXPECT_FLOAT_EQ(bar.GetBarValue(), 0) << "the close set the bar back to 0";
  EXPECT_FALSE(bar.GetHasLeveledUp());
  // The screen object goes away with the following frame, not at the moment it is popped.
  world().Step();
  EXPECT_FALSE(screen.alive());
  EXPECT_TRUE(bar.gameObject()->activeInHierarchy());
  ASSERT_TRUE(FillUntil([&] { return bar.HasBarFinishedIncreasing(); }));
  // The surplus of 50 is below level 3's 300, so the second fill ends without another level-up.
  EXPECT_FLOAT_EQ(bar.GetBarValue(), 50);
  EXPECT_EQ(xp.GetLevel(), 2);
  EXPECT_EQ(UI::ScreenManager::Instance()->GetScreenStackCount(), stacked - 1);
}

TEST_F(XPBarTest, ALevelUpWhileTheBarIsInactiveOpensTheRewardAfterItsNextEnable) {
  Catalogue();
  SwervixXPBar& bar = Bar();
  bar.gameObject()->SetActive(false);
  // Raises the level through the manager directly, since an inactive bar runs no fill that could
  // reach the requirement.
  XPManager::Instance()->LeftOverXP(200);
  ASSERT_TRUE(XPManager::Instance()->CheckLevelUp(200));
  EXPECT_TRUE(bar.GetHasLeveledUp());
  // Twice the half-second delay, so a countdown that ran on while the bar was inactive would have
  // opened the screen by now. After the enable the full delay is waited out.
  world().RunFor(1);
  EXPECT_EQ(RewardScreen(), nullptr);
  bar.gameObject()->SetActive(true);
  world().RunFor(0.5 - 2 * Engine::Testing::World::FRAME);
  EXPECT_EQ(RewardScreen(), nullptr);
  world().Frames(3);
  EXPECT_NE(RewardScreen(), nullptr);
}

TEST_F(XPBarTest, AnInterruptCallsBackAtOnceOrAfterTheRewardItRaises) {
  Catalogue();
  SwervixXPBar& bar = Bar();
  int called = 0;
  const Engine::Callback<> callback(&called, [&called] { ++called; });
  // 100 of 200 points raises no level, so the interrupt can call back at once. The shown value
  // catches up in the next frame, which is why the bar is not finished until the step.
  XPManager::Instance()->GiveXP(100);
  bar.InterruptBar(callback, false);
  EXPECT_EQ(called, 1);
  EXPECT_FALSE(bar.HasBarFinishedIncreasing());
  world().Step();
  EXPECT_TRUE(bar.HasBarFinishedIncreasing()) << "the fill jumped to its target";

  // Brings the total to 250, past the 200 needed. The interrupt therefore raises the level itself
  // and holds the callback until ReturnToScreen.
  XPManager::Instance()->GiveXP(150);
  bar.InterruptBar(callback, false);
  EXPECT_EQ(called, 1) << "the level it raised keeps the callback for the return";
  EXPECT_TRUE(bar.GetHasLeveledUp());
  bar.InterruptBar(callback, false);  // ignored while a level-up is shown
  ASSERT_TRUE(world().RunUntil([&] { return RewardScreen() != nullptr; }));
  const int stacked = UI::ScreenManager::Instance()->GetScreenStackCount();
  bar.ReturnToScreen();
  // Two and not three: the interrupt made during the level-up added no call of its own.
  EXPECT_EQ(called, 2);
  EXPECT_EQ(UI::ScreenManager::Instance()->GetScreenStackCount(), stacked) << "an interrupt keeps the screen";
}

TEST_F(XPBarTest, TheGameBarShowsPointsRequirementBackingAndTooltip) {
  ZQLocalisation::Localisation::TextManager text;
  text.Initialise("en");
  ZQCore::Umbrella::InitialiseLocalisationUmbrella(&text);
  SwervixXPBar& bar = Bar();
  // Reads the text through the bar's own hierarchy at the time of the call, so one path can be
  // checked before and after an award.
  auto shown = [&](const char* path) { return Named(&bar, path)->GetComponent<Engine::Text>()->text(); };
  EXPECT_EQ(shown("XPText"), "0");
  EXPECT_EQ(shown("MaxLevelVal"), "200");
  EXPECT_EQ(shown("LevelText"), "1");
  EXPECT_FALSE(Named(&bar, "BarBacking")->activeSelf());
  EXPECT_TRUE(Named(&bar, "Fill")->activeSelf());
  EXPECT_EQ(bar.GetBarMax(), 200);

  XPManager::Instance()->GiveXP(50);
  ASSERT_TRUE(FillUntil([&] { return bar.HasBarFinishedIncreasing(); }));
  EXPECT_EQ(shown("XPText"), "50");
  EXPECT_TRUE(Named(&bar, "BarBacking")->activeSelf());
  // 50 of the 200 points needed is a quarter of the bar.
  EXPECT_FLOAT_EQ(FillPose(bar), 0.25f);

  // The argument is the time in seconds that the tooltip stays. After one second and one more
  // frame the hide animation is playing.
  bar.ShowToolTip(1);
  EXPECT_EQ(shown("ToolTip/ToolTipText"), "150 XP to the next prize");
  auto* tooltip = Named(&bar, "ToolTip")->GetComponent<ZQCore::UIAnimator>();
  world().Step();
  EXPECT_EQ(tooltip->GetCurrentAnim(), SwervixXPBar::ANIM_TOOLTIP_REVEAL);
  world().RunFor(1 + Engine::Testing::World::FRAME);
  EXPECT_EQ(tooltip->GetCurrentAnim(), SwervixXPBar::ANIM_TOOLTIP_HIDE);
}

TEST_F(XPBarTest, TheFillSoundIsSilentWithMusicOrEffectsOffOrTimeStopped) {
  ZQAudio::AudioManager audio;
  ZQAudio::AudioSoundList sounds;
  auto* audioInterface = Engine::GameObject::Create("Audio")->AddComponent<ZQAudio::AudioInterface>();
  audioInterface->m_audioSoundList = &sounds;
  audio.Initialise(audioInterface);
  ZQCore::Umbrella::InitialiseAudioUmbrella(&audio);
  settings.document->audioSettings->enableMusic = true;
  settings.document->audioSettings->enableSFX = true;
  Levels({{2, 100000}});
  SwervixXPBar& bar = Bar();
  Engine::AudioSource* source = bar.GetComponent<Engine::AudioSource>();
  const struct {
    bool music, effects;
    double timeScale;
    float volume;
  } rows[] = {{true, true, 1, 1}, {false, true, 1, 0}, {true, false, 1, 0}, {true, true, 0, 0}};
  for (const auto& row : rows) {
    audio.SetMusicEnabled(row.music);
    audio.SetSFXEnabled(row.effects);
    Engine::Time::SetTimeScale(row.timeScale);
    // A new award in every row keeps the bar filling while the volume is checked. The four add up
    // to 2000, well below the requirement.
    XPManager::Instance()->GiveXP(500);
    world().Step();
    EXPECT_FLOAT_EQ(source->volume(), row.volume) << row.music << row.effects << row.timeScale;
    // Silence is made by volume and not by stopping the source, so the sound can come back in the
    // middle of a fill.
    EXPECT_TRUE(source->isPlaying());
  }
  // The last row stopped time, and the fill cannot be left to finish until it runs again. One more
  // frame after the end lets the source stop.
  Engine::Time::SetTimeScale(1);
  ASSERT_TRUE(FillUntil([&] { return bar.HasBarFinishedIncreasing(); }));
  world().Step();
  EXPECT_FALSE(source->isPlaying());
}

}  // namespace
