// The car's sounds, skid marks, wheels and particle effects.
#include <algorithm>
#include <cmath>
#include <utility>

#include "core/audio/AudioChannel.h"
#include "core/audio/AudioSoundList.h"
#include "core/umbrella/AudioAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Audio.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "gameplay/AudioChannels.h"
#include "gameplay/Car.h"

using ZQCore::Umbrella;

namespace {

// The base pitch grows with top speed: 12 gives 0.7, 18 gives 1.1 and 24 gives 1.5.
constexpr float BASE_PITCH_SPEED = 12;
constexpr float BASE_PITCH_RANGE = 0.8f;
constexpr float BASE_PITCH = 0.7f;
// Top speed is split into this many equal bands, and each band up adds GEAR_PITCH_STEP to the
// pitch factor.
constexpr float GEARS = 6;
// Single-precision values one step above 0.12 and one step below 1.2, as the engine was tuned.
constexpr float AUDIO_SPEED_UP_RATE = 0.120000005f;
constexpr float AUDIO_SPEED_DOWN_RATE = 1.1999999f;
constexpr float GEAR_PITCH_STEP = 0.035f;
// Pitch swing across a gear band: {higher gears, gear 0}.
constexpr float GEAR_PITCH_SWING[2] = {0.15f, 0.8f};
constexpr float PRE_ENGINE_VOLUME = 0.5f;

// Null when the channel or its source is missing, so callers check each result.
Engine::AudioSource* ChannelSource(int channel) {
  ZQAudio::AudioChannel* audioChannel = Umbrella::Audio().GetChannel(channel);
  return audioChannel ? audioChannel->GetAudioSource() : nullptr;
}

ZQAudio::AudioSoundList* Sounds() { return Umbrella::Audio().AudioSoundList(); }

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

// Hosted on the dust itself, so a car destroyed meanwhile leaves no dust behind.
Engine::Routine CleanUpDust(Engine::Ref<Engine::ParticleSystem> dust) {
  co_await Engine::WaitSeconds(Car::DUST_LIFETIME);
  // The reference is looked up again after the wait, as the dust may have been destroyed
  // meanwhile.
  if (Engine::ParticleSystem* particles = dust.Get()) Engine::Object::Destroy(particles->gameObject());
}

// Moves the dust from the car to the car's parent, so it stays behind instead of travelling on.
// With looping off it can die away before CleanUpDust removes it.
void HandToCleanUp(Engine::ParticleSystem* dust, Engine::Transform* carParent) {
  if (!dust) return;
  dust->transform()->SetParent(carParent, true);
  dust->SetLoop(false);
  dust->StartRoutine(CleanUpDust(Engine::Ref<Engine::ParticleSystem>(dust)));
}

void CollectWheels(Engine::Transform* node, std::vector<Engine::Ref<Engine::Transform>>& wheels) {
  // A match does not end the descent: children of a wheel are searched too, and any whose name has
  // the prefix is also spun.
  if (node->name().starts_with(Car::WHEEL_PREFIX)) wheels.emplace_back(node);
  for (int i = 0; i < node->childCount(); ++i) CollectWheels(node->GetChild(i), wheels);
}

}  // namespace

void Car::SetUpEffects() {
  // The lists are emptied before they are filled, so a second call would not double the marks or
  // wheels.
  m_skidMarks.clear();
  for (const Engine::Ref<Engine::Transform>& container : m_skidMarkContianers) {
    m_skidMarks.emplace_back(container.Get(), m_skidMarkModel, m_skidMarkWidth);
  }
  m_wheels.clear();
  CollectWheels(transform(), m_wheels);
  m_skidSounds.clear();
  if (ZQAudio::AudioSoundList* sounds = Sounds()) {
    m_skidSounds = {sounds->SKID_1, sounds->SKID_2, sounds->SKID_3, sounds->SKID_4, sounds->SKID_5};
  }
}

void Car::PlayCarSound(int channel, ClipRef clipRef, bool loop) {
  Umbrella::Audio().PlaySFX(std::move(clipRef), 0, true, loop, {}, channel, 1);
}

void Car::StopCarSound(int channel) { Umbrella::Audio().Stop(channel); }

void Car::SilenceCar() {
  StopCarSound(AudioChannels::CHANNEL_CARENGINE);
  StopCarSound(AudioChannels::CHANNEL_CARSKID);
  StopCarSound(AudioChannels::CHANNEL_CARPREENGINE);
}

float Car::GetChannelVolume(int channel) {
  return channel == AudioChannels::CHANNEL_CARPREENGINE ? PRE_ENGINE_VOLUME : 1;
}

// Fades in a straight line from the volume found at the start. With a time of 0.5 and frames of
// 0.25 s, full volume goes to 0.5, then 0, and the callback comes one frame later. A time of 0
// ends at once without dividing by it.
Engine::Routine Car::FadingOutSoundCoroutine(int channel, float time, Engine::Callback<> callback) {
  Engine::AudioSource* start = ChannelSource(channel);
  const float from = start ? start->volume() : 0;
  float t = 0;
  while (true) {
    // Fetched again on every frame rather than held across the wait.
    Engine::AudioSource* source = ChannelSource(channel);
    if (t >= time) {
      if (source) source->SetVolume(0);
      callback();
      co_return;
    }
    t += Engine::Time::deltaTime();
    if (source) source->SetVolume(from * (1 - Clamp01(t / time)));
    co_await Engine::NextFrame();
  }
}

// Rises from near silence to the channel's own level, not from the current volume. The first step
// runs before any wait, so a sound just started is turned down at once.
Engine::Routine Car::FadingInCoroutine(int channel, float time, Engine::Callback<> callback) {
  const float target = GetChannelVolume(channel);
  float t = 0;
  while (true) {
    Engine::AudioSource* source = ChannelSource(channel);
    if (t >= time) {
      if (source) source->SetVolume(target);
      callback();
      co_return;
    }
    t += Engine::Time::deltaTime();
    if (source) source->SetVolume(Clamp01(t / time) * target);
    co_await Engine::NextFrame();
  }
}

void Car::SetEnabledEffects(bool enabled) {
  for (const Engine::Ref<Engine::GameObject>& effect : m_effectsEnabledDuringGameplay) {
    if (Engine::GameObject* object = effect.Get()) object->SetActive(enabled);
  }
}

void Car::DestroySkidMarks() {
  // The marks are only switched off; the objects stay in the list and are used again for the next
  // skid.
  for (SkidMark& mark : m_skidMarks) mark.SetSkidActive(false);
}

void Car::StartEngineSounds() {
  // The engine note starts in the lowest gear and works its way up from there.
  m_audioCarSpeed = 0;
  if (ZQAudio::AudioSoundList* sounds = Sounds()) PlayCarSound(AudioChannels::CHANNEL_CARENGINE, sounds->CAR_LOOP, true);
  // The fade only lowers the volume, so the callback is needed to stop the starter loop.
  StartRoutine(FadingOutSoundCoroutine(AudioChannels::CHANNEL_CARPREENGINE, START_FADEOUT_TIME,
                                       Engine::Callback<>(this, &Car::StopPreEngineSound)));
}

void Car::StopPreEngineSound() { StopCarSound(AudioChannels::CHANNEL_CARPREENGINE); }

void Car::StartFinishSounds() {
  // Engine and starter cross over in the same half second. The engine loop is muted, not stopped.
  StartRoutine(FadingOutSoundCoroutine(AudioChannels::CHANNEL_CARENGINE, WIN_FADEOUT_TIME, {}));
  if (ZQAudio::AudioSoundList* sounds = Sounds()) {
    PlayCarSound(AudioChannels::CHANNEL_CARPREENGINE, sounds->CAR_STARTER_LOOP, true);
  }
  // Must follow PlayCarSound, so that the fade sets the volume of the newly started loop.
  StartRoutine(FadingInCoroutine(AudioChannels::CHANNEL_CARPREENGINE, WIN_FADEOUT_TIME, {}));
}

void Car::ResetSounds() {
  SilenceCar();
  // A reset while skidding would otherwise keep the dust looping and the skid flag set.
  StopSkidding(false);
  if (ZQAudio::AudioSoundList* sounds = Sounds()) {
    PlayCarSound(AudioChannels::CHANNEL_CARPREENGINE, sounds->CAR_STARTER_LOOP, true);
  }
}

void Car::StartFallingEffects() {
  // The handle is kept so that a reset can stop the fade early; the callback clears it when the
  // fade ends by itself.
  m_fallingCoroutine = StartRoutine(FadingOutSoundCoroutine(AudioChannels::CHANNEL_CARENGINE, FALL_FADEOUT_TIME,
                                                            Engine::Callback<>(this, &Car::ClearFallingCoroutine)));
  StartRoutine(PlayCrashSoundLater());
  if (!m_fireParticleModel.empty()) {
    Engine::GameObject* fire = Engine::Templates::Instantiate(m_fireParticleModel, transform());
    m_fireParticle = fire ? fire->GetComponentInChildren<Engine::ParticleSystem>() : nullptr;
  }
}

void Car::ResetEffects() {
  // A fade still running would go on turning down the engine channel after the car starts again.
  if (m_fallingCoroutine.running()) StopRoutine(m_fallingCoroutine);
  m_fallingCoroutine = {};
  ResetSounds();
  if (Engine::ParticleSystem* fire = m_fireParticle.Get()) Engine::Object::Destroy(fire->gameObject());
  m_fireParticle = nullptr;
}

Engine::Routine Car::PlayCrashSoundLater() {
  co_await Engine::WaitSeconds(CRASH_SOUND_DELAY);
  if (ZQAudio::AudioSoundList* sounds = Sounds()) {
    Umbrella::Audio().PlayOneShotSFX(sounds->CAR_CRASH, 2, AudioChannels::CHANNEL_SFX, 1);
  }
}

void Car::StartSkidding() {
  if (m_skidding) return;
  // The new skid uses the same channel as the fading one, so an old fade left running would mute
  // it.
  if (m_fadingCoroutine.running()) StopRoutine(m_fadingCoroutine);
  m_fadingCoroutine = {};
  m_skidding = true;
  if (!m_skidSounds.empty()) {
    const int pick = Engine::Random::Range(0, static_cast<int>(m_skidSounds.size()));
    PlayCarSound(AudioChannels::CHANNEL_CARSKID, m_skidSounds[pick], true);
  }
  if (!m_dustParticleModel.empty()) {
    Engine::GameObject* dust = Engine::Templates::Instantiate(m_dustParticleModel, transform());
    m_dustParticle = dust ? dust->GetComponentInChildren<Engine::ParticleSystem>() : nullptr;
  }
}

// Called on every driving step without a skid, so it does nothing when no skid or fade is active.
// It ends a current skid by fade or by cut, and hands its dust over.
void Car::StopSkidding(bool fadeOut) {
  if (m_skidding) {
    if (fadeOut) {
      m_fadingCoroutine = StartRoutine(FadingOutSoundCoroutine(AudioChannels::CHANNEL_CARSKID, SKID_FADE_TIME,
                                                               Engine::Callback<>(this, &Car::ClearFadingCoroutine)));
    } else {
      StopCarSound(AudioChannels::CHANNEL_CARSKID);
    }
    m_skidding = false;
    HandToCleanUp(m_dustParticle.Get(), transform()->parent());
    m_dustParticle = nullptr;
  }
  // Covers a fade begun by an earlier call: a car that regains grip and then leaves the ground
  // within half a second has the rest of the sound cut.
  if (m_fadingCoroutine.running() && !fadeOut) {
    StopRoutine(m_fadingCoroutine);
    m_fadingCoroutine = {};
    StopCarSound(AudioChannels::CHANNEL_CARSKID);
  }
}

void Car::UpdateEngineSound() {
  // Besides leaving a finished car's sound alone, this keeps the band width below from being 0,
  // which is divided by.
  if (m_topSpeed == 0) return;
  Engine::AudioSource* source = ChannelSource(AudioChannels::CHANNEL_CARENGINE);
  if (!source) return;
  const float stepTime = Engine::Time::fixedDeltaTime();
  const float base = (m_topSpeed - BASE_PITCH_SPEED) / BASE_PITCH_SPEED * BASE_PITCH_RANGE + BASE_PITCH;
  if (!m_grounded) {
    const float target = base * ENGINE_PITCH_OFF_GROUND;
    const float pitch = source->pitch();
    // In the air the pitch creeps towards its target by 1 per second, up or down, instead of
    // jumping there.
    source->SetPitch(target - pitch >= 0 ? pitch + stepTime : pitch - stepTime);
    return;
  }
  // The width of one gear band: 4 at a top speed of 24.
  const float g = m_topSpeed / GEARS;
  const float a = m_audioCarSpeed;
  const float f = m_forwardSpeed;
  float next;
  if (f > a) {
    // The audio speed closes part of the gap to the real speed on each step, so the note lags
    // behind: from 0 towards 20, a step of 0.02 s adds only 0.048.
    next = a + stepTime * (f - a) * AUDIO_SPEED_UP_RATE;
  } else {
    // Never below the start of the band a was in: slowing down does not change down.
    next = std::max(a + stepTime * (f - a) * AUDIO_SPEED_DOWN_RATE, g * std::floor(a / g));
  }
  m_audioCarSpeed = next;
  const int gear = static_cast<int>(next / g);
  const float k = GEAR_PITCH_SWING[gear == 0 ? 1 : 0];
  // How far through its band the speed is, from 0 up to 1. The pitch climbs with it and drops back
  // at each change up.
  const float u = std::fmod(next, g) / g;
  // With top speed 24 and audio speed 10, the gear is 2, u is 0.5, k is 0.15 and base is 1.5,
  // giving 1.07 * 1.5 * 0.925, about 1.48. In gear 0 the last factor runs from 0.2 to 1, a far
  // wider sweep.
  source->SetPitch((static_cast<float>(gear) * GEAR_PITCH_STEP + ENGINE_PITCH_ON_GROUND) * base * (u * k + 1 - k));
}

void Car::UpdateSkidMarks() {
  const Engine::Rigidbody* body = GetRigidbody();
  for (SkidMark& mark : m_skidMarks) mark.UpdateSkidMark(body);
}

void Car::UpdateWheels() {
  // Each unit of speed turns the wheels 40 degrees per second: 10 for 0.02 s adds 8 degrees.
  // Rolling backwards turns them back.
  m_wheelRotationAngle += m_forwardSpeed * FORWARD_SPEED_TO_WHEEL_ANGULAR_VELOCITY * Engine::Time::fixedDeltaTime();
  const Engine::Quaternion spin = Engine::Quaternion::Euler(m_wheelRotationAngle, 0, 0);
  for (const Engine::Ref<Engine::Transform>& wheel : m_wheels) {
    if (Engine::Transform* transform = wheel.Get()) transform->SetLocalRotation(spin);
  }
}
