#pragma once
// Forwards every paid mediated impression to the analytics SDK as "ad_impression". Subscribed by the
// crash-reporter bridge once crash reporting is set up. Main thread.
namespace ZQAds::Ads {
class CoreMediatorImpressionData;
}

namespace ZQCore::Firebase {

class FirebaseRevenueImpression {
 public:
  FirebaseRevenueImpression() = default;
  ~FirebaseRevenueImpression();
  FirebaseRevenueImpression(const FirebaseRevenueImpression&) = delete;
  FirebaseRevenueImpression& operator=(const FirebaseRevenueImpression&) = delete;

  void InitFirebaseRevenueImpression();
  // An impression without a revenue sends the value 0.
  void OnMediatorRevenuePaid(const ZQAds::Ads::CoreMediatorImpressionData& impressionData);

 private:
  bool m_listening = false;
};

}  // namespace ZQCore::Firebase
