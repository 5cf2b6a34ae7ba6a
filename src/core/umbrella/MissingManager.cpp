/*
 * Logs an error naming the facade operation that ForwardPresent found without a manager.
 */
#include "core/umbrella/MissingManager.h"

#include <string>

#include "engine/Log.h"

namespace ZQCore::Detail {

void LogMissingManager(std::string_view operation) {
  Engine::Log::Error("Umbrella: " + std::string(operation) + " has no manager");
}

}  // namespace ZQCore::Detail
