#pragma once
// The consent manager: whether the consent rules apply to the device's region, whether the
// advertising id allows tracking, asking for consent at boot (the own popup or the consent form),
// each answer with its time in save data, the reconciliation with the back end's records, and the
// can-track broadcast. Main thread.
#include <cstdint>
#include <memory>
#include <string>

#include "core/events/EventsQueue.h"
#include "core/services/IGDPRManager.h"
#include "core/device/DeviceSettingsManager.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace ZQServer::Requests {
class GDPRServer;
}

namespace ZQGDPR {

class GDPRData;
class UmpManager;

class GDPRManager : public ZQCore::Services::IGDPRManager {
 public:
  static constexpr const char* PRIVACY_POLICY = "PopUpSettings.PrivacyPolicy";
  static constexpr const char* CONSENT_MANAGEMENT = "PopUpSettings.ConsentManagement";
  static constexpr const char* DEVICE_CONSENT = "device_constent";
  static constexpr const char* CONSENTED = "consented";
  static constexpr const char* REFUSED = "refused";
  static constexpr const char* ADMIN_REVOKED = "admin_revoked";
  static constexpr int BOOT_STEP_PRIORITY = 1;
  static constexpr double DELAYED_BROADCAST_SECONDS = 2.0;

  GDPRManager();
  ~GDPRManager() override;
  GDPRManager(const GDPRManager&) = delete;
  GDPRManager& operator=(const GDPRManager&) = delete;

  void Initialise(IDelegate* del, ZQCore::Utils::DeviceSettingsManager* deviceSettingsManager) override;
  // On resume only, with a delegate: the advertising id again, then the own popup when it is time.
  void DoOnApplicationPause(bool pause) override;
  bool HasGivenConsent() override;
  bool HasAnsweredGDPR() override;
  bool DoesGDPRApply() override;
  std::string GetPrivacyButtonText() override;
  void OnPrivacyButtonClicked() override;
  void ShowConsentForm() override;
  void SetConsentRecord(std::shared_ptr<ZQServer::Requests::GDPRConsentRecord> record) override;

  // The boot step, run by the events queue.
  void TryShowGDPRPopUp();
  bool IsItTimeForQuorvoGdpr();

  const std::string& GetAnonIDFA() const { return m_anonymous_idfa; }
  bool trackingEnabled() const { return m_trackingEnabled; }
  bool consentGiven() const { return m_consentGiven; }
  UmpManager* umpManager() const { return m_googleUmpManager.get(); }

 private:
  void RequestAdvertisingId();
  void OnAdvertisingIdReceived(const std::string& id);
  void OnGameSettingsUpdated();
  void CheckEUCountry();
  void ReconcileRecords();
  void Reconcile(const std::string& consentId, bool agreed, int64_t time);
  bool TryShowQuorvoGdpr();
  bool TryShowGoogleGDPR();
  void OnPopupClosed();
  void OnConsentFormAnswered();
  void ReadConsentGiven();
  void UnsubscribeBootStep();
  void BroadcastCanTrack();
  bool ConsentFormOffered();
  static Engine::Routine SendDelayed(bool canTrack);

  IDelegate* m_delegate = nullptr;
  std::shared_ptr<GDPRData> m_data;
  std::unique_ptr<ZQServer::Requests::GDPRServer> m_server;
  std::shared_ptr<ZQServer::Requests::GDPRConsentRecord> m_record;
  bool m_popupShown = false;
  bool m_trackingEnabled = false;
  bool m_consentGiven = false;
  bool m_euCountry = false;
  bool m_hasGameSettings = false;
  std::string m_anonymous_idfa;
  bool m_splashScreenFinished = false;
  Engine::Ref<ZQCore::Utils::DeviceSettingsManager> m_deviceSettingsManager;
  std::unique_ptr<UmpManager> m_googleUmpManager;
  ZQCore::EventsQueue::Event m_bootStep;
};

}  // namespace ZQGDPR
