#pragma once
// Audio as the game drives it: clips, sources and a mixer with groups and snapshots. Recorded, never
// heard. Sources count unscaled time, so sounds go on while game time stands still. Main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"

namespace Engine {

class AudioClip {
 public:
  static constexpr int FREQUENCY = 44100;  // samples per second of every clip

  AudioClip(std::string name, float lengthSeconds);
  static std::shared_ptr<AudioClip> Create(std::string name, float lengthSeconds) {
    return std::make_shared<AudioClip>(std::move(name), lengthSeconds);
  }

  const std::string& name() const { return name_; }
  float length() const { return length_; }
  int samples() const;
  int frequency() const { return FREQUENCY; }

 private:
  std::string name_;
  float length_;
};

class AudioMixer;

class AudioMixerGroup {
 public:
  AudioMixerGroup(std::string name, std::weak_ptr<const AudioMixer> mixer) : name_(std::move(name)), mixer_(std::move(mixer)) {}
  const std::string& name() const { return name_; }
  std::shared_ptr<const AudioMixer> audioMixer() const { return mixer_.lock(); }

 private:
  std::string name_;
  std::weak_ptr<const AudioMixer> mixer_;
};

// A mixer state: which groups are audible in it.
class AudioMixerSnapshot {
 public:
  AudioMixerSnapshot(std::string name, std::vector<std::string> audibleGroups, std::weak_ptr<AudioMixer> mixer)
      : name_(std::move(name)), audible_(std::move(audibleGroups)), mixer_(std::move(mixer)) {}
  const std::string& name() const { return name_; }
  bool Audible(std::string_view group) const;
  // The mixer takes this snapshot now; the transition time is kept (nothing ramps when nothing is heard).
  void TransitionTo(float seconds);

 private:
  std::string name_;
  std::vector<std::string> audible_;
  std::weak_ptr<AudioMixer> mixer_;
};

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
 public:
  // Groups in the order given: the mixer's own order.
  static std::shared_ptr<AudioMixer> Create(std::string name, const std::vector<std::string>& groups);

  const std::string& name() const { return name_; }
  const std::vector<std::shared_ptr<AudioMixerGroup>>& groups() const { return groups_; }
  // Groups whose name contains `filter` (case-sensitive; "" matches all), in mixer order.
  std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(std::string_view filter) const;

  // The first snapshot added is the one the mixer starts in.
  std::shared_ptr<AudioMixerSnapshot> AddSnapshot(std::string name, std::vector<std::string> audibleGroups);
  std::shared_ptr<AudioMixerSnapshot> FindSnapshot(std::string_view name) const;
  std::shared_ptr<AudioMixerSnapshot> currentSnapshot() const { return current_; }
  float lastTransitionSeconds() const { return lastTransition_; }
  // In the current snapshot; every group is audible in a mixer without snapshots.
  bool Audible(const AudioMixerGroup& group) const;

 private:
  friend class AudioMixerSnapshot;
  explicit AudioMixer(std::string name) : name_(std::move(name)) {}

  std::string name_;
  std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
  std::vector<std::shared_ptr<AudioMixerSnapshot>> snapshots_;
  std::shared_ptr<AudioMixerSnapshot> current_;
  float lastTransition_ = 0;
};

class AudioSource : public Component {
 public:
  struct OneShot {
    std::shared_ptr<AudioClip> clip;
    float volumeScale = 1;
    double position = 0;  // clip seconds
  };

  // A temporary object "One shot audio" at `position` with a source outside every mixer group,
  // playing the clip once; it is destroyed once the clip has ended.
  static void PlayClipAtPoint(std::shared_ptr<AudioClip> clip, Vector3 position, float volume = 1);

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  // A new clip stops the current one.
  void SetClip(std::shared_ptr<AudioClip> clip);
  float volume() const { return volume_; }
  void SetVolume(float volume);  // clamped to [0, 1]
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);  // playback speed; at 0 or below the sound stands still
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  bool mute() const { return mute_; }
  void SetMute(bool mute) { mute_ = mute; }
  const std::shared_ptr<AudioMixerGroup>& outputAudioMixerGroup() const { return group_; }
  void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> group) { group_ = std::move(group); }

  // Restarts the clip after `delaySamples` samples (at 44,100 per second); playing meanwhile.
  void Play(uint64_t delaySamples = 0);
  // Layered over whatever plays, at volume × volumeScale; the clip and its time are untouched.
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);
  void Pause();    // keeps the time
  void UnPause();
  void Stop();     // the clip and every one-shot

  // The clip (also while its delay runs) or a one-shot plays, and the source is not paused.
  bool isPlaying() const;
  float time() const;  // clip seconds; 0 when stopped or still delayed
  void SetTime(float seconds);
  std::vector<OneShot> playingOneShots() const;
  // Playing, not muted, volume above 0, and its group (if any) audible in its mixer's snapshot.
  bool audible() const;
  bool temporary() const { return temporary_; }

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  void Sync() const;  // catches up with the unscaled clock

  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1;
  float pitch_ = 1;
  bool loop_ = false;
  bool mute_ = false;
  bool temporary_ = false;
  std::shared_ptr<AudioMixerGroup> group_;
  mutable bool playing_ = false;
  mutable bool paused_ = false;
  mutable double delay_ = 0;     // real seconds left before the clip starts
  mutable double position_ = 0;  // clip seconds
  mutable double synced_ = 0;    // unscaled time of the last catch-up
  mutable std::vector<OneShot> oneShots_;
};

}  // namespace Engine
