/*
 * Routes sound requests to channels by index and decides what the mixer lets through. Initialise
 * subscribes to the ad and splash events, then builds the channels and loads the switches from
 * saved data. Muting is not done channel by channel: UpdateChannels combines the switches with the
 * remote limits and moves the whole mixer to one of four snapshots. An ad only moves the mixer to
 * the silent snapshot, so running UpdateChannels afterwards is enough to restore the sound. The
 * delegate is a raw pointer that is not owned here, so it must stay valid as long as the manager
 * may use it.
 */
#include "core/audio/AudioManager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "ads/AdEvents.h"
#include "analytics/PlayerInteractionSchema.h"
#include "core/audio/AudioChannel.h"
#include "core/audio/AudioSoundList.h"
#include "core/events/CoreEvents.h"
#include "core/savedata/Buckets.h"
#include "core/umbrella/AnalyticsAccess.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/CoroutineHelper.h"
#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "settings/CoreSettingsRecords.h"
#include "settings/GameSettings.h"

namespace ZQAudio {

using ZQAds::Ads::AdEvents;
using ZQAnalytics::Analytics::PlayerInteractionSchema;
using ZQCore::Events::CoreEvents;
using ZQCore::SaveData::BucketAudio;

namespace {

// The remote limits; a missing document or record allows both.
struct RemoteLimits {
  bool music = true;
  bool sfx = true;
};

// Read afresh on each call and not cached, so changed settings count from the next UpdateChannels
// or getter call; nothing here reacts to the change itself.
RemoteLimits ReadRemoteLimits() {
  auto settings = ZQCore::Umbrella::GameSettings().GetGameSettings();
  if (!settings || !settings->audioSettings) return {};
  return {settings->audioSettings->enableMusic, settings->audioSettings->enableSFX};
}

// Runs on the shared routine runner, so it goes on whatever becomes of the caller.
Engine::Routine FadeVolume(Engine::Ref<Engine::AudioSource> target, float volume, float time) {
  Engine::AudioSource* source = target.Get();
  if (!source) co_return;
  // The fade starts from the volume the source has now. The handle is resolved again after each
  // wait, because the source may be destroyed in between.
  const float start = source->volume();
  float timer = 0;
  while (true) {
    co_await Engine::NextFrame();
    source = target.Get();
    if (!source) co_return;
    timer += Engine::Time::deltaTime();
    // Ends on the exact target, whatever the last frame's length. Going from 1.0 to 0.2 in 2
    // seconds, a timer of 0.5 gives 1.0 + 0.25 × -0.8 = 0.8.
    if (timer >= time) {
      source->SetVolume(volume);
      co_return;
    }
    source->SetVolume(start + std::clamp(timer / time, 0.0f, 1.0f) * (volume - start));
  }
}

void SendToggle(const char* system, bool enabled) {
  ZQCore::Umbrella::Analytics().AddEvent(std::make_shared<PlayerInteractionSchema>(
      system, PlayerInteractionSchema::InteractionAction::TOGGLED, enabled ? 1 : 0));
}

}  // namespace

AudioManager::~AudioManager() {
  // The listeners capture this, so they must be gone before the object is. A manager that was
  // never initialised has none to remove.
  if (!m_listening) return;
  AdEvents::AdStartedShow.Remove(this);
  AdEvents::AdShown.Remove(this);
  AdEvents::AdFailedShow.Remove(this);
  CoreEvents::OnSplashScreenCompleted.Remove(this);
}

void AudioManager::Initialise(IDelegate* del) {
  m_delegate = del;
  m_listening = true;
  AdEvents::AdStartedShow.Add(this, [this] { MuteForAds(); });
  AdEvents::AdShown.Add(this, [this](const std::string&) { UpdateChannels(); });
  AdEvents::AdFailedShow.Add(this, [this] { UpdateChannels(); });
  CoreEvents::OnSplashScreenCompleted.Add(this, [this](bool coming) { OnSplashScreenCompleted(coming); });
  // Without a delegate no channels exist and both switches stay true. The listeners added above
  // then do nothing, since UpdateChannels and MuteForAds check the delegate themselves.
  if (!m_delegate) return;
  BuildChannels();
  ZQCore::CoreAccess& core = ZQCore::Umbrella::Core();
  m_musicEnabled = core.GetBool(BucketAudio::MUSIC_ENABLED, true);
  m_sfxEnabled = core.GetBool(BucketAudio::SFX_ENABLED, true);
}

void AudioManager::OnSplashScreenCompleted(bool) {
  // Removes itself on the first event, so later splash completions do not choose a snapshot again.
  CoreEvents::OnSplashScreenCompleted.Remove(this);
  UpdateChannels();
}

void AudioManager::BuildChannels() {
  std::shared_ptr<Engine::AudioMixer> mixer = m_delegate->GetAudioMixer();
  if (!mixer) {
    Engine::Log::Warning("AudioManager: the audio interface has no mixer, so there are no channels");
    return;
  }
  const auto groups = mixer->FindMatchingGroups("");
  for (size_t i = 0; i < groups.size(); ++i) {
    Engine::GameObject* object = Engine::GameObject::Create(groups[i]->name() + " Channel (" + std::to_string(i) + ")");
    if (!object) continue;
    // The manager keeps using these channels after a scene change, so their objects must survive
    // the load.
    Engine::Object::DontDestroyOnLoad(object);
    auto* channel = object->AddComponent<AudioChannel>();
    channel->Init(groups[i]);
    // The position in this list is the number callers pass. The mixer's groups therefore have to
    // come in the order of the CHANNEL_ constants: master 0, music 1, effects 2.
    m_channels.emplace_back(channel);
  }
}

void AudioManager::UpdateChannels() {
  if (!m_delegate) return;
  const RemoteLimits limits = ReadRemoteLimits();
  // A remote limit can turn a kind of sound off but never on. With both switches on and
  // enableMusic false, music is false and sfx true, which selects the effects snapshot.
  const bool music = m_musicEnabled && limits.music;
  const bool sfx = m_sfxEnabled && limits.sfx;
  std::shared_ptr<Engine::AudioMixerSnapshot> snapshot;
  if (music && sfx) {
    snapshot = m_delegate->GetAllSnapshot();
  } else if (music) {
    snapshot = m_delegate->GetMusicSnapshot();
  } else if (sfx) {
    snapshot = m_delegate->GetSFXSnapshot();
  } else {
    snapshot = m_delegate->GetNoneSnapshot();
  }
  // A missing snapshot leaves the mixer as it is.
  if (snapshot) snapshot->TransitionTo(0);
}

void AudioManager::MuteForAds() {
  if (!m_delegate) return;
  // The switches are left alone, so the player's choice is still there when UpdateChannels runs
  // after the ad.
  if (auto none = m_delegate->GetNoneSnapshot()) none->TransitionTo(0);
}

AudioChannel* AudioManager::ValidChannel(int channel, const char* operation) const {
  // The range is tested before the cast, as a negative number would turn into a huge index. A
  // channel whose object was destroyed also comes out as null, just like a number out of range.
  AudioChannel* found = channel >= 0 && channel < ChannelCount() ? m_channels[static_cast<size_t>(channel)].Get() : nullptr;
  // Callers that have their own answer to a missing channel pass null and nothing is logged; the
  // others pass their name for the message.
  if (!found && operation) {
    Engine::Log::Error(std::string("AudioManager.") + operation + ": no channel " + std::to_string(channel) + " (" +
                       std::to_string(ChannelCount()) + " channels)");
  }
  return found;
}

void AudioManager::Play(ClipRef clipRef, int channel, uint64_t delay, bool force, bool looping, Callback callback,
                        float pitch) {
  if (!clipRef || !clipRef->audioClip) return;
  if (AudioChannel* target = ValidChannel(channel, nullptr)) {
    target->Play(std::move(clipRef), delay, force, looping, std::move(callback), pitch);
  } else {
    // CHANNEL_ONESHOT is -1, so it fails the range test and arrives here, where only the clip is
    // passed on.
    PlayClipAtPoint(std::move(clipRef), Engine::Vector3::zero());
  }
}

void AudioManager::PlayOneShot(ClipRef clipRef, int channel, float volume, float pitch) {
  if (!clipRef || !clipRef->audioClip) return;
  if (AudioChannel* target = ValidChannel(channel, nullptr)) {
    target->PlayOneShot(std::move(clipRef), volume, pitch);
  } else {
    PlayClipAtPoint(std::move(clipRef), Engine::Vector3::zero());
  }
}

void AudioManager::PlayClipAtPoint(ClipRef clipRef, Engine::Vector3) {
  if (!clipRef || !clipRef->audioClip) return;
  Engine::AudioSource::PlayClipAtPoint(clipRef->audioClip, Engine::Vector3::zero(), 1.0f);
}

void AudioManager::Stop(int channel) {
  if (AudioChannel* target = ValidChannel(channel, nullptr)) target->Stop();
}

AudioChannel* AudioManager::GetChannel(int channel) { return ValidChannel(channel, "GetChannel"); }

Engine::AudioSource* AudioManager::GetAudioSourceForChannel(int channel) {
  AudioChannel* target = ValidChannel(channel, "GetAudioSourceForChannel");
  return target ? target->GetAudioSource() : nullptr;
}

void AudioManager::SetLooping(int channel, bool looping) {
  if (AudioChannel* target = ValidChannel(channel, "SetLooping")) target->SetLooping(looping);
}

void AudioManager::PauseChannel(int channel, float time) {
  if (AudioChannel* target = ValidChannel(channel, "PauseChannel")) target->Pause(time);
}

void AudioManager::UnpauseChannel(int channel, float time) {
  if (AudioChannel* target = ValidChannel(channel, "UnpauseChannel")) target->Unpause(time);
}

void AudioManager::SetChannelVolumeInTime(int channel, float volume, float time) {
  AudioChannel* target = ValidChannel(channel, "SetChannelVolumeInTime");
  Engine::AudioSource* source = target ? target->GetAudioSource() : nullptr;
  if (!source) return;
  if (time <= 0) {
    source->SetVolume(volume);
    return;
  }
  // This class is no engine component and cannot start routines itself, so the shared helper runs
  // the fade; without a helper the volume stays unchanged. Only the source's volume moves, and the
  // channel's next Play sets it again from clip and base volume.
  if (ZQCore::Utils::CoroutineHelper* runner = ZQCore::Utils::CoroutineHelper::Instance()) {
    runner->Run(FadeVolume(source, volume, time));
  }
}

::ZQAudio::AudioSoundList* AudioManager::AudioSoundList() const {
  return m_delegate ? m_delegate->GetAudioSoundList() : nullptr;
}

// Can be false while the saved switch is on, because the remote limit counts too.
bool AudioManager::MusicEnabled() const { return m_musicEnabled && ReadRemoteLimits().music; }

bool AudioManager::SFXEnabled() const { return m_sfxEnabled && ReadRemoteLimits().sfx; }

void AudioManager::SetMusicEnabled(bool enabled) {
  // Stored before the two calls below, as both read the field.
  m_musicEnabled = enabled;
  UpdateChannels();
  SaveSwitches();
  SendToggle("Audio Music", enabled);
}

void AudioManager::SetSFXEnabled(bool enabled) {
  m_sfxEnabled = enabled;
  UpdateChannels();
  SaveSwitches();
  SendToggle("Audio SFX", enabled);
}

void AudioManager::SaveSwitches() {
  ZQCore::CoreAccess& core = ZQCore::Umbrella::Core();
  // Saves the player's own choice, not the result after remote limits, so the choice takes effect
  // again once a limit is lifted. Both switches are written whichever one changed.
  core.SetBool(BucketAudio::MUSIC_ENABLED, m_musicEnabled);
  core.SetBool(BucketAudio::SFX_ENABLED, m_sfxEnabled);
}

}  // namespace ZQAudio
