/*
 * Simulates playback from the unscaled clock: Sync adds the time since its last run to the
 * position, and the getters for time, frame and playing state run it first. Play on an unprepared
 * clip only notes the wish, which CompletePrepare fulfils. Sync merely counts the ends it passes
 * and Update reports them, so reading a getter runs no handler.
 */
#include "engine/VideoPlayer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace Engine {

void VideoPlayer::SetUrl(std::string url) {
  calls_.push_back("SetUrl " + url);
  if (url != url_) {
    preparing_ = prepared_ = playing_ = false;
    position_ = 0;
  }
  url_ = std::move(url);
}

VideoPlayer::Track& VideoPlayer::TrackAt(uint16_t track) {
  // Growing may move the tracks, so a reference from an earlier call must not be kept.
  if (tracks_.size() <= track) tracks_.resize(static_cast<size_t>(track) + 1);
  return tracks_[track];
}

const VideoPlayer::Track* VideoPlayer::FindTrack(uint16_t track) const {
  return track < tracks_.size() ? &tracks_[track] : nullptr;
}

void VideoPlayer::SetTargetAudioSource(uint16_t track, AudioSource* source) { TrackAt(track).source = source; }

AudioSource* VideoPlayer::GetTargetAudioSource(uint16_t track) const {
  const Track* found = FindTrack(track);
  return found ? found->source.Get() : nullptr;
}

void VideoPlayer::EnableAudioTrack(uint16_t track, bool enabled) { TrackAt(track).enabled = enabled; }
bool VideoPlayer::IsAudioTrackEnabled(uint16_t track) const {
  const Track* found = FindTrack(track);
  // A track that was not set up counts as enabled, like Track's default.
  return !found || found->enabled;
}

void VideoPlayer::SetDirectAudioMute(uint16_t track, bool mute) { TrackAt(track).mute = mute; }
bool VideoPlayer::GetDirectAudioMute(uint16_t track) const {
  const Track* found = FindTrack(track);
  return found && found->mute;
}

void VideoPlayer::Sync() const {
  const double now = Time::unscaledTimeAsDouble();
  const double elapsed = now - synced_;
  // Moves on even while nothing plays, so idle time is not added later.
  synced_ = now;
  if (!playing_ || elapsed <= 0) return;
  position_ += elapsed;
  const double end = length();
  if (position_ < end || end <= 0) return;
  if (looping_) {
    // At 7.5 s in a looping 3 s clip, 2 passes are counted and 1.5 s remains. The cap limits only
    // the reports, not the position.
    const double passes = std::floor(position_ / end);
    pendingLoopPoints_ += static_cast<int>(std::min(passes, 1000.0));
    position_ -= passes * end;
  } else {
    ++pendingLoopPoints_;
    position_ = end;
    playing_ = false;
  }
}

void VideoPlayer::Prepare() {
  calls_.push_back("Prepare");
  if (!prepared_) preparing_ = true;
}

void VideoPlayer::Play() {
  calls_.push_back("Play");
  // Runs before playing_ is set, so a pause is not counted as playback.
  Sync();
  wantsPlay_ = true;
  if (prepared_) {
    playing_ = true;
  } else {
    preparing_ = true;
  }
}

void VideoPlayer::Pause() {
  calls_.push_back("Pause");
  Sync();
  wantsPlay_ = playing_ = false;
}

void VideoPlayer::Stop() {
  calls_.push_back("Stop");
  wantsPlay_ = playing_ = preparing_ = prepared_ = false;
  position_ = 0;
  pendingLoopPoints_ = 0;
}

bool VideoPlayer::isPlaying() const {
  Sync();
  return playing_;
}

int64_t VideoPlayer::frame() const {
  Sync();
  if (!prepared_) return -1;
  if (frameCount_ == 0) return 0;
  const auto at = static_cast<int64_t>(std::floor(position_ * frameRate_));
  // At the end of 90 frames at 30 per second, 3.0 * 30 is 90, and the clamp gives the last frame,
  // 89.
  return std::clamp<int64_t>(at, 0, static_cast<int64_t>(frameCount_) - 1);
}

double VideoPlayer::time() const {
  Sync();
  return position_;
}

void VideoPlayer::SetMedia(uint64_t frameCount, double frameRate) {
  // Time already played is settled against the old length.
  Sync();
  frameCount_ = frameCount;
  frameRate_ = frameRate > 0 && std::isfinite(frameRate) ? frameRate : 30;
}

void VideoPlayer::CompletePrepare() {
  if (!preparing_) {
    Log::Warning("VideoPlayer.CompletePrepare on '" + name() + "': nothing is being prepared");
    return;
  }
  Sync();
  preparing_ = false;
  prepared_ = true;
  position_ = 0;
  if (wantsPlay_) playing_ = true;
  prepareCompleted.Send(this);
}

void VideoPlayer::Fail(const std::string& message) {
  wantsPlay_ = playing_ = preparing_ = prepared_ = false;
  errorReceived.Send(this, message);
}

void VideoPlayer::OnEnable() {
  if (playOnAwake_ && !url_.empty()) Play();
}

// A player on an inactive object stops and forgets its preparation.
void VideoPlayer::OnDisable() {
  wantsPlay_ = playing_ = preparing_ = prepared_ = false;
  position_ = 0;
  pendingLoopPoints_ = 0;
}

void VideoPlayer::Update() {
  Sync();
  // The count is cleared before sending, so ends noted during a handler wait for the next Update.
  for (int due = std::exchange(pendingLoopPoints_, 0); due > 0 && alive(); --due) loopPointReached.Send(this);
}

}  // namespace Engine
