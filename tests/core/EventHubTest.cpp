// The static event hubs: every send operation raises its own event, in listener order, with its
// payload; listener identity, dead owners, throwing listeners, the reset between tests and
// concurrent adds and removes while the main thread sends.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "common/TestWorld.h"
#include "core/events/AdEvents.h"
#include "core/events/CoreEvents.h"
#include "core/events/CurrencyEvents.h"
#include "core/events/OldUIEvents.h"
#include "core/events/QuestEvents.h"
#include "core/events/UIEvents.h"
#include "core/events/XPSystemEvents.h"
#include "engine/GameObject.h"

namespace {

using Heard = std::vector<std::string>;
using Engine::GameObject;
using Engine::Testing::World;
using ZQCore::Events::HubEvent;

// Stand-ins for payload objects the hubs only pass on.
alignas(std::max_align_t) unsigned char g_payloads[3];
// These pointers are never dereferenced in this test. Each points at its own byte of the array, so
// the address alone tells which payload arrived.
auto* const g_popup = reinterpret_cast<ZQCore::PopUpBase*>(&g_payloads[0]);
auto* const g_item = reinterpret_cast<InventoryItemAccessor*>(&g_payloads[1]);
auto* const g_quest = reinterpret_cast<Quests::Quest*>(&g_payloads[2]);

// The overloads turn a payload into the text a row expects. The leading space separates it from
// the event name, so an event without arguments adds nothing at all.
std::string Text(bool value) { return value ? " true" : " false"; }
std::string Text(int32_t value) { return " " + std::to_string(value); }
std::string Text(const std::string& value) { return " '" + value + "'"; }
// Takes the popup, item and quest pointers alike. Overload resolution ranks a conversion to const
// void* above one to bool, so a pointer does not end up in the bool version. The item pointer, for
// example, matches index 1 and gives " payload1".
std::string Text(const void* value) {
  for (size_t i = 0; i < sizeof g_payloads; ++i)
    if (value == &g_payloads[i]) return " payload" + std::to_string(i);
  return " unknown";
}

// One event with its send operation. The payload is the exact text that the recorder should append
// when send runs.
struct HubRow {
  std::string name;
  std::function<void(Heard&, const char* key)> listen;  // adds a recorder under `key`
  std::function<void()> send;
  std::string payload;
};

// The event is captured by reference, which works because the hubs are static. The fold over the
// arguments ends in an empty literal, so it also compiles for events without any. The key is both
// the listener's identity, by its address, and the label at the start of each recorded line; the
// list passed in must outlive the listener.
template <class... Args>
std::function<void(Heard&, const char*)> Recorder(HubEvent<Args...>& event, std::string name) {
  return [&event, name](Heard& heard, const char* key) {
    event.Add(key, [&heard, name, key](Args... args) { heard.push_back(std::string(key) + " " + name + (Text(args) + ... + "")); });
  };
}

// Builds the row's name from the hub and event tokens as written, so a hub reached through an
// alias appears under the alias. The send argument is a whole call, which the macro qualifies with
// the hub.
#define ROW(hub, event, send, payload) \
  HubRow { #hub "." #event, Recorder(hub::event, #event), [] { hub::send; }, payload }

// Two hubs are called UIEvents, so one of them gets an alias here. The smallest int32_t is written
// as -2147483647 - 1 because 2147483648 does not fit in an int before the minus sign is applied. A
// new event needs a row here to be covered by the test below.
std::vector<HubRow> AllHubs() {
  using ZQCore::Events::CoreEvents;
  using NewUIEvents = ZQCore::Events::UIEvents;
  using OldCore::UIEvents;
  using OldCore::Events::AdEvents;
  using OldCore::Events::CurrencyEvents;
  using OldCore::Events::QuestEvents;
  using Core::Events::XPSystemEvents;
  return {
      ROW(CoreEvents, SystemBackPressed, SendSystemBackPressedEvent(), ""),
      ROW(CoreEvents, PopupShown, SendPopupShownEvent(g_popup), " payload0"),
      ROW(CoreEvents, PopupClosed, SendPopupClosedEvent(g_popup), " payload0"),
      ROW(CoreEvents, highPriorityOnApplicationPause, SendHighPriorityOnApplicationPauseEvent(true), " true"),
      ROW(CoreEvents, lowPriorityOnApplicationPause, SendLowPriorityOnApplicationPauseEvent(false), " false"),
      ROW(CoreEvents, highPriorityOnApplicationQuit, SendHighPriorityOnApplicationQuitEvent(), ""),
      ROW(CoreEvents, lowPriorityOnApplicationQuit, SendLowPriorityOnApplicationQuitEvent(), ""),
      ROW(CoreEvents, newPlayRecorded, SendNewPlayRecordedEvent(), ""),
      ROW(CoreEvents, OnIDFACompleted, SendOnIDFACompleted(), ""),
      ROW(CoreEvents, OnSplashScreenCompleted, SendOnSplashScreenCompleted(false), " false"),
      ROW(CoreEvents, OnCanvasChanged, SendOnCanvasChangedEvent(), ""),
      ROW(NewUIEvents, PopUpShown, SendPopUpShownEvent(3), " 3"),
      ROW(NewUIEvents, PopUpClosed, SendPopUpClosedEvent(0), " 0"),
      ROW(UIEvents, ItemEquipped, SendItemEquipped(g_item), " payload1"),
      ROW(UIEvents, ItemUnEquipped, SendItemUnEquipped(g_item), " payload1"),
      ROW(UIEvents, XPRewardClosed, SendXPRewardClosed(), ""),
      ROW(UIEvents, XPRewardEquip, SendXPRewardEquip("car"), " 'car'"),
      ROW(UIEvents, XPRewardOpened, SendXPRewardOpened(), ""),
      ROW(UIEvents, GDPRPopupDisplayed, SendGDPRPopupDisplayed(), ""),
      ROW(UIEvents, GDPRPopupClosed, SendGDPRPopupClosed(), ""),
      ROW(UIEvents, MissionWidgetCreated, SendMissionWidgetCreatedEvent(), ""),
      ROW(UIEvents, PopUpOpening, SendPopUpOpening(), ""),
      ROW(AdEvents, RewardAdAvailability, SendRewardAdAvailabilityEvent(true), " true"),
      ROW(AdEvents, InterstitialAdAvailability, SendInterstitialAdAvailabilityEvent(false), " false"),
      ROW(AdEvents, AdsAvailability, SendAdsAvailableEvent(true), " true"),
      ROW(AdEvents, RewardAdShown, SendRewardAdShownEvent("shop"), " 'shop'"),
      ROW(AdEvents, PlayableAdShown, SendPlayableAdShownEvent(), ""),
      ROW(AdEvents, InterstitialAdShown, SendInterstitialAdShownEvent("level_end"), " 'level_end'"),
      ROW(AdEvents, CrossPromotionAdShown, SendCrossPromotionAdShownEvent("menu"), " 'menu'"),
      ROW(AdEvents, CrossPromotionAdStartedShow, SendCrossPromotionAdStartedShowEvent(), ""),
      ROW(AdEvents, AdShown, SendAdShownEvent(""), " ''"),
      ROW(AdEvents, AdStartedShow, SendAdStartedShowEvent(), ""),
      ROW(CurrencyEvents, CurrencyUpdated, SendEventCurrencyUpdate(-2147483647 - 1), " -2147483648"),
      ROW(QuestEvents, QuestCompleted, SendQuestCompletedEvent(g_quest), " payload2"),
      ROW(QuestEvents, QuestStarted, SendQuestStartedEvent(g_quest), " payload2"),
      ROW(QuestEvents, QuestSystemActivated, SendQuestSystemActivatedEvent(), ""),
      ROW(XPSystemEvents, XPUpdated, SendXPEarnedEvent(1250), " 1250"),
      ROW(XPSystemEvents, LevelUp, SendLevelUpEvent(), ""),
      ROW(XPSystemEvents, DoubleXPLevelUp, SendDoubleXPLevelUp(true), " true"),
      ROW(XPSystemEvents, XPBarFinishedFilling, SendXPBarFinishedFilling(false), " false"),
  };
}

#undef ROW

TEST(EventHubs, EverySendRaisesOnlyItsOwnEventInListenerOrder) {
  World world;
  const std::vector<HubRow> rows = AllHubs();
  // Runs before a recorder is attached, to show that sending to an event without listeners does
  // nothing and does not throw.
  for (const HubRow& row : rows) row.send();  // no listener: nothing to call, nothing to fail

  Heard heard;
  // Recorders are attached to all the events before the checks start, so a send that also raised a
  // different event would leave extra lines and fail the comparison.
  for (const HubRow& row : rows) row.listen(heard, "first");
  for (const HubRow& row : rows) row.listen(heard, "second");
  for (const HubRow& row : rows) {
    heard.clear();
    row.send();
    // Recorders know only the event's own name, so the hub is cut off: "CoreEvents.PopupShown"
    // becomes "PopupShown".
    const std::string event = row.name.substr(row.name.find('.') + 1);
    EXPECT_EQ(heard, (Heard{"first " + event + row.payload, "second " + event + row.payload})) << row.name;
  }
}

// A listener that is a component, so destroying its game object ends its life as a listener too.
// It writes the object's name and the value, such as "a 1", into a list it does not own.
class Listener : public Engine::Component {
 public:
  explicit Listener(Heard* heard) : heard_(heard) {}
  void OnBalance(int32_t balance) { heard_->push_back(name() + " " + std::to_string(balance)); }

 private:
  Heard* heard_;
};

TEST(EventHubs, AListenerAddedTwiceIsCalledTwiceAndOneRemovalTakesTheLastEntry) {
  using OldCore::Events::CurrencyEvents;
  World world;
  Heard heard;
  auto* a = GameObject::Create("a")->AddComponent<Listener>(&heard);
  auto* b = GameObject::Create("b")->AddComponent<Listener>(&heard);
  auto& event = CurrencyEvents::CurrencyUpdated;
  event.Add(a, &Listener::OnBalance);
  event.Add(b, &Listener::OnBalance);
  // The list is now a, b, a: adding the same component and method again makes a second entry.
  event.Add(a, &Listener::OnBalance);
  CurrencyEvents::SendEventCurrencyUpdate(1);
  EXPECT_EQ(heard, (Heard{"a 1", "b 1", "a 1"}));

  heard.clear();
  // Removing the last match turns a, b, a into a, b. Removing the first match would leave b, a,
  // and the order check below would fail.
  EXPECT_TRUE(event.Remove(a, &Listener::OnBalance));
  CurrencyEvents::SendEventCurrencyUpdate(2);
  EXPECT_EQ(heard, (Heard{"a 2", "b 2"})) << "the later entry goes, the earlier keeps its place";

  EXPECT_TRUE(event.Remove(a, &Listener::OnBalance));
  // Both entries of a are gone, so there is nothing left to match. Remove reports this with false
  // and leaves the entry of b alone.
  EXPECT_FALSE(event.Remove(a, &Listener::OnBalance));
  EXPECT_EQ(event.size(), 1u);
}

TEST(EventHubs, AnExplicitKeyRemovesItsLambdaListenerLastEntryFirst) {
  using Core::Events::XPSystemEvents;
  World world;
  Heard heard;
  // Only the addresses of these two serve as keys; their values are not used.
  int first = 0, second = 0;
  auto& event = XPSystemEvents::LevelUp;
  event.Add(&first, [&] { heard.push_back("x"); });
  event.Add(&second, [&] { heard.push_back("y"); });
  event.Add(&first, [&] { heard.push_back("z"); });
  // Takes z, the last entry under this key, and leaves x. The second removal below then takes x,
  // so only y is left.
  EXPECT_TRUE(event.Remove(&first));
  XPSystemEvents::SendLevelUpEvent();
  EXPECT_EQ(heard, (Heard{"x", "y"}));

  heard.clear();
  EXPECT_TRUE(event.Remove(&first));
  XPSystemEvents::SendLevelUpEvent();
  EXPECT_EQ(heard, (Heard{"y"}));
}

TEST(EventHubs, AListenerOfADestroyedComponentIsSkippedThenDroppedAtTheNextChange) {
  using ZQCore::Events::UIEvents;
  World world;
  Heard heard;
  auto* a = GameObject::Create("a")->AddComponent<Listener>(&heard);
  auto* b = GameObject::Create("b")->AddComponent<Listener>(&heard);
  int key = 0;
  auto& event = UIEvents::PopUpShown;
  event.Add(UIEvents::BasicEvent1ArgInt(a, &Listener::OnBalance));
  event.Add(UIEvents::BasicEvent1ArgInt(b, &Listener::OnBalance));
  // The third argument names b as the owner. The listener goes dead together with b, although its
  // key is a local variable that lives on.
  event.Add(&key, [&](int count) { heard.push_back("keyed " + std::to_string(count)); }, b);

  Engine::Object::DestroyImmediate(b->gameObject());  // without removing its listeners
  UIEvents::SendPopUpShownEvent(1);
  EXPECT_EQ(heard, (Heard{"a 1"}));
  // Sending skips the two dead entries but does not remove them, so size still counts all three.
  EXPECT_EQ(event.size(), 3u);

  int other = 0;
  // Adding replaces the list: the two dead entries go and this one joins the entry of a, which
  // makes 3 - 2 + 1 = 2.
  event.Add(&other, [](int) {});
  EXPECT_EQ(event.size(), 2u) << "dead entries are dropped when the list is next replaced";
}

TEST(EventHubs, AThrowingListenerStopsTheOnesAfterItAndReachesTheSender) {
  using OldCore::Events::AdEvents;
  World world;
  Heard heard;
  int before = 0, thrower = 0, after = 0;
  AdEvents::AdShown.Add(&before, [&](const std::string& where) { heard.push_back("before " + where); });
  AdEvents::AdShown.Add(&thrower, [](const std::string&) { throw std::runtime_error("listener failed"); });
  AdEvents::AdShown.Add(&after, [&](const std::string& where) { heard.push_back("after " + where); });
  // The exception passes through the send operation to its caller. The listener before the thrower
  // has already run by then, and the one after it is not called.
  EXPECT_THROW(AdEvents::SendAdShownEvent("menu"), std::runtime_error);
  EXPECT_EQ(heard, (Heard{"before menu"}));
}

TEST(EventHubs, ListenersAreGoneAfterTheWorldIsTornDown) {
  using ZQCore::Events::CoreEvents;
  // Declared outside the inner block, so the key outlives the world and the listener can only
  // disappear through the world's teardown.
  int key = 0;
  {
    World world;
    CoreEvents::newPlayRecorded.Add(&key, [] {});
    // Makes sure the listener was really there, so that the final check cannot pass on an event
    // that was empty all along.
    ASSERT_FALSE(CoreEvents::newPlayRecorded.empty());
  }
  EXPECT_TRUE(CoreEvents::newPlayRecorded.empty());
}

TEST(EventHubs, ConcurrentAddsAndRemovesWhileSendingLoseAndDuplicateNothing) {
  using OldCore::Events::AdEvents;
  constexpr int THREADS = 4, PER_THREAD = 150, LISTENERS = THREADS * PER_THREAD;
  World world;
  auto& event = AdEvents::RewardAdAvailability;
  // Sized once here, because atomics cannot be moved and the address of each counter is also its
  // listener's key.
  std::vector<std::atomic<int>> calls(LISTENERS);
  std::atomic<long> callsThisSend{0};

  // Runs `work` on THREADS threads while the main thread keeps sending; each send calls at most
  // one entry per listener.
  auto whileSending = [&](const std::function<void(int)>& work) {
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    // The thread index is captured by value because the loop goes on changing its own copy; the
    // rest is captured by reference and stays valid until the joins below.
    for (int t = 0; t < THREADS; ++t) threads.emplace_back([&, t] {
        work(t);
        ++finished;
      });
    long sends = 0;
    // The second condition guarantees at least one send, even when the workers finish before the
    // main thread gets here.
    while (finished.load() < THREADS || sends == 0) {
      // Listeners run only inside the send on this thread, so no earlier call can still be
      // counting when the counter is reset.
      callsThisSend = 0;
      AdEvents::SendRewardAdAvailabilityEvent(true);
      // The number of entries changes during the run, so only an upper limit can be checked: more
      // than 600 calls in one send would mean that a listener was called twice.
      EXPECT_LE(callsThisSend.load(), LISTENERS);
      ++sends;
    }
    for (auto& thread : threads) thread.join();
  };

  whileSending([&](int t) {
    // Each thread has its own range, thread 1 for example 150 to 299, so no two threads add the
    // same key and the final size must be exactly 600.
    for (int i = t * PER_THREAD; i < (t + 1) * PER_THREAD; ++i)
      event.Add(&calls[i], [&, i](bool) {
        ++calls[i];
        ++callsThisSend;
      });
  });
  ASSERT_EQ(event.size(), static_cast<size_t>(LISTENERS));
  // The sends made while the threads were adding have already raised these counters by
  // unpredictable amounts, so they start again from zero.
  for (auto& count : calls) count = 0;
  AdEvents::SendRewardAdAvailabilityEvent(false);
  // With the threads joined, one send must reach each listener exactly once: 0 would be a lost
  // entry and 2 a duplicated one.
  for (int i = 0; i < LISTENERS; ++i) EXPECT_EQ(calls[i].load(), 1) << "listener " << i;

  std::atomic<int> removed{0};
  whileSending([&](int t) {
    for (int i = t * PER_THREAD; i < (t + 1) * PER_THREAD; ++i)
      if (event.Remove(&calls[i])) ++removed;
  });
  // Each key was added once, so each removal has to succeed exactly once. A smaller total would
  // mean that a concurrent change had lost an entry.
  EXPECT_EQ(removed.load(), LISTENERS);
  EXPECT_TRUE(event.empty());
}

}  // namespace
