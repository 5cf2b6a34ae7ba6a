// The back-end stand-in, driven through the engine's libcurl client on 127.0.0.1: players, request
// signatures, fixture documents in the reply envelope, forced statuses, stalls, and its control calls.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "backend/BackendServer.h"
#include "common/TestWorld.h"
#include "core/utils/Crypto.h"
#include "engine/Http.h"

namespace ToolsTest {
namespace {

using Engine::Http::Method;
using Engine::Http::Outcome;
using Engine::Http::Request;
using Engine::Http::Response;
using Json = nlohmann::ordered_json;

// The fixed "time" of the signed text, so that equal args and address give an equal signature. The
// tests set the server's clock relative to it where they compare a reply's time.
constexpr int64_t SIGNED_AT = 1709294400000;

// What the creation reply hands out: the id from "order" and the "creation_key" that signs later
// requests. Both are empty when CreatePlayer fails, and Build then leaves out the hash and the
// player id.
struct Player {
  std::string id, key;
};

// One request as the game's client builds it; the fields after `args` spoil it on purpose.
struct Call {
  Method method = Method::Get;
  std::string path;  // below the base address, e.g. "users/<id>"
  // Goes into the signed text, not into the payload beside it, so a change after signing breaks
  // the signature.
  Json args = Json::object();
  // When empty, "auth_player_id" is left out of the payload and of the query.
  std::string playerId;
  std::string key;                // empty: no "request_data_hash"
  std::string signedPath;         // empty: `path`
  std::string sentRequestData;    // empty: the text that was signed
};

// A body that is not JSON leaves `outer` discarded, and one without a "response" text leaves
// `inner` null; neither throws while the reply is read.
struct Reply {
  Response response;
  Json outer, inner;  // the body, and the envelope inside its "response" text
  // Needs an envelope: on a const value, operator[] does not add a missing "status". The -1 stands
  // only for a status table without a "code".
  int code() const { return inner["status"].value("code", -1); }
};

// A world and a running server for one test. Signed fills in a Call, Build signs it and turns it
// into an HTTP request, and Exchange sends that and waits. A test can step in between any two of
// these to alter the call, the body or the time-out.
class StandIn : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here makes gtest skip the test body, so no test runs against a server that
    // did not start.
    ASSERT_TRUE(server_.Start());
    Engine::Http::SetClient(Engine::Http::MakeCurlClient());
  }

  // Turns the asynchronous client into a blocking call: it sends, then steps the world until the
  // exchange is done. A test that has to act while a request is still open cannot use it and calls
  // Engine::Http::Send itself.
  Reply Exchange(Request request) {
    // Zero or less counts as not set and becomes 10 seconds; a short time-out such as 0.25 is
    // kept.
    request.timeoutSeconds = request.timeoutSeconds > 0 ? request.timeoutSeconds : 10;
    Engine::Http::Exchange exchange = Engine::Http::Send(std::move(request));
    // The bound keeps a request that never finishes from hanging the test. 10000 rounds of at
    // least 1 ms each last no less than the default time-out, so the client's own time-out can
    // come first.
    for (int i = 0; i < 10000 && !exchange.isDone(); ++i) {
      world_.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Reply reply;
    reply.response = exchange.response();
    // With exceptions off, a body such as a picture gives a discarded value instead of ending the
    // test; `response` still holds the raw bytes.
    reply.outer = Json::parse(reply.response.body, nullptr, false);
    // The envelope is JSON text inside a JSON string, so it takes a second parse. Plain replies,
    // such as a 404 for a missing document or a control call's answer, have no such text and skip
    // it.
    if (reply.outer.is_object() && reply.outer.contains("response") && reply.outer["response"].is_string())
      reply.inner = Json::parse(reply.outer["response"].get<std::string>(), nullptr, false);
    return reply;
  }

  // Makes the signed text, the payload around it and the HTTP request. `base` has to end in a
  // slash, since the path is appended as it stands. It is a parameter so that a test can address a
  // server other than server_.
  Request Build(const Call& call, const std::string& base) const {
    const std::string signedUri = base + (call.signedPath.empty() ? call.path : call.signedPath);
    // The ordered JSON type keeps args, time, uri in this order, giving for example
    // {"args":{},"time":1709294400000,"uri":"..."}. The signature covers exactly this text, so a
    // change in order or spacing changes the hash.
    const std::string requestData = Json{{"args", call.args}, {"time", SIGNED_AT}, {"uri", signedUri}}.dump();
    // "request_data" is carried as a string, not as a nested object, so the receiver sees the very
    // characters that were signed. The other fields lie outside the signature.
    Json payload{{"install_id", "install-1"},    {"game_id", "swervix"}, {"game_edition_id", "android"},
                 {"game_edition_version", "1.4.4"}, {"auth_resource_variant", ""}, {"utc_offset", 0},
                 {"request_data", call.sentRequestData.empty() ? requestData : call.sentRequestData}};
    // The hash is always taken over `requestData`, even when `sentRequestData` goes out in its
    // place; that mismatch is what the case with changed args relies on.
    if (!call.key.empty()) payload["request_data_hash"] = ZQCore::Utils::Crypto::GetHMAC(call.key, requestData);
    if (!call.playerId.empty()) payload["auth_player_id"] = call.playerId;

    Request request;
    request.method = call.method;
    request.url = base + call.path;
    // A GET has no body here, so the whole payload travels in the query, each name and value
    // escaped.
    if (call.method == Method::Get) {
      std::string query;
      for (const auto& [key, value] : payload.items()) {
        // A string goes in without JSON quotes, while other kinds are written as JSON: "swervix"
        // becomes swervix and the number 0 becomes 0.
        const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
        query += (query.empty() ? "?" : "&") + Engine::Http::UrlEscape(key) + "=" + Engine::Http::UrlEscape(text);
      }
      request.url += query;
    } else {
      // For the other methods the player id stands both in the query and in the body's payload;
      // `call.playerId` fills both, so clearing it removes both.
      if (!call.playerId.empty()) request.url += "?auth_player_id=" + call.playerId;
      request.headers = {{"Content-Type", "application/json"}};
      request.body = payload.dump();
    }
    return request;
  }

  // Reaches server_ only. Tests with a server of their own pair Build and Exchange by hand.
  Reply Send(const Call& call) { return Exchange(Build(call, server_.baseUrl())); }

  // Creates a player by an unsigned POST, as there is no key yet. The player is known to the given
  // server, so a test with its own server has to create one there.
  Player CreatePlayer(::Backend::Server& server) {
    Call call;
    call.method = Method::Post;
    call.path = "users";
    Request request = Build(call, server.baseUrl());
    // The extra fields are added to the finished body, beside "request_data", so the text made by
    // Build stays as it was.
    Json body = Json::parse(request.body);
    body["locale"] = "en";
    body["vendor_id"] = "vendor-1";
    request.body = body.dump();
    const Reply reply = Exchange(request);
    EXPECT_EQ(reply.response.status, 201);
    EXPECT_EQ(reply.code(), 201);
    const Json& resources = reply.inner["resources"];
    // Checked before order[0] is read. The failure is a non-fatal one with an empty Player
    // returned, because gtest's ASSERT macros need a function that returns void.
    if (!resources.is_object() || resources["order"].size() != 1) {
      ADD_FAILURE() << "no player in " << reply.response.body;
      return {};
    }
    return {resources["order"][0].get<std::string>(), resources.value("creation_key", "")};
  }
  Player CreatePlayer() { return CreatePlayer(server_); }

  // Only fills in the Call; the hash is computed later, in Build. A test can therefore change the
  // path, key or player id first and still get a request that is consistent apart from that
  // change.
  Call Signed(Method method, std::string path, const Player& player, Json args = Json::object()) const {
    Call call;
    call.method = method;
    call.path = std::move(path);
    call.args = std::move(args);
    call.playerId = player.id;
    call.key = player.key;
    return call;
  }

  // Declared before server_, so it is built first and destroyed after the server has gone.
  Engine::Testing::World world_;
  ::Backend::Server server_{SWERVIX_BACKEND_FIXTURES_DIR};
};

TEST_F(StandIn, CreatesAPlayerThenAcceptsItsSignedFetchAndUpdate) {
  // One second after the signed time, so the reply's "time" can be told apart from an echo of the
  // request's.
  server_.SetTime(SIGNED_AT + 1000);
  Call create;
  create.method = Method::Post;
  create.path = "users";
  // Built by hand rather than with CreatePlayer, because the whole creation reply is examined
  // below.
  Request request = Build(create, server_.baseUrl());
  Json body = Json::parse(request.body);
  body["vendor_id"] = "vendor-1";
  request.body = body.dump();
  const Reply created = Exchange(request);
  ASSERT_EQ(created.response.status, 201) << created.response.body;
  EXPECT_EQ(created.code(), 201);
  EXPECT_EQ(created.inner["time"], SIGNED_AT + 1000);
  const Json& resources = created.inner["resources"];
  ASSERT_EQ(resources["order"].size(), 1u);
  const Player player{resources["order"][0].get<std::string>(), resources.value("creation_key", "")};
  EXPECT_FALSE(player.key.empty());
  EXPECT_EQ(resources["hits"][player.id]["object_type"], "player");
  EXPECT_EQ(resources["hits"][player.id]["vendor_id"], "vendor-1");
  EXPECT_TRUE(resources.contains("helper_objects"));
  EXPECT_TRUE(resources.contains("extra_data"));

  const Json fetchArgs{{"limit", 1000}, {"sort_by", "new"}, {"player_ids", Json::array({player.id})}};
  const Reply fetched = Send(Signed(Method::Get, "users/" + player.id, player, fetchArgs));
  ASSERT_EQ(fetched.response.status, 200) << fetched.response.body;
  EXPECT_EQ(fetched.inner["resources"]["order"], Json::array({player.id}));
  EXPECT_EQ(fetched.inner["resources"]["hits"][player.id]["object_id"], player.id);

  // The args of a PUT are the fields to change. Its success status is 203, not 200.
  const Reply updated = Send(Signed(Method::Put, "users/" + player.id, player, {{"country", "GB"}}));
  ASSERT_EQ(updated.response.status, 203) << updated.response.body;
  EXPECT_EQ(updated.inner["resources"]["hits"][player.id]["country"], "GB");
  // A second fetch shows that the change was stored and not just repeated in the update's reply.
  const Reply again = Send(Signed(Method::Get, "users/" + player.id, player, fetchArgs));
  EXPECT_EQ(again.inner["resources"]["hits"][player.id]["country"], "GB");
}

// Starts each case from a correctly signed call and spoils one thing. The unspoilt case shows that
// the refusals come from the spoiling and not from the call itself.
TEST_F(StandIn, RefusesRequestsWithoutAValidSignature) {
  const Player player = CreatePlayer();
  const Player other = CreatePlayer();
  const std::string path = "users/" + player.id;
  // `status` is the refusal expected, with 0 for a call that has to be accepted.
  struct Case {
    const char* name;
    std::function<void(Call&)> spoil;
    int status;
  };
  const std::vector<Case> cases = {
      {"valid", [](Call&) {}, 0},
      {"no signature", [](Call& c) { c.key.clear(); }, 401},
      {"another player's key", [&](Call& c) { c.key = other.key; }, 401},
      {"args changed after signing",
       [&](Call& c) {
         // The text sent says FR while the hash still covers the text with GB, with the same time
         // and address in both.
         c.sentRequestData = Json{{"args", {{"country", "FR"}}}, {"time", SIGNED_AT}, {"uri", server_.baseUrl() + path}}.dump();
       },
       401},
      {"signed for another address", [&](Call& c) { c.signedPath = "users/" + other.id; }, 401},
      {"unknown player", [](Call& c) { c.playerId = "nobody"; }, 401},
      {"no player id", [](Call& c) { c.playerId.clear(); }, 401},
  };
  // Both methods are tried because Build places the fields differently: in the query for GET, in
  // the body for PUT. Seven cases make 14 requests.
  for (Method method : {Method::Get, Method::Put}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(Engine::Http::MethodName(method)) + " " + c.name);
      Call call = Signed(method, path, player, {{"country", "GB"}});
      c.spoil(call);
      const Reply reply = Send(call);
      // A range and not one number, since an accepted GET answers 200 and an accepted PUT 203.
      if (c.status == 0) {
        EXPECT_LT(reply.response.status, 300) << reply.response.body;
        continue;
      }
      EXPECT_EQ(reply.response.status, c.status) << reply.response.body;
      // The envelope's failure form: a status table with the code and a message, and resources.
      EXPECT_EQ(reply.code(), c.status);
      // value() with a default makes a missing message fail this check like an empty one, without
      // throwing.
      EXPECT_FALSE(reply.inner["status"].value("message", "").empty());
      EXPECT_TRUE(reply.inner.contains("resources"));
    }
  }
}

// Covers three shapes of document: a lone helper, a list with a helper that orders it, and a list
// with a helper that describes it.
TEST_F(StandIn, ServesFixtureDocumentsInTheEnvelope) {
  const Player player = CreatePlayer();
  server_.SetTime(SIGNED_AT + 5);

  const Reply settings = Send(Signed(Method::Get, "games-settings", player));
  ASSERT_EQ(settings.response.status, 200) << settings.response.body;
  EXPECT_EQ(settings.code(), 200);
  EXPECT_EQ(settings.inner["time"], SIGNED_AT + 5);
  // As the back end sends it: the document alone, as the helper "settings", without its type and id.
  const auto& resources = settings.inner["resources"];
  // Fatal, because the lines below index "settings" through a const reference, which needs the key
  // to exist.
  ASSERT_TRUE(resources.contains("settings")) << resources.dump();
  EXPECT_EQ(resources.size(), 1u) << resources.dump();
  EXPECT_EQ(resources["settings"]["gameID"], "swervix");
  EXPECT_FALSE(resources["settings"].contains("object_type"));
  EXPECT_FALSE(resources["settings"].contains("object_id"));

  const Reply levels = Send(Signed(Method::Get, "swervix/levels", player));
  ASSERT_EQ(levels.response.status, 200) << levels.response.body;
  EXPECT_EQ(levels.inner["resources"]["order"].size(), 15u);
  EXPECT_EQ(levels.inner["resources"]["order"][0], "level-1");
  EXPECT_EQ(levels.inner["resources"]["helper_objects"]["level-order"]["object_type"], "level_order");

  const Reply campaigns = Send(Signed(Method::Get, "xpromo/query", player));
  ASSERT_EQ(campaigns.response.status, 200) << campaigns.response.body;
  EXPECT_EQ(campaigns.inner["resources"]["order"], Json::array({"xpromo-creative-1", "xpromo-creative-2"}));
  EXPECT_EQ(campaigns.inner["resources"]["helper_objects"]["xpromo-struct"]["object_type"], "xpromo_struct");

  // A path without a document gets the plain error form.
  const Reply missing = Send(Signed(Method::Get, "quests", player));
  // In the plain form "status" is a bare number in the outer object. There is no envelope, so
  // `inner` is null and code() must not be called on this reply.
  EXPECT_EQ(missing.response.status, 404);
  EXPECT_EQ(missing.outer["status"], 404);
  EXPECT_TRUE(missing.outer["message"].is_string());
  EXPECT_FALSE(missing.outer.contains("response"));
}

TEST_F(StandIn, DocumentsComeOnlyFromInsideTheFixtureFolder) {
  const std::filesystem::path root(world_.dataPath());
  std::filesystem::create_directories(root / "fixtures");
  // A real JSON file one level above the fixture folder, so the 404 below cannot be explained by
  // the file being absent.
  std::ofstream(root / "secret.json") << R"({"hits": {}, "order": ["secret"]})";
  ::Backend::Server confined((root / "fixtures").string());
  ASSERT_TRUE(confined.Start());
  // Created on `confined`, the server that has to check this player's signature.
  const Player player = CreatePlayer(confined);

  // Signed for the path as sent, so only the fixture lookup can refuse it.
  const Call call = Signed(Method::Get, "%2E%2E/secret", player);
  // Built with the other server's address, which is part of the signed text as well as of the URL.
  const Reply reply = Exchange(Build(call, confined.baseUrl()));
  ASSERT_FALSE(confined.requests().empty());
  // The record holds the decoded path, so it proves that the dot segment reached the server and
  // was not folded away by the client.
  EXPECT_EQ(confined.requests().back().path, "/../secret");
  EXPECT_EQ(reply.response.status, 404) << reply.response.body;
}

TEST_F(StandIn, FilesUnderCdnAreServedUnsignedFromInsideTheirFolderOnly) {
  const std::filesystem::path root(world_.dataPath());
  std::filesystem::create_directories(root / "fixtures" / "cdn" / "offers");
  // The length is given because the content holds a zero byte: without it the string would end
  // after 4 of its 6 bytes. Binary mode keeps the bytes unchanged on every platform.
  std::ofstream(root / "fixtures" / "cdn" / "offers" / "car.png", std::ios::binary) << std::string("\x89PNG\0x", 6);
  // Inside the fixture folder but outside "cdn", so it exists and still must not be served by a
  // cdn address.
  std::ofstream(root / "fixtures" / "secret.json") << R"({"hits": {}})";
  ::Backend::Server files((root / "fixtures").string());
  ASSERT_TRUE(files.Start());
  // Sends neither player id nor hash, unlike the requests made by Build.
  const auto get = [&](const std::string& path) {
    Request request;
    request.url = files.baseUrl() + path;
    return Exchange(std::move(request)).response;
  };
  const Response picture = get("cdn/offers/car.png");
  EXPECT_EQ(picture.status, 200);
  EXPECT_EQ(picture.body, std::string("\x89PNG\0x", 6));
  // Decoded, the second entry is cdn/offers/../../secret.json, which leads to the existing
  // secret.json, as the first entry does with a single step up. "cdn/offers" exists too, but is a
  // folder.
  for (const char* refused : {"cdn/%2E%2E/secret.json", "cdn/offers%2F..%2F..%2Fsecret.json", "cdn/.hidden", "cdn/offers",
                              "cdn/offers/missing.png", "cdn"}) {
    EXPECT_EQ(get(refused).status, 404) << refused;
  }
}

// "%2D" is an encoded hyphen, so both spellings name the same fixture but are different texts to
// sign.
TEST_F(StandIn, SignedAddressIsThePathAsSentWhileFixturesAreFoundByDecodedSegments) {
  const Player player = CreatePlayer();
  const Reply encoded = Send(Signed(Method::Get, "games%2Dsettings", player));
  ASSERT_EQ(encoded.response.status, 200) << encoded.response.body;
  EXPECT_TRUE(encoded.inner["resources"].contains("settings"));

  Call decoded = Signed(Method::Get, "games%2Dsettings", player);
  // The URL is the one accepted above; only the signed address uses the decoded spelling, and that
  // alone brings the 401.
  decoded.signedPath = "games-settings";
  EXPECT_EQ(Send(decoded).response.status, 401);
}

// One journal entry for a batch's "queue". The object type picks the name of the code field:
// Mutation(1, "bank", 5, "coin") carries "currency_code", while a "base_inventory" entry carries
// "item_code".
Json Mutation(int index, const std::string& objectType, int amount, const std::string& code) {
  const bool bank = objectType == "bank";
  return Json{{"mutation_index", index},
              {"object_type", objectType},
              {"parameters",
               {{"type", "transaction"}, {"amount", amount}, {"description", "none"},
                {bank ? "currency_code" : "item_code", code}}}};
}

TEST_F(StandIn, KeepsEachPlayersBankAndInventoryAndServesTheCatalogues) {
  server_.SetTime(SIGNED_AT);
  const Player player = CreatePlayer();
  const Reply bank = Send(Signed(Method::Get, "bank", player));
  ASSERT_EQ(bank.response.status, 200) << bank.response.body;
  // The records' ids are the kind followed by the player id, which lets the tests find them
  // without searching.
  const Json& bankHit = bank.inner["resources"]["hits"]["bank-" + player.id];
  EXPECT_EQ(bankHit["object_type"], "bank");
  // A new player's bank holds an empty object, not null or a missing field.
  EXPECT_EQ(bankHit["balances"], Json::object());
  const Reply inventory = Send(Signed(Method::Get, "inventory", player));
  const Json& inventoryHit = inventory.inner["resources"]["hits"]["inventory-" + player.id];
  EXPECT_EQ(inventoryHit["object_type"], "base_inventory");
  EXPECT_EQ(inventoryHit["player_id"], player.id);

  const Reply currencies = Send(Signed(Method::Get, "currencies", player));
  EXPECT_EQ(currencies.inner["resources"]["hits"]["currency-coin"]["code"], "coin");
  const Reply items = Send(Signed(Method::Get, "inventory-items", player));
  // A lower bound, so that items can be added to the catalogue without breaking this test.
  EXPECT_GE(items.inner["resources"]["order"].size(), 2u);
  EXPECT_TRUE(items.inner["resources"]["helper_objects"].contains("rarity-Theme_Diamond_Blue"));
}

TEST_F(StandIn, AppliesAJournalBatchOnceInAscendingOrder) {
  // The clock is pinned, so a change in "updated_on" below cannot come from time passing.
  server_.SetTime(SIGNED_AT);
  const Player player = CreatePlayer();
  const Reply before = Send(Signed(Method::Get, "bank", player));
  const int64_t bankUpdated = before.inner["resources"]["hits"]["bank-" + player.id]["updated_on"];

  // The queue is deliberately out of order: 2, 1, 3. Taken in that order, with entries at or below
  // the last applied index skipped, entry 1 would be lost and the bank would hold 7. Sorted first,
  // it holds 5 + 7 = 12.
  const Json batch{{"queue", Json::array({Mutation(2, "base_inventory", 1, "car_red"), Mutation(1, "bank", 5, "coin"),
                                          Mutation(3, "bank", 7, "coin")})},
                   {"returned_object_types", Json::array({"bank", "base_inventory"})}};
  // The second round sends the same batch, as a client does that missed the first reply. It has to
  // get the same full answer, not an error.
  for (int send = 1; send <= 2; ++send) {
    SCOPED_TRACE(send);
    const Reply reply = Send(Signed(Method::Post, "partial-online-data", player, batch));
    ASSERT_EQ(reply.response.status, 200) << reply.response.body;
    const Json& resources = reply.inner["resources"];
    ASSERT_EQ(resources["order"], Json::array({"mutation-history-" + player.id}));
    // The highest index applied; the repeated batch leaves it at 3.
    EXPECT_EQ(resources["hits"]["mutation-history-" + player.id]["current_mutation_index"], 3);
    const Json& bank = resources["helper_objects"]["bank-" + player.id];
    EXPECT_EQ(bank["balances"], (Json{{"coin", 12}})) << "a batch sent twice is applied once";
    EXPECT_EQ(resources["helper_objects"]["inventory-" + player.id]["balances"], (Json{{"car_red", 1}}));
    // The clock stands still, yet the changed bank is later than the copy the client holds.
    EXPECT_EQ(bank["updated_on"], bankUpdated + 1);
  }
  // Only the entries above the applied index count.
  const Json more{{"queue", Json::array({Mutation(3, "bank", 100, "coin"), Mutation(4, "bank", -2, "coin")})},
                  {"returned_object_types", Json::array({"bank"})}};
  const Reply reply = Send(Signed(Method::Post, "partial-online-data", player, more));
  EXPECT_EQ(reply.inner["resources"]["helper_objects"]["bank-" + player.id]["balances"]["coin"], 10);
  // Only the types named in "returned_object_types" come back, and this batch named just the bank.
  EXPECT_FALSE(reply.inner["resources"]["helper_objects"].contains("inventory-" + player.id));
  const Reply bank = Send(Signed(Method::Get, "bank", player));
  EXPECT_EQ(bank.inner["resources"]["hits"]["bank-" + player.id]["balances"]["coin"], 10);
}

TEST_F(StandIn, SellsCatalogueProductsAndConsumesOnlyWhatIsHeld) {
  const Player player = CreatePlayer();
  const Reply products = Send(Signed(Method::Get, "products", player));
  ASSERT_EQ(products.response.status, 200);
  // The price is held as text, so the comparison is with a string.
  EXPECT_EQ(products.inner["resources"]["hits"]["product-no_ads_0"]["priceCountry"], "2000");

  const Reply unknown = Send(Signed(Method::Post, "products/nothing/purchase", player));
  EXPECT_EQ(unknown.response.status, 404);
  EXPECT_EQ(unknown.inner["status"]["code"], 404) << "the failure envelope";

  // The same id is the key in "hits" and in "helper_objects", and a purchase reply carries the
  // inventory in both.
  const std::string inventoryId = "inventory-" + player.id;
  const Reply bought = Send(Signed(Method::Post, "products/03_Compact_Yellow/purchase", player));
  ASSERT_EQ(bought.response.status, 200) << bought.response.body;
  EXPECT_EQ(bought.inner["resources"]["hits"][inventoryId]["balances"], (Json{{"03_Compact_Yellow", 1}}));
  EXPECT_EQ(bought.inner["resources"]["helper_objects"][inventoryId]["balances"], (Json{{"03_Compact_Yellow", 1}}));

  // The first item was just bought and the second was never held, so a single request covers one
  // success and one failure.
  const Json consume{{"is_reward_type", false},
                     {"operations", Json::array({Json{{"item_code", "03_Compact_Yellow"}, {"consume", 1}},
                                                 Json{{"item_code", "09_Muscle_Red"}, {"consume", 1}}})}};
  const Reply consumed = Send(Signed(Method::Post, "inventory/consume", player, consume));
  ASSERT_EQ(consumed.response.status, 200) << consumed.response.body;
  const Json& resources = consumed.inner["resources"];
  // An item used up stays listed with 0, and the failed operation adds no entry for its own item.
  EXPECT_EQ(resources["hits"][inventoryId]["balances"], (Json{{"03_Compact_Yellow", 0}}));
  EXPECT_TRUE(resources["helper_objects"].contains("bank-" + player.id));
  // Searched for by type, since the test does not know this helper's id. If none is found the
  // value stays null, whose size is 0, and the assertion below stops the test before it is
  // indexed.
  Json operations;
  for (const auto& [id, helper] : resources["helper_objects"].items())
    if (helper["object_type"] == "consume_response_operation") operations = helper["operations"];
  ASSERT_EQ(operations.size(), 2u);
  EXPECT_EQ(operations[0]["consumption_successful"], true);
  EXPECT_EQ(operations[0]["transactions"],
            Json::array({Json{{"resource_code", "03_Compact_Yellow"}, {"original_quantity", 1}, {"new_quantity", 0}}}));
  // An operation that fails does not fail the request: the reply is still 200, and this result has
  // an empty list of transactions.
  EXPECT_EQ(operations[1]["consumption_successful"], false);
  EXPECT_EQ(operations[1]["transactions"], Json::array());
}

TEST_F(StandIn, RefusesAJournalBatchWithABadEntryAndAppliesNothingOfIt) {
  const Player player = CreatePlayer();
  struct Case {
    const char* name;
    std::function<void(Json&)> spoil;
  };
  // Each entry spoils one field of a valid bank mutation, so a refusal can be put down to that
  // field.
  const std::vector<Case> cases = {
      {"index not an integer", [](Json& e) { e["mutation_index"] = "2"; }},
      {"unknown object type", [](Json& e) { e["object_type"] = "wallet"; }},
      {"another type", [](Json& e) { e["parameters"]["type"] = "gift"; }},
      {"amount not an integer", [](Json& e) { e["parameters"]["amount"] = 1.5; }},
      {"bank entry with an item code",
       [](Json& e) {
         e["parameters"].erase("currency_code");
         e["parameters"]["item_code"] = "coin";
       }},
      {"no parameters", [](Json& e) { e.erase("parameters"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Json bad = Mutation(2, "bank", 3, "coin");
    c.spoil(bad);
    // The valid entry with index 1 comes before the bad one, so the batch has to be checked as a
    // whole and not refused halfway through.
    const Json batch{{"queue", Json::array({Mutation(1, "bank", 5, "coin"), bad})}};
    const Reply reply = Send(Signed(Method::Post, "partial-online-data", player, batch));
    EXPECT_EQ(reply.response.status, 400) << reply.response.body;
  }
  // Args without a "queue" are refused too, with the same 400.
  const Reply missing = Send(Signed(Method::Post, "partial-online-data", player, Json::object()));
  EXPECT_EQ(missing.response.status, 400);

  // Any description, also none, is accepted.
  Json plain = Mutation(1, "bank", 5, "coin");
  plain["parameters"].erase("description");
  // "returned_object_types" is left out here, which shows that a batch is accepted without it.
  const Reply accepted = Send(Signed(Method::Post, "partial-online-data", player, {{"queue", Json::array({plain})}}));
  ASSERT_EQ(accepted.response.status, 200) << accepted.response.body;
  const Reply bank = Send(Signed(Method::Get, "bank", player));
  EXPECT_EQ(bank.inner["resources"]["hits"]["bank-" + player.id]["balances"], (Json{{"coin", 5}}))
      << "nothing of the refused batches was applied";
}

TEST_F(StandIn, AnswersForcedStatusesAndHoldsStalledRequests) {
  const Player player = CreatePlayer();
  const Call fetch = Signed(Method::Get, "games-settings", player);

  for (int status : {202, 421, 426, 503}) {
    SCOPED_TRACE(status);
    // With the status alone given, the answer is forced for one request; the second Send in this
    // round shows it is used up.
    server_.AnswerStatus(status);
    const Reply forced = Send(fetch);
    // The forced status shows both as the HTTP status and inside the envelope.
    EXPECT_EQ(forced.response.status, status);
    EXPECT_EQ(forced.code(), status);
    EXPECT_EQ(Send(fetch).response.status, 200);  // once only
  }

  // A count of -1 keeps the status in force until ClearOverrides, and the last argument limits it
  // to paths under "users". The two refused fetches below show that it is not used up by the
  // first.
  server_.AnswerStatus(503, -1, "users");
  EXPECT_EQ(Send(fetch).response.status, 200);  // another path
  EXPECT_EQ(Send(Signed(Method::Get, "users/" + player.id, player)).response.status, 503);
  EXPECT_EQ(Send(Signed(Method::Get, "users/" + player.id, player)).response.status, 503);
  server_.ClearOverrides();
  EXPECT_EQ(Send(Signed(Method::Get, "users/" + player.id, player)).response.status, 200);

  // Held, then released: answered as usual, late.
  server_.Stall();
  // Sent directly, since Exchange would wait for the answer that is being held back.
  Engine::Http::Exchange held = Engine::Http::Send(Build(fetch, server_.baseUrl()));
  // Waits until the server reports the request as held; checking earlier could find it still on
  // its way.
  for (int i = 0; i < 5000 && server_.stalledCount() == 0; ++i) {
    world_.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(server_.stalledCount(), 1u);
  // Ten more frames give a wrongly released answer the chance to arrive before the check.
  world_.Frames(10);
  EXPECT_FALSE(held.isDone());
  server_.ReleaseStalled();
  for (int i = 0; i < 5000 && !held.isDone(); ++i) {
    world_.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(held.status(), 200);

  // Held past the client's time-out: no connection for the client; Stop still ends the held request.
  server_.Stall();
  Request request = Build(fetch, server_.baseUrl());
  // Short enough to run out while the server holds the request, and above zero, so Exchange does
  // not replace it.
  request.timeoutSeconds = 0.25;
  const Reply timedOut = Exchange(request);
  EXPECT_EQ(timedOut.response.outcome, Outcome::NoConnection);
  // The server goes on counting the request although its client has given up.
  EXPECT_EQ(server_.stalledCount(), 1u);
  server_.Stop();
  EXPECT_EQ(server_.stalledCount(), 0u);
  // The request ended by Stop is recorded with 503, and the record can still be read after the
  // server has stopped.
  EXPECT_EQ(server_.requests().back().status, 503);
}

TEST_F(StandIn, ControlCallsOverHttp) {
  const Player player = CreatePlayer();
  // Control calls need no player or signature, and their parameters go in the query, also for
  // POST.
  auto control = [&](Method method, const std::string& call) {
    Request request;
    request.method = method;
    request.url = server_.baseUrl() + "_control/" + call;
    return Exchange(request);
  };
  EXPECT_EQ(control(Method::Post, "status?code=421&times=1").response.status, 200);
  EXPECT_EQ(control(Method::Post, "status?code=abc").response.status, 400);
  // The call exists but takes only POST. Its 503 is not put in force: the fetch below gets the 421
  // set earlier.
  EXPECT_EQ(control(Method::Get, "status?code=503").response.status, 405);
  EXPECT_EQ(control(Method::Post, "time?ms=42").response.status, 200);
  // The single forced 421 is still waiting after three more control calls, so those do not use it
  // up. The refusal also carries the time set just before, so failure envelopes follow the
  // server's clock too.
  const Reply forced = Send(Signed(Method::Get, "games-settings", player));
  EXPECT_EQ(forced.response.status, 421);
  EXPECT_EQ(forced.inner["time"], 42);

  const Reply listed = control(Method::Get, "requests");
  // The list is the body itself, not an envelope, so it is read from `outer`.
  ASSERT_TRUE(listed.outer.is_array()) << listed.response.body;
  ASSERT_EQ(listed.outer.size(), 2u);  // the creation and the fetch; control calls are not listed
  // Recorded with a leading slash and without the query.
  EXPECT_EQ(listed.outer[1]["path"], "/games-settings");
  EXPECT_EQ(listed.outer[1]["status"], 421);
}

// One client, as the game's is for the process: its connection serves a world's requests and ends
// with that world.
TEST(StandInConnections, AClientKeepsItsConnectionForOneWorld) {
  ::Backend::Server server(SWERVIX_BACKEND_FIXTURES_DIR);
  ASSERT_TRUE(server.Start());
  // Made once and shared by both rounds, unlike in the fixture, where each test makes its own
  // client.
  const std::shared_ptr<Engine::Http::IClient> client = Engine::Http::MakeCurlClient();
  Json last;
  for (int round = 0; round < 2; ++round) {
    // Lives for one round and is destroyed at its end, which is what has to close the client's
    // connection.
    Engine::Testing::World world;
    // Set again for each new world, after that world has been built.
    Engine::Http::SetClient(client);
    // Three requests in a row show reuse: six requests on a connection each would count 6, while
    // one connection per world counts 2.
    for (int i = 0; i < 3; ++i) {
      Engine::Http::Exchange exchange = Engine::Http::Send({Method::Get, server.baseUrl() + "_control/connections", {}, {}, 10});
      for (int frame = 0; frame < 10000 && !exchange.isDone(); ++frame) {
        world.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      ASSERT_EQ(exchange.status(), 200) << exchange.error();
      last = Json::parse(exchange.body(), nullptr, false);
    }
  }
  // The last reply includes the connection that carried it, so it already reports both. The
  // server's own count has to agree.
  EXPECT_EQ(last, (Json{{"accepted", 2}}));
  EXPECT_EQ(server.acceptedConnections(), 2u);
}

}  // namespace
}  // namespace ToolsTest
