/*
 * Times one download of a fixed test file and turns the time into a speed. The settings handler
 * sets the switch, a pause starts the Download routine, and the routine writes its figures into
 * the State that the getters read. Routine and object hold that State together, so a download can
 * finish after its BandwidthTest is gone. The recorded flag in it keeps two downloads from
 * overlapping.
 */
#include "core/lowend/BandwidthTest.h"

#include <cstdint>
#include <string>

#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/CoroutineHelper.h"
#include "core/webresources/ContentDelivery.h"
#include "engine/Http.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "settings/AnalyticsSettingsRecords.h"
#include "settings/GameSettings.h"
#include "settings/GameSettingsEvents.h"

namespace ZQCore::LowEndDeviceTests {

using ZQGameSettings::GameSettings::GameSettingsEvents;

struct BandwidthTest::State {
  float m_downloadTime = 0;
  float m_downloadSpeed = 0;
  bool m_isLowEndDeviceSupportTestEnabled = false;
  bool m_downloadRecorded = false;  // while a download runs, and for good after a failure
};

namespace {

// Both arguments are taken by value so that the routine's own frame keeps the state and the
// address alive across the wait.
Engine::Routine Download(std::shared_ptr<BandwidthTest::State> state, std::string url) {
  Engine::Http::Request request;
  request.url = std::move(url);
  // The clock starts before the request is sent, so connecting and waiting for the server count as
  // download time.
  const double started = Engine::Time::realtimeSinceStartupAsDouble();
  Engine::Http::Exchange exchange = Engine::Http::Send(std::move(request));
  co_await exchange;
  const double elapsed = Engine::Time::realtimeSinceStartupAsDouble() - started;
  const Engine::Http::Response& response = exchange.response();
  // A failure stays recorded, so no later pause measures again.
  if (response.outcome != Engine::Http::Outcome::Received || response.status >= 400) co_return;
  const auto milliseconds = static_cast<int64_t>(elapsed * 1000.0);
  // A zero time would make the speed infinite, which no JSON reader accepts.
  if (milliseconds > 0) {
    state->m_downloadTime = static_cast<float>(milliseconds) / 1000.0f;
    // A download of 500 ms gives 0.5 s and 128000 / 0.5 = 256000 bytes per second. A time under 1
    // ms leaves the earlier figures in place.
    state->m_downloadSpeed = static_cast<float>(BandwidthTest::FILE_SIZE) / state->m_downloadTime;
  }
  state->m_downloadRecorded = false;
}

}  // namespace

BandwidthTest::BandwidthTest() : m_state(std::make_shared<State>()) {
  GameSettingsEvents::GameSettingsUpdated.Add(this, [this] { HandleGameSettingsUpdated(); });
}

BandwidthTest::~BandwidthTest() { GameSettingsEvents::GameSettingsUpdated.Remove(this); }

void BandwidthTest::HandleGameSettingsUpdated() {
  auto settings = Umbrella::GameSettings().GetGameSettings();
  if (!settings || !settings->xPromoSettings) return;
  m_state->m_isLowEndDeviceSupportTestEnabled = settings->xPromoSettings->enableLowEndDeviceSupportTest;
}

void BandwidthTest::DoOnApplicationPause(bool paused) {
  if (!paused || !m_state->m_isLowEndDeviceSupportTestEnabled || m_state->m_downloadRecorded) return;
  const std::string& base = WebResources::ContentDelivery::BaseAddress();
  if (base.empty()) return;
  Utils::CoroutineHelper* runner = Utils::CoroutineHelper::Instance();
  if (!runner) return;
  // Set before the routine starts: were it set afterwards, a routine that ended inside Run would
  // have its cleared flag overwritten, and no later pause would measure.
  m_state->m_downloadRecorded = true;
  runner->Run(Download(m_state, base + DOWNLOAD_PATH));
}

float BandwidthTest::GetBandWidthTestDownloadSpeed() const { return m_state->m_downloadSpeed; }
float BandwidthTest::GetDownloadTime() const { return m_state->m_downloadTime; }

}  // namespace ZQCore::LowEndDeviceTests
