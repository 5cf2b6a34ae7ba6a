#pragma once
// Attribution custom events: the placeholder names, the hub that announces every event handed to
// the attribution SDK, and the SDK's main-thread action queue.
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "core/events/HubEvent.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace ZQAttribution::Attribution {

class CustomEvents {
 public:
  static constexpr const char* X_MINS_GAMEPLAY = "af_{0}mins_gameplay";
  static constexpr const char* X_LEVEL_ACHIEVED = "af_level{0}_completed";
  static constexpr const char* X_C_ADS = "af_{0}c_ads";
};

class AppsFlyerEvents {
 public:
  AppsFlyerEvents() = delete;

  static inline constinit ZQCore::Events::HubEvent<const std::string&, const std::map<std::string, std::string>&>
      AppsFlyerRegisteredEvent;

  static void SendAppsFlyerRegisteredEvent(const std::string& eventName,
                                           const std::map<std::string, std::string>& parameters) {
    AppsFlyerRegisteredEvent.Send(eventName, parameters);
  }
};

// Actions queued from any thread and run by the component once a frame. Nothing creates the
// component, so what is queued stays queued for the run.
class AppsFlyerActionsDispatcher : public Engine::Component {
 public:
  static constexpr const char* OBJECT_NAME = "AppsFlyerActionsDispatcher";

  static void Initialize();
  static void RunOnMainThread(std::function<void()> action);
  static void RunAsync(std::function<void()> action);
  static void RunAsync(std::function<void(void*)> action, void* state);

  static size_t QueuedCount();

 protected:
  void Update() override;

 private:
  static void RegisterReset();

  static inline Engine::Ref<AppsFlyerActionsDispatcher> s_instance;
  static inline bool s_queued = false;
  static inline std::mutex s_lock;
  static inline std::vector<std::function<void()>> s_backlog;
  static inline std::vector<std::function<void()>> s_actions;
};

}  // namespace ZQAttribution::Attribution
