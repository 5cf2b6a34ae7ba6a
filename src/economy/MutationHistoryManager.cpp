/*
 * Keeps numbered entries in two trees, bank and inventory, and mirrors each entry in the
 * preference store under its index. Entries above m_lastMutationIndexSent and below
 * m_currentMutationIndex are the unsent ones. A change is recorded, may close the current batch,
 * and is sent if a batch is closed and the network is reachable. The reply's index then removes
 * the acknowledged entries from trees and store, and the cached sums are rebuilt. Initialise must
 * run first, since it restores both indexes from the store.
 */
#include "economy/MutationHistoryManager.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "core/json/JsonCodec.h"
#include "core/json/Value.h"
#include "core/savedata/JsonUtility.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/ServerAccess.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/TimeUtils.h"
#include "economy/MarketEvents.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "server/EconomyRecords.h"
#include "server/EndpointRequests.h"
#include "server/ResponseObjectHandler.h"
#include "settings/GameSettings.h"

namespace ZQMarket {
namespace {

using Engine::PlayerPrefs;
using ZQCore::Json::Table;
using ZQCore::Json::Value;

// Index 7 gives "transhist_transaction_7".
std::string EntryKey(int32_t index) { return MutationHistoryManager::TRANSACTION + std::to_string(index); }

bool Reachable() { return Engine::Application::internetReachability() != Engine::NetworkReachability::NotReachable; }

// Refuses an entry that lacks one of its numbers or whose objectType is not 0 or 1, since TreeOf
// would file any other value under the inventory. Missing texts merely become empty.
std::optional<MutationHistoryManager::Mutation> ParseMutation(const std::string& text) {
  bool ok = false;
  const Value value = ZQCore::Json::Decode(text, ZQCore::Json::kSerializerRules, ok);
  const Table* table = value.AsTable();
  if (!ok || !table) return std::nullopt;
  MutationHistoryManager::Mutation mutation;
  auto integer = [table](std::string_view key) -> std::optional<int32_t> {
    const Value* field = table->Find(key);
    return field ? field->AsInt() : std::nullopt;
  };
  auto text_ = [table](std::string_view key) {
    const Value* field = table->Find(key);
    const std::string* found = field ? field->AsText() : nullptr;
    return found ? *found : std::string();
  };
  const std::optional<int32_t> index = integer("mutationIndex");
  const std::optional<int32_t> amount = integer("amount");
  const std::optional<int32_t> objectType = integer("objectType");
  if (!index || !amount || !objectType || *objectType < 0 || *objectType > 1) return std::nullopt;
  mutation.mutationIndex = *index;
  mutation.amount = *amount;
  mutation.type = text_("type");
  mutation.description = text_("description");
  mutation.objectType = static_cast<MutationHistoryManager::ObjectType>(*objectType);
  mutation.objectKey = text_("objectKey");
  return mutation;
}

}  // namespace

void MutationHistoryManager::Initialise() {
  const auto settings = ZQCore::Umbrella::GameSettings().GetGameSettings();
  if (settings && settings->mutationHistorySettings) {
    const auto& limits = *settings->mutationHistorySettings;
    m_timeOutMax = std::max(limits.defaultTimeOut, DEFAULT_TIMEOUT);
    m_mutationCountMax = std::max(limits.defaultPositiveMutationsCount, DEFAULT_POSITIVE_MUTATIONS_COUNT);
  }
  LoadMutations();
  // Forced, because m_canSendToServer starts false and entries left from an earlier run would
  // otherwise wait for a new batch to close.
  SendMutationsToServer(true);
}

void MutationHistoryManager::LoadMutations() {
  m_currentMutationIndex = PlayerPrefs::GetInt(MUTATION_INDEX, 1);
  m_lastMutationIndexSent = PlayerPrefs::GetInt(LAST_MUTATION_INDEX, 0);
  m_bankMutationTree.clear();
  m_inventoryMutationTree.clear();
  m_bankMutationValue.clear();
  m_inventoryMutationValue.clear();
  // Both ends are exclusive: with 4 sent and 8 current, entries 5, 6 and 7 are read. The 64-bit
  // counter keeps the + 1 from overflowing.
  for (int64_t index = int64_t{m_lastMutationIndexSent} + 1; index < m_currentMutationIndex; ++index) {
    const std::string key = EntryKey(static_cast<int32_t>(index));
    if (!PlayerPrefs::HasKey(key)) continue;
    std::optional<Mutation> mutation = ParseMutation(PlayerPrefs::GetString(key));
    if (!mutation) {
      Engine::Log::Warning("MutationHistoryManager: the journal entry " + key + " cannot be read; it is skipped");
      continue;
    }
    if (mutation->type.empty()) continue;
    // Ascending reads keep each key's entries in index order.
    TreeOf(mutation->objectType)[mutation->objectKey].push_back(std::move(*mutation));
  }
}

bool MutationHistoryManager::DoBankTransaction(const std::string& currencyId, int32_t amount,
                                               const std::optional<std::string>& description) {
  if (amount == 0) return false;
  return AddMutation(ObjectType::BANK, currencyId, amount, description.value_or(NO_DESCRIPTION));
}

bool MutationHistoryManager::DoInventoryTransaction(const std::string& inventoryCode, int32_t amount) {
  if (amount == 0) return false;
  return AddMutation(ObjectType::INVENTORY, inventoryCode, amount, std::string());
}

// The sum is refreshed before the currency event, because listeners may read the balance while it
// is being sent. The result is true even when nothing can be uploaded now: the entry is already in
// the journal.
bool MutationHistoryManager::AddMutation(ObjectType objectType, const std::string& key, int32_t amount,
                                         const std::string& description) {
  RecordMutation(objectType, key, amount, description);
  // While unreachable, a closed batch keeps its flag, so the next change made with a connection
  // sends it.
  if (Reachable()) SendMutationsToServer(false);
  RecomputeSum(objectType, key);
  if (objectType == ObjectType::BANK) MarketEvents::SendEventCurrencyUpdate();
  return true;
}

// Searches by key and index instead of keeping a pointer, which would dangle once a vector grows
// or an acknowledgement erases the entry.
MutationHistoryManager::Mutation* MutationHistoryManager::FindLastMutation() {
  if (!m_lastMutationIsValid) return nullptr;
  auto found = TreeOf(m_lastMutation.objectType).find(m_lastMutation.objectKey);
  if (found == TreeOf(m_lastMutation.objectType).end()) return nullptr;
  for (Mutation& entry : found->second)
    if (entry.mutationIndex == m_lastMutation.mutationIndex) return &entry;
  return nullptr;
}

void MutationHistoryManager::RecordMutation(ObjectType objectType, const std::string& key, int32_t amount,
                                            const std::string& description) {
  Mutation* last = FindLastMutation();
  // Consecutive credits to one currency share an entry while the batch is open: +50 and then +20
  // leave one entry of 70 with both descriptions joined by ";". Debits and inventory changes get
  // their own. The subtraction cannot overflow, as amount >= 0 is tested before it.
  const bool merge = objectType == ObjectType::BANK && amount >= 0 && last && last->objectType == ObjectType::BANK &&
                     last->objectKey == key && last->type == TYPE_TRANSACTION && last->amount <= INT32_MAX - amount;
  if (merge) {
    last->amount += amount;
    last->description += ";" + description;
    // Same index, so this overwrites the stored entry; neither the index nor the batch count
    // moves.
    WriteMutation(*last);
    m_lastMutation = *last;
  } else {
    Mutation mutation;
    mutation.mutationIndex = m_currentMutationIndex;
    mutation.amount = amount;
    mutation.type = TYPE_TRANSACTION;
    mutation.description = description;
    mutation.objectType = objectType;
    mutation.objectKey = key;
    TreeOf(objectType)[key].push_back(mutation);
    WriteMutation(mutation);
    // Stores one past the new entry, because LoadMutations stops before this value: after entry 7
    // it holds 8.
    PlayerPrefs::SetInt(MUTATION_INDEX, ++m_currentMutationIndex);
    m_lastMutation = std::move(mutation);
    m_lastMutationIsValid = true;
    // A debit is counted too, but the check below sets the count back to 0 at once.
    ++m_positiveMutationCount;
  }
  CheckBatchTrigger(amount);
}

// A debit closes the batch immediately. A credit closes it when the count reaches the limit or
// more than m_timeOutMax ms have passed since the last send: at the defaults, a third entry after
// 4000 ms leaves it open, and one after 10001 ms closes it. As m_timeStamp starts at 0, a credit
// before the first send closes it as well.
void MutationHistoryManager::CheckBatchTrigger(int32_t amount) {
  const int64_t sinceUpload = ZQCore::Utils::TimeUtils::GetEpochTimeMills() - m_timeStamp;
  if (amount >= 0 && m_positiveMutationCount < m_mutationCountMax && sinceUpload <= m_timeOutMax) return;
  m_positiveMutationCount = 0;
  m_canSendToServer = true;
  // The next credit must open a new entry instead of growing one in the closed batch.
  m_lastMutationIsValid = false;
}

void MutationHistoryManager::SendMutationsToServer(bool force) {
  if (!force && !m_canSendToServer) return;
  m_canSendToServer = false;
  // Nothing is outstanding when the indexes are adjacent, such as 7 sent and 8 current.
  if (int64_t{m_lastMutationIndexSent} + 1 >= m_currentMutationIndex) return;
  m_timeStamp = ZQCore::Utils::TimeUtils::GetEpochTimeMills();

  // A later credit must not merge into an entry on its way: the acknowledgement of its index would
  // drop the merged amount unsent.
  m_lastMutationIsValid = false;
  // Takes every unsent entry, not just those of the latest batch, so entries whose upload brought
  // no acknowledgement go out again.
  std::vector<Mutation> batch = GetUnsentMutations();
  if (batch.empty()) return;

  ZQServer::Requests::PartialOnlineData::PartialOnlineDataOptions options(
      std::move(batch), std::vector<std::string>{"bank", "base_inventory"});
  options.cacheTimeOut = 0;
  std::weak_ptr<const int> life = m_life;
  ZQServer::Requests::PartialOnlineData::SendPartialOnlineData(
      options, [](const Table&) {},
      [this, life](std::shared_ptr<ZQServer::Server::ResponseObjectHandler> reply) {
        if (!life.expired()) OnUploadSuccess(reply);
      });
}

void MutationHistoryManager::OnUploadSuccess(const std::shared_ptr<ZQServer::Server::ResponseObjectHandler>& reply) {
  ZQCore::Umbrella::Server().WriteOutCache();
  const auto data = reply ? reply->GetHitFromIndex<ZQServer::Requests::MutationHistoryData>(0) : nullptr;
  if (!data) {
    Engine::Log::Error(
        "MutationHistoryManager: the journal upload was answered without a mutation history; "
        "the entries stay for a later batch");
    return;
  }
  ClearMutationsUpTo(data->currentMutationIndex);
  // Not forced: it sends only if a closed batch is still waiting, for instance one closed while
  // the network was unreachable.
  SendMutationsToServer(false);
}

// An index of 6 removes entries 5 and 6 and keeps 7. The stored copy goes together with the entry
// in memory.
void MutationHistoryManager::ClearMutationsUpTo(int32_t index) {
  m_lastMutationIndexSent = index;
  PlayerPrefs::SetInt(LAST_MUTATION_INDEX, index);
  for (Tree* tree : {&m_bankMutationTree, &m_inventoryMutationTree}) {
    for (auto& [key, entries] : *tree) {
      std::erase_if(entries, [index](const Mutation& entry) {
        if (entry.mutationIndex > index) return false;
        PlayerPrefs::DeleteKey(EntryKey(entry.mutationIndex));
        return true;
      });
    }
  }
  for (ObjectType objectType : {ObjectType::BANK, ObjectType::INVENTORY}) {
    // The first pass refreshes sums already cached, the second adds keys that have entries but no
    // sum yet. A key whose entries are all gone falls to 0.
    for (auto& [key, sum] : SumsOf(objectType)) sum = SumOf(TreeOf(objectType), key);
    for (const auto& [key, entries] : TreeOf(objectType)) SumsOf(objectType)[key] = SumOf(TreeOf(objectType), key);
  }
}

std::vector<MutationHistoryManager::Mutation> MutationHistoryManager::GetUnsentMutations() const {
  std::vector<Mutation> all;
  for (const Tree* tree : {&m_bankMutationTree, &m_inventoryMutationTree})
    for (const auto& [key, entries] : *tree) all.insert(all.end(), entries.begin(), entries.end());
  // The trees are ordered by key, so indexes arrive mixed: bank 5 and 8 with inventory 6 become 5,
  // 6, 8.
  std::stable_sort(all.begin(), all.end(),
                   [](const Mutation& a, const Mutation& b) { return a.mutationIndex < b.mutationIndex; });
  return all;
}

int32_t MutationHistoryManager::GetBankMutation(const std::string& currencyId) {
  // Insertion tells a key never asked for from one whose cached sum is 0; only the former is added
  // up here.
  auto [found, inserted] = m_bankMutationValue.try_emplace(currencyId, 0);
  if (inserted) found->second = SumOf(m_bankMutationTree, currencyId);
  return found->second;
}

int32_t MutationHistoryManager::GetInventoryMutation(const std::string& inventoryCode) {
  auto [found, inserted] = m_inventoryMutationValue.try_emplace(inventoryCode, 0);
  if (inserted) found->second = SumOf(m_inventoryMutationTree, inventoryCode);
  return found->second;
}

int32_t MutationHistoryManager::GetInventoryItemBalance(const std::string& code) const {
  return SumOf(m_inventoryMutationTree, code);
}

void MutationHistoryManager::RecomputeSum(ObjectType objectType, const std::string& key) {
  SumsOf(objectType)[key] = SumOf(TreeOf(objectType), key);
}

int32_t MutationHistoryManager::SumOf(const Tree& tree, const std::string& key) {
  auto found = tree.find(key);
  if (found == tree.end()) return 0;
  int64_t sum = 0;
  for (const Mutation& entry : found->second) sum += entry.amount;
  // Added in 64 bits and then clamped: two entries of 2000000000 give 2147483647 instead of
  // wrapping negative.
  return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

// The field names must match those ParseMutation reads, or the entry is skipped at the next load.
void MutationHistoryManager::WriteMutation(const Mutation& mutation) {
  Table fields;
  fields.Set("mutationIndex", Value(mutation.mutationIndex));
  fields.Set("amount", Value(mutation.amount));
  fields.Set("type", Value(mutation.type));
  fields.Set("description", Value(mutation.description));
  fields.Set("objectType", Value(static_cast<int32_t>(mutation.objectType)));
  fields.Set("objectKey", Value(mutation.objectKey));
  // Integers and texts always have a JSON form.
  PlayerPrefs::SetString(EntryKey(mutation.mutationIndex),
                         ZQCore::SaveData::JsonUtility::ToJson(fields).value_or("{}"));
}

}  // namespace ZQMarket
