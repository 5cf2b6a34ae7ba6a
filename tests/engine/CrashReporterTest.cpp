// The crash-reporter and analytics SDK stand-in: the dependency check completes on a worker with the
// scripted status (held ones only once released), keys keep their last value and the write order.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "common/TestWorld.h"
#include "engine/CrashReporter.h"

namespace {

namespace Sdk = Engine::CrashReporter;

// A worker thread writes these while the test thread reads them, hence the atomics. The starting
// values are the failing ones: a callback that did not run leaves onMainThread true and status -1.
struct Outcome {
  std::atomic<bool> done{false};
  std::atomic<bool> onMainThread{true};
  std::atomic<int> status{-1};
};

bool AwaitDone(const Outcome& outcome) {
  // The wait is bounded to 20000 sleeps of at least 250 microseconds, about 5 s, so a lost
  // completion fails the test and does not hang it.
  for (int i = 0; i < 20000 && !outcome.done; ++i) std::this_thread::sleep_for(std::chrono::microseconds(250));
  return outcome.done;
}

// The callback keeps a reference to the outcome, so the caller must keep it alive until done is
// set; both uses wait for that before they return.
void Check(Outcome& outcome) {
  const std::thread::id main = std::this_thread::get_id();
  Sdk::CheckAndFixDependenciesAsync([&outcome, main](Sdk::DependencyStatus status) {
    outcome.onMainThread = std::this_thread::get_id() == main;
    outcome.status = static_cast<int>(status);
    // Written last, so a reader that sees done also sees the thread flag and the status.
    outcome.done = true;
  });
}

TEST(CrashReporterStandIn, TheCheckCompletesOnAWorkerWithTheScriptedStatus) {
  Engine::Testing::World world;
  Outcome missing;
  Check(missing);
  ASSERT_TRUE(AwaitDone(missing));
  EXPECT_FALSE(missing.onMainThread);
  EXPECT_EQ(missing.status, static_cast<int>(Sdk::DependencyStatus::Missing)) << "no SDK until one is scripted";

  Sdk::SetDependencyStatus(Sdk::DependencyStatus::Available);
  // The hold is set before the check is requested, so the worker has no chance to complete it
  // ahead of the checks below.
  Sdk::HoldChecks(true);
  Outcome held;
  Check(held);
  EXPECT_FALSE(held.done);
  EXPECT_EQ(Sdk::heldChecks(), 1u);
  Sdk::ReleaseChecks();
  ASSERT_TRUE(AwaitDone(held));
  EXPECT_EQ(held.status, static_cast<int>(Sdk::DependencyStatus::Available));
  // The count covers both requests, the one that ran straight through and the one that was held.
  EXPECT_EQ(Sdk::checksRequested(), 2);
}

TEST(CrashReporterStandIn, KeysKeepTheLastValueAndTheWriteOrderAndEventsTheirParameters) {
  Engine::Testing::World world;
  Sdk::SetCustomKey("level", "1");
  Sdk::SetCustomKey("stage", "0");
  Sdk::SetCustomKey("level", "2");
  EXPECT_EQ(Sdk::CustomKey("level"), std::optional<std::string>("2"));
  EXPECT_EQ(Sdk::CustomKey("missing"), std::nullopt);
  // The overwritten "level" = "1" stays in the write log, while CustomKey gives the latest value.
  EXPECT_EQ(Sdk::KeyWrites(), (std::vector<std::pair<std::string, std::string>>{
                                  {"level", "1"}, {"stage", "0"}, {"level", "2"}}));

  Sdk::LogEvent("ads_watched_5");
  // The explicit string and int64_t make the three parameters a text, a floating-point number and
  // an integer; the description lists them in the order given here.
  Sdk::LogEvent("ad_impression", {{"ad_platform", std::string("m")}, {"value", 0.25}, {"count", int64_t{3}}});
  std::vector<std::string> lines;
  for (const auto& event : Sdk::Events()) lines.push_back(Sdk::Describe(event));
  EXPECT_EQ(lines, (std::vector<std::string>{"ads_watched_5", "ad_impression {ad_platform=m,value=0.25,count=3}"}));
}

}  // namespace
