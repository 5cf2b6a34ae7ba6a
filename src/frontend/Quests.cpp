/*
 * Holds the progress logic of a quest and its saving. Quest::CheckEvent passes an event to every
 * unfinished sub-quest; SubQuest::CheckEvent hands it to the element at its current step, and a
 * true answer moves the step on. When all sub-quests are through, the true result travels back up
 * to the caller. Constructors load saved state and changes are written under keys built from ids,
 * so ids and the order of elements must stay the same between sessions.
 */
#include "frontend/Quests.h"

#include "core/savedata/Buckets.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/Umbrella.h"

namespace Quests {

namespace {

using Keys = ZQCore::SaveData::BucketQuests;

ZQCore::CoreAccess& Store() { return ZQCore::Umbrella::Core(); }

}  // namespace

// ---- elements

QuestElement::QuestElement(SubQuest& parent, std::string id)
    : m_id(std::move(id)), m_parentSubquest(&parent), m_saveId(parent.ParentQuest().Id() + m_id) {
  // Only the base's own field: a subclass loads its own fields in its constructor.
  QuestElement::Load();
}

void QuestElement::Reset() {
  // Clears and deletes only what the base owns; a subclass with more state does its own part in
  // its override.
  m_isRunning = false;
  QuestElement::DeleteSave();
}

// The save id joins the quest id and the element id without the sub-quest id, so element ids must
// be unique across the whole quest.
void QuestElement::Save() { Store().SetBool(Keys::ELEMENT_IS_RUNNING, m_isRunning, m_saveId); }

void QuestElement::Load() { m_isRunning = Store().GetBool(Keys::ELEMENT_IS_RUNNING, false, m_saveId); }

void QuestElement::DeleteSave() { Store().DeleteKey(Keys::ELEMENT_IS_RUNNING, m_saveId); }

void QuestElement::SetRunning(bool running) {
  m_isRunning = running;
  Save();
}

QuestCondition::QuestCondition(SubQuest& parent, std::string id)
    : QuestElement(parent, std::move(id)),
      m_subquest(std::make_unique<SubQuest>(parent.ParentQuest(), m_id, std::string())) {}

// Deleting the nested sub-quest needs the complete SubQuest type.
QuestCondition::~QuestCondition() = default;

// A condition that does not hold answers true, which lets the parent step over it. Once it has
// held it is not tested again, and the answer is whether the nested sub-quest is finished.
bool QuestCondition::CheckEvent(const std::string& questEvent, const Metadata& metadata) {
  if (!m_conditionAccomplished) {
    if (!Condition()) return true;
    m_conditionAccomplished = true;
  }
  return m_subquest->CheckEvent(questEvent, metadata);
}

void QuestCondition::Reset() {
  // Read before the base reset clears it. If the condition is at work, the nested sub-quest must
  // be told to stop its loop.
  const bool running = m_isRunning;
  QuestElement::Reset();
  m_conditionAccomplished = false;
  m_subquest->Reset(0, running);
}

ObjectiveWaitEvent::ObjectiveWaitEvent(SubQuest& parent, std::string id, std::string eventType)
    : QuestObjective(parent, std::move(id)), m_eventType(std::move(eventType)) {}

bool ObjectiveWaitEvent::CheckEvent(const std::string& questEvent, const Metadata&) {
  return questEvent == m_eventType;
}

ObjectiveTargetValue::ObjectiveTargetValue(SubQuest& parent, std::string id, std::string eventType,
                                           std::string comparator, int targetValue, bool accumulates)
    : QuestObjective(parent, std::move(id)),
      m_eventType(std::move(eventType)),
      m_comparator(std::move(comparator)),
      m_targetValue(targetValue),
      m_accumulates(accumulates) {
  m_accumulatedValue = Store().GetInt(Keys::OBJECTIVE_ACCUMULATION, 0, m_saveId);
}

bool ObjectiveTargetValue::Compare(int value, const std::string& comparator, int target) {
  if (comparator == ">=") return value >= target;
  if (comparator == "<=") return value <= target;
  if (comparator == ">") return value > target;
  if (comparator == "<") return value < target;
  // Any other comparator, including an empty one, means equality.
  return value == target;
}

bool ObjectiveTargetValue::CheckEvent(const std::string& questEvent, const Metadata& metadata) {
  if (questEvent != m_eventType) return false;
  const auto* carried = std::get_if<TargetValueMetadata>(&metadata);
  if (!carried) return false;
  int value = carried->m_value;
  if (m_accumulates) {
    // The sum is stored on every matching event, because the sub-quest saves only when a step is
    // passed. With ">=" and target 10, the values 4, 3 and 5 give 4, 7 and 12, so the third event
    // succeeds; without accumulation none of them would.
    m_accumulatedValue += value;
    Store().SetInt(Keys::OBJECTIVE_ACCUMULATION, m_accumulatedValue, m_saveId);
    value = m_accumulatedValue;
  }
  return Compare(value, m_comparator, m_targetValue);
}

void ObjectiveTargetValue::Reset() {
  QuestObjective::Reset();
  m_accumulatedValue = 0;
  Store().DeleteKey(Keys::OBJECTIVE_ACCUMULATION, m_saveId);
}

void ObjectiveTargetValue::Save() {
  QuestObjective::Save();
  Store().SetInt(Keys::OBJECTIVE_ACCUMULATION, m_accumulatedValue, m_saveId);
}

void ObjectiveTargetValue::Load() {
  QuestObjective::Load();
  m_accumulatedValue = Store().GetInt(Keys::OBJECTIVE_ACCUMULATION, 0, m_saveId);
}

void ObjectiveTargetValue::DeleteSave() {
  QuestObjective::DeleteSave();
  Store().DeleteKey(Keys::OBJECTIVE_ACCUMULATION, m_saveId);
}

QuestAnd::QuestAnd(SubQuest& parent, std::string id) : QuestElement(parent, std::move(id)) {}

bool QuestAnd::CheckEvent(const std::string& questEvent, const Metadata& metadata) {
  bool all = true;
  for (size_t i = 0; i < m_objectives.size(); ++i) {
    // A finished objective stays finished and is not asked again, so the objectives may be met by
    // different events in any order. If the first matches now and the second on a later event, the
    // answer is false and then true. An empty list answers true.
    if (!m_completed[i]) m_completed[i] = m_objectives[i]->CheckEvent(questEvent, metadata);
    all = all && m_completed[i];
  }
  return all;
}

void QuestAnd::Reset() {
  QuestElement::Reset();
  for (size_t i = 0; i < m_objectives.size(); ++i) {
    m_completed[i] = false;
    m_objectives[i]->Reset();
  }
}

QuestOr::QuestOr(SubQuest& parent, std::string id) : QuestElement(parent, std::move(id)) {}

bool QuestOr::CheckEvent(const std::string& questEvent, const Metadata& metadata) {
  bool any = false;
  // Every objective hears the event, so an accumulating one keeps its sum.
  for (const auto& objective : m_objectives) any = objective->CheckEvent(questEvent, metadata) || any;
  return any;
}

void QuestOr::Reset() {
  QuestElement::Reset();
  for (const auto& objective : m_objectives) objective->Reset();
}

// ---- sub-quests

SubQuest::SubQuest(Quest& parent, std::string id, std::string description)
    : m_id(std::move(id)), m_description(std::move(description)), m_parentQuest(&parent) {
  // Runs before any element has been added, so the loaded step cannot be checked against the list
  // here.
  Load();
}

std::string SubQuest::SaveId() const { return m_parentQuest->Id() + m_id; }

// Walks on from the current step. With an objective, an action and another objective, an event
// matching the first moves the step to 1, runs the action, moves to 2 and stops there, because the
// event has been used. The second objective waits for the next event.
bool SubQuest::CheckEvent(const std::string& questEvent, const Metadata& metadata) {
  bool advanced = false;
  // An event moves past one objective at most; actions, and conditions passed over, take none.
  bool taken = false;
  while (m_step < static_cast<int>(m_elements.size()) && !m_reset) {
    // Reset(0) leaves the step at -1; the walk starts again from the first element.
    if (m_step < 0) m_step = 0;
    if (m_elements.empty()) break;
    QuestElement& element = *m_elements[static_cast<size_t>(m_step)];
    const bool isAction = dynamic_cast<QuestAction*>(&element) != nullptr;
    if (taken && !isAction) break;
    // An element already at work (an action whose effects send events back) is not entered again.
    if (element.IsRunning()) break;
    element.SetRunning(true);
    const int before = m_step;
    if (element.Advance(questEvent, metadata)) ++m_step;
    element.SetRunning(false);
    // Stops when the element is not done, and also when it reset this sub-quest while at work. If
    // Reset(0) ran inside step 2, the step went to -1, a true answer raises it to 0, and 0 is not
    // past 2.
    if (m_step <= before) break;
    advanced = true;
    const auto* condition = dynamic_cast<QuestCondition*>(&element);
    // A condition passed over because it did not hold leaves the event free for the next element.
    if (!isAction && !(condition && !condition->ConditionAccomplished())) taken = true;
  }
  const bool wasReset = m_reset;
  m_reset = false;
  // An empty sub-quest is complete at once, since step 0 equals size 0.
  m_isCompleted = m_step == static_cast<int>(m_elements.size());
  if (advanced) {
    Save();
    Store().SaveBucketData();
  }
  // A reset also answers true, so that a parent condition reports itself done and the outer step
  // moves from -1 to 0.
  return m_isCompleted || wasReset;
}

void SubQuest::Reset(int step, bool setReset) {
  m_isCompleted = false;
  // One below the target, because a reset made by an element at work is followed by the increment
  // in CheckEvent: Reset(2) stores 1, and the increment makes it 2. Elements before the target
  // keep their state.
  m_step = step - 1;
  m_reset = setReset;
  for (size_t i = static_cast<size_t>(std::max(step, 0)); i < m_elements.size(); ++i) m_elements[i]->Reset();
  DeleteSave();
}

void SubQuest::Save() {
  const std::string saveId = SaveId();
  Store().SetBool(Keys::SUBQUEST_COMPLETE, m_isCompleted, saveId);
  Store().SetInt(Keys::SUBQUEST_STEP, m_step, saveId);
}

void SubQuest::Load() {
  const std::string saveId = SaveId();
  m_isCompleted = Store().GetBool(Keys::SUBQUEST_COMPLETE, false, saveId);
  m_step = Store().GetInt(Keys::SUBQUEST_STEP, 0, saveId);
}

void SubQuest::DeleteSave() {
  const std::string saveId = SaveId();
  Store().DeleteKey(Keys::SUBQUEST_COMPLETE, saveId);
  Store().DeleteKey(Keys::SUBQUEST_STEP, saveId);
}

// ---- triggers

bool TriggerQuestFinished::CheckEvent(const std::string& triggerEvent, const Metadata& metadata) {
  if (triggerEvent != TriggerEvents::QuestComplete) return false;
  const auto* finished = std::get_if<QuestFinishedMetadata>(&metadata);
  // Matches the quest id that QuestSystem::CompleteQuest sends along; an event without that
  // metadata does not count.
  return finished && finished->m_questName == m_questName;
}

// ---- quests

Quest::Quest(std::string id, std::string name) : m_id(std::move(id)), m_name(std::move(name)) { Load(); }

SubQuest& Quest::AddSubQuest(std::string id, std::string description) {
  m_subquests.push_back(std::make_unique<SubQuest>(*this, std::move(id), std::move(description)));
  // Sub-quests are held by pointer, so this reference stays valid when more are added.
  return *m_subquests.back();
}

Reward& Quest::AddReward(int amount, std::string resourceCode, std::string resourceObjectType) {
  m_rewards.push_back(Reward{amount, std::move(resourceCode), std::move(resourceObjectType)});
  return m_rewards.back();
}

void Quest::Start() {
  m_isActive = true;
  Save();
}

void Quest::Complete() {
  m_isCompleted = true;
  m_isActive = false;
  Save();
}

void Quest::Save() {
  Store().SetBool(Keys::QUEST_ACTIVE, m_isActive, m_id);
  Store().SetBool(Keys::QUEST_COMPLETE, m_isCompleted, m_id);
  // Called once both flags are set, so they are written out together.
  Store().SaveBucketData();
}

void Quest::Load() {
  m_isActive = Store().GetBool(Keys::QUEST_ACTIVE, false, m_id);
  m_isCompleted = Store().GetBool(Keys::QUEST_COMPLETE, false, m_id);
}

void Quest::DeleteSave() {
  Store().DeleteKey(Keys::QUEST_ACTIVE, m_id);
  Store().DeleteKey(Keys::QUEST_COMPLETE, m_id);
}

void Quest::Reset() {
  m_isCompleted = false;
  m_isActive = false;
  // Triggers are armed again, so the quest must receive all of them anew before it can start by
  // trigger.
  for (const auto& trigger : m_triggers) trigger->m_isTriggered = false;
  for (const auto& subquest : m_subquests) subquest->Reset(0, false);
  DeleteSave();
}

bool Quest::CheckTriggers(const std::string& triggerEvent, const Metadata& metadata) {
  // A quest without triggers never starts this way. Each trigger keeps its mark between calls:
  // with two triggers, the event for the first answers false and a later one for the second
  // answers true. Quest::Save does not write these marks.
  bool answer = !m_triggers.empty();
  for (const auto& trigger : m_triggers) {
    if (trigger->m_isTriggered) continue;
    trigger->m_isTriggered = trigger->CheckEvent(triggerEvent, metadata);
    answer = answer && trigger->m_isTriggered;
  }
  return answer;
}

bool Quest::CheckEvent(const std::string& questEvent, const Metadata& metadata) {
  bool all = true;
  for (const auto& subquest : m_subquests) {
    if (subquest->IsCompleted()) continue;
    // The call stands before the && so that every unfinished sub-quest receives the event even
    // after another has answered false. A quest with no sub-quests answers true at its first
    // event.
    all = subquest->CheckEvent(questEvent, metadata) && all;
  }
  return all;
}

SubQuest* Quest::GetSubQuest(int index) const {
  if (index < 0 || index >= static_cast<int>(m_subquests.size())) return nullptr;
  return m_subquests[static_cast<size_t>(index)].get();
}

SubQuest* Quest::SearchSubQuestByName(std::string_view id) const {
  for (const auto& subquest : m_subquests) {
    if (subquest->Id() == id) return subquest.get();
  }
  return nullptr;
}

}  // namespace Quests
