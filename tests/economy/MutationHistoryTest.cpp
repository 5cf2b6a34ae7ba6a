// The journal: entries and their stored form, merging, the batch trigger, uploads and their
// acknowledgement, the settings' floors, loading, and what reaches the disk when.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/savedata/SaveDataManager.h"
#include "economy/EconomyFixture.h"
#include "economy/MarketEvents.h"
#include "economy/MutationHistoryManager.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "settings/CoreSettingsRecords.h"

namespace {

using namespace EconomyTest;
using Engine::PlayerPrefs;
using ZQMarket::MutationHistoryManager;

constexpr const char* kUpload = "partial-online-data";

std::string Entry(int index) {
  return PlayerPrefs::GetString("transhist_transaction_" + std::to_string(index), "<none>");
}

// Builds the exact text the journal stores, so comparing with it also pins the field order and
// spacing. In the uploads below, objectType 0 goes out as "bank" and 1 as "base_inventory". The
// description and key go in unescaped, so pass only text that needs no JSON escaping.
std::string StoredEntry(int index, int amount, const std::string& description, int objectType, const std::string& key,
                        const std::string& type = "transaction") {
  return R"({"mutationIndex":)" + std::to_string(index) + R"(,"amount":)" + std::to_string(amount) + R"(,"type":")" +
         type + R"(","description":")" + description + R"(","objectType":)" + std::to_string(objectType) +
         R"(,"objectKey":")" + key + R"("})";
}

// Keeps the order of the entries, so comparing the result checks their sequence as well as which
// ones are there.
std::vector<int> Indices(const std::vector<MutationHistoryManager::Mutation>& entries) {
  std::vector<int> indices;
  for (const auto& entry : entries) indices.push_back(entry.mutationIndex);
  return indices;
}

// The indices an upload carries.
std::vector<int> Batch(const Queued& upload) {
  std::vector<int> indices;
  // An upload without a queue list gives an empty batch instead of a null dereference. An entry
  // without a readable index shows up as -1, which matches no expected index.
  const ZQCore::Json::Value* queue = upload.request.requestData.args.Find("queue");
  if (!queue || !queue->AsList()) return indices;
  for (const auto& entry : *queue->AsList()) indices.push_back(entry["mutation_index"].AsInt().value_or(-1));
  return indices;
}

// Each acknowledgement is a later copy of the one record, as the back end sends it.
std::string Acknowledgement(int index) {
  const std::string n = std::to_string(index);
  return R"({"hits": {"mh": {"object_id": "mh", "object_type": "mutation_history_data", "updated_on": )" + n +
         R"(, "current_mutation_index": )" + n + R"(}}, "order": ["mh"]})";
}

// Tests drive one journal against the fixture's recorder: an addition may queue an upload,
// TakeUpload removes it from the recorder, and the test then answers through the upload's own
// finished or error callback. Nothing is answered by itself, so a test decides exactly when a
// reply arrives relative to other additions.
class JournalTest : public EconomyFixture {
 protected:
  void EndProcess() override {
    // The journal goes before the base fixture ends the process, so it is not left alive past the
    // state it was started on.
    journal.reset();
    EconomyFixture::EndProcess();
  }

  // Calling this again replaces the journal with one that loads whatever PlayerPrefs holds at that
  // moment, so seed the stored keys and settings first. The new object is constructed before the
  // old one is destroyed, and Initialise runs after both.
  MutationHistoryManager& Start() {
    journal = std::make_unique<MutationHistoryManager>();
    journal->Initialise();
    return *journal;
  }

  // The one upload queued since the last take.
  Queued TakeUpload() {
    std::vector<Queued> uploads = Take(kUpload);
    // EXPECT rather than ASSERT, because a fatal gtest assertion can only be used in a function
    // returning void. The next line therefore has to cope with an empty list itself.
    EXPECT_EQ(uploads.size(), 1u);
    return uploads.empty() ? Queued{} : std::move(uploads.back());
  }
  void Acknowledge(const Queued& upload, int index) const { upload.finished(Answer(Acknowledgement(index))); }

  // A first online credit trips the time-out and goes at once; its acknowledgement starts the 10 s.
  void SendFirst() {
    ASSERT_TRUE(journal->DoBankTransaction("coin", 1, "first"));
    // The current index is the next one to be handed out, so the entry just written is one below
    // it: after the first credit the index is 2 and the acknowledgement names 1.
    Acknowledge(TakeUpload(), journal->GetCurrentMutationIndex() - 1);
  }

  std::unique_ptr<MutationHistoryManager> journal;
};

TEST_F(JournalTest, AFirstStartSendsNothingAndTheFirstOnlineAdditionGoesAtOnceInItsWireForm) {
  Start();
  EXPECT_EQ(journal->GetCurrentMutationIndex(), 1);
  EXPECT_TRUE(recorder.queued.empty());

  ASSERT_TRUE(journal->DoBankTransaction("coin", 5));
  // A call without a description stores "none", whereas inventory entries store an empty
  // description.
  EXPECT_EQ(Entry(1), StoredEntry(1, 5, "none", 0, "coin"));
  EXPECT_EQ(PlayerPrefs::GetInt(MutationHistoryManager::MUTATION_INDEX), 2);

  const Queued upload = TakeUpload();
  EXPECT_EQ(upload.request.method, "POST");
  EXPECT_EQ(upload.cacheTimeout, 0);
  EXPECT_EQ(Tight(*upload.request.requestData.args.Find("queue")),
            R"([{"mutation_index":1,"object_type":"bank","parameters":{"type":"transaction","amount":5,)"
            R"("description":"none","currency_code":"coin"}}])");
  EXPECT_EQ(Tight(*upload.request.requestData.args.Find("returned_object_types")), R"(["bank","base_inventory"])");

  // The acknowledgement has three effects: the acknowledged index is persisted, the stored entry
  // is erased, and its amount leaves the local mutation because the back end now holds it.
  Acknowledge(upload, 1);
  EXPECT_EQ(recorder.cacheWrites, 1);
  EXPECT_EQ(PlayerPrefs::GetInt(MutationHistoryManager::LAST_MUTATION_INDEX), 1);
  EXPECT_EQ(Entry(1), "<none>");
  EXPECT_EQ(journal->GetBankMutation("coin"), 0);
  EXPECT_TRUE(recorder.queued.empty());
}

TEST_F(JournalTest, CreditsMergeIntoTheLastEntryUntilADebitTripsTheTrigger) {
  Start();
  SendFirst();
  int events = 0;
  ZQMarket::MarketEvents::CurrencyUpdated.Add(this, [&events] { ++events; });

  ASSERT_TRUE(journal->DoBankTransaction("coin", 5, "x"));
  // Each merge adds to the amount and appends the description after a semicolon: four credits of 5
  // become one entry of 20 with "x;a;b;c". Only one index is used, so the next stays at 3, yet
  // each credit still raises its own event.
  for (const char* description : {"a", "b", "c"}) ASSERT_TRUE(journal->DoBankTransaction("coin", 5, description));
  EXPECT_EQ(Entry(2), StoredEntry(2, 20, "x;a;b;c", 0, "coin"));
  EXPECT_EQ(journal->GetCurrentMutationIndex(), 3);
  EXPECT_EQ(journal->GetBankMutation("coin"), 20);
  EXPECT_EQ(events, 4);
  EXPECT_TRUE(recorder.queued.empty());

  // Another currency does not merge into the coin entry.
  ASSERT_TRUE(journal->DoBankTransaction("gem", 1, "g"));
  EXPECT_EQ(Entry(3), StoredEntry(3, 1, "g", 0, "gem"));
  EXPECT_TRUE(recorder.queued.empty());

  ASSERT_TRUE(journal->DoBankTransaction("coin", -20, "spend"));
  EXPECT_EQ(Entry(4), StoredEntry(4, -20, "spend", 0, "coin"));
  // The mutation sums the entries not yet acknowledged, 20 - 20 = 0, so zero here does not mean
  // there is nothing to send: the batch below still carries entries 2 and 4, along with the gem
  // entry 3.
  EXPECT_EQ(journal->GetBankMutation("coin"), 0);
  EXPECT_EQ(Batch(TakeUpload()), (std::vector<int>{2, 3, 4}));
  // The handler captures the local events by reference and is registered under this, so it must be
  // removed before the test body returns.
  ZQMarket::MarketEvents::CurrencyUpdated.Remove(this);
}

TEST_F(JournalTest, InventoryEntriesNeverMergeAndAZeroAmountRecordsNothing) {
  Start();
  SendFirst();
  int events = 0;
  ZQMarket::MarketEvents::CurrencyUpdated.Add(this, [&events] { ++events; });

  ASSERT_TRUE(journal->DoInventoryTransaction("car_red", 1));
  ASSERT_TRUE(journal->DoInventoryTransaction("car_red", 1));
  // Two identical additions keep an index each, unlike bank credits. The mutation of 2 is the sum
  // of both entries.
  EXPECT_EQ(Entry(2), StoredEntry(2, 1, "", 1, "car_red"));
  EXPECT_EQ(Entry(3), StoredEntry(3, 1, "", 1, "car_red"));
  EXPECT_EQ(journal->GetInventoryMutation("car_red"), 2);
  EXPECT_EQ(journal->GetInventoryItemBalance("car_red"), 2);
  EXPECT_EQ(events, 0) << "only bank entries announce a currency change";

  EXPECT_FALSE(journal->DoBankTransaction("coin", 0, "nothing"));
  EXPECT_FALSE(journal->DoInventoryTransaction("car_red", 0));
  // Indices 1 to 3 are taken by the first credit and the two cars. A refused zero amount must not
  // use up an index, write a key or raise an event.
  EXPECT_EQ(journal->GetCurrentMutationIndex(), 4);
  EXPECT_EQ(Entry(4), "<none>");
  EXPECT_EQ(events, 0);
  ZQMarket::MarketEvents::CurrencyUpdated.Remove(this);
}

TEST_F(JournalTest, TenNewEntriesOrTheTimeOutTripTheTrigger) {
  Start();
  SendFirst();
  // Nine entries stay one short of the default count of 10, and the tenth sends them all.
  // SendFirst has already restarted the time-out, so only the count can trip the trigger here.
  for (int i = 0; i < 9; ++i) ASSERT_TRUE(journal->DoInventoryTransaction("car_red", 1));
  EXPECT_TRUE(recorder.queued.empty());
  ASSERT_TRUE(journal->DoInventoryTransaction("car_red", 1));
  EXPECT_EQ(Batch(TakeUpload()).size(), 10u);

  // The limit is exclusive: at exactly 10 s nothing goes, at 10.5 s the next addition sends. The
  // ten entries still awaiting an answer do not count again towards the trigger, or the credit at
  // 10 s would have gone out.
  world().AdvanceDeviceTime(10.0);
  ASSERT_TRUE(journal->DoBankTransaction("coin", 1, "late"));
  EXPECT_TRUE(recorder.queued.empty()) << "10 s after the upload started is still within the time-out";
  world().AdvanceDeviceTime(0.5);
  // This credit merges into the one before it, so the batch is 10 + 1 = 11 entries and not 12.
  ASSERT_TRUE(journal->DoBankTransaction("coin", 1, "later"));
  EXPECT_EQ(Batch(TakeUpload()).size(), 11u) << "the unacknowledged ten and the coin entry";
}

TEST_F(JournalTest, AnAcknowledgementDropsTheEntriesUpToItsIndex) {
  // The next index is 10 and the last acknowledged one is 4, which leaves 5 to 9 to load. Each
  // amount equals its index, so the sums show which entries remain: 5+6+7+8+9 = 35 before the
  // acknowledgement and 8+9 = 17 after it.
  PlayerPrefs::SetInt(MutationHistoryManager::MUTATION_INDEX, 10);
  PlayerPrefs::SetInt(MutationHistoryManager::LAST_MUTATION_INDEX, 4);
  for (int i = 5; i <= 9; ++i)
    PlayerPrefs::SetString("transhist_transaction_" + std::to_string(i), StoredEntry(i, i, "d", 0, "coin"));
  Start();
  // Entries left over from an earlier run go out from Start itself, without waiting for a new
  // addition.
  const Queued upload = TakeUpload();
  EXPECT_EQ(Batch(upload), (std::vector<int>{5, 6, 7, 8, 9}));
  EXPECT_EQ(journal->GetBankMutation("coin"), 35);

  // A partial acknowledgement: the upload carried 5 to 9, but only the entries up to 7 may go.
  // Dropping the whole batch would lose 8 and 9.
  Acknowledge(upload, 7);
  EXPECT_EQ(Indices(journal->GetUnsentMutations()), (std::vector<int>{8, 9}));
  EXPECT_EQ(PlayerPrefs::GetInt(MutationHistoryManager::LAST_MUTATION_INDEX), 7);
  for (int i = 5; i <= 7; ++i) EXPECT_FALSE(PlayerPrefs::HasKey("transhist_transaction_" + std::to_string(i))) << i;
  EXPECT_EQ(Entry(8), StoredEntry(8, 8, "d", 0, "coin"));
  EXPECT_EQ(journal->GetBankMutation("coin"), 17);
  EXPECT_TRUE(recorder.queued.empty()) << "the trigger has not tripped again";
}

TEST_F(JournalTest, TheSettingsLimitsNeverGoBelowTheDefaults) {
  struct Case {
    const char* name;
    bool record;
    int timeOut, count;
    int expectedTimeOut, expectedCount;
  };
  // Each limit is the larger of the setting and its default, so 5000 becomes 10000 while 20000
  // stands. In the first case the two zeros are never applied, because no settings record is
  // created.
  const Case cases[] = {
      {"no record", false, 0, 0, 10000, 10},
      {"below the floors", true, 5000, 5, 10000, 10},
      {"above them", true, 20000, 30, 20000, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings.document = std::make_shared<ZQGameSettings::GameSettings::GameSettings>();
    settings.document->mutationHistorySettings.reset();
    if (c.record) {
      settings.document->mutationHistorySettings =
          std::make_shared<ZQGameSettings::GameSettings::MutationHistorySettings>();
      settings.document->mutationHistorySettings->defaultTimeOut = c.timeOut;
      settings.document->mutationHistorySettings->defaultPositiveMutationsCount = c.count;
    }
    Start();
    EXPECT_EQ(journal->GetTimeOutMax(), c.expectedTimeOut);
    EXPECT_EQ(journal->GetMutationCountMax(), c.expectedCount);
  }
  settings.document.reset();
  Start();
  EXPECT_EQ(journal->GetTimeOutMax(), 10000) << "without a settings document";
}

TEST_F(JournalTest, LoadingSkipsMissingKeysAndEntriesWithoutAType) {
  // With a next index of 6 and nothing acknowledged, loading looks at 1 to 5: 2 has no key, 3 has
  // an empty type and 4 does not parse, which leaves 1 and 5. The differing amounts show what was
  // skipped, since counting 3 or 6 would raise the coin sum above 5.
  PlayerPrefs::SetInt(MutationHistoryManager::MUTATION_INDEX, 6);
  PlayerPrefs::SetString("transhist_transaction_1", StoredEntry(1, 5, "none", 0, "coin"));
  PlayerPrefs::SetString("transhist_transaction_3", StoredEntry(3, 7, "none", 0, "coin", ""));
  PlayerPrefs::SetString("transhist_transaction_4", "not json");
  PlayerPrefs::SetString("transhist_transaction_5", StoredEntry(5, 1, "", 1, "car_red"));
  PlayerPrefs::SetString("transhist_transaction_6", StoredEntry(6, 9, "none", 0, "coin"));  // beyond the next index
  Start();
  world().ExpectLog(Engine::Log::Level::Warning, "transhist_transaction_4");
  EXPECT_EQ(journal->GetBankMutation("coin"), 5);
  EXPECT_EQ(journal->GetInventoryMutation("car_red"), 1);

  const Queued upload = TakeUpload();
  EXPECT_EQ(Tight(*upload.request.requestData.args.Find("queue")),
            R"([{"mutation_index":1,"object_type":"bank","parameters":{"type":"transaction","amount":5,)"
            R"("description":"none","currency_code":"coin"}},{"mutation_index":5,"object_type":"base_inventory",)"
            R"("parameters":{"type":"transaction","amount":1,"description":"","item_code":"car_red"}}])");
}

TEST_F(JournalTest, AnUploadErrorKeepsEverythingAndNothingIsSentUntilTheTriggerTrips) {
  Start();
  ASSERT_TRUE(journal->DoBankTransaction("coin", 5, "a"));
  // A failed upload neither drops its entry nor retries by itself. The attempt still restarted the
  // time-out, which is why the credit that follows at once stays unsent.
  TakeUpload().error(ZQCore::Json::Table{});
  EXPECT_EQ(Indices(journal->GetUnsentMutations()), (std::vector<int>{1}));
  EXPECT_EQ(Entry(1), StoredEntry(1, 5, "a", 0, "coin"));

  ASSERT_TRUE(journal->DoBankTransaction("coin", 5, "b"));
  EXPECT_TRUE(recorder.queued.empty());
  EXPECT_EQ(Entry(2), StoredEntry(2, 5, "b", 0, "coin")) << "an entry collected for an upload takes no more";

  // A debit trips the trigger whatever the count or time. The batch starts from the oldest
  // unacknowledged entry, so the failed entry 1 goes again with 2 and 3.
  ASSERT_TRUE(journal->DoBankTransaction("coin", -1, "c"));
  EXPECT_EQ(Batch(TakeUpload()), (std::vector<int>{1, 2, 3}));
}

TEST_F(JournalTest, AReplyWithoutAnAcknowledgementClearsNothing) {
  Start();
  ASSERT_TRUE(journal->DoBankTransaction("coin", 5, "a"));
  // The reply succeeds but holds no mutation history object, so there is no index to clear up to.
  // The entry stays and the acknowledged index remains 0.
  TakeUpload().finished(Answer(R"({"hits": {}, "order": []})"));
  world().ExpectLog(Engine::Log::Level::Error, "without a mutation history");
  EXPECT_EQ(Indices(journal->GetUnsentMutations()), (std::vector<int>{1}));
  EXPECT_EQ(PlayerPrefs::GetInt(MutationHistoryManager::LAST_MUTATION_INDEX), 0);
  EXPECT_TRUE(recorder.queued.empty());
}

TEST_F(JournalTest, OfflineAdditionsCountAndGoWithTheFirstOnlineAdditionThatMaySend) {
  Start();
  Online(false);
  ASSERT_TRUE(journal->DoBankTransaction("coin", 5, "a"));  // trips the time-out
  // The first credit tripped the trigger, which closes its entry to merging even though it could
  // not be sent. This one therefore gets index 2, and the later batch lists four entries rather
  // than three.
  ASSERT_TRUE(journal->DoBankTransaction("coin", 7, "b"));
  ASSERT_TRUE(journal->DoInventoryTransaction("car_red", 1));
  EXPECT_TRUE(recorder.queued.empty());
  EXPECT_EQ(journal->GetBankMutation("coin"), 12);

  Online(true);
  ASSERT_TRUE(journal->DoBankTransaction("coin", 1, "c"));
  EXPECT_EQ(Batch(TakeUpload()), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(JournalTest, ACreditArrivingWhileItsEntryIsInFlightIsNotLost) {
  Start();
  SendFirst();  // acknowledged: the back end holds +1
  // Stands in for the balance the server holds, so that server balance plus local mutation can be
  // checked against the sum of all the transactions.
  int backEnd = 1;

  Online(false);
  ASSERT_TRUE(journal->DoBankTransaction("coin", -20, "spend"));  // trips the trigger
  Online(true);
  // The time-out has not run out since SendFirst, so this credit goes at once only because the
  // trigger tripped offline is remembered until a send is possible.
  ASSERT_TRUE(journal->DoBankTransaction("coin", 5, "k"));
  const Queued held = TakeUpload();
  const std::vector<int> batch = Batch(held);
  ASSERT_EQ(batch, (std::vector<int>{2, 3}));

  // Entry 3 is already in the held upload, so this credit has to open entry 4. Merged into 3, it
  // would be erased by the acknowledgement of 3 without the back end ever having received it.
  ASSERT_TRUE(journal->DoBankTransaction("coin", 5, "later"));
  EXPECT_TRUE(recorder.queued.empty());
  Acknowledge(held, 3);
  backEnd += -20 + 5;

  // The server has 1 - 20 + 5 = -14 and the journal still adds 5, giving -9, the same as the sum
  // of the four transactions.
  EXPECT_EQ(backEnd + journal->GetBankMutation("coin"), 1 - 20 + 5 + 5);
  EXPECT_EQ(Entry(4), StoredEntry(4, 5, "later", 0, "coin"));
  world().AdvanceDeviceTime(11.0);
  // Entry 4 has not been collected for an upload yet, so this credit merges into it and the batch
  // holds the single index 4.
  ASSERT_TRUE(journal->DoBankTransaction("coin", 1, "next"));
  EXPECT_EQ(Batch(TakeUpload()), (std::vector<int>{4}));
}

TEST_F(JournalTest, AdditionsReachTheDiskOnlyAtASavePointAndComeBackAfterARestart) {
  // Reads the whole preferences file as raw bytes, so any write that changes its content shows up
  // in a comparison.
  auto read = [this] {
    std::ifstream in(prefsFile(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  std::vector<MutationHistoryManager::Mutation> kept;
  {
    ZQCore::SaveData::SaveDataManager saveData;
    saveData.Initialise(nullptr);
    Start();
    // Gives the first save something to write, so the snapshot taken next is a real file to
    // compare with and not an empty string.
    PlayerPrefs::SetInt("marker", 1);
    saveData.Save();
    const std::string before = read();
    ASSERT_FALSE(before.empty());
    // Offline, no upload can start and no acknowledgement can clear entries, so what is saved is
    // exactly what was added.
    Online(false);
    ASSERT_TRUE(journal->DoBankTransaction("coin", 5, "a"));
    ASSERT_TRUE(journal->DoBankTransaction("coin", 7, "b"));
    ASSERT_TRUE(journal->DoInventoryTransaction("car_red", 1));
    EXPECT_EQ(read(), before);

    saveData.Save();  // what the pause does
    EXPECT_NE(read(), before);
    kept = journal->GetUnsentMutations();
  }
  Restart();
  Online(false);
  Start();
  const std::vector<MutationHistoryManager::Mutation> loaded = journal->GetUnsentMutations();
  // Fatal on purpose: the loop below indexes loaded by the size of kept, so the two must have the
  // same length first.
  ASSERT_EQ(Indices(loaded), Indices(kept));
  for (size_t i = 0; i < kept.size(); ++i) {
    EXPECT_EQ(loaded[i].amount, kept[i].amount);
    EXPECT_EQ(loaded[i].description, kept[i].description);
    EXPECT_EQ(loaded[i].objectType, kept[i].objectType);
    EXPECT_EQ(loaded[i].objectKey, kept[i].objectKey);
  }
  EXPECT_EQ(journal->GetBankMutation("coin"), 12);
  EXPECT_EQ(journal->GetInventoryMutation("car_red"), 1);
  // Three entries came back, so numbering continues at 4. Starting again at 1 would overwrite
  // entries not yet sent.
  EXPECT_EQ(journal->GetCurrentMutationIndex(), 4);
}

TEST_F(JournalTest, AReplyAfterTheJournalIsGoneDoesNothing) {
  Start();
  ASSERT_TRUE(journal->DoBankTransaction("coin", 5, "a"));
  // The copied upload keeps its callbacks beyond the journal's lifetime, as a slow reply would.
  // With the journal alive, the same answer would store index 1 and write the cache once, so the
  // zeros below show that the callback did neither.
  const Queued upload = TakeUpload();
  journal.reset();
  Acknowledge(upload, 1);
  EXPECT_EQ(PlayerPrefs::GetInt(MutationHistoryManager::LAST_MUTATION_INDEX), 0);
  EXPECT_EQ(recorder.cacheWrites, 0);
}

}  // namespace
