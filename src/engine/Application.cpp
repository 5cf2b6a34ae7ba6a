/*
 * Keeps the app and device facts in one function-local object and serves them through static
 * getters and setters. Getters read it through State(), while setters go through Changed(), which
 * first registers a reset with Statics, so altered facts return to their defaults when that reset
 * runs. Network reachability sits beside the object in an atomic, because another thread reads it.
 * Storage space may be measured on demand: a value that was set wins, otherwise the file system is
 * asked on each call.
 */
#include "engine/Application.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <system_error>

#include "engine/Statics.h"

namespace Engine {
namespace {

// Empty when neither the variable nor HOME names an absolute folder (a relative one is ignored, as
// the XDG rules say): the caller decides then, rather than a folder appearing in whatever the
// working directory is.
std::string XdgFolder(const char* variable, const char* fallbackUnderHome) {
  // An unset variable gives null, hence the pointer test before the first character is looked at.
  // XDG_DATA_HOME=/data gives /data/swervix; an empty or relative value falls through to HOME,
  // where /home/u gives /home/u/.local/share/swervix.
  if (const char* value = std::getenv(variable); value && value[0] == '/') return std::string(value) + "/swervix";
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
    return std::string(home) + "/" + fallbackUnderHome + "/swervix";
  }
  return {};
}

// The member initializers are the defaults. They run again for each new Facts, so a reset reads
// the environment variables afresh instead of bringing back the folders found at start.
struct Facts {
  std::string persistentDataPath = XdgFolder("XDG_DATA_HOME", ".local/share");
  std::string temporaryCachePath = XdgFolder("XDG_CACHE_HOME", ".cache");
#ifdef SWERVIX_ASSETS_DIR
  std::string assetsPath = SWERVIX_ASSETS_DIR;
#else
  std::string assetsPath = "assets";
#endif
#ifdef SWERVIX_GENERATED_ASSETS_DIR
  std::string generatedAssetsPath = SWERVIX_GENERATED_ASSETS_DIR;
#else
  std::string generatedAssetsPath;
#endif
  std::string version = Application::DEFAULT_VERSION;
  std::string platform = "Android";
  SystemLanguage systemLanguage = SystemLanguage::English;
  int screenWidth = 1080;
  int screenHeight = 1920;
  float dpi = 420.0f;
  SafeArea safeArea{0, 0, 1080, 1920};
  ScreenOrientation orientation = ScreenOrientation::Portrait;
  int screenRefreshRate = 60;
  int targetFrameRate = -1;
  bool runInBackground = false;
  int vSyncCount = 1;
  std::vector<std::string> openedUrls;
  bool quitRequested = false;
  std::string deviceId = Application::NO_DEVICE_ID;
  std::string deviceModel = "Swervix Device";
  std::string operatingSystem = "Android OS 13 / API-33";
  std::string processorType = "ARM64 FP ASIMD AES";
  int systemMemorySize = 4096;
  std::optional<StorageSpace> storageSpace;
  std::map<std::string, bool> permissions;
  std::vector<std::string> requestedPermissions;
};

// Outside Facts because an atomic cannot be copy- or move-assigned, which the reset's State() =
// Facts{} needs. It also lets the worker's read avoid State() altogether.
std::atomic<NetworkReachability> g_reachability{NetworkReachability::NotReachable};

Facts& State() {
  static Facts facts;
  return facts;
}

// Any change registers the reset that restores every fact.
Facts& Changed() {
  // Registered before the reference is handed out, so the reset is in place before the caller
  // writes. The lambda assigns into the same object, so references returned earlier by
  // openedUrls() and requestedPermissions() still name live vectors, then without entries.
  Statics::RegisterReset(&State(), [] {
    State() = Facts{};
    g_reachability = NetworkReachability::NotReachable;
  });
  return State();
}

}  // namespace

std::string Application::persistentDataPath() { return State().persistentDataPath; }
void Application::SetPersistentDataPath(std::string path) { Changed().persistentDataPath = std::move(path); }
std::string Application::temporaryCachePath() { return State().temporaryCachePath; }
void Application::SetTemporaryCachePath(std::string path) { Changed().temporaryCachePath = std::move(path); }
std::string Application::assetsPath() { return State().assetsPath; }
void Application::SetAssetsPath(std::string path) { Changed().assetsPath = std::move(path); }
std::string Application::generatedAssetsPath() { return State().generatedAssetsPath; }
void Application::SetGeneratedAssetsPath(std::string path) { Changed().generatedAssetsPath = std::move(path); }

std::string Application::version() { return State().version; }
void Application::SetVersion(std::string version) { Changed().version = std::move(version); }
std::string Application::platform() { return State().platform; }
void Application::SetPlatform(std::string platform) { Changed().platform = std::move(platform); }

NetworkReachability Application::internetReachability() { return g_reachability.load(); }
void Application::SetInternetReachability(NetworkReachability reachability) {
  // Called only to register the reset; the fact itself is stored in the atomic.
  Changed();
  g_reachability = reachability;
}

SystemLanguage Application::systemLanguage() { return State().systemLanguage; }
void Application::SetSystemLanguage(SystemLanguage language) { Changed().systemLanguage = language; }

int Application::screenWidth() { return State().screenWidth; }
int Application::screenHeight() { return State().screenHeight; }
void Application::SetScreenSize(int width, int height) {
  auto& facts = Changed();
  facts.screenWidth = width;
  facts.screenHeight = height;
}
float Application::dpi() { return State().dpi; }
void Application::SetDpi(float dpi) { Changed().dpi = dpi; }
SafeArea Application::safeArea() { return State().safeArea; }
void Application::SetSafeArea(SafeArea area) { Changed().safeArea = area; }
ScreenOrientation Application::screenOrientation() { return State().orientation; }
void Application::SetScreenOrientation(ScreenOrientation orientation) { Changed().orientation = orientation; }

int Application::screenRefreshRate() { return State().screenRefreshRate; }
void Application::SetScreenRefreshRate(int hertz) { Changed().screenRefreshRate = hertz; }

int Application::targetFrameRate() { return State().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { Changed().targetFrameRate = fps; }
bool Application::runInBackground() { return State().runInBackground; }
void Application::SetRunInBackground(bool run) { Changed().runInBackground = run; }
int Application::vSyncCount() { return State().vSyncCount; }
void Application::SetVSyncCount(int count) { Changed().vSyncCount = count; }

void Application::OpenURL(const std::string& url) { Changed().openedUrls.push_back(url); }
// This is the live list, not a copy: a later OpenURL may move its elements, so don't hold
// iterators or element references across calls.
const std::vector<std::string>& Application::openedUrls() { return State().openedUrls; }

void Application::Quit() { Changed().quitRequested = true; }
bool Application::quitRequested() { return State().quitRequested; }

std::string Application::deviceUniqueIdentifier() { return State().deviceId; }
void Application::SetDeviceUniqueIdentifier(std::string id) {
  Changed().deviceId = id.empty() ? NO_DEVICE_ID : std::move(id);
}

std::string Application::deviceModel() { return State().deviceModel; }
void Application::SetDeviceModel(std::string model) { Changed().deviceModel = std::move(model); }
std::string Application::operatingSystem() { return State().operatingSystem; }
void Application::SetOperatingSystem(std::string text) { Changed().operatingSystem = std::move(text); }
std::string Application::processorType() { return State().processorType; }
void Application::SetProcessorType(std::string type) { Changed().processorType = std::move(type); }
int Application::systemMemorySize() { return State().systemMemorySize; }
void Application::SetSystemMemorySize(int megabytes) { Changed().systemMemorySize = megabytes; }

namespace {

// Whole megabytes, rounded down and capped at the largest int: 5000000 bytes give 4. The cap is
// tested before the cast, since a larger count would not fit; the all-ones value std::filesystem
// uses for an unknown size ends at the cap too.
int Megabytes(std::uintmax_t bytes) {
  const std::uintmax_t megabytes = bytes / (1024 * 1024);
  return megabytes > static_cast<std::uintmax_t>(std::numeric_limits<int>::max())
             ? std::numeric_limits<int>::max()
             : static_cast<int>(megabytes);
}

}  // namespace

StorageSpace Application::storageSpace() {
  if (State().storageSpace) return *State().storageSpace;
  const std::string folder = State().persistentDataPath;
  if (folder.empty()) return {};
  std::error_code error;
  // The folder may not exist yet: its nearest existing parent lies on the same storage.
  std::filesystem::path probe = folder;
  // With only /home/u present, /home/u/.local/share/swervix is shortened three times before the
  // loop stops. The root is its own parent, so the comparison with the parent keeps the loop from
  // spinning there; a bare relative name has no parent and stops at once.
  while (!probe.empty() && !std::filesystem::exists(probe, error) && probe.has_parent_path() &&
         probe.parent_path() != probe) {
    probe = probe.parent_path();
  }
  const std::filesystem::space_info info = std::filesystem::space(probe, error);
  if (error) return {};
  // available leaves out blocks reserved for privileged users while free counts them, so the free
  // and used figures need not add up to the total: capacity 100 MB, free 20 and available 15 give
  // 15, 100 and 80.
  return {Megabytes(info.available), Megabytes(info.capacity), Megabytes(info.capacity - info.free)};
}

void Application::SetStorageSpace(std::optional<StorageSpace> space) { Changed().storageSpace = space; }

bool Application::HasPermission(const std::string& name) {
  const auto& permissions = State().permissions;
  auto it = permissions.find(name);
  // A name that was never set reads as not granted, the same as one set to false.
  return it != permissions.end() && it->second;
}
void Application::SetPermission(const std::string& name, bool granted) { Changed().permissions[name] = granted; }
// Only the request list grows; HasPermission answers as before until SetPermission is called.
// Repeated requests stay separate entries.
void Application::RequestPermission(const std::string& name) { Changed().requestedPermissions.push_back(name); }
const std::vector<std::string>& Application::requestedPermissions() { return State().requestedPermissions; }

}  // namespace Engine
