// The cross-promotion hub: each send raises its own event with its payload, and the hub's listener
// rules hold for it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/TestWorld.h"
#include "xpromo/XPromoEvents.h"

namespace {

using ZQXPromo::XPromoAdInfo;
using ZQXPromo::XPromoEvents;
using Info = XPromoEvents::Info;

// Holds the payload and the log that the listeners write to. gtest builds a new fixture object per
// test, so heard starts empty each time.
class XPromoEventsTest : public testing::Test {
 protected:
  Engine::Testing::World world;
  // Events carry this shared pointer, and listeners compare it by identity, so the field values
  // are irrelevant to the checks.
  Info info = std::make_shared<XPromoAdInfo>(nullptr, "loc", "unit", false, 0, 0, std::nullopt, std::nullopt, 0, "");
  std::vector<std::string> heard;

  // Registers a logging listener with the event's own address as its owner key. A line reads "rv
  // started info" when the very same object arrives, and "rv started other" when a different one
  // does, even if its fields are equal.
  void Listen(ZQCore::Events::HubEvent<const Info&>& event, const std::string& name) {
    event.Add(&event, [this, name](const Info& got) { heard.push_back(name + (got == info ? " info" : " other")); });
  }
};

TEST_F(XPromoEventsTest, EachSendRaisesOnlyItsOwnEventWithItsPayload) {
  Listen(XPromoEvents::OnInterstitialAdStartedEvent, "int started");
  Listen(XPromoEvents::OnInterstitialAdFinishedEvent, "int finished");
  Listen(XPromoEvents::OnInterstitialAdClickedEvent, "int clicked");
  // The two show-failed events carry a message, and for rewarded ads also a code, instead of an
  // Info. Listen can't serve them, so they log their arguments directly.
  XPromoEvents::OnInterstitialAdShowFailedEvent.Add(
      this, [this](const std::string& message) { heard.push_back("int failed " + message); });
  Listen(XPromoEvents::OnRewardAdStartedEvent, "rv started");
  Listen(XPromoEvents::OnRewardAdRewardedEvent, "rv rewarded");
  XPromoEvents::OnRewardAdShowFailedEvent.Add(this, [this](int code, const std::string& message) {
    heard.push_back("rv failed " + std::to_string(code) + " " + message);
  });
  Listen(XPromoEvents::OnRewardAdSkippedEvent, "rv skipped");
  Listen(XPromoEvents::OnRewardAdClickedEvent, "rv clicked");

  XPromoEvents::SendOnInterstitialAdStartedEvent(info);
  XPromoEvents::SendOnInterstitialAdFinishedEvent(info);
  XPromoEvents::SendOnInterstitialAdClickedEvent(info);
  XPromoEvents::SendOnInterstitialAdShowFailedEvent("no ad");
  XPromoEvents::SendOnRewardAdStartedEvent(info);
  XPromoEvents::SendOnRewardAdRewardedEvent(info);
  XPromoEvents::SendOnRewardAdShowFailedEvent(2, "no fill");
  XPromoEvents::SendOnRewardAdSkippedEvent(info);
  XPromoEvents::SendOnRewardAdClickedEvent(info);
  // All nine listeners are attached before the first send, so this one comparison also catches a
  // send that raises a second event or the wrong one: the log would gain a line or change order.
  EXPECT_EQ(heard, (std::vector<std::string>{"int started info", "int finished info", "int clicked info",
                                             "int failed no ad", "rv started info", "rv rewarded info",
                                             "rv failed 2 no fill", "rv skipped info", "rv clicked info"}));
}

void Count(const Info&);
int g_calls = 0;
void Count(const Info&) { ++g_calls; }

TEST_F(XPromoEventsTest, NoListenerTwiceAddedOnceRemovedAndAddedDuringASend) {
  // The counter is a global because a plain function can't capture the fixture, so it has to be
  // reset here.
  g_calls = 0;
  XPromoEvents::SendOnRewardAdRewardedEvent(info);  // nobody listens: nothing happens

  // Adding the same function twice keeps two registrations, and Remove takes away one. Two minus
  // one leaves a single call; if duplicates were merged, the count would be 0.
  XPromoEvents::OnRewardAdRewardedEvent.Add(&Count);
  XPromoEvents::OnRewardAdRewardedEvent.Add(&Count);
  XPromoEvents::OnRewardAdRewardedEvent.Remove(&Count);
  XPromoEvents::SendOnRewardAdRewardedEvent(info);
  EXPECT_EQ(g_calls, 1);

  int late = 0;
  // This listener registers another one on the event that is being sent. The newcomer must not run
  // in the send that added it, hence late is still 0 after the first send.
  XPromoEvents::OnRewardAdStartedEvent.Add(this, [&late](const Info&) {
    XPromoEvents::OnRewardAdStartedEvent.Add(&late, [&late](const Info&) { ++late; });
  });
  XPromoEvents::SendOnRewardAdStartedEvent(info);
  EXPECT_EQ(late, 0);
  // Removing by owner drops the adding listener but keeps the one registered under &late, which
  // then runs once in the second send.
  XPromoEvents::OnRewardAdStartedEvent.Remove(this);
  XPromoEvents::SendOnRewardAdStartedEvent(info);
  EXPECT_EQ(late, 1);
}

}  // namespace
