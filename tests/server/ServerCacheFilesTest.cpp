// The object cache's files: byte form and generation layout, rotation, read order and fallbacks,
// cleaning after an update, saved requests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/utils/Codec.h"
#include "engine/Application.h"
#include "engine/Files.h"
#include "engine/PlayerPrefs.h"
#include "server/CacheRecords.h"

namespace ServerTest {
namespace {

namespace fs = std::filesystem;
using ZQServer::Server::QueueItem;
using ZQServer::Server::QueueStatus;
using ZQServer::Server::Request;
using ZQServer::Server::ServerCache;
using ZQServer::Server::ServerObjectFactory;
using Bytes = std::vector<uint8_t>;

// One field of every kind, nested records included.
class Stash : public ServerObjectDocument {
 public:
  std::shared_ptr<Containers> box;
  Dictionary<std::shared_ptr<Item>> items;
  RawTable raw;
  float ratio = 0;
  double precise = 0;
  bool open = false;

 protected:
  // The base call maps the fields that Stash inherits. The keys added here are the ones kStashJson
  // uses, so the round-trip test covers each member declared above.
  void AddMappings() override {
    ServerObjectDocument::AddMappings();
    AddMapping("box", &Stash::box);
    AddMapping("items", &Stash::items);
    AddMapping("raw", &Stash::raw);
    AddMapping("ratio", &Stash::ratio);
    AddMapping("precise", &Stash::precise);
    AddMapping("open", &Stash::open);
  }
};

// A cache whose files cannot be removed.
class StubbornCache : public ZQServer::Server::ServerCache {
 public:
  using ServerCache::ServerCache;

 protected:
  // Reports failure and leaves the disk alone, so a damaged file is still in place after the cache
  // has tried to delete it.
  bool RemoveCacheFile(const fs::path&) override { return false; }
};

// Nearly every field gets a value that differs from its default, so one lost on the way to disk
// shows up in the hash comparison. The number in precise has more digits than a float can hold,
// while 0.25 is exact in a float; storing the double as a float would therefore change it.
constexpr std::string_view kStashJson = R"({"object_type": "stash", "object_id": "s1", "updated_on": 5,
  "box": {"item": {"name": "bolt", "count": 3}, "numbers": [1, 2], "texts": [], "grid": [[1], [2, 3]],
          "counts": {"a": 1}, "nested": {"x": {"y": "z"}}, "label": "L"},
  "items": {"k": {"name": "nut", "count": 9}}, "raw": {"any": [1, "two", null, true]},
  "ratio": 0.25, "precise": 12345.678901234, "open": true})";

// Stands in for the client around the cache: queue is what gets saved, requeued collects what a
// load hands back, and frozen is the answer to the freeze question. Tests change these members
// directly and the hooks see the change at once.
class CacheFilesTest : public CacheFixture {
 protected:
  // The base fixture has to be set up first, since the assets folder is placed beside the data
  // folder it provides. Stash must be registered before a test parses or loads a record of type
  // "stash".
  void SetUp() override {
    CacheFixture::SetUp();
    ServerObjectFactory::RegisterType<Stash>("stash");
    assets = fs::path(world.dataPath()).parent_path() / "assets";
    fs::create_directories(assets / "Configs" / "Diffs");
    Engine::Application::SetAssetsPath(assets.string());
    // Not the build's generated assets: the shipped cache is what each test writes.
    Engine::Application::SetGeneratedAssetsPath((assets.parent_path() / "generated").string());
    Hook(cache);
  }

  // The lambdas hold a pointer to the fixture rather than copies, so items added to queue after
  // this call are still visited at the next write. A hooked cache must not use its hooks once the
  // fixture is gone.
  void Hook(ServerCache& target) {
    ServerCache::ClientHooks hooks;
    hooks.forEachQueuedItem = [this](const std::function<void(const QueueItem&)>& visit) {
      for (const QueueItem& item : queue) visit(item);
    };
    hooks.queueAgain = [this](Request request) { requeued.push_back(std::move(request)); };
    hooks.requestsFrozen = [this] { return frozen; };
    target.SetClientHooks(std::move(hooks));
  }

  // Inside the fixture this name hides the JSON helper of the same name, which is why the tests
  // spell that one ServerTest::Data.
  fs::path Data(const std::string& name) const { return fs::path(world.dataPath()) / name; }
  // An absent file reads as a marker text, so a comparison with expected bytes fails with a
  // readable message instead of stopping the test.
  std::string Read(const fs::path& file) const { return Engine::Files::ReadAll(file).value_or("<missing>"); }
  // Creates the parent folders as well. Two tests use that to turn the temporary file's name into
  // a folder, by writing a file called blocker beneath it. Binary mode keeps the bytes exactly as
  // given, which the length and checksum tests need.
  void Write(const fs::path& file, std::string_view bytes) const {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }

  // A note cached and marked for writing.
  void PutNote(ServerCache& target, const std::string& id, const std::string& title,
               const std::string& type = "note") {
    // The id, type and title are pasted into JSON text unescaped, so they must not contain quotes
    // or backslashes. Without the mark set below, the record would live in memory only and never
    // reach a file.
    auto record = ServerObjectFactory::CreateInstance(type);
    record->ParseResponse(
        ServerTest::Data(R"({"object_type": ")" + type + R"(", "object_id": ")" + id + R"(", "title": ")" + title + "\"}"),
        true);
    record->SetWriteToDisk();
    target.SetObject(id, record);
  }
  // The marker for an absent entry keeps "not in the cache" apart from "cached with an empty
  // title".
  std::string TitleIn(ServerCache& target, const std::string& id) {
    const auto entry = target.GetObject(id);
    return entry ? TitleOf(entry->objectData) : "<none>";
  }

  // The generation file that a cache holding one note titled `title` writes.
  std::string NoteFile(const std::string& title) {
    // A separate cache keeps the note out of the fixture's own cache, and nothing is written to
    // the data folder. The record goes through SerializeRecord and then ToGenerationLayout, the
    // reverse of what Inflate undoes. The note's id is always "n", so tests tell files apart by
    // title.
    const auto other = std::make_shared<ServerCache>(nullptr);
    PutNote(*other, "n", title);
    ServerCache::CacheSerializer record;
    other->WriteOutCachedObjectsSerialize(record);
    return *ServerCache::ToGenerationLayout(ServerCache::SerializeRecord(record));
  }

  // A fresh cache reading the files, as at the next start.
  std::shared_ptr<ServerCache> Restart() {
    // The hooks go in before LoadCache because saved requests are passed to queueAgain during the
    // load. Nothing is carried over from the fixture's cache, so whatever the returned cache holds
    // came from files. Each call appends to requeued, which is not cleared here.
    auto next = std::make_shared<ServerCache>(&server);
    Hook(*next);
    next->LoadCache();
    return next;
  }

  fs::path assets;
  std::vector<QueueItem> queue;
  std::vector<Request> requeued;
  bool frozen = false;
};

// On a layout that cannot be read, the result is the error text in angle brackets, so a failed
// expectation shows the reason.
std::string Inflate(const std::string& file) {
  std::string error;
  auto content = ServerCache::FromGenerationLayout(ZQCore::Utils::Codec::AsBytes(file), error);
  return content ? std::string(content->begin(), content->end()) : "<" + error + ">";
}

// ---- Round trip ----

TEST_F(CacheFilesTest, WriteThenLoadKeepsRecordsAnswersAndSavedRequests) {
  auto stash = std::dynamic_pointer_cast<Stash>(Put("s1", kStashJson));
  stash->SetWriteToDisk();
  // This object has no id from a server; the cache assigns one, which is read back through
  // GetObjectID further down.
  auto temp = cache.CreateServerObject<Note>();
  temp->title = "local";
  temp->tags.emplace();  // an empty array is not the same as none
  temp->SetWriteToDisk();
  // Never marked for writing, so it must be absent after the restart.
  Put("unmarked", R"({"object_type": "note", "object_id": "unmarked"})");
  // The order names "gone", for which there is no hit. The list has to come back as it was sent,
  // not trimmed to the hits that exist.
  Handler answer = Reply(R"({"hits": {"h1": {"object_type": "note", "object_id": "h1", "title": "hit"}},
      "order": ["h1", "gone"], "creation_key": "SECRET-creation-key"})");
  answer->SetWriteToDisk(true);
  cache.AddRequest("req-key", answer);

  // REPEAT comes first so that queue[0] is the item expected back. The last state is also the one
  // item without retryRequestFromDisk, which is what keeps it out of the file.
  for (QueueStatus status : {QueueStatus::REPEAT, QueueStatus::ERROR, QueueStatus::FINISHED, QueueStatus::NEW_REQUEST}) {
    QueueItem item;
    item.status = status;
    item.request.endpoint = "consent";
    item.request.method = "POST";
    item.request.retryRequestFromDisk = status != QueueStatus::NEW_REQUEST;
    item.request.ignoreFrozenRequestsFlag = true;
    item.request.forceDoRequest = true;
    item.request.requestData.args = ServerTest::Data(R"({"granted": true, "n": 2})");
    item.request.requestData.argsString = "raw";
    queue.push_back(std::move(item));
  }

  cache.WriteOutSerializeCache(false);
  const std::string file = Read(Data("nimba_cache.dat.gz1"));
  EXPECT_EQ(Inflate(file).find("SECRET-creation-key"), std::string::npos);
  // Finding "bolt" also proves that the file did inflate, so the absence of the creation key above
  // is not merely the result of a decoding error.
  EXPECT_NE(Inflate(file).find("bolt"), std::string::npos);

  auto next = Restart();
  const auto read = next->GetObject("s1");
  ASSERT_TRUE(read);
  // A record read from disk has its fields but does not count as populated and carries no raw
  // response. It keeps its write mark, so the next save includes it again.
  EXPECT_FALSE(read->objectData->IsPopulated());
  EXPECT_EQ(read->objectData->ResponseData(), nullptr);
  EXPECT_TRUE(read->objectData->ShouldWriteToDisk());
  // One comparison over the mapped fields, nested records included, between the object that was
  // saved and the one read back.
  EXPECT_EQ(read->objectData->GenerateHashTable(false), stash->GenerateHashTable(false));
  const auto tempRead = next->GetObject(temp->GetObjectID());
  ASSERT_TRUE(tempRead);
  EXPECT_TRUE(tempRead->objectData->isTempObject);
  EXPECT_TRUE(std::dynamic_pointer_cast<Note>(tempRead->objectData)->tags.has_value());
  EXPECT_FALSE(next->GetObject("unmarked"));

  // The lookup needs nothing but the cache key, so the rest of the item stays at its defaults.
  QueueItem ask;
  ask.cacheKey = "req-key";
  Handler stored = next->CheckForCachedRequest(ask);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->GetCreationTime(), answer->GetCreationTime());
  EXPECT_EQ(stored->GetOrder(), (std::vector<std::string>{"h1", "gone"}));
  EXPECT_EQ(TitleOf(stored->GetHit("h1")), "hit");
  EXPECT_TRUE(stored->GetCreationKey().empty());
  EXPECT_TRUE(stored->ShouldWriteToDisk());

  ASSERT_EQ(requeued.size(), 1u);  // REPEAT only: ERROR and FINISHED are done, the new one not saved
  const Request& again = requeued[0];
  EXPECT_EQ(again.method, "POST");
  EXPECT_EQ(again.endpoint, "consent");
  EXPECT_TRUE(again.retryRequestFromDisk);
  EXPECT_TRUE(again.ignoreFrozenRequestsFlag);
  EXPECT_TRUE(again.forceDoRequest);
  EXPECT_EQ(again.requestData.args, ServerTest::Data(R"({"granted": true, "n": 2})"));
  EXPECT_EQ(again.requestData.argsString, "raw");
  // The time must be the one saved with the request, not a new one taken when it is queued again.
  EXPECT_EQ(again.requestData.time, queue[0].request.requestData.time);
}

// The server's JSON gives only the name and the part's code. Price, stock and the part's cost are
// set afterwards in code, so they can survive only if the file stores them in addition to the
// answered fields, also inside a nested record.
TEST_F(CacheFilesTest, PersistedFieldsSurviveARestart) {
  ServerObjectFactory::RegisterType<Priced>("priced");
  auto priced = std::dynamic_pointer_cast<Priced>(
      Put("p1", R"({"object_type": "priced", "object_id": "p1", "name": "n", "part": {"code": "c"}})"));
  priced->price = "0.99";
  priced->stock = 3;
  priced->part->cost = 1.5f;
  priced->SetWriteToDisk();
  cache.WriteOutSerializeCache(false);

  const auto read = Restart()->GetObject("p1");
  ASSERT_TRUE(read);
  const auto back = std::dynamic_pointer_cast<Priced>(read->objectData);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->name, "n");
  EXPECT_EQ(back->price, "0.99");
  EXPECT_EQ(back->stock, 3);
  EXPECT_EQ(back->part->cost, 1.5f);
  EXPECT_EQ(back->GenerateHashTable(false), priced->GenerateHashTable(false));
}

// ---- Generation layout and decoder ----

TEST_F(CacheFilesTest, ZeroPaddingBeyondTheRecordReadsBack) {
  const std::string content = Inflate(NoteFile("padded"));
  // Cuts at the last non-zero byte. Zeros that belong to the record itself may go too, but the
  // resize below appends zeros in their place, so the record's meaning does not change.
  std::string padded = content.substr(0, content.find_last_not_of('\0') + 1);
  padded.resize(padded.size() * 7, '\0');
  auto gzip = ZQCore::Utils::Codec::GZip(ZQCore::Utils::Codec::AsBytes(padded));
  // Builds the layout by hand: four bytes of uncompressed length, lowest byte first, then the gzip
  // data. A length of 300, which is 0x12c, is stored as 2c 01 00 00. The length counts the padding
  // as well, because it must match what the gzip data inflates to.
  std::string file(4, '\0');
  for (int i = 0; i < 4; ++i) file[static_cast<size_t>(i)] = static_cast<char>((padded.size() >> (8 * i)) & 0xff);
  file.append(gzip->begin(), gzip->end());
  Write(Data("nimba_cache.dat.gz1"), file);
  EXPECT_EQ(TitleIn(*Restart(), "n"), "padded");
}

TEST_F(CacheFilesTest, DamagedLayoutsAreRejected) {
  const std::string good = NoteFile("x");
  // Changes the four length bytes only and leaves the gzip data sound, so a rejection comes from
  // the length check. For example, 512 is stored as 00 02 00 00.
  const auto withLength = [&](uint32_t length) {
    std::string file = good;
    for (int i = 0; i < 4; ++i) file[static_cast<size_t>(i)] = static_cast<char>((length >> (8 * i)) & 0xff);
    return file;
  };
  std::string badTrailer = good;
  // A gzip stream ends with four bytes of CRC and four of length, so the CRC lies 8 to 5 bytes
  // before the end and this flips one bit in its third byte.
  badTrailer[badTrailer.size() - 6] ^= 0x40;  // the CRC
  // Each row names a word its error must contain, so a file refused for the wrong reason also
  // fails. The rows with 512 and 100 rely on the one-note record inflating to a size between the
  // two; a change to the record form or to the note may require new numbers.
  const struct {
    const char* name;
    std::string file;
    const char* error;
  } cases[] = {
      {"too short", "ab", "shorter"},
      {"beyond the ratio", withLength(0x7fffffff), "beyond"},
      {"negative", withLength(0x80000000u), "beyond"},
      {"over 256 MiB", withLength((256u << 20) + 1), "beyond"},
      {"cut in half", good.substr(0, good.size() / 2), "cut off"},
      {"length too large", withLength(512), "ends before"},
      {"length too small", withLength(100), "more than"},
      {"bad trailer", badTrailer, "damaged"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(ServerCache::FromGenerationLayout(ZQCore::Utils::Codec::AsBytes(c.file), error)) << c.name;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
  }
}

TEST_F(CacheFilesTest, DecoderRejectsEveryTruncationAndSkipsUnknownClasses) {
  Put("s1", kStashJson)->SetWriteToDisk();
  ServerCache::CacheSerializer record;
  cache.WriteOutCachedObjectsSerialize(record);
  const std::string bytes = ServerCache::SerializeRecord(record);
  std::string error;
  // Tries every proper prefix, from the empty input to one byte short. Each must be refused,
  // whichever field the cut falls in; the complete bytes are accepted right after.
  for (size_t n = 0; n < bytes.size(); ++n) {
    EXPECT_FALSE(ServerCache::DeserializeRecord(ZQCore::Utils::Codec::AsBytes(bytes.substr(0, n)), error)) << n;
  }
  ASSERT_TRUE(ServerCache::DeserializeRecord(ZQCore::Utils::Codec::AsBytes(bytes), error)) << error;

  std::string renamed = bytes;
  // The new name is as long as the old one, so the bytes after it keep their places and only the
  // class name differs. The decoder then has to step over the whole record and still succeed, with
  // no objects.
  renamed.replace(renamed.find("stash"), 5, "evilx");
  const auto skipped = ServerCache::DeserializeRecord(ZQCore::Utils::Codec::AsBytes(renamed), error);
  ASSERT_TRUE(skipped) << error;
  EXPECT_TRUE(skipped->cacheObjects.empty());
  world.ExpectLog(Engine::Log::Level::Warning, "\"evilx\" is not registered");

  // Keeps the first five bytes and follows them with ff ff ff 7f, which read lowest byte first is
  // 2147483647. With no data behind it, the count must be refused by an error that speaks of the
  // count.
  std::string huge = bytes.substr(0, 5) + std::string("\xff\xff\xff\x7f", 4);
  EXPECT_FALSE(ServerCache::DeserializeRecord(ZQCore::Utils::Codec::AsBytes(huge), error));
  EXPECT_NE(error.find("count beyond"), std::string::npos) << error;
}

// ---- Generations ----

TEST_F(CacheFilesTest, EachWriteRotatesTheNewestIntoTheSecondSlot) {
  PutNote(cache, "n", "first");
  cache.WriteOutSerializeCache(false);
  const std::string first = Read(Data("nimba_cache.dat.gz1"));
  PutNote(cache, "m", "second");
  cache.WriteOutSerializeCache(false);
  // The older slot must hold exactly the bytes of the first write: rotation moves the file along
  // and does not serialize it again.
  EXPECT_EQ(Read(Data("nimba_cache.dat.gz2")), first);
  EXPECT_EQ(TitleIn(*Restart(), "m"), "second");
}

TEST_F(CacheFilesTest, FileToLoadTwoStartsAtTheSecondGeneration) {
  Write(Data("nimba_cache.dat.gz1"), NoteFile("newest"));
  Write(Data("nimba_cache.dat.gz2"), NoteFile("older"));
  Engine::PlayerPrefs::SetInt("FILE_TO_LOAD", 2);
  EXPECT_EQ(TitleIn(*Restart(), "n"), "older");
  // The selector works for one load and is then set back to -1, so the following start reads the
  // newest generation first again.
  EXPECT_EQ(Engine::PlayerPrefs::GetInt("FILE_TO_LOAD", 0), -1);
}

// A generation that is not there is no failure, and a sound one is never deleted for it.
TEST_F(CacheFilesTest, FileToLoadAndMissingGenerationsKeepSoundFiles) {
  // Thirty bytes keep the length and the beginning of the gzip data, so the file exists and looks
  // like a generation but is cut off.
  const std::string damaged = NoteFile("damaged").substr(0, 30);
  const struct {
    const char* name;
    int fileToLoad;
    const char* gz1;  // nullptr: no such file; "!": damaged
    const char* gz2;
    const char* title;
  } cases[] = {
      {"selector names a missing generation", 3, "newest", "older", "newest"},
      {"second generation damaged, newest sound", 2, "newest", "!", "newest"},
      {"newest missing", -1, nullptr, "older", "older"},
      {"selected generation missing", 2, "newest", nullptr, "newest"},
  };
  // Files are removed before each row because a null entry means "not there", and one left from
  // the previous row would hide that. The selector is set again for each row because a load resets
  // it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [name, title] : {std::pair{"nimba_cache.dat.gz1", c.gz1}, std::pair{"nimba_cache.dat.gz2", c.gz2}}) {
      fs::remove(Data(name));
      if (title) Write(Data(name), std::string_view(title) == "!" ? damaged : NoteFile(title));
    }
    Engine::PlayerPrefs::SetInt("FILE_TO_LOAD", c.fileToLoad);
    EXPECT_EQ(TitleIn(*Restart(), "n"), c.title);
    for (const auto& [name, title] : {std::pair{"nimba_cache.dat.gz1", c.gz1}, std::pair{"nimba_cache.dat.gz2", c.gz2}}) {
      const bool sound = title && std::string_view(title) != "!";
      // Only sound files are required to remain; the row with the damaged second generation makes
      // no demand on that file.
      if (sound) {
        EXPECT_TRUE(fs::exists(Data(name))) << name;
      }
    }
  }
  world.ExpectLog(Engine::Log::Level::Warning, "nimba_cache.dat.gz2 is damaged");
}

// One record whose class is no longer registered costs that record only.
TEST_F(CacheFilesTest, RecordOfAnUnknownTypeIsSkippedAndTheFileKept) {
  PutNote(cache, "n", "kept");
  Put("s1", kStashJson)->SetWriteToDisk();
  ServerCache::CacheSerializer record;
  cache.WriteOutCachedObjectsSerialize(record);
  std::string bytes = ServerCache::SerializeRecord(record);
  // A replacement of equal length again, so the file stays well formed and just one of its two
  // records has a class the factory does not know.
  bytes.replace(bytes.find("stash"), 5, "gonex");
  Write(Data("nimba_cache.dat.gz1"), *ServerCache::ToGenerationLayout(bytes));

  auto next = Restart();
  EXPECT_EQ(TitleIn(*next, "n"), "kept");
  EXPECT_FALSE(next->GetObject("s1"));
  // An unknown class does not make the file count as damaged, so it is neither deleted nor passed
  // over for another source.
  EXPECT_TRUE(fs::exists(Data("nimba_cache.dat.gz1")));
  world.ExpectLog(Engine::Log::Level::Warning, "\"gonex\" is not registered");
}

TEST_F(CacheFilesTest, DamagedNewestFallsBackToTheOlderAndIsRotatedOut) {
  const std::string damaged = NoteFile("newest").substr(0, 30);
  Write(Data("nimba_cache.dat.gz1"), damaged);
  Write(Data("nimba_cache.dat.gz2"), NoteFile("older"));
  auto next = Restart();
  EXPECT_EQ(TitleIn(*next, "n"), "older");
  world.ExpectLog(Engine::Log::Level::Warning, "nimba_cache.dat.gz1 is damaged");
  // The note loaded from the older file is still marked for writing, so this save puts it in a new
  // first generation. The damaged file moves to the second slot and replaces the older copy, whose
  // content is by now in the first.
  next->WriteOutSerializeCache(false);
  EXPECT_EQ(Read(Data("nimba_cache.dat.gz2")), damaged);
  EXPECT_EQ(TitleIn(*Restart(), "n"), "older");
}

TEST_F(CacheFilesTest, FailedWritesKeepTheLastGoodCopy) {
  PutNote(cache, "n", "good");
  cache.WriteOutSerializeCache(false);
  PutNote(cache, "m", "also good");
  cache.WriteOutSerializeCache(false);
  const std::string newest = Read(Data("nimba_cache.dat.gz1"));
  const std::string older = Read(Data("nimba_cache.dat.gz2"));

  // A folder in the temporary file's place makes every write fail.
  Write(Data("nimba_cache.dat.new") / "blocker", "x");
  PutNote(cache, "k", "lost");
  cache.WriteOutSerializeCache(false);
  // Failing twice matters: if a write rotated the files before its temporary file was complete,
  // the first failure would shift the newest copy and the second would push out the older one.
  // Both files must still have the same bytes.
  cache.WriteOutSerializeCache(false);
  world.ExpectLog(Engine::Log::Level::Error, "WriteOutSerializeCache failed");
  EXPECT_EQ(Read(Data("nimba_cache.dat.gz1")), newest);
  EXPECT_EQ(Read(Data("nimba_cache.dat.gz2")), older);

  fs::remove_all(Data("nimba_cache.dat.new"));
  // A plain file left under the temporary name by an unfinished write must not block the next one,
  // and it must be gone once that write succeeds. The note "k" stayed in memory through the
  // failures, so it is saved now.
  Write(Data("nimba_cache.dat.new"), "leftover");
  cache.WriteOutSerializeCache(false);
  EXPECT_FALSE(fs::exists(Data("nimba_cache.dat.new")));
  EXPECT_EQ(TitleIn(*Restart(), "k"), "lost");
}

// ---- Read order and fallbacks ----

TEST_F(CacheFilesTest, FallbackChain) {
  const std::string shipped = NoteFile("shipped");
  // The bare record, without the length and the gzip wrapping, which is the content the older
  // nimba_cache.dat holds.
  const std::string rawRecord = Inflate(NoteFile("binary"));
  const std::string jsonForm = R"({"cached_objects": {"n": {"object_type": "note", "object_id": "n", "title": "%"}}})";
  // Works on a copy of the template and puts the title where the percent sign stands.
  const auto json = [&](const char* title) {
    std::string text = jsonForm;
    return text.replace(text.find('%'), 1, title);
  };
  // Every source in a row carries its own title, so the title found after the load tells which one
  // won. Where a row lists two usable sources, the one not expected is there to show that it is
  // passed over.
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // data-folder files, then "A:" assets
    const char* title;
    bool filesDeleted;
  } cases[] = {
      {"older compressed", {{"nimba_cache.dat.bz", NoteFile("bz")}, {"A:Configs/nimba_cache_serialized", shipped}}, "bz", false},
      {"older binary", {{"nimba_cache.dat", rawRecord}}, "binary", false},
      {"generations before older forms", {{"nimba_cache.dat.gz2", NoteFile("gen")}, {"nimba_cache.dat", rawRecord}}, "gen", false},
      {"damaged file, shipped serialized", {{"nimba_cache.dat.gz1", "junk"}, {"A:Configs/nimba_cache_serialized", shipped}}, "shipped", true},
      {"damaged file, no shipped serialized", {{"nimba_cache.dat", "junk"}, {"nimba_cache.txt", json("text file")}}, "text file", true},
      {"no files, shipped serialized", {{"A:Configs/nimba_cache_serialized", shipped}, {"nimba_cache.txt", json("text")}}, "shipped", false},
      {"no files, text file", {{"nimba_cache.txt", json("text")}, {"A:Configs/nimba_cache.json", json("asset")}}, "text", false},
      {"no files, shipped JSON", {{"A:Configs/nimba_cache.json", json("asset")}}, "asset", false},
      {"nothing at all", {}, "<none>", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [name, bytes] : c.files) {
      // A name such as "A:Configs/nimba_cache.json" loses its first two characters and goes under
      // the assets folder; other names go to the data folder.
      Write(name.starts_with("A:") ? assets / name.substr(2) : Data(name), bytes);
    }
    EXPECT_EQ(TitleIn(*Restart(), "n"), c.title);
    // When none of the binary files can be read, they are deleted before the fallback. The text
    // file is not in this list, as it can itself be the fallback.
    if (c.filesDeleted) {
      for (const char* name : {"nimba_cache.dat", "nimba_cache.dat.bz", "nimba_cache.dat.gz1", "nimba_cache.dat.gz2"}) {
        EXPECT_FALSE(fs::exists(Data(name))) << name;
      }
    }
    // Each row must start from empty folders, or a source from an earlier row could win. Removing
    // a file that does not exist is no error here, and Configs/Diffs is recreated as SetUp left
    // it.
    for (const char* name : {"nimba_cache.dat", "nimba_cache.dat.bz", "nimba_cache.dat.gz1", "nimba_cache.dat.gz2",
                             "nimba_cache.txt"}) {
      fs::remove(Data(name));
    }
    fs::remove_all(assets / "Configs");
    fs::create_directories(assets / "Configs" / "Diffs");
  }
  world.ExpectLog(Engine::Log::Level::Warning, "no cache file could be read");
}

TEST_F(CacheFilesTest, UndeletableDamagedFileDoesNotLoop) {
  Write(Data("nimba_cache.dat.gz1"), "junk");
  Write(Data("nimba_cache.dat"), "junk");
  Write(assets / "Configs/nimba_cache_serialized", NoteFile("shipped"));
  const auto owner = std::make_shared<StubbornCache>(&server);
  StubbornCache& stubborn = *owner;
  // The load has to return although both junk files are still on disk afterwards. Starting over
  // after a failed deletion would find the same files again without end.
  stubborn.LoadCache();
  EXPECT_EQ(TitleIn(stubborn, "n"), "shipped");
  EXPECT_TRUE(fs::exists(Data("nimba_cache.dat.gz1")));
  world.ExpectLog(Engine::Log::Level::Warning, "cannot delete nimba_cache.dat.gz1");
}

TEST_F(CacheFilesTest, JsonFormReadsRecordsQueueAndAnswers) {
  // Cached before the file is read, under an id the file also has. The copy in memory must win
  // over the one from the file.
  PutNote(cache, "kept", "already cached");
  // Bad entries sit among good ones on purpose: an unknown type, a number in place of an object
  // and an action that is not text. The first two are skipped, the action is read as empty, and
  // the remaining entries still load.
  Write(Data("nimba_cache.txt"), R"({
    "cached_objects": {"kept": {"object_type": "note", "object_id": "kept", "title": "from file"},
                       "n": {"object_type": "note", "object_id": "n", "title": "json"},
                       "u": {"object_type": "unknown"}, "v": 3},
    "cached_queue": {"any": {"method": "POST", "endpoint": "gdpr", "action": 7,
                             "request_data": {"args": {"ok": true}, "time": 12, "uri": "u"}}},
    "cached_requests": {"rk": {"creation_time": 99, "creation_key": "ck", "order": ["n"], "hit_ids": ["n"]}}})");
  cache.LoadCacheJSON();
  EXPECT_EQ(TitleIn(cache, "kept"), "already cached");
  EXPECT_EQ(TitleIn(cache, "n"), "json");
  EXPECT_FALSE(cache.GetObject("u"));
  ASSERT_EQ(requeued.size(), 1u);
  EXPECT_EQ(requeued[0].endpoint, "gdpr");
  EXPECT_EQ(requeued[0].action, "");
  EXPECT_EQ(requeued[0].requestData.time, 12);
  // The JSON does not set this flag; the loader does, so a request that fails again can be saved
  // for the run after.
  EXPECT_TRUE(requeued[0].retryRequestFromDisk);
  QueueItem ask;
  ask.cacheKey = "rk";
  Handler answer = cache.CheckForCachedRequest(ask);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->GetCreationTime(), 99);
  // The answer stores only the id "n"; its hit is the record loaded from cached_objects of the
  // same file.
  EXPECT_EQ(TitleOf(answer->GetHit("n")), "json");

  // Written back, the answer no longer holds the key it was read with.
  cache.WriteOutSerializeCache(false);
  EXPECT_EQ(Inflate(Read(Data("nimba_cache.dat.gz1"))).find("ck"), std::string::npos);
}

// ---- Cleaning after an update ----

TEST_F(CacheFilesTest, UpdateKeepsOnlyTheListedTypesAndTakesTheRestFromTheShippedCache) {
  PutNote(cache, "old-note", "old");
  PutNote(cache, "b1", "bank", "bank");
  cache.WriteOutSerializeCache(false);
  const auto shipped = std::make_shared<ServerCache>(nullptr);
  PutNote(*shipped, "ship-note", "shipped");
  ServerCache::CacheSerializer record;
  shipped->WriteOutCachedObjectsSerialize(record);
  Write(assets / "Configs/nimba_cache_serialized", *ServerCache::ToGenerationLayout(ServerCache::SerializeRecord(record)));

  // Another older form, holding a note that the cleaning must not let back in at a later start.
  Write(Data("nimba_cache.dat.bz"), NoteFile("older form"));

  const auto owner = std::make_shared<ServerCache>(&server);
  ServerCache& next = *owner;
  Hook(next);
  // The first list names the record types to keep, the second the versions whose diffs are
  // applied. No diff exists for "9.9.9", which must not disturb the rest.
  next.CleanAndLoadCache({"base_inventory", "bank"}, {"9.9.9"});
  EXPECT_FALSE(next.GetObject("old-note"));
  EXPECT_TRUE(next.GetObject("b1"));
  EXPECT_EQ(TitleIn(next, "ship-note"), "shipped");
  // Reads the files once more without saving in between, which shows that the cleaning wrote its
  // result to disk itself.
  auto again = Restart();
  EXPECT_TRUE(again->GetObject("b1"));
  EXPECT_FALSE(again->GetObject("old-note"));
  // Nothing of the old cache is left for a later fallback to bring back.
  EXPECT_TRUE(fs::exists(Data("nimba_cache.dat.gz1")));
  for (const char* name : {"nimba_cache.dat.gz2", "nimba_cache.dat.bz"}) EXPECT_FALSE(fs::exists(Data(name))) << name;
}

// The cleaning must never leave the data folder without the kept records: a write that does not
// happen (the game killed, the disk full) leaves the old files, and a rotation cut short leaves the
// kept records in the second generation.
TEST_F(CacheFilesTest, UpdateInterruptedBeforeTheCleanedCacheIsWrittenLosesNothing) {
  PutNote(cache, "b1", "balance", "bank");
  PutNote(cache, "old-note", "old");
  cache.WriteOutSerializeCache(false);
  Write(assets / "Configs/nimba_cache_serialized", NoteFile("shipped"));

  // The cleaned cache cannot be written.
  Write(Data("nimba_cache.dat.new") / "blocker", "x");
  const auto failingOwner = std::make_shared<ServerCache>(&server);
  ServerCache& failing = *failingOwner;
  Hook(failing);
  failing.CleanAndLoadCache({"base_inventory", "bank"}, {});
  world.ExpectLog(Engine::Log::Level::Error, "WriteOutSerializeCache failed");
  // The write failed, so the old generation must still be there with the bank record in it.
  EXPECT_TRUE(Restart()->GetObject("b1"));
  fs::remove_all(Data("nimba_cache.dat.new"));

  // Killed between the two renames of the rotation: only the previous generation is there.
  fs::rename(Data("nimba_cache.dat.gz1"), Data("nimba_cache.dat.gz2"));
  const auto owner = std::make_shared<ServerCache>(&server);
  ServerCache& next = *owner;
  Hook(next);
  // The cleaning has to find the kept records in the second generation when there is no first. The
  // restart below then checks that they were written out again, not just held in memory.
  next.CleanAndLoadCache({"base_inventory", "bank"}, {});
  EXPECT_TRUE(next.GetObject("b1"));
  EXPECT_TRUE(Restart()->GetObject("b1"));
}

TEST_F(CacheFilesTest, UpdateWhileFrozenLoadsTheFilesAndAppliesTheDiffsInOrder) {
  PutNote(cache, "n", "before");
  cache.WriteOutSerializeCache(false);
  // The entry for "n" has no type and only a title, so it changes the record loaded from the file;
  // "added" has a type and creates a new one. The empty id and the unknown type are there to be
  // passed over.
  Write(assets / "Configs/Diffs/1.5.0.json", R"({"cached_objects": {
      "n": {"title": "diff one"}, "added": {"object_type": "note", "object_id": "added", "title": "new"},
      "": {"object_type": "note"}, "skip": {"object_type": "unknown"}}})");
  Write(assets / "Configs/Diffs/1.6.0.json", R"({"cached_objects": {"n": {"title": "diff two"}}})");
  Write(assets / "Configs/Diffs/1.7.0.json", "not json");
  frozen = true;
  const auto owner = std::make_shared<ServerCache>(&server);
  ServerCache& next = *owner;
  Hook(next);
  // Only "bank" is listed, yet the note "n" must stay: with requests frozen the cleaning by type
  // does not happen. The diffs apply in the order given, so "n" goes from "before" to "diff one"
  // to "diff two". The unreadable diff and the absent one do not undo the others.
  next.CleanAndLoadCache({"bank"}, {"1.5.0", "1.6.0", "1.7.0", "missing"});
  EXPECT_EQ(TitleIn(next, "n"), "diff two");
  EXPECT_EQ(TitleIn(next, "added"), "new");
  EXPECT_FALSE(next.GetObject("skip"));
  // The outcome of the diffs is on disk too, so the next start has it without applying them again.
  EXPECT_EQ(TitleIn(*Restart(), "added"), "new");
}

// ---- The shipped form built from the JSON form ----

TEST_F(CacheFilesTest, RecordBuiltFromTheJsonFormLoadsAsTheShippedCache) {
  // Receives the ids of entries that could not be turned into records. Here that is "x", whose
  // type is not registered, while "n" still goes into the result.
  std::vector<std::string> skipped;
  auto record = ServerCache::RecordFromJSON(ServerTest::Data(R"({
      "cached_objects": {"n": {"object_type": "note", "object_id": "n", "title": "tool"}, "x": {"object_type": "nope"}},
      "cached_requests": {"rk": {"creation_time": 5, "creation_key": "secret", "order": ["n"], "hit_ids": ["n"]}}})"),
                                            skipped);
  EXPECT_EQ(skipped, std::vector<std::string>{"x"});
  const std::string file = *ServerCache::ToGenerationLayout(ServerCache::SerializeRecord(record));
  // The creation key is given in the JSON but must not appear in the form that ships.
  EXPECT_EQ(Inflate(file).find("secret"), std::string::npos);
  Write(assets / "Configs/nimba_cache_serialized", file);
  auto next = Restart();
  EXPECT_EQ(TitleIn(*next, "n"), "tool");
  QueueItem ask;
  ask.cacheKey = "rk";
  // The cached answer has to survive the conversion along with the record, and its hit must lead
  // to the note loaded from the same file.
  ASSERT_TRUE(next->CheckForCachedRequest(ask));
  EXPECT_EQ(TitleOf(next->CheckForCachedRequest(ask)->GetHit("n")), "tool");
}

}  // namespace
}  // namespace ServerTest
