#include "core/utils/VendorID.h"

#include <charconv>
#include <optional>

#include "core/savedata/Buckets.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/Encryption.h"
#include "core/utils/TimeUtils.h"
#include "engine/Application.h"
#include "engine/Random.h"

namespace ZQCore::Utils {
namespace {

constexpr const char* kKey = SaveData::BucketDevice::VENDOR_ID;

// The facade's text read takes a default, and a stored value comes back whatever the default is, so
// two different defaults tell a stored value (even an empty one) from none.
std::optional<std::string> StoredId() {
  CoreAccess& core = Umbrella::Core();
  std::string first = core.GetString(kKey, "0");
  if (first != "0" || core.GetString(kKey, "1") != "1") return first;
  return std::nullopt;
}

std::string RandomSeedText() {
  std::string text = std::to_string(TimeUtils::GetEpochTimeMills());
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, Engine::Random::value());
  text.append(buffer, result.ptr);
  return text;
}

}  // namespace

std::string VendorID::get() {
  if (std::optional<std::string> stored = StoredId()) return std::move(*stored);
  const std::string device = Engine::Application::deviceUniqueIdentifier();
  const std::string id = device == Engine::Application::NO_DEVICE_ID
                             ? RANDOM_ID_PREFIX + Encryption::CalculateMD5Hash(RandomSeedText())
                             : Encryption::CalculateMD5Hash(device);
  Umbrella::Core().SetString(kKey, id);
  return id;
}

}  // namespace ZQCore::Utils
