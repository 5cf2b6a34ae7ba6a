// The executable offline on its shipped settings: no consent popup (the boot queue goes on), the
// attribution SDK never touched (the shipped window is 0 hours), crash reporting off (there is no
// player) and cross-promotion off (so no campaign query).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "analytics/FirebaseManager.h"
#include "analytics/PopUpGDPR.h"
#include "app/Game.h"
#include "app/GameRunTest.h"
#include "core/events/CoreEvents.h"
#include "core/ui/PopUpBase.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/AttributionSdk.h"
#include "engine/CrashReporter.h"
#include "engine/GameObject.h"
#include "engine/LocalNotifications.h"
#include "engine/Scenes.h"
#include "settings/GameSettings.h"

namespace {

// Taken when the game quits: the world's statics reset after it.
struct ConsentFacts {
  int consentPopups = 0;
  bool attributionTouched = true;
  int permissionRequests = -1;
  int crashChecks = -1;
  bool crashReporting = true;
  int xPromoEnabled = -1;  // -1: no cross-promotion settings
};
ConsentFacts g_facts;

class ConsentProbe : public Engine::Component {
 protected:
  void Awake() override {
    DontDestroyOnLoad(gameObject());
    ZQCore::Events::CoreEvents::PopupShown.Add(this, &ConsentProbe::OnPopupShown);
  }
  void OnPopupShown(ZQCore::PopUpBase* popup) {
    if (dynamic_cast<ZQGDPR::PopUpGDPR*>(popup)) ++g_facts.consentPopups;
  }
  void OnApplicationQuit() override {
    auto* sdk = dynamic_cast<Engine::AttributionSdk::SimulatedAttributionSdk*>(&Engine::AttributionSdk::Sdk());
    g_facts.attributionTouched = !sdk || sdk->touched();
    g_facts.permissionRequests = Engine::LocalNotifications::Simulated()->permissionRequests();
    g_facts.crashChecks = Engine::CrashReporter::checksRequested();
    g_facts.crashReporting = ZQCore::Firebase::FirebaseManager::IsInitialised();
    const auto settings = ZQCore::Umbrella::GameSettings().GetGameSettings();
    if (settings && settings->xPromoSettings) g_facts.xPromoEnabled = settings->xPromoSettings->enableXPromo ? 1 : 0;
  }
};

class ConsentRunTest : public SwervixTest::GameRunTest {
 protected:
  void SetUp() override {
    GameRunTest::SetUp();
    options.frames = 300;
    Engine::Scenes::Register("BootConsent", [] {
      Swervix::App::BuildBootScene();
      Engine::GameObject::Create("ConsentProbe")->AddComponent<ConsentProbe>();
    });
  }
};

TEST_F(ConsentRunTest, OfflineTheShippedSettingsShowNoConsentAndLeaveAttributionCrashReportsAndCampaignsOff) {
  g_facts = {};
  std::ostringstream out, err;
  Swervix::App::RunContext context{"BootConsent", nullptr, &out, &err};
  ASSERT_EQ(Swervix::App::RunGame(options, context), 0) << out.str() << err.str();
  EXPECT_EQ(g_facts.consentPopups, 0);
  EXPECT_FALSE(g_facts.attributionTouched);
  // The permission step comes after consent's in the queue: it ran, so consent's step ended.
  EXPECT_EQ(g_facts.permissionRequests, 1);
  EXPECT_EQ(g_facts.crashChecks, 0) << "no player, no dependency check";
  EXPECT_FALSE(g_facts.crashReporting);
  EXPECT_EQ(g_facts.xPromoEnabled, 0) << "the shipped settings have cross-promotion off";
}

}  // namespace
