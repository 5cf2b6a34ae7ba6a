#pragma once
// A process of the analytics layer: save data over a data folder that outlives the test's worlds, and
// behind the facade a back end, a player handler, a settings manager, use statistics and a progress
// manager whose answers the test sets. Restart() ends the process after saving and starts a new one.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analytics/BaseProvider.h"
#include "analytics/BaseSchema.h"
#include "analytics/UseStatsManager.h"
#include "core/SaveDataFixture.h"
#include "core/UmbrellaFakes.h"
#include "core/services/IGameSettingsManager.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Application.h"
#include "settings/GameSettings.h"

namespace AnalyticsTest {

class Settings : public ZQCore::Services::IGameSettingsManager {
 public:
  std::shared_ptr<ZQGameSettings::GameSettings::GameSettings> document;

  void Initialise(IDelegate*) override {}
  void DoOnApplicationPause(bool) override {}
  std::shared_ptr<ZQGameSettings::GameSettings::GameSettings> GetGameSettings() override { return document; }
};

class UseStats : public ZQCore::Stats::UseStatsManager {
 public:
  int boots = 0;
  int64_t gameplay = 0, adWatched = 0;
  float downloadSpeed = 0, fps = 0;
  int disk = 0, ram = 0;
  std::string levelClientId = "NONE";
  int attempts = -1;

  int GetNumberOfBoots() const override { return boots; }
  int64_t GetSessionGameplayDuration() const override { return gameplay; }
  int64_t GetSessionAdWatchedDuration() const override { return adWatched; }
  float GetDownloadSpeed() const override { return downloadSpeed; }
  float GetAverageFPSPerStage() const override { return fps; }
  int GetAvailableDiskSpaceInMB() const override { return disk; }
  int GetAvailableRAMSpaceInMB() const override { return ram; }
  std::string LevelClientId() const override { return levelClientId; }
  int LevelAttemptCount() const override { return attempts; }
};

class Progress : public ZQCore::Services::IProgressManager {
 public:
  int level = 0, stage = 0;

  int CurrentLevel() const override { return level; }
  int CurrentStage() const override { return stage; }
  int LastActiveLevel() const override { return level; }
  int LastActiveStage() const override { return stage; }
  void StartStage(int, int, const std::string&) override {}
  bool CompleteStage(int, int, int, const std::string&) override { return false; }
  void FailStage(int, int, const std::string&) override {}
  void QuitStage(int, int, const std::string&) override {}
  void OverrideLevel(int) override {}
  void OverrideStage(int) override {}
  void DoOnApplicationPause(bool) override {}
};

class PlayerHandler : public CoreTest::FakePlayerHandler {
 public:
  std::string segment;
  std::string GetSegmentId() override { return segment; }
};

// Keeps the table of every event it takes, and optionally throws instead.
class RecordingProvider : public ZQAnalytics::Analytics::BaseProvider {
 public:
  explicit RecordingProvider(std::vector<std::string>* journal = nullptr, std::string name = "sink")
      : m_journal(journal), m_name(std::move(name)) {}

  std::vector<ZQCore::Json::Table> tables;
  bool throwing = false;
  int flushes = 0;

  void FlushSession() override {
    ++flushes;
    Note("flush");
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& table : tables) names.push_back(ZQCore::Json::TextOf(table.Find("event_info_type")));
    return names;
  }

 protected:
  void LogEventInternal(ZQAnalytics::Analytics::BaseSchema& schema) override {
    if (throwing) throw std::runtime_error("refused");
    tables.push_back(schema.GetDataHastable());
    Note(schema.EventName());
  }

 private:
  void Note(const std::string& what) {
    if (m_journal) m_journal->push_back(m_name + ":" + what);
  }
  std::vector<std::string>* m_journal;
  std::string m_name;
};

class Fixture : public SwervixTest::SaveDataTest {
 protected:
  static constexpr const char* kVendorId = "6656BCD3D7DD961504DA4FDAAD797106";  // MD5 of "device-123"

  void SetUp() override {
    SaveDataTest::SetUp();
    StartServices();
  }

  // Saves, ends the process and starts a new one on the same data.
  void RestartProcess() {
    m_saveData->Save();
    Restart();
    StartServices();
  }

  ZQCore::SaveData::SaveDataManager& saveData() { return *m_saveData; }

  // Registers the back end of each process: the recording one unless a suite brings its own.
  virtual void StartServer() { ZQCore::Umbrella::InitialiseServerUmbrella(&server, &clientAB, &player); }

  std::shared_ptr<ZQGameSettings::GameSettings::GameSettings> SettingsWithFirehose(bool enabled,
                                                                                   bool debugMode = false) {
    auto document = std::make_shared<ZQGameSettings::GameSettings::GameSettings>();
    document->firehoseSettings = std::make_shared<ZQGameSettings::GameSettings::FirehoseSettings>();
    document->firehoseSettings->enabled = enabled;
    document->firehoseSettings->debugMode = debugMode;
    settings.document = document;
    return document;
  }

  CoreTest::FakeServer server;
  CoreTest::FakeClientAB clientAB;
  PlayerHandler player;
  Settings settings;
  UseStats useStats;
  Progress progress;

 private:
  void StartServices() {
    Engine::Application::SetDeviceUniqueIdentifier("device-123");
    m_saveData = &Initialise();
    ZQCore::Umbrella::InitialiseCoreUmbrella(m_saveData, nullptr, &useStats, nullptr, nullptr, nullptr, nullptr,
                                             nullptr, nullptr, nullptr);
    StartServer();
    ZQCore::Umbrella::InitialiseGameSettingsUmbrella(&settings);
    ZQCore::Umbrella::InitialiseGameCoreUmbrella(nullptr, &progress, nullptr);
  }

  ZQCore::SaveData::SaveDataManager* m_saveData = nullptr;
};

// The value under a key; a null value when absent.
inline const ZQCore::Json::Value& At(const ZQCore::Json::Table& table, std::string_view key) {
  static const ZQCore::Json::Value none;
  const ZQCore::Json::Value* value = table.Find(key);
  return value ? *value : none;
}

// The keys of a table in order.
inline std::vector<std::string> Keys(const ZQCore::Json::Table& table) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : table) keys.push_back(key);
  return keys;
}

}  // namespace AnalyticsTest
