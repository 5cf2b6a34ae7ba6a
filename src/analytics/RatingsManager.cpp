/*
 * Decides whether the rating prompt may appear and then starts the platform review or the popup
 * whose template path the delegate supplies. The checks run first and return without writing
 * anything, so a later call can still succeed. Past them, the shown flag is written and saved at
 * once, without waiting for the review coroutine to finish.
 */
#include "analytics/RatingsManager.h"

#include <memory>

#include "analytics/RatePopUp.h"
#include "core/services/IUseStatsManager.h"
#include "core/ui/PopUpBase.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/CoroutineHelper.h"
#include "engine/PlayerPrefs.h"
#include "engine/ReviewSdk.h"
#include "settings/GameSettings.h"

namespace ZQRating {

void RatingsManager::TryShowRatingsPopUp() {
  if (Engine::PlayerPrefs::GetInt(RATING_SHOWN, 0) != 0) return;
  const auto settings = ZQCore::Umbrella::GameSettings().GetGameSettings();
  if (!settings || !settings->ratingsSettings || !settings->ratingsSettings->enabled) return;
  ZQCore::Services::IUseStatsManager* stats = ZQCore::Umbrella::Core().GetUseStats();
  if (!stats || stats->GetHasBeenUpdated()) return;
  // With showAfterXGames at 5, a total of 4 plays returns here and 5 goes on.
  if (stats->GetTotalNumberOfPlays() < settings->ratingsSettings->showAfterXGames) return;

  if (settings->ratingsSettings->native) {
    if (ZQCore::Utils::CoroutineHelper* runner = ZQCore::Utils::CoroutineHelper::Instance()) runner->Run(NativeReview());
  } else if (m_delegate) {
    const std::string path = m_delegate->GetRatingPrefabObject();
    if (!path.empty()) ZQCore::PopUpBase::ShowPopup<RatePopUp>(path, {});
  }
  // Offered once per install, whichever way it went.
  Engine::PlayerPrefs::SetInt(RATING_SHOWN, 1);
  Engine::PlayerPrefs::Save();
}

// Runs in two waits, request then launch. The shared pointers live in the coroutine frame, so the
// raw pointers polled by the wait conditions stay valid across each suspension.
Engine::Routine RatingsManager::NativeReview() {
  Engine::ReviewSdk::IClient* client = Engine::ReviewSdk::Client();
  if (!client) co_return;
  const std::shared_ptr<const Engine::ReviewSdk::Operation> request = client->RequestReviewFlow();
  const Engine::ReviewSdk::Operation* requested = request.get();
  const auto requestDone = [requested] { return requested->isDone(); };
  co_await Engine::WaitUntil(requestDone);
  if (!request->info()) co_return;  // errors end quietly
  // Fetched again because the pointer obtained before the wait may no longer be current.
  client = Engine::ReviewSdk::Client();
  if (!client) co_return;
  const std::shared_ptr<const Engine::ReviewSdk::Operation> flow = client->LaunchReviewFlow(*request->info());
  const Engine::ReviewSdk::Operation* launched = flow.get();
  const auto flowDone = [launched] { return launched->isDone(); };
  co_await Engine::WaitUntil(flowDone);
}

}  // namespace ZQRating
