/*
 * Stores two readings, free disk space and free memory, taken through MemoryInfoUtils when the
 * application pauses. The settings handler controls the switch that PerformMemoryInfoTests checks,
 * so no reading is taken until an update has turned it on. Turning it off keeps the last readings.
 */
#include "core/lowend/MemoryInfoTest.h"

#include "core/lowend/MemoryInfoUtils.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/Umbrella.h"
#include "settings/AnalyticsSettingsRecords.h"
#include "settings/GameSettings.h"
#include "settings/GameSettingsEvents.h"

namespace ZQCore::LowEndDeviceTests {

using ZQGameSettings::GameSettings::GameSettingsEvents;

MemoryInfoTest::MemoryInfoTest() {
  GameSettingsEvents::GameSettingsUpdated.Add(this, [this] { HandleGameSettingsUpdated(); });
}

// The handler captures this object and must not outlive it.
MemoryInfoTest::~MemoryInfoTest() { GameSettingsEvents::GameSettingsUpdated.Remove(this); }

void MemoryInfoTest::HandleGameSettingsUpdated() {
  auto settings = Umbrella::GameSettings().GetGameSettings();
  // Without a settings document or promotion record the switch keeps its last value.
  if (!settings || !settings->xPromoSettings) return;
  m_isLowEndDeviceSupportTestEnabled = settings->xPromoSettings->enableLowEndDeviceSupportTest;
}

void MemoryInfoTest::PerformMemoryInfoTests() {
  if (!m_isLowEndDeviceSupportTestEnabled) return;
  CalculateAvailableSpaceOnDisk();
  CalculateAvailableRAMSpace();
}

void MemoryInfoTest::DoOnApplicationPause(bool pause) {
  if (pause) PerformMemoryInfoTests();
}

void MemoryInfoTest::CalculateAvailableSpaceOnDisk() {
  m_availableDiskSpaceInMB = Utils::MemoryInfoUtils::GetAvailableDiskSpace();
}

void MemoryInfoTest::CalculateAvailableRAMSpace() {
  m_availableRAMSpaceInMB = Utils::MemoryInfoUtils::GetAvailableRAMSpace();
}

}  // namespace ZQCore::LowEndDeviceTests
