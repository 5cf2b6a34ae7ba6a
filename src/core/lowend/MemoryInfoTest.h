#pragma once
// Measures free disk space and free memory at each pause while the remote settings switch the
// low-end device tests on. Main thread.
namespace ZQCore::LowEndDeviceTests {

class MemoryInfoTest {
 public:
  // Listens for settings updates.
  MemoryInfoTest();
  ~MemoryInfoTest();
  MemoryInfoTest(const MemoryInfoTest&) = delete;
  MemoryInfoTest& operator=(const MemoryInfoTest&) = delete;

  void HandleGameSettingsUpdated();
  // When switched on: the disk space, then the memory.
  void PerformMemoryInfoTests();
  void DoOnApplicationPause(bool pause);
  // MB; 0 until measured.
  int GetAvailableDiskSpaceInMB() const { return m_availableDiskSpaceInMB; }
  int GetAvailableRAMSpaceInMB() const { return m_availableRAMSpaceInMB; }

 private:
  void CalculateAvailableSpaceOnDisk();
  void CalculateAvailableRAMSpace();

  int m_availableDiskSpaceInMB = 0;
  int m_availableRAMSpaceInMB = 0;
  bool m_isLowEndDeviceSupportTestEnabled = false;
};

}  // namespace ZQCore::LowEndDeviceTests
