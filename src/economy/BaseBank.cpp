/*
 * Implements the money calls for two banks over a shared base: one works on the market's balance
 * and journal, the other on numbers in save data. A change reads the current balance, applies the
 * amount, offers an analytics event and raises MoneyValueChanged. The base listens to that same
 * event to record the latest balance per currency, and compares it with the one noted at the stage
 * start. InitialiseBank comes before other use, because it stores the delegate, registers the
 * listeners and, for the market bank, fills the currency list.
 */
#include "economy/BaseBank.h"

#include <algorithm>
#include <charconv>
#include <memory>

#include "analytics/EconomySchemas.h"
#include "core/savedata/Buckets.h"
#include "core/services/IGameSettingsManager.h"
#include "core/umbrella/AnalyticsAccess.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/MarketAccess.h"
#include "core/umbrella/Umbrella.h"
#include "economy/MarketEvents.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "frontend/GameCoreEvents.h"
#include "settings/GameSettings.h"

namespace ZQGameCore {

using ZQCore::SaveData::BucketGameCore;
using ZQMarket::MarketEvents;

// ---- BaseBank

BaseBank::~BaseBank() { BaseBank::Dispose(); }

// The derived banks call this first, so the base is already listening when they announce their
// opening balances.
void BaseBank::InitialiseBank(IDelegate* del) {
  m_bankDelegate = del;
  GameCoreEvents::GameStarted.Add(this, [this] { SetStageStartingMoney(""); });
  // The amounts carried by the event are ignored; the handler reads the balance again by currency
  // id.
  GameCoreEvents::MoneyValueChanged.Add(
      this, [this](int64_t, const std::string& currencyID, int64_t) { OnMoneyValueChanged(currencyID); });
}

void BaseBank::Dispose() {
  GameCoreEvents::GameStarted.Remove(this);
  GameCoreEvents::MoneyValueChanged.Remove(this);
}

// No value means that no delegate is set, which MoveOldBalances checks before adding the id to its
// search.
std::optional<std::string> BaseBank::GetGameRewardCurrencyID() const {
  if (!m_bankDelegate) return std::nullopt;
  return m_bankDelegate->GetGameRewardCurrencyID();
}

std::optional<std::vector<std::string>> BaseBank::GetGameCurrenciesNimba() const {
  if (!m_bankDelegate) return std::nullopt;
  return m_bankDelegate->GetGameCurrenciesNimba();
}

// Overwrites the previous stage's figure. The balance comes from the virtual FetchCurrentMoney, so
// the same code serves both banks.
void BaseBank::SetStageStartingMoney(const std::string& currencyID) {
  m_moneyAtStartOfStage[currencyID] = FetchCurrentMoney(currencyID);
}

void BaseBank::OnMoneyValueChanged(const std::string& currencyID) {
  m_newBankValue[currencyID] = FetchCurrentMoney(currencyID);
}

// Latest recorded balance minus the starting one: 100 at the start and 130 now gives 30, while 80
// now gives -20. The result is 0 if either figure has not been recorded for this id.
int64_t BaseBank::GetMoneyEarnedOnCurrentStage(const std::string& currencyID) const {
  const auto start = m_moneyAtStartOfStage.find(currencyID);
  const auto latest = m_newBankValue.find(currencyID);
  if (start == m_moneyAtStartOfStage.end() || latest == m_newBankValue.end()) return 0;
  return latest->second - start->second;
}

void BaseBank::SendBankAnalyticsEvent(const std::string& eventType, int32_t money, int64_t total,
                                      const std::optional<std::string>& context, const std::string& rewardType) {
  // Each level of the settings may be absent, so the pointers are tested from the outside in
  // before the flag is read.
  const auto settings = ZQCore::Umbrella::GameSettings().GetGameSettings();
  if (!settings || !settings->gameCoreSettings || !settings->gameCoreSettings->enableBankAnalytics) return;
  ZQCore::Umbrella::Analytics().AddEvent(
      std::make_shared<ZQAnalytics::Analytics::BankTransactionSchema>(eventType, money, total, context, rewardType));
}

// ---- NimbaBank

NimbaBank::~NimbaBank() { NimbaBank::Dispose(); }

// The market listeners are added before the opening balances are read. Each listener leads to the
// same full comparison, since these events do not say which currency changed.
void NimbaBank::InitialiseBank(IDelegate* del) {
  BaseBank::InitialiseBank(del);
  MarketEvents::CurrencyUpdated.Add(this, [this] { OnBalanceChanged(); });
  MarketEvents::ProductPurchased.Add(this, [this] { OnBalanceChanged(); });
  MarketEvents::ProductsFetched.Add(this, [this] { OnBalanceChanged(); });
  m_listening = true;
  // Without a delegate the default id is empty, and the list below ends up with that one empty id.
  m_defaultCurrency = del ? del->GetGameRewardCurrencyID() : std::string();
  m_currencies = del ? del->GetGameCurrenciesNimba() : std::vector<std::string>();
  // The reward currency must be in the list, or OnBalanceChanged would never compare it. A list of
  // A and B with reward currency C becomes A, B, C.
  if (std::find(m_currencies.begin(), m_currencies.end(), m_defaultCurrency) == m_currencies.end())
    m_currencies.push_back(m_defaultCurrency);
  // Sized before the loop because m_prevMoney runs parallel to m_currencies: a listener reacting
  // to the first announcement may cause OnBalanceChanged, which indexes every slot.
  m_prevMoney.assign(m_currencies.size(), 0);
  for (size_t i = 0; i < m_currencies.size(); ++i) {
    m_prevMoney[i] = FetchCurrentMoney(m_currencies[i]);
    // The opening balance is sent both as the total and as the change.
    GameCoreEvents::SendMoneyValueChanged(m_prevMoney[i], m_currencies[i], m_prevMoney[i]);
  }
}

// May run twice, once by an explicit call and again from the destructor; the flag makes the second
// pass skip the market events.
void NimbaBank::Dispose() {
  BaseBank::Dispose();
  if (!m_listening) return;
  m_listening = false;
  MarketEvents::CurrencyUpdated.Remove(this);
  MarketEvents::ProductPurchased.Remove(this);
  MarketEvents::ProductsFetched.Remove(this);
}

int64_t NimbaBank::FetchCurrentMoney(const std::string& currencyID) {
  return ZQCore::Umbrella::Market().GetBalanceForCurrency(Resolve(currencyID));
}

// An amount of 3000000000 is journalled as 2147483647; a plain cast would turn it into a negative
// number.
int32_t NimbaBank::JournalAmount(int64_t amount) {
  const int64_t clamped = std::clamp<int64_t>(amount, INT32_MIN, INT32_MAX);
  if (clamped != amount)
    Engine::Log::Warning("NimbaBank: the amount " + std::to_string(amount) + " is beyond 32 bits; journalled as " +
                         std::to_string(clamped));
  return static_cast<int32_t>(clamped);
}

// Expects a resolved currency id, because it passes the id on unchanged. The callers in this class
// run Resolve first.
void NimbaBank::DoTransaction(const std::string& currencyID, int64_t amount, const std::string& description) {
  ZQCore::Umbrella::Market().DoCurrencyTransaction(currencyID, JournalAmount(amount), description);
}

// Position shared by m_currencies and m_prevMoney, or -1 for a currency that is not tracked.
int NimbaBank::Index(const std::string& currencyID) const {
  const auto found = std::find(m_currencies.begin(), m_currencies.end(), currencyID);
  return found == m_currencies.end() ? -1 : static_cast<int>(found - m_currencies.begin());
}

void NimbaBank::AddMoney(int64_t money, const std::string& context, const std::string& rewardType,
                         const std::string& currencyID) {
  const std::string currency = Resolve(currencyID);
  // Worked out before the transaction, so that the balance read afterwards can be compared with
  // it. With 100 held and 20 added, 120 is expected.
  const int64_t expected = FetchCurrentMoney(currency) + money;
  const int index = Index(currency);
  DoTransaction(currency, money, context);
  SendBankAnalyticsEvent(EARNED_CONTEXT, static_cast<int32_t>(money), expected, context, rewardType);
  const int64_t now = FetchCurrentMoney(currency);
  // The balance handler has announced a credit that shows; one hidden by the balance floor is
  // announced here.
  if (now != expected) GameCoreEvents::SendMoneyValueChanged(expected, currency, money);
  if (index < 0) {
    Engine::Log::Warning("CurrencyID not found in the m_currencies array. Make sure to include all currencies used.");
    return;
  }
  // Stores what the market now shows, not the expected figure, so the next OnBalanceChanged
  // measures its difference from the visible balance.
  m_prevMoney[static_cast<size_t>(index)] = now;
}

bool NimbaBank::Purchase(int64_t cost, const std::string& description, const std::string& currencyID) {
  const std::string currency = Resolve(currencyID);
  const int64_t available = FetchCurrentMoney(currency);
  // A refused purchase leaves no trace: no journal entry, analytics event or announcement. A cost
  // equal to the balance is accepted.
  if (available < cost) return false;
  SendBankAnalyticsEvent(PURCHASE_CONTEXT, static_cast<int32_t>(-cost), available - cost, "", "");
  DoTransaction(currency, -cost, description);
  GameCoreEvents::SendMoneyValueChanged(available - cost, currency, -cost);
  return true;
}

// Written as two journal entries, since the journal takes changes and not totals. Going from 120
// to 50 records -120 and then 50.
void NimbaBank::OverrideMoney(int64_t money, const std::string& currencyID) {
  const std::string currency = Resolve(currencyID);
  const int64_t available = FetchCurrentMoney(currency);
  DoTransaction(currency, -available, OVERRIDE_MONEY_DESCRIPTION);
  DoTransaction(currency, money, OVERRIDE_MONEY_DESCRIPTION);
  SendBankAnalyticsEvent(OVERRIDE_CONTEXT, static_cast<int32_t>(money), money, "", "");
  GameCoreEvents::SendMoneyValueChanged(money, currency, money);
}

// Turns a market event without details into one announcement per currency that really changed.
// From 100 to 130 it sends the total 130 and the change 30.
void NimbaBank::OnBalanceChanged() {
  for (size_t i = 0; i < m_currencies.size(); ++i) {
    const int64_t balance = FetchCurrentMoney(m_currencies[i]);
    // Market events can arrive with no change in balance, for instance once per currency of a
    // fetched catalogue; these end here silently.
    if (balance == m_prevMoney[i]) continue;
    const int64_t diff = balance - m_prevMoney[i];
    // Updated before the announcement, so a listener that sets off another balance check does not
    // get the same difference twice.
    m_prevMoney[i] = balance;
    GameCoreEvents::SendMoneyValueChanged(balance, m_currencies[i], diff);
  }
}

// ---- LocalBank

void LocalBank::InitialiseBank(IDelegate* del) {
  // Must come first: MoveOldBalances asks the delegate for currency ids, and the delegate is set
  // here.
  BaseBank::InitialiseBank(del);
  // Done before the announcement below, so that the announced balance includes a moved one.
  MoveOldBalances();
  GameCoreEvents::SendMoneyValueChanged(FetchCurrentMoney(""), std::string(), 0);
}

void LocalBank::MoveOldBalances() {
  ZQCore::CoreAccess& core = ZQCore::Umbrella::Core();
  core.TransferBucketKeyAndSubkeys(OLD_SIMPLE_BANK_KEY, BucketGameCore::SIMPLE_BANK_MONEY_CORE);
  // Builds before the buckets kept each balance as a preference entry of its own. The store cannot
  // list its keys, so the ids the game core names are looked for.
  std::vector<std::string> ids{std::string()};
  // The list already holds the empty id, whose old key is the bare prefix. An id named twice does
  // no harm, because its old key is deleted on the first pass.
  if (const auto reward = GetGameRewardCurrencyID()) ids.push_back(*reward);
  if (const auto currencies = GetGameCurrenciesNimba()) ids.insert(ids.end(), currencies->begin(), currencies->end());
  for (const std::string& id : ids) {
    const std::string oldKey = OLD_SIMPLE_BANK_KEY + id;
    if (!Engine::PlayerPrefs::HasKey(oldKey)) continue;
    const std::string text = Engine::PlayerPrefs::GetString(oldKey, "");
    int64_t value = Engine::PlayerPrefs::GetInt(oldKey, 0);
    // A non-empty text entry takes precedence over the integer read. The whole text has to be a
    // number: 120 is taken as 120, but 12x gives 0.
    if (!text.empty()) {
      const char* end = text.data() + text.size();
      if (std::from_chars(text.data(), end, value).ptr != end) value = 0;
    }
    // A balance already in the bucket wins over the old one. The old key is deleted either way, so
    // later starts do not find it again.
    if (!core.GetString(BucketGameCore::SIMPLE_BANK_MONEY_CORE, std::nullopt, id)) Save(id, value);
    Engine::PlayerPrefs::DeleteKey(oldKey);
  }
}

// The currency id is the subkey, and an empty id is used as it is, with no default currency put in
// its place. A balance never saved reads as 0.
int64_t LocalBank::FetchCurrentMoney(const std::string& currencyID) {
  return ZQCore::Umbrella::Core().GetLong(BucketGameCore::SIMPLE_BANK_MONEY_CORE, 0, currencyID);
}

void LocalBank::Save(const std::string& currencyID, int64_t value) {
  ZQCore::Umbrella::Core().SetLong(BucketGameCore::SIMPLE_BANK_MONEY_CORE, value, currencyID);
}

void LocalBank::AddMoney(int64_t money, const std::string& context, const std::string& rewardType,
                         const std::string& currencyID) {
  const int64_t value = FetchCurrentMoney(currencyID) + money;
  // Saved before the event goes out, because the base's listener reads the balance back from save
  // data.
  Save(currencyID, value);
  SendBankAnalyticsEvent(EARNED_CONTEXT, static_cast<int32_t>(money), value, context, rewardType);
  GameCoreEvents::SendMoneyValueChanged(value, currencyID, money);
}

bool LocalBank::Purchase(int64_t cost, const std::string&, const std::string& currencyID) {
  const int64_t available = FetchCurrentMoney(currencyID);
  if (available < cost) return false;
  // With 100 held and a cost of 30, 70 is saved and announced with a change of -30.
  const int64_t value = available - cost;
  SendBankAnalyticsEvent(PURCHASE_CONTEXT, static_cast<int32_t>(-cost), value, "", "");
  Save(currencyID, value);
  GameCoreEvents::SendMoneyValueChanged(value, currencyID, -cost);
  return true;
}

void LocalBank::OverrideMoney(int64_t money, const std::string& currencyID) {
  // The old balance is needed only for the announced change and must be read before Save replaces
  // it: going from 120 to 50 announces -70.
  const int64_t available = FetchCurrentMoney(currencyID);
  SendBankAnalyticsEvent(OVERRIDE_CONTEXT, static_cast<int32_t>(money), money, OVERRIDE_CONTEXT, "");
  Save(currencyID, money);
  GameCoreEvents::SendMoneyValueChanged(money, currencyID, money - available);
}

}  // namespace ZQGameCore
