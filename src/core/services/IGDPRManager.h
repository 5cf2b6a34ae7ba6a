#pragma once
// What start-up and the facade call on the consent manager.
#include <memory>
#include <string>

namespace ZQCore::Utils {
class DeviceSettingsManager;
}
namespace ZQServer::Requests {
class GDPRConsentRecord;
}
namespace ZQGDPR {
class GDPRData;
}

namespace ZQCore::Services {

class IGDPRManager {
 public:
  // The consent scene interface.
  class IDelegate {
   public:
    virtual ~IDelegate() = default;
    virtual std::shared_ptr<ZQGDPR::GDPRData> GetGDPRData() = 0;
    virtual std::string GetGDPRPopUpPrefab() = 0;  // template path
  };

  virtual ~IGDPRManager() = default;

  virtual void Initialise(IDelegate* del, Utils::DeviceSettingsManager* deviceSettingsManager) = 0;
  virtual void DoOnApplicationPause(bool pause) = 0;
  virtual bool HasGivenConsent() = 0;
  virtual bool HasAnsweredGDPR() = 0;
  virtual bool DoesGDPRApply() = 0;
  virtual std::string GetPrivacyButtonText() = 0;
  virtual void OnPrivacyButtonClicked() = 0;
  virtual void ShowConsentForm() = 0;
  // The record may be none.
  virtual void SetConsentRecord(std::shared_ptr<ZQServer::Requests::GDPRConsentRecord> record) = 0;
};

}  // namespace ZQCore::Services
