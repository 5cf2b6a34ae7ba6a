/*
 * Fills analytics events about levels, stages, experiments and attribution conversions.
 * Constructors set the values an event starts with, and the setters add further ones, each stored
 * through SetDictValue under a parameter kind chosen at compile time. Most values come from the
 * caller, but the level progress event and the default GenericEvent also read the use statistics,
 * and the latter the current progress. The same kind can serve several events, so the event name
 * is needed to interpret a value.
 */
#include "analytics/GameSchemas.h"

#include "core/services/IUseStatsManager.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/GameCoreAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/TypeName.h"

namespace ZQAnalytics::Analytics {
namespace {

using Kinds = AnalyticParameterTypes;
using ZQCore::Umbrella;

// These texts become event values, so changing one changes the data sent and not just a label.
const char* LowerName(GameLevelProgressSchema::ProgressState state) {
  switch (state) {
    case GameLevelProgressSchema::ProgressState::START: return "start";
    case GameLevelProgressSchema::ProgressState::COMPLETE: return "complete";
    case GameLevelProgressSchema::ProgressState::FAIL: return "fail";
    case GameLevelProgressSchema::ProgressState::QUIT: return "quit";
  }
  // Reached only by a value outside the enumerators, such as one cast from 7. Having no default
  // case lets compilers warn when a new state is not handled.
  return "";
}

const char* LowerName(GameOverStatsSchema::CompletedStatus status) {
  switch (status) {
    case GameOverStatsSchema::CompletedStatus::SUCCESS: return "success";
    case GameOverStatsSchema::CompletedStatus::FAILED: return "failed";
    case GameOverStatsSchema::CompletedStatus::RETRY: return "retry";
    case GameOverStatsSchema::CompletedStatus::SKIPPED: return "skipped";
  }
  return "";
}

template <class K>
void SetIfSet(BaseSchema& schema, const std::optional<std::string>& text) {
  // Absent and empty text are treated alike: the parameter is not set at all, rather than set to
  // an empty string.
  if (text && !text->empty()) schema.SetDictValue<K>(*text);
}

}  // namespace

GameLevelProgressSchema::GameLevelProgressSchema(int level, int stage, ProgressState progressState, int attemptCount,
                                                 const std::optional<std::string>& gameStageId,
                                                 int64_t levelProgressDuration, int64_t levelAdWatchedDuration) {
  m_eventName = EVENT_NAME;
  SetDictValue<Kinds::GameLevelValue>(level);
  SetDictValue<Kinds::GameStageValue>(stage);
  // The state travels as lower-case text, so FAIL is stored as "fail". GameOverStatsSchema uses
  // the same kind for free text in SetStageContext.
  SetDictValue<Kinds::GameStageContext>(LowerName(progressState));
  SetDictValue<Kinds::GameStageCount>(attemptCount);
  SetIfSet<Kinds::GameStageID>(*this, gameStageId);
  // START and QUIT events end here. A parameter meant for every state has to be set above this
  // line.
  if (progressState != ProgressState::COMPLETE && progressState != ProgressState::FAIL) return;
  SetDictValue<Kinds::AppPlayTime>(levelProgressDuration);
  SetDictValue<Kinds::AppAdTime>(levelAdWatchedDuration);
  // Without use statistics the frame rate is left out instead of being reported as zero.
  if (const auto* useStats = Umbrella::Core().GetUseStats()) {
    SetDictValue<Kinds::AppFrameRate>(useStats->GetAverageFPSPerStage());
  }
}

// Delegates to the default constructor, which sets the event name before this body runs. The ids
// are skipped when absent or empty, but the numbers are set even when they are zero.
GameOverStatsSchema::GameOverStatsSchema(const std::optional<std::string>& levelID, int levelNumber,
                                         const std::optional<std::string>& stageID, int stageNumber)
    : GameOverStatsSchema() {
  SetIfSet<Kinds::GameLevelID>(*this, levelID);
  SetIfSet<Kinds::GameStageID>(*this, stageID);
  SetDictValue<Kinds::GameLevelValue>(levelNumber);
  SetDictValue<Kinds::GameStageValue>(stageNumber);
}

// Takes the enumerator and picks the text through LowerName, so callers cannot introduce their own
// spelling of an outcome.
void GameOverStatsSchema::SetOutcome(CompletedStatus status) {
  SetDictValue<Kinds::GameStageOutcome>(LowerName(status));
}
void GameOverStatsSchema::SetStageItem(const std::string& value) { SetDictValue<Kinds::GameStageItem>(value); }
void GameOverStatsSchema::SetLevelContext(const std::string& value) { SetDictValue<Kinds::GameLevelContext>(value); }
void GameOverStatsSchema::SetStageContext(const std::string& value) { SetDictValue<Kinds::GameStageContext>(value); }
void GameOverStatsSchema::SetLevelType(const std::string& value) { SetDictValue<Kinds::GameLevelType>(value); }
void GameOverStatsSchema::SetStageType(const std::string& value) { SetDictValue<Kinds::GameStageType>(value); }
void GameOverStatsSchema::SetEnvObjectID(const std::string& value) {
  SetDictValue<Kinds::GameStageEnvObjectID>(value);
}
void GameOverStatsSchema::SetEnvObjectType(const std::string& value) {
  SetDictValue<Kinds::GameStageEnvObjectType>(value);
}
void GameOverStatsSchema::SetPlayerObjectID(const std::string& value) {
  SetDictValue<Kinds::GameStagePlayerObjectID>(value);
}
void GameOverStatsSchema::SetPlayerObjectType(const std::string& value) {
  SetDictValue<Kinds::GameStagePlayerObjectType>(value);
}
void GameOverStatsSchema::SetRewardID(const std::string& value) { SetDictValue<Kinds::GameStageRewardID>(value); }
void GameOverStatsSchema::SetRewardType(const std::string& value) {
  SetDictValue<Kinds::GameStageRewardType>(value);
}
void GameOverStatsSchema::SetPlayerObjectHealth(int value) {
  SetDictValue<Kinds::GameStagePlayerObjectHealth>(value);
}
void GameOverStatsSchema::SetStageCount(int value) { SetDictValue<Kinds::GameStageCount>(value); }
void GameOverStatsSchema::SetScore(int value) { SetDictValue<Kinds::GameStageScore>(value); }
void GameOverStatsSchema::SetPlayerObjectCount(int value) {
  SetDictValue<Kinds::GameStagePlayerObjectCount>(value);
}
void GameOverStatsSchema::SetEnvObjectCount(int value) { SetDictValue<Kinds::GameStageEnvObjectCount>(value); }
void GameOverStatsSchema::SetPosition(int value) { SetDictValue<Kinds::GameStagePosition>(value); }
// The value is kept among the event's parameters and not in a field, so getter and setter must
// name the same kind and agree on int. The health pair below works the same way.
int GameOverStatsSchema::EnvObjectDamage() const { return GetDictValue<Kinds::GameStageEnvObjectDamage, int>(); }
void GameOverStatsSchema::SetEnvObjectDamage(int value) { SetDictValue<Kinds::GameStageEnvObjectDamage>(value); }
int GameOverStatsSchema::EnvObjectHealth() const { return GetDictValue<Kinds::GameStageEnvObjectHealth, int>(); }
void GameOverStatsSchema::SetEnvObjectHealth(int value) { SetDictValue<Kinds::GameStageEnvObjectHealth>(value); }
void GameOverStatsSchema::SetRewardUsed(bool value) { SetDictValue<Kinds::GameStageRewardUsed>(value); }
void GameOverStatsSchema::SetDuration(int64_t value) { SetDictValue<Kinds::GameStageDuration>(value); }
void GameOverStatsSchema::SetProgression(float value) { SetDictValue<Kinds::GameStageProgression>(value); }
void GameOverStatsSchema::SetDistance(float value) { SetDictValue<Kinds::GameStageDistance>(value); }

// The key comes from the class and not from the event's values, so two events of this class give
// the same key. GenericEvent instead returns whatever its sender has set, or nothing.
std::optional<std::string> GameOverStatsSchema::GetUniqueKeyForJoin() const {
  return Engine::FullTypeName<GameOverStatsSchema>();
}

// Reads the progress once, at construction, so an event created on level 4 keeps 4 if the player
// moves on before it is sent. Neither constructor assigns an event name; that is left to
// SetEventName.
GenericEvent::GenericEvent() {
  ZQCore::ProgressManagerAccess& progress = Umbrella::GameCore().ProgressManager();
  SetDictValue<Kinds::GameLevelValue>(progress.GetCurrentLevel());
  SetDictValue<Kinds::GameStageValue>(progress.GetCurrentStage());
  // The id and the attempt count come from the same source, so without use statistics the event
  // has neither, only level and stage.
  if (const auto* useStats = Umbrella::Core().GetUseStats()) {
    SetDictValue<Kinds::GameStageID>(useStats->LevelClientId());
    SetDictValue<Kinds::GameStageCount>(useStats->LevelAttemptCount());
  }
}

// Consults neither progress nor statistics, so it suits a level other than the current one. The
// stage id and attempt count are not filled in.
GenericEvent::GenericEvent(int level, int stage) {
  SetDictValue<Kinds::GameLevelValue>(level);
  SetDictValue<Kinds::GameStageValue>(stage);
}

void GenericEvent::SetEventName(const std::string& name) {
  if (!name.empty()) m_eventName = name;
}

// All four arguments are strings, so two in the wrong order still compile and end up under each
// other's kinds. Empty ones are passed on as well, since SetIfSet is not used here.
MLOptimiseSchema::MLOptimiseSchema(const std::string& mlName, const std::string& mlValue,
                                   const std::string& mlQuestion, const std::string& mlTreatmentGroup) {
  m_eventName = EVENT_NAME;
  SetDictValue<Kinds::GameMLName>(mlName);
  SetDictValue<Kinds::GameMLValue>(mlValue);
  SetDictValue<Kinds::GameMLQuestion>(mlQuestion);
  SetDictValue<Kinds::GameMLTreatmentGroup>(mlTreatmentGroup);
}

// Only the action type is set at construction. Description and value appear in the event only if
// their setters are called.
ProgressionSchema::ProgressionSchema(const std::string& itemName) {
  m_eventName = EVENT_NAME;
  SetDictValue<Kinds::AppActionType>(itemName);
}
void ProgressionSchema::SetDescription(const std::string& description) {
  SetDictValue<Kinds::AppActionContext>(description);
}
void ProgressionSchema::SetValue(int value) { SetDictValue<Kinds::AppActionValue>(value); }

// Uses the same attribution kinds as TenjinConversionSchema, so only the event name separates the
// two. A change to the meaning of one of these kinds affects both.
AppsFlyerConversionSchema::AppsFlyerConversionSchema(const std::string& itemName) {
  m_eventName = EVENT_NAME;
  SetDictValue<Kinds::AppAttributionType>(itemName);
}
void AppsFlyerConversionSchema::SetDescription(const std::string& description) {
  SetDictValue<Kinds::AppAttributionContext>(description);
}
void AppsFlyerConversionSchema::SetValue(int value) { SetDictValue<Kinds::AppAttributionValue>(value); }
// There is no check here: the optional is handed over whole, and skipping an absent value is left
// to SetDictValue.
void AppsFlyerConversionSchema::SetCummulativeValue(std::optional<float> value) {
  SetDictValue<Kinds::AppAttributionCummulative>(value);
}

TenjinConversionSchema::TenjinConversionSchema(const std::string& itemName) {
  m_eventName = EVENT_NAME;
  SetDictValue<Kinds::AppAttributionType>(itemName);
}
void TenjinConversionSchema::SetDescription(const std::string& description) {
  SetDictValue<Kinds::AppAttributionContext>(description);
}
void TenjinConversionSchema::SetValue(int value) { SetDictValue<Kinds::AppAttributionValue>(value); }
// Takes a plain float, unlike its counterpart above, so a caller without a value has to leave out
// the call; passing 0 would set the parameter to zero.
void TenjinConversionSchema::SetCummulativeValue(float value) { SetDictValue<Kinds::AppAttributionCummulative>(value); }

}  // namespace ZQAnalytics::Analytics
