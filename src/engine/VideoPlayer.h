#pragma once
// A video player that records what it is asked and lets tests play the platform's part: preparing
// ends when the test says so, the clip's frame count and rate are set by the test, errors are raised
// by the test. Playback counts unscaled time. Nothing is decoded or fetched. Main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Callback.h"
#include "engine/GameObject.h"
#include "engine/SnapshotList.h"

namespace Engine {

class AudioSource;
class RenderTexture;  // the UI texture model

enum class VideoAspectRatio { NoScaling, FitVertically, FitHorizontally, FitInside, FitOutside, Stretch };
enum class VideoAudioOutputMode { None, AudioSource, Direct };

class VideoPlayer : public Component {
 public:
  // ---- set-up ----
  const std::string& url() const { return url_; }
  void SetUrl(std::string url);  // a new URL drops the prepared clip
  // Prepares and plays when the object becomes active; off for players the game drives.
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }
  bool isLooping() const { return looping_; }
  void SetLooping(bool looping) { looping_ = looping; }
  VideoAspectRatio aspectRatio() const { return aspect_; }
  void SetAspectRatio(VideoAspectRatio aspect) { aspect_ = aspect; }
  const std::shared_ptr<RenderTexture>& targetTexture() const { return target_; }
  void SetTargetTexture(std::shared_ptr<RenderTexture> texture) { target_ = std::move(texture); }
  // What the player shows: its target texture.
  const std::shared_ptr<RenderTexture>& texture() const { return target_; }

  // ---- audio per track ----
  VideoAudioOutputMode audioOutputMode() const { return audioMode_; }
  void SetAudioOutputMode(VideoAudioOutputMode mode) { audioMode_ = mode; }
  void SetTargetAudioSource(uint16_t track, AudioSource* source);
  AudioSource* GetTargetAudioSource(uint16_t track) const;  // null when none or gone
  void EnableAudioTrack(uint16_t track, bool enabled);
  bool IsAudioTrackEnabled(uint16_t track) const;
  void SetDirectAudioMute(uint16_t track, bool mute);
  bool GetDirectAudioMute(uint16_t track) const;

  // ---- playback ----
  void Prepare();
  // Prepares first when needed; frames advance once prepared.
  void Play();
  void Pause();  // keeps the frame
  void Stop();   // back to frame 0, unprepared
  bool isPrepared() const { return prepared_; }
  bool isPlaying() const;
  int64_t frame() const;  // -1 while unprepared
  uint64_t frameCount() const { return frameCount_; }
  double frameRate() const { return frameRate_; }
  double time() const;  // seconds into the clip

  // Raised with the player. Loop point: each time the clip reaches its end (a non-looping clip then
  // stops), delivered in the player's update.
  SnapshotList<Callback<VideoPlayer*>> prepareCompleted;
  SnapshotList<Callback<VideoPlayer*>> loopPointReached;
  SnapshotList<Callback<VideoPlayer*, const std::string&>> errorReceived;

  // "Prepare", "Play", "Pause", "Stop", "SetUrl <url>", in call order.
  const std::vector<std::string>& calls() const { return calls_; }

  // ---- the platform's part, for tests ----
  void SetMedia(uint64_t frameCount, double frameRate);
  // Ends a running preparation: prepared, prepareCompleted raised, playback starts if asked for.
  void CompletePrepare();
  // Unprepared and stopped, errorReceived raised.
  void Fail(const std::string& message);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct Track {
    Ref<AudioSource> source;
    bool enabled = true;
    bool mute = false;
  };
  void Sync() const;  // catches up with the unscaled clock
  Track& TrackAt(uint16_t track);
  const Track* FindTrack(uint16_t track) const;
  double length() const { return frameRate_ > 0 ? static_cast<double>(frameCount_) / frameRate_ : 0; }

  std::string url_;
  bool playOnAwake_ = true;
  bool looping_ = false;
  VideoAspectRatio aspect_ = VideoAspectRatio::FitHorizontally;
  std::shared_ptr<RenderTexture> target_;
  VideoAudioOutputMode audioMode_ = VideoAudioOutputMode::Direct;
  std::vector<Track> tracks_;
  uint64_t frameCount_ = 0;
  double frameRate_ = 30;
  bool preparing_ = false;
  bool prepared_ = false;
  bool wantsPlay_ = false;
  mutable bool playing_ = false;
  mutable double position_ = 0;   // clip seconds
  mutable double synced_ = 0;
  mutable int pendingLoopPoints_ = 0;
  std::vector<std::string> calls_;
};

}  // namespace Engine
