#pragma once
// The routine scheduler: the only place that resumes coroutine frames.
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <vector>

#include "engine/Routine.h"

namespace Engine {
class Component;
}

namespace Engine::detail {

struct Core;

class Scheduler {
 public:
  explicit Scheduler(Core& core) : core_(core) {}
  ~Scheduler();

  RoutineHandle Start(Component* host, Routine routine);
  void Stop(uint64_t id);
  void StopHost(Component* host);
  bool Running(uint64_t id) const;

  void ResumeFrame();       // next frame, seconds, predicates, flags, operations
  void ResumePhysicsStep();
  void ResumeEndOfFrame();
  void Compact();  // safe point
  void StopAll();  // teardown
  size_t liveCount() const { return live_; }

 private:
  enum class State : uint8_t { Suspended, Running, Done };
  enum class End : uint8_t { Completed, Failed, Stopped };
  enum class Pass : uint8_t { Frame, PhysicsStep, EndOfFrame };

  // The wait's kind and times are copied here; what it owns (a predicate, a flag) stays in the
  // promise until the routine next awaits, so a resume moves no wait.
  struct Entry {
    uint64_t id = 0;
    Component* host = nullptr;
    Routine::Handle frame;
    State state = State::Suspended;
    bool stopRequested = false;
    uint8_t listed = 0;  // the passes whose list (or incoming list) holds it
    Wait::Kind kind = Wait::Kind::None;
    int setFrame = 0;
    uint64_t setPass = 0;
    double target = 0;      // seconds: the time it is due
    uint64_t awaited = 0;   // routine or operation id
    uint64_t parent = 0;  // the routine that awaits this one as its nested routine
    uint64_t nested = 0;
    std::vector<uint64_t> waiters;  // routines awaiting this one by handle
  };
  // The routines whose wait a pass resumes, in start order; those that began waiting since the
  // pass last ran join at its start.
  struct PassList {
    std::vector<Entry*> entries;
    std::vector<Entry*> incoming;
  };
  static constexpr int PASS_COUNT = 3;

  Entry* Find(uint64_t id) const;
  Entry* Register(Component* host, Routine::Handle frame, uint64_t parent);
  void Run(Entry* first);
  Entry* Resume(Entry* entry);
  Entry* Finish(Entry* entry, End end, std::exception_ptr error);
  void StopOne(Entry* entry);
  void RunPass(Pass pass);
  bool Due(Entry* entry, Pass pass, std::exception_ptr& error);
  void DrainReady();
  void List(Entry* entry);

  Core& core_;
  std::deque<Entry> store_;      // every entry, reused once compacted away; addresses never move
  std::vector<Entry*> free_;
  std::vector<Entry*> order_;    // start order, so sorted by id; ended entries stay until Compact
  PassList passes_[PASS_COUNT];  // indexed by Pass
  std::deque<uint64_t> ready_;  // woken by an ending outside a resume, resumed at the next chance
  uint64_t pass_ = 0;
  int depth_ = 0;
  size_t live_ = 0;
  size_t ended_ = 0;
};

}  // namespace Engine::detail
