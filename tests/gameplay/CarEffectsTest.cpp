// The car's engine pitch, its start, finish, reset and falling sounds, the skid sound and dust, the
// skid-mark trails and the wheels.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/CarEffects.h"
#include "app/MainScene.h"
#include "core/audio/AudioChannel.h"
#include "engine/Audio.h"
#include "engine/Collision.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/Rendering.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "gameplay/Car.h"
#include "gameplay/SkidMark.h"
#include "gameplay/TrackFixture.h"

namespace GameTest {
namespace {

using Engine::Vector3;

// The fixed step for the whole file. Expected smoothed speeds, pitch drift and wheel angles are
// all products of this value, so changing it means working out the literal numbers again.
constexpr float STEP = 0.02f;

// Tests mostly write the car's fields and call one of its methods directly, then read the result
// from the audio sources and from the list of recorded sounds. Channel 3 carries the engine, 6 the
// skid, 7 the starter loop and 2 the crash.
class CarEffectsTest : public TrackFixture {
 protected:
  void SetUp() override {
    TrackFixture::SetUp();
    Engine::Time::SetFixedDeltaTime(STEP);
  }
  // The shipped car template, under a parent as on the track.
  Car* MakeCar(Vector3 position = {0, 0, 0}) {
    // The parent matters to the dust test: a stopped skid hands its dust over to the car's parent.
    Engine::GameObject* parent = Engine::GameObject::Create("Parent");
    Engine::GameObject* root = Engine::Templates::Instantiate(Swervix::App::DEFAULT_CAR_TEMPLATE, parent->transform());
    root->transform()->SetPosition(position);
    world().Step();  // fades read the frame time from the first step on
    return root->GetComponent<Car>();
  }
  // Dereferences the channel without a check, so pass only a channel number that exists.
  Engine::AudioSource* Source(int channel) { return audio().GetChannel(channel)->GetAudioSource(); }
  float Volume(int channel) { return Source(channel)->volume(); }
  bool Playing(int channel) { return Source(channel)->isPlaying(); }
  // Null when nothing has been recorded since the last clear. The pointer refers into the list
  // itself, so it must not be kept across a clear.
  const RecordingAudio::Played* Last() { return audio().played.empty() ? nullptr : &audio().played.back(); }
  // The box is 1 high and placed by its centre, so half its height is taken off: with top 0 it
  // spans -1 to 0 in y.
  void MakeFloor(float top) {
    Engine::GameObject* floor = Engine::GameObject::Create("Floor");
    floor->transform()->SetPosition({0, top - 0.5f, 0});
    floor->AddComponent<Engine::BoxCollider>()->SetSize({200, 1, 200});
  }
  // Frames of 1/64 s until `seconds` of scaled time have passed since `from`.
  void RunUntilTime(double from, double seconds) {
    while (Engine::Time::timeAsDouble() - from < seconds - 1e-9) world().Step();
  }
};

// At top speed 12 a gear spans 2 units of speed. Gear 0 scales the base pitch 0.7 by 0.2 to 1
// across its band; higher gears scale it by 0.85 to 1, times 1 + 0.035 per gear. Speed 5 is half
// way through gear 2: 1.07 * 0.7 * 0.925 = 0.692825.
TEST_F(CarEffectsTest, EnginePitchFollowsGearsOfTheSmoothedSpeed) {
  Car* car = MakeCar();
  // The first four numbers are written to the car, the last two are read back after a single
  // update.
  struct Case {
    const char* what;
    float topSpeed;
    float audioSpeed, forward;
    float pitch;     // expected
    float smoothed;  // expected
  };
  // The smoothed speeds fit a step in proportion to the gap: 0.12 * 0.02 * 10 = 0.024 going up,
  // 1.2 * 0.02 * 0.5 = 0.012 coming down from 3.5. In the last row the same step would take 4.01
  // to about 3.91, but the lower edge of gear 2 stops it at 4.
  const Case cases[] = {
      {"base at 12: gear 0 at rest", 12, 0, 0, 0.2f * 0.7f, 0},
      {"base at 24: gear 0 at rest", 24, 0, 0, 0.2f * 1.5f, 0},
      {"gear 2, half way", 12, 5, 5, 0.692825f, 5},
      {"speeding up at 0.12 per second", 12, 0, 10, 0.7f * (0.2f + 0.8f * (0.024000001f / 2)), 0.024000001f},
      {"slowing at 1.2 per second", 12, 3.5f, 3, 1.035f * 0.7f * (0.85f + 0.15f * (3.488f - 2) / 2), 3.488f},
      {"slowing holds the gear band", 12, 4.01f, 0, 1.07f * 0.7f * 0.85f, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    car->m_topSpeed = c.topSpeed;
    car->m_grounded = true;
    // Set afresh for each case, since the update writes the smoothed speed back and would carry it
    // into the next one.
    car->m_audioCarSpeed = c.audioSpeed;
    car->m_forwardSpeed = c.forward;
    car->UpdateEngineSound();
    EXPECT_NEAR(EnginePitch(), c.pitch, 1e-6);
    EXPECT_NEAR(car->m_audioCarSpeed, c.smoothed, 1e-6);
  }
}

TEST_F(CarEffectsTest, SlowingDownNeverShiftsDownAndAirborneThePitchDriftsOneStepAtATime) {
  Car* car = MakeCar();
  car->m_topSpeed = 12;
  car->m_grounded = true;
  car->m_audioCarSpeed = 7.9f;  // gear 3
  car->m_forwardSpeed = 0;
  // Gear 3 starts at 6. The speed gets there within the first dozen or so steps; the rest of the
  // 500 show that it stays put although the car stands still.
  for (int i = 0; i < 500; ++i) {
    car->UpdateEngineSound();
    ASSERT_GE(car->m_audioCarSpeed, 6) << i;
  }
  EXPECT_NEAR(EnginePitch(), 1.105f * 0.7f * 0.85f, 1e-5);

  car->m_grounded = false;
  // Starts above the target of 0.77, so the drift goes down: 0.23 at 0.02 a step brings it within
  // one step after 11 updates.
  Source(3)->SetPitch(1);
  const float target = 0.7f * 1.1f;
  float previous = EnginePitch();
  for (int i = 0; i < 30; ++i) {
    car->UpdateEngineSound();
    const float pitch = EnginePitch();
    EXPECT_NEAR(std::fabs(pitch - previous), STEP, 1e-6) << i;
    // Once within a step of the target the pitch still moves by a full step and swings around it,
    // so getting closer is required only while it is farther away.
    if (std::fabs(previous - target) > STEP) {
      EXPECT_LT(std::fabs(pitch - target), std::fabs(previous - target)) << i;
    }
    previous = pitch;
  }
  EXPECT_LE(std::fabs(previous - target), STEP + 1e-6);

  // With a top speed of 0 the update must leave both the pitch and the smoothed speed as they
  // were.
  car->m_topSpeed = 0;
  car->m_grounded = true;
  const float held = EnginePitch();
  car->m_audioCarSpeed = 3;
  car->UpdateEngineSound();
  EXPECT_EQ(EnginePitch(), held);
  EXPECT_EQ(car->m_audioCarSpeed, 3);
}

TEST_F(CarEffectsTest, TheStartLoopsTheEngineAndFadesOutTheStarter) {
  Car* car = MakeCar();
  // The reset starts the starter loop on channel 7, which gives the start something to fade out.
  car->ResetCar();
  ASSERT_TRUE(Playing(7));
  const double start = Engine::Time::timeAsDouble();
  car->StartDriving();
  const RecordingAudio::Played* engine = Last();
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(engine->clip, "CAR_LOOP");
  EXPECT_EQ(engine->channel, 3);
  EXPECT_TRUE(engine->looping);
  EXPECT_TRUE(engine->force);
  EXPECT_EQ(engine->pitch, 1);
  EXPECT_LT(Volume(7), 1);  // the first fade step runs at once
  RunUntilTime(start, 0.15);
  // Ten frames pass 0.15 s, at 0.15625. With the frame counted at once the fade has used 0.171875
  // of its 0.3 s, so the volume is about 0.427.
  const double faded = Engine::Time::timeAsDouble() - start + 1.0 / 64;  // the frame time counted at once
  EXPECT_NEAR(Volume(7), 1 - faded / 0.3, 1e-5);
  EXPECT_TRUE(Playing(7));
  // Past the 0.3 s fade by more than two frames. This fade also stops the source, unlike the
  // engine's fade at the finish.
  RunUntilTime(start, 0.34);
  EXPECT_FALSE(Playing(7));
  EXPECT_TRUE(Playing(3));
}

TEST_F(CarEffectsTest, TheFinishFadesTheEngineOutAndTheStarterInToHalfVolume) {
  Car* car = MakeCar();
  car->StartDriving();
  // Both fades act on channel 7, so the first must end before the finish starts its own.
  world().RunFor(0.4);  // the starter's fade-out is over
  const double start = Engine::Time::timeAsDouble();
  car->StartFinishSounds();
  EXPECT_EQ(Last()->clip, "CAR_STARTER_LOOP");
  EXPECT_EQ(Last()->channel, 7);
  EXPECT_TRUE(Last()->looping);
  RunUntilTime(start, 0.25);
  // Half way through a 0.5 s fade. The tolerance leaves room for one frame, which is about 0.03 of
  // the volume.
  EXPECT_NEAR(Volume(3), 0.5f, 0.05f);
  EXPECT_NEAR(Volume(7), 0.25f, 0.025f);
  RunUntilTime(start, 0.55);
  EXPECT_EQ(Volume(3), 0);
  EXPECT_TRUE(Playing(3));  // a fade only changes the volume
  EXPECT_EQ(Volume(7), 0.5f);
}

TEST_F(CarEffectsTest, TheResetSilencesEngineSkidAndStarterThenPlaysTheStarterLoop) {
  Car* car = MakeCar();
  // Puts sound on all three channels first, so that the silence checked below can only come from
  // the reset.
  for (const int channel : {3, 6, 7}) car->PlayCarSound(channel, m_sounds->CAR_LOOP, true);
  audio().played.clear();
  car->ResetCar();
  EXPECT_FALSE(Playing(3));
  EXPECT_FALSE(Playing(6));
  ASSERT_EQ(audio().played.size(), 1u);
  EXPECT_EQ(Last()->clip, "CAR_STARTER_LOOP");
  EXPECT_EQ(Last()->channel, 7);
  EXPECT_TRUE(Playing(7));
  // The starter's channel volume of 0.5 is also the level its fade-in reaches at the finish.
  EXPECT_EQ(Car::GetChannelVolume(7), 0.5f);
  EXPECT_EQ(Car::GetChannelVolume(3), 1);
  EXPECT_EQ(Car::GetChannelVolume(6), 1);
}

// Two timings run side by side: the engine fades over 1.5 s, and the crash sounds at 3 s. The
// fade's coroutine has already ended by 1.55 s, so the crash does not depend on it still running.
TEST_F(CarEffectsTest, FallingFadesTheEngineCrashesAfterThreeSecondsAndSetsTheCarOnFire) {
  Car* car = MakeCar();
  car->StartDriving();
  audio().played.clear();
  const double start = Engine::Time::timeAsDouble();
  car->StartFallingEffects();
  ASSERT_NE(car->m_fireParticle.Get(), nullptr);
  EXPECT_EQ(car->m_fireParticle->transform()->parent(), car->transform());
  EXPECT_TRUE(car->m_fallingCoroutine.running());
  RunUntilTime(start, 0.75);
  EXPECT_NEAR(Volume(3), 0.5f, 0.02f);
  RunUntilTime(start, 1.55);
  EXPECT_EQ(Volume(3), 0);
  EXPECT_FALSE(car->m_fallingCoroutine.running());
  EXPECT_EQ(audio().Find("CAR_CRASH"), nullptr);
  // Leaves a little more than one frame after 3 s, as the crash falls on a frame and not on the
  // exact time.
  RunUntilTime(start, 3.02);
  const RecordingAudio::Played* crash = audio().Find("CAR_CRASH");
  ASSERT_NE(crash, nullptr);
  EXPECT_TRUE(crash->oneShot);
  EXPECT_EQ(crash->volume, 2);
  EXPECT_EQ(crash->channel, 2);
  EXPECT_EQ(crash->pitch, 1);
  EXPECT_NEAR(crash->at - start, 3, 1.0 / 64);

  car->StartFallingEffects();
  // Held as a Ref because the particle system is destroyed below; alive() can still be asked then,
  // where a raw pointer would dangle.
  const Engine::Ref<Engine::ParticleSystem> fire = car->m_fireParticle;
  car->ResetCar();  // stops the fade and puts the fire out
  EXPECT_FALSE(car->m_fallingCoroutine.running());
  world().Step();
  EXPECT_FALSE(fire.alive());
}

TEST_F(CarEffectsTest, ATimeScaleOfZeroHoldsTheFades) {
  Car* car = MakeCar();
  car->StartDriving();
  car->StartFallingEffects();
  // Ten frames are about 0.16 s, so the 1.5 s fade is still near its beginning when time stops.
  world().Frames(10);
  const float held = Volume(3);
  Engine::Time::SetTimeScale(0);
  // A hundred frames are about 1.56 s, enough to finish the fade if it ran on unscaled time.
  world().Frames(100);
  EXPECT_EQ(Volume(3), held);
  Engine::Time::SetTimeScale(1);
  world().Step();
  EXPECT_LT(Volume(3), held);
}

TEST_F(CarEffectsTest, EachSkidStartDrawsOneSoundFromTheSharedGeneratorAndASecondStartNothing) {
  Car* car = MakeCar();
  constexpr int SEED = 321;
  Engine::Random::InitState(SEED);
  std::vector<int> draws;
  // Draws the expected numbers in advance; the generator is then seeded again so the car meets the
  // same sequence. One more is drawn than there are skids, for the check at the end.
  for (int i = 0; i < 6; ++i) draws.push_back(Engine::Random::Range(0, 5));
  Engine::Random::InitState(SEED);
  for (int i = 0; i < 5; ++i) {
    audio().played.clear();
    car->StartSkidding();
    ASSERT_EQ(audio().played.size(), 1u);
    // Clip names count from 1, so a draw of 0 is SKID_1.
    EXPECT_EQ(Last()->clip, "SKID_" + std::to_string(draws[i] + 1)) << i;
    EXPECT_EQ(Last()->channel, 6);
    EXPECT_TRUE(Last()->looping);
    const Engine::Ref<Engine::ParticleSystem> dust = car->m_dustParticle;
    car->StartSkidding();  // already skidding
    EXPECT_EQ(audio().played.size(), 1u);
    EXPECT_EQ(car->m_dustParticle, dust);
    car->StopSkidding(false);
  }
  // The sixth number comes next only if the five skids took one draw each and the repeated starts
  // took none.
  EXPECT_EQ(Engine::Random::Range(0, 5), draws[5]);
}

TEST_F(CarEffectsTest, AStopFadesTheSkidOrEndsItAtOnceAndWithoutASkidOnlyEndsAFadeWhenNotFading) {
  Car* car = MakeCar();
  car->StartSkidding();
  const double start = Engine::Time::timeAsDouble();
  car->StopSkidding(true);
  EXPECT_FALSE(car->IsSkidding());
  EXPECT_TRUE(car->m_fadingCoroutine.running());
  // Half of the 0.5 s skid fade, hence a volume near 0.5.
  RunUntilTime(start, 0.25);
  EXPECT_NEAR(Volume(6), 0.5f, 0.05f);
  car->StopSkidding(true);  // not skidding, fading: the fade goes on
  EXPECT_TRUE(car->m_fadingCoroutine.running());
  RunUntilTime(start, 0.55);
  EXPECT_FALSE(car->m_fadingCoroutine.running());
  EXPECT_EQ(Volume(6), 0);

  car->StartSkidding();
  car->StopSkidding(true);
  // Three frames are about 0.05 s, so the fade is certainly still running when the second stop
  // arrives.
  world().Frames(3);
  car->StopSkidding(false);  // not skidding: ends the fade and the sound
  EXPECT_FALSE(car->m_fadingCoroutine.running());
  EXPECT_FALSE(Playing(6));

  car->StartSkidding();
  car->StopSkidding(false);
  EXPECT_FALSE(Playing(6));
  EXPECT_FALSE(car->m_fadingCoroutine.running());

  car->StartSkidding();
  car->StopSkidding(true);
  car->StartSkidding();  // a new skid ends the fade and is heard in full
  EXPECT_FALSE(car->m_fadingCoroutine.running());
  EXPECT_EQ(Volume(6), 1);
}

TEST_F(CarEffectsTest, TheDustIsLeftUnderTheCarsParentStopsLoopingAndIsGoneAfterASecond) {
  // Away from the origin, so that a change of parent which kept the local position would show up
  // as a jump.
  Car* car = MakeCar({3, 0, 4});
  car->StartSkidding();
  const Engine::Ref<Engine::ParticleSystem> dust = car->m_dustParticle;
  ASSERT_TRUE(dust.alive());
  EXPECT_EQ(dust->transform()->parent(), car->transform());
  EXPECT_TRUE(dust->loop());
  car->transform()->SetPosition({5, 0, 9});
  // Read after the car has moved and before the stop, so it is the world position the dust must
  // keep when it changes parent.
  const Vector3 at = dust->transform()->position();
  const double start = Engine::Time::timeAsDouble();
  car->StopSkidding(true);
  // The car lets go of the dust at once, which leaves the next skid free to make its own while the
  // old one dies out.
  EXPECT_EQ(car->m_dustParticle.Get(), nullptr);
  EXPECT_EQ(dust->transform()->parent(), car->transform()->parent());
  EXPECT_EQ(dust->transform()->position(), at);
  EXPECT_FALSE(dust->loop());
  RunUntilTime(start, 0.95);
  EXPECT_TRUE(dust.alive());
  RunUntilTime(start, 1.05);
  EXPECT_FALSE(dust.alive());
}

TEST_F(CarEffectsTest, AResetWhileSkiddingLeavesNoDustAndTheNextSkidIsHeard) {
  Car* car = MakeCar();
  car->StartSkidding();
  const Engine::Ref<Engine::ParticleSystem> dust = car->m_dustParticle;
  // The reset must clear the skidding state as well as the sound: a start while already skidding
  // plays nothing, so the next skid would be silent.
  car->ResetCar();
  EXPECT_FALSE(car->IsSkidding());
  EXPECT_FALSE(Playing(6));
  world().RunFor(1.1);
  EXPECT_FALSE(dust.alive());
  EXPECT_TRUE(Engine::Object::FindObjectsOfType<Engine::ParticleSystem>().size() ==
              car->m_effectsEnabledDuringGameplay.size());  // only the car's own effects
  audio().played.clear();
  car->StartSkidding();
  ASSERT_NE(Last(), nullptr);
  EXPECT_EQ(Last()->channel, 6);
  EXPECT_TRUE(Playing(6));
  EXPECT_EQ(Volume(6), 1);
}

// Skid sounds draw from the shared random generator, so a track built from its running state would
// depend on how often the player skidded. The ids of the second track must be the same after 0 and
// after 7 skids.
TEST_F(CarEffectsTest, SkidsBetweenLevelsDoNotChangeTheNextTrack) {
  auto generateAfter = [this](int skids) {
    auto level = RandomLevel(12);
    // The same level three times, so completing one leads to a level with the same contents.
    SetLevels({level, level, level});
    TrackController* track = MakeTrack();
    track->GenerateSKU1Track();
    Car* car = MakeCar();
    for (int i = 0; i < skids; ++i) {
      car->StartSkidding();
      car->StopSkidding(false);
    }
    LevelManager::Instance()->LevelComplete();
    track->GenerateSKU1Track();
    return Ids(*track);
  };
  const std::vector<std::string> first = generateAfter(0);
  // The second run needs a fresh world to be comparable with the first. This restart does not go
  // through SetUp, so the template paths and the fixed step are set again here.
  StopWorld();
  StartWorld();
  m_paths = TrackTemplates::Register();
  Engine::Time::SetFixedDeltaTime(STEP);
  EXPECT_EQ(generateAfter(7), first);
}

TEST_F(CarEffectsTest, ASkidMarkGrowsOneTrailNearTheGroundAndLeavesItBehindForFiveSeconds) {
  MakeFloor(0);
  Car* car = MakeCar();
  world().Step();
  ASSERT_EQ(car->m_skidMarks.size(), 4u);
  car->UpdateSkidMarks();
  std::vector<Engine::Ref<Engine::Transform>> trails;
  for (const SkidMark& mark : car->m_skidMarks) {
    EXPECT_TRUE(mark.IsSkidActive());
    ASSERT_EQ(mark.Container()->childCount(), 1);
    Engine::Transform* trail = mark.Container()->GetChild(0);
    EXPECT_FLOAT_EQ(trail->GetComponent<Engine::TrailRenderer>()->widthMultiplier(), 0.375f);
    trails.emplace_back(trail);
  }
  // A second update near the ground keeps the trail it has instead of adding another.
  car->UpdateSkidMarks();
  for (const SkidMark& mark : car->m_skidMarks) EXPECT_EQ(mark.Container()->childCount(), 1);

  // Longer than the 5 s a trail lasts once left behind, so a lifetime counted from creation would
  // already have ended it.
  world().RunFor(6);  // attached time does not count
  car->transform()->SetPosition({0, 0.6f, 0});  // out of reach
  const Vector3 left = trails[0]->position();
  world().Step();
  car->UpdateSkidMarks();
  // Moving the car after the trails are released shows that they no longer follow it.
  car->transform()->SetPosition({10, 0.6f, 0});
  for (const Engine::Ref<Engine::Transform>& trail : trails) EXPECT_EQ(trail->parent(), nullptr);
  EXPECT_LT((trails[0]->position() - left).magnitude(), 1e-5f);
  EXPECT_FALSE(car->m_skidMarks[0].IsSkidActive());
  // 4.9 s and then 5.1 s in total bracket the lifetime of 5 s.
  world().RunFor(4.9);
  for (const Engine::Ref<Engine::Transform>& trail : trails) EXPECT_TRUE(trail.alive());
  world().RunFor(0.2);
  for (const Engine::Ref<Engine::Transform>& trail : trails) EXPECT_FALSE(trail.alive());
}

TEST_F(CarEffectsTest, AContainerHoldingATrailGetsNoSecondAndDestroyingTheMarksDetachesThemAll) {
  MakeFloor(0);
  Car* car = MakeCar();
  world().Step();
  Engine::Transform* container = car->m_skidMarks[0].Container();
  // Places a trail in the container by hand, without the mark having made it. The update must take
  // it over and become active, not add a second one.
  Engine::GameObject* held = Engine::Templates::Instantiate(Swervix::App::SKID_MARK_TEMPLATE, container);
  car->UpdateSkidMarks();
  ASSERT_EQ(container->childCount(), 1);
  EXPECT_EQ(container->GetChild(0), held->transform());
  EXPECT_TRUE(car->m_skidMarks[0].IsSkidActive());

  car->DestroySkidMarks();
  for (const SkidMark& mark : car->m_skidMarks) {
    EXPECT_FALSE(mark.IsSkidActive());
    EXPECT_EQ(mark.Container()->childCount(), 0);
  }
  // The trail placed by hand is released to the scene root like the others.
  EXPECT_EQ(held->transform()->parent(), nullptr);
}

// The tree separates the rules: the hub comes right after its parent and before the rear wheel, so
// the order is depth first, and "SpareWheel" is left out while "Wheels" is taken, so a name has to
// begin with "Wheel".
TEST_F(CarEffectsTest, WheelsAreFoundDepthFirstByNameAndTurnWithTheForwardSpeed) {
  Engine::GameObject* root = Engine::GameObject::Create("Car");
  auto child = [](Engine::GameObject* parent, const char* name) {
    Engine::GameObject* object = Engine::GameObject::Create(name);
    object->transform()->SetParent(parent->transform(), false);
    return object;
  };
  Engine::GameObject* front = child(root, "WheelFront");
  Engine::GameObject* hub = child(front, "WheelHub");
  Engine::GameObject* body = child(root, "Body");
  Engine::GameObject* rear = child(body, "WheelRear");
  child(root, "SpareWheel");
  Engine::GameObject* last = child(root, "Wheels");
  // Added only once the tree is complete, because the wheel list is expected to be filled without
  // a step in between.
  auto* car = root->AddComponent<Car>();
  const std::vector<Engine::Ref<Engine::Transform>> expected{front->transform(), hub->transform(), rear->transform(),
                                                            last->transform()};
  EXPECT_EQ(car->m_wheels, expected);

  car->m_forwardSpeed = 5;
  car->UpdateWheels();
  car->UpdateWheels();
  // Two updates at speed 5, each turning 5 * 40 * 0.02 = 4 degrees, make the 8 degrees used below.
  EXPECT_NEAR(car->m_wheelRotationAngle, 2 * 5 * 40 * STEP, 1e-4);
  const Engine::Quaternion spin = Engine::Quaternion::Euler(8, 0, 0);
  for (const auto& wheel : expected) {
    // Compares turned vectors, since a quaternion and its negative are the same rotation. Both
    // axes are at right angles to the x axis of the spin; a vector along x would not move and
    // would prove nothing.
    for (const Vector3 axis : {Vector3::up(), Vector3::forward()}) {
      const Vector3 turned = wheel->localRotation() * axis - spin * axis;
      EXPECT_LT(turned.magnitude(), 1e-5f);
    }
  }
}

}  // namespace
}  // namespace GameTest
