#pragma once
// The persistent key-value preference store. Values live in memory, loaded from the data folder on
// first use; only Save writes them to disk (atomically). Thread-safe: SDK workers read it too.
//
// A key holds one kind of value at a time; setting another kind replaces it, and reading it as a
// different kind answers the default.
#include <string>
#include <string_view>

namespace Engine {

class PlayerPrefs {
 public:
  // In Application::persistentDataPath().
  static constexpr const char* FILE_NAME = "prefs.dat";

  // Loads the store now (it loads on first use otherwise). False when its file is there but cannot be
  // read: the error names the file, which is left as it is; the store reads as empty and every save
  // is refused for the rest of the process, so the caller should stop.
  static bool Open();

  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetInt(std::string_view key, int value);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static void SetFloat(std::string_view key, float value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static void SetString(std::string_view key, std::string_view value);

  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Writes the store when it changed since the last successful save. On failure the error is logged,
  // the file on disk stays as it was, and the changes remain pending for the next save.
  static bool Save();
};

}  // namespace Engine
