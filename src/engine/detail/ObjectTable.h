#pragma once
// The table behind Ref<T>: slot index + generation. Never reset: generations never restart, not even
// across worlds. Allocate/Release on the main thread; liveness reads on any thread.
#include <cstddef>

#include "engine/Object.h"

namespace Engine::detail::ObjectTable {

ObjectId Allocate(Object* object);
// Bumps the slot's generation at once, so every handle reads empty; the memory is the caller's.
void Release(ObjectId id);
size_t liveCount();

}  // namespace Engine::detail::ObjectTable
