#pragma once
// Plays the system's sounds on numbered channels and keeps the music and effects switches. There is
// no mixer yet, so nothing is heard: plays and volume changes are dropped.
#include <cstdint>
#include <functional>
#include <memory>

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

  // The audio scene interface.
  class IDelegate {
   public:
    virtual ~IDelegate() = default;
    virtual ::ZQAudio::AudioSoundList* GetAudioSoundList() = 0;
  };

  virtual ~AudioManager() = default;

  // With a delegate, reads the two switches from save data.
  void Initialise(IDelegate* del);

  // `delay` is in samples at 44,100 per second.
  virtual void Play(ClipRef clipRef, int channel, uint64_t delay, bool force, bool looping,
                    std::function<void()> callback, float pitch);
  virtual void PlayOneShot(ClipRef clipRef, int channel, float volume, float pitch);
  virtual void Stop(int channel);
  virtual AudioChannel* GetChannel(int channel);
  virtual void SetChannelVolumeInTime(int channel, float volume, float time);

  ::ZQAudio::AudioSoundList* AudioSoundList() const;
  bool MusicEnabled() const { return m_musicEnabled; }
  bool SFXEnabled() const { return m_sfxEnabled; }
  // Stores the switch and saves both.
  void SetMusicEnabled(bool enabled);
  void SetSFXEnabled(bool enabled);

 private:
  void SaveSwitches();

  IDelegate* m_delegate = nullptr;
  bool m_musicEnabled = true;
  bool m_sfxEnabled = true;
};

}  // namespace ZQAudio
