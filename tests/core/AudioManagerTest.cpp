// The audio manager over a recording mixer, on a manual clock: snapshots chosen from the switches and
// the remote limits, ads, channel plays with their end-of-clip actions, fades and pauses.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/AdEvents.h"
#include "analytics/PlayerInteractionSchema.h"
#include "common/TestWorld.h"
#include "core/UmbrellaFakes.h"
#include "core/audio/AudioChannel.h"
#include "core/audio/AudioInterface.h"
#include "core/audio/AudioManager.h"
#include "core/events/CoreEvents.h"
#include "core/savedata/Buckets.h"
#include "core/savedata/SaveDataManager.h"
#include "core/services/IGameSettingsManager.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "settings/CoreSettingsRecords.h"
#include "settings/GameSettings.h"

namespace {

using Engine::Log::Level;
using ZQAnalytics::Analytics::PlayerInteractionSchema;
using ZQAudio::AudioChannel;
using ZQAudio::AudioClipReference;
using ZQAudio::AudioManager;
using ZQCore::SaveData::BucketAudio;
using ZQCore::Umbrella;
using Document = ZQGameSettings::GameSettings::GameSettings;

// Runs the audio manager in a scene with a recording mixer, real saved data, fake analytics and
// replaceable remote settings. SetUp wires these together, but each test calls Initialise itself
// so that it can first arrange saved flags, limits or a missing delegate. Switch writes, ad and
// splash events and plays go in; the current snapshot, the channel sources, the listener's calls
// and the sent analytics are what gets checked. Time moves only when the world is stepped, at 64
// frames a second, so clip lengths translate into exact frame numbers.
constexpr double kFrame = Engine::Testing::World::FRAME;
// The order matters. Channel 3 plays through CarEngine, the entry at index 3, and SetUp treats the
// entries from index 2 on as effects.
const std::vector<std::string> kGroups = {"Master", "Music", "SFX", "CarEngine", "CarCrash", "Ticking", "CarSkid",
                                          "CarPreEngine"};

// The document starts out null, which stands for settings that have not arrived. Tests swap or
// edit it through the public member.
class RemoteSettings : public ZQCore::Services::IGameSettingsManager {
 public:
  void Initialise(IDelegate*) override {}
  void DoOnApplicationPause(bool) override {}
  std::shared_ptr<Document> GetGameSettings() override { return document; }
  std::shared_ptr<Document> document;
};

class Interactions : public CoreTest::FakeAnalytics {
 public:
  void AddInstantEvent(Closed schema) override {
    // A schema of another type fails the test here and returns before the pointer is used.
    auto* event = dynamic_cast<PlayerInteractionSchema*>(schema.get());
    ASSERT_TRUE(event);
    using Kinds = ZQAnalytics::Analytics::AnalyticParameterTypes;
    // Flattens an event into one line such as "Audio Music TOGGLED 1", so a whole sequence can be
    // compared as a list.
    sent.push_back(event->GetDictValue<Kinds::AppActionContext, std::string>() + " " +
                   event->GetDictValue<Kinds::AppActionType, std::string>() + " " +
                   std::to_string(event->GetDictValue<Kinds::AppActionValue, int>()));
  }
  std::vector<std::string> sent;
};

// The owner of end-of-clip actions.
class Listener : public Engine::Component {
 public:
  void First() { calls.push_back("first@" + Now()); }
  void Second() { calls.push_back("second@" + Now()); }
  std::vector<std::string> calls;

 private:
  // A frame is 1/64 second, which is exact in binary, so the product is a whole number: 0.5
  // seconds gives 32, and the cast loses nothing.
  static std::string Now() { return std::to_string(static_cast<int>(Engine::Time::time() * 64)); }  // in frames
};

std::shared_ptr<AudioClipReference> Clip(const char* name, float seconds, float volume = 1) {
  auto reference = std::make_shared<AudioClipReference>();
  reference->audioClip = Engine::AudioClip::Create(name, seconds);
  reference->volume = volume;
  return reference;
}

class AudioManagerTest : public testing::Test {
 protected:
  void SetUp() override {
    // The saved data has to be ready, and the umbrellas filled, before a test initialises a
    // manager that reads its flags and limits through them.
    saveData.Initialise(nullptr);
    Umbrella::InitialiseCoreUmbrella(&saveData, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                     nullptr);
    Umbrella::InitialiseAnalyticsUmbrella(&analytics);
    Umbrella::InitialiseGameSettingsUmbrella(&remote);
    audioInterface = Engine::GameObject::Create("Audio")->AddComponent<ZQAudio::AudioInterface>();
    mixer = Engine::AudioMixer::Create("Mixer", kGroups);
    audioInterface->m_audioMixer = mixer;
    // Skips Master and Music. Master is put back on the next line because the effects sound
    // through it, just as the music snapshot lists it beside Music.
    std::vector<std::string> effects(kGroups.begin() + 2, kGroups.end());
    effects.insert(effects.begin(), "Master");
    audioInterface->m_allSnapshot = mixer->AddSnapshot("All", kGroups);
    audioInterface->m_noneSnapshot = mixer->AddSnapshot("None", {});
    audioInterface->m_musicSnapshot = mixer->AddSnapshot("Music", {"Master", "Music"});
    audioInterface->m_sfxSnapshot = mixer->AddSnapshot("SFX", effects);
    listener = Engine::GameObject::Create("Listener")->AddComponent<Listener>();
  }

  // A document whose audio record has these limits; none for no document.
  void Remote(bool music, bool sfx) {
    // A fresh document each time, so a record that an earlier step set to null or changed does not
    // carry over.
    remote.document = std::make_shared<Document>();
    remote.document->audioSettings->enableMusic = music;
    remote.document->audioSettings->enableSFX = sfx;
  }

  std::string Snapshot() const { return mixer->currentSnapshot()->name(); }
  Engine::AudioSource* Source(int channel) { return audio.GetAudioSourceForChannel(channel); }
  std::vector<Engine::AudioSource*> OneShots() {
    std::vector<Engine::AudioSource*> found;
    for (auto* source : Engine::Object::FindObjectsOfType<Engine::AudioSource>()) {
      // Channel sources are not temporary, so this leaves the at-point sounds that are still
      // running.
      if (source->temporary() && source->isPlaying()) found.push_back(source);
    }
    return found;
  }

  // Outlive the world, whose teardown resets the facade and the hubs.
  ZQCore::SaveData::SaveDataManager saveData;
  Interactions analytics;
  RemoteSettings remote;
  AudioManager audio;
  // Members are destroyed in reverse order, so the world goes before the managers and fakes above
  // it. Moving it up would leave its teardown working with destroyed objects.
  Engine::Testing::World world;
  // A plain pointer into the world's scene, which owns the component; the same holds for the
  // listener.
  ZQAudio::AudioInterface* audioInterface = nullptr;
  std::shared_ptr<Engine::AudioMixer> mixer;
  Listener* listener = nullptr;
};

TEST_F(AudioManagerTest, TheSnapshotFollowsTheSavedSwitchesAndTheRemoteLimits) {
  const char* snapshots[2][2] = {{"None", "SFX"}, {"Music", "All"}};  // [music][sfx]
  // Four flags give 16 combinations. With bits at 7, both switches are saved on but only music is
  // allowed remotely, so the expected entry is [1][0], "Music".
  for (int bits = 0; bits < 16; ++bits) {
    const bool savedMusic = bits & 1, savedSfx = bits & 2, remoteMusic = bits & 4, remoteSfx = bits & 8;
    SCOPED_TRACE(testing::Message() << "saved " << savedMusic << savedSfx << " remote " << remoteMusic << remoteSfx);
    Remote(remoteMusic, remoteSfx);
    saveData.SetBool(BucketAudio::MUSIC_ENABLED, savedMusic);
    saveData.SetBool(BucketAudio::SFX_ENABLED, savedSfx);
    AudioManager manager;
    manager.Initialise(audioInterface);
    // Starting from All with a 5 second transition makes the splash's effect visible: if the
    // manager did nothing, the snapshot would stay All and the recorded transition would stay 5
    // rather than 0.
    audioInterface->m_allSnapshot->TransitionTo(5);
    ZQCore::Events::CoreEvents::SendOnSplashScreenCompleted(true);
    EXPECT_EQ(Snapshot(), snapshots[savedMusic && remoteMusic][savedSfx && remoteSfx]);
    EXPECT_EQ(mixer->lastTransitionSeconds(), 0);
    EXPECT_EQ(manager.MusicEnabled(), savedMusic && remoteMusic);
    EXPECT_EQ(manager.SFXEnabled(), savedSfx && remoteSfx);
  }
}

TEST_F(AudioManagerTest, AMissingDocumentOrRecordAllowsBothAndTheRemoteLimitLeavesTheSavedFlag) {
  saveData.SetBool(BucketAudio::MUSIC_ENABLED, true);
  audio.Initialise(audioInterface);
  EXPECT_TRUE(audio.MusicEnabled());
  Remote(true, true);
  // The document stays but its audio record is gone, a separate null case from having no document
  // at all.
  remote.document->audioSettings = nullptr;
  EXPECT_TRUE(audio.MusicEnabled());
  EXPECT_TRUE(audio.SFXEnabled());

  Remote(false, true);
  EXPECT_FALSE(audio.MusicEnabled());
  EXPECT_TRUE(audio.SFXEnabled());
  audio.SetSFXEnabled(true);
  // Writing the effects switch saves both keys. The music key must receive the saved flag, still
  // true, and not the remotely limited value that MusicEnabled reports.
  EXPECT_TRUE(saveData.GetBool(BucketAudio::MUSIC_ENABLED, false));
  EXPECT_EQ(Snapshot(), "SFX");
}

TEST_F(AudioManagerTest, ASwitchWriteSavesBothKeysAndReportsTheToggle) {
  audio.Initialise(audioInterface);
  audio.SetSFXEnabled(false);
  // The fallback passed to GetBool is the opposite of the expected value here and on the next
  // line, so a key that was not written fails the check.
  EXPECT_TRUE(saveData.GetBool(BucketAudio::MUSIC_ENABLED, false));
  EXPECT_FALSE(saveData.GetBool(BucketAudio::SFX_ENABLED, true));
  EXPECT_EQ(Snapshot(), "Music");
  audio.SetMusicEnabled(false);
  EXPECT_EQ(Snapshot(), "None");
  audio.SetMusicEnabled(true);
  // Both keys are saved on a write, yet only the switch that was set is reported, with 1 for on
  // and 0 for off.
  EXPECT_EQ(analytics.sent, (std::vector<std::string>{"Audio SFX TOGGLED 0", "Audio Music TOGGLED 0",
                                                       "Audio Music TOGGLED 1"}));

  // The next start reads them back.
  AudioManager next;
  next.Initialise(audioInterface);
  EXPECT_TRUE(next.MusicEnabled());
  EXPECT_FALSE(next.SFXEnabled());
}

TEST_F(AudioManagerTest, AdsMuteEverythingUntilShownOrFailedAndOnlyTheFirstSplashChooses) {
  audio.Initialise(audioInterface);
  // With effects off, the snapshot to return to after an ad is Music. Simply going back to All
  // would fail.
  audio.SetSFXEnabled(false);
  // Plain function pointers are enough for the table. The captureless lambda converts to one and
  // supplies the argument that SendAdShownEvent needs.
  const struct {
    void (*send)();
    const char* snapshot;
  } steps[] = {
      {ZQAds::Ads::AdEvents::SendAdStartedShowEvent, "None"},
      {[] { ZQAds::Ads::AdEvents::SendAdShownEvent("level_end"); }, "Music"},
      {ZQAds::Ads::AdEvents::SendAdStartedShowEvent, "None"},
      {ZQAds::Ads::AdEvents::SendAdFailedShowEvent, "Music"},
  };
  for (const auto& step : steps) {
    step.send();
    EXPECT_EQ(Snapshot(), step.snapshot);
  }

  AudioManager fresh;
  fresh.Initialise(audioInterface);
  // Forces None so that a choice made by the splash event can be told apart from the snapshot
  // already in place.
  audioInterface->m_noneSnapshot->TransitionTo(0);
  ZQCore::Events::CoreEvents::SendOnSplashScreenCompleted(true);
  EXPECT_EQ(Snapshot(), "Music") << "the first splash event chooses";
  audioInterface->m_noneSnapshot->TransitionTo(0);
  ZQCore::Events::CoreEvents::SendOnSplashScreenCompleted(true);
  EXPECT_EQ(Snapshot(), "None") << "a later one does not";
}

TEST_F(AudioManagerTest, EffectsSwitchedOffStillPlayOnTheirChannelAndOneShotsStayAudible) {
  audio.Initialise(audioInterface);
  audio.SetSFXEnabled(false);
  audio.Play(Clip("music", 10), AudioManager::CHANNEL_MUSIC, 0, false, true, {}, 1);
  audio.Play(Clip("blip", 1), AudioManager::CHANNEL_SFX, 0, false, false, {}, 1);
  EXPECT_TRUE(Source(AudioManager::CHANNEL_SFX)->isPlaying());
  // Playing and audible are separate: the source runs on, but its group is silenced by the Music
  // snapshot.
  EXPECT_FALSE(Source(AudioManager::CHANNEL_SFX)->audible());
  EXPECT_TRUE(Source(AudioManager::CHANNEL_MUSIC)->audible());
  audio.PlayOneShot(Clip("coin", 1), AudioManager::CHANNEL_ONESHOT, 1, 1);
  // The sound got a temporary source instead of a channel's, and the snapshot that silences the
  // effects channel does not reach it.
  ASSERT_EQ(OneShots().size(), 1u);
  EXPECT_TRUE(OneShots()[0]->audible());
}

TEST_F(AudioManagerTest, ClipVolumesPitchAndLoopingReachTheChannelSource) {
  audio.Initialise(audioInterface);
  audio.GetChannel(3)->SetVolume(0.5f);
  audio.Play(Clip("engine", 2, 0.8f), 3, 441, false, true, {}, 1.5f);
  Engine::AudioSource* source = Source(3);
  // Channel base volume 0.5 times clip volume 0.8.
  EXPECT_FLOAT_EQ(source->volume(), 0.4f);
  EXPECT_EQ(source->pitch(), 1.5f);
  EXPECT_TRUE(source->loop());
  EXPECT_EQ(source->outputAudioMixerGroup()->name(), "CarEngine");
  audio.SetLooping(3, false);
  EXPECT_FALSE(source->loop());

  // A one-shot takes the clip volume times its own, not the base volume; its pitch stays.
  audio.PlayOneShot(Clip("bump", 1, 0.5f), 3, 0.5f, 2);
  ASSERT_EQ(source->playingOneShots().size(), 1u);
  // Clip volume 0.5 times the call's 0.5. Including the channel's base volume would have given
  // 0.125.
  EXPECT_FLOAT_EQ(source->playingOneShots()[0].volumeScale, 0.25f);
  EXPECT_EQ(source->pitch(), 2);
  // The one-shot plays over the channel's clip without replacing it.
  EXPECT_EQ(source->clip()->name(), "engine");
}

TEST_F(AudioManagerTest, ABusyChannelWithoutForceDropsTheSoundAndItsCallback) {
  audio.Initialise(audioInterface);
  audio.Play(Clip("first", 0.5f), 2, 0, false, false, {listener, &Listener::First}, 1);
  audio.Play(Clip("second", 0.25f), 2, 0, false, false, {listener, &Listener::Second}, 1);
  EXPECT_EQ(Source(2)->clip()->name(), "first");
  world.RunFor(1);
  // The first clip lasts 0.5 seconds, so it ends at frame 32. Had the second been accepted or
  // queued, its callback would appear too.
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"first@32"}));
}

TEST_F(AudioManagerTest, AForcedPlayTakesOverTheEndOfTheOneItReplaced) {
  audio.Initialise(audioInterface);
  // Its wait starts at frame 0 and ends at frame 64. The forced play does not cancel that wait,
  // which then calls whichever callback the channel holds by that time.
  audio.Play(Clip("first", 1), 2, 0, true, false, {listener, &Listener::First}, 1);
  world.Frames(16);
  // Starts at frame 16 and lasts 2 seconds, or 128 frames, so its own wait ends at frame 144.
  audio.Play(Clip("second", 2), 2, 0, true, true, {listener, &Listener::Second}, 1);
  EXPECT_EQ(Source(2)->clip()->name(), "second");
  world.RunFor(3);
  // At the first clip's length, then at the second's; once each, though the second loops.
  EXPECT_EQ(listener->calls, (std::vector<std::string>{"second@64", "second@144"}));
}

TEST_F(AudioManagerTest, StopEndsTheSoundWithoutItsCallbackAndADeadOwnerIsSkipped) {
  audio.Initialise(audioInterface);
  audio.Play(Clip("stopped", 0.5f), 2, 0, false, false, {listener, &Listener::First}, 1);
  audio.Stop(2);
  // Numbers out of range are ignored here without an error line; an unexpected one would fail the
  // teardown.
  audio.Stop(-1);
  audio.Stop(8);
  EXPECT_FALSE(Source(2)->isPlaying());

  auto* doomed = Engine::GameObject::Create("Doomed")->AddComponent<Listener>();
  audio.Play(Clip("orphan", 0.5f), 3, 0, false, false, {doomed, &Listener::First}, 1);
  // The owner goes before its clip ends, so the wait finishes with nobody to call and must check
  // the owner first.
  Engine::Object::Destroy(doomed->gameObject());
  world.RunFor(1);
  EXPECT_TRUE(listener->calls.empty());
}

TEST_F(AudioManagerTest, ScaledTimeDrivesTheWaitsAndTheFades) {
  audio.Initialise(audioInterface);
  audio.Play(Clip("tick", 0.5f), 5, 0, false, false, {listener, &Listener::First}, 1);
  audio.SetChannelVolumeInTime(5, 0.5f, 2);
  // At scale 0 frames still pass but scaled time stands still, so neither the clip's wait nor the
  // fade may advance.
  Engine::Time::SetTimeScale(0);
  world.RunFor(3);
  EXPECT_TRUE(listener->calls.empty());
  EXPECT_EQ(Source(5)->volume(), 1);

  Engine::Time::SetTimeScale(1);
  world.RunFor(1);
  // One of the fade's two seconds has passed, halfway from 1 to 0.5.
  EXPECT_FLOAT_EQ(Source(5)->volume(), 0.75f);
  EXPECT_EQ(listener->calls.size(), 1u);
  world.RunFor(1.5);
  // The fade's end is passed by half a second, and the target must be hit exactly, without
  // overshoot.
  EXPECT_EQ(Source(5)->volume(), 0.5f);

  // A duration of 0 sets the volume within the call, with no frame needed.
  audio.SetChannelVolumeInTime(5, 0.25f, 0);
  EXPECT_EQ(Source(5)->volume(), 0.25f);
}

TEST_F(AudioManagerTest, PauseAndUnpauseFadeOrActAtOnce) {
  audio.Initialise(audioInterface);
  audio.Play(Clip("music", 60), 1, 0, false, true, {}, 1);
  Engine::AudioSource* source = Source(1);

  audio.PauseChannel(1, 0.5f);
  // The paused flag changes at the request, while the sound itself runs on until the fade ends.
  EXPECT_TRUE(audio.GetChannel(1)->GetChannelPaused());
  // 16 frames are 0.25 seconds, the middle of the fade.
  world.Frames(16);
  EXPECT_GT(source->volume(), 0);
  EXPECT_LT(source->volume(), 1);
  EXPECT_TRUE(source->isPlaying());
  world.RunFor(0.5);
  EXPECT_EQ(source->volume(), 0);
  EXPECT_FALSE(source->isPlaying()) << "paused at the end of the fade";

  audio.UnpauseChannel(1, 0.5f);
  EXPECT_FALSE(audio.GetChannel(1)->GetChannelPaused());
  EXPECT_TRUE(source->isPlaying()) << "resumed on the fade's first step";
  world.RunFor(1);
  EXPECT_EQ(source->volume(), 1);

  // An unpause stops a pause fade that still runs.
  audio.PauseChannel(1, 1);
  world.Frames(8);
  audio.UnpauseChannel(1, 0.25f);
  // Runs past the moment the one-second pause fade would have finished. If it were still active,
  // it would end at volume 0 with the source paused.
  world.RunFor(1);
  EXPECT_EQ(source->volume(), 1);
  EXPECT_TRUE(source->isPlaying());

  audio.PauseChannel(1, 0);
  EXPECT_FALSE(source->isPlaying());
  audio.UnpauseChannel(1, 0);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioManagerTest, ChannelsOutOfRangePlayAtPointAtFullVolume) {
  audio.Initialise(audioInterface);
  // Clip volume 0.5 and pitch 2 are both dropped on this path, as is the callback, so the source
  // plays at 1 and 1.
  audio.Play(Clip("minus", 1, 0.5f), -1, 0, false, false, {listener, &Listener::First}, 2);
  audio.Play(Clip("far", 1, 0.5f), 99, 0, false, false, {}, 1);
  audio.PlayOneShot(Clip("shot", 1), 8, 0.25f, 1);
  ASSERT_EQ(OneShots().size(), 3u);
  for (Engine::AudioSource* source : OneShots()) {
    EXPECT_EQ(source->volume(), 1);
    EXPECT_EQ(source->pitch(), 1);
    // Without a mixer group, no snapshot can mute these sounds.
    EXPECT_FALSE(source->outputAudioMixerGroup());
    EXPECT_EQ(source->transform()->position(), Engine::Vector3::zero());
  }
  // A null reference and a reference without a clip both start nothing and call nobody back.
  audio.Play(nullptr, 2, 0, false, false, {listener, &Listener::First}, 1);
  audio.Play(std::make_shared<AudioClipReference>(), -1, 0, false, false, {listener, &Listener::First}, 1);
  world.RunFor(2);
  EXPECT_TRUE(OneShots().empty()) << "each ends with its clip";
  EXPECT_TRUE(listener->calls.empty());
}

TEST_F(AudioManagerTest, WithoutADelegateEverythingPlaysAtPoint) {
  audio.Initialise(nullptr);
  EXPECT_EQ(audio.ChannelCount(), 0);
  audio.Play(Clip("music", 1), AudioManager::CHANNEL_MUSIC, 0, false, false, {}, 1);
  audio.PlayOneShot(Clip("blip", 1), AudioManager::CHANNEL_SFX, 1, 1);
  EXPECT_EQ(OneShots().size(), 2u);
  // There are no snapshots to pick without a delegate, so the mixer stays on the one it already
  // had.
  audio.SetMusicEnabled(false);  // nothing to choose from
  EXPECT_EQ(Snapshot(), "All");
  EXPECT_EQ(audio.AudioSoundList(), nullptr);
  EXPECT_EQ(audio.GetChannel(0), nullptr);
  world.ExpectLog(Level::Error, "AudioManager.GetChannel: no channel 0 (0 channels)");
}

TEST_F(AudioManagerTest, ChannelCallsWithABadNumberAreLoggedAndDoNothing) {
  audio.Initialise(audioInterface);
  // Valid numbers are 0 to 7, so 8 and -1 test the values just outside either end.
  ASSERT_EQ(audio.ChannelCount(), 8);
  EXPECT_EQ(audio.GetChannel(8), nullptr);
  EXPECT_EQ(audio.GetAudioSourceForChannel(-1), nullptr);
  audio.SetLooping(99, true);
  audio.PauseChannel(-1, 0);
  audio.UnpauseChannel(8, 1);
  audio.SetChannelVolumeInTime(8, 0.5f, 0);
  for (const char* line : {"GetChannel: no channel 8", "GetAudioSourceForChannel: no channel -1",
                           "SetLooping: no channel 99", "PauseChannel: no channel -1", "UnpauseChannel: no channel 8",
                           "SetChannelVolumeInTime: no channel 8"}) {
    // The line must name the method that was called as well as the number, which tells the caller
    // where the bad number came in.
    world.ExpectLog(Level::Error, line);
  }
  EXPECT_NE(audio.GetChannel(7), nullptr);
}

}  // namespace
