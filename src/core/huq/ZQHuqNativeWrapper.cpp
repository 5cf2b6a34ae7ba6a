#include "core/huq/ZQHuqNativeWrapper.h"

#include <cctype>
#include <utility>

#include "engine/AndroidBridge.h"
#include "engine/Log.h"
#include "engine/Statics.h"

namespace ZQCore::Native::Huq {
namespace {

std::string& Key() {
  static std::string key;
  return key;
}

}  // namespace

bool ZQHuqAndroidNative::IsWellFormedApiKey(std::string_view key) {
  if (key.size() != 36) return false;
  for (size_t i = 0; i < key.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? key[i] != '-' : !std::isxdigit(static_cast<unsigned char>(key[i]))) return false;
  }
  return true;
}

void ZQHuqAndroidNative::SetApiKey(std::string key) {
  Engine::Statics::RegisterReset(&Key(), [] { Key().clear(); });
  Key() = std::move(key);
}

const std::string& ZQHuqAndroidNative::ApiKey() { return Key(); }

ZQHuqAndroidNative::ZQHuqAndroidNative() : huqAndroidLibrary(Engine::LocationSdk::NewRecorder()) {}

void ZQHuqAndroidNative::Initialize() {
  const std::string& key = ApiKey();
  if (!IsWellFormedApiKey(key)) {
    Engine::Log::Warning(key.empty() ? "Huq: no API key is configured; the location-data SDK is not started"
                                     : "Huq: the configured API key is malformed; the location-data SDK is not started");
    return;
  }
  huqAndroidLibrary->StartRecording(Engine::AndroidBridge::CurrentActivity(), key);
}

ZQHuqNativeWrapper::ZQHuqNativeWrapper() { Initialize(); }

void ZQHuqNativeWrapper::Initialize() {
  m_huqAndroidNative = std::make_unique<ZQHuqAndroidNative>();
  m_huqAndroidNative->Initialize();
}

}  // namespace ZQCore::Native::Huq
