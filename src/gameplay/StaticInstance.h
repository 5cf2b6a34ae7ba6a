#pragma once
// The static instance of a scene component that the game reaches directly: a handle, so a destroyed
// instance reads as none, with its reset registered before it first changes.
#include "engine/Ref.h"
#include "engine/Statics.h"

template <class T>
void SetStaticInstance(Engine::Ref<T>& slot, T* self) {
  Engine::Statics::RegisterReset(&slot, [&slot] { slot = nullptr; });
  slot = self;
}
