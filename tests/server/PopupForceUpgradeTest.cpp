// The forced-upgrade popup: its default template and its upgrade button, which never closes it.
#include <gtest/gtest.h>

#include "core/PopupFixture.h"
#include "core/ui/UIAnimator.h"
#include "engine/Application.h"
#include "engine/Button.h"
#include "engine/Transform.h"
#include "server/PopupForceUpgrade.h"

namespace ServerTest {
namespace {

using ZQServer::UI::PopupForceUpgrade;

class PopupForceUpgradeTest : public CoreTest::PopupFixture {
 protected:
  PopupForceUpgrade* Show() {
    PopupForceUpgrade* popup = ZQCore::PopUpBase::ShowPopup<PopupForceUpgrade>(PopupForceUpgrade::POPUP_PATH, nullptr);
    EXPECT_NE(popup, nullptr);
    return popup;
  }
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

TEST_F(PopupForceUpgradeTest, UpgradeWithoutASettingsDocumentDoesNothingAndStays) {
  PopupForceUpgrade* popup = Show();
  ASSERT_NE(popup, nullptr);
  Engine::Ref<PopupForceUpgrade> handle(popup);
  EXPECT_TRUE(PressUpgrade(popup));
  world.RunFor(1);
  EXPECT_TRUE(Engine::Application::openedUrls().empty());
  EXPECT_TRUE(handle.alive());
  EXPECT_EQ(ZQCore::PopUpBase::NumPopupsActive(), 1);
}

}  // namespace
}  // namespace ServerTest
