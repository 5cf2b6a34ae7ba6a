// Endpoint wrappers and adaptors through the back-end client over the scripted HTTP client: values
// in the address stay one segment and are signed as sent, dot segments are refused, the prediction
// goes out without a player, and a cached currency answer is heard before the fresh one.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/umbrella/Umbrella.h"
#include "server/BankServer.h"
#include "server/EconomyRecords.h"
#include "server/EndpointRequests.h"
#include "server/QueueFixture.h"

namespace {

using namespace ServerTest;
using ZQCore::Json::Table;
using ZQServer::Requests::BankServer;
using ZQServer::Requests::BaseOptions;
using ZQServer::Requests::Economy;
using ZQServer::Requests::LootboxPurchaseOptions;
using ZQServer::Requests::LootboxRequest;

class EndpointQueueTest : public QueueFixture {
 protected:
  // The player is stored before Start(). The umbrella comes last because it is given the running
  // client, which the request wrappers need: calls such as Economy::RequestPurchase name no client
  // themselves.
  void StartWithPlayer() {
    StorePlayer();
    Start();
    ZQCore::Umbrella::InitialiseServerUmbrella(server.get(), nullptr, nullptr);
  }

  // The callback refers to heard without owning it, so heard must live for as long as the request
  // may still report.
  ZQServer::Server::ErrorCallback Errors(Heard& heard) {
    return [&heard](const Table& error) { heard.errors.push_back(error); };
  }
  // Here too heard is held by reference, but the stored shared pointer keeps the answer itself
  // alive after the callback returns.
  ZQServer::Server::ResponseCallback Answers(Heard& heard) {
    return [&heard](std::shared_ptr<ZQServer::Server::ResponseObjectHandler> answer) {
      heard.finished.push_back(answer);
    };
  }
};

// Left as it is, the "/" in "a/b?c" would begin another segment and the "?" would begin the query.
// Escaped, the code becomes "a%2Fb%3Fc".
TEST_F(EndpointQueueTest, AProductCodeStaysOneSegmentAndIsSignedAsSent) {
  StartWithPlayer();
  http->Script("*", Ok());
  // Two wrappers that lead to the same purchase address, so one set of checks serves both.
  const std::function<void(Heard&)> purchases[] = {
      [&](Heard& heard) { Economy::RequestPurchase("a/b?c", BaseOptions(), Errors(heard), Answers(heard)); },
      [&](Heard& heard) {
        LootboxRequest::Purchase(LootboxPurchaseOptions(), "a/b?c", Errors(heard), Answers(heard), {});
      },
  };
  const std::string address = std::string(kLive) + "products/a%2Fb%3Fc/purchase";
  for (size_t i = 0; i < std::size(purchases); ++i) {
    SCOPED_TRACE(i);
    // New for each purchase; otherwise the first answer would end the second wait at once.
    Heard heard;
    purchases[i](heard);
    ASSERT_TRUE(RunUntilHeard(heard));
    const auto& sent = http->sent().back().request;
    // The player id is part of the address sent but not of the signed one, which is compared below
    // without a query.
    EXPECT_EQ(sent.url, address + "?auth_player_id=p1");
    const Table payload = Data(sent.body);
    // The body is decoded twice, because request_data is itself JSON text inside the JSON payload.
    const Table signedData = Data(TextOf(payload.Find("request_data")));
    EXPECT_EQ(TextOf(signedData.Find("uri")), address);
  }
}

// Letters, digits and the underscore need no escaping in an address. The key is computed from the
// address, so escaping them anyway would change both.
TEST_F(EndpointQueueTest, AnUnreservedCodeKeepsItsAddressAndKey) {
  StartWithPlayer();
  Economy::RequestPurchase("coins_100", BaseOptions(), {}, {});
  // Read before the client is run, while the request is still queued. The check also guards the
  // use of begin() below.
  ASSERT_EQ(server->GetRequestQueue().size(), 1u);
  const auto& [key, item] = *server->GetRequestQueue().begin();
  const std::string plain = std::string(kLive) + "products/coins_100/purchase";
  EXPECT_EQ(item->uri, plain);
  EXPECT_EQ(key, ZQServer::Server::RequestKey(plain, item->request.requestData));
}

// Escaping cannot help here: dots are unreserved, and "." and ".." are resolved away as path
// steps, so "products/.." would point somewhere else.
TEST_F(EndpointQueueTest, DotSegmentsAreRefusedAtOnceAndNothingIsSent) {
  StartWithPlayer();
  http->Script("*", Ok());
  for (const char* segment : {".", ".."}) {
    for (bool asObject : {true, false}) {
      SCOPED_TRACE(std::string(asObject ? "object " : "action ") + segment);
      Request request = Get("products");
      request.method = "POST";
      (asObject ? request.uriObject : request.action) = segment;
      Heard heard;
      // The empty key and the error are both there when Queue returns, without the client being
      // run in between.
      EXPECT_EQ(Queue(request, heard), "");
      ASSERT_EQ(heard.errors.size(), 1u);
      EXPECT_EQ(*heard.errors[0].Find("code")->AsInt(), -1);
      EXPECT_EQ(TextOf(heard.errors[0].Find("status")), "invalid path segment");
      EXPECT_TRUE(server->GetRequestQueue().empty());
    }
  }
  // Gives a request that had slipped through time to go out, so that the count of zero means
  // something.
  RunFor(1);
  EXPECT_EQ(Sent(), 0u);
}

TEST_F(EndpointQueueTest, ThePredictionIsSentBeforeAPlayerExists) {
  // StartWithPlayer() would store a player, so its other two steps are repeated here without that
  // one.
  Start();
  ZQCore::Umbrella::InitialiseServerUmbrella(server.get(), nullptr, nullptr);
  http->Script("*", Ok());
  Heard heard;
  ZQServer::Requests::XPromoPredictRequest::RequestXPromoPredict(
      ZQServer::Requests::XPromoPredictRequest::XPromoOptions(Table{{"bids", ZQCore::Json::Value(2)}}), Errors(heard),
      Answers(heard), {});
  ASSERT_TRUE(RunUntilHeard(heard));
  EXPECT_EQ(heard.finished.size(), 1u);
  EXPECT_EQ(Sent("*xpromo/predict*"), 1u);
}

class CurrencyCodes : public BankServer::IDelegate {
 public:
  void GetBankSuccess(BankServer::Handler) override {}
  void GetBankCacheSuccess(BankServer::Handler) override {}
  void GetBankFail() override {}
  void GetCurrenciesFail() override { heard.push_back("fail"); }
  // "-" for an empty entry.
  void GetCurrenciesSuccess(std::vector<std::shared_ptr<ZQServer::Requests::Currency>> currencies) override {
    std::string codes;
    // An empty entry keeps its place: a currency "coins" followed by two null pointers gives
    // "coins,-,-".
    for (const auto& currency : currencies) codes += (codes.empty() ? "" : ",") + (currency ? currency->code : "-");
    heard.push_back(codes);
  }
  std::vector<std::string> heard;
};

TEST_F(EndpointQueueTest, CachedCurrenciesAreHeardFirstThenTheFreshOnesByPosition) {
  StartWithPlayer();
  // The order names three ids, but one currency comes of it: "gone" has no hit and "n1" is a note.
  // Both leave an empty entry, so later positions do not shift.
  http->ScriptOnce("*currencies*",
                   Ok(R"({"hits": {"c1": {"object_type": "currency", "object_id": "c1", "code": "coins"},
                                   "n1": {"object_type": "note", "object_id": "n1", "title": "t"}},
                          "order": ["c1", "gone", "n1"]})"));
  CurrencyCodes delegate;
  BankServer bank(&delegate);
  bank.GetCurrencies();
  // Before any reply, the object cache answers with the currency the game ships.
  ASSERT_TRUE(RunUntil([&] { return delegate.heard.size() == 2; }));
  EXPECT_EQ(delegate.heard, std::vector<std::string>({"coin", "coins,-,-"}));

  http->ScriptOnce("*currencies*",
                   Ok(R"({"hits": {"c2": {"object_type": "currency", "object_id": "c2", "code": "gems"}},
                          "order": ["c2"]})"));
  // Cleared so that the counts below cover the second call alone.
  delegate.heard.clear();
  bank.GetCurrencies();
  // The cached answer, by position as it was, at once; then the fresh reply.
  EXPECT_EQ(delegate.heard, std::vector<std::string>({"coins,-,-"}));
  ASSERT_TRUE(RunUntil([&] { return delegate.heard.size() == 2; }));
  EXPECT_EQ(delegate.heard, std::vector<std::string>({"coins,-,-", "gems"}));
  // The cached answer did not replace the request: both calls went out to the server.
  EXPECT_EQ(Sent("*currencies*"), 2u);
}

}  // namespace
