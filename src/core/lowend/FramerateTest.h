#pragma once
// Averages the frames per second over each game stage while the remote settings switch the low-end
// device tests on; the average is held to the screen's refresh rate. Main thread.
#include <memory>

namespace ZQCore::LowEndDeviceTests {

class FramerateTest {
 public:
  // Listens for settings updates and the stage events; reads the refresh rate once.
  FramerateTest();
  ~FramerateTest();
  FramerateTest(const FramerateTest&) = delete;
  FramerateTest& operator=(const FramerateTest&) = delete;

  void HandleGameSettingsUpdated();
  // Starts measuring; a measurement still running is stopped first.
  void HandleStageStartedEvent();
  // For a completed or failed stage: stops measuring and averages what was counted; with no frame
  // counted the average keeps its value.
  void HandleStageCompletedEvent();
  // Frames per second; 0 until measured.
  float GetAverageFPS() const;

  struct State;

 private:
  void StopMeasuring();

  std::shared_ptr<State> m_state;  // shared with the measuring routine
};

}  // namespace ZQCore::LowEndDeviceTests
