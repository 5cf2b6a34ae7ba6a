#pragma once
// Events of levels, stages and attribution conversions that belong to the catalogue; nothing in this
// game sends them.
#include <cstdint>
#include <optional>
#include <string>

#include "analytics/BaseSchema.h"

namespace ZQAnalytics::Analytics {

class GameLevelProgressSchema : public ClosedSchema {
 public:
  static constexpr const char* EVENT_NAME = "game_level_progress";
  enum class ProgressState { START = 0, COMPLETE = 1, FAIL = 2, QUIT = 3 };

  // The durations and the frame rate only for COMPLETE and FAIL.
  GameLevelProgressSchema(int level, int stage, ProgressState progressState, int attemptCount,
                          const std::optional<std::string>& gameStageId, int64_t levelProgressDuration,
                          int64_t levelAdWatchedDuration);
};

class GameOverStatsSchema : public OpenSchema {
 public:
  static constexpr const char* EVENT_NAME = "game_over_stats";
  enum class CompletedStatus { SUCCESS = 0, FAILED = 1, RETRY = 2, SKIPPED = 3 };

  GameOverStatsSchema() { m_eventName = EVENT_NAME; }
  GameOverStatsSchema(const std::optional<std::string>& levelID, int levelNumber,
                      const std::optional<std::string>& stageID, int stageNumber);

  void SetOutcome(CompletedStatus status);
  void SetStageItem(const std::string& value);
  void SetLevelContext(const std::string& value);
  void SetStageContext(const std::string& value);
  void SetLevelType(const std::string& value);
  void SetStageType(const std::string& value);
  void SetEnvObjectID(const std::string& value);
  void SetEnvObjectType(const std::string& value);
  void SetPlayerObjectID(const std::string& value);
  void SetPlayerObjectType(const std::string& value);
  void SetRewardID(const std::string& value);
  void SetRewardType(const std::string& value);
  void SetPlayerObjectHealth(int value);
  void SetStageCount(int value);
  void SetScore(int value);
  void SetPlayerObjectCount(int value);
  void SetEnvObjectCount(int value);
  void SetPosition(int value);
  int EnvObjectDamage() const;
  void SetEnvObjectDamage(int value);
  int EnvObjectHealth() const;
  void SetEnvObjectHealth(int value);
  void SetRewardUsed(bool value);
  void SetDuration(int64_t value);
  void SetProgression(float value);
  void SetDistance(float value);

  std::optional<std::string> GetUniqueKeyForJoin() const override;
};

// An open event named by its sender, joined under the key its sender sets.
class GenericEvent : public OpenSchema {
 public:
  // The level and stage of the progress, and the level client id and attempts of the use statistics.
  GenericEvent();
  GenericEvent(int level, int stage);

  // An empty name keeps the old one.
  void SetEventName(const std::string& name);
  void SetUniqueKeyForJoin(std::string key) { m_uniqueKey = std::move(key); }
  std::optional<std::string> GetUniqueKeyForJoin() const override { return m_uniqueKey; }

 private:
  std::optional<std::string> m_uniqueKey;
};

class MLOptimiseSchema : public ClosedSchema {
 public:
  static constexpr const char* EVENT_NAME = "ml_optimise";
  MLOptimiseSchema(const std::string& mlName, const std::string& mlValue, const std::string& mlQuestion,
                   const std::string& mlTreatmentGroup);
};

class ProgressionSchema : public ClosedSchema {
 public:
  static constexpr const char* EVENT_NAME = "progression";
  explicit ProgressionSchema(const std::string& itemName);
  void SetDescription(const std::string& description);
  void SetValue(int value);
};

class AppsFlyerConversionSchema : public ClosedSchema {
 public:
  static constexpr const char* EVENT_NAME = "appsflyer_conversion";
  explicit AppsFlyerConversionSchema(const std::string& itemName);
  void SetDescription(const std::string& description);
  void SetValue(int value);
  // An absent value is skipped.
  void SetCummulativeValue(std::optional<float> value);
};

class TenjinConversionSchema : public ClosedSchema {
 public:
  static constexpr const char* EVENT_NAME = "tenjin_conversion";
  explicit TenjinConversionSchema(const std::string& itemName);
  void SetDescription(const std::string& description);
  void SetValue(int value);
  void SetCummulativeValue(float value);
};

}  // namespace ZQAnalytics::Analytics
