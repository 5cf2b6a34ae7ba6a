#pragma once
// The remove-ads button's visibility: shown exactly while the player does not own the no-ads item,
// checked before its first frame and again on every products-fetched event. Main thread.
#include <string>

#include "core/utils/BaseBehaviour.h"

class RemoveAdsButton : public ZQCore::Utils::BaseBehaviour {
 public:
  static constexpr const char* SFX_CONFIRM = "AUDIO_SFX_CONFIRM";

  std::string m_analyticLocation;

  void HandleProductsFetched();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};
