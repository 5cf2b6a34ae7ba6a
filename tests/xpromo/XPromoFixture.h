/*
 * Builds the inputs of cross-promotion tests and stands in for the resource cache. Campaigns and
 * creatives are composed as JSON text and parsed through the records' own ParseResponse, so tests
 * exercise the real field names, while predictions are filled in directly. FakeWebResources
 * completes nothing by itself: a request waits in its list until the test calls Answer, which
 * reports the result to the waiting delegate. Cached state changes through Answer or through a
 * test editing the public members.
 */
#pragma once
// Cross-promotion campaigns and creatives written as the back end sends them, predictions, and a web
// resource cache that records each request for the test to answer.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/utils/JSON.h"
#include "core/webresources/WebResourcesManager.h"
#include "server/XPromoRecords.h"

namespace XPromoTest {

using ZQServer::Requests::XPromoCreative;
using ZQServer::Requests::XPromoPredict;
using ZQServer::Requests::XPromoStruct;

// Parses text into a record of type T. The text must be a JSON object, because the result of
// AsTable is dereferenced unchecked.
template <class T>
std::shared_ptr<T> Read(const std::string& json) {
  auto record = std::make_shared<T>();
  record->ParseResponse(*JSON::JsonDecode(json).AsTable(), true);
  return record;
}

// The inputs of Entry. A test names the campaign and creative and overrides just the numbers it
// cares about.
struct Camp {
  std::string campaign;
  std::string creative;
  std::string type = "testing";
  float probability = 1;
  float maxBid = 0;
  float minBid = 0;
  float minLtv = 0;
};

// Writes one campaign entry. The object id is the campaign id plus "e", so campaign "A" gives "Ae"
// and the two ids can't be confused. Strings are inserted unescaped, so they must not contain
// quotes or backslashes. Numbers go through std::to_string, which keeps six decimals: 0.5 becomes
// 0.500000.
inline std::string Entry(const Camp& c) {
  return R"({"object_id": ")" + c.campaign + R"(e", "object_type": "xpromo_campaign", "xpromo_campaign_id": ")" +
         c.campaign + R"(", "xpromo_creative_id": ")" + c.creative + R"(", "campaign_type": ")" + c.type +
         R"(", "tenjin_campaign_name": ")" + c.campaign + R"(", "probability": )" + std::to_string(c.probability) +
         R"(, "max_bid": )" + std::to_string(c.maxBid) +
         R"(, "min_bid": )" + std::to_string(c.minBid) + R"(, "min_ltv": )" + std::to_string(c.minLtv) +
         R"(, "click_url": "https://links.quorvo.example/click?af_c_id=)" + c.campaign + R"("})";
}

// A creative of picture stages, each with a close timer, so a driver can be built from it.
inline std::shared_ptr<XPromoCreative> Creative(const std::string& id, const std::string& name,
                                         const std::vector<std::string>& urls, const std::string& asset = "jpg",
                                         const std::string& adType = "int") {
  std::string stages;
  for (const auto& url : urls) {
    // The comma goes in front of the second and later stages. With no urls the stages array is
    // written empty.
    stages += std::string(stages.empty() ? "" : ",") + R"({"url": ")" + url + R"(", "asset_type": ")" + asset +
              R"(", "timers": [{"key": "close", "value": 3000}]})";
  }
  return Read<XPromoCreative>(R"({"object_id": ")" + id + R"(", "object_type": "xpromo_creative", "name": ")" + name +
                              R"(", "ad_type": ")" + adType + R"(", "stages": [)" + stages + "]}");
}

inline std::shared_ptr<XPromoPredict> Prediction(const std::string& campaign, float bid, float modelBid = 0, float ltv = 0,
                                          const std::string& adType = "int") {
  auto prediction = std::make_shared<XPromoPredict>();
  prediction->campaignId = campaign;
  prediction->bid = bid;
  prediction->model_bid = modelBid;
  prediction->ltv = ltv;
  prediction->adType = adType;
  return prediction;
}

// Records each cache request; the test answers them.
class FakeWebResources : public ZQCore::WebResources::WebResourcesManager {
 public:
  struct Request {
    std::string url, resourceId;
    // A borrowed pointer: the delegate must still be alive when the test calls Answer.
    IDelegate* del;
  };
  void CacheResource(const std::string& url, const std::string& resourceId, IDelegate* del) override {
    requests.push_back({url, resourceId, del});
  }
  bool IsResourceCached(const std::string& url, bool) override { return cached.contains(url); }
  std::optional<std::string> GetCachedResource(const std::string& url) override {
    // A cached URL still reads as nothing while file is empty, which lets a test have a resource
    // that counts as cached but can't be read.
    return cached.contains(url) && !file.empty() ? std::optional(file) : std::nullopt;
  }

  // Answers the first recorded request for the url, passing on the resourceId given here rather
  // than the recorded one. The request stays in the list, so a second call for the same url
  // reaches the same delegate again.
  void Answer(const std::string& url, const std::string& resourceId, bool ok) {
    // Marked before the callback, so a delegate that asks IsResourceCached from inside it already
    // gets true.
    if (ok) cached.insert(url);
    for (const auto& request : requests) {
      if (request.url == url) {
        request.del->GetWebResourceCacheFinished(resourceId, ok);
        // Leaving at once matters: the callback may request another resource, which grows the
        // vector and invalidates this loop's iterators.
        return;
      }
    }
    ADD_FAILURE() << "no request for " << url;
  }

  std::vector<Request> requests;
  std::set<std::string> cached;
  std::string file;  // what every cached URL reads as
};

}  // namespace XPromoTest
