/*
 * Turns application life-cycle and notification messages from the platform into events that other
 * code can listen to. Awake registers a receiver method under each message name, and an arriving
 * message makes its receiver send the matching event, with the token, payload or URL string where
 * there is one. SetReadyForMessages is a separate, later step that announces readiness and then
 * calls Start on the Android class. AndroidCls creates the wrapper for that class on first use and
 * keeps it until the Statics reset.
 */
#include "core/utils/AppDelegateLoudspeaker.h"

#include "engine/PlatformMessages.h"
#include "engine/Statics.h"

namespace ZQCore::Utils {

// The returned reference points into s_androidCls, so use it at once and don't store it: the reset
// empties the holder, and the next call builds a new wrapper.
const Engine::AndroidClass& AppDelegateLoudspeaker::AndroidCls() {
  if (!s_androidCls) {
    s_androidCls.emplace(ANDROID_CLASS);
    Engine::Statics::RegisterReset(&s_androidCls, [] { s_androidCls.reset(); });
  }
  return *s_androidCls;
}

// Messages are matched by these strings, not by the method names. Renaming a method leaves its
// string as it was, and the compiler cannot notice a string that differs from what the platform
// side sends. A new message needs a receiver method, an event and a registration here.
void AppDelegateLoudspeaker::RegisterReceivers() {
  using Self = AppDelegateLoudspeaker;
  using Engine::PlatformMessages::RegisterReceiver;
  RegisterReceiver<Self>("_BroadcastUIApplicationDidRegisterForRemoteNotificationsNotification",
                         &Self::_BroadcastUIApplicationDidRegisterForRemoteNotificationsNotification);
  RegisterReceiver<Self>("_BroadcastUIApplicationDidFailToRegisterForRemoteNotificationsNotification",
                         &Self::_BroadcastUIApplicationDidFailToRegisterForRemoteNotificationsNotification);
  RegisterReceiver<Self>("_BroadcastUIApplicationDidReceiveRemoteNotificationNotification",
                         &Self::_BroadcastUIApplicationDidReceiveRemoteNotificationNotification);
  RegisterReceiver<Self>("_BroadcastUIApplicationDidReceiveLocalNotificationNotification",
                         &Self::_BroadcastUIApplicationDidReceiveLocalNotificationNotification);
  // Unlike the other names, this one has no "Notification" ending; adding one for uniformity would
  // change the name it is registered under.
  RegisterReceiver<Self>("_BroadcastUIApplicationDidOpenURL", &Self::_BroadcastUIApplicationDidOpenURL);
  RegisterReceiver<Self>("_BroadcastUIApplicationDidReceiveMemoryWarningNotification",
                         &Self::_BroadcastUIApplicationDidReceiveMemoryWarningNotification);
  RegisterReceiver<Self>("_BroadcastUIApplicationSignificantTimeChangeNotification",
                         &Self::_BroadcastUIApplicationSignificantTimeChangeNotification);
  RegisterReceiver<Self>("_BroadcastUIApplicationWillChangeStatusBarFrameNotification",
                         &Self::_BroadcastUIApplicationWillChangeStatusBarFrameNotification);
  RegisterReceiver<Self>("_BroadcastUIApplicationWillChangeStatusBarOrientationNotification",
                         &Self::_BroadcastUIApplicationWillChangeStatusBarOrientationNotification);
  RegisterReceiver<Self>("_BroadcastUIApplicationDidFinishLaunchingNotification",
                         &Self::_BroadcastUIApplicationDidFinishLaunchingNotification);
  RegisterReceiver<Self>("_BroadcastUIApplicationDidBecomeActiveNotification",
                         &Self::_BroadcastUIApplicationDidBecomeActiveNotification);
  RegisterReceiver<Self>("_BroadcastUIApplicationWillResignActiveNotification",
                         &Self::_BroadcastUIApplicationWillResignActiveNotification);
  RegisterReceiver<Self>("_BroadcastUIApplicationWillTerminateNotification",
                         &Self::_BroadcastUIApplicationWillTerminateNotification);
}

// Only installs the receivers; readiness is not announced until SetReadyForMessages is called.
void AppDelegateLoudspeaker::Awake() { RegisterReceivers(); }

void AppDelegateLoudspeaker::SetReadyForMessages() {
  // The ready event is sent before Start is called. In the reverse order, messages set off by
  // Start could come ahead of it.
  SendReadyToRecieveMessagesEvent();
  // The method is looked up by name at run time, so the Java class must keep a static Start with
  // no arguments.
  AndroidCls().CallStatic<void>("Start");
}

void AppDelegateLoudspeaker::SendReadyToRecieveMessagesEvent() { ApplicationReadyToRecieveMessages.Send(); }

void AppDelegateLoudspeaker::_BroadcastUIApplicationDidRegisterForRemoteNotificationsNotification(const std::string& token) {
  RegisteredForRemoteNotifications.Send(token);
}
// Takes no argument, so listeners learn that registration failed but not why.
void AppDelegateLoudspeaker::_BroadcastUIApplicationDidFailToRegisterForRemoteNotificationsNotification() {
  FailedToRegisterForRemoteNotifications.Send();
}
// The payload is passed on as one unchanged string; any parsing is left to the listeners.
void AppDelegateLoudspeaker::_BroadcastUIApplicationDidReceiveRemoteNotificationNotification(const std::string& payload) {
  ReceivedRemoteNotification.Send(payload);
}
void AppDelegateLoudspeaker::_BroadcastUIApplicationDidReceiveLocalNotificationNotification() {
  ReceivedLocalNotification.Send();
}
void AppDelegateLoudspeaker::_BroadcastUIApplicationDidOpenURL(const std::string& url) { OpenURL.Send(url); }
// This receiver and those below it carry no data and keep no state: each message sends its event
// once, so a repeated message gives a repeated event.
void AppDelegateLoudspeaker::_BroadcastUIApplicationDidReceiveMemoryWarningNotification() {
  ReceivedMemoryWarning.Send();
}
void AppDelegateLoudspeaker::_BroadcastUIApplicationSignificantTimeChangeNotification() {
  SignificantTimeChange.Send();
}
void AppDelegateLoudspeaker::_BroadcastUIApplicationWillChangeStatusBarFrameNotification() {
  WillChangeStatusBarFrame.Send();
}
void AppDelegateLoudspeaker::_BroadcastUIApplicationWillChangeStatusBarOrientationNotification() {
  WillChangeStatusBarOrientation.Send();
}
void AppDelegateLoudspeaker::_BroadcastUIApplicationDidFinishLaunchingNotification() {
  ApplicationDidFinishLaunching.Send();
}
void AppDelegateLoudspeaker::_BroadcastUIApplicationDidBecomeActiveNotification() {
  ApplicationDidBecomeActive.Send();
}
void AppDelegateLoudspeaker::_BroadcastUIApplicationWillResignActiveNotification() {
  ApplicationWillResignActive.Send();
}
void AppDelegateLoudspeaker::_BroadcastUIApplicationWillTerminateNotification() {
  ApplicationWillTerminate.Send();
}

}  // namespace ZQCore::Utils
