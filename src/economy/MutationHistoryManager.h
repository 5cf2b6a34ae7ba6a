#pragma once
// The journal of balance and inventory changes. A change counts at once (balances read the back
// end's value plus the unsent entries), is kept in the preference store's memory and reaches the
// disk at the store's save points, and is sent to the back end in batches; the back end's
// acknowledgement of an index drops the entries up to it. Main thread.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ZQServer::Server {
class ResponseObjectHandler;
}

namespace ZQMarket {

class MutationHistoryManager {
 public:
  enum class ObjectType : int32_t {
    BANK = 0,       // the key is a currency code
    INVENTORY = 1,  // the key is an inventory item code
  };

  // One journalled change of a balance.
  struct Mutation {
    int32_t mutationIndex = 0;
    int32_t amount = 0;
    std::string type;
    std::string description;
    ObjectType objectType = ObjectType::BANK;
    std::string objectKey;
  };

  static constexpr const char* MUTATION_INDEX = "transhist_transaction_id";
  static constexpr const char* LAST_MUTATION_INDEX = "last_transhist_transaction_id";
  static constexpr const char* TRANSACTION = "transhist_transaction_";
  static constexpr const char* TYPE_TRANSACTION = "transaction";
  static constexpr const char* NO_DESCRIPTION = "none";
  static constexpr int32_t DEFAULT_TIMEOUT = 10000;  // ms
  static constexpr int32_t DEFAULT_POSITIVE_MUTATIONS_COUNT = 10;

  MutationHistoryManager() = default;
  MutationHistoryManager(const MutationHistoryManager&) = delete;
  MutationHistoryManager& operator=(const MutationHistoryManager&) = delete;

  // Takes the settings' limits (never below the defaults), loads the journal and sends what is unsent.
  void Initialise();

  // False for an amount of 0, which records nothing. A bank entry without a description gets "none".
  bool DoBankTransaction(const std::string& currencyId, int32_t amount,
                         const std::optional<std::string>& description = std::nullopt);
  bool DoInventoryTransaction(const std::string& inventoryCode, int32_t amount);

  // The sums of the unsent entries of a key, cached per key.
  int32_t GetBankMutation(const std::string& currencyId);
  int32_t GetInventoryMutation(const std::string& inventoryCode);
  // The same sum for an item, computed afresh.
  int32_t GetInventoryItemBalance(const std::string& code) const;

  int32_t GetCurrentMutationIndex() const { return m_currentMutationIndex; }
  int32_t GetLastMutationIndexSent() const { return m_lastMutationIndexSent; }
  int32_t GetTimeOutMax() const { return m_timeOutMax; }
  int32_t GetMutationCountMax() const { return m_mutationCountMax; }
  // Every unsent entry, in ascending index.
  std::vector<Mutation> GetUnsentMutations() const;

 private:
  using Tree = std::map<std::string, std::vector<Mutation>>;
  using Sums = std::map<std::string, int32_t>;

  void LoadMutations();
  bool AddMutation(ObjectType objectType, const std::string& key, int32_t amount, const std::string& description);
  void RecordMutation(ObjectType objectType, const std::string& key, int32_t amount, const std::string& description);
  Mutation* FindLastMutation();
  void CheckBatchTrigger(int32_t amount);
  void SendMutationsToServer(bool force);
  void OnUploadSuccess(const std::shared_ptr<ZQServer::Server::ResponseObjectHandler>& reply);
  void ClearMutationsUpTo(int32_t index);
  void RecomputeSum(ObjectType objectType, const std::string& key);

  static void WriteMutation(const Mutation& mutation);
  static int32_t SumOf(const Tree& tree, const std::string& key);
  Tree& TreeOf(ObjectType objectType) {
    return objectType == ObjectType::BANK ? m_bankMutationTree : m_inventoryMutationTree;
  }
  Sums& SumsOf(ObjectType objectType) {
    return objectType == ObjectType::BANK ? m_bankMutationValue : m_inventoryMutationValue;
  }

  Tree m_bankMutationTree;
  Tree m_inventoryMutationTree;
  Mutation m_lastMutation;
  bool m_lastMutationIsValid = false;
  Sums m_bankMutationValue;
  Sums m_inventoryMutationValue;
  int32_t m_lastMutationIndexSent = 0;
  int32_t m_currentMutationIndex = 1;
  int64_t m_timeStamp = 0;
  bool m_canSendToServer = false;
  int32_t m_positiveMutationCount = 0;
  int32_t m_timeOutMax = DEFAULT_TIMEOUT;
  int32_t m_mutationCountMax = DEFAULT_POSITIVE_MUTATIONS_COUNT;
  // Upload replies hold it weakly: one that arrives after the journal is gone does nothing.
  std::shared_ptr<const int> m_life = std::make_shared<const int>(0);
};

}  // namespace ZQMarket
