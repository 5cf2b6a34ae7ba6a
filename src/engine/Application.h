#pragma once
// Application and device facts the game reads, as settable state (the app sets them from the
// machine, tests set them directly). Main thread unless noted.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

// The device's user-interface language.
enum class SystemLanguage {
  Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch, English, Estonian,
  Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic, Indonesian, Italian, Japanese, Korean,
  Latvian, Lithuanian, Norwegian, Polish, Portuguese, Romanian, Russian, SerboCroatian, Slovak, Slovenian, Spanish,
  Swedish, Thai, Turkish, Ukrainian, Vietnamese, ChineseSimplified, ChineseTraditional, Unknown,
};

enum class ScreenOrientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4, AutoRotation = 5 };

// In pixels from the screen's lower-left corner. Some devices report not-a-number values; they are
// kept as given, and readers decide what they mean.
struct SafeArea {
  float x = 0, y = 0, width = 0, height = 0;
};

// Space of the storage that holds the persistent data folder, in MB (1048576 bytes, rounded down).
struct StorageSpace {
  int freeMB = 0;   // available to the game
  int totalMB = 0;
  int usedMB = 0;   // total less what is free on the device
};

class Application {
 public:
  static constexpr const char* DEFAULT_VERSION = "1.4.4.1786";
  static constexpr const char* NO_DEVICE_ID = "n/a";

  // Default under the XDG data and cache folders (empty when neither the XDG variable nor HOME is
  // set); a test world points them at a temporary folder.
  static std::string persistentDataPath();
  static void SetPersistentDataPath(std::string path);
  static std::string temporaryCachePath();
  static void SetTemporaryCachePath(std::string path);
  // Where text assets are read from: the committed assets, then the assets the build generates from
  // them (empty: none). Resources searches them in that order.
  static std::string assetsPath();
  static void SetAssetsPath(std::string path);
  static std::string generatedAssetsPath();
  static void SetGeneratedAssetsPath(std::string path);

  static std::string version();
  static void SetVersion(std::string version);
  static std::string platform();  // "Android" by default: the platform the game was made for
  static void SetPlatform(std::string platform);

  // Thread-safe: the network-time worker reads it.
  static NetworkReachability internetReachability();
  static void SetInternetReachability(NetworkReachability reachability);

  // English unless set.
  static SystemLanguage systemLanguage();
  static void SetSystemLanguage(SystemLanguage language);

  static int screenWidth();
  static int screenHeight();
  static void SetScreenSize(int width, int height);
  static float dpi();
  static void SetDpi(float dpi);
  static SafeArea safeArea();
  static void SetSafeArea(SafeArea area);
  static ScreenOrientation screenOrientation();  // portrait by default
  static void SetScreenOrientation(ScreenOrientation orientation);

  // The screen's refresh rate in Hz; 60 unless set.
  static int screenRefreshRate();
  static void SetScreenRefreshRate(int hertz);

  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  // Whether the game keeps running while in the background; off by default.
  static bool runInBackground();
  static void SetRunInBackground(bool run);

  static int vSyncCount();
  static void SetVSyncCount(int count);

  // URLs are recorded, never opened.
  static void OpenURL(const std::string& url);
  static const std::vector<std::string>& openedUrls();

  static void Quit();
  static bool quitRequested();

  // The reserved value "n/a" when the device gives none.
  static std::string deviceUniqueIdentifier();
  static void SetDeviceUniqueIdentifier(std::string id);

  // What the device says it is; the app fills them from the machine.
  static std::string deviceModel();
  static void SetDeviceModel(std::string model);
  static std::string operatingSystem();
  static void SetOperatingSystem(std::string text);
  static std::string processorType();
  static void SetProcessorType(std::string type);
  static int systemMemorySize();  // MB
  static void SetSystemMemorySize(int megabytes);
  // Measured under the persistent data folder (zeros when it cannot be measured) unless set; none
  // goes back to measuring.
  static StorageSpace storageSpace();
  static void SetStorageSpace(std::optional<StorageSpace> space);

  // Platform permissions by name: a request is recorded; whether it is granted is set by the host.
  static bool HasPermission(const std::string& name);
  static void SetPermission(const std::string& name, bool granted);
  static void RequestPermission(const std::string& name);
  static const std::vector<std::string>& requestedPermissions();
};

}  // namespace Engine
