#pragma once
// The start-up seam: the composition root (or a test) sets one creator per service interface before
// the first scene loads, and start-up builds each service through it. A service whose creator is not
// set is not created. A creator's arguments are those of its interface's CreatorSignature.
#include <functional>
#include <memory>
#include <utility>

#include "engine/Statics.h"

namespace ZQCore::Services {

// Plain services are made with no arguments and owned by the caller. An interface whose service is
// made from other things (or is a component) specialises this beside its declaration.
template <class I>
struct CreatorSignature {
  using type = std::unique_ptr<I>();
};

class Creators {
 public:
  Creators() = delete;

  template <class I>
  using Function = std::function<typename CreatorSignature<I>::type>;

  template <class I>
  static void Set(Function<I> creator) {
    Engine::Statics::RegisterReset(&Slot<I>::creator, [] { Slot<I>::creator = nullptr; });
    Slot<I>::creator = std::move(creator);
  }

  template <class I>
  static bool Has() {
    return static_cast<bool>(Slot<I>::creator);
  }

  // The new service, or the result type's null when no creator is set.
  template <class I, class... Args>
  static auto Create(Args&&... args) {
    using Result = typename Function<I>::result_type;
    if (!Slot<I>::creator) return Result{};
    return Slot<I>::creator(std::forward<Args>(args)...);
  }

 private:
  template <class I>
  struct Slot {
    static inline Function<I> creator;
  };
};

}  // namespace ZQCore::Services
