#pragma once
// Measures the download speed of a fixed test file from the content-delivery host, once per pause
// while the remote settings switch the low-end device tests on. A failed download (no connection,
// or an HTTP error status) ends bandwidth testing for the run. Main thread.
#include <memory>

namespace ZQCore::LowEndDeviceTests {

class BandwidthTest {
 public:
  // Below the content-delivery base address.
  static constexpr const char* DOWNLOAD_PATH = "pellar-resources/creative-performance-check/test-file-125KB";
  static constexpr int FILE_SIZE = 128000;  // bytes

  // Listens for settings updates.
  BandwidthTest();
  ~BandwidthTest();
  BandwidthTest(const BandwidthTest&) = delete;
  BandwidthTest& operator=(const BandwidthTest&) = delete;

  // Follows the settings' switch; a missing document or record leaves it as it was.
  void HandleGameSettingsUpdated();
  // On a pause, when switched on and no download is recorded, starts one. Without a content-delivery
  // base address nothing is downloaded.
  void DoOnApplicationPause(bool paused);
  // Bytes per second; 0 until measured.
  float GetBandWidthTestDownloadSpeed() const;
  // Seconds; 0 until measured.
  float GetDownloadTime() const;

  struct State;

 private:
  // Shared with the running download, which may outlive this object.
  std::shared_ptr<State> m_state;
};

}  // namespace ZQCore::LowEndDeviceTests
