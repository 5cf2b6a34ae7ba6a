/*
 * Passes on the engine's storage figures, and works out available memory from a new read of the
 * meminfo file at each call.
 */
#include "core/lowend/MemoryInfoUtils.h"

#include "core/lowend/MemInfo.h"
#include "engine/Application.h"

namespace ZQCore::Utils {

int MemoryInfoUtils::GetAvailableDiskSpace() { return Engine::Application::storageSpace().freeMB; }
int MemoryInfoUtils::GetTotalDiskSpace() { return Engine::Application::storageSpace().totalMB; }
int MemoryInfoUtils::GetOccupiedDiskSpace() { return Engine::Application::storageSpace().usedMB; }

int MemoryInfoUtils::GetAvailableRAMSpace() {
  if (!meminfo::getMemInfo()) return 0;
  // Cached memory is counted as available: 300 free and 900 cached give 1200.
  return meminfo::minf().memfree + meminfo::minf().memcache;
}

}  // namespace ZQCore::Utils
