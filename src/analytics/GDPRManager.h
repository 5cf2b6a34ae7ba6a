#pragma once
// The consent manager. No consent rules are read yet: consent is neither given nor answered nor
// required, and the privacy button offers the privacy policy.
#include <memory>
#include <string>

#include "core/services/IGDPRManager.h"

namespace ZQGDPR {

class GDPRManager : public ZQCore::Services::IGDPRManager {
 public:
  void Initialise(IDelegate* del, ZQCore::Utils::DeviceSettingsManager* deviceSettingsManager) override;
  void DoOnApplicationPause(bool /*pause*/) override {}
  bool HasGivenConsent() override { return false; }
  bool HasAnsweredGDPR() override { return false; }
  bool DoesGDPRApply() override { return false; }
  // The localised "PopUpSettings.PrivacyPolicy".
  std::string GetPrivacyButtonText() override;
  void OnPrivacyButtonClicked() override {}
  void ShowConsentForm() override {}
  void SetConsentRecord(std::shared_ptr<ZQServer::Requests::GDPRConsentRecord> record) override {
    m_consentRecord = std::move(record);
  }

 private:
  IDelegate* m_delegate = nullptr;
  ZQCore::Utils::DeviceSettingsManager* m_deviceSettingsManager = nullptr;
  std::shared_ptr<ZQServer::Requests::GDPRConsentRecord> m_consentRecord;
};

}  // namespace ZQGDPR
