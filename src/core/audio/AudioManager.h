#pragma once
// Plays the system's sounds on numbered channels, one per mixer group in mixer order, keeps the
// player's music and effects switches (saved, and limited by the remote settings), picks the mixer
// snapshot that mutes what is off, and silences everything while a full-screen ad shows. Main thread.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Callback.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace Engine {
class AudioMixer;
class AudioMixerSnapshot;
class AudioSource;
}  // namespace Engine

namespace ZQAudio {

class AudioChannel;
class AudioClipReference;
class AudioSoundList;

class AudioManager {
 public:
  static constexpr int CHANNEL_ONESHOT = -1;
  static constexpr int CHANNEL_MASTER = 0;
  static constexpr int CHANNEL_MUSIC = 1;
  static constexpr int CHANNEL_SFX = 2;

  using ClipRef = std::shared_ptr<::ZQAudio::AudioClipReference>;
  // The end-of-clip action: an owner's member, so a destroyed owner is skipped.
  using Callback = Engine::Callback<>;

  // The audio scene interface.
  class IDelegate {
   public:
    virtual ~IDelegate() = default;
    virtual std::shared_ptr<Engine::AudioMixer> GetAudioMixer() = 0;
    virtual std::shared_ptr<Engine::AudioMixerSnapshot> GetAllSnapshot() = 0;
    virtual std::shared_ptr<Engine::AudioMixerSnapshot> GetNoneSnapshot() = 0;
    virtual std::shared_ptr<Engine::AudioMixerSnapshot> GetMusicSnapshot() = 0;
    virtual std::shared_ptr<Engine::AudioMixerSnapshot> GetSFXSnapshot() = 0;
    virtual ::ZQAudio::AudioSoundList* GetAudioSoundList() = 0;
  };

  AudioManager() = default;
  AudioManager(const AudioManager&) = delete;
  AudioManager& operator=(const AudioManager&) = delete;
  virtual ~AudioManager();

  // Listens for ads and the first splash-completed event; with a delegate, builds the channels and
  // reads the saved switches. The mixer keeps its snapshot until the first choice.
  void Initialise(IDelegate* del);

  // `delay` is in samples at 44,100 per second. A channel outside 0 to count - 1 plays at point.
  virtual void Play(ClipRef clipRef, int channel, uint64_t delay, bool force, bool looping, Callback callback,
                    float pitch);
  virtual void PlayOneShot(ClipRef clipRef, int channel, float volume, float pitch);
  // Once, at full volume, outside the mixer; the position is not used.
  void PlayClipAtPoint(ClipRef clipRef, Engine::Vector3 position);
  // Ignores a channel out of range.
  virtual void Stop(int channel);
  // These log and answer none or do nothing for a channel out of range.
  virtual AudioChannel* GetChannel(int channel);
  Engine::AudioSource* GetAudioSourceForChannel(int channel);
  void SetLooping(int channel, bool looping);
  void PauseChannel(int channel, float time);
  void UnpauseChannel(int channel, float time);
  // At once for a time of 0 or less, else a fade in scaled time.
  virtual void SetChannelVolumeInTime(int channel, float volume, float time);
  int ChannelCount() const { return static_cast<int>(m_channels.size()); }

  ::ZQAudio::AudioSoundList* AudioSoundList() const;
  // The saved switch and the remote limit.
  bool MusicEnabled() const;
  bool SFXEnabled() const;
  // Stores the switch, picks the snapshot, saves both switches and reports the toggle.
  void SetMusicEnabled(bool enabled);
  void SetSFXEnabled(bool enabled);
  void MuteForAds();

 private:
  void BuildChannels();
  void UpdateChannels();
  void OnSplashScreenCompleted(bool comingFromSplash);
  void SaveSwitches();
  AudioChannel* ValidChannel(int channel, const char* operation) const;

  IDelegate* m_delegate = nullptr;
  std::vector<Engine::Ref<AudioChannel>> m_channels;
  bool m_musicEnabled = true;
  bool m_sfxEnabled = true;
  bool m_listening = false;
};

}  // namespace ZQAudio
