#pragma once
// Messages from the platform side (plugins) to a named scene object, by the name of the receiving
// operation, with one text argument. A component type registers its receiving operations once
// (members taking one const std::string& or nothing); delivery runs them on the main thread.
#include <string>
#include <string_view>

#include "engine/NamedOperations.h"

namespace Engine::PlatformMessages {

template <class T>
void RegisterReceiver(std::string operation, void (T::*method)(const std::string&)) {
  NamedOperations::Register<T>(std::move(operation), method);
}
template <class T>
void RegisterReceiver(std::string operation, void (T::*method)()) {
  NamedOperations::Register<T>(std::move(operation), method);
}

// Runs `operation` on every component of the first active scene object named `objectName` (creation
// order) that has it; an exception is logged like a hook's. An unknown object or an operation no
// component has is a logged warning and nothing else. Returns the number of components reached.
// Main thread.
int SendMessage(std::string_view objectName, std::string_view operation, const std::string& text = {});

}  // namespace Engine::PlatformMessages
