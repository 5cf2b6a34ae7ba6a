/*
 * Drives AuthDetails through the life of an installation: first start, signed and unsigned
 * payloads, resends, restarts, moving credentials between stores, damaged files and logout.
 * Identity values live in PlayerPrefs and credentials in ProtectedStore, both kept in the
 * fixture's data folder, so tests call Restart() between writing and checking to see what really
 * reached disk. Expected signatures come from ReferenceHmac, which takes the key first and the
 * signed text second. Clock, version and, where needed, random state are fixed beforehand, because
 * they feed the payload or the install identifier.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "common/ScratchFolder.h"
#include "core/utils/JSON.h"
#include "engine/Application.h"
#include "engine/DeviceClock.h"
#include "engine/PlayerPrefs.h"
#include "engine/ProtectedStore.h"
#include "engine/Random.h"
#include "server/AuthDetails.h"
#include "server/ReferenceHmac.h"
#include "server/Request.h"

namespace {

namespace fs = std::filesystem;
using Engine::PlayerPrefs;
using Engine::ProtectedStore;
using ZQCore::Json::Table;
using ZQCore::Json::Value;
using ZQServer::Server::AuthDetails;
using ZQServer::Server::Request;

// Too large for 32 bits, so a narrowed clock value would show both in the "time" entry and in the
// install identifier derived from it.
constexpr int64_t kNow = 1700000000123;
constexpr const char* kUri = "https://api.example.test:743/users/p1";

class AuthDetailsTest : public SwervixTest::DataFolderTest {
 protected:
  // The base class sets up its process first, then the version and manual clock go on top. Payload
  // checks rely on both, as the exact version text and time are compared.
  void StartProcess() override {
    DataFolderTest::StartProcess();
    Engine::Application::SetVersion("2.1.0.5");
    Engine::DeviceClock::UseManual(kNow);
  }

  // A decoding failure is recorded but does not stop the test, and the empty table returned makes
  // the caller's comparison fail instead of dereferencing a null pointer. ASSERT macros cannot be
  // used here because the function returns a value.
  static Table DecodeTable(const std::string& text) {
    bool ok = false;
    Value value = JSON::JsonDecode(text, ok);
    EXPECT_TRUE(ok && value.IsTable()) << text;
    return value.IsTable() ? *value.AsTable() : Table{};
  }

  // The marker keeps a missing entry distinct from an empty one: comparing with "" passes only
  // when the key is present and holds empty text.
  static std::string Text(const Table& table, std::string_view key) {
    const Value* value = table.Find(key);
    return value && value->IsText() ? *value->AsText() : "<missing or not text>";
  }

  // Searches for a substring at three log levels, so a shared prefix such as "secret-" covers
  // several credentials in one call.
  void ExpectNoLogLineHolds(const std::string& secret) {
    for (auto level : {Engine::Log::Level::Info, Engine::Log::Level::Warning, Engine::Log::Level::Error}) {
      for (const auto& line : LogLines(level)) EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
  }
};

TEST_F(AuthDetailsTest, ANewInstallationSendsAnUnsignedPayloadWithARandomInstallId) {
  // The generator is seeded twice with the same number: the first draw tells the test which value
  // to expect, and the second seeding lets NewInstall() draw that same value.
  Engine::Random::InitState(99);
  // The product is computed in float and then truncated. Doing it in double could give a different
  // integer and so a different expected identifier.
  const int seed = static_cast<int>(Engine::Random::value() * 100000000.0f);
  Engine::Random::InitState(99);

  AuthDetails auth;
  auth.LoadFromPlayerPreferences();
  // With nothing stored, loading leaves the install identifier empty, which is the sign that
  // NewInstall() has to run.
  ASSERT_TRUE(auth.authInstallId.empty());
  auth.NewInstall();
  EXPECT_EQ(auth.authInstallId.size(), 44u);
  // The clock text takes the key position and the drawn number is the message; swapping them gives
  // another identifier.
  EXPECT_EQ(auth.authInstallId, SwervixTest::ReferenceHmac(std::to_string(kNow), std::to_string(seed)));
  EXPECT_EQ(auth.authGameEditionId, "android");

  Request request;
  request.requestData.args = Table{{"name", Value("ann")}};
  request.utcOffset = -2500000000;  // beyond 32 bits
  const Table payload = auth.CreateAuthPayload(request, kUri);
  EXPECT_EQ(Text(payload, "install_id"), auth.authInstallId);
  EXPECT_EQ(Text(payload, "game_id"), "swervix");
  EXPECT_EQ(Text(payload, "game_edition_id"), "android");
  EXPECT_EQ(Text(payload, "game_edition_version"), "2.1.0.5");
  EXPECT_EQ(Text(payload, "auth_resource_variant"), "");
  ASSERT_TRUE(payload.Contains("utc_offset"));
  EXPECT_EQ(payload.Find("utc_offset")->AsLong(), -2500000000);
  // Without a creation key or player the entries are left out altogether, not sent as empty text.
  EXPECT_FALSE(payload.Contains("request_data_hash"));
  EXPECT_FALSE(payload.Contains("auth_player_id"));
  // The seven are the six entries checked above plus "request_data", so any additional entry fails
  // here.
  EXPECT_EQ(payload.size(), 7u);
  EXPECT_TRUE(request.requestHash.empty());

  // What the request data carries: the args, the time the request was made and the full address.
  const Table data = DecodeTable(Text(payload, "request_data"));
  EXPECT_EQ(data, (Table{{"args", Value(Table{{"name", Value("ann")}})}, {"time", Value(kNow)}, {"uri", Value(kUri)}}));
  // Building the payload also writes the address into the caller's request, not just into the
  // encoded text.
  EXPECT_EQ(request.requestData.uri, kUri);

  // The test never saves explicitly, so the reload succeeds only if NewInstall() wrote the
  // identifier and edition to disk itself.
  Restart();
  AuthDetails reloaded;
  reloaded.LoadFromPlayerPreferences();
  EXPECT_EQ(reloaded.authInstallId, auth.authInstallId);
  EXPECT_EQ(reloaded.authGameEditionId, "android");
}

TEST_F(AuthDetailsTest, AfterTheNewPlayerIsSavedEveryPayloadIsSignedWithItsCreationKey) {
  PlayerPrefs::SetString("authResourceVariant", "variant-b");  // set outside the client
  AuthDetails auth;
  auth.NewInstall();
  ASSERT_TRUE(auth.SaveAuth("p1", "creation-key-1"));
  EXPECT_EQ(auth.authResourceVariant, "variant-b");

  Request request;
  request.requestData.args = Table{{"coins", Value(5)}};
  const Table payload = auth.CreateAuthPayload(request, kUri);
  EXPECT_EQ(Text(payload, "auth_player_id"), "p1");
  EXPECT_EQ(Text(payload, "auth_resource_variant"), "variant-b");
  // The signature covers this exact text. Decoding and encoding it again before hashing could
  // change the bytes and break the match.
  const std::string sent = Text(payload, "request_data");
  EXPECT_EQ(Text(payload, "request_data_hash"), SwervixTest::ReferenceHmac("creation-key-1", sent));
  EXPECT_EQ(request.requestHash, Text(payload, "request_data_hash"));

  // Only the request data is signed: the identity entries may change without breaking the signature.
  auth.authInstallId = "other";
  // A new request is needed because a used one keeps its first signature, which would make the
  // comparison prove nothing. The clock has not moved, so equal args and address must encode to
  // the same text.
  Request same;
  same.requestData.args = request.requestData.args;
  const Table again = auth.CreateAuthPayload(same, kUri);
  EXPECT_EQ(Text(again, "request_data"), sent);
  EXPECT_EQ(Text(again, "request_data_hash"), Text(payload, "request_data_hash"));
  ExpectNoLogLineHolds("creation-key-1");
}

// The request remembers its signature in requestHash, so sending it again must not depend on the
// key the client holds by then.
TEST_F(AuthDetailsTest, AResendCarriesTheSignatureOfTheFirstSendEvenAfterTheKeyChanged) {
  AuthDetails auth;
  auth.authPlayerId = "p1";
  auth.authCreationKey = "first-key";
  Request request;
  request.requestData.args = Table{{"level", Value(3)}};

  const Table first = auth.CreateAuthPayload(request, kUri);
  const std::string firstHash = Text(first, "request_data_hash");
  ASSERT_EQ(firstHash, SwervixTest::ReferenceHmac("first-key", Text(first, "request_data")));

  // The empty key matters as much as the changed one: a fresh request would go out unsigned with
  // it, yet a resend must still carry the first hash.
  for (const char* key : {"second-key", ""}) {
    SCOPED_TRACE(key);
    auth.authCreationKey = key;
    // Moving the clock shows that a resend keeps its original time; a refreshed one would alter
    // the text and no longer fit the stored signature.
    Engine::DeviceClock::Advance(30);
    const Table resent = auth.CreateAuthPayload(request, kUri);
    EXPECT_EQ(Text(resent, "request_data"), Text(first, "request_data"));
    EXPECT_EQ(Text(resent, "request_data_hash"), firstHash);
  }

  auth.authCreationKey = "second-key";
  Request fresh;
  fresh.requestData.args = request.requestData.args;
  const Table other = auth.CreateAuthPayload(fresh, kUri);
  EXPECT_EQ(Text(other, "request_data_hash"), SwervixTest::ReferenceHmac("second-key", Text(other, "request_data")));
}

TEST_F(AuthDetailsTest, TheIdentitySurvivesARestartAndCredentialsStayOutOfThePreferenceStore) {
  AuthDetails auth;
  // Both credentials start with "secret-", so a single search of the preference file or the log
  // finds either of them.
  auth.authCreationKey = "secret-creation-key";
  auth.facebookAccessToken = "secret-social-token";
  auth.authPlayerId = "p1";
  auth.authInstallId = "install";
  auth.authGameEditionId = "swervix";
  auth.authGameEditionVersion = "2.0.0";
  // The variant is only read from the preference store. Saving must not write this value, so it
  // comes back empty after the restart.
  auth.authResourceVariant = "never written";
  auth.freezeRequests = true;
  ASSERT_TRUE(auth.SaveToPlayerPreferences());

  Restart();
  AuthDetails loaded;
  loaded.LoadFromPlayerPreferences();
  EXPECT_EQ(loaded.authCreationKey, "secret-creation-key");
  EXPECT_EQ(loaded.facebookAccessToken, "secret-social-token");
  EXPECT_EQ(loaded.authPlayerId, "p1");
  EXPECT_EQ(loaded.authInstallId, "install");
  EXPECT_EQ(loaded.authGameEditionId, "swervix");
  EXPECT_EQ(loaded.authGameEditionVersion, "2.0.0");
  EXPECT_EQ(loaded.authResourceVariant, "");
  EXPECT_TRUE(loaded.freezeRequests);
  EXPECT_EQ(ProtectedStore::Get("authCreationKey"), "secret-creation-key");

  EXPECT_FALSE(PlayerPrefs::HasKey("authCreationKey"));
  const std::string prefsFile = ReadFile(dataFolder() / PlayerPrefs::FILE_NAME);
  // An empty file would contain no secret either, so the next check means something only once the
  // file is known to have content.
  ASSERT_FALSE(prefsFile.empty());
  EXPECT_EQ(prefsFile.find("secret-"), std::string::npos);

  // Only 1 is frozen.
  for (const int stored : {0, 2, -1}) {
    // The same object is loaded again, starting with freezeRequests true, so the first pass also
    // shows that a load clears an earlier true value.
    PlayerPrefs::SetInt("freezeRequests", stored);
    loaded.LoadFromPlayerPreferences();
    EXPECT_FALSE(loaded.freezeRequests) << stored;
  }
  ExpectNoLogLineHolds("secret-");
}

TEST_F(AuthDetailsTest, CredentialsOfAnOlderVersionMoveToTheProtectedStore) {
  PlayerPrefs::SetString("authCreationKey", "old-key");
  PlayerPrefs::SetString("facebookAccessToken", "old-token");
  PlayerPrefs::SetString("authPlayerId", "p7");
  ASSERT_TRUE(PlayerPrefs::Save());

  Restart();
  AuthDetails auth;
  auth.LoadFromPlayerPreferences();
  EXPECT_EQ(auth.authCreationKey, "old-key");
  EXPECT_EQ(auth.facebookAccessToken, "old-token");
  Request request;
  // The moved key must sign in the very session that moved it, without waiting for another start.
  const Table payload = auth.CreateAuthPayload(request, kUri);
  EXPECT_EQ(Text(payload, "request_data_hash"), SwervixTest::ReferenceHmac("old-key", Text(payload, "request_data")));

  // The test does not save after the load, so the old entries can be missing here only if the load
  // itself flushed the preference store.
  Restart();
  EXPECT_FALSE(PlayerPrefs::HasKey("authCreationKey")) << "the clear-text copy is gone from disk";
  EXPECT_FALSE(PlayerPrefs::HasKey("facebookAccessToken"));
  EXPECT_EQ(PlayerPrefs::GetString("authPlayerId"), "p7");
  EXPECT_EQ(ProtectedStore::Get("authCreationKey"), "old-key");
  EXPECT_EQ(ProtectedStore::Get("facebookAccessToken"), "old-token");

  // A protected value wins over a stale older entry, which goes from disk too.
  PlayerPrefs::SetString("authCreationKey", "stale-key");
  // The stale key has to reach the file first, otherwise the search below would pass without
  // anything having been removed.
  ASSERT_TRUE(PlayerPrefs::Save());
  auth.LoadFromPlayerPreferences();
  EXPECT_EQ(auth.authCreationKey, "old-key");
  EXPECT_EQ(ReadFile(dataFolder() / PlayerPrefs::FILE_NAME).find("stale-key"), std::string::npos);
}

TEST_F(AuthDetailsTest, AClearTextKeyLeftByAMigrationCutShortGoesAtTheNextLoad) {
  // The process died after the protected write and before the preference store was flushed.
  ASSERT_TRUE(ProtectedStore::Set("authCreationKey", "moved-key"));
  PlayerPrefs::SetString("authCreationKey", "moved-key");
  PlayerPrefs::SetString("authPlayerId", "p7");
  ASSERT_TRUE(PlayerPrefs::Save());

  Restart();
  AuthDetails auth;
  auth.LoadFromPlayerPreferences();
  EXPECT_EQ(auth.authCreationKey, "moved-key");
  EXPECT_EQ(ReadFile(dataFolder() / PlayerPrefs::FILE_NAME).find("moved-key"), std::string::npos);
  Restart();
  EXPECT_FALSE(PlayerPrefs::HasKey("authCreationKey"));
  EXPECT_EQ(PlayerPrefs::GetString("authPlayerId"), "p7");
}

TEST_F(AuthDetailsTest, APlayerWhoseCreationKeyIsLostStartsAsANewInstallation) {
  const fs::path credentials = dataFolder() / ProtectedStore::FILE_NAME;
  fs::path previous = credentials;
  // The += operator extends the file name itself, while / would name an entry inside a folder.
  previous += ".previous";
  // Changes one bit in the middle and keeps the length, so the damage has to be noticed from the
  // content. The file must not be empty.
  const auto flipByte = [](const fs::path& file) {
    std::string bytes = ReadFile(file);
    bytes[bytes.size() / 2] ^= 0x40;
    WriteFile(file, bytes);
  };
  struct Case {
    const char* what;
    std::function<void()> damage;
    bool startsOver;
  };
  const Case cases[] = {
      {"both generations damaged", [&] { flipByte(credentials), flipByte(previous); }, true},
      {"the newest damaged", [&] { flipByte(credentials); }, false},
      // It may still hold the key: nothing is given up.
      {"the file cannot be read", [&] { fs::remove(credentials), fs::create_directory(credentials); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the previous case left, including the folder standing in place of the
    // credentials file, and the restart then begins from an empty data folder.
    fs::remove_all(dataFolder());
    Restart();
    AuthDetails stored;
    stored.NewInstall();
    ASSERT_TRUE(stored.SaveAuth("p1", "creation-key-1"));
    c.damage();
    // Errors logged by earlier cases are still in the list, so only lines past this count belong
    // to the load under test.
    const size_t errorsBefore = LogLines(Engine::Log::Level::Error).size();

    Restart();
    // The identifier is derived from the clock, so moving it on keeps the new installation from
    // starting with the same clock value as the stored one.
    Engine::DeviceClock::Advance(1000);
    AuthDetails auth;
    auth.LoadFromPlayerPreferences();
    const bool newInstallation = auth.authInstallId.empty();
    EXPECT_EQ(newInstallation, c.startsOver);
    const auto errors = LogLines(Engine::Log::Level::Error);
    const bool told = std::any_of(errors.begin() + static_cast<long>(errorsBefore), errors.end(),
                                  [](const std::string& line) { return line.find("no creation key") != std::string::npos; });
    EXPECT_EQ(told, c.startsOver);
    if (!c.startsOver) {
      EXPECT_EQ(auth.authPlayerId, "p1");
      EXPECT_EQ(auth.authInstallId, stored.authInstallId);
      continue;
    }
    EXPECT_TRUE(auth.authPlayerId.empty());
    auth.NewInstall();  // what start-up does for an empty install identifier
    EXPECT_NE(auth.authInstallId, stored.authInstallId);
    Request request;
    const Table payload = auth.CreateAuthPayload(request, kUri);
    EXPECT_FALSE(payload.Contains("auth_player_id")) << "the player handler creates a new player";
    Restart();
    AuthDetails next;
    next.LoadFromPlayerPreferences();
    EXPECT_EQ(next.authInstallId, auth.authInstallId) << "saved";
    EXPECT_TRUE(next.authPlayerId.empty());
  }
  ExpectNoLogLineHolds("creation-key-1");
}

TEST_F(AuthDetailsTest, AMigrationThatCannotWriteTheProtectedStoreKeepsTheOlderEntry) {
  PlayerPrefs::SetString("authCreationKey", "old-key");
  ASSERT_TRUE(PlayerPrefs::Save());
  Restart();
  // A folder where the store's temporary file must go makes every write fail, even for root.
  fs::path blocker = dataFolder() / ProtectedStore::FILE_NAME;
  blocker += ".tmp";
  fs::create_directories(blocker);

  AuthDetails auth;
  auth.LoadFromPlayerPreferences();
  EXPECT_EQ(auth.authCreationKey, "old-key") << "the key still signs";
  // The failed move is reported, but the next check makes sure that the message does not quote the
  // key.
  EXPECT_FALSE(LogLines(Engine::Log::Level::Error).empty());
  ExpectNoLogLineHolds("old-key");

  Restart();
  EXPECT_EQ(PlayerPrefs::GetString("authCreationKey"), "old-key") << "not lost";
  fs::remove(blocker);
  // The load is repeated on the same object: the move is tried again at a later load, and succeeds
  // once the blocking folder is gone.
  auth.LoadFromPlayerPreferences();
  EXPECT_EQ(auth.authCreationKey, "old-key");
  Restart();
  EXPECT_FALSE(PlayerPrefs::HasKey("authCreationKey"));
  EXPECT_EQ(ProtectedStore::Get("authCreationKey"), "old-key");
}

TEST_F(AuthDetailsTest, LogoutEmptiesBothStoresOnDisk) {
  // An entry AuthDetails knows nothing about shows that logout empties the whole preference store
  // and not just its own keys.
  PlayerPrefs::SetInt("someone_elses_entry", 3);
  AuthDetails auth;
  auth.NewInstall();
  ASSERT_TRUE(auth.SaveAuth("p1", "key"));

  auth.Logout();
  Restart();
  EXPECT_FALSE(PlayerPrefs::HasKey("someone_elses_entry"));
  EXPECT_FALSE(PlayerPrefs::HasKey("authInstallId"));
  EXPECT_FALSE(ProtectedStore::Get("authCreationKey"));
  AuthDetails loaded;
  loaded.LoadFromPlayerPreferences();
  EXPECT_TRUE(loaded.authInstallId.empty());
  EXPECT_TRUE(loaded.authCreationKey.empty());
}

}  // namespace
