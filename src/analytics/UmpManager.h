#pragma once
// The consent form, over the consent-form SDK: the consent information is updated, the form loaded
// and, when consent is required, shown; the player's answer is stored under version "1.0", sent to
// the back end and logged as a popup event. Every path ends in the flow's callback, so the boot
// queue never waits on a failed form. Main thread.
#include <functional>
#include <optional>
#include <string>

#include "engine/ConsentForm.h"

namespace ZQGDPR {

class UmpManager {
 public:
  static constexpr const char* CONSENT_VERSION = "1.0";
  static constexpr const char* POPUP_TYPE = "PopUpGoogleGDPR";

  UmpManager() = default;
  UmpManager(const UmpManager&) = delete;
  UmpManager& operator=(const UmpManager&) = delete;
  // Answers still on their way find the manager gone and do nothing.
  ~UmpManager() { *m_alive = false; }

  // Keeps the callback, run once the flow ends.
  void RequestConsentForm(std::function<void()> callback);
  // Shows the loaded form, when there is one.
  void ShowConsentForm();
  bool IsConsentFormAvailable();
  void LoadConsentForm();
  // The purpose consents the form left in the default shared preferences; "" when there are none.
  std::string GetConsentResult();

  // Run after each dismissal's answer is stored, before the flow's callback.
  void SetAnsweredCallback(std::function<void()> answered) { m_answered = std::move(answered); }
  bool hasForm() const { return static_cast<bool>(m_consentForm); }

 private:
  void RunCallback();
  void ReloadForm();
  void OnFormLoaded(Engine::ConsentForm::Form form, std::optional<Engine::ConsentForm::FormError> error);
  void OnFormDismissed(std::optional<Engine::ConsentForm::FormError> error);
  // Wraps an answer so that it is dropped once this manager is gone.
  template <class F>
  auto Guarded(F f) {
    return [alive = m_alive, f = std::move(f)](auto&&... args) {
      if (*alive) f(std::forward<decltype(args)>(args)...);
    };
  }

  std::function<void()> m_callback;
  std::function<void()> m_answered;
  Engine::ConsentForm::Form m_consentForm;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace ZQGDPR
