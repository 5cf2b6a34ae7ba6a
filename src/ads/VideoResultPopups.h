#pragma once
// What the player is told about a reward video's result, in one place for every caller: Failed
// shows the information popup with the localised "no ad to show" text, FailedNoInternet the popup's
// own text, Skipped nothing. Whether to ask at all (for example offline) stays with each caller.
#include "ads/VideoResult.h"

namespace ZQAds::Ads {

class VideoResultPopups {
 public:
  static constexpr const char* TEXT_NO_AD_TO_SHOW = "PopupNoConnection.NoAdToShow";

  VideoResultPopups() = delete;

  // Shows what the result calls for; true when the reward is due (Finished).
  static bool Show(VideoResult result);
};

}  // namespace ZQAds::Ads
