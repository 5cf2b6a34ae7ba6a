/*
 * Holds one installed notification center, made on first use, and a simulated one that plays the
 * platform in memory. A post goes into both a permanent history and a live list; the live entry
 * stays until cancelled or opened, and comparing its fire time with LocalNow() decides whether it
 * is pending or shown. Deliver() runs the center's Update(), which in the simulated one first
 * settles permission requests and then hands newly due notifications to the handlers.
 */
#include "engine/LocalNotifications.h"

#include <algorithm>
#include <utility>

#include "engine/DeviceClock.h"
#include "engine/Statics.h"

namespace Engine::LocalNotifications {
namespace {

std::shared_ptr<INotificationCenter>& Installed() {
  static auto* center = new std::shared_ptr<INotificationCenter>();
  return *center;
}

void Install(std::shared_ptr<INotificationCenter> center) {
  Statics::RegisterReset(&Installed(), [] { Installed().reset(); });
  Installed() = std::move(center);
}

// Never restarts, like object generations: a handler id kept past its world removes nothing later.
HandlerId NextHandlerId() {
  static HandlerId next = 0;
  return ++next;
}

}  // namespace

INotificationCenter& Center() {
  if (!Installed()) Install(std::make_shared<SimulatedCenter>());
  return *Installed();
}

void SetCenter(std::shared_ptr<INotificationCenter> center) {
  Install(center ? std::move(center) : std::make_shared<SimulatedCenter>());
}

void RemoveReceivedHandler(HandlerId id) {
  if (Installed()) Installed()->RemoveReceivedHandler(id);
}

void Deliver() {
  // A copy: a handler may install another center.
  if (std::shared_ptr<INotificationCenter> center = Installed()) center->Update();
}

// Goes through Center(), so asking installs a simulated center when none is there.
SimulatedCenter* Simulated() { return dynamic_cast<SimulatedCenter*>(&Center()); }

int64_t LocalNow() {
  return DeviceClock::UtcNowMilliseconds() + DeviceClock::LocalUtcOffsetSeconds() * 1000;
}

void SimulatedCenter::RegisterChannel(const Channel& channel) {
  auto same = std::find_if(channels_.begin(), channels_.end(), [&](const Channel& c) { return c.id == channel.id; });
  if (same != channels_.end()) {
    *same = channel;
  } else {
    channels_.push_back(channel);
  }
}

PermissionRequest SimulatedCenter::RequestPermission() {
  ++permissionRequests_;
  // The caller's request and asked_ share this one status, so an answer written by a later
  // Update() shows in the request already handed out.
  auto status = std::make_shared<PermissionStatus>(delayFrames_ > 0 ? PermissionStatus::RequestPending : answer_);
  // The answer is stored now, so a later SetPermissionAnswer() does not alter requests already
  // waiting.
  if (delayFrames_ > 0) asked_.push_back({status, delayFrames_, answer_});
  return PermissionRequest(status);
}

int SimulatedCenter::Post(const Notification& notification, const std::string& channelId) {
  Posted posted{nextId_++, channelId, notification};
  history_.push_back(posted);
  live_.push_back({std::move(posted), false});
  return history_.back().id;
}

void SimulatedCenter::CancelAll() { live_.clear(); }

HandlerId SimulatedCenter::AddReceivedHandler(ReceivedHandler handler) {
  const HandlerId id = NextHandlerId();
  handlers_.emplace_back(id, std::move(handler));
  return id;
}

void SimulatedCenter::RemoveReceivedHandler(HandlerId id) {
  std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
}

std::optional<Posted> SimulatedCenter::TakeLastIntent() { return std::exchange(lastIntent_, std::nullopt); }

void SimulatedCenter::Update() {
  for (Asked& asked : asked_) {
    // With a delay of 2 the first Update() leaves 1, and the second reaches 0 and answers.
    if (--asked.framesLeft <= 0) *asked.status = asked.answer;
  }
  std::erase_if(asked_, [](const Asked& asked) { return asked.framesLeft <= 0; });

  const int64_t now = LocalNow();
  std::vector<Posted> arrived;
  for (Live& live : live_) {
    if (live.received || live.posted.notification.fireTime > now) continue;
    // Marked before any handler runs, so a live entry is announced once even if a handler causes
    // another Update().
    live.received = true;
    arrived.push_back(live.posted);
  }
  // Copies: a handler may add or remove handlers, or post and cancel.
  const auto handlers = handlers_;
  // Changes made by a handler count from the next Update(): one removed during this loop is still
  // called, and a notification cancelled meanwhile is still announced.
  for (const Posted& posted : arrived) {
    for (const auto& [id, handler] : handlers) {
      if (handler) handler(posted);
    }
  }
}

void SimulatedCenter::SetPermissionAnswer(PermissionStatus answer, int delayFrames) {
  // A pending answer would never settle, so it is turned into a denial.
  answer_ = answer == PermissionStatus::RequestPending ? PermissionStatus::Denied : answer;
  delayFrames_ = std::max(0, delayFrames);
}

bool SimulatedCenter::Open(int id) {
  const int64_t now = LocalNow();
  auto found = std::find_if(live_.begin(), live_.end(), [&](const Live& live) {
    return live.posted.id == id && live.posted.notification.fireTime <= now;
  });
  if (found == live_.end()) return false;
  lastIntent_ = found->posted;
  live_.erase(found);
  return true;
}

void SimulatedCenter::SetLastIntent(std::string intentData) {
  // The id stays 0, while ids of posts start at 1, and neither the history nor the live list gains
  // an entry.
  Posted posted;
  posted.notification.intentData = std::move(intentData);
  lastIntent_ = std::move(posted);
}

std::vector<Posted> SimulatedCenter::Pending() const {
  const int64_t now = LocalNow();
  std::vector<Posted> pending;
  for (const Live& live : live_) {
    // Strictly later here but at or before in Shown(), so a fire time equal to now counts as shown
    // and no entry is in both lists at one moment.
    if (live.posted.notification.fireTime > now) pending.push_back(live.posted);
  }
  return pending;
}

std::vector<Posted> SimulatedCenter::Shown() const {
  const int64_t now = LocalNow();
  std::vector<Posted> shown;
  for (const Live& live : live_) {
    if (live.posted.notification.fireTime <= now) shown.push_back(live.posted);
  }
  return shown;
}

}  // namespace Engine::LocalNotifications
