#pragma once
// Base of the four ad systems. The flag tells the whole game that a full-screen ad is on screen.
namespace ZQAds::Ads {

class AdSystemBase {
 public:
  virtual ~AdSystemBase() = default;

  static bool IsAdShowing() { return s_isAdShowing; }
  static void SetIsAdShowing(bool showing);

 private:
  static inline bool s_isAdShowing = false;
};

}  // namespace ZQAds::Ads
