// The UI animator over the engine's animation controller: refusals, finished and start detection,
// relative and blended positions, resuming on enable, clip events and the state list.
#include <gtest/gtest.h>

#include <string>

#include "common/TestWorld.h"
#include "core/ui/UIAnimator.h"
#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace CoreTest {
namespace {

using Engine::AnimatedProperty;
using Engine::AnimationCurve;
using Engine::GameObject;
using Engine::Vector3;
using ZQCore::UIAnimator;

// Shared by the clips and the end key of their curves, so that a curve ends exactly with its clip.
constexpr float SHOW_SECONDS = 0.5f;

class UIAnimatorTest : public ::testing::Test {
 protected:
  // Builds a controller whose states differ in length, looping and follow-up, then lists seven of
  // them in the UI animator. Rest is left out on purpose, as the example of a state the UI
  // animator does not know.
  void SetUp() override {
    object = GameObject::Create("Widget");
    animator = object->AddComponent<Engine::Animator>();
    animator->AddState("Rest", 0);  // the entry state, not listed
    // Show leads on to Idle without a further play, which is how a state entered by the controller
    // itself comes about.
    animator->AddState("Show", SHOW_SECONDS).Then("Idle");
    animator->AddState("Idle", 1, true);
    animator->AddState("Hide", 0.25f);
    animator->AddState("Instant", 0);
    Position(animator->AddState("Slide", SHOW_SECONDS), {0, 0, 0}, {0, 5, 0});
    Position(animator->AddState("Blend", SHOW_SECONDS), {0, 0, 0}, {0, 10, 0});
    animator->AddState("Evented", SHOW_SECONDS).Event(SHOW_SECONDS / 2, "AnimationFinished");
    ui = object->AddComponent<UIAnimator>();
    for (const char* name : {"Show", "Idle", "Hide", "Instant", "Evented"}) ui->AddState(name);
    // The first flag makes the state move relative to where the object stood; the second, set for
    // Blend, makes it blend from that position.
    ui->m_animStates.emplace_back("Slide", true, false);
    ui->m_animStates.emplace_back("Blend", false, true);
  }

  // The empty path aims the curves at the animated object itself. All three axes are driven, so
  // without special handling the clip would overwrite the object's own x.
  static void Position(Engine::AnimatorState& state, Vector3 from, Vector3 to) {
    state.Curve("", AnimatedProperty::LocalPositionX, AnimationCurve::Linear(0, from.x, SHOW_SECONDS, to.x))
        .Curve("", AnimatedProperty::LocalPositionY, AnimationCurve::Linear(0, from.y, SHOW_SECONDS, to.y))
        .Curve("", AnimatedProperty::LocalPositionZ, AnimationCurve::Linear(0, from.z, SHOW_SECONDS, to.z));
  }

  std::function<void()> Count(int& counter) {
    // Captures the counter by reference, so the counter must outlive any run in which the action
    // could still be called.
    return [&counter] { ++counter; };
  }

  Engine::Testing::World world;
  GameObject* object = nullptr;
  Engine::Animator* animator = nullptr;
  UIAnimator* ui = nullptr;
};

TEST_F(UIAnimatorTest, RefusedPlaysNeverCallBack) {
  // prepare brings about the cause of the refusal and undo takes it away again, so the next row
  // starts from a playable animator.
  struct Case {
    const char* name;
    const char* state;
    void (*prepare)(GameObject*, Engine::Animator*);
    void (*undo)(GameObject*, Engine::Animator*);
  };
  const Case cases[] = {
      {"not listed", "Rest", [](GameObject*, Engine::Animator*) {}, [](GameObject*, Engine::Animator*) {}},
      {"object inactive", "Show", [](GameObject* o, Engine::Animator*) { o->SetActive(false); },
       [](GameObject* o, Engine::Animator*) { o->SetActive(true); }},
      {"controller disabled", "Show", [](GameObject*, Engine::Animator* a) { a->SetEnabled(false); },
       [](GameObject*, Engine::Animator* a) { a->SetEnabled(true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int heard = 0;
    c.prepare(object, animator);
    EXPECT_FALSE(ui->PlayAnimation(c.state, Count(heard)));
    // Time runs both during the refusal and after the cause is gone, so an action merely put off
    // until later would be heard too.
    world.RunFor(1);
    c.undo(object, animator);
    world.RunFor(2);
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(ui->GetCurrentAnim(), "");
  }
}

TEST_F(UIAnimatorTest, CheckIsPlayingFirstKeepsTheEarlierAction) {
  int first = 0, second = 0;
  EXPECT_TRUE(ui->PlayAnimation("Hide", Count(first)));
  // The check looks at what is running, so Hide must first have been entered and tracked.
  world.Frames(2);
  EXPECT_FALSE(ui->PlayAnimation("Hide", Count(second), 0, true));
  world.RunFor(1);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}

TEST_F(UIAnimatorTest, OfTwoPlaysInARowOnlyTheSecondActionRuns) {
  int first = 0, second = 0;
  ui->PlayAnimation("Show", Count(first));
  // Lets the controller take the first play before the second one replaces it.
  world.Step();
  ui->PlayAnimation("Hide", Count(second));
  // Longer than both clips together, so an action left over from Show would have had time to run.
  world.RunFor(2);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(UIAnimatorTest, AZeroLengthClipFinishesTheFrameAfterItIsTracked) {
  int heard = 0;
  ui->PlayAnimation("Instant", Count(heard));
  world.Step();  // the controller takes the play
  EXPECT_EQ(ui->GetCurrentAnim(), "");
  world.Step();  // seen running
  EXPECT_EQ(ui->GetCurrentAnim(), "Instant");
  EXPECT_EQ(heard, 0);
  // Even at zero length the state is tracked for a frame before it counts as finished, so the
  // action comes on the third step and not at once.
  world.Step();
  EXPECT_EQ(heard, 1);
  world.RunFor(1);
  EXPECT_EQ(heard, 1);
}

TEST_F(UIAnimatorTest, ARelativeStateMovesFromWhereTheObjectStood) {
  object->transform()->SetLocalPosition({10, 0, 0});
  int heard = 0;
  ui->PlayAnimation("Slide", Count(heard));
  world.Step();
  // The curve has x = 0 throughout; adding the starting point keeps the object at 10. At the end y
  // is 0 + 5.
  EXPECT_FLOAT_EQ(object->transform()->localPosition().x, 10);
  EXPECT_LT(object->transform()->localPosition().y, 0.5f);
  world.RunFor(1);
  EXPECT_EQ(heard, 1);
  const Vector3 end = object->transform()->localPosition();
  EXPECT_FLOAT_EQ(end.x, 10);
  EXPECT_FLOAT_EQ(end.y, 5);
  EXPECT_FLOAT_EQ(end.z, 0);
}

TEST_F(UIAnimatorTest, OverrideFirstPositionBlendsFromTheStartByTheClipTime) {
  // The start lies off the clip's path, so the weight of the starting point can be read from x.
  object->transform()->SetLocalPosition({4, 0, 0});
  ui->PlayAnimation("Blend");
  world.Step();  // not seen running yet: the object stays where it stood
  EXPECT_EQ(object->transform()->localPosition(), (Vector3{4, 0, 0}));
  world.RunFor(SHOW_SECONDS / 2);
  const float t = ui->GetCurrentClipTime();
  // Two effects multiply in y: the curve's own progress and the blend weight. With both halfway,
  // the curve gives 5, so y is 2.5, while x is 4 - 2 = 2.
  const float animatedY = 10 * animator->GetCurrentAnimatorStateInfo(0).normalizedTime;
  // Makes sure the sample is taken mid-clip, where start and clip both count; at either end a
  // wrong blend could go unnoticed.
  ASSERT_GT(t, 0.3f);
  ASSERT_LT(t, 0.7f);
  const Vector3 middle = object->transform()->localPosition();
  EXPECT_FLOAT_EQ(middle.x, 4 + t * (0 - 4));
  EXPECT_FLOAT_EQ(middle.y, t * animatedY);
  world.RunFor(1);
  const Vector3 end = object->transform()->localPosition();
  // At full weight nothing of the starting point is left.
  EXPECT_FLOAT_EQ(end.x, 0);
  EXPECT_FLOAT_EQ(end.y, 10);
}

TEST_F(UIAnimatorTest, ReEnablingResumesAtTheStoredTime) {
  int heard = 0;
  ui->PlayAnimation("Show", Count(heard));
  world.RunFor(SHOW_SECONDS / 2);
  const float stored = ui->GetCurrentClipTime();
  object->SetActive(false);
  EXPECT_FALSE(animator->enabled());
  // Four times the clip's length passes while inactive, and none of it may count as playing time.
  world.RunFor(2);
  object->SetActive(true);
  world.Step();
  EXPECT_TRUE(animator->enabled());
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Show");
  // A restart from the beginning would leave the time near zero, below the stored value.
  EXPECT_GE(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, stored);
  // About 0.25 s of the clip remain. After 0.15 s more the action must still be waiting; a further
  // 0.2 s takes it past the end.
  world.RunFor(SHOW_SECONDS / 2 - 0.1);
  EXPECT_EQ(heard, 0);
  world.RunFor(0.2);
  EXPECT_EQ(heard, 1);
}

TEST_F(UIAnimatorTest, AStateTheControllerEntersItselfIsTrackedWithoutAnAction) {
  EXPECT_EQ(ui->GetCurrentAnim(), "");
  world.RunFor(0.5);
  EXPECT_EQ(ui->GetCurrentAnim(), "");  // the entry state is not listed
  int heard = 0;
  ui->PlayAnimation("Show", Count(heard));
  world.RunFor(SHOW_SECONDS + 0.1);
  EXPECT_EQ(heard, 1);
  // Idle was never played through the UI animator, but it is listed and therefore tracked.
  EXPECT_EQ(ui->GetCurrentAnim(), "Idle");
  EXPECT_FALSE(ui->HasActiveAnimFinished());
  world.RunFor(2);  // the loop's first pass ends: nothing to call
  EXPECT_EQ(heard, 1);
  // For a loop, finished means that one full pass is over, although the state goes on running.
  EXPECT_TRUE(ui->HasActiveAnimFinished());
}

TEST_F(UIAnimatorTest, AClipEventNamedAnimationFinishedRunsThePendingActionOnce) {
  int heard = 0;
  ui->PlayAnimation("Evented", Count(heard));
  // The event lies at 0.25 s, with 0.05 s added for the frames that start the play.
  world.RunFor(SHOW_SECONDS / 2 + 0.05);
  EXPECT_EQ(heard, 1);
  // The clip's own end passes here, and must not call the action a second time.
  world.RunFor(1);
  EXPECT_EQ(heard, 1);
}

TEST_F(UIAnimatorTest, TheFirstFrameHackAdvancesTheControllerAtStart) {
  GameObject* other = GameObject::Create("Hacked");
  auto* controller = other->AddComponent<Engine::Animator>();
  controller->AddState("Loop", 1, true);
  other->AddComponent<UIAnimator>()->m_useFirstFrameHack = true;
  world.Step();
  // The clip lasts one second, so seconds equal normalised time: the extra advance of 0.02 plus
  // the one ordinary frame just stepped.
  EXPECT_NEAR(controller->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.02 + Engine::Testing::World::FRAME, 1e-6);
}

TEST_F(UIAnimatorTest, TheStateListAndItsHashes) {
  // Show is listed already, and a second add leaves the count at seven.
  ui->AddState("Show");
  EXPECT_EQ(ui->GetAnimationList().size(), 7u);
  UIAnimator::UIAnimState* show = ui->GetAnimStateFromAnimationName("Show");
  ASSERT_NE(show, nullptr);
  EXPECT_EQ(show->AnimationNameHash(), Engine::Animator::StringToHash("Show"));
  // The lookup by name is case-sensitive.
  EXPECT_EQ(ui->GetAnimStateFromAnimationName("show"), nullptr);
  // Index 0 is Show, the first state added. Renaming must refresh the hash as well, or the new
  // name would not be found and the old one still would.
  ui->ChangeAnimaState(0, "Shown");
  EXPECT_EQ(ui->GetAnimStateFromAnimationNameHash(Engine::Animator::StringToHash("Shown")), &ui->GetAnimationList()[0]);
  EXPECT_EQ(ui->GetAnimStateFromAnimationNameHash(Engine::Animator::StringToHash("Show")), nullptr);
  // An index past the end changes nothing and leaves a warning.
  ui->ChangeAnimaState(99, "Nothing");
  world.ExpectLog(Engine::Log::Level::Warning, "no state at index 99");

  ui->SetAnimatorSpeed(2);
  EXPECT_EQ(animator->speed(), 2);
  ui->StopAnimator();
  EXPECT_FALSE(animator->enabled());
  // After StopAnimator the controller is disabled, and plays are refused as for any disabled
  // controller.
  EXPECT_FALSE(ui->PlayAnimation("Hide"));
}

}  // namespace
}  // namespace CoreTest
