/*
 * Samples the frame rate during a stage and keeps one average per measured stage. A stage start
 * clears the sums and runs the Measure routine, which adds to the shared State after each frame; a
 * stage end stops the routine and divides. The average from the last measured stage stays readable
 * while the next one is being counted.
 */
#include "core/lowend/FramerateTest.h"

#include <algorithm>
#include <utility>

#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/CoroutineHelper.h"
#include "engine/Application.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "settings/AnalyticsSettingsRecords.h"
#include "settings/GameSettings.h"
#include "settings/GameSettingsEvents.h"
#include "frontend/GameCoreEvents.h"

namespace ZQCore::LowEndDeviceTests {

using ZQGameSettings::GameSettings::GameSettingsEvents;

struct FramerateTest::State {
  int m_frameCount = 0;
  float m_fpsSum = 0;
  float m_averageFPS = 0;
  int m_screenRefreshRate = 0;
  bool m_isLowEndDeviceSupportTestEnabled = false;
  Engine::RoutineHandle m_measurement;
};

namespace {

// Has no end of its own: it counts until StopMeasuring stops it through the stored handle. Its
// share of the state keeps the sums valid while it runs.
Engine::Routine Measure(std::shared_ptr<FramerateTest::State> state) {
  while (true) {
    co_await Engine::EndOfFrame();
    // A frame of no time has no rate; 1/0 would put an infinity into the average.
    const float seconds = Engine::Time::unscaledDeltaTime();
    if (seconds <= 0) continue;
    // Sums the rate of each frame, so the result is the mean of the rates and not frames divided
    // by time. Frames of 10 ms and 40 ms give (100 + 25) / 2 = 62.5, where two frames in 50 ms
    // would be 40.
    state->m_fpsSum += 1.0f / seconds;
    ++state->m_frameCount;
  }
}

}  // namespace

FramerateTest::FramerateTest() : m_state(std::make_shared<State>()) {
  m_state->m_screenRefreshRate = Engine::Application::screenRefreshRate();
  GameSettingsEvents::GameSettingsUpdated.Add(this, [this] { HandleGameSettingsUpdated(); });
  ZQGameCore::GameCoreEvents::GameStageStarted.Add(this, [this] { HandleStageStartedEvent(); });
  ZQGameCore::GameCoreEvents::GameStageCompleted.Add(this, [this] { HandleStageCompletedEvent(); });
  ZQGameCore::GameCoreEvents::GameStageFailed.Add(this, [this] { HandleStageCompletedEvent(); });
}

// The handlers capture this object, so they must be removed before it goes.
FramerateTest::~FramerateTest() {
  GameSettingsEvents::GameSettingsUpdated.Remove(this);
  ZQGameCore::GameCoreEvents::GameStageStarted.Remove(this);
  ZQGameCore::GameCoreEvents::GameStageCompleted.Remove(this);
  ZQGameCore::GameCoreEvents::GameStageFailed.Remove(this);
  StopMeasuring();
}

void FramerateTest::HandleGameSettingsUpdated() {
  auto settings = Umbrella::GameSettings().GetGameSettings();
  if (!settings || !settings->xPromoSettings) return;
  m_state->m_isLowEndDeviceSupportTestEnabled = settings->xPromoSettings->enableLowEndDeviceSupportTest;
}

void FramerateTest::HandleStageStartedEvent() {
  if (!m_state->m_isLowEndDeviceSupportTestEnabled) return;
  // Left running, an earlier measurement would count for ever and could not be stopped.
  StopMeasuring();
  // Cleared only after the old routine has been stopped, so that none of its frames enter the new
  // sums. Without a runner the count stays 0 and the stage end leaves the average alone.
  m_state->m_fpsSum = 0;
  m_state->m_frameCount = 0;
  if (Utils::CoroutineHelper* runner = Utils::CoroutineHelper::Instance()) {
    m_state->m_measurement = runner->Run(Measure(m_state));
  }
}

void FramerateTest::HandleStageCompletedEvent() {
  if (!m_state->m_isLowEndDeviceSupportTestEnabled) return;
  StopMeasuring();
  if (m_state->m_frameCount < 1) return;
  const float average = m_state->m_fpsSum / static_cast<float>(m_state->m_frameCount);
  // On a 60 Hz screen an average of 62.5 is stored as 60. The inner max keeps the upper bound from
  // falling below 0, which std::clamp requires; a refresh rate of 0 or less gives an average of 0.
  m_state->m_averageFPS = std::clamp(average, 0.0f, static_cast<float>(std::max(m_state->m_screenRefreshRate, 0)));
}

float FramerateTest::GetAverageFPS() const { return m_state->m_averageFPS; }

void FramerateTest::StopMeasuring() {
  // The stored handle is emptied first, so a second call finds nothing to stop.
  const Engine::RoutineHandle measurement = std::exchange(m_state->m_measurement, {});
  if (!measurement || !measurement.running()) return;
  if (Utils::CoroutineHelper* runner = Utils::CoroutineHelper::Instance()) runner->Stop(measurement);
}

}  // namespace ZQCore::LowEndDeviceTests
