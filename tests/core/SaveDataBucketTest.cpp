// Buckets: the stored blob, what is and is not rewritten, unreadable stored text, the server merge
// and key moves inside a bucket.
#include <gtest/gtest.h>
#include <zlib.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "core/SaveDataFixture.h"
#include "core/savedata/Buckets.h"
#include "core/utils/Codec.h"
#include "core/utils/Compression.h"
#include "core/utils/JsonSerializer.h"

namespace {

using Engine::PlayerPrefs;
using ZQCore::Json::Table;
using ZQCore::Json::Value;
using ZQCore::SaveData::BucketAudio;
using ZQCore::SaveData::BucketBase;
using ZQCore::SaveData::BucketRating;
using ZQCore::Utils::JsonSerializer;
using SaveDataBucketTest = SwervixTest::SaveDataTest;

// zlib on its own, so the stored bytes are checked against a gunzip that is not the one under test.
std::optional<std::string> Gunzip(const std::vector<uint8_t>& gzip) {
  z_stream stream{};
  // Adding 16 to MAX_WBITS makes zlib expect a gzip header and trailer and check the CRC. A raw or
  // zlib-wrapped stream therefore fails here instead of passing as gzip.
  if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return std::nullopt;
  stream.next_in = const_cast<Bytef*>(gzip.data());
  stream.avail_in = static_cast<uInt>(gzip.size());
  std::string out;
  char buffer[4096];
  int status = Z_OK;
  // Each pass offers a fresh 4096-byte window, so longer output is collected over several passes.
  // Truncated input cannot loop forever, because inflate stops returning Z_OK once it can make no
  // progress.
  while (status == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    status = inflate(&stream, Z_NO_FLUSH);
    out.append(buffer, sizeof buffer - stream.avail_out);
  }
  // The stream is released before its status is judged, so both the failing and the successful
  // exit free zlib's state.
  inflateEnd(&stream);
  if (status != Z_STREAM_END) return std::nullopt;
  return out;
}

// The result is pasted unescaped between quotes in the JSON literals below, which works because it
// is base64 text without quotes or backslashes. It is dereferenced unchecked, so the text must be
// one that compresses.
std::string Packed(std::string_view text) { return *ZQCore::Utils::Compression::CompressStringGZip(text); }

TEST_F(SaveDataBucketTest, ABucketIsStoredAsTheVersionedBlobOfItsGzippedTable) {
  auto& saveData = Initialise();
  saveData.SetBool(BucketAudio::MUSIC_ENABLED, true);
  saveData.SetInt(BucketAudio::SFX_ENABLED, 0);
  // The sub-key is joined to the key, so this becomes a second entry named SFX_ENABLED_note and
  // leaves the 0 under SFX_ENABLED alone.
  saveData.SetString(BucketAudio::SFX_ENABLED, "\"quoted\" caf\xC3\xA9", "_note");
  saveData.Save();

  const std::string stored = PlayerPrefs::GetString("Audio");
  const std::string head = R"({"version":"2.1.0.5", "compressed":true, "data":")";
  const std::string tail = R"("})";
  // This has to stop the test on failure: the substr below subtracts both lengths from the stored
  // size, which would wrap around for a shorter text.
  ASSERT_TRUE(stored.starts_with(head) && stored.ends_with(tail)) << stored;
  const std::string base64 = stored.substr(head.size(), stored.size() - head.size() - tail.size());
  const auto gzip = ZQCore::Utils::Codec::Base64Decode(base64);
  ASSERT_TRUE(gzip.has_value()) << base64;
  // A gzip member has a 10-byte header and an 8-byte trailer, so 18 is the least possible size.
  // The check also covers the two indexed reads that follow.
  ASSERT_GE(gzip->size(), 18u);
  EXPECT_EQ((*gzip)[0], 0x1f);
  EXPECT_EQ((*gzip)[1], 0x8b);
  EXPECT_EQ(Gunzip(*gzip), R"({"MUSIC_ENABLED":1, "SFX_ENABLED":0, "SFX_ENABLED_note":"\"quoted\" caf\u00e9"})");

  // Buckets that were never changed are not written at all.
  EXPECT_FALSE(PlayerPrefs::HasKey(BucketRating::BUCKET_KEY));
  EXPECT_FALSE(PlayerPrefs::HasKey("BUCKET_DEVICE"));
}

TEST_F(SaveDataBucketTest, AnUnchangedBucketKeepsItsStoredTextAndAnyWriteRepacksIt) {
  // The plain form, as an older version stored it, with spacing no writer of ours produces.
  const std::string plain = R"({ "RATING_SHOWN" : 1 ,"extra":2.5})";
  PlayerPrefs::SetString(BucketRating::BUCKET_KEY, plain);
  auto& saveData = Initialise();
  EXPECT_EQ(saveData.GetInt(BucketRating::RATING_SHOWN, 0), 1);
  // Changing another bucket gives Save something to write, which shows that the decision to
  // rewrite is made per bucket and not for the whole set.
  saveData.SetInt(BucketAudio::MUSIC_ENABLED, 1);
  saveData.Save();
  EXPECT_EQ(PlayerPrefs::GetString(BucketRating::BUCKET_KEY), plain);

  // Writing the value it already holds still counts as a change.
  saveData.SetInt(BucketRating::RATING_SHOWN, 1);
  saveData.Save();
  const Value blob = JsonSerializer::JsonDecode(PlayerPrefs::GetString(BucketRating::BUCKET_KEY));
  EXPECT_EQ(blob["compressed"], Value(true));
  // This is the application version the fixture sets when it starts a world, not anything taken
  // from the plain text loaded before.
  EXPECT_EQ(blob["version"], Value("2.1.0.5"));
  ASSERT_TRUE(blob["data"].IsText());
  EXPECT_EQ(*ZQCore::Utils::Compression::DecompressStringGZip(*blob["data"].AsText()),
            R"({"RATING_SHOWN":1, "extra":2.5})");

  auto& again = Restart();
  EXPECT_EQ(again.GetInt(BucketRating::RATING_SHOWN, 0), 1);
  EXPECT_EQ(Stored(BucketOf(BucketRating::RATING_SHOWN), "extra"), Value(2.5f));
}

TEST_F(SaveDataBucketTest, EveryStoredFormLoadsTheSameTable) {
  const std::string table = R"({"RATING_SHOWN":3, "note":"n"})";
  // In turn: a bare table, a table with the flag set to false beside its members, a packed blob
  // with the members in another order and no version, and a packed blob of another version whose
  // text starts with a UTF-8 byte order mark.
  const std::vector<std::string> forms = {
      table,
      R"({"compressed":false, "RATING_SHOWN":3, "note":"n"})",
      R"({"data":")" + Packed(table) + R"(", "compressed":true})",
      R"({"version":"0.9", "compressed":true, "data":")" + Packed("\xEF\xBB\xBF" + table) + R"("})",
  };
  for (const std::string& form : forms) {
    SCOPED_TRACE(form);
    PlayerPrefs::SetString(BucketRating::BUCKET_KEY, form);
    // Only the manager is replaced in each pass. The world and its preferences stay, so the form
    // just set is what the new manager loads.
    auto& saveData = Initialise();
    EXPECT_EQ(saveData.GetInt(BucketRating::RATING_SHOWN, 0), 3);
    EXPECT_EQ(Stored(BucketOf(BucketRating::RATING_SHOWN), "note"), Value("n"));
    EXPECT_FALSE(BucketOf(BucketRating::RATING_SHOWN).NeedsSaveToDisk()) << "loading is no change";
  }
  EXPECT_FALSE(PlayerPrefs::HasKey("BUCKET_RATING.unreadable"));
}

TEST_F(SaveDataBucketTest, NumbersComeBackAsTheReaderTypesThem) {
  auto& saveData = Initialise();
  // Writing through the bucket bypasses the manager's typed setters, so null can be stored as
  // well.
  BucketBase& bucket = BucketOf(BucketAudio::MUSIC_ENABLED);
  bucket.SetValue("float_integral", 2.0f);
  bucket.SetValue("float", 0.1f);
  bucket.SetValue("int_min", INT32_MIN);
  bucket.SetValue("int_min_plus_one", INT32_MIN + 1);
  bucket.SetValue("int_max", INT32_MAX);
  bucket.SetValue("null", nullptr);
  saveData.Save();

  Restart();
  // Restart destroys the old manager, so the earlier bucket reference is dead and has to be
  // fetched again.
  BucketBase& loaded = BucketOf(BucketAudio::MUSIC_ENABLED);
  // A whole float is written without a fraction, so its type is lost: 2.0f returns as the integer
  // 2, while 0.1f stays a float.
  EXPECT_EQ(Stored(loaded, "float_integral"), Value(2));
  EXPECT_EQ(Stored(loaded, "float"), Value(0.1f));
  // The reader's int range begins at INT32_MIN + 1. The lowest value is still exact but arrives as
  // a 64-bit integer.
  EXPECT_EQ(Stored(loaded, "int_min"), Value(int64_t{INT32_MIN}));
  EXPECT_EQ(Stored(loaded, "int_min_plus_one"), Value(INT32_MIN + 1));
  EXPECT_EQ(Stored(loaded, "int_max"), Value(INT32_MAX));
  // A stored null is still an entry. An absent key would give the fixture's "<not stored>" text
  // instead.
  EXPECT_EQ(Stored(loaded, "null"), Value(nullptr));
}

TEST_F(SaveDataBucketTest, UnreadableStoredTextIsKeptAsideAndTheBucketStartsEmpty) {
  // The texts fail at successive stages: not JSON, not an object, a missing or non-text data
  // member, bad base64, bytes that are not gzip, and finally gzip whose content is a list or a
  // cut-off object.
  const std::vector<std::string> unreadable = {
      "not json",
      "[1, 2]",
      R"("text")",
      R"({"compressed":true})",
      R"({"compressed":true, "data":7})",
      R"({"compressed":true, "data":"!!not base64!!"})",
      R"({"compressed":true, "data":")" + ZQCore::Utils::Codec::Base64Encode(ZQCore::Utils::Codec::AsBytes("plain")) +
          R"("})",
      R"({"compressed":true, "data":")" + Packed("[1]") + R"("})",
      R"({"compressed":true, "data":")" + Packed("{\"RATING_SHOWN\":") + R"("})",
  };
  for (const std::string& text : unreadable) {
    SCOPED_TRACE(text);
    // This also removes the entry set aside in the previous pass, so the check on it below can
    // only be met by this pass's text.
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetString(BucketRating::BUCKET_KEY, text);
    // Restart ends the world without saving, so the preferences must reach the data folder first.
    PlayerPrefs::Save();

    auto& saveData = Restart();
    EXPECT_TRUE(world().HasLog(Engine::Log::Level::Warning, "bucket BUCKET_RATING could not be read"));
    EXPECT_EQ(saveData.GetInt(BucketRating::RATING_SHOWN, -1), -1);
    EXPECT_TRUE(BucketOf(BucketRating::RATING_SHOWN).GetData().empty());

    // The bucket's next write replaces its entry; the text set aside stays, and is never loaded.
    saveData.SetInt(BucketRating::RATING_SHOWN, 4);
    saveData.Save();
    auto& again = Restart();
    EXPECT_EQ(again.GetInt(BucketRating::RATING_SHOWN, -1), 4);
    EXPECT_EQ(PlayerPrefs::GetString("BUCKET_RATING.unreadable"), text);
    // Each restart makes a new world with its own log. No warning here means that the second load
    // met only the repacked entry.
    EXPECT_FALSE(world().HasLog(Engine::Log::Level::Warning, "could not be read"));
  }
}

TEST_F(SaveDataBucketTest, AChangeStaysMarkedUntilSavedWhateverFollowsIt) {
  auto& saveData = Initialise();
  BucketBase& bucket = BucketOf(BucketRating::RATING_SHOWN);
  saveData.SetInt(BucketRating::RATING_SHOWN, 1);
  // Deleting an absent key reports false, and it must not clear the mark left by the write above,
  // or Save would skip that write.
  EXPECT_FALSE(bucket.DeleteKey("never_stored"));
  bucket.DeleteKeyAndSubkeys("never_stored");
  EXPECT_TRUE(bucket.NeedsSaveToDisk());
  saveData.Save();
  EXPECT_FALSE(bucket.NeedsSaveToDisk());

  EXPECT_FALSE(bucket.DeleteKey("never_stored"));
  EXPECT_FALSE(bucket.NeedsSaveToDisk()) << "deleting nothing is no change";
  EXPECT_TRUE(bucket.DeleteKey(BucketRating::RATING_SHOWN));
  EXPECT_TRUE(bucket.NeedsSaveToDisk());
  saveData.Save();
  EXPECT_EQ(Restart().GetInt(BucketRating::RATING_SHOWN, -1), -1);
}

TEST_F(SaveDataBucketTest, DeleteAllEmptiesEveryBucketAndItsStoredEntry) {
  auto& saveData = Initialise();
  saveData.SetInt(BucketRating::RATING_SHOWN, 1);
  saveData.SetBool(BucketAudio::MUSIC_ENABLED, false);
  saveData.Save();
  saveData.DeleteAll();
  // The stored entry is gone straight after DeleteAll, before any call to Save.
  EXPECT_FALSE(PlayerPrefs::HasKey(BucketRating::BUCKET_KEY));
  EXPECT_EQ(saveData.GetInt(BucketRating::RATING_SHOWN, -1), -1);
  // The stored value was false, so reading the default true proves that it is gone.
  EXPECT_TRUE(saveData.GetBool(BucketAudio::MUSIC_ENABLED, true));
  saveData.Save();

  auto& again = Restart();
  EXPECT_EQ(again.GetInt(BucketRating::RATING_SHOWN, -1), -1);
  EXPECT_TRUE(again.GetBool(BucketAudio::MUSIC_ENABLED, true));
}

// A game bucket as subclasses fill the hooks: it ignores one key from the server and takes the
// larger of two level records.
class RecordsBucket : public BucketBase {
 public:
  RecordsBucket() { m_keysToIgnoreOnServerLoad.insert("local_only"); }
  std::string GetBucketKey() const override { return "BUCKET_RECORDS"; }
  // The hook receives the decoded table and runs its own comparisons on it. Prefix and suffix are
  // joined into one key, so "best_" and "3" compare best_3 on both sides.
  void HandleBucketServerData(const Table& data) override {
    merged = data;
    CompareKeysGreater(data, "best_", "3");
    CompareKeysGreater(data, "best_", "4");
    CompareKeysGreater(data, "best_", "text");
  }
  // Keeps what the hook was given so the test can inspect it. It stays empty if the hook never
  // runs.
  Table merged;
};

TEST_F(SaveDataBucketTest, TheServerMergeOnlyAddsKeysTheLocalTableLacks) {
  const Table server{{"shared", 2},       {"server_only", "s"}, {"local_only", 9},
                     {"best_3", 9},       {"best_4", 1},        {"best_text", "z"}};
  const std::vector<Table> forms = {
      server,
      Table{{"version", "x"}, {"compressed", true}, {"data", Packed(JsonSerializer::JsonEncode(Value(server)))}},
  };
  for (const Table& form : forms) {
    SCOPED_TRACE(JsonSerializer::JsonEncode(Value(form)));
    RecordsBucket bucket;
    bucket.SetValue("shared", 1);
    bucket.SetValue("best_3", 5);
    bucket.SetValue("best_4", 7);
    bucket.SetValue("best_text", "a");
    // Saving clears the change mark set by the four writes, so the mark checked after the merge
    // comes from the merge itself.
    bucket.SaveToDisk();

    bucket.HandleServerData(&form);
    EXPECT_TRUE(bucket.NeedsSaveToDisk());
    // The hook sees the whole table, already unpacked in the second form and still holding the
    // ignored local_only key.
    EXPECT_EQ(bucket.merged, server);
    EXPECT_EQ(Stored(bucket, "shared"), Value(1)) << "the local value wins";
    EXPECT_EQ(Stored(bucket, "server_only"), Value("s"));
    EXPECT_EQ(Stored(bucket, "local_only"), Value("<not stored>"));
    EXPECT_EQ(Stored(bucket, "best_3"), Value(9)) << "a larger server record is taken";
    EXPECT_EQ(Stored(bucket, "best_4"), Value(7));
    // "z" sorts after "a", yet the local text stays: the comparison replaces numbers only.
    EXPECT_EQ(Stored(bucket, "best_text"), Value("a"));
  }

  RecordsBucket untouched;
  untouched.HandleServerData(nullptr);
  EXPECT_FALSE(untouched.NeedsSaveToDisk());
  EXPECT_TRUE(untouched.merged.empty());
}

TEST_F(SaveDataBucketTest, KeysMoveWithinOneBucketWithEveryOccurrenceRenamed) {
  RecordsBucket bucket;
  bucket.SetValue("old_", 1);
  bucket.SetValue("old_a", 2);
  bucket.SetValue("old_a_old_", 3);
  bucket.SetValue("other", 4);
  // The bucket is its own destination. In "old_a_old_" both occurrences change, giving
  // "new_a_new_", and "other" is left as it was.
  bucket.TransferKeyAndSubkeys("old_", "new_", bucket);
  EXPECT_EQ(bucket.GetData(), (Table{{"other", 4}, {"new_", 1}, {"new_a", 2}, {"new_a_new_", 3}}));
}

}  // namespace
