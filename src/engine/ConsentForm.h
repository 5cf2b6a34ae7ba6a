#pragma once
// Stand-in for the consent-form SDK: updating the consent information, whether a form is available,
// loading it, whether consent is required, and showing it until the player dismisses it. A platform
// implementation sits behind IConsentFormSdk; the simulated one answers from a script, at a frame
// boundary (never inside the call that asked), and leaves the player's purpose consents in the
// Android bridge's default shared preferences when the form is dismissed. Main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine::ConsentForm {

// The key under which the form leaves the purpose consents ("1" per agreed purpose, "0" per refused).
inline constexpr const char* PURPOSE_CONSENTS_KEY = "IABTCF_PurposeConsents";

struct FormError {
  int code = 0;
  std::string message;
};

// A loaded form; shown through the SDK.
class IForm {
 public:
  virtual ~IForm() = default;
};
using Form = std::shared_ptr<IForm>;

// Each callback carries the error, none on success.
using UpdateCallback = std::function<void(std::optional<FormError> error)>;
using LoadCallback = std::function<void(Form form, std::optional<FormError> error)>;
using DismissCallback = std::function<void(std::optional<FormError> error)>;

class IConsentFormSdk {
 public:
  virtual ~IConsentFormSdk() = default;

  virtual void RequestConsentInfoUpdate(bool tagForUnderAgeOfConsent, UpdateCallback callback) = 0;
  virtual bool IsConsentFormAvailable() = 0;
  virtual void LoadForm(LoadCallback callback) = 0;
  virtual bool IsConsentRequired() = 0;
  virtual void ShowForm(const Form& form, DismissCallback callback) = 0;
  // Once per frame on the main thread, before the update hooks: callbacks are delivered here.
  virtual void Update() {}
};

// The installed SDK: a SimulatedConsentForm until SetSdk installs another (reset with the world's
// statics). An empty pointer reinstalls a fresh simulated one.
IConsentFormSdk& Sdk();
void SetSdk(std::shared_ptr<IConsentFormSdk> sdk);
// Runs the installed SDK's Update; the engine calls it once per frame.
void Deliver();

// By default the update succeeds, no form is available and consent is not required. Each answer is
// delivered `delayFrames` frame boundaries after the call (0: the next one).
class SimulatedConsentForm final : public IConsentFormSdk {
 public:
  void RequestConsentInfoUpdate(bool tagForUnderAgeOfConsent, UpdateCallback callback) override;
  bool IsConsentFormAvailable() override { return formAvailable_; }
  void LoadForm(LoadCallback callback) override;
  bool IsConsentRequired() override { return consentRequired_; }
  void ShowForm(const Form& form, DismissCallback callback) override;
  void Update() override;

  // Scripting.
  void SetUpdateError(std::optional<FormError> error) { updateError_ = std::move(error); }
  void SetFormAvailable(bool available) { formAvailable_ = available; }
  void SetLoadError(std::optional<FormError> error) { loadError_ = std::move(error); }
  void SetConsentRequired(bool required) { consentRequired_ = required; }
  void SetDelayFrames(int frames) { delayFrames_ = frames < 0 ? 0 : frames; }
  // The player dismisses the shown form: without an error the purpose consents are left in the
  // default shared preferences first. False when no form is shown.
  bool Dismiss(const std::string& purposeConsents, std::optional<FormError> error = std::nullopt);

  const std::vector<bool>& updateRequests() const { return updateRequests_; }  // the under-age tags
  int loads() const { return loads_; }
  int shows() const { return shows_; }
  bool showing() const { return static_cast<bool>(dismiss_); }

 private:
  void Later(std::function<void()> answer);

  struct Pending {
    int frames;
    std::function<void()> answer;
  };
  std::optional<FormError> updateError_;
  bool formAvailable_ = false;
  std::optional<FormError> loadError_;
  bool consentRequired_ = false;
  int delayFrames_ = 0;
  std::vector<Pending> pending_;
  DismissCallback dismiss_;
  std::vector<bool> updateRequests_;
  int loads_ = 0;
  int shows_ = 0;
};

}  // namespace Engine::ConsentForm
