#pragma once
// Free, total and used space of the storage, and free memory, in MB. Main thread.
namespace ZQCore::Utils {

class MemoryInfoUtils {
 public:
  MemoryInfoUtils() = delete;

  static int GetAvailableDiskSpace();
  static int GetTotalDiskSpace();
  static int GetOccupiedDiskSpace();
  // Free plus cached memory after a successful read of the memory figures, else 0.
  static int GetAvailableRAMSpace();
};

}  // namespace ZQCore::Utils
