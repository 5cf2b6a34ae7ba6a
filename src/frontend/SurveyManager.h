#pragma once
// The in-app survey: eligibility by the settings' survey record and the save data's counters, and
// the survey page itself, opened full screen in a web view with a toolbar and our close button.
// The page comes from a remote setting and receives our script, so only an https:// page is
// loaded, and only its "x_button" message is acted on. At most one survey is open. Main thread.
#include <memory>
#include <string>

#include "core/services/ISurveyManager.h"
#include "engine/Ref.h"

namespace Engine {
class GameObject;
class WebView;
struct WebViewMessage;
}  // namespace Engine

namespace ZQGameSettings::GameSettings {
class SurveyGameSettings;
}

namespace ZQGameCore {

class SurveyManager : public ZQCore::Services::ISurveyManager {
 public:
  static constexpr const char* OBJECT_NAME = "Survey-URL";
  static constexpr const char* INJECT_RESOURCE = "QuorvoHTMLInject";
  static constexpr const char* INIT_SCRIPT = "initXButton();";
  static constexpr const char* CLOSE_MESSAGE = "x_button";

  SurveyManager();
  ~SurveyManager() override;
  SurveyManager(const SurveyManager&) = delete;
  SurveyManager& operator=(const SurveyManager&) = delete;

  // Opens the survey without testing eligibility; the flag is not used.
  void ShowSurvey(bool /*noCheck*/) override { ShowSurvey(); }
  void ShowSurvey();
  bool CanShowSurvey() override;
  void CloseSurvey();

  // The open survey's view; null when none is open.
  Engine::WebView* GetWebView() const;

 private:
  void HandleSettingsUpdated();
  void CreateWebView();
  void HandlePageFinished(Engine::WebView* view, int statusCode, const std::string& url);
  void HandleMessage(Engine::WebView* view, const Engine::WebViewMessage& message);
  void HandleInjected();
  void StopListening();

  Engine::Ref<Engine::WebView> m_webView;
  Engine::Ref<Engine::GameObject> m_webViewObject;
  std::shared_ptr<ZQGameSettings::GameSettings::SurveyGameSettings> m_surveySettings;
};

}  // namespace ZQGameCore
