// Reply decoding: normalising "resources", hits in order, helpers, extra data, the typed getters,
// the fallback copies, merging cache matches, the persistence steps and the JSON form.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/json/Value.h"
#include "core/utils/JSON.h"
#include "engine/DeviceClock.h"
#include "server/AuthDetails.h"
#include "server/CacheRecords.h"
#include "server/QueueFixture.h"
#include "server/ResponseObjectHandler.h"
#include "server/ServerEvents.h"

namespace {

using namespace ServerTest;
using ZQCore::Json::List;
using ZQCore::Json::Table;
using ZQCore::Json::Value;
using ZQServer::Events::ServerEvents;
using ZQServer::Server::CacheSearchCriteria;
using ZQServer::Server::RecordClass;
using ZQServer::Server::ResponseObjectHandler;

class ResponseObjectHandlerTest : public CacheFixture {};

TEST_F(ResponseObjectHandlerTest, NormalisingResources) {
  struct Case {
    const char* name;
    const char* input;
    bool nonStandard;
    const char* normalised;
  };
  // In the single object case the value under p1 moves to hits, p1 is appended to the order, the
  // object_id text itself goes to the helpers and creation_key stays at the top. If the id names
  // no key, the hit is null. When the id is "hits", the hits table is taken for the record, so the
  // result has no hits key and the order ends in "hits". The second case counts as non-standard
  // although it holds known keys only, and fixing it changes nothing.
  const Case cases[] = {
      {"standard", R"({"hits": {"a": {}}, "order": ["a"]})", false, R"({"hits": {"a": {}}, "order": ["a"]})"},
      {"all five standard keys", R"({"hits": {}, "order": [], "helper_objects": {"h": {}}, "creation_key": "k",
                                     "extra_data": {"x": 1}})",
       true,
       R"({"hits": {}, "order": [], "helper_objects": {"h": {}}, "creation_key": "k", "extra_data": {"x": 1}})"},
      {"settings only", R"({"settings": {"motd": "hi"}})", true,
       R"({"hits": {}, "order": [], "helper_objects": {"settings": {"motd": "hi"}}})"},
      {"single object", R"({"object_id": "p1", "p1": {"title": "t"}, "creation_key": "k"})", true,
       R"({"hits": {"p1": {"title": "t"}}, "order": ["p1"], "helper_objects": {"object_id": "p1"},
           "creation_key": "k"})"},
      {"single object that is missing", R"({"object_id": "gone"})", true,
       R"({"hits": {"gone": null}, "order": ["gone"], "helper_objects": {"object_id": "gone"}})"},
      {"hits without order", R"({"hits": {"a": {}}})", true,
       R"({"hits": {"a": {}}, "order": [], "helper_objects": {}})"},
      {"object id naming a standard key", R"({"object_id": "hits", "hits": {"a": {}}, "order": ["a"], "x": 1})", true,
       R"({"order": ["a", "hits"], "helper_objects": {"object_id": "hits", "x": 1}})"},
      {"strays on both sides of the helper objects", R"({"a": 1, "b": {"c": 2}, "helper_objects": {"h": {}}, "d": 3})",
       true, R"({"hits": {}, "order": [], "helper_objects": {"h": {}, "a": 1, "b": {"c": 2}, "d": 3}})"},
      {"wrong-typed containers", R"({"hits": 5, "order": "x", "helper_objects": [], "stray": {}})", true,
       R"({"hits": 5, "order": "x", "helper_objects": []})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Table resources = Data(c.input);
    EXPECT_EQ(ResponseObjectHandler::CheckForNonStandardObject(resources), c.nonStandard);
    // Fixing edits the table in place, so each case parses its own copy. The standard case is
    // compared as well without being fixed, which shows that the check alone leaves the table as
    // it was.
    if (c.nonStandard) ResponseObjectHandler::FixNonStandardObject(resources);
    EXPECT_EQ(resources, Data(c.normalised)) << JSON::JsonEncode(resources);
  }
}

TEST_F(ResponseObjectHandlerTest, SettingsReplyGivesOneSettingsHelperAndNoHits) {
  const auto reply = Reply(R"({"settings": {"motd": "hello", "updated_on": 9}})");
  EXPECT_EQ(reply->GetNumHits(), 0);
  EXPECT_EQ(reply->GetNumHitIDs(), 0);
  EXPECT_TRUE(reply->GetOrder().empty());
  EXPECT_EQ(reply->GetObjectId(), "");

  const auto settings = reply->GetHelperObject<Settings>();
  ASSERT_NE(settings, nullptr);
  // The reply gives the settings neither an id nor a type; both are filled in during decoding, and
  // the id doubles as the cache key.
  EXPECT_EQ(settings->objectID, "settings");
  EXPECT_EQ(settings->objectType, "game");
  EXPECT_EQ(settings->motd, "hello");
  // Compares pointers: the reply hands out the very object that the cache holds, not a copy.
  EXPECT_EQ(cache.GetObject("settings")->objectData, settings);
}

TEST_F(ResponseObjectHandlerTest, SingleObjectReplyGivesItsHitAtPositionZero) {
  // There is no hits or order key here. Normalising moves the record under p1 into the hits and
  // makes the order ["p1"], which is why it is found at index 0.
  const auto reply = Reply(R"({"object_id": "p1", "p1": {"object_type": "note", "object_id": "p1", "title": "t"}})");
  EXPECT_EQ(reply->GetObjectId(), "p1");
  EXPECT_EQ(reply->GetNumHits(), 1);
  EXPECT_EQ(TitleOf(reply->GetHitFromIndex(0)), "t");
  // The id text moved among the helpers is not a record.
  EXPECT_EQ(reply->GetHelperObject("object_id"), nullptr);
}

TEST_F(ResponseObjectHandlerTest, HitsFollowTheOrderAndIdsWithoutRecordsCountOnlyThere) {
  const auto reply = Reply(R"({
      "hits": {"a": {"object_type": "note", "title": "A"},
               "b": {"object_type": "note", "object_id": "b-own-id", "title": "B"},
               "u": {"object_type": "never_registered"},
               "t": "not a table"},
      "order": ["b", "x", "a", "u", 7, "t"]})");
  // The number 7 is no id, but it keeps its place as empty text so that the positions after it do
  // not shift.
  EXPECT_EQ(reply->GetOrder(), (std::vector<std::string>{"b", "x", "a", "u", "", "t"}));
  // One counts places in the order, the other ids that gave a record. Of the six places only b and
  // a do: x has no hit, u has an unregistered type, the fifth is empty and t is not a table.
  EXPECT_EQ(reply->GetNumHits(), 6);
  EXPECT_EQ(reply->GetNumHitIDs(), 2);
  EXPECT_EQ(TitleOf(reply->GetHitFromIndex(0)), "B");
  EXPECT_EQ(TitleOf(reply->GetHitFromIndex(2)), "A");
  // Index -1 and anything from 6 up lie outside the order and answer null like the places without
  // a record, so callers need no range check of their own.
  for (int idx : {-1, 1, 3, 4, 5, 6, 1000}) EXPECT_EQ(reply->GetHitFromIndex(idx), nullptr) << idx;
  for (const char* id : {"x", "u", "t", "", "nowhere"}) EXPECT_EQ(reply->GetHit(id), nullptr) << id;
  // The cache key of a hit is the reply's id, not the record's own.
  EXPECT_EQ(TitleOf(cache.GetObject("b")->objectData), "B");
  EXPECT_EQ(cache.GetObject("b-own-id"), nullptr);
}

TEST_F(ResponseObjectHandlerTest, AbsentOrderReadsNoHitsAndNullOrderReadsThemAll) {
  // With no order key, normalising adds an empty list, and since hits are read by walking the
  // order, none is read.
  const auto absent = Reply(R"({"hits": {"a": {"object_type": "note"}}})");
  EXPECT_EQ(absent->GetNumHits(), 0);
  EXPECT_EQ(absent->GetHit("a"), nullptr);

  // Here the key exists, so the shape already counts as standard and no empty list is put in; with
  // no list to follow, the hits are read straight from their table.
  const auto null = Reply(R"({"hits": {"a": {"object_type": "note"}, "b": {"object_type": "note"}}, "order": null})");
  EXPECT_EQ(null->GetNumHitIDs(), 2);
  EXPECT_NE(null->GetHit("a"), nullptr);
  EXPECT_NE(null->GetHit("b"), nullptr);
}

TEST_F(ResponseObjectHandlerTest, MalformedResourcesAnswerNoneAndEmpty) {
  // Each text breaks the expected shape at another depth: containers of the wrong type, order
  // entries that are not text, a type that is a number or null, an object_id that is a number. All
  // have to decode without a record instead of failing.
  const char* cases[] = {
      R"({})",
      R"({"hits": [], "order": {}})",
      R"({"hits": {"a": 1}, "order": [["a"], null, {"a": 1}]})",
      R"({"hits": {"a": {"object_type": 5}}, "order": ["a"], "helper_objects": "x", "extra_data": 5})",
      R"({"hits": {}, "order": [], "helper_objects": {"h": [1, 2], "i": {"object_type": null}}})",
      R"({"object_id": 12})",
  };
  for (const char* json : cases) {
    SCOPED_TRACE(json);
    const auto reply = Reply(json);
    EXPECT_EQ(reply->GetNumHitIDs(), 0);
    // Some of these replies have an empty order, so this also checks index 0 against a length of
    // zero.
    EXPECT_EQ(reply->GetHitFromIndex(0), nullptr);
    EXPECT_EQ(reply->GetHelperObject<Note>(), nullptr);
    EXPECT_TRUE(reply->GetHelperObjects<ServerObjectBase>().empty());
    EXPECT_EQ(reply->GetCreationKey(), "");
  }
}

TEST_F(ResponseObjectHandlerTest, HugeRepliesAreReadWhole) {
  constexpr int kCount = 20000;
  Table hits;
  List order;
  List tags;
  for (int i = 0; i < kCount; ++i) tags.emplace_back("t" + std::to_string(i));
  // The order alternates a real id with a missing one, which makes 40000 places for 20000 records.
  // Record i stands at index 2 * i, so the last one, n19999, is at 39998.
  for (int i = 0; i < kCount; ++i) {
    const std::string id = "n" + std::to_string(i);
    hits.Set(id, Table{{"object_type", "note"}, {"title", id}});
    order.emplace_back(id);
    order.emplace_back("missing" + std::to_string(i));
  }
  // Setting n0 again replaces its record instead of adding one, so the count stays at 20000 while
  // this single record carries 20000 tags.
  hits.Set("n0", Table{{"object_type", "note"}, {"tags", tags}});
  const auto reply = std::make_shared<ResponseObjectHandler>(
      Table{{"hits", std::move(hits)}, {"order", std::move(order)}}, cacheOwner);
  EXPECT_EQ(reply->GetNumHits(), 2 * kCount);
  EXPECT_EQ(reply->GetNumHitIDs(), kCount);
  EXPECT_EQ(TitleOf(reply->GetHitFromIndex(2 * (kCount - 1))), "n" + std::to_string(kCount - 1));
  EXPECT_EQ(reply->GetHit<Note>("n0")->tags->size(), static_cast<size_t>(kCount));
}

TEST_F(ResponseObjectHandlerTest, CreationKeyOfExtraDataWinsAndExtraDataIsSentToListeners) {
  std::vector<Table> sent;
  ServerEvents::ExtraData.Add(&sent, [&sent](const Table& data) { sent.push_back(data); });

  const auto reply = Reply(R"({"hits": {}, "order": [], "creation_key": "outer",
                               "extra_data": {"creation_key": "inner", "segment_ids": ["s1"]}})");
  EXPECT_EQ(reply->GetCreationKey(), "inner");
  ASSERT_EQ(sent.size(), 1u);
  // Listeners get the whole extra data table, including the creation key that the reply has
  // already taken from it.
  EXPECT_EQ(sent[0], Data(R"({"creation_key": "inner", "segment_ids": ["s1"]})"));

  // An empty table holds no key to override the outer one, yet it is still sent, which brings the
  // count of events to 2.
  EXPECT_EQ(Reply(R"({"hits": {}, "order": [], "creation_key": "outer", "extra_data": {}})")->GetCreationKey(),
            "outer");
  EXPECT_EQ(sent.size(), 2u);
  // No table, no event.
  Reply(R"({"hits": {}, "order": [], "extra_data": "nope"})");
  Reply(R"({"hits": {}, "order": []})");
  EXPECT_EQ(sent.size(), 2u);
}

TEST_F(ResponseObjectHandlerTest, ACopyNoNewerThanTheCachedOneIsKeptOnlyAsTheFallback) {
  Reply(R"({"hits": {"a": {"object_type": "note", "updated_on": 5, "title": "cached"}}, "order": ["a"]})");
  // Both copies have updated_on 5. Equal does not count as newer, so the cached record goes on
  // answering GetHit and the incoming one can be reached only as the fallback.
  const auto reply =
      Reply(R"({"hits": {"a": {"object_type": "note", "updated_on": 5, "title": "incoming"}}, "order": ["a"]})");
  EXPECT_EQ(TitleOf(reply->GetHit("a")), "cached");
  EXPECT_EQ(TitleOf(reply->GetCacheFallbackObject("a")), "incoming");

  // Once the cache drops the record, the answer still has its own copy.
  cache.RemoveObject("a");
  EXPECT_EQ(TitleOf(reply->GetHit("a")), "incoming");
  EXPECT_EQ(reply->GetCacheFallbackObject("nowhere"), nullptr);
}

TEST_F(ResponseObjectHandlerTest, RecordsArePopulatedWhenRead) {
  // A record cached unread, as the cache files give it.
  auto record = std::make_shared<Note>();
  // With false the data is kept but the fields are not filled yet, as the IsPopulated check below
  // confirms. GetHit has to fill them before it returns the record, or the title would still be
  // missing.
  record->ParseResponse(Data(R"({"object_id": "n", "title": "later"})"), false);
  cache.SetObject("n", record);
  const auto answer = std::make_shared<ResponseObjectHandler>(ResponseObjectHandler::Documents{record},
                                                              ResponseObjectHandler::Documents{}, cacheOwner);
  ASSERT_FALSE(record->IsPopulated());
  EXPECT_EQ(TitleOf(answer->GetHit("n")), "later");
  EXPECT_TRUE(record->IsPopulated());
}

TEST_F(ResponseObjectHandlerTest, TypedGettersMatchTheClassAndItsSubclassesExceptTheDictionary) {
  const auto reply = Reply(R"({
      "hits": {"h": {"object_type": "note", "title": "hit"}}, "order": ["h"],
      "helper_objects": {"b1": {"object_type": "bank"}, "s1": {"object_type": "sub_note", "title": "sub"},
                         "n1": {"object_type": "note", "title": "plain"}}})");
  EXPECT_NE(reply->GetHit<Note>("h"), nullptr);
  EXPECT_EQ(reply->GetHit<Bank>("h"), nullptr);
  EXPECT_EQ(reply->GetHitFromIndex<Bank>(0), nullptr);
  EXPECT_NE(reply->GetHitFromIndex<Note>(0), nullptr);
  EXPECT_EQ(reply->GetHelperObject<Note>("b1"), nullptr);
  EXPECT_NE(reply->GetHelperObject<Bank>("b1"), nullptr);
  // Hits and helpers are separate lists.
  EXPECT_EQ(reply->GetHelperObject("h"), nullptr);
  EXPECT_EQ(reply->GetHit("b1"), nullptr);

  // Helpers are tried in the order of the reply: b1 is a bank and is passed over, s1 is next and a
  // subclass counts, so "sub" is found before "plain".
  EXPECT_EQ(TitleOf(reply->GetHelperObject<Note>()), "sub");
  std::vector<std::string> titles;
  for (const auto& note : reply->GetHelperObjects<Note>()) titles.push_back(note->title);
  EXPECT_EQ(titles, (std::vector<std::string>{"sub", "plain"}));
  // The dictionary takes the exact class only, so s1 is left out and n1 is its single entry.
  const auto exact = reply->GetHelperObjectsDictionary<Note>();
  ASSERT_EQ(exact.size(), 1u);
  EXPECT_EQ((*exact.Find("n1"))->title, "plain");

  // The class tests look at what the cache holds now: a helper it dropped is passed over.
  cache.RemoveObject("s1");
  EXPECT_EQ(TitleOf(reply->GetHelperObject<Note>()), "plain");
  EXPECT_EQ(reply->GetHelperObjects<Note>().size(), 1u);
  // Asking by id still finds s1, because the reply keeps its own fallback copy.
  EXPECT_EQ(TitleOf(reply->GetHelperObject("s1")), "sub");
}

TEST_F(ResponseObjectHandlerTest, CacheMatchesComeFirstInReverseCacheOrder) {
  for (const std::string id : {"m1", "m2", "m3"}) Put(id, R"({"object_type": "note", "object_id": ")" + id + "\"}");
  Put("b", R"({"object_type": "bank", "object_id": "b"})");
  const auto reply = Reply(R"({"hits": {"m2": {"object_type": "note", "object_id": "m2"}}, "order": ["m2", "r"]})");

  CacheSearchCriteria helpers;
  helpers.type = RecordClass::Of<Bank>();
  // Without a criterion for hits the call changes nothing, not even the helpers, although a
  // criterion for those was given.
  reply->SearchCache(std::nullopt, {helpers});
  EXPECT_EQ(reply->GetOrder(), (std::vector<std::string>{"m2", "r"}));
  EXPECT_EQ(reply->GetHelperObject("b"), nullptr);

  CacheSearchCriteria hits;
  hits.type = RecordClass::Of<Note>();
  // The cache gives m1, m2, m3 in turn. m1 goes to the front, m2 is already in the order and stays
  // where it is, then m3 goes before m1: ["m2", "r"] becomes ["m3", "m1", "m2", "r"].
  reply->SearchCache(hits, {helpers});
  EXPECT_EQ(reply->GetOrder(), (std::vector<std::string>{"m3", "m1", "m2", "r"}));
  // The ids with a record are m1, m2 and m3; r has a place in the order but no record.
  EXPECT_EQ(reply->GetNumHitIDs(), 3);
  EXPECT_NE(reply->GetHit("m3"), nullptr);
  EXPECT_NE(reply->GetHelperObject<Bank>("b"), nullptr);
  // Merging again adds nothing twice.
  reply->SearchCache(hits, {helpers});
  EXPECT_EQ(reply->GetOrder(), (std::vector<std::string>{"m3", "m1", "m2", "r"}));
}

TEST_F(ResponseObjectHandlerTest, TemporaryRecordsThatLeftTheCacheLeaveTheOrder) {
  // This record is made on the client and is in no reply, so it reaches the order only through the
  // cache search below.
  const auto temp = cache.CreateServerObject<Note>();
  const auto reply = Reply(R"({"hits": {"a": {"object_type": "note", "object_id": "a"}}, "order": ["a", "x"]})");
  CacheSearchCriteria hits;
  hits.type = RecordClass::Of<Note>();
  reply->SearchCache(hits, {});
  ASSERT_EQ(reply->GetOrder(), (std::vector<std::string>{temp->objectID, "a", "x"}));

  reply->CheckForRemovedObjects();
  // The cache still holds the temporary record, so the first check must leave all three places
  // alone.
  EXPECT_EQ(reply->GetNumHits(), 3);
  // An id without a record ("x") makes the order longer than the hit ids; the temporary record still
  // goes once the cache has dropped it.
  cache.RemoveObject(temp->objectID);
  reply->CheckForRemovedObjects();
  // Having no record is not enough to be dropped: x stays, and only the temporary id goes.
  EXPECT_EQ(reply->GetOrder(), (std::vector<std::string>{"a", "x"}));
}

TEST_F(ResponseObjectHandlerTest, RemoveDeletedHitsDropsDeletedDocuments) {
  const auto reply = Reply(R"({"hits": {"a": {"object_type": "note", "deleted_on": 3},
                                        "b": {"object_type": "note"},
                                        "c": {"object_type": "note", "deleted_on": 4}},
                               "order": ["a", "b", "x", "c"]})");
  reply->RemoveDeletedHits();
  // Both a and c carry a deletion time and go. b has none, and x has no record that could say it
  // was deleted, so both stay.
  EXPECT_EQ(reply->GetOrder(), (std::vector<std::string>{"b", "x"}));
  EXPECT_EQ(reply->GetNumHitIDs(), 1);
  // The id no longer resolves through this reply, even though the reply once held a record for it.
  EXPECT_EQ(reply->GetHit("a"), nullptr);
}

TEST_F(ResponseObjectHandlerTest, MarksForDiskAndImportanceReachTheEntries) {
  const auto reply = Reply(R"({"hits": {"a": {"object_type": "note"}}, "order": ["a"],
                               "helper_objects": {"h": {"object_type": "bank"}}})");
  reply->SetWriteToDisk(true);
  EXPECT_TRUE(reply->ShouldWriteToDisk());
  // Marking the reply for disk also marks the cache entries of its hits and helpers as important.
  EXPECT_TRUE(cache.GetObject("a")->isImportant);
  EXPECT_TRUE(cache.GetObject("h")->isImportant);
  // This changes the cache entries, while SetImportant below also sets the reply's own flag.
  reply->SetObjectsAsImportant(false);
  EXPECT_FALSE(cache.GetObject("a")->isImportant);
  reply->SetImportant(true);
  EXPECT_TRUE(reply->IsImportant());
  EXPECT_TRUE(cache.GetObject("h")->isImportant);
  // Ids the cache no longer holds are passed over.
  cache.RemoveObject("a");
  reply->SetObjectsAsImportant(true);
  // Marking must not bring back an entry for an id that has been removed.
  EXPECT_EQ(cache.GetObject("a"), nullptr);
}

TEST_F(ResponseObjectHandlerTest, StuffCachePutsFallbacksBackAndRenewsCopiesNoNewer) {
  const auto reply = Reply(R"({"hits": {"a": {"object_type": "note", "title": "mine", "updated_on": 2},
                                        "b": {"object_type": "note", "updated_on": 2}},
                               "order": ["a", "b"]})");
  cache.RemoveObject("a");
  // Replaces the cached b with a copy that is newer than the reply's own, 3 against 2.
  Put("b", R"({"object_type": "note", "title": "newer", "updated_on": 3})");
  const int64_t before = cache.GetObject("b")->createdTime;
  // Advance takes seconds, while createdTime is in milliseconds, so 5 here shows up as 5000 below.
  Engine::DeviceClock::Advance(5);

  // The two ids take different paths. The cache has no a, so the fallback is put back and marked
  // for disk. It has a newer b, so that data stays and only the entry's creation time is renewed.
  reply->StuffCache();
  ASSERT_NE(cache.GetObject("a"), nullptr);
  EXPECT_EQ(TitleOf(cache.GetObject("a")->objectData), "mine");
  EXPECT_TRUE(cache.GetObject("a")->objectData->ShouldWriteToDisk());
  EXPECT_EQ(TitleOf(cache.GetObject("b")->objectData), "newer");
  EXPECT_EQ(cache.GetObject("b")->createdTime, before + 5000);
}

TEST_F(ResponseObjectHandlerTest, AfterReadingBackTheIdsResolveInTheNewCache) {
  const auto reply = Reply(R"({"hits": {"a": {"object_type": "note", "title": "old"}}, "order": ["a"],
                               "helper_objects": {"h": {"object_type": "bank"}}})");
  // The reply's saved form holds ids only, so its records have to be marked for disk themselves or
  // the ids would find nothing when read back.
  reply->PrepareForSerialize();
  EXPECT_TRUE(cache.GetObject("a")->objectData->ShouldWriteToDisk());
  EXPECT_TRUE(cache.GetObject("h")->objectData->ShouldWriteToDisk());

  const auto loaded = std::make_shared<ServerCache>(&server);
  auto reread = std::make_shared<Note>();
  reread->ParseResponse(Data(R"({"title": "reread"})"), true);
  loaded->SetObject("a", reread);
  // From here on the ids are looked up in the loaded cache. It answers before the fallback does,
  // so a gives "reread" and not "old".
  reply->HandlePostDeserialize(loaded.get());
  EXPECT_EQ(TitleOf(reply->GetHit("a")), "reread");
  EXPECT_EQ(reply->GetNumHitIDs(), 1);
  EXPECT_NE(reply->GetHelperObject("h"), nullptr);  // not in the new cache: the old fallback answers
}

TEST_F(ResponseObjectHandlerTest, JsonFormRoundTrip) {
  const auto reply = Reply(R"({"hits": {"a": {"object_type": "note", "title": "A"}, "b": {"object_type": "note"}},
                               "order": ["b", "x", "a"], "creation_key": "key",
                               "helper_objects": {"h": {"object_type": "bank"}}})");
  const Table form = reply->GenerateHashTable();
  // The hit_ids follow the order, b before a, and not the hits table. x stays in the order but is
  // left out of hit_ids because it has no record.
  EXPECT_EQ(form, Data(R"({"creation_time": 1709294400000, "creation_key": "key", "order": ["b", "x", "a"],
                           "hit_ids": ["b", "a"], "helper_object_ids": ["h"]})"))
      << JSON::JsonEncode(form);
  EXPECT_EQ(form.Find("creation_time")->kind(), ZQCore::Json::Kind::Long);
  // Building the form has a side effect: it marks the records for disk, since the form itself
  // contains only their ids.
  EXPECT_TRUE(cache.GetObject("a")->objectData->ShouldWriteToDisk());

  // Through the JSON text, as the cache file keeps it.
  bool ok = false;
  const Value decoded = JSON::JsonDecode(JSON::JsonEncode(form), ok);
  ASSERT_TRUE(ok);
  ResponseObjectHandler loaded(cacheOwner);
  // The loaded reply has ids but no records of its own; the title and the bank found below come
  // from the cache it shares with the first reply.
  loaded.LoadFromHashtable(*decoded.AsTable());
  EXPECT_EQ(loaded.GenerateHashTable(), form);
  EXPECT_EQ(loaded.GetCreationTime(), reply->GetCreationTime());
  EXPECT_EQ(loaded.GetCreationKey(), "key");
  // The order is b, x, a, so index 2 is a, and the empty place of x is still counted after the
  // round trip.
  EXPECT_EQ(TitleOf(loaded.GetHitFromIndex(2)), "A");
  EXPECT_NE(loaded.GetHelperObject<Bank>(), nullptr);

  // Older forms: a 32-bit time, no key, odd entries.
  ResponseObjectHandler old(cacheOwner);
  old.LoadFromHashtable(Data(R"({"creation_time": 12, "creation_key": null, "order": ["a", 3, null],
                                 "hit_ids": ["a", 4], "helper_object_ids": "h"})"));
  EXPECT_EQ(old.GetCreationTime(), 12);
  EXPECT_EQ(old.GetCreationKey(), "");
  // Entries that are not text turn into empty ids here to keep the positions, whereas in hit_ids
  // the stray 4 is dropped, which leaves one id.
  EXPECT_EQ(old.GetOrder(), (std::vector<std::string>{"a", "", ""}));
  EXPECT_EQ(old.GetNumHitIDs(), 1);
  // The helper ids are a piece of text instead of a list, so no helper is read, not even the h
  // that the cache still holds.
  EXPECT_EQ(old.GetHelperObject<Bank>(), nullptr);
}

TEST_F(ResponseObjectHandlerTest, ToStringShowsOnlyTheCreationKeysLength) {
  const auto reply = Reply(R"({"hits": {"a": {"object_type": "note"}}, "order": ["a", "x"],
                               "helper_objects": {"h": {"object_type": "bank"}, "i": {"object_type": "bank"}},
                               "creation_key": "s3cr3t-signing-key"})");
  // The key "s3cr3t-signing-key" has 18 characters and appears only as that number. One hit is
  // counted, since x in the order has no record.
  EXPECT_EQ(reply->ToString(),
            "\n\t\t\t\tm_creationTime 1709294400000"
            "\n\t\t\t\tm_creationKey <18 characters>"
            "\n\t\t\t\tm_hitObjectIDs 1"
            "\n\t\t\t\tm_helperObjectIDs 2"
            "\n\t\t\t");
}

TEST_F(ResponseObjectHandlerTest, CreationReplySavesThePlayerIdentity) {
  const auto reply = Reply(R"({"object_id": "p1", "p1": {"object_type": "note", "object_id": "p1"},
                               "extra_data": {"creation_key": "new-key"}})");
  ZQServer::Server::AuthDetails auth;
  // The player id is taken from the reply's object_id and the key from its extra data, so this one
  // reply supplies both halves of the identity.
  EXPECT_TRUE(auth.SaveAuth(*reply));
  EXPECT_EQ(auth.authPlayerId, "p1");
  EXPECT_EQ(auth.authCreationKey, "new-key");
}

using AnswerTest = QueueFixture;

TEST_F(AnswerTest, AnAnswerKeptPastTheClientsTeardownReadsItsFallbacks) {
  StorePlayer();
  Start();
  // The pattern matches whatever address the server builds, so the test does not depend on how the
  // request's address is put together.
  http->Script("*", Ok(R"({"hits": {"n1": {"object_type": "note", "object_id": "n1", "title": "kept"}},
                           "order": ["n1"], "helper_objects": {"h": {"object_type": "note", "object_id": "h"}}})"));
  Heard heard;
  Queue(Get("notes"), heard);
  ASSERT_TRUE(RunUntilHeard(heard));
  // RunUntilHeard also stops on an error, so this check makes sure that an answer came before the
  // first element is read.
  ASSERT_EQ(heard.finished.size(), 1u);
  const auto answer = heard.finished[0];

  // Destroys the server and its cache while the answer lives on through the shared pointer, so
  // what follows can come only from the answer's own fallbacks.
  server.reset();
  EXPECT_EQ(TitleOf(answer), "kept");
  EXPECT_NE(answer->GetHelperObject<Note>("h"), nullptr);
  // The getters by class ask the cache, which is gone.
  EXPECT_EQ(answer->GetHelperObject<Note>(), nullptr);
  EXPECT_TRUE(answer->GetHelperObjects<Note>().empty());
  // With no cache to work on, the calls from here on must do nothing: they may neither reach for
  // the destroyed cache nor harm the fallbacks, which the last title check confirms.
  answer->SetImportant(true);
  answer->SetWriteToDisk(true);
  answer->UpdateFromCacheFallback();
  answer->StuffCache();
  answer->SearchCache(CacheSearchCriteria{}, {});
  EXPECT_EQ(TitleOf(answer), "kept");
}

}  // namespace
