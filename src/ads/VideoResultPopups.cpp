/*
 * Maps a reward video's result to at most one popup and to whether the reward is due.
 */
#include "ads/VideoResultPopups.h"

#include <optional>
#include <string>

#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/LocalisationAccess.h"
#include "core/umbrella/Umbrella.h"

namespace ZQAds::Ads {

bool VideoResultPopups::Show(VideoResult result) {
  switch (result) {
    case VideoResult::Failed:
      ZQCore::Umbrella::Core().ShowPopUpInfo(nullptr,
                                             ZQCore::Umbrella::Localisation().GetLocalisedString(TEXT_NO_AD_TO_SHOW));
      return false;
    case VideoResult::FailedNoInternet:
      ZQCore::Umbrella::Core().ShowPopUpInfo(nullptr, std::nullopt);
      return false;
    case VideoResult::Skipped:
      return false;
    case VideoResult::Finished:
      return true;
  }
  // Reached only when result holds a value that none of the cases names, such as one cast from an
  // integer; no reward is given then.
  return false;
}

}  // namespace ZQAds::Ads
