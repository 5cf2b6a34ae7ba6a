#pragma once
// Runs routines for plain objects, which have no component to host them. Reach it through
// CoroutineHelper::Instance(), which is null while the application quits.
#include "core/utils/MonoSingleton.h"
#include <utility>

#include "engine/Routine.h"

namespace ZQCore::Utils {

class CoroutineHelper final : public MonoSingleton<CoroutineHelper> {
 public:
  Engine::RoutineHandle Run(Engine::Routine routine) { return StartRoutine(std::move(routine)); }
  void Stop(Engine::RoutineHandle handle) { StopRoutine(handle); }

 protected:
  void Init() override {}
};

}  // namespace ZQCore::Utils
