/*
 * Keeps one shared consent SDK and a scripted implementation whose answers travel through a queue.
 * Requests and dismissals put a closure in pending_, and the per-frame Deliver call runs Update,
 * which hands over those that are due. Deliver does nothing until Sdk or SetSdk has installed
 * something.
 */
#include "engine/ConsentForm.h"

#include <utility>

#include "engine/AndroidBridge.h"
#include "engine/Statics.h"

namespace Engine::ConsentForm {
namespace {

std::shared_ptr<IConsentFormSdk>& Installed() {
  static auto* sdk = new std::shared_ptr<IConsentFormSdk>();
  return *sdk;
}

void Install(std::shared_ptr<IConsentFormSdk> sdk) {
  // After a reset the pointer is empty, so the next Sdk call builds a new simulated form with
  // default scripting.
  Statics::RegisterReset(&Installed(), [] { Installed().reset(); });
  Installed() = std::move(sdk);
}

class SimulatedForm final : public IForm {};

}  // namespace

IConsentFormSdk& Sdk() {
  if (!Installed()) Install(std::make_shared<SimulatedConsentForm>());
  return *Installed();
}

void SetSdk(std::shared_ptr<IConsentFormSdk> sdk) {
  Install(sdk ? std::move(sdk) : std::make_shared<SimulatedConsentForm>());
}

void Deliver() {
  // A copy: an answer may install another SDK.
  if (std::shared_ptr<IConsentFormSdk> sdk = Installed()) sdk->Update();
}

void SimulatedConsentForm::Later(std::function<void()> answer) { pending_.push_back({delayFrames_, std::move(answer)}); }

void SimulatedConsentForm::RequestConsentInfoUpdate(bool tagForUnderAgeOfConsent, UpdateCallback callback) {
  updateRequests_.push_back(tagForUnderAgeOfConsent);
  // The error is copied at the time of the request, so scripting another one later leaves queued
  // answers as they were.
  Later([callback = std::move(callback), error = updateError_] {
    if (callback) callback(error);
  });
}

void SimulatedConsentForm::LoadForm(LoadCallback callback) {
  ++loads_;
  Later([callback = std::move(callback), error = loadError_] {
    if (!callback) return;
    if (error) {
      callback(nullptr, error);
    } else {
      callback(std::make_shared<SimulatedForm>(), std::nullopt);
    }
  });
}

void SimulatedConsentForm::ShowForm(const Form& form, DismissCallback callback) {
  if (!form) return;
  ++shows_;
  dismiss_ = std::move(callback);
}

bool SimulatedConsentForm::Dismiss(const std::string& purposeConsents, std::optional<FormError> error) {
  if (!dismiss_) return false;
  if (!error) AndroidBridge::SetDefaultSharedPreference(PURPOSE_CONSENTS_KEY, purposeConsents);
  Later([callback = std::move(dismiss_), error = std::move(error)] {
    if (callback) callback(error);
  });
  // A moved-from std::function has an unspecified state; clearing it makes showing() false and a
  // second Dismiss return false.
  dismiss_ = nullptr;
  return true;
}

void SimulatedConsentForm::Update() {
  // Due answers are moved out first, because an answer that calls Later would invalidate the
  // iterator over pending_.
  std::vector<std::function<void()>> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    // With a delay of 2 this test sees 2, 1, then 0, so the answer leaves on the third Update.
    if (it->frames-- <= 0) {
      due.push_back(std::move(it->answer));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  // Answers given now may queue new ones; those wait for a later frame.
  for (auto& answer : due) answer();
}

}  // namespace Engine::ConsentForm
