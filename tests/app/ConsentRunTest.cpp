// The executable offline on its shipped settings: no consent popup (the boot queue goes on) and the
// attribution SDK never touched (the shipped window is 0 hours).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "analytics/PopUpGDPR.h"
#include "app/Game.h"
#include "app/GameRunTest.h"
#include "core/events/CoreEvents.h"
#include "core/ui/PopUpBase.h"
#include "engine/AttributionSdk.h"
#include "engine/GameObject.h"
#include "engine/LocalNotifications.h"
#include "engine/Scenes.h"

namespace {

// Taken when the game quits: the world's statics reset after it.
struct ConsentFacts {
  int consentPopups = 0;
  bool attributionTouched = true;
  int permissionRequests = -1;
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

TEST_F(ConsentRunTest, OfflineTheShippedSettingsShowNoConsentAndLeaveAttributionOff) {
  g_facts = {};
  std::ostringstream out, err;
  Swervix::App::RunContext context{"BootConsent", nullptr, &out, &err};
  ASSERT_EQ(Swervix::App::RunGame(options, context), 0) << out.str() << err.str();
  EXPECT_EQ(g_facts.consentPopups, 0);
  EXPECT_FALSE(g_facts.attributionTouched);
  // The permission step comes after consent's in the queue: it ran, so consent's step ended.
  EXPECT_EQ(g_facts.permissionRequests, 1);
}

}  // namespace
