/*
 * Builds a running game around each test: StartGame creates the scene objects, the save data, the
 * popup UI, the stub statistics and the market, and publishes them through the umbrella, where
 * game code looks them up. SetUp and Restart both run the base fixture's part first and then
 * StartGame, while EndProcess drops the managers before the base ends its own part. A test usually
 * answers the market's first requests with AnswerCatalogue, wakes the theme objects, and then
 * reads results back through the small helpers over the save data and the market.
 */
#pragma once
// A process of the game's ownership: the store fixture's world with the game's save data and a market
// behind the facade, the main scene's theme-manager template, and the stand-in back end's catalogue
// files to answer the market's first requests with.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "analytics/UseStatsManager.h"
#include "app/MainScene.h"
#include "core/interface/CoreUIInterface.h"
#include "core/ui/CoreUI.h"
#include "core/ui/DefaultTemplates.h"
#include "engine/Canvas.h"
#include "core/savedata/SaveDataManager.h"
#include "core/umbrella/Umbrella.h"
#include "economy/EconomyFixture.h"
#include "economy/MarketManager.h"
#include "engine/GameObject.h"
#include "engine/Templates.h"
#include "frontend/InventoryItemThemeManager.h"
#include "frontend/SwervixThemeUtils.h"
#include "gameplay/ProjectSaveDataInterface.h"
#include "settings/GameSettings.h"
#include "settings/SwervixSettingsRecords.h"

namespace OwnershipTest {

// Reads the whole file as text. The path starts from the parent of the assets directory, so it
// doesn't depend on the working directory. A file that can't be opened gives an empty string,
// which then shows up as a failure where the text is parsed.
inline std::string StandInFixture(const std::string& name) {
  const std::filesystem::path path =
      std::filesystem::path(SWERVIX_ASSETS_DIR).parent_path() / "tools/backend/fixtures" / name;
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Use statistics whose counts a test sets.
class StatsStub : public ZQCore::Stats::UseStatsManager {
 public:
  // The lifecycle calls do nothing, so the counts below change only when a test writes to them.
  void Initialise(ZQCore::SaveData::SaveDataManager*) override {}
  void DoOnApplicationPause(bool) override {}
  void DoOnApplicationPauseCompleted(bool) override {}
  int GetNumberOfBoots() const override { return boots; }
  int GetNumberOfSessions() const override { return sessions; }
  int64_t GetTimeSinceInstallTime() const override { return sinceInstall; }
  int64_t GetTimeSinceSessionStartTime() const override { return sinceSessionStart; }
  int GetInterstitialsWatched() const override { return interstitials; }

  int boots = 0, sessions = 0, interstitials = 0;
  int64_t sinceInstall = 0, sinceSessionStart = 0;
};

// The market's scene interface.
struct MarketDelegate : ZQCore::Services::IMarketManager::IDelegate {
  std::string prefab;
  std::string GetSpecialOfferPrefab() override { return prefab; }
};

class OwnershipFixture : public EconomyTest::EconomyFixture {
 protected:
  void SetUp() override {
    EconomyFixture::SetUp();
    StartGame();
  }
  // The market goes first because it was set up last, on top of the other managers; the base part
  // runs when all four are gone.
  void EndProcess() override {
    market.reset();
    saveData.reset();
    coreUI.reset();
    stats.reset();
    EconomyFixture::EndProcess();
  }
  void Restart() {
    EconomyFixture::Restart();
    StartGame();
  }
  // Writes the save data as a pause does, so that a restart reads it.
  void SaveAndRestart() {
    // The save has to come before the restart: StartGame builds a new SaveDataManager, which knows
    // nothing of values held only in the old one.
    saveData->Save();
    Restart();
  }

  // The order matters: each manager is built after the objects it is handed, and the market comes
  // last, once the core umbrella is filled.
  void StartGame() {
    Swervix::App::RegisterMainScene();
    auto* interface = Engine::GameObject::Create("SaveData")->AddComponent<ProjectSaveDataInterface>();
    saveData = std::make_unique<ZQCore::SaveData::SaveDataManager>();
    saveData->Initialise(interface);
    auto* canvas = Engine::GameObject::Create("Canvas");
    canvas->AddComponent<Engine::Canvas>();
    auto* ui = Engine::GameObject::Create("CoreUIInterface")->AddComponent<ZQCore::Interface::CoreUIInterface>();
    // The canvas and the popup template are set before CoreUI is initialised with this component,
    // so it is complete when handed over.
    ui->m_canvas = canvas;
    ui->m_infoPopUpTemplate = ZQCore::DefaultTemplates::INFO_POPUP;
    coreUI = std::make_unique<ZQCore::CoreUI>();
    coreUI->Initialise(ui);
    stats = std::make_unique<StatsStub>();
    // The umbrella receives raw pointers and the fixture keeps ownership. The services passed as
    // null are not provided in these tests.
    ZQCore::Umbrella::InitialiseCoreUmbrella(saveData.get(), nullptr, stats.get(), nullptr, nullptr, coreUI.get(),
                                             nullptr, nullptr, nullptr, nullptr);
    market = std::make_unique<ZQMarket::MarketManager>();
    // Published before Initialise, so that code reached from there can already find the market
    // through the umbrella.
    ZQCore::Umbrella::InitialiseMarketUmbrella(market.get());
    market->Initialise(&marketDelegate);
  }

  // The stand-in's inventory catalogue and products, as the market's first answers.
  void AnswerCatalogue() {
    // Takes the first request made to each endpoint, so the market must have asked for both by
    // now. The catalogue is answered before the products.
    Take("inventory-items").at(0).finished(Answer(StandInFixture("inventory-items.json")));
    Take("products").at(0).finished(Answer(StandInFixture("products.json")));
  }

  // The theme manager from the main scene's template, then the theme utilities.
  SwervixThemeUtils& WakeThemes() {
    Engine::Templates::Instantiate(Swervix::App::THEME_MANAGER_TEMPLATE);
    return *SwervixThemeUtils::Instance();
  }
  InventoryItemThemeManager& manager() { return *InventoryItemThemeManager::Instance(); }

  SwervixServerObject::CustomiseScreenGameSettings& Customise() {
    // Creates the document on first use and keeps it afterwards, so several calls in a test edit
    // the same record.
    if (!settings.document) settings.document = std::make_shared<ZQGameSettings::GameSettings::GameSettings>();
    return *settings.document->customiseScreenGameSettings;
  }

  void Credit(int coins) { market->DoCurrencyTransaction("coin", coins, "test"); }
  std::string Stored(const char* key) const { return saveData->GetString(key, ""); }
  bool Owns(const std::string& clientID) {
    return market->PlayerOwnsInventoryItem(market->GetInventoryItemWithClientID(clientID));
  }
  // The journal's unsent inventory entries, as "code amount".
  std::vector<std::string> InventoryJournal() const {
    std::vector<std::string> entries;
    for (const auto& mutation : market->GetMutationHistoryManager()->GetUnsentMutations()) {
      // Other kinds of mutation are left out. An inventory mutation of key "hat" with amount 1
      // would read "hat 1".
      if (mutation.objectType == ZQMarket::MutationHistoryManager::ObjectType::INVENTORY)
        entries.push_back(mutation.objectKey + " " + std::to_string(mutation.amount));
    }
    return entries;
  }

  // Members are destroyed in reverse order of declaration, so the delegate outlives the market
  // that holds its address.
  MarketDelegate marketDelegate;
  std::unique_ptr<ZQCore::CoreUI> coreUI;
  std::unique_ptr<StatsStub> stats;
  std::unique_ptr<ZQCore::SaveData::SaveDataManager> saveData;
  std::unique_ptr<ZQMarket::MarketManager> market;
};

}  // namespace OwnershipTest
