// The pause popup: it freezes scaled time while open and restores 1 when closed through its button or
// destroyed without closing.
#include <gtest/gtest.h>

#include <memory>

#include "core/PopupFixture.h"
#include "engine/Button.h"
#include "engine/Time.h"
#include "frontend/PopUpPause.h"

namespace {

class PopUpPauseTest : public CoreTest::PopupFixture {
 protected:
  // The template is registered before a test calls Show, which looks the popup up by its template
  // path.
  void SetUp() override {
    PopupFixture::SetUp();
    WithAudio();
    sounds.AUDIO_SFX_NOT_NOW = std::make_shared<ZQAudio::AudioClipReference>();
    PopUpPause::RegisterTemplate();
  }
  PopUpPause* Show() { return ZQCore::PopUpBase::ShowPopup<PopUpPause>(PopUpPause::TEMPLATE_PATH, nullptr); }
};

TEST_F(PopUpPauseTest, ItsButtonRestoresTimeScaleOneWhateverItWasAndCloses) {
  // Starts from 0.5 rather than 1, so that putting back the earlier scale would fail the check for
  // 1 below.
  Engine::Time::SetTimeScale(0.5);
  PopUpPause* popup = Show();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
  world.Frames(3);
  EXPECT_EQ(Engine::Time::timeScale(), 0.0f) << "still frozen while open";

  auto* button = popup->gameObject()->GetComponentInChildren<Engine::Button>();
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->Click());
  // Checked straight after the click, before a frame runs: the time scale returns at once, while
  // the closed notice is only looked for after two seconds of running.
  EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
  world.RunFor(2.0);
  ASSERT_EQ(closed.size(), 1u);
  EXPECT_EQ(closed[0], popup);
}

TEST_F(PopUpPauseTest, DestroyedWithoutClosingItLeavesTheGameRunning) {
  PopUpPause* popup = Show();
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(Engine::Time::timeScale(), 0.0f);
  Engine::Object::Destroy(popup->gameObject());
  // One step after the destroy, with no click and no close in between, the scale must be back at
  // 1.
  world.Step();
  EXPECT_EQ(Engine::Time::timeScale(), 1.0f);
}

}  // namespace
