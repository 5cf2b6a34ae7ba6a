// The advertising hub: each of its sends reaches only its own event's listeners, in the order they
// were added, with its payload; nothing happens without listeners.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdEvents.h"
#include "common/TestWorld.h"

namespace {

using ZQAds::AdType;
using ZQAds::Ads::AdEvents;
using ZQAds::Ads::AdFormat;
using ZQAds::Ads::CoreMediatorImpressionData;
using Heard = std::vector<std::string>;

// The quotes keep a payload with no characters visible, so it cannot be mistaken for an event
// without any payload.
std::string Text(const std::string& value) { return "'" + value + "'"; }
std::string Text(const std::optional<std::string>& value) { return value ? Text(*value) : "none"; }
std::string Text(AdType value) { return std::to_string(static_cast<int>(value)); }
std::string Text(int64_t value) { return std::to_string(value); }
// Revenue prints with six decimals, so 0.25 becomes 0.250000; a missing revenue would print as -1.
std::string Text(const CoreMediatorImpressionData& value) {
  return value.AdUnitIdentifier + "/" + value.MediatorName + "/" + std::to_string(value.Revenue.value_or(-1));
}

// Pairs one send, with fixed arguments, with the event it should raise. The payload text carries
// its own leading space, so it can be joined straight to the name.
struct Row {
  std::string name;
  std::function<void(Heard&, const char* key)> listen;
  std::function<void()> send;
  std::string payload;
};

// Builds a function that adds a logging listener under the given key. The fold puts a space before
// each argument and yields nothing for an event without any. The Text overloads must stand above
// this template, because for a plain integer only those declared before it are found.
template <class... Args>
std::function<void(Heard&, const char*)> Recorder(ZQCore::Events::HubEvent<Args...>& event, std::string name) {
  return [&event, name](Heard& heard, const char* key) {
    event.Add(key, [&heard, name, key](Args... args) {
      heard.push_back(std::string(key) + " " + name + ((" " + Text(args)) + ... + ""));
    });
  };
}

#define ROW(event, send, payload) \
  Row { #event, Recorder(AdEvents::event, #event), [] { AdEvents::send; }, payload }

std::vector<Row> Rows() {
  // Static because the send lambdas made by ROW capture nothing and can only name objects of
  // static duration.
  static const CoreMediatorImpressionData paid("unit-1", AdFormat::BANNER, "banner", "banner", 0.25, "{}", "IronSource",
                                               "network");
  return {
      ROW(RewardAdShown, SendRewardAdShownEvent("shop"), " 'shop'"),
      ROW(RewardAdSkipped, SendRewardAdSkipped("shop"), " 'shop'"),
      ROW(InterstitialAdShown, SendInterstitialAdShownEvent("level_end"), " 'level_end'"),
      ROW(CrossPromotionAdShown, SendCrossPromotionAdShownEvent("menu"), " 'menu'"),
      ROW(AdShown, SendAdShownEvent(""), " ''"),
      ROW(AdStartedShow, SendAdStartedShowEvent(), ""),
      ROW(AdFailedShow, SendAdFailedShowEvent(), ""),
      ROW(OnMediatorRevenuePaidEvent, SendMediatorRevenuePaidEvent(paid), " unit-1/IronSource/0.250000"),
      ROW(OnFullscreenAdStartedEvent, SendFullscreenAdStartedEvent("IronSource"), " 'IronSource'"),
      ROW(OnFullscreenAdStartedEvent, SendFullscreenAdStartedEvent(std::nullopt), " none"),
      ROW(OnFullscreenAdFinishedEvent, SendFullscreenAdFinishedEvent(AdType::REWARD), " 2"),
      ROW(AdBreakFinishedEvent, SendAdBreakFinished(1500), " 1500"),
  };
}

#undef ROW

TEST(AdEvents, EverySendRaisesOnlyItsOwnEventInListenerOrder) {
  Engine::Testing::World world;
  const std::vector<Row> rows = Rows();
  for (const Row& row : rows) row.send();  // no listener: nothing to call

  Heard heard;
  // All first listeners are added before any second one, so the log also reveals the order of
  // calls.
  for (const Row& row : rows) row.listen(heard, "first");
  for (const Row& row : rows) row.listen(heard, "second");
  // The whole log is compared, so a line from any other event fails the row too. For
  // OnFullscreenAdStartedEvent, which has two rows, one send must give first, first, second,
  // second, each with the payload just sent.
  for (const Row& row : rows) {
    heard.clear();
    row.send();
    // An event listed twice has each of its listeners twice.
    Heard expected;
    for (const Row& other : rows) {
      if (other.name == row.name) expected.push_back("first " + row.name + row.payload);
    }
    for (const Row& other : rows) {
      if (other.name == row.name) expected.push_back("second " + row.name + row.payload);
    }
    EXPECT_EQ(heard, expected) << row.name;
  }
}

}  // namespace
