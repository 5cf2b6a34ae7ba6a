#pragma once
// The platform side of the location-data SDK: a wrapper that starts the Android recorder as it is
// made. The API key is configuration: none is built in.
#include <memory>
#include <string>
#include <string_view>

#include "engine/LocationSdk.h"

namespace ZQCore::Native {

class IZQNativeWrapper {
 public:
  virtual ~IZQNativeWrapper() = default;
};

class IZQAndroidNative {
 public:
  virtual ~IZQAndroidNative() = default;
  virtual void Initialize() = 0;
};

}  // namespace ZQCore::Native

namespace ZQCore::Native::Huq {

class ZQHuqAndroidNative final : public IZQAndroidNative {
 public:
  // The key's form: 36 characters, hexadecimal groups of 8-4-4-4-12 joined by "-".
  static bool IsWellFormedApiKey(std::string_view key);
  // The key the SDK is started with; empty when none is configured. Reset with the statics.
  static void SetApiKey(std::string key);
  static const std::string& ApiKey();

  ZQHuqAndroidNative();

  // Starts recording for the current activity with the configured key. Without a well-formed key it
  // logs one line (never the key) and starts nothing. The SDK's failure reaches the caller.
  void Initialize() override;

 private:
  std::unique_ptr<Engine::LocationSdk::IRecorder> huqAndroidLibrary;
};

class ZQHuqNativeWrapper final : public IZQNativeWrapper {
 public:
  // Initialises at once.
  ZQHuqNativeWrapper();
  void Initialize();

 private:
  std::unique_ptr<IZQAndroidNative> m_huqAndroidNative;
};

}  // namespace ZQCore::Native::Huq
