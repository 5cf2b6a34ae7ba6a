/*
 * Playback here is arithmetic on a clock: Sync moves positions forward by the unscaled time since
 * the last catch-up, and the methods that start, pause, seek or query playback call it first, so
 * elapsed time is charged under the settings that were in force. Whether a source is audible runs
 * from the source to its group, to the group's mixer and on to the current snapshot, which matches
 * groups by name. A mixer owns its groups and snapshots while they point back weakly, so neither
 * keeps a mixer alive.
 */
#include "engine/Audio.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace Engine {

// ---- clips and the mixer ----

AudioClip::AudioClip(std::string name, float lengthSeconds)
    : name_(std::move(name)), length_(std::isfinite(lengthSeconds) ? std::max(0.0f, lengthSeconds) : 0.0f) {}

// Rounds because a float length can fall just short of the exact value: 0.7 seconds times 44100 is
// about 30869.9995, which truncation would make 30869 instead of 30870.
int AudioClip::samples() const { return static_cast<int>(std::lround(static_cast<double>(length_) * FREQUENCY)); }

bool AudioMixerSnapshot::Audible(std::string_view group) const {
  return std::find(audible_.begin(), audible_.end(), group) != audible_.end();
}

void AudioMixerSnapshot::TransitionTo(float seconds) {
  auto mixer = mixer_.lock();
  if (!mixer) return;
  // current_ shares ownership, so the search is for the mixer's own pointer to this snapshot; one
  // that isn't in the list changes nothing.
  for (const auto& snapshot : mixer->snapshots_) {
    if (snapshot.get() != this) continue;
    mixer->current_ = snapshot;
    mixer->lastTransition_ = std::max(0.0f, seconds);
    return;
  }
}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name, const std::vector<std::string>& groups) {
  std::shared_ptr<AudioMixer> mixer(new AudioMixer(std::move(name)));
  for (const std::string& group : groups)
    mixer->groups_.push_back(std::make_shared<AudioMixerGroup>(group, std::weak_ptr<const AudioMixer>(mixer)));
  return mixer;
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(std::string_view filter) const {
  std::vector<std::shared_ptr<AudioMixerGroup>> found;
  for (const auto& group : groups_)
    if (group->name().find(filter) != std::string::npos) found.push_back(group);
  return found;
}

std::shared_ptr<AudioMixerSnapshot> AudioMixer::AddSnapshot(std::string name, std::vector<std::string> audibleGroups) {
  auto snapshot = std::make_shared<AudioMixerSnapshot>(std::move(name), std::move(audibleGroups), weak_from_this());
  snapshots_.push_back(snapshot);
  if (!current_) current_ = snapshot;
  return snapshot;
}

std::shared_ptr<AudioMixerSnapshot> AudioMixer::FindSnapshot(std::string_view name) const {
  for (const auto& snapshot : snapshots_)
    if (snapshot->name() == name) return snapshot;
  return nullptr;
}

bool AudioMixer::Audible(const AudioMixerGroup& group) const { return !current_ || current_->Audible(group.name()); }

// ---- sources ----

void AudioSource::PlayClipAtPoint(std::shared_ptr<AudioClip> clip, Vector3 position, float volume) {
  if (!clip) {
    Log::Warning("AudioSource.PlayClipAtPoint: no clip");
    return;
  }
  GameObject* object = GameObject::Create("One shot audio");
  if (!object) return;
  object->transform()->SetPosition(position);
  auto* source = object->AddComponent<AudioSource>();
  source->temporary_ = true;
  source->SetClip(std::move(clip));
  source->SetVolume(volume);
  source->Play();
}

void AudioSource::Sync() const {
  const double now = Time::unscaledTimeAsDouble();
  double elapsed = now - synced_;
  // Moves on even while paused, so paused time is dropped rather than caught up later.
  synced_ = now;
  if (elapsed <= 0 || paused_) return;
  const double speed = std::max(0.0f, pitch_);
  // One-shots take the full elapsed time, since the delay below holds back only the clip.
  for (OneShot& shot : oneShots_) shot.position += elapsed * speed;
  std::erase_if(oneShots_, [](const OneShot& shot) { return shot.position >= shot.clip->length(); });
  if (!playing_) return;
  // The delay runs in real seconds, whatever the pitch. With 0.5 left, 2 elapsed and pitch 2, the
  // remaining 1.5 seconds move the clip by 3; a 2-second clip then loops to 1, or stops at 0
  // without looping.
  const double waited = std::min(delay_, elapsed);
  delay_ -= waited;
  elapsed -= waited;
  position_ += elapsed * speed;
  const double length = clip_ ? clip_->length() : 0;
  if (position_ < length) return;
  if (loop_ && length > 0) {
    position_ = std::fmod(position_, length);
  } else {
    playing_ = false;
    position_ = 0;
  }
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  Sync();
  if (clip_ != clip) {
    playing_ = false;
    position_ = 0;
    delay_ = 0;
  }
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) { volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f; }

void AudioSource::SetPitch(float pitch) {
  Sync();
  pitch_ = std::isfinite(pitch) ? pitch : 1.0f;
}

void AudioSource::Play(uint64_t delaySamples) {
  if (!clip_) {
    Log::Warning("AudioSource.Play on '" + name() + "': no clip");
    return;
  }
  // Brings synced_ up to now; otherwise the next catch-up would charge the time before this call
  // to the restarted clip.
  Sync();
  playing_ = true;
  paused_ = false;
  position_ = 0;
  delay_ = static_cast<double>(delaySamples) / AudioClip::FREQUENCY;
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  if (!clip) {
    Log::Warning("AudioSource.PlayOneShot on '" + name() + "': no clip");
    return;
  }
  Sync();
  // A paused source stays paused: the new one-shot waits at 0 until UnPause or Play.
  if (clip->length() > 0) oneShots_.push_back({std::move(clip), volumeScale, 0});
}

void AudioSource::Pause() {
  Sync();
  paused_ = true;
}

void AudioSource::UnPause() {
  // Runs while still paused, so the pause itself passes without moving any sound.
  Sync();
  paused_ = false;
}

void AudioSource::Stop() {
  playing_ = paused_ = false;
  position_ = delay_ = 0;
  oneShots_.clear();
}

bool AudioSource::isPlaying() const {
  Sync();
  return !paused_ && (playing_ || !oneShots_.empty());
}

float AudioSource::time() const {
  Sync();
  return playing_ ? static_cast<float>(position_) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
  Sync();
  const double length = clip_ ? clip_->length() : 0;
  position_ = std::isfinite(seconds) ? std::clamp(static_cast<double>(seconds), 0.0, length) : 0.0;
}

std::vector<AudioSource::OneShot> AudioSource::playingOneShots() const {
  Sync();
  return oneShots_;
}

bool AudioSource::audible() const {
  if (!isPlaying() || mute_ || volume_ <= 0) return false;
  if (!group_) return true;
  auto mixer = group_->audioMixer();
  // A group whose mixer is gone silences nothing.
  return !mixer || mixer->Audible(*group_);
}

void AudioSource::Update() {
  if (temporary_ && !isPlaying()) Destroy(gameObject());
}

// A source on a deactivated object or a disabled source falls silent and stays so.
void AudioSource::OnDisable() { Stop(); }

}  // namespace Engine
