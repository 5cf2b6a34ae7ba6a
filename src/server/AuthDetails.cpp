/*
 * Moves the identity between memory and two stores, and signs requests with it. Credentials go
 * through the protected store and the other fields through preferences; loading and saving keep
 * the same split, except that the resource variant is read but not written back. CreateAuthPayload
 * works from the fields in memory alone, so they must be filled by a load, a new installation or
 * SaveAuth before a request is built.
 */
#include "server/AuthDetails.h"

#include "core/utils/Crypto.h"
#include "engine/Application.h"
#include "engine/DeviceClock.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/ProtectedStore.h"
#include "engine/Random.h"
#include "server/Request.h"
#include "server/ResponseObjectHandler.h"

namespace ZQServer::Server {
namespace {

using Engine::PlayerPrefs;
using Engine::ProtectedStore;
using ZQCore::Json::Value;

constexpr const char* kCreationKey = "authCreationKey";
constexpr const char* kPlayerId = "authPlayerId";
constexpr const char* kInstallId = "authInstallId";
constexpr const char* kEditionId = "authGameEditionId";
constexpr const char* kEditionVersion = "authGameEditionVersion";
constexpr const char* kFacebookToken = "facebookAccessToken";
constexpr const char* kResourceVariant = "authResourceVariant";
constexpr const char* kFreezeRequests = "freezeRequests";

// The protected value, or one an older version left in the preference store. The older entry is
// dropped, and its clear-text copy flushed from disk, once the protected store holds the value: also
// when a run that moved it died before the flush.
std::string LoadCredential(const char* name) {
  std::string value = ProtectedStore::Get(name).value_or("");
  if (!PlayerPrefs::HasKey(name)) return value;
  if (value.empty()) {
    value = PlayerPrefs::GetString(name);
    // If the protected store refuses the value, this return comes before the delete below: the old
    // entry survives for the next load to try again, and the current run can still use the
    // credential.
    if (!value.empty() && !ProtectedStore::Set(name, value)) return value;
  }
  PlayerPrefs::DeleteKey(name);
  PlayerPrefs::Save();
  return value;
}

// Empty text removes the entry, so clearing a credential in memory and then saving also clears it
// from the store.
bool SaveCredential(const char* name, const std::string& value) {
  return value.empty() ? ProtectedStore::Delete(name) : ProtectedStore::Set(name, value);
}

}  // namespace

void AuthDetails::LoadFromPlayerPreferences() {
  authCreationKey = LoadCredential(kCreationKey);
  facebookAccessToken = LoadCredential(kFacebookToken);
  authPlayerId = PlayerPrefs::GetString(kPlayerId);
  authInstallId = PlayerPrefs::GetString(kInstallId);
  authGameEditionId = PlayerPrefs::GetString(kEditionId);
  authGameEditionVersion = PlayerPrefs::GetString(kEditionVersion);
  authResourceVariant = PlayerPrefs::GetString(kResourceVariant);
  freezeRequests = PlayerPrefs::GetInt(kFreezeRequests, 0) == 1;

  // A player whose creation key is gone can never sign again: every request would be refused. Start
  // over as a new installation, which gets a new player, unless the key may still be in a store
  // that could not be read.
  if (!authPlayerId.empty() && authCreationKey.empty() && ProtectedStore::Open() && PlayerPrefs::Open()) {
    Engine::Log::Error("AuthDetails: the stored player has no creation key; starting as a new installation");
    // Only the fields in memory are emptied here; the stores keep the old identifiers until a
    // later save writes over them.
    authPlayerId.clear();
    authInstallId.clear();
    authGameEditionId.clear();
  }
}

bool AuthDetails::SaveToPlayerPreferences() {
  bool saved = SaveCredential(kCreationKey, authCreationKey);
  // The call stands to the left of && so that the token is written even when the creation key
  // could not be. With the operands swapped, one failure would skip the second write. The return
  // below follows the same order for the flush.
  saved = SaveCredential(kFacebookToken, facebookAccessToken) && saved;
  PlayerPrefs::SetString(kPlayerId, authPlayerId);
  PlayerPrefs::SetString(kInstallId, authInstallId);
  PlayerPrefs::SetString(kEditionId, authGameEditionId);
  PlayerPrefs::SetString(kEditionVersion, authGameEditionVersion);
  PlayerPrefs::SetInt(kFreezeRequests, freezeRequests ? 1 : 0);
  return PlayerPrefs::Save() && saved;
}

bool AuthDetails::SaveAuth(std::string_view playerId, std::string_view creationKey) {
  authPlayerId = playerId;
  authCreationKey = creationKey;
  // SaveToPlayerPreferences does not write this field, so it is read afresh to match what the
  // store holds now.
  authResourceVariant = PlayerPrefs::GetString(kResourceVariant);
  return SaveToPlayerPreferences();
}

bool AuthDetails::SaveAuth(const ResponseObjectHandler& reply) {
  return SaveAuth(reply.GetObjectId(), reply.GetCreationKey());
}

// Time and seed both enter the hash, so the same seed in another millisecond gives another
// identifier. The time takes the argument that holds the creation key in CreateAuthPayload, and
// the seed that of the data.
void AuthDetails::initAuthInstallId(int32_t seed) {
  authInstallId = ZQCore::Utils::Crypto::GetHMAC(std::to_string(Engine::DeviceClock::UtcNowMilliseconds()),
                                                 std::to_string(seed));
}

// Leaves the player id and creation key as they are, and the save at the end stores them along
// with the new identifier.
void AuthDetails::NewInstall() {
  // A random value of 0.25 gives the seed 25000000; values up to 1 stay well inside 32 bits.
  const auto seed = static_cast<int32_t>(Engine::Random::value() * 100000000.0f);
  initAuthInstallId(seed);
  authGameEditionId = NEW_INSTALL_EDITION_ID;
  SaveToPlayerPreferences();
}

// The fields of this object keep their values, so a save after this call would put them back in
// the stores.
void AuthDetails::Logout() {
  PlayerPrefs::DeleteAll();
  ProtectedStore::DeleteAll();
  PlayerPrefs::Save();
}

ZQCore::Json::Table AuthDetails::CreateAuthPayload(Request& request, std::string_view uri) const {
  ZQCore::Json::Table payload;
  payload.Set("install_id", authInstallId);
  payload.Set("game_id", GAME_ID);
  payload.Set("game_edition_id", authGameEditionId);
  // The running application's version is sent, not the loaded authGameEditionVersion.
  payload.Set("game_edition_version", Engine::Application::version());
  payload.Set("auth_resource_variant", authResourceVariant);
  payload.Set("utc_offset", Value(request.utcOffset));

  // Must be set before the data is serialised, because the signature covers the uri as part of
  // that text.
  request.requestData.uri = uri;
  std::string requestData = request.requestData.GetJson();
  // Without a creation key the hash stays empty and the request goes out unsigned; a later send of
  // the same request signs it once a key exists. The hash is taken from the very string that is
  // sent, so it has to be computed before that string is moved into the payload.
  if (request.requestHash.empty() && !authCreationKey.empty()) {
    request.requestHash = ZQCore::Utils::Crypto::GetHMAC(authCreationKey, requestData);
  }
  payload.Set("request_data", std::move(requestData));
  if (!request.requestHash.empty()) payload.Set("request_data_hash", request.requestHash);
  if (!authPlayerId.empty()) payload.Set("auth_player_id", authPlayerId);
  return payload;
}

}  // namespace ZQServer::Server
