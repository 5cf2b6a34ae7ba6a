#pragma once
// The low-latency counters client of the cross-promotion manager. It reads and sends no counters
// yet: campaign arrival and focus changes are accepted and change nothing.
namespace ZQXPromo {

class XPromoManager;

class XPromoLowLatencyCountersManager {
 public:
  explicit XPromoLowLatencyCountersManager(XPromoManager* manager) : m_manager(manager) {}

  void SetHasReceivedXPromoCampaings() {}
  void DoOnApplicationFocus(bool /*hasFocus*/) {}

 private:
  [[maybe_unused]] XPromoManager* m_manager;
};

}  // namespace ZQXPromo
