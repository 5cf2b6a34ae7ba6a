// The chase camera's follow and coast, the leap onto the start line, the position and rotation
// tweens, the rolling piece and the screen element that follows the car.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "app/MainScene.h"
#include "engine/Animation.h"
#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/RectTransform.h"
#include "engine/Rendering.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "gameplay/CameraController.h"
#include "gameplay/Car.h"
#include "gameplay/FollowCar.h"
#include "gameplay/GameEvents.h"
#include "gameplay/TrackFixture.h"
#include "gameplay/GameManager.h"
#include "gameplay/TrackController.h"
#include "gameplay/TrackSection.h"
#include "gameplay/LeapDownToStartLine.h"
#include "gameplay/Movement3D.h"
#include "gameplay/RecordingHaptics.h"
#include "gameplay/Rotator.h"
#include "gameplay/RotatingPiece.h"

namespace GameTest {
namespace {

using Engine::Quaternion;
using Engine::Vector3;
using HapticType = ZQHaptics::Haptics::HapticsManager::HapticType;

// Seconds per update when a test calls UpdateCamera itself. Distances are chosen to suit it:
// moving a target by 10 * STEP = 0.2 in one update means a speed of 10.
constexpr float STEP = 0.02f;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Adds a camera and a target built by hand to the track fixture, so the camera's arithmetic can be
// tested without a scene. The tests that need the real arena load the main scene instead.
class CameraControllerTest : public TrackFixture {
 protected:
  // Puts a recorder in the place of the haptics manager. The component belongs to the object it
  // was added to; the fixture keeps a plain pointer to read the pulses back.
  ZQHaptics::Haptics::HapticsManager* MakeHaptics(Engine::GameObject* object) override {
    m_haptics = object->AddComponent<PulseRecorder>();
    return m_haptics;
  }

  // A controller with its camera and the two animator states, angled behind and above.
  CameraController* MakeCamera() {
    Engine::GameObject* root = Engine::GameObject::Create("CameraController");
    auto* controller = root->AddComponent<CameraController>();
    // These angles are in radians, about 28.6 and 45.8 degrees, while m_defaultDXRot is in
    // degrees. The start line test converts the first and then adds the second.
    controller->m_defaultEulerAngles = {0.5f, 0.8f, 0};
    controller->m_defaultDistance = 10;
    controller->m_defaultDXRot = 3;
    Engine::GameObject* view = Engine::GameObject::Create("Camera");
    view->transform()->SetParent(root->transform(), false);
    view->AddComponent<Engine::Camera>();
    auto* animator = root->AddComponent<Engine::Animator>();
    animator->AddState(CameraController::NULL_STATE, 0);
    animator->AddState(CameraController::FINISH_SWOOP_STATE, 1);
    return controller;
  }
  Engine::GameObject* MakeTarget(Vector3 position) {
    Engine::GameObject* target = Engine::GameObject::Create("Target");
    target->transform()->SetPosition(position);
    return target;
  }
  static std::string AnimatorState(CameraController* camera) {
    return camera->GetComponent<Engine::Animator>()->GetCurrentAnimatorStateInfo(0).name;
  }

  PulseRecorder* m_haptics = nullptr;
};

TEST_F(CameraControllerTest, TheOffsetIsBackAlongZTurnedByTheAnglesInRadians) {
  ExpectNear(CameraController::CalcCurrentOffset({0, 0, 0}, 7), {0, 0, -7});
  ExpectNear(CameraController::CalcCurrentOffset({0, 1.5707964f, 0}, 7), {-7, 0, 0});  // yaw 90: behind is -x
  ExpectNear(CameraController::CalcCurrentOffset({0.5235988f, 0, 0}, 2), {0, 1, -1.7320508f});  // 30 down: above
  // Turns about all three axes at once, so that the order in which they combine is checked against
  // Quaternion::Euler. That takes degrees, hence the factor 57.29578 per radian.
  const Vector3 r{0.5f, 0.8f, 0.1f};
  ExpectNear(CameraController::CalcCurrentOffset(r, 10),
             Quaternion::Euler(r.x * 57.29578f, r.y * 57.29578f, r.z * 57.29578f) * Vector3{0, 0, -10});
}

TEST_F(CameraControllerTest, InitialisingPlaysNullFollowsAndTheStartLinePositionUsesTheDefaults) {
  CameraController* camera = MakeCamera();
  ASSERT_EQ(CameraController::Instance(), camera);
  // Stale values and a halt are set before the first frame, so the zeros and the following state
  // expected after the step must come from initialising, not from values that were never touched.
  camera->m_distance = 4;
  camera->m_dXRot = 9;
  camera->m_rotation = {1, 1, 1};
  camera->StartSlowToHalt();
  camera->SetTarget(MakeTarget({3, 2, 1}));
  world().Step();
  EXPECT_EQ(AnimatorState(camera), "null");
  EXPECT_EQ(camera->GetState(), CameraController::CameraState::FOLLOWING);
  EXPECT_EQ(camera->m_distance, 0);
  EXPECT_EQ(camera->m_dXRot, 0);
  EXPECT_EQ(camera->m_rotation, Vector3::zero());
  EXPECT_EQ(camera->FocusPoint(), (Vector3{3, 2, 1}));
  EXPECT_EQ(camera->Camera(), camera->GetComponentInChildren<Engine::Camera>());

  // Halts again so that the reset has a state to undo; the target set earlier has to be dropped as
  // well.
  camera->StartSlowToHalt();
  camera->ResetCameraPosition();
  EXPECT_EQ(camera->GetTarget(), nullptr);
  EXPECT_EQ(camera->GetState(), CameraController::CameraState::FOLLOWING);
  ExpectNear(camera->transform()->position(),
             Car::StartLinePosition() + CameraController::CalcCurrentOffset(camera->m_defaultEulerAngles, 10));
  // The pitch is 0.5 radians plus the extra 3 degrees, about 31.6 degrees in total. Forward
  // vectors are compared because a quaternion and its negative stand for the same rotation.
  const Quaternion expected = Quaternion::Euler(0.5f * 57.29578f + 3, 0.8f * 57.29578f, 0);
  ExpectNear(camera->transform()->rotation() * Vector3::forward(), expected * Vector3::forward());
}

TEST_F(CameraControllerTest, TheFocusTakesTheGroundPositionExactlyAndDampsTheHeight) {
  CameraController* camera = MakeCamera();
  Engine::GameObject* car = MakeTarget({0, 0, 0});
  camera->SetTarget(car);
  car->transform()->SetPosition({2, 1, 5});
  camera->UpdateCamera(STEP);
  // On the ground plane the focus is on the car at once, but the height closes a hundredth of the
  // gap: from 0 towards 1 it reaches 0.01.
  ExpectNear(camera->FocusPoint(), {2, 0.01f, 5}, 1e-6f);
  // The velocity is the focus's own move divided by the step, here 2 / 0.02 = 100 along x and 0.01
  // / 0.02 = 0.5 in height.
  ExpectNear(camera->FocusVelocity(), Vector3{2, 0.01f, 5} / STEP, 1e-3f);
  ExpectNear(camera->transform()->position(), camera->FocusPoint() + camera->CurrentOffset(), 1e-5f);
  car->transform()->SetPosition({4, 1, 5});
  camera->UpdateCamera(STEP);
  // The gap left is 0.99, and a hundredth of it is added: 0.01 + 0.0099 = 0.0199. That height must
  // stay once following is switched off below.
  ExpectNear(camera->FocusPoint(), {4, 0.01f + 0.99f * 0.01f, 5}, 1e-6f);

  // With both kinds of following off, the car's jump to {9, 9, 9} must leave the focus where it is
  // and bring its velocity to zero.
  camera->FollowXZ(false);
  camera->FollowY(false);
  car->transform()->SetPosition({9, 9, 9});
  camera->UpdateCamera(STEP);
  ExpectNear(camera->FocusPoint(), {4, 0.0199f, 5}, 1e-6f);
  ExpectNear(camera->FocusVelocity(), Vector3::zero(), 1e-6f);
}

TEST_F(CameraControllerTest, AfterAFallTheFocusGlidesToAStopInThreeQuartersOfASecond) {
  CameraController* camera = MakeCamera();
  Engine::GameObject* car = MakeTarget({0, 0, 0});
  camera->SetTarget(car);
  // One update over 0.2 units in 0.02 s gives the focus the speed of 10 that the coast starts
  // from.
  car->transform()->SetPosition({0, 0, 10 * STEP});
  camera->UpdateCamera(STEP);
  ASSERT_NEAR(camera->FocusVelocity().z, 10, 1e-4);
  camera->StartSlowToHalt();
  const Vector3 before = camera->FocusPoint();
  car->transform()->SetPosition({50, -50, 50});  // the car is no longer followed
  camera->UpdateCamera(STEP);
  // The timer advances before the speed is scaled, so the first coasting step already runs at 0.73
  // / 0.75 of the full speed and covers about 0.195 units instead of 0.2.
  EXPECT_NEAR(camera->FocusPoint().z - before.z, 10 * (0.73f / 0.75f) * STEP, 1e-5);
  EXPECT_EQ(camera->FocusPoint().x, before.x);
  float glide = 0;
  // Adds up the shrinking steps. The 37th is the last that moves, since 37 * 0.02 = 0.74 is still
  // below 0.75; together they cover about 3.65 units.
  for (int i = 1; i <= 37; ++i) glide += 10 * ((0.75f - i * STEP) / 0.75f) * STEP;
  // Starts at 1 because one coasting update has already run, which makes 37 in total.
  for (int i = 1; i < 37; ++i) camera->UpdateCamera(STEP);  // 0.74 s
  const Vector3 last = camera->FocusPoint();
  EXPECT_NEAR(last.z - before.z, glide, 1e-4);
  // These two updates take the timer to 0.76 and beyond, past the end of the coast, so the focus
  // must stay exactly where it was.
  camera->UpdateCamera(STEP);
  camera->UpdateCamera(STEP);
  EXPECT_EQ(camera->FocusPoint(), last);
  ExpectNear(camera->FocusVelocity(), {0, 0, 10}, 1e-4f);  // the velocity itself is kept
}

TEST_F(CameraControllerTest, AStepOfZeroKeepsTheVelocityAndThePositionFinite) {
  CameraController* camera = MakeCamera();
  Engine::GameObject* car = MakeTarget({0, 0, 0});
  camera->SetTarget(car);
  car->transform()->SetPosition({0, 0, 0.2f});
  camera->UpdateCamera(STEP);
  car->transform()->SetPosition({0, 0, 0.4f});
  // The car has moved 0.2 since the last update, so dividing by this step of zero would give an
  // infinite velocity. The earlier speed of 10 has to be kept instead.
  camera->UpdateCamera(0);
  EXPECT_NEAR(camera->FocusVelocity().z, 10, 1e-4);
  camera->StartSlowToHalt();
  // Tries the zero step while coasting too, followed by a normal one. The camera's position is
  // built from the focus, so an infinite or undefined value there would show in the final check.
  camera->UpdateCamera(0);
  camera->UpdateCamera(STEP);
  const Vector3 position = camera->transform()->position();
  EXPECT_TRUE(std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z));
}

TEST_F(CameraControllerTest, FollowingAgainSwitchesBackToFollowingAndTheFinishPlaysTheSwoop) {
  CameraController* camera = MakeCamera();
  camera->SetTarget(MakeTarget({0, 0, 0}));
  // Either kind of following is enough to end a halt, so each is tried alone after a fresh one.
  for (const bool y : {true, false}) {
    camera->StartSlowToHalt();
    if (y) {
      camera->FollowY(true);
    } else {
      camera->FollowXZ(true);
    }
    EXPECT_EQ(camera->GetState(), CameraController::CameraState::FOLLOWING) << y;
  }
  camera->StartSlowToHalt();
  // Switching following off must not count as following again: the halt goes on.
  camera->FollowY(false);
  camera->FollowXZ(false);
  EXPECT_EQ(camera->GetState(), CameraController::CameraState::SLOWING_TO_HALT);
  camera->ZoomInAtFinish();
  // The animator's state is read after a frame has run, not straight after the call that starts
  // the swoop.
  world().Step();
  EXPECT_EQ(AnimatorState(camera), "finishLineSwoop");
}

TEST_F(CameraControllerTest, TheArenaCarriesTheSceneCameraAndBothAnimatorStates) {
  Engine::PlayerPrefs::SetInt(GameManager::FTUE_REPEAT_COUNT, 1);
  LoadMainScene();
  world().Step();  // the level loop starts and resets the track
  CameraController* camera = CameraController::Instance();
  ASSERT_NE(camera, nullptr);
  ASSERT_NE(camera->Camera(), nullptr);
  EXPECT_TRUE(camera->Camera()->transform()->IsChildOf(camera->transform()));
  auto* animator = camera->GetComponent<Engine::Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_TRUE(animator->HasState(Engine::Animator::StringToHash("null")));
  EXPECT_TRUE(animator->HasState(Engine::Animator::StringToHash("finishLineSwoop")));
  // Behind and above the start line.
  const Vector3 offset = camera->transform()->position() - Car::StartLinePosition();
  // The camera's yaw shares the distance behind the car between -x and -z, so the sum of the two
  // is tested rather than one axis.
  EXPECT_GT(offset.y, 0);
  EXPECT_LT(offset.x + offset.z, 0);
}

TEST_F(CameraControllerTest, TheLeapLandsExactlyOnTheStartLineUprightAndPreparesTheCarOnce) {
  Engine::PlayerPrefs::SetInt(GameManager::FTUE_REPEAT_COUNT, 1);
  LoadMainScene();
  world().Step();
  Car* car = Engine::Templates::Instantiate(Swervix::App::DEFAULT_CAR_TEMPLATE)->GetComponent<Car>();
  // Starts away from the line, pitched and turned by 200 degrees, so that both the landing place
  // and the upright heading have to be brought about by the leap.
  car->transform()->SetPosition({4, 9, -6});
  car->transform()->SetLocalRotation(Quaternion::Euler(10, 200, 0));
  car->SetEnabledEffects(false);
  // An empty list would let the loop over the effects below pass without checking anything.
  ASSERT_FALSE(car->m_effectsEnabledDuringGameplay.empty());
  int prepared = 0;
  GameEvents::RaceStarted.Add(&prepared, [&prepared] { ++prepared; });
  auto* leap = car->GetComponent<LeapDownToStartLine>();
  ASSERT_NE(leap, nullptr);

  const double start = Engine::Time::timeAsDouble();
  car->LeapDownToStartLine();
  for (const auto& effect : car->m_effectsEnabledDuringGameplay) EXPECT_TRUE(effect->activeSelf());
  EXPECT_EQ(leap->GetState(), LeapDownToStartLine::State::WAITING);
  bool upright = false;
  // The limit of two seconds ends the loop if the car doesn't land; the assertion after it then
  // reports the state.
  while (leap->GetState() != LeapDownToStartLine::State::LANDED && Engine::Time::timeAsDouble() - start < 2) {
    world().Step();
    const double elapsed = Engine::Time::timeAsDouble() - start;
    if (leap->GetState() == LeapDownToStartLine::State::JUMPING && elapsed > 0.52) {
      // Overwritten on each late frame of the jump, so the value left over belongs to the last
      // frame in the air. The car therefore has to be straight before it lands, not by a
      // correction on landing.
      upright = (car->transform()->localRotation() * Vector3::forward() - Vector3::forward()).magnitude() < 1e-4f;
    }
    // The race must not be prepared early in the leap. Later frames are left open here, and the
    // total is checked after the landing.
    if (elapsed < 0.4) {
      EXPECT_EQ(prepared, 0);
    }
  }
  ASSERT_EQ(leap->GetState(), LeapDownToStartLine::State::LANDED);
  EXPECT_TRUE(upright);
  EXPECT_NEAR(Engine::Time::timeAsDouble() - start, 0.7 + 1.0 / 64, 1.5 / 64);  // a frame's wait, then 0.7 s
  // Compared exactly: the car must be put on the point itself, not left near it by the last step
  // of the jump.
  EXPECT_EQ(car->transform()->position(), Car::StartLinePosition());
  EXPECT_EQ(prepared, 1);
  EXPECT_EQ(game()->GetCar(), car);
  ASSERT_EQ(m_haptics->pulses.size(), 1u);
  EXPECT_EQ(m_haptics->pulses[0].type, HapticType::HEAVY);
  // Long enough for the second pulse, due 0.2 s after the landing. It can come up to one frame
  // late, so the gap may be anything from 0.2 to about 0.216 s.
  world().RunFor(0.3);
  ASSERT_EQ(m_haptics->pulses.size(), 2u);
  EXPECT_EQ(m_haptics->pulses[1].type, HapticType::LIGHT);
  EXPECT_GE(m_haptics->pulses[1].at - m_haptics->pulses[0].at, 0.2 - 1e-6);
  EXPECT_LE(m_haptics->pulses[1].at - m_haptics->pulses[0].at, 0.2 + 1.0 / 64);
  // Checked again after the extra time, since a landed leap must not prepare the car a second
  // time.
  EXPECT_EQ(prepared, 1);
}

// Checks the chase camera after each of its physics steps, against the car where it then stood.
class ChaseWatcher : public Engine::Component {
 public:
  // One physics step as the watcher saw it. The focus worked out from the transform is kept beside
  // the camera's own focus point, so a test can tell whether the camera really moved to where it
  // says it looks.
  struct Sample {
    CameraController::CameraState state;
    bool followingY;
    Vector3 focus;  // the camera's position minus its offset
    Vector3 focusPoint;
    Vector3 car;
    Quaternion rotation;
    Vector3 velocity;
    float timer;
    float step;
  };
  std::vector<Sample> samples;

 protected:
  void FixedUpdate() override {
    const CameraController* camera = CameraController::Instance();
    const GameController* game = GameController::m_instance.Get();
    const Car* car = game ? game->GetCar() : nullptr;
    // Steps without a camera, a car or a target are skipped, so the first sample is already a
    // complete one and can serve as the reference.
    if (!camera || !car || !camera->GetTarget()) return;
    samples.push_back({camera->GetState(), camera->IsFollowingY(),
                       camera->transform()->position() - camera->CurrentOffset(), camera->FocusPoint(),
                       car->transform()->position(), camera->transform()->rotation(), camera->FocusVelocity(),
                       camera->m_slowToHaltTimer, Engine::Time::fixedDeltaTime()});
  }
};

class ChaseOnALevelTest : public CameraControllerTest {
 protected:
  // Drives a generated level, steered along the sections or not at all, and checks every camera step
  // while following; then the finish's swoop or the fall's coast.
  void DriveAndCheck(bool steer);
};

// Loads the scene, swaps in a generated level, lands a car and drives it until it finishes or
// falls. The recorded steps are checked afterwards in one pass, and the ending that belongs to the
// steering is checked last.
void ChaseOnALevelTest::DriveAndCheck(bool steer) {
  Engine::PlayerPrefs::SetInt(GameManager::FTUE_REPEAT_COUNT, 1);
  LoadMainScene();
  world().Step();
  SetLevels({RandomLevel(12)});
  // The scene has already built a track by now, so it has to be reset for the new level to be
  // used.
  game()->ResetTrack();
  ASSERT_GT(TrackController::m_instance->GetTrackSectionCount(), 10);
  auto* watcher = Engine::GameObject::Create("Watcher")->AddComponent<ChaseWatcher>();
  Car* car = Engine::Templates::Instantiate(Swervix::App::DEFAULT_CAR_TEMPLATE)->GetComponent<Car>();
  car->transform()->SetPosition({0, 6, -4});
  car->LeapDownToStartLine();
  // The game takes over the car during its leap; driving may start only after that.
  ASSERT_TRUE(world().RunUntil([&] { return game()->GetCar() == car; }, 200));
  world().Step();
  game()->StartCarDriving();
  // Heads along the section beneath: +x on horizontal ones (held), +z on the others.
  const auto done = [&] { return car->GetCarState() == Car::CarState::FINISHED || car->IsCarFalling(); };
  // The limit of 7680 frames, two minutes at 64 frames a second, keeps a car that neither finishes
  // nor falls from hanging the test.
  for (int frame = 0; frame < 64 * 120 && !done(); ++frame) {
    const TrackSection* section = car->LastTrackSection();
    if (steer && section && section->IsHorizontal()) {
      Engine::Input::PressPointer(0, 0, 0);
    } else {
      Engine::Input::ReleasePointer(0);
    }
    world().Step();
  }
  Engine::Input::ReleasePointer(0);
  ASSERT_TRUE(done());
  const bool finished = car->GetCarState() == Car::CarState::FINISHED;
  EXPECT_EQ(finished, steer);
  // The number is fixed here because the watcher goes on recording; later samples belong to the
  // swoop or the coast.
  const size_t ended = watcher->samples.size();
  ASSERT_GT(ended, 50u);
  // The view direction of the first sample is the reference for the whole drive: the camera moves
  // with the car but must not turn.
  const Quaternion angles = watcher->samples.front().rotation;
  for (size_t i = 1; i < ended; ++i) {
    const auto& before = watcher->samples[i - 1];
    const auto& now = watcher->samples[i];
    if (now.state != CameraController::CameraState::FOLLOWING) continue;
    SCOPED_TRACE(testing::Message() << "step " << i);
    EXPECT_NEAR(now.focus.x, now.car.x, 1e-3);
    EXPECT_NEAR(now.focus.z, now.car.z, 1e-3);
    if (now.followingY) {
      const float gap = std::fabs(now.car.y - now.focusPoint.y);
      const float previousGap = std::fabs(before.car.y - before.focusPoint.y);
      // The damping leaves at most 99 hundredths of the old gap, and the car's own change of
      // height can add to it. With a gap of 1 and a drop of 0.05 the new gap may be up to 1.04.
      EXPECT_LE(gap, 0.99f * previousGap + std::fabs(now.car.y - before.car.y) + 1e-4f);
    }
    EXPECT_LT((now.rotation * Vector3::forward() - angles * Vector3::forward()).magnitude(), 1e-5f);
  }

  CameraController* camera = CameraController::Instance();
  if (finished) {
    world().Frames(2);
    EXPECT_EQ(AnimatorState(camera), "finishLineSwoop");
    EXPECT_FALSE(camera->IsFollowingY());
    return;
  }
  // The fall: the focus coasts with its last velocity and stands still 0.75 s later.
  ASSERT_TRUE(world().RunUntil(
      [&] { return camera->GetState() == CameraController::CameraState::SLOWING_TO_HALT; }, 64));
  const size_t coastFrom = watcher->samples.size();
  world().RunFor(0.8);
  const Vector3 stopped = camera->FocusPoint();
  int coasted = 0;
  for (size_t i = coastFrom; i < watcher->samples.size(); ++i) {
    const auto& before = watcher->samples[i - 1];
    const auto& now = watcher->samples[i];
    // A move counts as coasting only if the camera was already slowing in the sample before;
    // otherwise part of the step could still have followed the car.
    if (before.state != CameraController::CameraState::SLOWING_TO_HALT) continue;
    SCOPED_TRACE(testing::Message() << "coast step " << i);
    // The share of the speed that is left: at a timer of 0.3 it is 0.45 / 0.75 = 0.6. The stored
    // velocity stays the same, and the shrinking share alone slows the focus.
    const float k = (0.75f - now.timer) / 0.75f;
    ExpectNear(now.focusPoint - before.focusPoint, before.velocity * (k * now.step), 1e-4f);
    EXPECT_EQ(now.velocity, before.velocity);
    if (k > 0) ++coasted;
  }
  // Makes sure the loop really checked a run of moving steps and didn't skip them all.
  EXPECT_GE(coasted, 30);
  world().RunFor(0.5);
  EXPECT_EQ(camera->FocusPoint(), stopped);
}

TEST_F(ChaseOnALevelTest, SteeredToTheFinishTheCameraFollowsThenSwoops) { DriveAndCheck(true); }

TEST_F(ChaseOnALevelTest, NeverSteeredTheCarFallsAndTheCameraCoastsToAStop) { DriveAndCheck(false); }

TEST_F(CameraControllerTest, TheLeapsUpwardSpeedRisesTheHeightInTheTimeAgainstGravity) {
  const float g = Engine::Physics::gravity().y;
  const float v = LeapDownToStartLine::InitialYVelocity(-3, 0.7f);
  // The height after 0.7 s is v * t + g * t * t / 2, which must come to the requested change of
  // -3. Gravity is read from the engine, so the check holds for whatever value is set there.
  EXPECT_NEAR(v * 0.7f + 0.5f * g * 0.7f * 0.7f, -3, 1e-5);
}

TEST_F(CameraControllerTest, TweensEaseOrRunLinearlyAndStopAtTheirDestination) {
  struct Case {
    bool linear;
    float quarter, half;
  };
  // The eased curve is 3t² - 2t³: at a quarter of the time it gives 0.1875 - 0.03125 = 0.15625,
  // and at half the time 0.5, the same as the linear one.
  for (const Case c : {Case{false, 0.15625f, 0.5f}, Case{true, 0.25f, 0.5f}}) {
    SCOPED_TRACE(c.linear);
    auto* mover = Engine::GameObject::Create("Mover")->AddComponent<Movement3D>();
    mover->transform()->SetLocalPosition({2, 0, 0});
    mover->MoveBy({1, 0, 0}, 1, c.linear);
    world().Step(0.25);
    EXPECT_NEAR(mover->transform()->localPosition().x, 2 + c.quarter, 1e-6);
    world().Step(0.25);
    EXPECT_NEAR(mover->transform()->localPosition().x, 2 + c.half, 1e-6);
    // Takes the total to 1.25 s for a tween of one second. The position must be exactly the
    // destination, with no overshoot from the extra time.
    world().Step(0.75);
    EXPECT_EQ(mover->transform()->localPosition().x, 3);
    EXPECT_FALSE(mover->IsMoving());
    mover->ResetPosition();
    EXPECT_EQ(mover->transform()->localPosition().x, 2);

    // Half a second of two is again a quarter of the time, so y should be 1 when linear and 0.625
    // when eased.
    mover->MoveTo({0, 4, 0}, 2);  // keeps the linear flag
    world().Step(0.5);
    EXPECT_NEAR(mover->transform()->localPosition().y, 4 * (c.linear ? 0.25f : 0.15625f), 1e-5);
    // Resets in the middle of a move this time. The step afterwards shows that the tween has
    // really stopped and doesn't carry the object off again.
    mover->ResetPosition();
    EXPECT_FALSE(mover->IsMoving());
    EXPECT_EQ(mover->transform()->localPosition(), (Vector3{2, 0, 0}));
    world().Step(0.5);
    EXPECT_EQ(mover->transform()->localPosition(), (Vector3{2, 0, 0}));
  }
}

TEST_F(CameraControllerTest, RotatingToAnAngleTakesTheShortWayRound) {
  // The first angle is shifted by whole turns until it lies within half a turn of the second: 350
  // near 10 becomes -10, 10 near 350 becomes 370, and -700 near 0 becomes 20. Exactly half a turn
  // is left as it is.
  EXPECT_EQ(Rotator::UnwrapAngle(350, 10), -10);
  EXPECT_EQ(Rotator::UnwrapAngle(10, 350), 370);
  EXPECT_EQ(Rotator::UnwrapAngle(-700, 0), 20);
  EXPECT_EQ(Rotator::UnwrapAngle(180, 0), 180);
  EXPECT_EQ(Rotator::UnwrapEulerAngles({350, 0, 190}, {10, 0, 0}), (Vector3{-10, 0, -170}));

  auto* rotator = Engine::GameObject::Create("Rotator")->AddComponent<Rotator>();
  rotator->transform()->SetLocalRotation(Quaternion::Euler(0, 350, 0));
  rotator->RotateTo({0, 10, 0}, 1);
  // Only the difference is tested, since the turn may be stored as -10 to 10 or as 350 to 370.
  // Both go 20 degrees forward, not 340 back.
  EXPECT_NEAR(rotator->m_destinationRot.y - rotator->m_startRot.y, 20, 1e-3);
  world().Step(0.5);
  ExpectNear(rotator->transform()->localRotation() * Vector3::forward(), Vector3::forward());  // through 0
  world().Step(0.6);
  ExpectNear(rotator->transform()->localRotation() * Vector3::forward(),
             Quaternion::Euler(0, 10, 0) * Vector3::forward());
  EXPECT_FALSE(rotator->IsMoving());

  rotator->RotateBy({0, 0, 90}, 1, true);
  // Half of a linear turn by 90 degrees about z, which began at 0.
  world().Step(0.5);
  EXPECT_NEAR(rotator->transform()->localRotation().eulerAngles().z, 45, 1e-3);
}

TEST_F(CameraControllerTest, BothTweensStopWhenTheyWake) {
  Engine::Templates::Register<Movement3D>("Test/Tweens", [] {
    Engine::GameObject* root = Engine::GameObject::Create("Tweens");
    // The template leaves both tweens marked as moving though no move was started; waking the copy
    // has to clear the flags.
    root->AddComponent<Movement3D>()->moving = true;
    root->AddComponent<Rotator>()->m_moving = true;
    return root;
  });
  Engine::GameObject* tweens = Engine::Templates::Instantiate("Test/Tweens");
  EXPECT_FALSE(tweens->GetComponent<Movement3D>()->IsMoving());
  EXPECT_FALSE(tweens->GetComponent<Rotator>()->IsMoving());
}

TEST_F(CameraControllerTest, ARotatingPieceRollsToItsTargetWithoutOvershoot) {
  auto* piece = Engine::GameObject::Create("Piece")->AddComponent<RotatingPiece>();
  piece->m_maxRotation = 30;
  piece->m_rotationSpeed = 40;
  // Euler angles are read back between 0 and 360, so a roll of -30 appears as 330 and is folded to
  // the signed value.
  auto roll = [piece] {
    const float z = piece->transform()->localRotation().eulerAngles().z;
    return z > 180 ? z - 360 : z;
  };
  struct Case {
    RotatingPiece::Rotation rotation;
    float target;
  };
  // Each case starts where the one before ended: 0 to 30, 30 to -30, then -30 to 0. The longest is
  // 60 degrees, 1.5 s at this speed, so 2.25 s is enough for all three.
  for (const Case c : {Case{RotatingPiece::Rotation::LEFT, 30}, Case{RotatingPiece::Rotation::RIGHT, -30},
                       Case{RotatingPiece::Rotation::NONE, 0}}) {
    piece->Rotate(c.rotation);
    EXPECT_EQ(piece->m_targetRotation, c.target);
    const float from = piece->m_currentRotation;
    world().Step(0.25);
    // At 40 degrees a second a quarter of a second turns the piece by 10, towards the target: from
    // 30 to 20 when rolling right, and from -30 to -20 on the way back.
    EXPECT_NEAR(piece->m_currentRotation, from + std::copysign(10.0f, c.target - from), 1e-4);
    world().Step(2);
    EXPECT_EQ(piece->m_currentRotation, c.target);
    EXPECT_NEAR(roll(), c.target, 1e-3);
  }
  piece->m_targetRotation = 12;  // an unchanged rotation leaves the target alone
  piece->Rotate(RotatingPiece::Rotation::NONE);
  EXPECT_EQ(piece->m_targetRotation, 12);
}

TEST_F(CameraControllerTest, TheFollowingElementMapsTheViewAndWaitsOffScreenWithoutACar) {
  Engine::GameObject* view = Engine::GameObject::Create("View");
  auto* camera = view->AddComponent<Engine::Camera>();
  camera->SetAspect(0.5f);
  Engine::GameObject* canvasObject = Engine::GameObject::Create("Canvas");
  auto* canvas = canvasObject->AddComponent<Engine::RectTransform>();
  canvas->SetSizeDelta({1080, 1920});
  struct Case {
    Engine::Vector2 pivot, expected;
  };
  // The point straight ahead is in the middle of the view, so the result is the canvas size times
  // (0.5 - pivot). For the pivot {1, 0.25} that gives 1080 * -0.5 = -540 and 1920 * 0.25 = 480.
  for (const Case c : {Case{{0.5f, 0.5f}, {0, 0}}, Case{{0, 0}, {540, 960}}, Case{{1, 0.25f}, {-540, 480}}}) {
    canvas->SetPivot(c.pivot);
    const Engine::Vector2 at = FollowCar::WorldToCanvasPosition(*canvas, *camera, {0, 0, 10});
    EXPECT_NEAR(at.x, c.expected.x, 1e-3);
    EXPECT_NEAR(at.y, c.expected.y, 1e-3);
  }

  Engine::GameObject* element = Engine::GameObject::Create("Marker");
  element->AddComponent<Engine::RectTransform>();
  element->AddComponent<FollowCar>();
  world().Step();
  world().ExpectLog(Engine::Log::Level::Warning, "RootCanvas");
  // Without a car the element is parked at the largest float on both axes, which is compared
  // exactly.
  constexpr float FAR = std::numeric_limits<float>::max();
  EXPECT_EQ(element->GetComponent<Engine::RectTransform>()->anchoredPosition(), (Engine::Vector2{FAR, FAR}));
}

}  // namespace
}  // namespace GameTest
