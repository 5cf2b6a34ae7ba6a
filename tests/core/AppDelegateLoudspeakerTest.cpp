// The app-delegate relay: platform messages to the "AppDelegateLoudspeaker" object raise the events,
// and SetReadyForMessages announces readiness before it starts the plugin.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/TestWorld.h"
#include "core/utils/AppDelegateLoudspeaker.h"
#include "engine/AndroidBridge.h"
#include "engine/GameObject.h"
#include "engine/PlatformMessages.h"

namespace {

using Engine::GameObject;
using Engine::Testing::World;
using ZQCore::Events::HubEvent;
using ZQCore::Utils::AppDelegateLoudspeaker;
using Heard = std::vector<std::string>;

// The relay as start-up creates it.
AppDelegateLoudspeaker* CreateRelay() {
  // The object's name is the address that SendMessage uses, so it must match the name in the tests
  // exactly, and the component has to sit on this same object to receive the messages.
  GameObject* object = GameObject::Create("AppDelegateLoudspeaker");
  Engine::Object::DontDestroyOnLoad(object);
  return object->AddComponent<AppDelegateLoudspeaker>();
}

// One row of the message table. The operation is the name sent to the relay, the event is the name
// expected in the record, listen subscribes a recorder, and takesText says whether the event hands
// the message text on.
struct Receiver {
  const char* operation;
  const char* event;
  std::function<void(Heard&)> listen;
  bool takesText;
};

// Returns a subscription to be made later, so a test can first send messages with nobody
// listening. The event's own address serves as the listener key. The name is copied, but the
// record is held by reference and must outlive later raises.
std::function<void(Heard&)> Recorder(HubEvent<>& event, std::string name) {
  return [&event, name](Heard& heard) { event.Add(&event, [&heard, name] { heard.push_back(name); }); };
}
// Chosen by overload when the event carries text. It records the name, a space and the text, so a
// lost or altered text shows up in the comparison.
std::function<void(Heard&)> Recorder(HubEvent<const std::string&>& event, std::string name) {
  return [&event, name](Heard& heard) {
    event.Add(&event, [&heard, name](const std::string& text) { heard.push_back(name + " " + text); });
  };
}

// Both strings are made from the identifiers, so the recorded name cannot drift from the event
// subscribed to. The event's type picks the Recorder overload, but takesText is set by hand and
// must agree with it, or the expected record will not match.
#define RECEIVER(operation, event, takesText) \
  Receiver { #operation, #event, Recorder(AppDelegateLoudspeaker::event, #event), takesText }

std::vector<Receiver> Receivers() {
  return {
      RECEIVER(_BroadcastUIApplicationDidRegisterForRemoteNotificationsNotification, RegisteredForRemoteNotifications, true),
      RECEIVER(_BroadcastUIApplicationDidFailToRegisterForRemoteNotificationsNotification,
               FailedToRegisterForRemoteNotifications, false),
      RECEIVER(_BroadcastUIApplicationDidReceiveRemoteNotificationNotification, ReceivedRemoteNotification, true),
      RECEIVER(_BroadcastUIApplicationDidReceiveLocalNotificationNotification, ReceivedLocalNotification, false),
      RECEIVER(_BroadcastUIApplicationDidOpenURL, OpenURL, true),
      RECEIVER(_BroadcastUIApplicationDidReceiveMemoryWarningNotification, ReceivedMemoryWarning, false),
      RECEIVER(_BroadcastUIApplicationSignificantTimeChangeNotification, SignificantTimeChange, false),
      RECEIVER(_BroadcastUIApplicationWillChangeStatusBarFrameNotification, WillChangeStatusBarFrame, false),
      RECEIVER(_BroadcastUIApplicationWillChangeStatusBarOrientationNotification, WillChangeStatusBarOrientation, false),
      RECEIVER(_BroadcastUIApplicationDidFinishLaunchingNotification, ApplicationDidFinishLaunching, false),
      RECEIVER(_BroadcastUIApplicationDidBecomeActiveNotification, ApplicationDidBecomeActive, false),
      RECEIVER(_BroadcastUIApplicationWillResignActiveNotification, ApplicationWillResignActive, false),
      RECEIVER(_BroadcastUIApplicationWillTerminateNotification, ApplicationWillTerminate, false),
  };
}

#undef RECEIVER

// Errors count too: anything other than Info makes this false.
bool NoWarnings(const World& world) {
  for (const auto& line : world.logLines())
    if (line.level != Engine::Log::Level::Info) return false;
  return true;
}

TEST(AppDelegateLoudspeaker, EachMessageRaisesItsOwnEventWithTheTextUnchanged) {
  World world;
  CreateRelay();
  const std::vector<Receiver> receivers = Receivers();
  // The non-ASCII letter, the URL punctuation and the trailing space would expose trimming,
  // decoding or re-encoding on the way through.
  const std::string text = "tok~EN/ü?a=1&b= ";

  // Nobody listens yet: every message is taken and dropped quietly.
  for (const Receiver& receiver : receivers)
    EXPECT_EQ(Engine::PlatformMessages::SendMessage("AppDelegateLoudspeaker", receiver.operation, text), 1);
  EXPECT_TRUE(NoWarnings(world));

  Heard heard;
  for (const Receiver& receiver : receivers) receiver.listen(heard);
  // No row of the table names the readiness event. Listening to it as well means a message that
  // raised it by mistake would add an entry.
  Recorder(AppDelegateLoudspeaker::ApplicationReadyToRecieveMessages, "ApplicationReadyToRecieveMessages")(heard);
  for (const Receiver& receiver : receivers) {
    // Starting each row from an empty record lets the exact comparison catch a missing event, a
    // second event or a double raise.
    heard.clear();
    Engine::PlatformMessages::SendMessage("AppDelegateLoudspeaker", receiver.operation, receiver.takesText ? text : "");
    const std::string expected = receiver.takesText ? std::string(receiver.event) + " " + text : receiver.event;
    EXPECT_EQ(heard, Heard{expected}) << receiver.operation;
  }
  EXPECT_TRUE(NoWarnings(world));
}

TEST(AppDelegateLoudspeaker, SetReadyForMessagesAnnouncesReadinessThenStartsThePlugin) {
  World world;
  AppDelegateLoudspeaker* relay = CreateRelay();
  Heard heard;
  int key = 0;
  AppDelegateLoudspeaker::ApplicationReadyToRecieveMessages.Add(&key, [&] { heard.push_back("ready"); });
  // The fake stands in for the plugin's Start call and writes to the same record as the event,
  // which makes the order of the two visible.
  Engine::AndroidBridge::SetFake("com.coreplugins.apploudspeaker.Broadcast", "Start",
                                 [&](const std::vector<Engine::AndroidValue>& args) {
                                   heard.push_back("Start with " + std::to_string(args.size()) + " arguments");
                                   return Engine::AndroidValue();
                                 });
  relay->SetReadyForMessages();
  EXPECT_EQ(heard, (Heard{"ready", "Start with 0 arguments"}));
  EXPECT_EQ(Engine::AndroidBridge::Calls().size(), 1u);
  // Comparing addresses checks that repeated calls return the same object, not equal copies.
  EXPECT_EQ(&AppDelegateLoudspeaker::AndroidCls(), &AppDelegateLoudspeaker::AndroidCls());
  EXPECT_EQ(AppDelegateLoudspeaker::AndroidCls().className(), "com.coreplugins.apploudspeaker.Broadcast");
}

}  // namespace
