// The tutorial selection and trigger, and the older car-unlock screen.
#include <gtest/gtest.h>

#include <string>

#include "app/MainScene.h"
#include "core/ui/UIAnimator.h"
#include "engine/Collision.h"
#include "engine/Graphic.h"
#include "engine/Rigidbody.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "gameplay/Car.h"
#include "gameplay/FTUEManager.h"
#include "gameplay/GameFixture.h"
#include "gameplay/GameManager.h"
#include "gameplay/LevelUpScreen.h"
#include "gameplay/SimpleTutorialTrigger.h"

namespace {

using Engine::Vector3;

class TutorialAndDebugTest : public GameTest::GameFixture {
 protected:
  // The cube reaches 2 units from its centre on each axis. Triggers at x 0 and 20 therefore cover
  // -2 to 2 and 18 to 22, and a car at x 10 is in neither.
  Engine::GameObject* Trigger(int state, Vector3 position) {
    Engine::GameObject* object = Engine::GameObject::Create("TutorialTrigger");
    object->transform()->SetPosition(position);
    auto* volume = object->AddComponent<Engine::BoxCollider>();
    volume->SetSize({4, 4, 4});
    volume->SetTrigger(true);
    object->AddComponent<SimpleTutorialTrigger>()->m_tutorialState = state;
    return object;
  }
  // A car body without gravity, placed by the test.
  static Car* MakeCar() { return GameTest::MakeWeightlessCar({0, 50, 0}); }
  // Moves the body directly to the target, so volumes in between are not driven through, then runs
  // three frames to let the physics report the overlap before the caller checks.
  void MoveTo(Car* car, Vector3 position) {
    car->GetRigidbody()->SetPosition(position);
    world().Frames(3, FRAME);
  }
};

// Asks repeatedly because the answer must not vary between calls, and pins the enum's number as
// well as its name.
TEST_F(TutorialAndDebugTest, TheTutorialIsAlwaysThePreRaceVideo) {
  for (int call = 0; call < 3; ++call) EXPECT_EQ(FTUEManager::GetFTUEType(), FTUEAB::FTUEGroupType::PRE_RACE_VIDEO);
  EXPECT_EQ(static_cast<int>(FTUEManager::GetFTUEType()), 2);
}

TEST_F(TutorialAndDebugTest, ACarCarriesTheStageOfTheLastTriggerUntilItsResetToTheStartLine) {
  Trigger(2, {0, 0, 0});
  Trigger(3, {20, 0, 0});
  Engine::GameObject* other = Engine::GameObject::Create("NotACar");
  other->AddComponent<Engine::Rigidbody>()->SetUseGravity(false);
  other->AddComponent<Engine::BoxCollider>()->SetSize({1, 1, 1});
  Car* car = MakeCar();
  world().Step(FRAME);
  // The car starts at height 50, far above both volumes, so no stage has been set yet.
  EXPECT_EQ(car->m_tutorialStage, 0);
  MoveTo(car, {0, 0, 0});
  EXPECT_EQ(car->m_tutorialStage, 2);
  MoveTo(car, {10, 0, 0});
  EXPECT_EQ(car->m_tutorialStage, 2) << "kept outside the volume";
  other->GetComponent<Engine::Rigidbody>()->SetPosition({20, 0, 0});
  world().Frames(3, FRAME);
  EXPECT_EQ(car->m_tutorialStage, 2) << "another body does not carry it";
  // The other body still rests at this spot. The trigger that left the stage alone for it now
  // answers the car.
  MoveTo(car, {20, 0, 0});
  EXPECT_EQ(car->m_tutorialStage, 3);
  // The stage is cleared within the call itself: no frame runs before the check.
  car->ResetToStartLine();
  EXPECT_EQ(car->m_tutorialStage, 0);
}

TEST_F(TutorialAndDebugTest, TheCarUnlockScreenShowsTheCurrentCarStillAndGoesAfterItsOutro) {
  for (const bool withCallback : {true, false}) {
    SCOPED_TRACE(withCallback);
    // The second pass finds the manager of the first, so it is created just once.
    if (!GameManager::s_instance) {
      Engine::GameObject::Create("GameManager")->AddComponent<GameManager>()->m_carModels = {
          Swervix::App::DEFAULT_CAR_TEMPLATE};
    }
    Engine::GameObject* object = Engine::Templates::Instantiate(LevelUpScreen::TEMPLATE_PATH);
    ASSERT_NE(object, nullptr);
    // A Ref and not a raw pointer, because alive() is asked at the end, when the screen may
    // already be destroyed.
    const Engine::Ref<LevelUpScreen> screen = object->GetComponent<LevelUpScreen>();
    int called = 0;
    // The title checked next is the current car's name, which shows that the text passed here has
    // no effect on it.
    screen->Init(withCallback ? Engine::Callback<>(&called, [&called] { ++called; }) : Engine::Callback<>{}, "ignored");
    EXPECT_EQ(screen->m_title->text(), "09_MUSCLE_RED");
    world().Step(FRAME);
    EXPECT_EQ(screen->m_uiAnimator->GetCurrentAnim(), LevelUpScreen::ANIM_CHAMPCOMPLETE);
    Engine::GameObject* car = screen->GetCar();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->transform()->parent(), screen->carContainer.Get());
    // The car is for display: with its component disabled and its body kinematic, it neither
    // drives nor falls out of the container.
    EXPECT_FALSE(car->GetComponent<Car>()->enabled());
    EXPECT_TRUE(car->GetComponent<Engine::Rigidbody>()->isKinematic());
    const Vector3 local = car->transform()->localPosition();
    EXPECT_EQ(local.x, 0);
    EXPECT_EQ(local.y, 0);
    EXPECT_EQ(local.z, 0);

    screen->PressedUnlockAnim();
    world().RunFor(0.5, FRAME);
    // Two extra frames after the half second give the outro's end and the destruction time to take
    // effect.
    world().Frames(2, FRAME);
    EXPECT_EQ(called, withCallback ? 1 : 0);
    // The screen goes when a callback was given and stays when it was empty, so the caller's
    // choice decides its life.
    EXPECT_EQ(screen.alive(), !withCallback);
  }
}

}  // namespace
