// The immediate-mode overlay: a pass after late update records what its hooks draw, and a queued
// press is answered by the next pass's button of that text, once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TestWorld.h"
#include "engine/FrameHooks.h"
#include "engine/GameObject.h"
#include "engine/Overlay.h"

namespace {

using Engine::Overlay::Control;
using Engine::Overlay::Kind;

// The probe copies the draw count in LateUpdate, while the overlay hook raises it, so the copied
// value tells which of the two ran first. Each world step runs one overlay pass, which replaces
// the recorded controls and gives queued presses to matching buttons.
class LateProbe : public Engine::Component {
 public:
  void LateUpdate() override { lateFrames.push_back(drawn); }
  std::vector<int> lateFrames;
  int drawn = 0;
};

TEST(Overlay, EachPassRecordsItsControlsAfterLateUpdateAndAnswersAQueuedPressOnce) {
  Engine::Testing::World world;
  auto* probe = Engine::GameObject::Create("Probe")->AddComponent<LateProbe>();
  std::vector<bool> pressed;
  const Engine::FrameHooks::Id hook = Engine::FrameHooks::AddOverlay([&] {
    ++probe->drawn;
    // The size holds for the controls drawn after it, so both are recorded with 30.
    Engine::Overlay::SetFontSize(30);
    pressed.push_back(Engine::Overlay::Button({1, 2, 3, 4}, "Go"));
    Engine::Overlay::Label({5, 6, 7, 8}, "<b>hi</b>");
  });
  world.Step();
  EXPECT_EQ(probe->lateFrames, std::vector<int>{0}) << "drawn after late update";
  EXPECT_EQ(Engine::Overlay::Controls(), (std::vector<Control>{{Kind::Button, {1, 2, 3, 4}, "Go", 30},
                                                               {Kind::Label, {5, 6, 7, 8}, "<b>hi</b>", 30}}));
  Engine::Overlay::Press("Go");
  // No button has this text, so the press changes no answer.
  Engine::Overlay::Press("Elsewhere");
  world.Step();
  world.Step();
  EXPECT_EQ(pressed, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(Engine::Overlay::Controls().size(), 2u) << "one pass's controls, not all of them";

  Engine::FrameHooks::Remove(hook);
  // The pass still clears the old controls when no hook is left.
  world.Step();
  EXPECT_TRUE(Engine::Overlay::Controls().empty());
}

}  // namespace
