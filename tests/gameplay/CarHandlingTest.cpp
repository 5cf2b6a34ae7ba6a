// The shipped handling, with the car template on the engine's physics: at every speed the tables
// cover, a car turned through a corner as the level loop turns it stops sliding within half the
// narrowest section's width of where the turn began, and drives on at its speed along the new heading.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/MainScene.h"
#include "engine/Collision.h"
#include "engine/PlayerPrefs.h"
#include "engine/Rigidbody.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "gameplay/Car.h"
#include "gameplay/CarHandlingSettings.h"
#include "gameplay/GameController.h"
#include "gameplay/GameFixture.h"
#include "gameplay/GameManager.h"
#include "gameplay/TrackSection.h"

namespace GameTest {
namespace {

using Engine::Vector3;

class CarHandlingTest : public GameFixture {};

TEST_F(CarHandlingTest, ACornerAtEverySpeedEndsInAShortSlide) {
  Engine::PlayerPrefs::SetInt(GameManager::FTUE_REPEAT_COUNT, 1);
  LoadMainScene();
  const std::shared_ptr<CarHandlingSettings> handling = game()->m_carHandlingSettings;
  ASSERT_NE(handling, nullptr);
  ASSERT_FALSE(handling->topSpeed.empty());
  EXPECT_LE(handling->topSpeed.front(), 8);
  EXPECT_GE(handling->topSpeed.back(), 24);

  // A section of its own, far from the level's track: off a section the car would tumble.
  Engine::GameObject* floor = Engine::GameObject::Create("Floor");
  floor->transform()->SetPosition({1000, -0.5f, 1000});
  floor->AddComponent<Engine::BoxCollider>()->SetSize({2000, 1, 2000});
  floor->AddComponent<TrackSection>();
  for (const float speed : {8.0f, 10.0f, 12.0f, 16.0f, 20.0f, 24.0f}) {
    SCOPED_TRACE(speed);
    Car* car = Engine::Templates::Instantiate(Swervix::App::DEFAULT_CAR_TEMPLATE)->GetComponent<Car>();
    car->transform()->SetPosition({200, 0.2f, 200});
    car->GetRigidbody()->SetKinematic(false);
    car->SetCarHandlingParameters(speed, handling->GetSidewaysGripFromSpeed(speed),
                                  handling->GetStaticGripFromSpeed(speed),
                                  handling->GetAccelerationForceFromSpeed(speed));
    car->StartDriving();
    ASSERT_TRUE(world().RunUntil([car, speed] { return car->GetRigidbody()->velocity().z >= speed - 0.5f; }, 600));
    const float start = car->transform()->position().z;

    // The level loop's swing: 900 degrees a second toward 90.
    float angle = 0;
    ASSERT_TRUE(world().RunUntil(
        [car, &angle] {
          angle = std::fmin(90.0f, angle + 900 * static_cast<float>(FRAME));
          car->ControllerSetDirection(angle);
          return std::fabs(car->GetRigidbody()->velocity().z) < 0.01f;
        },
        600));
    const float slide = car->transform()->position().z - start;
    EXPECT_LT(slide, 4.5f);  // the narrowest section is 10 wide
    ASSERT_TRUE(world().RunUntil([car, speed] { return car->GetRigidbody()->velocity().x >= speed - 0.5f; }, 120));
    EXPECT_EQ(car->GetCarState(), Car::CarState::DRIVING);
    Engine::Object::Destroy(car->gameObject());
    world().Step(FRAME);
  }
}

}  // namespace
}  // namespace GameTest
