/*
 * Delivers a text to the first live, active object with a given name by running the named
 * operation on its components. Each component's invoker is looked up and then run through the
 * world's Call. Every path that reaches no component logs a warning and returns 0.
 */
#include "engine/PlatformMessages.h"

#include <vector>

#include "engine/Log.h"
#include "engine/detail/Core.h"

namespace Engine::PlatformMessages {

int SendMessage(std::string_view objectName, std::string_view operation, const std::string& text) {
  const std::string what = "message '" + std::string(operation) + "' to '" + std::string(objectName) + "'";
  detail::Core* core = detail::CurrentCore();
  if (!core) {
    Log::Warning(what + " dropped: no world");
    return 0;
  }
  GameObject* target = nullptr;
  for (const auto& object : core->objects) {
    if (object && object->alive() && object->activeInHierarchy() && object->name() == objectName) {
      target = object.get();
      break;
    }
  }
  if (!target) {
    Log::Warning(what + " dropped: no such active object");
    return 0;
  }
  // Owned copy: a string_view need not be null-terminated, and Call takes a C string.
  const std::string hook(operation);
  const auto argument = NamedOperations::Argument::WithText(text);
  int reached = 0;
  // A receiver may destroy its neighbours: their memory lives until the end of the frame, so
  // checking each before its call is enough.
  for (Component* component : target->GetComponents<Component>()) {
    if (!component->alive()) continue;
    NamedOperations::Invoker invoke = NamedOperations::Find(*component, operation);
    if (!invoke) continue;
    // Counted before the call, so a receiver that throws still counts as reached.
    ++reached;
    core->Call(component, hook.c_str(), [&] { invoke(*component, argument); });
  }
  if (reached == 0) Log::Warning(what + " dropped: no component has that operation");
  return reached;
}

}  // namespace Engine::PlatformMessages
