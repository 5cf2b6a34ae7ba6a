#include "engine/Routine.h"

#include <algorithm>
#include <cstddef>
#include <mutex>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/detail/Core.h"
#include "engine/detail/Scheduler.h"

namespace Engine {
namespace {

// Never restarts: a handle kept from an earlier world reads as ended.
uint64_t g_lastRoutineId = 0;

constexpr double EPSILON = 1e-9;

std::string Describe(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown exception";
  }
}

// Under AddressSanitizer a frame on a free list is poisoned (bar the link that chains it), so a use
// after its routine ended is still reported.
#if defined(__SANITIZE_ADDRESS__)
#define SWERVIX_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define SWERVIX_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define SWERVIX_POISON(p, n) ((void)(p), (void)(n))
#define SWERVIX_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

// Frames up to a size are cut from large blocks one after the other; a freed one goes to the free
// list of its size and is reused by the next frame of that size. Blocks are kept for the run: frames
// come and go in the same few sizes, so the pool stays as large as the most routines alive at once.
class FramePool {
 public:
  static constexpr std::size_t kGrain = 64;  // one cache line: a small frame never straddles two
  static constexpr std::size_t kLargest = 1024;
  static constexpr std::size_t kBlock = 256 * 1024;

  void* Take(std::size_t size) {
    if (size > kLargest) return ::operator new(size);
    const std::size_t bytes = RoundUp(size);
    std::lock_guard lock(mutex_);
    if (Node* node = free_[bytes / kGrain]) {
      free_[bytes / kGrain] = node->next;
      SWERVIX_UNPOISON(node, bytes);
      return node;
    }
    if (static_cast<std::size_t>(end_ - next_) < bytes) {
      next_ = static_cast<std::byte*>(::operator new(kBlock, std::align_val_t{kGrain}));
      end_ = next_ + kBlock;
    }
    void* frame = next_;
    next_ += bytes;
    return frame;
  }

  void Give(void* frame, std::size_t size) noexcept {
    if (size > kLargest) {
      // Unsized: clang leaves sized deallocation off by default.
      ::operator delete(frame);
      return;
    }
    const std::size_t bytes = RoundUp(size);
    std::lock_guard lock(mutex_);
    free_[bytes / kGrain] = new (frame) Node{free_[bytes / kGrain]};
    SWERVIX_POISON(static_cast<std::byte*>(frame) + sizeof(Node), bytes - sizeof(Node));
  }

 private:
  struct Node {
    Node* next;
  };
  static constexpr std::size_t RoundUp(std::size_t size) { return (size + kGrain - 1) / kGrain * kGrain; }

  std::mutex mutex_;
  Node* free_[kLargest / kGrain + 1] = {};
  std::byte* next_ = nullptr;
  std::byte* end_ = nullptr;
};

FramePool& Frames() {
  static auto* pool = new FramePool();  // leaked: frames may end during static destruction
  return *pool;
}

}  // namespace

void* RoutinePromise::operator new(std::size_t size) { return Frames().Take(size); }

void RoutinePromise::operator delete(void* frame, std::size_t size) noexcept { Frames().Give(frame, size); }

detail::RoutineAwait RoutinePromise::await_transform(RoutineHandle handle) {
  if (handle.id == id) {
    Log::Error("a routine cannot wait for itself");
    return detail::RoutineAwait(this, true);
  }
  if (!detail::RoutineRunning(handle.id)) return detail::RoutineAwait(this, true);
  pending = Wait(Wait::Kind::Routine);
  pending.target_ = handle.id;
  return detail::RoutineAwait(this, false);
}

detail::RoutineAwait RoutinePromise::await_transform(AsyncOperation operation) {
  if (operation.isDone()) return detail::RoutineAwait(this, true);
  pending = Wait(Wait::Kind::Operation);
  pending.target_ = operation.id();
  return detail::RoutineAwait(this, false);
}

namespace detail {

bool RoutineRunning(uint64_t id) {
  auto* core = CurrentCore();
  return id && core && core->routines.Running(id);
}

Scheduler::~Scheduler() = default;

namespace {

// The pass that resumes a wait of this kind; -1 for those another routine's ending resumes.
constexpr int PassOf(Wait::Kind kind) {
  switch (kind) {
    case Wait::Kind::PhysicsStep: return 1;
    case Wait::Kind::EndOfFrame: return 2;
    case Wait::Kind::Routine:
    case Wait::Kind::Nested:
    case Wait::Kind::None: return -1;
    default: return 0;
  }
}

}  // namespace

Scheduler::Entry* Scheduler::Find(uint64_t id) const {
  auto it = std::lower_bound(order_.begin(), order_.end(), id, [](const Entry* e, uint64_t key) { return e->id < key; });
  return it != order_.end() && (*it)->id == id ? *it : nullptr;
}

bool Scheduler::Running(uint64_t id) const {
  const Entry* entry = Find(id);
  return entry && entry->state != State::Done;
}

Scheduler::Entry* Scheduler::Register(Component* host, Routine::Handle frame, uint64_t parent) {
  Entry* entry;
  if (free_.empty()) {
    entry = &store_.emplace_back();
  } else {
    entry = free_.back();
    free_.pop_back();
    *entry = Entry();
  }
  entry->id = ++g_lastRoutineId;
  entry->host = host;
  entry->frame = frame;
  entry->parent = parent;
  frame.promise().id = entry->id;
  host->routines_.push_back(entry->id);
  order_.push_back(entry);
  ++live_;
  return entry;
}

RoutineHandle Scheduler::Start(Component* host, Routine routine) {
  Entry* entry = Register(host, routine.Release(), 0);
  const RoutineHandle handle{entry->id};
  Run(entry);
  return handle;
}

// The one resume site. Hand-overs that happen at once (a nested routine starting, a routine ending
// and its parent going on) loop here instead of recursing, so chains of any length use no stack.
void Scheduler::Run(Entry* first) {
  ++depth_;
  Entry* current = first;
  while (current) {
    current = Resume(current);
    if (!current && depth_ == 1) {
      while (!ready_.empty() && !current) {
        Entry* candidate = Find(ready_.front());
        ready_.pop_front();
        if (candidate && candidate->state == State::Suspended && !candidate->stopRequested) current = candidate;
      }
    }
  }
  --depth_;
}

void Scheduler::List(Entry* entry) {
  const int pass = PassOf(entry->kind);
  if (pass < 0) return;
  const auto bit = static_cast<uint8_t>(1u << pass);
  if (entry->listed & bit) return;  // still in that list, in its place
  entry->listed |= bit;
  passes_[pass].incoming.push_back(entry);
}

Scheduler::Entry* Scheduler::Resume(Entry* entry) {
  RoutinePromise& promise = entry->frame.promise();
  entry->state = State::Running;
  ++core_.dispatchDepth;
  entry->frame.resume();
  --core_.dispatchDepth;
  entry->state = State::Suspended;

  if (entry->frame.done()) {
    std::exception_ptr error = std::exchange(promise.error, nullptr);
    return Finish(entry, error ? End::Failed : End::Completed, error);
  }
  if (entry->stopRequested) return Finish(entry, End::Stopped, nullptr);

  Wait& wait = promise.pending;
  entry->kind = std::exchange(wait.kind_, Wait::Kind::None);
  entry->awaited = wait.target_;
  entry->setFrame = core_.clock.frame;
  entry->setPass = pass_;
  switch (entry->kind) {
    case Wait::Kind::Nested: {
      Entry* nested = Register(entry->host, std::exchange(promise.nested, {}), entry->id);
      entry->nested = nested->id;
      return nested;
    }
    case Wait::Kind::Routine: {
      Entry* target = Find(entry->awaited);
      if (!target || target->state == State::Done) return entry;
      target->waiters.push_back(entry->id);
      return nullptr;
    }
    case Wait::Kind::ScaledSeconds: entry->target = core_.clock.time + wait.seconds_; break;
    case Wait::Kind::RealSeconds: entry->target = core_.clock.Realtime() + wait.seconds_; break;
    case Wait::Kind::None:
      Log::Error("a routine on " + entry->host->typeName() + " awaited nothing; it goes on next frame");
      entry->kind = Wait::Kind::NextFrame;
      break;
    default: break;
  }
  List(entry);
  return nullptr;
}

// Ends a routine that is not running: frees its frame, wakes whoever waits for it. Returns the parent
// to resume at once when called from a resume.
Scheduler::Entry* Scheduler::Finish(Entry* entry, End end, std::exception_ptr error) {
  entry->state = State::Done;
  --live_;
  ++ended_;
  Routine::Handle frame = std::exchange(entry->frame, {});
  auto& hosted = entry->host->routines_;  // the newest ends first in a nested chain
  if (auto it = std::find(hosted.rbegin(), hosted.rend(), entry->id); it != hosted.rend()) hosted.erase(std::next(it).base());

  std::vector<uint64_t> waiters = std::move(entry->waiters);
  std::sort(waiters.begin(), waiters.end());  // start order
  for (uint64_t waiter : waiters) ready_.push_back(waiter);

  // Local destructors may call back into the engine; this entry already reads as ended.
  if (frame) frame.destroy();

  Entry* parent = entry->parent ? Find(entry->parent) : nullptr;
  if (parent && (parent->state != State::Suspended || parent->nested != entry->id)) parent = nullptr;
  if (parent) {
    parent->nested = 0;
    if (end == End::Failed) parent->frame.promise().nestedError = error;
    if (end == End::Stopped) {
      // Stopped on its own: the parent goes on at the next chance instead of hanging.
      if (!parent->stopRequested) ready_.push_back(parent->id);
      return nullptr;
    }
    return parent;
  }
  if (end == End::Failed) {
    Log::Error("routine on " + entry->host->typeName() + " ('" + entry->host->name() + "') failed: " + Describe(error));
  }
  return nullptr;
}

void Scheduler::StopOne(Entry* entry) {
  if (entry->state == State::Done) return;
  if (entry->state == State::Running) {
    entry->stopRequested = true;  // freed when it next suspends
    return;
  }
  Finish(entry, End::Stopped, nullptr);
}

void Scheduler::Stop(uint64_t id) {
  Entry* entry = Find(id);
  if (!entry || entry->state == State::Done) return;
  // A nested chain stops from the innermost routine out.
  std::vector<Entry*> chain;
  for (Entry* e = entry; e; e = e->nested ? Find(e->nested) : nullptr) chain.push_back(e);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) StopOne(*it);
}

void Scheduler::StopHost(Component* host) {
  if (host->routines_.empty()) return;
  std::vector<uint64_t> ids = host->routines_;
  for (uint64_t id : ids) Stop(id);
}

void Scheduler::DrainReady() {
  if (depth_ != 0) return;
  while (!ready_.empty()) {
    Entry* entry = Find(ready_.front());
    ready_.pop_front();
    if (entry && entry->state == State::Suspended && !entry->stopRequested) Run(entry);
  }
}

bool Scheduler::Due(Entry* entry, Pass pass, std::exception_ptr& error) {
  switch (pass) {
    case Pass::PhysicsStep: return entry->kind == Wait::Kind::PhysicsStep && entry->setPass < pass_;
    case Pass::EndOfFrame: return entry->kind == Wait::Kind::EndOfFrame && entry->setPass < pass_;
    case Pass::Frame: break;
  }
  if (entry->setFrame >= core_.clock.frame) return false;
  switch (entry->kind) {
    case Wait::Kind::NextFrame: return true;
    case Wait::Kind::ScaledSeconds: return core_.clock.time + EPSILON >= entry->target;
    case Wait::Kind::RealSeconds: return core_.clock.Realtime() + EPSILON >= entry->target;
    case Wait::Kind::WhileSet: {
      const auto& flag = entry->frame.promise().pending.flag_;
      return !flag || !flag->load(std::memory_order_acquire);
    }
    case Wait::Kind::Operation: return core_.OperationDone(entry->awaited);
    case Wait::Kind::Until:
    case Wait::Kind::While: {
      const auto& predicate = entry->frame.promise().pending.predicate_;
      bool result = false;
      ++core_.dispatchDepth;
      try {
        result = predicate && predicate();
      } catch (...) {
        error = std::current_exception();
      }
      --core_.dispatchDepth;
      return entry->kind == Wait::Kind::Until ? result : !result;
    }
    default: return false;
  }
}

void Scheduler::RunPass(Pass pass) {
  ++pass_;
  DrainReady();
  const int index = static_cast<int>(pass);
  const auto bit = static_cast<uint8_t>(1u << index);
  PassList& list = passes_[index];
  std::vector<Entry*>& entries = list.entries;
  if (!list.incoming.empty()) {
    auto byId = [](const Entry* a, const Entry* b) { return a->id < b->id; };
    std::sort(list.incoming.begin(), list.incoming.end(), byId);
    if (entries.empty() || entries.back()->id < list.incoming.front()->id) {
      entries.insert(entries.end(), list.incoming.begin(), list.incoming.end());
    } else {
      const auto middle = static_cast<std::ptrdiff_t>(entries.size());
      entries.insert(entries.end(), list.incoming.begin(), list.incoming.end());
      std::inplace_merge(entries.begin(), entries.begin() + middle, entries.end(), byId);
    }
    list.incoming.clear();
  }
  // Entries waiting for something else now leave the list; a wait begun during this pass joins the
  // incoming list and is not due before the next one.
  size_t kept = 0;
  const size_t count = entries.size();
  for (size_t i = 0; i < count; ++i) {
    Entry* entry = entries[i];
    if (entry->state == State::Done || PassOf(entry->kind) != index) {
      entry->listed &= static_cast<uint8_t>(~bit);
      continue;
    }
    entries[kept++] = entry;
    if (entry->state != State::Suspended || entry->stopRequested) continue;
    std::exception_ptr error;
    const bool due = Due(entry, pass, error);
    if (error) {
      if (entry->state == State::Suspended) {
        if (Entry* parent = Finish(entry, End::Failed, error)) Run(parent);
      }
      continue;
    }
    // The predicate may have stopped it.
    if (due && entry->state == State::Suspended && !entry->stopRequested) Run(entry);
  }
  entries.resize(kept);
  DrainReady();
}

void Scheduler::ResumeFrame() { RunPass(Pass::Frame); }
void Scheduler::ResumePhysicsStep() { RunPass(Pass::PhysicsStep); }
void Scheduler::ResumeEndOfFrame() { RunPass(Pass::EndOfFrame); }

void Scheduler::Compact() {
  if (ended_ == 0) return;
  auto done = [](const Entry* e) { return e->state == State::Done; };
  for (PassList& list : passes_) {
    std::erase_if(list.entries, done);
    std::erase_if(list.incoming, done);
  }
  for (Entry* e : order_) {
    if (done(e)) {
      e->waiters = {};
      free_.push_back(e);
    }
  }
  std::erase_if(order_, done);
  ended_ = 0;
}

void Scheduler::StopAll() {
  for (size_t i = 0; i < order_.size(); ++i) {
    if (order_[i]->state != State::Done) Stop(order_[i]->id);
  }
  ready_.clear();
  Compact();
}

}  // namespace detail
}  // namespace Engine
