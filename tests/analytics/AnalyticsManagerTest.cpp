// The analytics manager's open events: one per class, keyed ones under keys that only grow.
#include <gtest/gtest.h>

#include <memory>
#include <typeindex>

#include "analytics/AnalyticsManager.h"
#include "analytics/BaseSchema.h"

namespace {

using ZQAnalytics::Analytics::AnalyticsManager;
using ZQAnalytics::Analytics::OpenSchema;

class PopupSchema : public OpenSchema {};
class LevelSchema : public OpenSchema {};

AnalyticsManager::OpenFactory MakePopup() {
  return [] { return std::make_shared<PopupSchema>(); };
}

TEST(AnalyticsManager, KeysCountUpAcrossFlushesAndCloseOnlyTheirOwnClass) {
  AnalyticsManager analytics;
  EXPECT_EQ(analytics.AddOpenEventWithKey(std::make_shared<PopupSchema>()), 0);
  EXPECT_EQ(analytics.AddOpenEventWithKey(std::make_shared<LevelSchema>()), 1);
  EXPECT_EQ(analytics.AddOpenEventWithKey(nullptr), -1) << "a null event is ignored";
  analytics.FlushSession();
  EXPECT_EQ(analytics.AddOpenEventWithKey(std::make_shared<PopupSchema>()), 2)
      << "a flush does not restart keys";

  auto held = analytics.GetOpenOrJoinEventWithKey(typeid(PopupSchema), 2, MakePopup());
  analytics.CloseOpenEventWithKey(typeid(LevelSchema), 2);
  EXPECT_EQ(analytics.GetOpenOrJoinEventWithKey(typeid(PopupSchema), 2, MakePopup()), held)
      << "closing with another class leaves the event";
  analytics.CloseOpenEventWithKey(typeid(PopupSchema), 2);
  EXPECT_NE(analytics.GetOpenOrJoinEventWithKey(typeid(PopupSchema), 2, MakePopup()), held)
      << "closed: joined anew";
}

TEST(AnalyticsManager, TheFirstOpenEventOfAClassIsKept) {
  AnalyticsManager analytics;
  auto first = std::make_shared<PopupSchema>();
  analytics.AddOpenEvent(first);
  analytics.AddOpenEvent(std::make_shared<PopupSchema>());
  EXPECT_EQ(analytics.GetOpenOrJoinEvent(typeid(PopupSchema), MakePopup()), first);
  analytics.DoOnApplicationPause(true);
  EXPECT_NE(analytics.GetOpenOrJoinEvent(typeid(PopupSchema), MakePopup()), first)
      << "a pause flushes the session";
  EXPECT_EQ(analytics.GetOpenOrJoinEvent(typeid(LevelSchema), nullptr), nullptr) << "nothing to join with";
}

}  // namespace
