// The object cache: the newer-copy rule, entry order, searches by field, clearing, temporary records
// and the cached answer for a request about to be queued.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/DeviceClock.h"
#include "server/CacheRecords.h"
#include "server/Request.h"
#include "server/ResponseObjectHandler.h"
#include "server/ServerCache.h"

namespace {

using namespace ServerTest;
using ZQServer::Server::CacheSearchCriteria;
using ZQServer::Server::QueueItem;
using ZQServer::Server::RecordClass;
using ZQServer::Server::ResponseObjectHandler;
using ZQServer::Server::ServerObjectFactory;

// Milliseconds, whereas DeviceClock::Advance takes seconds: Advance(2) moves createdTime by 2000.
// Temporary IDs also end in this number.
constexpr int64_t kNow = 1709294400000;  // the test world's device clock

// With no fields given, the search matches on class alone. `include` decides whether records
// cached after an answer was stored may still join it.
CacheSearchCriteria Search(RecordClass type, std::map<std::string, std::string, std::less<>> fields = {},
                           bool include = false) {
  CacheSearchCriteria search;
  search.type = type;
  search.fieldData = std::move(fields);
  search.includeInServerResponse = include;
  return search;
}

QueueItem Item(const std::string& key) {
  QueueItem item;
  item.cacheKey = key;
  return item;
}

class ServerCacheTest : public CacheFixture {
 protected:
  // Reads each record's own objectID, not its cache key, so a test that compares IDs has to put
  // object_id in the JSON as well. The order of the search result is kept.
  std::vector<std::string> Ids(const std::vector<ServerCache::Document>& records) const {
    std::vector<std::string> ids;
    for (const auto& record : records) ids.push_back(record->objectID);
    return ids;
  }
  std::vector<std::string> AllNotes() const { return Ids(cache.SearchCache(Search(RecordClass::Of<Note>()))); }
};

// Each case caches a record under "a", lets two seconds pass, offers a second record under the
// same key and checks which of the two GetObject then gives. Identity is checked on two levels:
// the entry, and the record it holds as objectData.
TEST_F(ServerCacheTest, NewerCopyRule) {
  struct Case {
    const char* name;
    const char* cached;
    const char* incoming;
    bool replaced;
    const char* title;  // of the record cached afterwards: the incoming one is never merged in
  };
  const Case cases[] = {
      {"same update", R"({"object_type": "note", "updated_on": 5, "title": "old"})",
       R"({"object_type": "note", "updated_on": 5, "title": "new"})", false, "old"},
      {"newer update", R"({"object_type": "note", "updated_on": 5, "title": "old"})",
       R"({"object_type": "note", "updated_on": 6, "title": "new"})", true, "new"},
      {"older update", R"({"object_type": "note", "updated_on": 5, "title": "old"})",
       R"({"object_type": "note", "updated_on": 4, "title": "new"})", false, "old"},
      {"overwrite disabled", R"({"object_type": "locked", "updated_on": 5})",
       R"({"object_type": "note", "updated_on": 9, "title": "new"})", false, "<none>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto old = Put("a", c.cached);
    const auto oldEntry = cache.GetObject("a");
    // Copied out before SetObject runs. A kept entry is the same object with its createdTime
    // renewed, so reading oldEntry->createdTime afterwards would compare the new time with itself.
    const int64_t before = oldEntry->createdTime;
    // Set on the old entry only, so the isImportant check below shows that the mark carries over
    // to a replacing entry too.
    cache.SetCacheItemImportant("a", true);
    Engine::DeviceClock::Advance(2);

    const auto incoming = ServerObjectFactory::CreateInstance("note");
    incoming->ParseResponse(Data(c.incoming), true);
    const auto returned = cache.SetObject("a", incoming);
    ASSERT_NE(returned, nullptr);
    EXPECT_EQ(returned->objectData, incoming);  // the new entry, whichever the cache keeps

    const auto now = cache.GetObject("a");
    EXPECT_EQ(now->objectData, c.replaced ? incoming : old);
    EXPECT_TRUE(now->isImportant);
    EXPECT_EQ(now->createdTime, before + 2000);  // renewed when kept
    if (!c.replaced) {
      EXPECT_EQ(now, oldEntry);
    }
    EXPECT_EQ(TitleOf(now->objectData), c.title);
    // The next case needs an empty slot. After "newer update" the cached copy has updated_on 6,
    // and the next case's starting record with 5 would be refused as older.
    cache.RemoveObject("a");
  }
}

TEST_F(ServerCacheTest, EntriesKeepTheOrderTheirKeysWereFirstAdded) {
  // The raw string ends just after the opening quote of the ID, and the last piece closes the
  // quote and the brace, giving {"object_type": "note", "object_id": "a"}.
  for (const char* id : {"a", "b", "c"}) Put(id, std::string(R"({"object_type": "note", "object_id": ")") + id + "\"}");
  Put("a", R"({"object_type": "note", "object_id": "a", "updated_on": 7})");  // replaced in place
  EXPECT_EQ(AllNotes(), (std::vector<std::string>{"a", "b", "c"}));
  cache.RemoveObject("b");
  // Removing a key that was never cached changes nothing: the order checked below is affected only
  // by "b".
  cache.RemoveObject("never");
  // Removal gives up the place, so "b" comes back behind "c", unlike "a", which kept its place
  // when replaced.
  Put("b", R"({"object_type": "note", "object_id": "b"})");
  EXPECT_EQ(AllNotes(), (std::vector<std::string>{"a", "c", "b"}));

  // Absent keys are passed over; reads of them give none.
  cache.SetCacheItemImportant("never", true);
  EXPECT_EQ(cache.GetObject("never"), nullptr);
  EXPECT_EQ(cache.SetObject("z", nullptr), nullptr);
  EXPECT_EQ(cache.GetObject("z"), nullptr);
}

// The entry is 1000 ms old after Advance(1). A timeout of 1001 still returns it, but 1000 does
// not, since the age has to be below the timeout. An absent key gives null however long the
// timeout.
TEST_F(ServerCacheTest, GetObjectWithinTimeoutIsStrict) {
  Put("a", R"({"object_type": "note"})");
  Engine::DeviceClock::Advance(1);
  EXPECT_NE(cache.GetObjectWithinTimeout("a", 1001), nullptr);
  EXPECT_EQ(cache.GetObjectWithinTimeout("a", 1000), nullptr);
  EXPECT_EQ(cache.GetObjectWithinTimeout("b", 1000000), nullptr);
}

// Expected IDs follow the order of these Put calls, so the subclass record s1 stands between n2
// and n3 instead of being grouped apart.
TEST_F(ServerCacheTest, SearchesByClassAndField) {
  Put("n1", R"({"object_type": "note", "object_id": "n1", "title": "active", "level": 1})");
  Put("n2", R"({"object_type": "note", "object_id": "n2", "title": "idle", "level": 1})");
  Put("s1", R"({"object_type": "sub_note", "object_id": "s1", "title": "active"})");
  Put("n3", R"({"object_type": "note", "object_id": "n3"})");
  Put("b1", R"({"object_type": "bank", "object_id": "b1"})");

  struct Case {
    const char* name;
    CacheSearchCriteria search;
    std::vector<std::string> ids;
  };
  // Fields narrow the search together: title "active" finds n1 and s1, and adding object_id "s1"
  // leaves only s1. A search without a class finds nothing, not everything. Level 1 is stored as a
  // number, so the text "1" does not match it.
  const Case cases[] = {
      {"class and subclasses", Search(RecordClass::Of<Note>()), {"n1", "n2", "s1", "n3"}},
      {"subclass only", Search(RecordClass::Of<SubNote>()), {"s1"}},
      {"other class", Search(RecordClass::Of<Bank>()), {"b1"}},
      {"no class", Search(RecordClass()), {}},
      {"text field", Search(RecordClass::Of<Note>(), {{"title", "active"}}), {"n1", "s1"}},
      {"two fields", Search(RecordClass::Of<Note>(), {{"title", "active"}, {"object_id", "s1"}}), {"s1"}},
      {"a number is not text", Search(RecordClass::Of<Note>(), {{"level", "1"}}), {}},
      {"absent key", Search(RecordClass::Of<Note>(), {{"status", "active"}}), {}},
      {"empty text matches none", Search(RecordClass::Of<Note>(), {{"title", ""}}), {"n3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Ids(cache.SearchCache(c.search)), c.ids);
  }
}

// An answer kept by Clear also keeps its records: "a" and the helper "h" stay through the disk
// answer, "c" through the important one. The "plain" answer goes together with its record "b".
TEST_F(ServerCacheTest, ClearKeepsWhatIsMarkedForDiskImportantOrDependedOn) {
  QueueItem toDisk = Item("disk");
  toDisk.request.cacheToDisk = true;
  const auto kept = cache.CreateObjectHandler(
      Data(R"({"hits": {"a": {"object_type": "note"}}, "order": ["a"], "helper_objects": {"h": {"object_type": "bank"}}})"),
      toDisk);
  EXPECT_TRUE(kept->ShouldWriteToDisk());
  cache.CreateObjectHandler(Data(R"({"hits": {"b": {"object_type": "note"}}, "order": ["b"]})"), Item("plain"));
  const auto important =
      cache.CreateObjectHandler(Data(R"({"hits": {"c": {"object_type": "note"}}, "order": ["c"]})"), Item("important"));
  // Marked after the answer and its record were stored, so the mark must still protect "c" when it
  // is set this late.
  important->SetImportant(true);
  cache.CreateObjectHandler(Data(R"({"hits": {}, "order": []})"), Item("waiting"));
  Put("loose", R"({"object_type": "note"})");
  Put("marked", R"({"object_type": "note"})");
  cache.SetCacheItemImportant("marked", true);
  // The record depends on a queue item whose cache key is "waiting". That key is the only link to
  // the empty answer stored above, which is neither important nor meant for disk, yet survives.
  // The local variable keeps the item alive through Clear, however the record holds it.
  const auto queued = std::make_shared<QueueItem>(Item("waiting"));
  Put("dependant", R"({"object_type": "note"})")->SetQueueItemDependancy(queued);

  cache.Clear();
  for (const char* id : {"a", "h", "c", "marked", "dependant"}) EXPECT_NE(cache.GetObject(id), nullptr) << id;
  for (const char* id : {"b", "loose"}) EXPECT_EQ(cache.GetObject(id), nullptr) << id;
  EXPECT_EQ(cache.CheckForCachedRequest(Item("disk")), kept);
  EXPECT_EQ(cache.CheckForCachedRequest(Item("important")), important);
  EXPECT_NE(cache.CheckForCachedRequest(Item("waiting")), nullptr);
  EXPECT_EQ(cache.CheckForCachedRequest(Item("plain")), nullptr);
}

TEST_F(ServerCacheTest, CreateObjectHandlerStoresTheAnswerAndNamesTheReplacedRecord) {
  QueueItem item = Item("key");
  // The replaced record is reported by its objectID "temp-1", not by "local", the key it is cached
  // under.
  item.dependantObject = Put("local", R"({"object_type": "note", "object_id": "temp-1"})");
  const auto answer =
      cache.CreateObjectHandler(Data(R"({"hits": {"a": {"object_type": "note"}}, "order": ["a"]})"), item);
  EXPECT_EQ(answer->DeletedDependantObjectID(), "temp-1");
  EXPECT_FALSE(answer->ShouldWriteToDisk());
  EXPECT_FALSE(cache.GetObject("a")->isImportant);
  // A reply's answer is dated by the clock even though its record has no updated_on. An answer
  // composed from cached records takes its time from their updates instead.
  EXPECT_EQ(answer->GetCreationTime(), kNow);
  EXPECT_EQ(cache.GetCachedObjectHandler(item), answer);

  // A later reply under the same key replaces the stored answer.
  const auto second = cache.CreateObjectHandler(Data(R"({"hits": {}, "order": []})"), Item("key"));
  // A reply without hits still counts as an answer, whereas a cache search without hits gives
  // none.
  EXPECT_EQ(cache.GetCachedObjectHandler(item), second);
}

TEST_F(ServerCacheTest, TemporaryRecordsAreCachedUnderNewIds) {
  const auto first = cache.CreateServerObject<Note>();
  const auto second = cache.CreateServerObject<Note>();
  EXPECT_TRUE(first->isTempObject);
  EXPECT_EQ(first->objectType, "note");
  EXPECT_NE(first->objectID, second->objectID);
  // The clock stands still between the two calls, so both IDs end in the same digits and must
  // differ in the part before them.
  EXPECT_TRUE(first->objectID.ends_with(std::to_string(kNow)));
  EXPECT_EQ(cache.GetObject(first->objectID)->objectData, first);
  EXPECT_EQ(cache.GetObject(second->objectID)->objectData, second);
}

// ---- Answers for requests about to be queued ----

TEST_F(ServerCacheTest, NamedRecordsAnswerWithTheEarliestUpdateAsCreationTime) {
  Put("settings", R"({"object_type": "game", "object_id": "settings", "updated_on": 1709294000000})");
  QueueItem item = Item("settings-request");
  item.request.cacheObjectIDs = {"settings"};
  const auto answer = cache.GetCachedObjectHandler(item);
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer->GetOrder(), (std::vector<std::string>{"settings"}));
  EXPECT_NE(answer->GetHit<Settings>("settings"), nullptr);
  EXPECT_EQ(answer->GetHelperObject<ServerObjectBase>(), nullptr);
  // This is 400000 ms before kNow, so the record's update is the earlier of the two and wins.
  EXPECT_EQ(answer->GetCreationTime(), 1709294000000);
  // Composing an answer also stores it under the item's cache key.
  EXPECT_EQ(cache.CheckForCachedRequest(item), answer);

  // Updated after now (the back end's clock ran ahead): now wins. Not updated at all: 0.
  Put("later", R"({"object_type": "note", "object_id": "later", "updated_on": 1809294000000})");
  // The key is unchanged and already has a stored answer dated 1709294000000. Getting kNow shows
  // that the named records are consulted ahead of that answer.
  item.request.cacheObjectIDs = {"later"};
  EXPECT_EQ(cache.GetCachedObjectHandler(item)->GetCreationTime(), kNow);
  Put("undated", R"({"object_type": "note", "object_id": "undated"})");
  item.request.cacheObjectIDs = {"later", "undated"};
  EXPECT_EQ(cache.GetCachedObjectHandler(item)->GetCreationTime(), 0);
}

TEST_F(ServerCacheTest, NamedRecordsNeedTheirDependencies) {
  // The garage depends on its cars, of which c1 gets cached and c2 never does. With dependencies
  // required, which is the default, that one gap is enough to refuse an answer.
  Put("g", R"({"object_type": "garage", "object_id": "g", "updated_on": 50, "cars": ["c1", "c2", "c1"]})");
  auto unread = std::make_shared<Note>();
  unread->ParseResponse(Data(R"({"object_id": "c1", "updated_on": 40, "title": "car"})"), false);
  cache.SetObject("c1", unread);

  QueueItem item = Item("garage");
  item.request.cacheObjectIDs = {"g"};
  std::vector<std::string> helperKeys;
  EXPECT_FALSE(cache.HasAllCacheObjects(item.request, helperKeys));
  EXPECT_EQ(cache.GetCachedObjectHandler(item), nullptr);

  item.request.requireCacheDependencies = false;
  // Emptied first, so that keys left by the refused call cannot mix with those checked next.
  helperKeys.clear();
  EXPECT_TRUE(cache.HasAllCacheObjects(item.request, helperKeys));
  // The uncached c2 is skipped, and c1 appears twice because the garage lists it twice: repeats
  // are not filtered out.
  EXPECT_EQ(helperKeys, (std::vector<std::string>{"c1", "c1"}));
  // The record was parsed with false, and the check for cached objects is what leaves it
  // populated, so its title can be read from the answer below.
  EXPECT_TRUE(unread->IsPopulated());
  const auto answer = cache.GetCachedObjectHandler(item);
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(TitleOf(answer->GetHelperObject("c1")), "car");
  // Helpers count towards the creation time: the car's 40 is earlier than the garage's 50.
  EXPECT_EQ(answer->GetCreationTime(), 40);

  // A named record that is not cached gives no answer from the names.
  item.request.cacheObjectIDs = {"g", "missing"};
  EXPECT_EQ(cache.CheckForCachedObjects(item), nullptr);
}

TEST_F(ServerCacheTest, StoredAnswerIsHandedOutAgainWithItsTimeAndAnUpdatedFallback) {
  Put("a", R"({"object_type": "note", "object_id": "a", "updated_on": 1, "title": "first"})");
  QueueItem item = Item("k");
  item.request.hitCacheSearch = Search(RecordClass::Of<Note>());
  const auto composed = cache.GetCachedObjectHandler(item);
  ASSERT_NE(composed, nullptr);
  const int64_t created = composed->GetCreationTime();
  EXPECT_EQ(created, 1);

  Engine::DeviceClock::Advance(60);
  Put("a", R"({"object_type": "note", "object_id": "a", "updated_on": 2, "title": "second"})");
  const auto again = cache.GetCachedObjectHandler(item);
  EXPECT_EQ(again, composed);
  // Neither the 60 seconds nor the newer copy changes the time: it stays 1, although "a" now has
  // updated_on 2.
  EXPECT_EQ(again->GetCreationTime(), created);
  // The fallback followed the newer copy: it answers once the cache has dropped the record.
  cache.RemoveObject("a");
  EXPECT_EQ(TitleOf(again->GetHit("a")), "second");
  EXPECT_EQ(TitleOf(again->GetCacheFallbackObject("a")), "second");
}

TEST_F(ServerCacheTest, RecordsCachedLaterJoinAStoredAnswerOnlyWhenTheSearchSaysSo) {
  for (const bool include : {false, true}) {
    SCOPED_TRACE(include);
    // Each pass needs its own cache, or the second would find the first one's records and the
    // answer stored under "k".
    const auto owner = std::make_shared<ServerCache>(&server);
    ServerCache& fresh = *owner;
    const auto put = [&fresh](const std::string& id) {
      auto note = std::make_shared<Note>();
      note->objectID = id;
      note->updatedOn = 10;
      fresh.SetObject(id, note);
    };
    put("m1");
    QueueItem item = Item("k");
    item.request.hitCacheSearch = Search(RecordClass::Of<Note>(), {}, include);
    const auto first = fresh.GetCachedObjectHandler(item);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetOrder(), (std::vector<std::string>{"m1"}));

    put("m2");
    put("m3");
    const auto second = fresh.GetCachedObjectHandler(item);
    EXPECT_EQ(second, first);
    // Later records go to the front, the newest first: m2 gives m2, m1, then m3 gives m3, m2, m1.
    // All share updatedOn 10, so the update time does not decide the order.
    EXPECT_EQ(second->GetOrder(),
              include ? (std::vector<std::string>{"m3", "m2", "m1"}) : (std::vector<std::string>{"m1"}));
  }
}

TEST_F(ServerCacheTest, AnswersComposedFromSearches) {
  Put("n1", R"({"object_type": "note", "object_id": "n1", "updated_on": 30, "title": "hit"})");
  Put("n2", R"({"object_type": "note", "object_id": "n2", "updated_on": 20, "title": "hit"})");
  Put("b1", R"({"object_type": "bank", "object_id": "b1", "updated_on": 10})");
  Put("b2", R"({"object_type": "bank", "object_id": "b2", "updated_on": 40})");

  QueueItem item = Item("k");
  EXPECT_EQ(cache.GetCachedObjectHandler(item), nullptr);  // no search

  item.request.hitCacheSearch = Search(RecordClass::Of<Note>(), {{"title", "nothing"}});
  item.request.helperCacheSearch = {Search(RecordClass::Of<Bank>())};
  EXPECT_EQ(cache.GetCachedObjectHandler(item), nullptr);  // helpers alone are no answer
  // The refused attempt stored nothing under "k", so the same item can be tried again below with a
  // search that has hits.
  EXPECT_EQ(cache.CheckForCachedRequest(item), nullptr);

  item.request.hitCacheSearch = Search(RecordClass::Of<Note>(), {{"title", "hit"}});
  item.request.helperCacheSearch = {Search(RecordClass::Of<Bank>()), Search(RecordClass::Of<Bank>(), {{"object_id", "b2"}})};
  const auto answer = cache.GetCachedObjectHandler(item);
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer->GetOrder(), (std::vector<std::string>{"n1", "n2"}));
  // Both helper searches find b2, but it is held once, so b1 and b2 make two.
  EXPECT_EQ(answer->GetHelperObjects<Bank>().size(), 2u);
  // The earliest of 30, 20, 10 and 40, which comes from the helper b1 and not from a hit.
  EXPECT_EQ(answer->GetCreationTime(), 10);
  EXPECT_EQ(cache.CheckForCachedRequest(item), answer);
}

}  // namespace
