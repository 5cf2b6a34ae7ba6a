#pragma once
// Reads the memory figures of the device from its meminfo text file, in MB. Main thread.
#include <string>

class meminfo {
 public:
  struct meminf {
    int memtotal = 0;
    int memfree = 0;
    int memavailable = 0;
    int swaptotal = 0;
    int swapfree = 0;
    int memcache = 0;
    int active = 0;
    int inactive = 0;
    int swapcached = 0;
    // Never filled on this platform.
    int memLoad = 0;
    int memused = 0;
    int memwired = 0;
  };

  static constexpr const char* DEFAULT_PATH = "/proc/meminfo";

  // The last figures read; zeros before the first read and after a failed one.
  static const meminf& minf();
  // Clears the figures and reads them again; false when the file does not exist.
  static bool getMemInfo();
  // Asks the platform runtime for a garbage collection.
  static void gc_Collect();

  // The file read; DEFAULT_PATH unless set (reset with the statics).
  static void SetPath(std::string path);
  static const std::string& path();
};
