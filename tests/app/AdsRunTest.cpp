// `swervix` serves its ads from the simulated mediation SDK: under the shipped fixed gate a shown
// interstitial closes after 2 s of real time and is reported, and a request within the 60 s global
// cool-down is refused at once; the race screen's banner; the ad break's video after a win.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "app/Game.h"
#include "app/GameRunTest.h"
#include "core/umbrella/AdsAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/GameObject.h"
#include "engine/Scenes.h"
#include "engine/Time.h"

namespace {

struct Requests {
  std::optional<double> firstAsked, firstAnswered, secondAsked, secondAnswered;
};
Requests g_requests;

// Asks for an automatic game-over interstitial (no ad break before it) once one has loaded, and for
// another right after it ends.
class InterstitialProbe : public Engine::Component {
 protected:
  void Update() override {
    const double now = Engine::Time::realtimeSinceStartupAsDouble();
    if (!g_requests.firstAsked && Ready()) {
      g_requests.firstAsked = now;
      ZQCore::Umbrella::Ads().ShowInterstitialAd("interstitial_gameover_auto_home", [] {
        g_requests.firstAnswered = Engine::Time::realtimeSinceStartupAsDouble();
      });
    }
    if (g_requests.firstAnswered && !g_requests.secondAsked && Ready()) {
      g_requests.secondAsked = now;
      ZQCore::Umbrella::Ads().ShowInterstitialAd("interstitial_gameover_auto_home", [] {
        g_requests.secondAnswered = Engine::Time::realtimeSinceStartupAsDouble();
      });
    }
  }

 private:
  static bool Ready() {
    auto* ads = Engine::Object::FindObjectOfType<ZQAds::Ads::AdsManager>();
    if (!ads || ads->AdSystems().empty() || !ads->AdSystems().front()->ProvidersWaterfall()) return false;
    for (const auto& provider : ads->AdSystems().front()->ProvidersWaterfall()->GetListOfProviders()) {
      if (provider->IsInterstitialReady()) return true;
    }
    return false;
  }
};

class AdsRunTest : public SwervixTest::GameRunTest {};

TEST_F(AdsRunTest, AShownInterstitialClosesAfterTwoSecondsAndTheNextWaitsForTheCoolDown) {
  Engine::Scenes::Register("BootAds", [] {
    Swervix::App::BuildBootScene();
    auto* probe = Engine::GameObject::Create("InterstitialProbe");
    Engine::Object::DontDestroyOnLoad(probe);
    probe->AddComponent<InterstitialProbe>();
  });
  g_requests = {};
  options.frames = 600;  // 10 s
  options.analyticsLog = true;
  std::ostringstream out, err;
  Swervix::App::RunContext context{"BootAds", nullptr, &out, &err};
  ASSERT_EQ(Swervix::App::RunGame(options, context), 0) << out.str() << err.str();

  ASSERT_TRUE(g_requests.firstAnswered) << out.str();
  EXPECT_NEAR(*g_requests.firstAnswered - *g_requests.firstAsked, 2.0, 0.05) << "closed after 2 s";
  ASSERT_TRUE(g_requests.secondAnswered) << out.str();
  EXPECT_EQ(*g_requests.secondAnswered, *g_requests.secondAsked) << "refused at once";
  const std::string text = out.str();
  const std::string shown = "swervix: interstitial interstitial_gameover_auto_home shown";
  ASSERT_NE(text.find(shown), std::string::npos) << text;
  EXPECT_EQ(text.find(shown), text.rfind(shown)) << "the refused one is not reported";
  EXPECT_NE(text.find("\"app_ad_rejection_cause_system\":\"GLOBAL_COOLDOWN\""), std::string::npos) << text;
  EXPECT_NE(text.find("swervix: quit sequence run"), std::string::npos) << "the game goes on to its end";
}

// The race screen turns banners on: the first loaded banner is reported once.
TEST_F(AdsRunTest, TheRaceScreensBannerIsReportedWhenItFirstLoads) {
  options.levels = 1;
  options.frames = 3600;
  std::ostringstream out, err;
  Swervix::App::RunContext context{"Boot", nullptr, &out, &err};
  ASSERT_EQ(Swervix::App::RunGame(options, context), 0) << out.str() << err.str();
  const std::string text = out.str();
  const std::string banner = "swervix: banner shown";
  const auto race = text.find("swervix: screen: race");
  ASSERT_NE(race, std::string::npos) << text;
  ASSERT_NE(text.find(banner), std::string::npos) << text;
  EXPECT_GT(text.find(banner), race) << text;
  EXPECT_EQ(text.find(banner), text.rfind(banner));
}

// Online, the first won level's game-over interstitial comes with the ad break: the autopilot
// watches its video, which the reward-ad blocker covers until it starts, and the break pays its
// video reward (20 % of a small balance is below the shipped minimum of 20).
TEST_F(AdsRunTest, TheFirstWinsAdBreakVideoIsWatchedThroughTheBlockerAndPays) {
  options.online = true;
  options.levels = 3;
  options.frames = 30000;
  std::ostringstream out, err;
  Swervix::App::RunContext context{"Boot", nullptr, &out, &err};
  ASSERT_EQ(Swervix::App::RunGame(options, context), 0) << out.str() << err.str();
  std::vector<std::string> lines;
  std::istringstream in(out.str());
  for (std::string line; std::getline(in, line);) {
    static const char* const kinds[] = {"game over: won", "banner shown", "ad break", "reward blocker ", "video ",
                                        "coins: "};
    if (line.rfind("swervix: ", 0) != 0) continue;
    line = line.substr(9);
    if (std::any_of(std::begin(kinds), std::end(kinds), [&](const char* kind) { return line.rfind(kind, 0) == 0; })) {
      lines.push_back(line);
    }
  }
  const auto won = std::find(lines.begin(), lines.end(), "game over: won");
  ASSERT_NE(won, lines.end()) << out.str();
  EXPECT_LT(std::find(lines.begin(), lines.end(), "banner shown"), won);
  auto at = std::find(won, lines.end(), "ad break");
  ASSERT_NE(at, lines.end()) << out.str();
  const std::vector<std::string> expected = {"ad break", "reward blocker up", "reward blocker gone",
                                             "video ad_break_popup: Finished", "ad break: +20 coins"};
  std::vector<std::string> after;
  for (; at != lines.end() && after.size() < expected.size(); ++at) {
    if (at->rfind("coins: ", 0) != 0) after.push_back(*at);
  }
  EXPECT_EQ(after, expected) << out.str();
  ASSERT_NE(at, lines.end());
  EXPECT_EQ(at->rfind("coins: ", 0), 0u);
  EXPECT_NE(at->find(" (+20)"), std::string::npos) << "the break's credit follows it: " << *at;
}

}  // namespace
