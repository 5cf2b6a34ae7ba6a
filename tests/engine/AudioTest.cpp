// Audio sources, the mixer and play at point; particle systems.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TestWorld.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace EngineTest {
namespace {

using Engine::AudioClip;
using Engine::AudioMixer;
using Engine::AudioSource;
using Engine::GameObject;
using Engine::ParticleSystem;
using Engine::Testing::World;

// Clip lengths are in seconds. One world frame advances 1/64 s, so a one-second clip at pitch 1
// lasts 64 frames. The clip takes the object's name plus " clip", which lets a test tell the
// source's own clip from a one-shot.
AudioSource* NewSource(const char* name, float clipLength) {
  auto* source = GameObject::Create(name)->AddComponent<AudioSource>();
  source->SetClip(AudioClip::Create(std::string(name) + " clip", clipLength));
  return source;
}

TEST(AudioSource, ADelayInSamplesStartsTheClipLaterInUnscaledTime) {
  World world;
  AudioSource* source = NewSource("Ticking", 2);
  Engine::Time::SetTimeScale(0);  // audio counts real time
  source->Play(44100);
  // A delay of 44100 samples is one second, or 64 frames. After 48 frames 16 are still to wait, so
  // time() reads 0 although isPlaying() is already true. The next 32 frames pass the end of the
  // delay by 16, which gives 16/64 = 0.25 s of clip.
  world.Frames(48);
  EXPECT_TRUE(source->isPlaying()) << "playing while the delay runs";
  EXPECT_EQ(source->time(), 0);
  world.Frames(32);
  EXPECT_FLOAT_EQ(source->time(), 0.25f);
}

TEST(AudioSource, PlayingEndsAtLengthOverPitchAndALoopGoesOn) {
  struct Case {
    float pitch;
    int framesToEnd;
  };
  // A clip takes its length divided by the pitch: one second at pitch 2 ends after 0.5 s or 32
  // frames, at pitch 0.5 after 2 s or 128 frames.
  for (const Case c : {Case{1, 64}, Case{2, 32}, Case{0.5f, 128}}) {
    World world;
    AudioSource* source = NewSource("Engine", 1);
    source->SetPitch(c.pitch);
    source->Play();
    // Stopping one frame short and then stepping once pins the end to an exact frame; a source
    // that ended early or late would fail one of the two checks.
    world.Frames(c.framesToEnd - 1);
    EXPECT_TRUE(source->isPlaying()) << "pitch " << c.pitch;
    world.Step();
    EXPECT_FALSE(source->isPlaying()) << "pitch " << c.pitch;
    EXPECT_EQ(source->time(), 0) << "pitch " << c.pitch;
  }
  World world;
  AudioSource* looping = NewSource("Music", 1);
  looping->SetLoop(true);
  looping->Play();
  // 80 frames are 1.25 s, so the one-second loop has wrapped once and time() reads 0.25 and not
  // 1.25.
  world.Frames(80);
  EXPECT_TRUE(looping->isPlaying());
  EXPECT_FLOAT_EQ(looping->time(), 0.25f);
}

TEST(AudioSource, AOneShotLayersOverTheClipWithoutStoppingIt) {
  World world;
  AudioSource* source = NewSource("Effects", 1);
  source->Play();
  world.Frames(8);
  // The one-shot starts 8 frames into the clip and lasts 0.25 s, or 16 frames. After 8 more it is
  // halfway and the clip is at 16/64 s; after another 8 it is gone while the clip, at frame 24 of
  // 64, plays on.
  source->PlayOneShot(AudioClip::Create("Bump", 0.25f), 0.5f);
  world.Frames(8);
  EXPECT_EQ(source->clip()->name(), "Effects clip");
  EXPECT_FLOAT_EQ(source->time(), 0.25f);
  ASSERT_EQ(source->playingOneShots().size(), 1u);
  EXPECT_EQ(source->playingOneShots()[0].clip->name(), "Bump");
  EXPECT_EQ(source->playingOneShots()[0].volumeScale, 0.5f);
  world.Frames(8);
  EXPECT_TRUE(source->playingOneShots().empty());
  EXPECT_TRUE(source->isPlaying());

  // Stop ends the clip, so what plays next is the one-shot alone. isPlaying() counts it, but
  // time() follows the clip and stays 0.
  source->Stop();
  source->PlayOneShot(AudioClip::Create("Coin", 0.25f));
  EXPECT_TRUE(source->isPlaying()) << "a one-shot alone plays";
  EXPECT_EQ(source->time(), 0);
}

TEST(AudioSource, PauseKeepsTheTime) {
  World world;
  AudioSource* source = NewSource("Music", 2);
  source->Play();
  world.Frames(16);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  // The 32 paused frames add nothing: 16 frames before the pause and 16 after it make 32/64 = 0.5
  // s.
  world.Frames(32);
  EXPECT_FLOAT_EQ(source->time(), 0.25f);
  source->UnPause();
  world.Frames(16);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FLOAT_EQ(source->time(), 0.5f);
}

TEST(AudioMixer, GroupsInMixerOrderAndSnapshotsChooseWhatIsAudible) {
  World world;
  auto mixer = AudioMixer::Create("Main", {"Master", "Music", "SFX", "Car Engine"});
  auto names = [](const auto& groups) {
    std::vector<std::string> out;
    for (const auto& group : groups) out.push_back(group->name());
    return out;
  };
  EXPECT_EQ(names(mixer->FindMatchingGroups("")), (std::vector<std::string>{"Master", "Music", "SFX", "Car Engine"}));
  // The matches keep the order given to Create, which is also the index order of groups() used
  // further down: 1 is Music, 2 is SFX.
  EXPECT_EQ(names(mixer->FindMatchingGroups("M")), (std::vector<std::string>{"Master", "Music"}));
  EXPECT_TRUE(mixer->FindMatchingGroups("none").empty());

  auto all = mixer->AddSnapshot("All", {"Master", "Music", "SFX", "Car Engine"});
  auto music = mixer->AddSnapshot("MusicOnly", {"Master", "Music"});
  EXPECT_EQ(mixer->currentSnapshot(), all) << "starts in the first snapshot";
  EXPECT_EQ(mixer->FindSnapshot("MusicOnly"), music);

  AudioSource* tune = NewSource("Tune", 5);
  tune->SetOutputAudioMixerGroup(mixer->groups()[1]);
  AudioSource* bump = NewSource("Bump", 5);
  bump->SetOutputAudioMixerGroup(mixer->groups()[2]);
  tune->Play();
  bump->Play();
  EXPECT_TRUE(bump->audible());
  // No frame is stepped between this call and the checks, so the new snapshot must decide
  // audibility at once; the 0.5 s is reported by lastTransitionSeconds() and does not delay the
  // switch.
  music->TransitionTo(0.5f);
  EXPECT_EQ(mixer->currentSnapshot(), music);
  EXPECT_EQ(mixer->lastTransitionSeconds(), 0.5f);
  EXPECT_TRUE(tune->audible());
  EXPECT_FALSE(bump->audible());
  EXPECT_TRUE(bump->isPlaying()) << "an inaudible group still plays";
  // The tune's group is in the current snapshot, so it is the mute alone that silences it here.
  tune->SetMute(true);
  EXPECT_FALSE(tune->audible());
}

TEST(AudioSource, PlayAtPointUsesATemporarySourceOutsideTheMixerGoneWhenTheClipEnds) {
  World world;
  auto mixer = AudioMixer::Create("Main", {"Master"});
  // A first snapshot becomes the current one, and this one lists no groups. A source routed
  // through this mixer would be inaudible, so the audible() check below holds only if the
  // temporary source has no group.
  mixer->AddSnapshot("None", {});
  AudioSource::PlayClipAtPoint(AudioClip::Create("Fanfare", 0.5f), {1, 2, 3});
  auto sources = Engine::Object::FindObjectsOfType<AudioSource>();
  ASSERT_EQ(sources.size(), 1u);
  AudioSource* source = sources[0];
  EXPECT_EQ(source->name(), "One shot audio");
  EXPECT_EQ(source->transform()->position(), (Engine::Vector3{1, 2, 3}));
  EXPECT_EQ(source->outputAudioMixerGroup(), nullptr);
  EXPECT_EQ(source->volume(), 1);
  EXPECT_TRUE(source->audible()) << "no snapshot mutes it";

  // Half a second is 32 frames: the source is still found after 31 and is destroyed with the next
  // one. The pointer taken above must not be used past that point.
  world.Frames(31);
  EXPECT_EQ(Engine::Object::FindObjectsOfType<AudioSource>().size(), 1u);
  world.Step();
  EXPECT_TRUE(Engine::Object::FindObjectsOfType<AudioSource>().empty());
}

// ---- particle systems ----

TEST(ParticleSystem, ANonLoopingSystemEndsAfterItsDurationWithItsChildren) {
  World world;
  auto* burst = GameObject::Create("Burst")->AddComponent<ParticleSystem>();
  auto* sparks = GameObject::Create("Sparks")->AddComponent<ParticleSystem>();
  sparks->transform()->SetParent(burst->transform());
  for (ParticleSystem* system : {burst, sparks}) {
    system->SetLoop(false);
    system->SetDuration(1);
    // Stopping each system by itself first makes burst->Play() the call that starts both; false
    // leaves the children out.
    system->Stop(false);
  }
  burst->Play();
  // The duration of 1 s is 64 frames, so both systems must still play at frame 63 and end with the
  // next step.
  world.Frames(63);
  EXPECT_TRUE(burst->isPlaying());
  EXPECT_TRUE(sparks->isPlaying());
  EXPECT_FLOAT_EQ(burst->time(), 63.0f / 64);
  world.Step();
  EXPECT_FALSE(burst->isPlaying());
  EXPECT_FALSE(sparks->isPlaying());

  burst->SetLoop(true);
  burst->Play(false);
  world.Frames(100);
  EXPECT_TRUE(burst->isPlaying()) << "a loop goes on";
  EXPECT_FALSE(sparks->isPlaying()) << "played without children";
  burst->SetLoop(false);  // 100/64 s in: the current cycle ends at 2 s
  // 100 + 27 = 127 frames is one short of 2 s, where the second cycle ends. Clearing the loop flag
  // therefore lets the running cycle finish and does not cut it off.
  world.Frames(27);
  EXPECT_TRUE(burst->isPlaying());
  world.Step();
  EXPECT_FALSE(burst->isPlaying());
}

TEST(ParticleSystem, PlaysOnActivationStopsWithChildrenAndStandsStillAtTimeScaleZero) {
  World world;
  auto* root = GameObject::Create("Effects");
  // The root is inactive before it gets its components, so the later SetActive(true) is what
  // starts them, for the child object as well.
  root->SetActive(false);
  auto* dust = root->AddComponent<ParticleSystem>();
  auto* child = GameObject::Create("Smoke");
  child->transform()->SetParent(root->transform());
  auto* smoke = child->AddComponent<ParticleSystem>();
  EXPECT_FALSE(dust->isPlaying());
  root->SetActive(true);
  EXPECT_TRUE(dust->isPlaying());
  EXPECT_TRUE(smoke->isPlaying());

  dust->SetLoop(false);
  Engine::Time::SetTimeScale(0);
  // 640 frames are 10 s of real time but no scaled time, so a non-looping system comes no nearer
  // to its end.
  world.Frames(640);
  EXPECT_TRUE(dust->isPlaying()) << "scaled time stands still";
  dust->Stop();
  EXPECT_FALSE(dust->isPlaying());
  EXPECT_FALSE(smoke->isPlaying());
}

}  // namespace
}  // namespace EngineTest
