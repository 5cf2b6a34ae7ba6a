/*
 * Drives the consent form as a chain of asynchronous SDK answers: update, load, show, dismiss.
 * Each step either starts the next or ends the flow through RunCallback. After a dismissal without
 * error, the answer is read back from the shared preferences, stored, sent and logged before the
 * callbacks run, and a fresh form is then loaded. The handlers are wrapped by Guarded because the
 * SDK may answer after the manager is destroyed.
 */
#include "analytics/UmpManager.h"

#include <memory>
#include <utility>

#include "analytics/PlayerPopupSchema.h"
#include "core/savedata/Buckets.h"
#include "core/umbrella/AnalyticsAccess.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/TimeUtils.h"
#include "engine/AndroidBridge.h"
#include "engine/Log.h"
#include "server/GDPRServer.h"

namespace ZQGDPR {

using ZQCore::Umbrella;
using ZQCore::SaveData::BucketGDPR;
namespace Form = Engine::ConsentForm;

// The callback is stored before the SDK is called, so it is in place however soon the answer
// comes.
void UmpManager::RequestConsentForm(std::function<void()> callback) {
  m_callback = std::move(callback);
  Form::Sdk().RequestConsentInfoUpdate(false, Guarded([this](std::optional<Form::FormError> error) {
    if (!error && IsConsentFormAvailable()) {
      LoadConsentForm();
    } else {
      RunCallback();
    }
  }));
}

bool UmpManager::IsConsentFormAvailable() { return Form::Sdk().IsConsentFormAvailable(); }

void UmpManager::LoadConsentForm() {
  Form::Sdk().LoadForm(Guarded([this](Form::Form form, std::optional<Form::FormError> error) {
    OnFormLoaded(std::move(form), std::move(error));
  }));
}

void UmpManager::OnFormLoaded(Form::Form form, std::optional<Form::FormError> error) {
  if (error || !form) {
    RunCallback();
    return;
  }
  m_consentForm = std::move(form);
  if (Form::Sdk().IsConsentRequired()) {
    // Recorded as not agreed before the form appears, so a form that fails or is never answered
    // leaves no earlier agreement standing.
    Umbrella::Core().SetBool(BucketGDPR::AGREED, false, CONSENT_VERSION);
    ShowConsentForm();
  } else {
    RunCallback();
  }
}

void UmpManager::ShowConsentForm() {
  // With no form held this returns without running the callback; OnFormLoaded sets the form first.
  if (!m_consentForm) return;
  Form::Sdk().ShowForm(m_consentForm, Guarded([this](std::optional<Form::FormError> error) {
    OnFormDismissed(std::move(error));
  }));
}

void UmpManager::OnFormDismissed(std::optional<Form::FormError> error) {
  if (error) {
    RunCallback();
    return;
  }
  const std::string result = GetConsentResult();
  // One granted purpose is enough: "0100" counts as agreed and "0000" does not. A text of one
  // character or none is a refusal, even "1".
  const bool agreed = result.size() > 1 && result.find('1') != std::string::npos;
  const int64_t now = ZQCore::Utils::TimeUtils::GetEpochTimeMills();
  ZQCore::CoreAccess& core = Umbrella::Core();
  core.SetBool(BucketGDPR::AGREED, agreed, CONSENT_VERSION);
  core.SetLong(BucketGDPR::TIME_AGREED, now, CONSENT_VERSION);
  core.SaveBucketData();
  ZQServer::Requests::GDPRServer().UpdateGDPRAgreed(CONSENT_VERSION, agreed, now);
  // The answer is stored and sent even when analytics is not registered; only the popup event
  // depends on it.
  if (Umbrella::IsRegistered(Umbrella::Entry::Analytics)) {
    auto schema = std::make_shared<ZQAnalytics::Analytics::PlayerPopupSchema>(POPUP_TYPE);
    schema->SetCloseType(agreed ? "Agree" : "No Thanks");
    ZQCore::AnalyticsAccess& analytics = Umbrella::Analytics();
    // The event is added and closed straight away by its key, since the popup is already gone.
    const int key = analytics.AddEventWithKey(schema);
    analytics.CloseEventWithKey<ZQAnalytics::Analytics::PlayerPopupSchema>(key);
  }
  if (std::function<void()> answered = m_answered) answered();
  RunCallback();
  ReloadForm();
}

void UmpManager::ReloadForm() {
  // Only kept for the privacy button: the answer is in, so nothing is shown and nothing called back.
  m_consentForm = nullptr;
  Form::Sdk().LoadForm(Guarded([this](Form::Form form, std::optional<Form::FormError> error) {
    // On an error the form stays null, and hasForm() reports false.
    if (!error) m_consentForm = std::move(form);
  }));
}

std::string UmpManager::GetConsentResult() {
  // A Java exception becomes an empty result, which OnFormDismissed treats as not agreed.
  try {
    const Engine::AndroidObject activity = Engine::AndroidBridge::CurrentActivity();
    const Engine::AndroidClass manager(Engine::AndroidBridge::PREFERENCE_MANAGER_CLASS);
    const auto preferences = manager.CallStatic<Engine::AndroidObject>("getDefaultSharedPreferences", activity);
    if (preferences.id == 0) return "";
    return Engine::AndroidInstance(preferences).Call<std::string>("getString", Form::PURPOSE_CONSENTS_KEY, "");
  } catch (const Engine::AndroidException& error) {
    Engine::Log::Warning(std::string("UmpManager: the purpose consents could not be read: ") + error.what());
    return "";
  }
}

void UmpManager::RunCallback() {
  // Calls a copy, so the callback may replace m_callback while it runs. The original is kept, and
  // a later dismissal runs it again.
  if (std::function<void()> callback = m_callback) callback();
}

}  // namespace ZQGDPR
