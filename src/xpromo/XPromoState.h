#pragma once
// One stage of a cross-promotion creative (an HTML page, a video or a picture) and what every kind
// shares: timer units, the stage's start and end, the duration counter, the link path through
// attribution into a store web view, and coming back from the store. A stage is owned by a
// std::shared_ptr; engine and hub callbacks hold it weakly, and it removes every hub handler it added
// when it ends, so nothing reaches a stage that has ended or is gone. Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/WebView.h"
#include "xpromo/XPromoAdInfo.h"

namespace ZQAttribution::Attribution {
class CrossPromoAttributionInfo;
}

namespace ZQXPromo::UI {

class DurationTimer;

class XPromoState : public std::enable_shared_from_this<XPromoState> {
 public:
  // The stage machine, while the stage runs. `appData` is the stage's touch heat map in Base64 ("" when
  // it has none).
  class IDelegate {
   public:
    virtual ~IDelegate() = default;
    virtual void OnStageSkipped(const std::string& appData) = 0;
    virtual void OnStageExit(const std::string& appData) = 0;
    virtual void OnUrlOpened(const std::string& appData) = 0;
    // The stage cannot be shown (its file is missing or unreadable, its page never loaded).
    virtual void OnStageFailed(const std::string& reason) = 0;
  };

  // What a stage is built from; timers in milliseconds as the creative gives them (-1: none).
  struct Definition {
    std::string assetType;
    std::string url;
    int32_t skipTimer = -1;
    int32_t closeTimer = -1;
    int32_t durationTimer = -1;
    std::string clickUrl;
    std::string campaignID;
    std::string creativeID;
  };

  using CrossPromoInfo = std::shared_ptr<ZQAttribution::Attribution::CrossPromoAttributionInfo>;

  static constexpr const char* DEFAULT_APPSTORE_USER_AGENT =
      "Mozilla/5.0 (Linux; Android 13) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Mobile Safari/537.36";
  static constexpr const char* STORE_LOADING_TEXT = "Loading Store";
  static constexpr const char* DURATION_COUNTER_NAME = "DurationCounter";

  virtual ~XPromoState();
  XPromoState(const XPromoState&) = delete;
  XPromoState& operator=(const XPromoState&) = delete;

  // Milliseconds to whole seconds, truncated; none (-1) and anything under a second give 0: off.
  static int TimerSeconds(int32_t milliseconds) { return milliseconds > 0 ? milliseconds / 1000 : 0; }

  // Stores the delegate and starts the stage.
  void Initialise(IDelegate* del);
  void SetCampaignInfo(CrossPromoInfo info) { m_crossPromoInfo = std::move(info); }
  void SetAdInfo(std::shared_ptr<XPromoAdInfo> info) { m_adInfo = std::move(info); }
  // The settings' privacy link, when there is one.
  void GoToPrivateURL();
  void SendStageLoadedEvent(int64_t loadDuration);

  virtual void OnStart();
  virtual void OnPlay() {}
  virtual void OnExit();
  virtual void OnSkipped();
  virtual void OnUrlOpened(const std::string& url, bool isInfo);

  bool running() const { return m_delegate != nullptr; }
  bool isPortrait() const { return m_isPortrait; }
  bool isReady() const { return m_isReady; }
  bool hasCTA() const { return m_hasCTA; }
  int closeButtonTimer() const { return m_closeButtonTimer; }
  int duration() const { return m_duration; }
  int skipButtonTimer() const { return m_skipButtonTimer; }
  const std::string& clickUrl() const { return m_click_url; }
  const std::string& url() const { return m_url; }
  const std::string& assetType() const { return m_assetType; }
  const std::string& campaignID() const { return m_campaignID; }
  const std::string& creativeID() const { return m_creativeID; }
  bool urlOpened() const { return m_onURLOpened; }
  DurationTimer* durationTimer() const;
  Engine::WebView* storeWebView() const { return m_webView.Get(); }

 protected:
  XPromoState(const Definition& definition, bool hasCTA, bool isReady);

  // The stage's own teardown before it ends (its objects and hub handlers); run once.
  virtual void TearDown() {}
  // Ends the stage as a display failure (logged); nothing once it has ended.
  void Fail(const std::string& reason);
  // The stage's duration counter, counting from m_duration seconds; reaching 0 skips the stage.
  void CreateDurationCounter();
  void DestroyWebView();
  // Whether OnUrlOpened would open `url`: not blank and https://.
  static bool IsOpenable(const std::string& url);
  // The cached file of m_url, or none.
  std::optional<std::string> CachedFile() const;

  // A function that calls `method` on this stage while it still exists.
  template <class Self, class... Args>
  std::function<void(Args...)> Weakly(void (Self::*method)(Args...)) {
    return [weak = weak_from_this(), method](Args... args) {
      if (std::shared_ptr<XPromoState> self = weak.lock()) (static_cast<Self*>(self.get())->*method)(args...);
    };
  }
  // Distinct hub keys of this stage, one per handler slot.
  const void* Key(int slot) const { return reinterpret_cast<const char*>(this) + slot; }

  bool m_isPortrait = false;
  bool m_isReady = true;
  bool m_hasCTA = false;
  int m_closeButtonTimer = 0;
  int m_duration = 0;
  int m_skipButtonTimer = 0;
  std::string m_appAdData;
  std::string m_click_url;
  std::string m_url;
  std::string m_campaignID;
  std::string m_creativeID;
  Engine::Ref<DurationTimer> m_durationTimer;
  std::string m_assetType;
  bool m_onURLOpened = false;
  CrossPromoInfo m_crossPromoInfo;
  std::shared_ptr<XPromoAdInfo> m_adInfo;
  int64_t m_stageStartLoadTimestamp = 0;
  Engine::Ref<Engine::WebView> m_webView;  // the store view opened after a click
  Engine::Ref<Engine::GameObject> m_webViewGameObject;
  Engine::Ref<Engine::GameObject> m_durationCounter;
  IDelegate* m_delegate = nullptr;

 private:
  enum class Outcome { Skipped, Exited, Failed };

  void HandlePause(bool paused);
  void End(Outcome outcome, const std::string& reason);
  void OpenLink(const std::string& url);
  void OnClickAttributed(bool success, std::optional<std::string> link);
  void OpenStoreWebView(const std::string& link);
  void HandleStorePageFinished(Engine::WebView* view, int statusCode, const std::string& url);
};

}  // namespace ZQXPromo::UI
