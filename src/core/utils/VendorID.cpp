#include "core/utils/VendorID.h"

#include <optional>

#include "core/savedata/Buckets.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/Encryption.h"
#include "core/utils/TimeUtils.h"
#include "engine/Application.h"
#include "engine/Identifiers.h"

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

// From the identifier source, not the engine's generator: the track draws depend on that one's order.
std::string RandomSeedText() {
  return std::to_string(TimeUtils::GetEpochTimeMills()) + std::to_string(Engine::Identifiers::NextInt64());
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
