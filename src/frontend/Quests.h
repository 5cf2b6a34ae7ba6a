#pragma once
// The quest model: a quest is ordered sub-quests of elements (objectives, actions, conditions and their
// and/or groups), started by trigger conditions and paying rewards. Objective events move a sub-quest
// forward one element at a time. Progress lives in the core save data under the quest bucket's keys,
// and each part reads its persisted fields when it is built (false or 0 without save data).
//
// A parent owns its parts: each is built through its parent (Quest::AddSubQuest, SubQuest::Add, ...),
// which forms its save id and loads its state at that moment. Main thread only.
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

namespace Quests {

class Quest;
class SubQuest;

struct TargetValueMetadata {
  int m_value = 0;
};

struct QuestFinishedMetadata {
  std::string m_questName;
};

// What an event may carry; replayed events carry nothing.
using Metadata = std::variant<std::monostate, TargetValueMetadata, QuestFinishedMetadata>;

struct ObjectiveEvents {
  static constexpr const char* Combo = "Combo";
  static constexpr const char* EnemiesChasing = "EnemiesChasing";
  static constexpr const char* SurviveTime = "SurviveTime";
  static constexpr const char* CollectCoins = "CollectCoins";
  static constexpr const char* TotalCoins = "TotalCoins";
  static constexpr const char* TotalEnemiesDestroyed = "TotalEnemiesDestroyed";
};

struct TriggerEvents {
  static constexpr const char* QuestComplete = "QuestComplete";
};

class QuestElement {
 public:
  QuestElement(SubQuest& parent, std::string id);
  virtual ~QuestElement() = default;
  QuestElement(const QuestElement&) = delete;
  QuestElement& operator=(const QuestElement&) = delete;

  virtual void Reset();
  virtual void Save();
  virtual void Load();
  virtual void DeleteSave();

  // Whether this element moves the sub-quest past it for this event; an action always does.
  virtual bool Advance(const std::string& questEvent, const Metadata& metadata) = 0;

  const std::string& Id() const { return m_id; }
  const std::string& SaveId() const { return m_saveId; }
  SubQuest& ParentSubquest() const { return *m_parentSubquest; }
  bool IsRunning() const { return m_isRunning; }
  void SetRunning(bool running);

 protected:
  std::string m_id;
  SubQuest* m_parentSubquest;
  bool m_isRunning = false;
  std::string m_saveId;
};

class QuestObjective : public QuestElement {
 public:
  using QuestElement::QuestElement;
  virtual bool CheckEvent(const std::string& questEvent, const Metadata& metadata) = 0;
  bool Advance(const std::string& questEvent, const Metadata& metadata) override {
    return CheckEvent(questEvent, metadata);
  }
};

class QuestAction : public QuestElement {
 public:
  using QuestElement::QuestElement;
  virtual void Execute() = 0;
  bool Advance(const std::string&, const Metadata&) override {
    Execute();
    return true;
  }
};

class QuestCondition : public QuestElement {
 public:
  // The nested sub-quest belongs to the same quest and takes the condition's id.
  QuestCondition(SubQuest& parent, std::string id);
  ~QuestCondition() override;

  virtual bool Condition() = 0;
  // Passed over while the condition does not hold; once it holds, satisfied only when the nested
  // sub-quest completes.
  bool CheckEvent(const std::string& questEvent, const Metadata& metadata);
  bool Advance(const std::string& questEvent, const Metadata& metadata) override {
    return CheckEvent(questEvent, metadata);
  }
  void Reset() override;

  SubQuest& NestedSubQuest() { return *m_subquest; }
  const SubQuest& NestedSubQuest() const { return *m_subquest; }
  bool ConditionAccomplished() const { return m_conditionAccomplished; }

 protected:
  std::unique_ptr<SubQuest> m_subquest;
  bool m_conditionAccomplished = false;
};

class ObjectiveWaitEvent : public QuestObjective {
 public:
  ObjectiveWaitEvent(SubQuest& parent, std::string id, std::string eventType);
  bool CheckEvent(const std::string& questEvent, const Metadata& metadata) override;

  std::string m_eventType;
};

class ObjectiveTargetValue : public QuestObjective {
 public:
  ObjectiveTargetValue(SubQuest& parent, std::string id, std::string eventType, std::string comparator,
                       int targetValue, bool accumulates);
  // An event without a value is no match and adds nothing.
  bool CheckEvent(const std::string& questEvent, const Metadata& metadata) override;
  void Reset() override;
  void Save() override;
  void Load() override;
  void DeleteSave() override;

  // ">=", "<=", ">", "<"; any other text is equality.
  static bool Compare(int value, const std::string& comparator, int target);

  std::string m_eventType;
  std::string m_comparator;
  int m_targetValue = 0;
  bool m_accumulates = false;
  int m_accumulatedValue = 0;
};

// Satisfied once each of its objectives has said yes, over any number of events.
class QuestAnd : public QuestElement {
 public:
  QuestAnd(SubQuest& parent, std::string id);

  // An objective of the group: it shares the group's sub-quest for its save id, not its element list.
  template <class T, class... Args>
  T& Add(Args&&... args) {
    auto owned = std::make_unique<T>(*m_parentSubquest, std::forward<Args>(args)...);
    T& added = *owned;
    m_objectives.push_back(std::move(owned));
    m_completed.push_back(false);
    return added;
  }

  bool CheckEvent(const std::string& questEvent, const Metadata& metadata);
  bool Advance(const std::string& questEvent, const Metadata& metadata) override {
    return CheckEvent(questEvent, metadata);
  }
  void Reset() override;

  std::vector<std::unique_ptr<QuestObjective>> m_objectives;
  std::vector<bool> m_completed;
};

// Satisfied when any of its objectives says yes to the event.
class QuestOr : public QuestElement {
 public:
  QuestOr(SubQuest& parent, std::string id);

  template <class T, class... Args>
  T& Add(Args&&... args) {
    auto owned = std::make_unique<T>(*m_parentSubquest, std::forward<Args>(args)...);
    T& added = *owned;
    m_objectives.push_back(std::move(owned));
    return added;
  }

  bool CheckEvent(const std::string& questEvent, const Metadata& metadata);
  bool Advance(const std::string& questEvent, const Metadata& metadata) override {
    return CheckEvent(questEvent, metadata);
  }
  void Reset() override;

  std::vector<std::unique_ptr<QuestObjective>> m_objectives;
};

class SubQuest {
 public:
  SubQuest(Quest& parent, std::string id, std::string description);
  SubQuest(const SubQuest&) = delete;
  SubQuest& operator=(const SubQuest&) = delete;

  // Builds an element of this sub-quest, appended after the others.
  template <class T, class... Args>
  T& Add(Args&&... args) {
    auto owned = std::make_unique<T>(*this, std::forward<Args>(args)...);
    T& added = *owned;
    m_elements.push_back(std::move(owned));
    return added;
  }

  // Works through the elements from the current step with the event, past one objective at most
  // (actions and conditions passed over hand it on); true when completed, or when a reset had been
  // asked for meanwhile.
  bool CheckEvent(const std::string& questEvent, const Metadata& metadata);
  // Not completed, the step one before `step`, every element from index `step` on reset, the keys
  // deleted.
  void Reset(int step, bool setReset);
  void Save();
  void Load();
  void DeleteSave();

  // The first element whose exact type is T.
  template <class T>
  T* GetFirstObjectiveOfType() const {
    for (const auto& element : m_elements) {
      if (typeid(*element) == typeid(T)) return static_cast<T*>(element.get());
    }
    return nullptr;
  }
  // Walking back from the element before the current step, the first (or every) element of exact
  // type T, looking inside the nested sub-quest of each condition passed.
  template <class T>
  T* GetPreviousElement() const {
    T* found = nullptr;
    WalkBack([&found](QuestElement& element) {
      if (typeid(element) != typeid(T)) return true;
      found = static_cast<T*>(&element);
      return false;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetPreviousElements() const {
    std::vector<T*> found;
    WalkBack([&found](QuestElement& element) {
      if (typeid(element) == typeid(T)) found.push_back(static_cast<T*>(&element));
      return true;
    });
    return found;
  }

  const std::string& Id() const { return m_id; }
  const std::string& Description() const { return m_description; }
  Quest& ParentQuest() const { return *m_parentQuest; }
  int Step() const { return m_step; }
  bool IsCompleted() const { return m_isCompleted; }
  bool ResetMarked() const { return m_reset; }
  const std::vector<std::unique_ptr<QuestElement>>& Elements() const { return m_elements; }
  // Quest id + sub-quest id: the sub-key of this sub-quest's saved fields.
  std::string SaveId() const;

  bool m_isCompleted = false;
  bool m_reset = false;
  std::string m_id;
  std::string m_description;
  int m_step = 0;

 private:
  // Calls visit on each element walking back; stops when it answers false. Answers false once stopped.
  template <class Visit>
  bool WalkBack(Visit&& visit) const;

  Quest* m_parentQuest;
  std::vector<std::unique_ptr<QuestElement>> m_elements;
};

class QuestTriggerCondition {
 public:
  virtual ~QuestTriggerCondition() = default;
  virtual bool CheckEvent(const std::string& triggerEvent, const Metadata& metadata) = 0;

  bool m_isTriggered = false;
};

class TriggerQuestFinished : public QuestTriggerCondition {
 public:
  explicit TriggerQuestFinished(std::string questName) : m_questName(std::move(questName)) {}
  bool CheckEvent(const std::string& triggerEvent, const Metadata& metadata) override;

  std::string m_questName;
};

struct Reward {
  int m_ammount = 0;
  std::string m_resourceCode;
  std::string m_resourceObjectType;
};

class Quest {
 public:
  // Reads the quest's two flags.
  Quest(std::string id, std::string name);
  Quest(const Quest&) = delete;
  Quest& operator=(const Quest&) = delete;

  SubQuest& AddSubQuest(std::string id, std::string description);
  template <class T, class... Args>
  T& AddTrigger(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *owned;
    m_triggers.push_back(std::move(owned));
    return added;
  }
  Reward& AddReward(int amount, std::string resourceCode, std::string resourceObjectType);

  void Start();
  void Complete();
  // Writes both flags, then the save data out.
  void Save();
  void Load();
  void DeleteSave();
  // Not completed, not active, triggers forgotten, every sub-quest back to step 0, the keys deleted.
  void Reset();

  // Asks each trigger not yet triggered; true only with at least one trigger and every one asked
  // now saying yes.
  bool CheckTriggers(const std::string& triggerEvent, const Metadata& metadata);
  // Advances every sub-quest not yet completed; true when all report completion.
  bool CheckEvent(const std::string& questEvent, const Metadata& metadata);

  // None out of range.
  SubQuest* GetSubQuest(int index) const;
  SubQuest* SearchSubQuestByName(std::string_view id) const;
  std::vector<Reward> Rewards() const { return m_rewards; }

  const std::string& Id() const { return m_id; }
  const std::string& Name() const { return m_name; }
  bool IsCompleted() const { return m_isCompleted; }
  bool IsActive() const { return m_isActive; }
  const std::vector<std::unique_ptr<SubQuest>>& SubQuests() const { return m_subquests; }
  const std::vector<std::unique_ptr<QuestTriggerCondition>>& Triggers() const { return m_triggers; }

  std::string m_id;
  std::string m_name;
  bool m_isCompleted = false;
  bool m_isActive = false;
  bool IsNew = false;

 private:
  std::vector<std::unique_ptr<QuestTriggerCondition>> m_triggers;
  std::vector<std::unique_ptr<SubQuest>> m_subquests;
  std::vector<Reward> m_rewards;
};

template <class Visit>
bool SubQuest::WalkBack(Visit&& visit) const {
  const int from = std::min<int>(m_step, static_cast<int>(m_elements.size())) - 1;
  for (int i = from; i >= 0; --i) {
    QuestElement& element = *m_elements[static_cast<size_t>(i)];
    if (!visit(element)) return false;
    if (auto* condition = dynamic_cast<QuestCondition*>(&element)) {
      if (!condition->NestedSubQuest().WalkBack(visit)) return false;
    }
  }
  return true;
}

}  // namespace Quests
