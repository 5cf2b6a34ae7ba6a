#pragma once
// A component's rewarded video, one at a time: asking again while one is pending asks nothing, so a
// double press never pays twice. The result reaches the component only while it still exists.
// Main thread.
#include <memory>
#include <string>

#include "ads/VideoResult.h"
#include "core/audio/AudioSoundList.h"
#include "core/umbrella/AdsAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Ref.h"

class RewardVideoRequest {
 public:
  bool pending() const { return *m_pending; }

  // False, asking nothing, while one is pending.
  template <class T>
  bool Show(T& owner, const std::string& location, void (T::*onResult)(ZQAds::Ads::VideoResult)) {
    if (*m_pending) return false;
    *m_pending = true;
    // The flag outlives the owner: a result after its destruction only clears it.
    const std::shared_ptr<bool> flag = m_pending;
    const Engine::Ref<T> self(&owner);
    ZQCore::Umbrella::Ads().ShowRewardAd(location, [flag, self, onResult](ZQAds::Ads::VideoResult result) {
      *flag = false;
      if (T* target = self.Get()) (target->*onResult)(result);
    });
    return true;
  }

  // The press and reward sounds of these widgets: a one-shot at volume 1 on the effects channel.
  static void PlayOneShot(ZQAudio::AudioSoundList::ClipRef ZQAudio::AudioSoundList::*clip);
  static bool Offline();
  // Offline: the information popup with its default text, and true; online nothing, and false.
  static bool ShowOfflinePopup();

 private:
  std::shared_ptr<bool> m_pending = std::make_shared<bool>(false);
};
