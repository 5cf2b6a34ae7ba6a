// The boot events queue, driven by small scripts: "+a4" subscribes step a under priority 4 ("!" at
// the end: the subscription must fail), "-a" unsubscribes it, "S" raises the splash-completed event,
// "xa" destroys a's owner. A lowercase step records its name when it runs and waits to be
// unsubscribed; an uppercase step unsubscribes itself inside its run, recorded as "A( ... A)".
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "common/TestWorld.h"
#include "core/events/CoreEvents.h"
#include "core/events/EventsQueue.h"
#include "engine/GameObject.h"

namespace {

using Engine::GameObject;
using Engine::Testing::World;
using ZQCore::EventsQueue;
using ZQCore::Events::CoreEvents;

class Step : public Engine::Component {
 public:
  Step(char name, EventsQueue* queue, std::string* trace) : name_(name), queue_(queue), trace_(trace) {}

  EventsQueue::Event event() { return {this, &Step::Run}; }

  void Run() {
    const bool finishesItself = std::isupper(static_cast<unsigned char>(name_));
    *trace_ += std::string(" ") + name_ + (finishesItself ? "(" : "");
    if (!finishesItself) return;
    queue_->Unsubscribe(event());
    *trace_ += std::string(" ") + name_ + ")";
  }

 private:
  char name_;
  EventsQueue* queue_;
  std::string* trace_;
};

struct Script {
  const char* name;
  const char* commands;
  const char* trace;  // the commands echoed, with the runs each one caused after it
};

const Script SCRIPTS[] = {
    {"steps queued before the splash wait, then run by priority, one after another",
     "+d4 +a1 +c3 S -a -c -d", "+d4 +a1 +c3 S a -a c -c d -d"},
    {"a step that finishes itself starts the next before its own run returns",
     "+C4 +A1 +B3 S", "+C4 +A1 +B3 S A( B( C( C) B) A)"},
    {"the same step under the same priority is queued once", "+a4 +a4 S -a -a", "+a4 +a4 S a -a -a"},
    {"the same step under a new free priority is queued a second time", "+a4 +a5 S -a -a -a",
     "+a4 +a5 S a -a a -a -a"},
    {"a queued step withdrawn while another runs starts nothing and never runs", "+a1 +b2 S -b -a",
     "+a1 +b2 S a -b -a"},
    {"a queued step withdrawn before the splash never runs", "+a1 +b2 -a S -b", "+a1 +b2 -a S b -b"},
    {"the running step subscribed again runs once more after it finishes", "+a1 S +a1 -a -a",
     "+a1 S a +a1 -a a -a"},
    {"a step subscribed while the queue is active and idle runs inside Subscribe", "S +a3 -a +b1",
     "S +a3 a -a +b1 b"},
    {"a later splash event changes nothing", "+a1 +b2 S S -a", "+a1 +b2 S a S -a b"},
    {"unsubscribing a step that was never queued does nothing", "S -a +b2", "S -a +b2 b"},
    {"a second step under a taken priority is refused and the first keeps its place", "+a1 +b1! S -a +b1",
     "+a1 +b1! S a -a +b1 b"},
    {"a step whose owner is gone before its turn is skipped instead of holding the queue", "+a1 +b2 xa S",
     "+a1 +b2 xa S b"},
};

TEST(EventsQueue, Scripts) {
  for (const Script& script : SCRIPTS) {
    SCOPED_TRACE(script.name);
    World world;
    std::string trace;
    EventsQueue queue;
    std::map<char, Step*> steps;
    auto step = [&](char name) -> Step* {
      auto& slot = steps[name];
      if (!slot) slot = GameObject::Create(std::string(1, name))->AddComponent<Step>(name, &queue, &trace);
      return slot;
    };
    bool refused = false, skipped = false;
    std::istringstream commands(script.commands);
    for (std::string command; commands >> command;) {
      trace += (trace.empty() ? "" : " ") + command;
      switch (command[0]) {
        case 'S': CoreEvents::SendOnSplashScreenCompleted(true); break;
        case '-': queue.Unsubscribe(step(command[1])->event()); break;
        case 'x':
          step(command[1]);
          Engine::Object::DestroyImmediate(steps[command[1]]->gameObject());
          skipped = true;
          break;
        case '+': {
          const bool expectOk = command.back() != '!';
          refused = refused || !expectOk;
          EXPECT_EQ(queue.Subscribe(step(command[1])->event(), std::stoi(command.substr(2))), expectOk) << command;
          break;
        }
      }
    }
    EXPECT_EQ(trace, script.trace);
    if (refused) world.ExpectLog(Engine::Log::Level::Error, "priority 1 is already held");
    if (skipped) world.ExpectLog(Engine::Log::Level::Warning, "skipped");
  }
}

// A plain owner keys both of its steps by its own address: they are still two steps.
TEST(EventsQueue, TwoStepsOfOneOwnerUnderOneKeyAreNotTakenForEachOther) {
  World world;
  EventsQueue queue;
  std::string trace;
  int owner = 0;
  const EventsQueue::Event consent(&owner, [&trace] { trace += " consent"; });
  const EventsQueue::Event permission(&owner, [&trace] { trace += " permission"; });
  EXPECT_TRUE(queue.Subscribe(consent, 1));
  EXPECT_FALSE(queue.Subscribe(permission, 1)) << "a different step under a taken priority is refused";
  world.ExpectLog(Engine::Log::Level::Error, "priority 1 is already held");
  EXPECT_TRUE(queue.Subscribe(permission, 3));
  queue.Unsubscribe(permission);  // withdrawn before its turn: consent keeps its place

  CoreEvents::SendOnSplashScreenCompleted(true);
  EXPECT_EQ(trace, " consent");
  queue.Unsubscribe(permission);
  EXPECT_TRUE(queue.isRunning()) << "finishing the other step does not finish the running one";
  queue.Unsubscribe(consent);
  EXPECT_FALSE(queue.isRunning());
  EXPECT_EQ(trace, " consent");
  EXPECT_EQ(queue.queuedCount(), 0u);
}

TEST(EventsQueue, ListensForTheSplashOnlyUntilItCompletesOrTheQueueGoes) {
  World world;
  auto& splash = CoreEvents::OnSplashScreenCompleted;
  {
    EventsQueue early;
    EXPECT_EQ(splash.size(), 1u);
  }
  EXPECT_TRUE(splash.empty()) << "a queue destroyed before the splash leaves no handler behind";
  CoreEvents::SendOnSplashScreenCompleted(true);

  auto queue = std::make_unique<EventsQueue>();
  EXPECT_FALSE(queue->isActive());
  CoreEvents::SendOnSplashScreenCompleted(false);  // the flag does not matter
  EXPECT_TRUE(queue->isActive());
  EXPECT_TRUE(splash.empty());
  queue.reset();
  CoreEvents::SendOnSplashScreenCompleted(true);
}

}  // namespace
