#pragma once
// Relays the platform side's notices (push-token registration, notifications, opened links, low
// memory, time and status-bar changes, lifecycle) as static events any component can listen to. The
// plugin delivers each notice as a message, named after the receiving operation, to the persistent
// scene object "AppDelegateLoudspeaker" that carries this component.
#include <optional>
#include <string>

#include "core/events/HubEvent.h"
#include "engine/AndroidBridge.h"
#include "engine/GameObject.h"

namespace ZQCore::Utils {

class AppDelegateLoudspeaker : public Engine::Component {
 public:
  using RegisteredForRemoteNotificationsDelegate = Engine::Callback<const std::string&>;
  using FailedToRegisterForRemoteNotificationsDelegate = Engine::Callback<>;
  using ReceivedRemoteNotificationDelegate = Engine::Callback<const std::string&>;
  using ReceivedLocalNotificationDelegate = Engine::Callback<>;
  using OpenedURLDelegate = Engine::Callback<const std::string&>;
  using ReceivedMemoryWarningDelegate = Engine::Callback<>;
  using SignificantTimeChangeDelegate = Engine::Callback<>;
  using WillChangeStatusBarFrameDelegate = Engine::Callback<>;
  using WillChangeStatusBarOrientationDelegate = Engine::Callback<>;
  using ApplicationDidFinishLaunchingDelegate = Engine::Callback<>;
  using ApplicationDidBecomeActiveDelegate = Engine::Callback<>;
  using ApplicationWillResignActiveDelegate = Engine::Callback<>;
  using ApplicationWillTerminateDelegate = Engine::Callback<>;
  using ApplicationReadyToRecieveMessagesDelegate = Engine::Callback<>;

  static constexpr const char* OBJECT_NAME = "AppDelegateLoudspeaker";
  static constexpr const char* ANDROID_CLASS = "com.coreplugins.apploudspeaker.Broadcast";

  static inline constinit Events::HubEvent<const std::string&> RegisteredForRemoteNotifications;
  static inline constinit Events::HubEvent<> FailedToRegisterForRemoteNotifications;
  static inline constinit Events::HubEvent<const std::string&> ReceivedRemoteNotification;
  static inline constinit Events::HubEvent<> ReceivedLocalNotification;
  static inline constinit Events::HubEvent<const std::string&> OpenURL;
  static inline constinit Events::HubEvent<> ReceivedMemoryWarning;
  static inline constinit Events::HubEvent<> SignificantTimeChange;
  static inline constinit Events::HubEvent<> WillChangeStatusBarFrame;
  static inline constinit Events::HubEvent<> WillChangeStatusBarOrientation;
  static inline constinit Events::HubEvent<> ApplicationDidFinishLaunching;
  static inline constinit Events::HubEvent<> ApplicationDidBecomeActive;
  static inline constinit Events::HubEvent<> ApplicationWillResignActive;
  static inline constinit Events::HubEvent<> ApplicationWillTerminate;
  static inline constinit Events::HubEvent<> ApplicationReadyToRecieveMessages;

  // The platform class, created on first use and kept.
  static const Engine::AndroidClass& AndroidCls();

  // Makes the receiving operations reachable by message. Runs when the component wakes.
  static void RegisterReceivers();

  // Announces readiness, then tells the plugin ("Start") that messages can come.
  void SetReadyForMessages();
  static void SendReadyToRecieveMessagesEvent();

  // Receiving operations; the names bind the plugin's messages.
  void _BroadcastUIApplicationDidRegisterForRemoteNotificationsNotification(const std::string& token);
  void _BroadcastUIApplicationDidFailToRegisterForRemoteNotificationsNotification();
  void _BroadcastUIApplicationDidReceiveRemoteNotificationNotification(const std::string& payload);
  void _BroadcastUIApplicationDidReceiveLocalNotificationNotification();
  void _BroadcastUIApplicationDidOpenURL(const std::string& url);
  void _BroadcastUIApplicationDidReceiveMemoryWarningNotification();
  void _BroadcastUIApplicationSignificantTimeChangeNotification();
  void _BroadcastUIApplicationWillChangeStatusBarFrameNotification();
  void _BroadcastUIApplicationWillChangeStatusBarOrientationNotification();
  void _BroadcastUIApplicationDidFinishLaunchingNotification();
  void _BroadcastUIApplicationDidBecomeActiveNotification();
  void _BroadcastUIApplicationWillResignActiveNotification();
  void _BroadcastUIApplicationWillTerminateNotification();

 protected:
  void Awake() override;

 private:
  static inline std::optional<Engine::AndroidClass> s_androidCls;
};

}  // namespace ZQCore::Utils
