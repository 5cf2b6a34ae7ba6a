/*
 * Keeps the level counter in saved storage and maps it to an entry of a list that the level server
 * fills. A new player triggers FetchLevels, whose reply arrives in GetLevelsSuccess and replaces
 * the list only when it yields at least one level. Lookups go through WrapLevelIndex, which adds
 * the saved difficulty offset, so counter and offset together choose the level. LevelComplete
 * advances both after a win.
 */
#include "gameplay/LevelManager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "core/notifications/NotificationRefresher.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/MarketAccess.h"
#include "core/umbrella/Umbrella.h"
#include "core/ui/PopUpBase.h"
#include "engine/Log.h"
#include "frontend/PopUpNewThemeUnlocked.h"
#include "gameplay/DynamicDifficultyExtensions.h"
#include "gameplay/GameBuckets.h"
#include "server/EconomyRecords.h"
#include "server/ResponseObjectHandler.h"
#include "server/ServerEvents.h"
#include "settings/GameSettings.h"
#include "settings/LevelDocuments.h"

using ZQCore::Umbrella;
using ZQServer::Events::ServerEvents;

void LevelManager::Init() {
  // The member's present value is the fallback, so a player with no stored counter begins at 0.
  m_currentLevel = Umbrella::Core().GetInt(BucketProgress::CURRENT_LEVEL, m_currentLevel);
  ServerEvents::NewPlayer.Add(this, &LevelManager::OnNewPlayer);
}

void LevelManager::OnDestroy() {
  ServerEvents::NewPlayer.Remove(this, &LevelManager::OnNewPlayer);
  m_levelServer.reset();
  MonoSingleton::OnDestroy();
}

void LevelManager::OnNewPlayer(const std::shared_ptr<ZQServer::Requests::Player>& /*player*/) { FetchLevels(); }

void LevelManager::FetchLevels() {
  // From here until a usable reply the list is empty and lookups return null. Clearing the flag
  // lets the next empty spell be reported once more.
  m_levels.clear();
  m_warnedEmpty = false;
  // The server of an earlier fetch goes, and with it its replies: the new fetch asks the same.
  m_levelServer = std::make_unique<SwervixServerObject::LevelServer>(this);
  m_levelServer->GetLevels();
}

void LevelManager::GetLevelsSuccess(Handler objHandler) {
  if (!objHandler) return;
  const auto order = objHandler->GetHelperObject<SwervixServerObject::LevelOrder>();
  if (!order || !order->orderedLevelIDs) {
    Engine::Log::Warning("LevelManager: the level reply has no level order; the level list stays as it was");
    return;
  }
  const std::vector<std::string>& ids = *order->orderedLevelIDs;
  // With 12 ids and 10 hits, only the first 10 ids are looked up. A negative hit count is raised
  // to 0 before the cast, which would otherwise turn it into a huge size.
  const size_t count = std::min(static_cast<size_t>(std::max(objHandler->GetNumHits(), 0)), ids.size());
  std::vector<LevelRecord> levels;
  levels.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    // An id without a record is skipped and leaves no gap, so the levels after it move down one
    // index.
    if (LevelRecord level = objHandler->GetHit<SwervixServerObject::Level>(ids[i])) levels.push_back(std::move(level));
  }
  if (levels.empty()) {
    Engine::Log::Warning("LevelManager: no level of the level order is in the reply; the level list stays as it was");
    return;
  }
  // Swapped in only once complete, so the early returns above leave the existing list untouched.
  m_levels = std::move(levels);
}

void LevelManager::GetLevelsFail(const ZQCore::Json::Table& /*error*/) {}

int LevelManager::GetAdjustedCurrentLevel() const {
  // Not wrapped: the result can lie beyond the end of the list, so it is a difficulty position and
  // not an index.
  return Umbrella::Core().GetInt(BucketOnboardingLevelSkip::DIFFICULTY_ADJUSTED_LEVEL_OFFSET, 0) + m_currentLevel;
}

int LevelManager::RepeatLastIndexValue() const {
  const auto settings = Umbrella::GameSettings().GetGameSettings();
  // Returned as configured, even if 0 or negative; WrapLevelIndex brings it into range.
  if (settings && settings->inGameSettings) return settings->inGameSettings->repeatLastXLevels;
  return REPEAT_LAST_X_DEFAULT;
}

std::optional<int> LevelManager::WrapLevelIndex(int index) const {
  const int64_t size = static_cast<int64_t>(m_levels.size());
  if (size == 0) return std::nullopt;
  // The one case where the final entry is chosen, as there is no other.
  if (size == 1) return 0;
  const int64_t last = size - 1;  // never chosen
  // Summed in 64 bits, so a large counter plus the offset cannot overflow.
  int64_t i = static_cast<int64_t>(index) +
              Umbrella::Core().GetInt(BucketOnboardingLevelSkip::DIFFICULTY_ADJUSTED_LEVEL_OFFSET, 0);
  // A negative sum also leaves here unchanged; GetLevelDataFromIndex answers it with null.
  if (i < last) return static_cast<int>(i);
  // A count below 1 would never end the wrap, one above size - 1 would wrap below the list.
  int64_t repeat = RepeatLastIndexValue();
  if (repeat < 1) repeat = REPEAT_LAST_X_DEFAULT;
  repeat = std::min(repeat, last);
  // In one step, so that a huge counter answers at once.
  i -= ((i - last) / repeat + 1) * repeat;
  return static_cast<int>(i);
}

LevelManager::LevelRecord LevelManager::GetLevelDataFromIndex(int index) const {
  const std::optional<int> wrapped = WrapLevelIndex(index);
  if (!wrapped) {
    if (!m_warnedEmpty) Engine::Log::Warning("LevelManager: the level list is empty; there is no level to play");
    m_warnedEmpty = true;
    return nullptr;
  }
  if (*wrapped < 0 || *wrapped >= static_cast<int>(m_levels.size())) return nullptr;
  return m_levels[static_cast<size_t>(*wrapped)];
}

void LevelManager::SetLevel(int levelNum) {
  m_currentLevel = levelNum;
  Save();
}

void LevelManager::Save() { Umbrella::Core().SetInt(BucketProgress::CURRENT_LEVEL, m_currentLevel); }

void LevelManager::LevelComplete() {
  ZQCore::CoreAccess& core = Umbrella::Core();
  core.SetBool(BucketProgress::SLOW_DOWN_POWER_UP_ACTIVE, false);
  const int offset = core.GetInt(BucketOnboardingLevelSkip::DIFFICULTY_ADJUSTED_LEVEL_OFFSET, 0);
  // Read before the reset below, because the skip depends on the failures of the level just won.
  // The skip is also computed before the counter moves on.
  const int fails = core.GetInt(BucketOnboardingLevelSkip::CURRENT_LEVEL_FAILS, 0);
  const auto settings = Umbrella::GameSettings().GetGameSettings();
  const int skip = DynamicDifficultyExtensions::GetLevelsToSkip(
      settings ? settings->dynamicDifficultySettings : nullptr, offset + m_currentLevel, fails);
  core.SetInt(BucketOnboardingLevelSkip::CURRENT_LEVEL_FAILS, 0);
  // Skipped levels go into the offset, not the counter, so the number the player sees still rises
  // by one. With counter 7, offset 2 and a skip of 1, the counter becomes 8 and the offset 3: the
  // adjusted level goes from 9 to 11.
  core.SetInt(BucketOnboardingLevelSkip::DIFFICULTY_ADJUSTED_LEVEL_OFFSET, offset + skip);
  ++m_currentLevel;
  Save();
}

bool LevelManager::AllLevelsComplete() const {
  // True from the final entry on: with 10 levels, from counter 9. The offset is not counted. The
  // signed cast matters for an empty list, where size - 1 is -1 and the answer is true; unsigned,
  // it would wrap to a huge number.
  return static_cast<int64_t>(m_currentLevel) >= static_cast<int64_t>(m_levels.size()) - 1;
}

bool LevelManager::IsItemUnlocked(const std::shared_ptr<ZQServer::Requests::InventoryItem>& item) {
  return Umbrella::Market().Deprecated().GetPlayerInventoryQuantityOfInventoryItem(item) > 0;
}

bool LevelManager::ShowNewThemePopUp() {
  const auto settings = Umbrella::GameSettings().GetGameSettings();
  return settings && settings->customiseScreenGameSettings && settings->customiseScreenGameSettings->showNewThemePopUp;
}

void LevelManager::TryUnlockNextTheme() {
  // A game without a market (a test's scene) has no themes to unlock.
  if (!Umbrella::IsRegistered(Umbrella::Entry::Market)) return;
  ZQCore::MarketAccess& market = Umbrella::Market();
  for (const auto& product : market.GetAllShopProducts(THEME_CATEGORY, false)) {
    if (!product) continue;
    // Products without extra data get -1 and are skipped along with those requiring 0, so only a
    // positive requirement takes part.
    const int requirement = product->extraData ? product->extraData->levelUnlockRequirement : -1;
    if (requirement <= 0) continue;
    const auto item = market.Deprecated().GetInventoryItemWithCode(product->code);
    // Not in the catalogue: there is nothing to grant.
    if (!item || IsItemUnlocked(item) || static_cast<int64_t>(m_currentLevel) + 1 < requirement) continue;
    // With the popup on, nothing is granted here; the popup receives the product and the item.
    // Otherwise the item is granted at once and a local notification marks it in the inventory.
    if (ShowNewThemePopUp()) {
      if (auto* popup = ZQCore::PopUpBase::ShowPopup<PopUpNewThemeUnlocked>(NEW_THEME_POPUP, nullptr)) {
        popup->Config(product, item, requirement);
      }
    } else {
      market.Deprecated().DoInventoryTransaction(item, 1);
      OldCore::Notifications::NotificationRefresher::SendLocalNotification(product->clientID, INVENTORY_LOCATION);
    }
    // Ends the loop at the first eligible product in shop order; others wait for later calls.
    return;
  }
}
