// The car's drive step, probes, fall and finish checks and contacts, read as the forces waiting for
// the next physics step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/umbrella/Umbrella.h"
#include "engine/Collision.h"
#include "engine/Rigidbody.h"
#include "engine/Transform.h"
#include "gameplay/CameraController.h"
#include "gameplay/Car.h"
#include "engine/Templates.h"
#include "gameplay/GameFixture.h"
#include "gameplay/Movement3D.h"
#include "gameplay/TrackController.h"
#include "gameplay/TrackFixture.h"
#include "gameplay/TrackSection.h"

namespace GameTest {
namespace {

using Engine::Quaternion;
using Engine::Vector3;
using HapticType = ZQHaptics::Haptics::HapticsManager::HapticType;

// Keeps the requested types in order and does nothing else, so a test can compare the whole list
// and notice an extra pulse as well as a missing one.
class RecordingHaptics : public ZQHaptics::Haptics::HapticsManager {
 public:
  void Trigger(HapticType type) override { triggered.push_back(type); }
  std::vector<HapticType> triggered;
};

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Builds cars and floors by hand, so each test can place a car, set its fields and call a single
// driving method without a track or a race.
class CarDrivingTest : public GameFixture {
 protected:
  ZQHaptics::Haptics::HapticsManager* MakeHaptics(Engine::GameObject* object) override {
    m_haptics = object->AddComponent<RecordingHaptics>();
    return m_haptics;
  }

  // A car as the template builds it, without gravity so a test's velocity stays as it set it.
  Car* MakeCar(Vector3 position = {0, 50, 0}, float capsuleHeight = 1.2f, float capsuleCentreY = 0.6f) {
    Engine::GameObject* root = Engine::GameObject::Create("Car");
    root->transform()->SetPosition(position);
    auto* body = root->AddComponent<Engine::Rigidbody>();
    body->SetUseGravity(false);
    auto* capsule = root->AddComponent<Engine::CapsuleCollider>();
    capsule->SetHeight(capsuleHeight);
    capsule->SetCenter({0, capsuleCentreY, 0});
    // The heading turns the outer node and the slope tilts the inner one, so each can change
    // without disturbing the other or the physics body on the root.
    Engine::GameObject* rotate = Engine::GameObject::Create("Rotate");
    rotate->transform()->SetParent(root->transform(), false);
    Engine::GameObject* tilt = Engine::GameObject::Create("Tilt");
    tilt->transform()->SetParent(rotate->transform(), false);
    // Added after the body and the capsule, because the car resizes its capsule when it wakes. The
    // nodes are set by hand afterwards, before a test drives the car.
    auto* car = root->AddComponent<Car>();
    car->m_rigidBody = body;
    car->m_rotateNode = rotate->transform();
    car->m_tiltNode = tilt->transform();
    return car;
  }
  // A static floor whose top face is at height top.
  Engine::GameObject* MakeFloor(float top) {
    Engine::GameObject* floor = Engine::GameObject::Create("Floor");
    // The box is one unit high, so its centre lies half a unit below the wanted top: for a top of
    // 3 it is at 2.5.
    floor->transform()->SetPosition({0, top - 0.5f, 0});
    floor->AddComponent<Engine::BoxCollider>()->SetSize({200, 1, 200});
    return floor;
  }

  RecordingHaptics* m_haptics = nullptr;
};

TEST_F(CarDrivingTest, SkidThresholdIsTheLargerOfItsShareOfTopSpeedAndEight) {
  // The share is 0.56: of 12 that is only 6.72, so the minimum of 8 applies, while 20 gives 11.2.
  EXPECT_FLOAT_EQ(Car::SkidThreshold(12), 8);
  EXPECT_FLOAT_EQ(Car::SkidThreshold(20), 11.2f);
}

TEST_F(CarDrivingTest, SidewaysSpeedGripsSkidsOrSnapsToTheAxis) {
  constexpr float GRIP = 10;
  constexpr float STATIC_GRIP = 100;
  struct Case {
    float heading;
    float sideways;
    float forward;
    Vector3 force;  // along the heading's left
    bool snapped;
    bool skidding;
  };
  // Sideways speed is positive to the right and the force points left, so equal signs mean the car
  // is held back. At 0.3 on an axis the sideways part is simply removed; at 45 degrees the static
  // grip acts on 0.3 + 1, giving 130. At -3 it acts on -4, giving -400. At 9, above the threshold
  // of 8, the car skids and the weaker grip gives 9 * 10 = 90.
  const Case cases[] = {
      {0, 0.3f, 10, {}, true, false},
      {90, 0.3f, 10, {}, true, false},
      {45, 0.3f, 10, {0, 0, 1.3f * STATIC_GRIP}, false, false},
      {0, -3, 10, {0, 0, -4 * STATIC_GRIP}, false, false},
      {0, 9, 10, {0, 0, 9 * GRIP}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "heading " << c.heading << ", s " << c.sideways);
    Car* car = MakeCar();
    // A drive force of zero leaves the sideways force as the only one to measure.
    car->SetCarHandlingParameters(12, GRIP, STATIC_GRIP, 0);
    car->m_grounded = true;
    const Quaternion heading = Quaternion::Euler(0, c.heading, 0);
    car->m_rotateNode->SetLocalRotation(heading);
    car->GetRigidbody()->SetVelocity(heading * Vector3{c.sideways, 0, c.forward});
    car->DoDriving();
    const Vector3 left = heading * Vector3{-1, 0, 0};
    ExpectNear(car->GetRigidbody()->pendingForce(), left * c.force.z);
    EXPECT_EQ(car->IsSkidding(), c.skidding);
    EXPECT_NEAR(car->SlidingAmount(), std::fabs(c.sideways), 1e-5);
    // Snapping takes away the sideways part alone; the forward speed has to stay as it was.
    if (c.snapped) ExpectNear(car->GetRigidbody()->velocity(), heading * Vector3{0, 0, c.forward});
    Engine::Object::Destroy(car->gameObject());
    // Lets the destroyed car go before the next case puts another one in the same place.
    world().Step(FRAME);
  }
}

TEST_F(CarDrivingTest, DriveForceActsBelowTopSpeedAndWithTopSpeedZeroOnlyInReverse) {
  struct Case {
    float topSpeed;
    float forward;
    float drive;
  };
  // At or above top speed nothing pushes. With a top speed of 0 the force acts only on a car
  // rolling backwards, and a drift as small as 0.00005 counts as standing still.
  const Case cases[] = {{12, 11, 500}, {12, 12, 0}, {12, 13, 0}, {0, -0.001f, 500}, {0, -0.00005f, 0}, {0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "top " << c.topSpeed << ", forward " << c.forward);
    Car* car = MakeCar();
    car->SetCarHandlingParameters(c.topSpeed, 10, 100, 500);
    car->m_grounded = true;
    car->GetRigidbody()->SetVelocity({0, 0, c.forward});
    car->DoDriving();
    ExpectNear(car->GetRigidbody()->pendingForce(), {0, 0, c.drive});
    Engine::Object::Destroy(car->gameObject());
    world().Step(FRAME);
  }
}

TEST_F(CarDrivingTest, OffTheGroundNoForceActsAndTheSkidStops) {
  Car* car = MakeCar();
  car->SetCarHandlingParameters(12, 10, 100, 500);
  car->m_grounded = true;
  // The sideways speed of 9 is above the threshold of 8, so the car skids first and there is a
  // skid to stop.
  car->GetRigidbody()->SetVelocity({9, 0, 5});
  car->DoDriving();
  ASSERT_TRUE(car->IsSkidding());
  car->GetRigidbody()->SetVelocity({9, 0, 5});
  world().Step(FRAME);
  car->m_grounded = false;
  // Compared with the force already waiting rather than with zero, so the test shows that the call
  // itself adds nothing once the car is off the ground.
  const Vector3 before = car->GetRigidbody()->pendingForce();
  car->DoDriving();
  ExpectNear(car->GetRigidbody()->pendingForce(), before);
  EXPECT_FALSE(car->IsSkidding());
}

TEST_F(CarDrivingTest, GroundedUnderFourTenthsAndTheLandingSoundOnlyWhenLandingFast) {
  MakeFloor(0);
  // The two cars are on either side of the limit of 0.4 and five units apart, so neither affects
  // the other's probe.
  Car* grounded = MakeCar({0, 0.39f, 0});
  Car* high = MakeCar({5, 0.41f, 0});
  world().Step(FRAME);
  EXPECT_TRUE(grounded->GroundPosition());
  EXPECT_FALSE(high->GroundPosition());

  struct Case {
    float vertical;
    bool sound;
  };
  // Both cars land, but only the one falling at 1.5 is fast enough for the sound; 0.5 is a quiet
  // touch.
  for (const Case c : {Case{-1.5f, true}, Case{-0.5f, false}}) {
    SCOPED_TRACE(c.vertical);
    audio().played.clear();
    Car* car = MakeCar({10, 0.2f, 0});
    world().Step(FRAME);
    car->GetRigidbody()->SetVelocity({0, c.vertical, 0});
    EXPECT_TRUE(car->GroundPosition());
    EXPECT_EQ(audio().Find("CAR_GROUND") != nullptr, c.sound);
    audio().played.clear();
    car->GroundPosition();  // still grounded: no second landing
    EXPECT_EQ(audio().Find("CAR_GROUND"), nullptr);
    Engine::Object::Destroy(car->gameObject());
    world().Step(FRAME);
  }
}

TEST_F(CarDrivingTest, DontTumbleWithoutASectionKeepsTheCarsHeightAndTiltFollowsOnlySteepNormals) {
  MakeFloor(0);
  Car* car = MakeCar({0, 3, 0});
  world().Step(FRAME);
  EXPECT_EQ(car->TrackSectionIAmOn(), nullptr);
  // The lowest float stands for no known track height. A car can't be below it, so the fall check
  // has nothing to act on until a section has been found.
  EXPECT_EQ(car->m_lastTrackYCoord, std::numeric_limits<float>::lowest());
  car->m_dontTumble = true;
  EXPECT_EQ(car->TrackSectionIAmOn(), nullptr);
  // The floor carries no section, so the car's own height of 3 is taken as the track's. Inside
  // such a volume the car therefore doesn't count as having dropped.
  EXPECT_FLOAT_EQ(car->m_lastTrackYCoord, 3);

  // Both normals have length 1. At y = 0.8, a slope of about 37 degrees, the tilt follows the
  // surface. At y = 0.6, about 53 degrees, the normal is ignored and the earlier tilt stays.
  const Vector3 steep = Vector3{0.6f, 0.8f, 0};
  car->m_trackNormal = steep;
  car->MatchCarToSurfaceSlope();
  ExpectNear(car->m_tiltNode->localRotation() * Vector3::up(), steep);
  car->m_trackNormal = Vector3{0.8f, 0.6f, 0};
  car->MatchCarToSurfaceSlope();
  ExpectNear(car->m_tiltNode->localRotation() * Vector3::up(), steep);
}

TEST_F(CarDrivingTest, HeadingOnlyWhileDrivingOrFallingAndOffTrackTheCarTumbles) {
  Car* car = MakeCar();
  // The car is still waiting for its start, so the steering must be ignored.
  car->ControllerSetDirection(90);
  EXPECT_NEAR(car->Heading(), 0, 1e-3);
  car->StartDriving();
  car->ControllerSetDirection(90);
  EXPECT_NEAR(car->Heading(), 90, 1e-3);

  car->m_rotateNode->SetLocalRotation(Quaternion::Euler(0, 20, 0));
  car->m_offTrack = true;
  // Sets the frame time that the tumble uses: 200 degrees a second about y turns 20 into 40, and
  // 110 about z gives 11. The direction passed in has no effect meanwhile.
  world().Step(0.1);
  car->ControllerSetDirection(90);
  const Vector3 euler = car->m_rotateNode->localRotation().eulerAngles();
  EXPECT_NEAR(euler.y, 20 + 200 * 0.1f, 1e-2);
  EXPECT_NEAR(euler.z, 110 * 0.1f, 1e-2);

  // Being kept from tumbling outranks being off the track, so steering works again although
  // m_offTrack is still set.
  car->m_dontTumble = true;
  car->ControllerSetDirection(90);
  EXPECT_NEAR(car->Heading(), 90, 1e-3);
}

TEST_F(CarDrivingTest, FallingAfterTheFinishOnlySwitchesToFallingAndHaltsTheCamera) {
  auto* camera = Engine::GameObject::Create("Camera")->AddComponent<CameraController>();
  Car* car = MakeCar({0, 0, 0});
  // Puts the car five units below the last known track, well past the one unit that counts as a
  // fall.
  car->m_lastTrackYCoord = 5;
  car->SetCarState(Car::CarState::FINISHED);
  car->CheckForFallenOff();
  EXPECT_EQ(car->GetCarState(), Car::CarState::FALLING);
  EXPECT_EQ(camera->GetState(), CameraController::CameraState::SLOWING_TO_HALT);
  EXPECT_TRUE(m_haptics->triggered.empty());  // no fall sequence

  car->CheckForFallenOff();  // falling: nothing
  EXPECT_TRUE(m_haptics->triggered.empty());

  Car* driving = MakeCar({0, 0, 0});
  driving->StartDriving();
  // Only half a unit below the track, so the car goes on driving.
  driving->m_lastTrackYCoord = 0.5f;
  driving->CheckForFallenOff();  // not yet a full unit below
  EXPECT_EQ(driving->GetCarState(), Car::CarState::DRIVING);
  driving->m_lastTrackYCoord = 5;
  driving->CheckForFallenOff();
  EXPECT_EQ(driving->GetCarState(), Car::CarState::FALLING);
  driving->CheckForFallenOff();
  // One pulse over all the calls: the car that had finished gave none, and the third check on this
  // one found it already falling.
  EXPECT_EQ(m_haptics->triggered, std::vector<HapticType>{HapticType::LIGHT});  // the sequence, once
}

TEST_F(CarDrivingTest, RotatesTowardAnAngleTheShortWayAndSnapsWithinThreeDegrees) {
  Car* car = MakeCar();
  // The turn per call is 300 degrees a second over one physics step.
  const float step = 300 * Engine::Time::fixedDeltaTime();
  car->m_rotateNode->SetLocalRotation(Quaternion::Euler(0, 350, 0));
  car->RotateTowardsAngle(10);
  // The way from 350 to 10 leads up through 360. The heading may be read back as a negative angle,
  // so both sides are brought into one turn before they are compared.
  EXPECT_NEAR(std::fmod(car->Heading() + 360, 360.0f), std::fmod(350 + step, 360.0f), 1e-2);
  // Only 2 degrees remain, less than the snapping range, so the heading lands exactly on 10
  // instead of stepping past it.
  car->m_rotateNode->SetLocalRotation(Quaternion::Euler(0, 8, 0));
  car->RotateTowardsAngle(10);
  EXPECT_NEAR(car->Heading(), 10, 1e-3);
  car->m_rotateNode->SetLocalRotation(Quaternion::Euler(0, 10, 0));
  car->RotateTowardsAngle(350);
  EXPECT_NEAR(car->Heading(), 10 - step, 1e-2);
}

TEST_F(CarDrivingTest, DistanceIsHalfTheSumOfXAndZScaledAndHeldOffTrack) {
  Car* car = MakeCar({30, 2, 50});
  car->UpdateDistanceTravelled();
  // (30 + 50) / 2 = 40, scaled by a tenth to 4. The height of 2 plays no part.
  EXPECT_FLOAT_EQ(car->DistanceTravelled(), 4);
  car->m_offTrack = true;
  car->transform()->SetPosition({100, 2, 100});
  // On the track this position would give 10, but off it the last distance is held.
  car->UpdateDistanceTravelled();
  EXPECT_FLOAT_EQ(car->DistanceTravelled(), 4);
}

TEST_F(CarDrivingTest, WakeResizesTheCapsuleKeepingItsBottom) {
  // Passes a height of 2 and a centre of 1, since the helper's usual values already equal the
  // result. The bottom stays at 0: 1 - 1 before and 0.6 - 0.6 after.
  Car* car = MakeCar({0, 0, 0}, 2, 1);
  auto* capsule = car->GetComponent<Engine::CapsuleCollider>();
  EXPECT_FLOAT_EQ(capsule->radius(), 0.2f);
  EXPECT_FLOAT_EQ(capsule->height(), 1.2f);
  EXPECT_FLOAT_EQ(capsule->center().y, 0.6f);
}

TEST_F(CarDrivingTest, ALandingFasterThanFiveGivesAMediumHaptic) {
  struct Case {
    float speed;
    bool haptic;
  };
  for (const Case c : {Case{6, true}, Case{4, false}}) {
    SCOPED_TRACE(c.speed);
    m_haptics->triggered.clear();
    Engine::GameObject* floor = MakeFloor(0);
    Car* car = MakeCar({0, 0.05f, 0});
    // Gravity is off in the helper, so the car meets the floor at just this speed, 0.05 units
    // below it.
    car->GetRigidbody()->SetVelocity({0, -c.speed, 0});
    world().Frames(3);
    // Looks for a medium pulse anywhere in the list, so pulses of other types don't decide the
    // result.
    const bool medium = std::count(m_haptics->triggered.begin(), m_haptics->triggered.end(), HapticType::MEDIUM) > 0;
    EXPECT_EQ(medium, c.haptic);
    Engine::Object::Destroy(car->gameObject());
    Engine::Object::Destroy(floor);
    world().Step(FRAME);
  }
}

TEST_F(CarDrivingTest, LeavingACollisionHighUpGivesALightHaptic) {
  struct Case {
    float height;
    bool haptic;
  };
  for (const Case c : {Case{603, true}, Case{10, false}}) {
    SCOPED_TRACE(c.height);
    Engine::GameObject* floor = MakeFloor(c.height);
    Car* car = MakeCar({0, c.height + 0.01f, 0});
    car->GetRigidbody()->SetUseGravity(true);  // resting on the floor keeps the contact
    world().Frames(5);
    // Forgets the pulses from coming to rest, so only those from leaving the floor remain to be
    // compared.
    m_haptics->triggered.clear();
    // Moves the car 20 units up in one go, which breaks the contact. Apart from the height of the
    // floor the two cases are the same.
    car->GetRigidbody()->SetPosition({0, c.height + 20, 0});
    world().Frames(2);
    EXPECT_EQ(m_haptics->triggered == std::vector<HapticType>{HapticType::LIGHT}, c.haptic);
    Engine::Object::Destroy(car->gameObject());
    Engine::Object::Destroy(floor);
    world().Step(FRAME);
  }
}

TEST_F(CarDrivingTest, ABumpPlaysItsSoundPulsesAndPushesUpOnce) {
  Engine::GameObject* bump = Engine::GameObject::Create("Bump");
  auto* volume = bump->AddComponent<Engine::BoxCollider>();
  volume->SetSize({4, 4, 4});
  volume->SetTrigger(true);
  bump->AddComponent<RoadBump>();
  // The car begins outside the volume and is moved into it after a step, so that entering it is
  // what the bump reacts to.
  Car* car = MakeCar({0, 20, 0});
  world().Step(FRAME);
  car->GetRigidbody()->SetPosition({0, 0, 0});
  bool pushed = false;
  // A pending force lasts only until the next physics step uses it up, so it has to be looked for
  // after each frame, for up to three frames.
  for (int frame = 0; frame < 3 && !pushed; ++frame) {
    world().Step(FRAME);
    pushed = car->GetRigidbody()->pendingForce().y == Car::BUMP_FORCE;
  }
  EXPECT_TRUE(pushed);
  const RecordingAudio::Played* played = audio().Find("BUMP");
  ASSERT_NE(played, nullptr);
  EXPECT_FLOAT_EQ(played->volume, 2);
  EXPECT_EQ(played->channel, 2);
  EXPECT_EQ(m_haptics->triggered, std::vector<HapticType>{HapticType::LIGHT});
  world().Step(FRAME);
  EXPECT_EQ(car->GetRigidbody()->pendingForce().y, 0);  // staying inside pushes no more
}

TEST_F(CarDrivingTest, DontTumbleIsSetInsideItsVolumeAndClearedByARespawnOut) {
  Engine::GameObject* box = Engine::GameObject::Create("DontTumble");
  box->transform()->SetPosition({50, 0, 0});
  auto* volume = box->AddComponent<Engine::BoxCollider>();
  // Reaches two units to each side of x = 50, so the car starts inside and the origin is well
  // outside.
  volume->SetSize({4, 4, 4});
  volume->SetTrigger(true);
  box->AddComponent<DontTumbleBox>();
  Car* car = MakeCar({50, 0, 0});
  world().Frames(2);
  EXPECT_TRUE(car->m_dontTumble);
  car->StartDriving();
  car->RespawnToTrack();  // without a track builder the respawn point is the origin, outside the box
  EXPECT_EQ(car->GetCarState(), Car::CarState::WAITING_FOR_START);
  world().Frames(2);
  ExpectNear(car->transform()->position(), {0, 0, 0});
  // Being moved away by the respawn has to count as leaving the volume; otherwise the flag would
  // stay set for the next run.
  EXPECT_FALSE(car->m_dontTumble);
}

// A falling car that comes down on the end piece finishes too: the check runs in both states.
TEST_F(CarDrivingTest, TheEndPieceFinishesTheRaceAndLightsItsEffects) {
  auto* camera = Engine::GameObject::Create("Camera")->AddComponent<CameraController>();
  TrackSection* end = Engine::Templates::Instantiate("Track/End")->GetComponent<TrackSection>();
  end->transform()->SetPosition({0, -0.03f, 0});
  world().Step(FRAME);  // the section starts with its effects off
  for (const Car::CarState state : {Car::CarState::DRIVING, Car::CarState::FALLING}) {
    SCOPED_TRACE(static_cast<int>(state));
    // The end piece, the camera and the recorder are shared by both passes, so the effects, the
    // height following and the pulses are cleared for the second finish to set them again.
    m_haptics->triggered.clear();
    end->EnableParticleEffects(false);
    camera->FollowY(false);
    Car* car = MakeCar({0, 0.3f, 10});
    car->SetCarState(state);
    world().Step(FRAME);
    EXPECT_EQ(car->CurrentTrackSection(), end);
    EXPECT_EQ(car->GetCarState(), Car::CarState::FINISHED);
    EXPECT_EQ(m_haptics->triggered, std::vector<HapticType>{HapticType::MEDIUM});
    ExpectNear(car->m_endStateSteerPos, end->SteerPos());
    for (const auto& effect : end->m_particleEffects) EXPECT_TRUE(effect->activeSelf());
    EXPECT_TRUE(car->IsOnTheTrack());
    EXPECT_EQ(camera->GetState(), CameraController::CameraState::FOLLOWING);
    EXPECT_TRUE(camera->IsFollowingY());

    // The car is still on the end piece during these frames, and must not finish, or pulse, a
    // second time.
    world().Frames(3);  // the finished car only steers toward the point
    EXPECT_EQ(m_haptics->triggered.size(), 1u);
    Engine::Object::Destroy(car->gameObject());
    world().Step(FRAME);
  }
}

TEST_F(CarDrivingTest, TheTrackProbeLooksForASectionNoHigherThanTheTrackRoot) {
  Engine::GameObject* builder = Engine::GameObject::Create("Track");
  builder->AddComponent<TrackSection>();  // above the root: never the car's section
  auto* track = builder->AddComponent<TrackController>();
  Engine::GameObject* root = Engine::GameObject::Create("TrackRoot");
  root->transform()->SetParent(builder->transform(), false);
  track->m_trackRoot = root->transform();
  Engine::GameObject* loose = MakeFloor(0);
  // Keeps the floor where it is while moving it below the track root. No section lies between the
  // two, and the search must stop at the root rather than go on to the builder's.
  loose->transform()->SetParent(root->transform(), true);
  Car* car = MakeCar({0, 0.3f, 0});
  EXPECT_EQ(car->TrackSectionIAmOn(), nullptr);

  Engine::GameObject* sectionObject = Engine::GameObject::Create("Section");
  sectionObject->transform()->SetParent(root->transform(), false);
  auto* section = sectionObject->AddComponent<TrackSection>();
  // Now a section lies between the floor and the root, so the same probe finds it and takes the
  // floor's top, 0, as the track height.
  loose->transform()->SetParent(sectionObject->transform(), true);
  EXPECT_EQ(car->TrackSectionIAmOn(), section);
  EXPECT_NEAR(car->m_lastTrackYCoord, 0, 1e-4);
}

TEST_F(CarDrivingTest, AResetClearsTheRunAndTheCameraFollowsAgain) {
  auto* camera = Engine::GameObject::Create("Camera")->AddComponent<CameraController>();
  // The camera and the car are first put into states that differ from what a reset leaves, so a
  // value that the reset forgets shows up below.
  camera->StartSlowToHalt();
  camera->FollowY(false);
  camera->FollowXZ(false);
  Car* car = MakeCar();
  car->StartDriving();
  car->GetRigidbody()->SetVelocity({1, 2, 3});
  car->GetRigidbody()->SetAngularVelocity({0, 1, 0});
  car->transform()->SetLocalRotation(Quaternion::Euler(0, 30, 0));
  car->ControllerSetDirection(90);
  car->m_tiltNode->SetLocalRotation(Quaternion::Euler(10, 0, 0));
  car->m_lastTrackYCoord = 4;
  car->m_lastGround = true;
  car->m_offTrack = true;
  car->m_dontTumble = true;
  car->SetDirection(Direction::RIGHT);

  car->ResetCar();
  ExpectNear(car->GetRigidbody()->velocity(), Vector3::zero());
  ExpectNear(car->GetRigidbody()->angularVelocity(), Vector3::zero());
  EXPECT_EQ(car->transform()->localRotation(), Quaternion::identity());
  EXPECT_EQ(car->GetCarState(), Car::CarState::WAITING_FOR_START);
  EXPECT_EQ(car->m_rotateNode->localRotation(), Quaternion::identity());
  EXPECT_EQ(car->m_tiltNode->localRotation(), Quaternion::identity());
  // Forgetting the track height matters here: with the old value of 4, a car put back lower down
  // could count as fallen at once.
  EXPECT_EQ(car->m_lastTrackYCoord, std::numeric_limits<float>::lowest());
  EXPECT_FALSE(car->m_lastGround);
  EXPECT_TRUE(car->IsOnTheTrack());
  EXPECT_TRUE(car->m_dontTumble);  // only the volume's exit clears it
  EXPECT_EQ(car->GetDirection(), Direction::LEFT);
  EXPECT_EQ(camera->GetState(), CameraController::CameraState::FOLLOWING);
  EXPECT_TRUE(camera->IsFollowingY());
  EXPECT_TRUE(camera->IsFollowingXZ());
}

// Runs the template's car on a generated track, where the tests above build both from bare parts.
class CarOnTrackTest : public TrackFixture {};

TEST_F(CarOnTrackTest, ARespawnWaitsAtTheRespawnPointAndTheStartLineIsAboveTheTrackRoot) {
  TrackController* track = MakeTrack();
  track->TrackRoot()->SetPosition({3, 2, 1});
  // The start line is 0.9 above the root, so 2 becomes 2.9; x and z are the root's own.
  ExpectNear(Car::StartLinePosition(), {3, 2.9f, 1});
  SetLevels({PredefinedLevel({"Normal_20x40", "Normal_20x60", "Normal_15x50", "Normal_20x40"})});
  track->GenerateSKU1Track();
  world().Step(FRAME);
  Car* car = Engine::Templates::Instantiate(Swervix::App::DEFAULT_CAR_TEMPLATE)->GetComponent<Car>();
  // Lets the physics move the car, so that it can settle on the section after the respawn.
  car->GetRigidbody()->SetKinematic(false);
  car->m_lastTrackSection = track->GetTrackSection(2);  // horizontal: the respawn is on the next section
  const Vector3 expected = track->GetRespawnPoint(track->GetTrackSection(2));
  car->StartDriving();
  car->RespawnToTrack();
  EXPECT_EQ(car->GetCarState(), Car::CarState::WAITING_FOR_START);
  world().RunFor(1);
  EXPECT_EQ(car->GetCarState(), Car::CarState::WAITING_FOR_START);
  // The car was last on section 2 but must come to rest on section 3.
  EXPECT_EQ(car->CurrentTrackSection(), track->GetTrackSection(3));
  EXPECT_NEAR(car->transform()->position().x, expected.x, 1e-3);
  EXPECT_NEAR(car->transform()->position().z, expected.z, 1e-3);
  // The point is 0.1 above the surface; the car settles with its pivot 0.2 above it.
  EXPECT_NEAR(car->transform()->position().y, expected.y + 0.1f, 0.02f);
}

// The tutorial's drive-off: the car keeps driving while its body glides 30 ahead, eased, from 0.5 s
// on; either reset puts the body back.
TEST_F(CarOnTrackTest, TheDriveOffGlidesTheBodyAwayAndEitherResetBringsItBack) {
  constexpr double STEP = 1.0 / 64;  // binary-exact, so the wait ends on a frame
  MakeTrack();
  // Pairs each reset with its name, so both go through the same steps and a failure says which one
  // it was.
  const struct {
    const char* name;
    void (Car::*reset)();
  } resets[] = {{"ResetCar", &Car::ResetCar}, {"ResetToStartLine", &Car::ResetToStartLine}};
  for (const auto& row : resets) {
    SCOPED_TRACE(row.name);
    Car* car = Engine::Templates::Instantiate(Swervix::App::DEFAULT_CAR_TEMPLATE)->GetComponent<Car>();
    Movement3D* movement = car->m_movementEffect.Get();
    ASSERT_NE(movement, nullptr) << "found on the body at wake";
    Engine::Transform* body = movement->transform();
    EXPECT_EQ(body, car->m_tiltNode->Find(Car::BODY_NODE));
    // The body need not sit at the origin of its parent, so the glide and the return are measured
    // from here.
    const Vector3 start = body->localPosition();

    car->StartRoutine(car->DriveOffCameraCoroutine());
    EXPECT_EQ(car->GetCarState(), Car::CarState::DRIVE_OFF_CAMERA);
    world().RunFor(0.5 - STEP, STEP);
    // One frame before the wait of half a second is over, the body must not have started.
    EXPECT_FALSE(movement->IsMoving());
    world().RunFor(0.5 + STEP, STEP);  // a quarter of the way in time: eased, well short of a quarter of 30
    // One second has passed, half a second of it gliding, a quarter of the two-second move. Eased,
    // that is 30 * 0.15625 = 4.69; a linear glide would be at 7.5, far outside the tolerance.
    EXPECT_NEAR(body->localPosition().z - start.z, 30 * Movement3D::Progress(0.25f, false), 0.3f);
    // Brings the total to 2.6 s, just past the end of the glide at 2.5 s.
    world().RunFor(1.6, STEP);
    ExpectNear(body->localPosition(), start + Vector3{0, 0, 30});
    EXPECT_EQ(car->GetCarState(), Car::CarState::DRIVE_OFF_CAMERA);

    (car->*row.reset)();
    ExpectNear(body->localPosition(), start);
    EXPECT_FALSE(movement->IsMoving());
    Engine::Object::Destroy(car->gameObject());
    world().Step(STEP);
  }
}

}  // namespace
}  // namespace GameTest
