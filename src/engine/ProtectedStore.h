#pragma once
// Credentials kept apart from the preference store. A device without a platform key store keeps them
// in a file only its user may read (mode 0600), in the data folder; every change is written at once,
// atomically, and the file it replaces is kept as the previous generation (a removal reaches both),
// read when the newest is missing or damaged. Loaded on first use. Thread-safe. Values are never
// logged.
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class ProtectedStore {
 public:
  // In Application::persistentDataPath().
  static constexpr const char* FILE_NAME = "credentials.dat";

  // As PlayerPrefs::Open: false when a file of the store is there but cannot be read.
  static bool Open();

  static std::optional<std::string> Get(std::string_view name);

  // Each answers whether the store on disk now holds the change; on failure the error is logged and
  // the change stays in memory, written again with the next change.
  static bool Set(std::string_view name, std::string_view value);
  static bool Delete(std::string_view name);
  static bool DeleteAll();
};

}  // namespace Engine
