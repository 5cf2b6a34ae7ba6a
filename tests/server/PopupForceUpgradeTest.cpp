// The forced-upgrade popup: its default template and its upgrade button, which never closes it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/PopupFixture.h"
#include "core/ui/UIAnimator.h"
#include "engine/Application.h"
#include "engine/Button.h"
#include "engine/Transform.h"
#include "core/services/IGameSettingsManager.h"
#include "core/umbrella/Umbrella.h"
#include "server/PopupForceUpgrade.h"
#include "settings/GameSettings.h"

namespace ServerTest {
namespace {

using ZQGameSettings::GameSettings::GameSettings;
using ZQServer::UI::PopupForceUpgrade;

// Hands out whatever the test last stored in `document`, so one registered manager can serve
// several cases and a null pointer can stand for settings that have not arrived.
class DocumentHolder : public ZQCore::Services::IGameSettingsManager {
 public:
  void Initialise(IDelegate*) override {}
  void DoOnApplicationPause(bool) override {}
  std::shared_ptr<GameSettings> GetGameSettings() override { return document; }
  std::shared_ptr<GameSettings> document;
};

class PopupForceUpgradeTest : public CoreTest::PopupFixture {
 protected:
  // A failed show is reported here but still returned as null, because ASSERT_NE cannot be used in
  // a function that returns a value. Callers assert again before they dereference.
  PopupForceUpgrade* Show() {
    PopupForceUpgrade* popup = ZQCore::PopUpBase::ShowPopup<PopupForceUpgrade>(PopupForceUpgrade::POPUP_PATH, nullptr);
    EXPECT_NE(popup, nullptr);
    return popup;
  }
  // Needs a non-null popup whose template has a button at this path, as nothing on the way is
  // checked. The result is that of Click().
  static bool PressUpgrade(PopupForceUpgrade* popup) {
    return popup->transform()->Find("Panel/UpgradeButton")->GetComponent<Engine::Button>()->Click();
  }
};

TEST_F(PopupForceUpgradeTest, TheDefaultTemplateCarriesThePopupItsAnimationsAndItsButton) {
  PopupForceUpgrade* popup = Show();
  ASSERT_NE(popup, nullptr);
  auto* animator = popup->GetComponent<ZQCore::UIAnimator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_TRUE(animator->HasAnimationStateWithName(ZQCore::PopUpBase::ANIM_INTRO));
  EXPECT_TRUE(animator->HasAnimationStateWithName(ZQCore::PopUpBase::ANIM_OUTRO));
  EXPECT_NE(popup->transform()->Find("Panel/UpgradeButton"), nullptr);
}

TEST_F(PopupForceUpgradeTest, UpgradeOpensTheStoreLinkOfTheCurrentDocumentAndThePopupStays) {
  struct Case {
    const char* name;
    bool document;
    bool links;
    bool opened;
  };
  const Case cases[] = {
      {"no document yet", false, false, false},
      {"a document without links", true, false, false},
      {"a document with links", true, true, true},
  };
  DocumentHolder holder;
  ZQCore::Umbrella::InitialiseGameSettingsUmbrella(&holder);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    holder.document = c.document ? std::make_shared<GameSettings>() : nullptr;
    if (c.document) {
      // Cleared explicitly, so the case without links does not depend on what a new GameSettings
      // holds.
      holder.document->links = nullptr;
      if (c.links) {
        holder.document->links = std::make_shared<ZQGameSettings::GameSettings::Links>();
        holder.document->links->appstoreAndroidURL = "market://details?id=com.swervix.game";
      }
    }
    PopupForceUpgrade* popup = Show();
    ASSERT_NE(popup, nullptr);
    // Taken while the popup is known to exist, so survival can be asked of the handle later
    // instead of through the raw pointer.
    Engine::Ref<PopupForceUpgrade> handle(popup);
    // The click is expected to succeed in all three cases, also when there is no link to open.
    EXPECT_TRUE(PressUpgrade(popup));
    // Time passes before the checks, so a close that the button merely started would show up as
    // well.
    world.RunFor(1);
    // Compares the whole list, and the loop never clears it. The case that opens a link therefore
    // comes last; placed earlier, its entry would fail the empty expectations after it.
    EXPECT_EQ(Engine::Application::openedUrls(),
              c.opened ? std::vector<std::string>{"market://details?id=com.swervix.game"} : std::vector<std::string>{});
    EXPECT_TRUE(handle.alive());
    // Each case shows its own popup, so this one is destroyed and the world stepped before the
    // next begins.
    Engine::Object::Destroy(popup->gameObject());
    world.Step();
  }
}

}  // namespace
}  // namespace ServerTest
