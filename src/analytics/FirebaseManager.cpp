#include "analytics/FirebaseManager.h"

#include <string>

#include "engine/CrashReporter.h"
#include "engine/Statics.h"

namespace ZQCore::Firebase {

FirebaseManager::FirebaseManager() {
  Engine::Statics::RegisterReset(&s_initialised, [] { s_initialised = false; });
  s_initialised = true;
}

void FirebaseManager::LogMessage(std::string_view message) {
  if (s_initialised) Engine::CrashReporter::Log(std::string(message));
}

void FirebaseManager::LogException(const std::exception& exception) {
  if (s_initialised) Engine::CrashReporter::RecordException(exception.what());
}

}  // namespace ZQCore::Firebase
