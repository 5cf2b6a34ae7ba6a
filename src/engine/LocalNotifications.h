#pragma once
// Stand-in for the platform's local-notification service: notification channels, the player's
// permission, posting and cancelling, the received callback and the notification that opened the
// application. A platform implementation sits behind INotificationCenter; the simulated one keeps
// everything in memory and lets tests (and the app) script the player. Fire times are the device's
// local time in milliseconds since the epoch (DeviceClock's UTC plus its local offset). Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine::LocalNotifications {

enum class PermissionStatus { RequestPending, Allowed, Denied };

struct Channel {
  std::string id;
  std::string name;
  std::string description;
  int importance = 3;  // default importance
  bool canBypassDnd = false;
  bool canShowBadge = false;
  bool enableLights = false;
  bool enableVibration = false;
  std::vector<int64_t> vibrationPattern;
  int lockScreenVisibility = 0;

  friend bool operator==(const Channel&, const Channel&) = default;
};

struct Notification {
  std::string title;
  std::string text;
  std::string smallIcon;
  std::string largeIcon;
  int64_t fireTime = 0;    // device local time, ms since the epoch
  std::string intentData;  // handed back when the player opens the application from it

  friend bool operator==(const Notification&, const Notification&) = default;
};

struct Posted {
  int id = 0;
  std::string channelId;
  Notification notification;
};

// The answer to one permission request; it may still be pending. An empty request reads as denied.
class PermissionRequest {
 public:
  PermissionRequest() = default;
  explicit PermissionRequest(std::shared_ptr<const PermissionStatus> status) : status_(std::move(status)) {}
  PermissionStatus status() const { return status_ ? *status_ : PermissionStatus::Denied; }

 private:
  std::shared_ptr<const PermissionStatus> status_;
};

using ReceivedHandler = std::function<void(const Posted&)>;
using HandlerId = uint64_t;

class INotificationCenter {
 public:
  virtual ~INotificationCenter() = default;

  virtual void RegisterChannel(const Channel& channel) = 0;
  // Asks the player; the answer may come later.
  virtual PermissionRequest RequestPermission() = 0;
  // Schedules the notification on the channel; its id.
  virtual int Post(const Notification& notification, const std::string& channelId) = 0;
  // Cancels every scheduled and shown notification of the application.
  virtual void CancelAll() = 0;
  // The handler hears each notification that arrives while the application runs, on the main thread.
  virtual HandlerId AddReceivedHandler(ReceivedHandler handler) = 0;
  virtual void RemoveReceivedHandler(HandlerId id) = 0;
  // The notification that opened the application, once: reading it clears it.
  virtual std::optional<Posted> TakeLastIntent() = 0;
  // Once per frame on the main thread, before the update hooks: callbacks are delivered here.
  virtual void Update() {}
};

// The installed center: a SimulatedCenter until SetCenter installs another (reset with the world's
// statics). An empty pointer reinstalls a fresh simulated one.
INotificationCenter& Center();
void SetCenter(std::shared_ptr<INotificationCenter> center);
// The device's local time in milliseconds since the epoch: what fire times are measured in.
int64_t LocalNow();
// Removes a handler from the installed center, if any; creates none.
void RemoveReceivedHandler(HandlerId id);
// Runs the installed center's Update; the engine calls it once per frame.
void Deliver();

// Every notification stays in memory. The permission is allowed at once unless scripted otherwise;
// a notification counts as shown once device time passes its fire time, and is received (the
// handlers hear it) at the next frame after that.
class SimulatedCenter final : public INotificationCenter {
 public:
  void RegisterChannel(const Channel& channel) override;
  PermissionRequest RequestPermission() override;
  int Post(const Notification& notification, const std::string& channelId) override;
  void CancelAll() override;
  HandlerId AddReceivedHandler(ReceivedHandler handler) override;
  void RemoveReceivedHandler(HandlerId id) override;
  std::optional<Posted> TakeLastIntent() override;
  void Update() override;

  // Scripting: how the next requests are answered, after how many frames (0: at once).
  void SetPermissionAnswer(PermissionStatus answer, int delayFrames = 0);
  // The player opens the application from a shown notification: it leaves the shown list and its
  // data becomes the last intent. False when no shown notification has the id.
  bool Open(int id);
  // The application was started from a notification carrying `intentData`.
  void SetLastIntent(std::string intentData);

  const std::vector<Channel>& channels() const { return channels_; }
  int permissionRequests() const { return permissionRequests_; }
  // Scheduled and not yet due, and due but not cancelled or opened; both in posting order.
  std::vector<Posted> Pending() const;
  std::vector<Posted> Shown() const;
  // Everything ever posted, in order; cancelling does not forget.
  const std::vector<Posted>& posted() const { return history_; }

 private:
  struct Asked {
    std::shared_ptr<PermissionStatus> status;
    int framesLeft = 0;
    PermissionStatus answer = PermissionStatus::Allowed;
  };
  struct Live {
    Posted posted;
    bool received = false;
  };

  std::vector<Channel> channels_;
  PermissionStatus answer_ = PermissionStatus::Allowed;
  int delayFrames_ = 0;
  int permissionRequests_ = 0;
  std::vector<Asked> asked_;
  std::vector<Live> live_;
  std::vector<Posted> history_;
  std::vector<std::pair<HandlerId, ReceivedHandler>> handlers_;
  std::optional<Posted> lastIntent_;
  int nextId_ = 1;
};

// The simulated center when it is the one installed; null otherwise.
SimulatedCenter* Simulated();

}  // namespace Engine::LocalNotifications
