#pragma once
// The facade's consent entry; without the manager the tests answer false, the text is empty and the
// other calls do nothing.
#include <memory>
#include <string>
#include <utility>

#include "core/services/IGDPRManager.h"

namespace ZQCore {

class GDPRAccess {
 public:
  bool HasGivenConsent() { return m_gdprManager && m_gdprManager->HasGivenConsent(); }
  bool HasAnsweredGDPR() { return m_gdprManager && m_gdprManager->HasAnsweredGDPR(); }
  bool DoesGDPRApply() { return m_gdprManager && m_gdprManager->DoesGDPRApply(); }
  std::string GetPrivacyButtonText() {
    return m_gdprManager ? m_gdprManager->GetPrivacyButtonText() : std::string();
  }
  void OnPrivacyButtonClicked() {
    if (m_gdprManager) m_gdprManager->OnPrivacyButtonClicked();
  }
  void ShowConsentForm() {
    if (m_gdprManager) m_gdprManager->ShowConsentForm();
  }
  void SetConsentRecord(std::shared_ptr<ZQServer::Requests::GDPRConsentRecord> record) {
    if (m_gdprManager) m_gdprManager->SetConsentRecord(std::move(record));
  }

 private:
  friend class Umbrella;

  Services::IGDPRManager* m_gdprManager = nullptr;
};

}  // namespace ZQCore
