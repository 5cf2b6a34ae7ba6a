// Special offers: which offer is valid where and when, what a showing records, the popup's texts and
// its call-to-action, and the offer pictures.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/savedata/Buckets.h"
#include "core/ui/PopUpBase.h"
#include "core/umbrella/CoreAccess.h"
#include "core/ui/PopUpInfo.h"
#include "core/utils/TimeUtils.h"
#include "core/utils/WebImage.h"
#include "core/webresources/ContentDelivery.h"
#include "core/webresources/ResourceFormat.h"
#include "economy/SpecialOfferManager.h"
#include "economy/SpecialOfferPopup.h"
#include "engine/Files.h"
#include "frontend/OwnershipFixture.h"
#include "server/EconomyRecords.h"

namespace {

using namespace OwnershipTest;
using Bucket = ZQCore::SaveData::BucketSpecialOffer;
using ZQMarket::SpecialOfferManager;
using ZQMarket::SpecialOfferPopup;

// A test hands the market a catalogue of three products and its own offer records as the answer to
// the products request, then asks which offer is valid or has one shown. Offers are tried in their
// listed order and the first valid one wins, which is why several tests list a picky offer before
// a plain one. The boot and session counts are set by hand and the device clock is moved by hand.
// A showing writes counters to the save data under the offer's id, and later validity checks
// depend on them, so loops over cases restart first.
constexpr const char* BASE = "https://cdn.test/";

// A missing file gives an empty string and no error here; the tests that need the picture then
// fail at their own checks.
std::string Png() {
  return Engine::Files::ReadAll(std::string(SWERVIX_TEST_DATA_DIR) + "/images/three-by-two.png").value_or("");
}

// A product: `grants` an item of its own code.
std::string ProductJson(const std::string& code, bool consumable, int coins, const std::string& price) {
  // Gives one member without a comma after it, so the caller joins several. `coins` is the cost in
  // the game's currency, while `price` is the display text the popup shows.
  return "\"" + code + R"(": {"object_id": ")" + code + R"(", "object_type": "product", "code": ")" + code +
         R"(", "client_id": ")" + code + R"(", "active": true, "consumable": )" + (consumable ? "true" : "false") +
         R"(, "priceCountry": ")" + price + R"(", "costs": [{"value": )" + std::to_string(coins) +
         R"(, "related_code": "coin", "related_object_type": "currency"}], "side_effects": [{"quantity": 1, "related_code": ")" +
         code + R"(", "related_object_type": "inventory_item"}]})";
}

// An offer record; `fields` are its other members.
std::string OfferJson(const std::string& id, const std::string& fields) {
  // A comma already stands before `fields`, so it must hold at least one member and have no comma
  // at either end.
  return "\"" + id + R"(": {"object_id": ")" + id + R"(", "object_type": "product_special_offer", )" + fields + "}";
}

// Met from boot 0 on and with no limit on showings. An offer without triggers is never valid, so
// tests about something else add this to rule the triggers out.
constexpr const char* ANY_BOOT = R"("triggers": [{"condition_type": "boot_count", "value": 0}], "repeat_count": -1)";

class SpecialOffersTest : public OwnershipFixture {
 protected:
  void SetUp() override {
    OwnershipFixture::SetUp();
    // Without a template path nothing is shown, so each test starts with one set.
    marketDelegate.prefab = SpecialOfferPopup::TEMPLATE_PATH;
  }
  // The catalogue: "owned_nc" (owned, non-consumable), "owned_c" (owned, consumable), "new" (not
  // owned), with the offers in order.
  void Offers(const std::vector<std::string>& offers) {
    std::string helpers;
    // Each record brings its own leading comma, because it follows the category "c" in the helper
    // objects.
    for (const std::string& offer : offers) helpers += ", " + offer;
    // Answers the request the market made when it started, so this works once after each SetUp or
    // Restart.
    Take("products").at(0).finished(Answer(
        R"({"hits": {)" + ProductJson("owned_nc", false, 100, "1.99") + ", " + ProductJson("owned_c", true, 100, "0.99") +
        ", " + ProductJson("new", false, 100, "4.99") + R"(}, "order": ["owned_nc", "owned_c", "new"], "helper_objects": {)" +
        "\"c\": {\"object_id\": \"c\", \"object_type\": \"product_category\", \"code\": \"shop\"}" + helpers + "}}"));
    // One unit of each owned item is granted once the catalogue is in; "new" gets none.
    market->GetMutationHistoryManager()->DoInventoryTransaction("owned_nc", 1);
    market->GetMutationHistoryManager()->DoInventoryTransaction("owned_c", 1);
  }
  SpecialOfferManager& offers() { return *market->GetSpecialOfferManager(); }
  // Asking does not count as a showing, so this can be called as often as a test likes.
  std::string Valid(const std::string& location = "location_game_over") {
    const auto offer = offers().FindValidOffer(location);
    return offer ? offer->objectID : "none";
  }
  // Shows and closes what the location gives; the offer's id, or "none".
  std::string ShowAndClose(const std::string& location = "location_game_over") {
    // Read before the showing, because the showing moves the counters and the same offer may not
    // be valid afterwards.
    const std::string valid = Valid(location);
    if (!market->TryToShowSpecialOfferAtLocation(location, false)) return "none";
    auto* popup = Engine::Object::FindObjectOfType<SpecialOfferPopup>();
    // An open popup blocks the next showing when the second argument is false, so it is closed and
    // given frames to go away.
    popup->Close(false);
    world().Frames(30);
    return valid;
  }
  // Null when no offer popup is open, which the purchase test uses to see that it closed.
  SpecialOfferPopup* Shown() { return Engine::Object::FindObjectOfType<SpecialOfferPopup>(); }
};

TEST_F(SpecialOffersTest, AnOfferIsValidByOwnershipLocationAndTriggers) {
  struct Case {
    const char* name;
    std::string fields;
    const char* location;
    bool valid;
  };
  const std::string any = std::string(", ") + ANY_BOOT;
  // Stops right after the opening quote of the condition type, so each row supplies the type, the
  // value and the closing brackets.
  const std::string trigger = R"(, "repeat_count": -1, "triggers": [{"condition_type": ")";
  // An old product that is owned decides alone: non-consumable refuses, consumable accepts, even
  // though the offered product in that row is an owned non-consumable. Otherwise the offered
  // product is judged. The "at" and "below" rows ask for the exact value and for one more: with 3
  // boots, 3 passes and 4 does not. A trigger of unknown type refuses the offer in first place but
  // is passed over in second.
  const std::vector<Case> cases{
      {"old product owned, non-consumable", R"("old_product_code": "owned_nc", "product_code": "new")" + any, "x", false},
      {"old product owned, consumable: straight to the location", R"("old_product_code": "owned_c", "product_code": "owned_nc")" + any, "x", true},
      {"old product not owned: the offered one counts", R"("old_product_code": "new", "product_code": "owned_nc")" + any, "x", false},
      {"offered product owned, non-consumable", R"("product_code": "owned_nc")" + any, "x", false},
      {"offered product owned, consumable", R"("product_code": "owned_c")" + any, "x", true},
      {"offered product unknown", R"("product_code": "gone")" + any, "x", true},
      {"no locations", R"("product_code": "new")" + any, "anywhere", true},
      {"empty locations", R"("product_code": "new", "locations": [])" + any, "anywhere", true},
      {"listed location", R"("product_code": "new", "locations": ["home", "location_game_over"])" + any, "location_game_over", true},
      {"other location", R"("product_code": "new", "locations": ["location_game_over"])" + any, "location_home_screen", false},
      {"location differs in case", R"("product_code": "new", "locations": ["location_game_over"])" + any, "Location_Game_Over", false},
      {"no triggers", R"("product_code": "new", "repeat_count": -1)", "x", false},
      {"empty triggers", R"("product_code": "new", "repeat_count": -1, "triggers": [])", "x", false},
      {"boots at", R"("product_code": "new")" + trigger + R"(boot_count", "value": 3}]})", "x", true},
      {"boots below", R"("product_code": "new")" + trigger + R"(boot_count", "value": 4}]})", "x", false},
      {"sessions at", R"("product_code": "new")" + trigger + R"(session_count", "value": 5}]})", "x", true},
      {"sessions below", R"("product_code": "new")" + trigger + R"(session_count", "value": 6}]})", "x", false},
      {"install at", R"("product_code": "new")" + trigger + R"(time_since_install", "value": 90000}]})", "x", true},
      {"install below", R"("product_code": "new")" + trigger + R"(time_since_install", "value": 90001}]})", "x", false},
      {"last offer at", R"("product_code": "new")" + trigger + R"(time_since_last_offer", "value": 60000}]})", "x", true},
      {"last offer below", R"("product_code": "new")" + trigger + R"(time_since_last_offer", "value": 60001}]})", "x", false},
      {"session start at", R"("product_code": "new")" + trigger + R"(time_since_session_start", "value": 7000}]})", "x", true},
      {"session start below", R"("product_code": "new")" + trigger + R"(time_since_session_start", "value": 7001}]})", "x", false},
      {"interstitials at", R"("product_code": "new")" + trigger + R"(interstitials_watched", "value": 2}]})", "x", true},
      {"interstitials below", R"("product_code": "new")" + trigger + R"(interstitials_watched", "value": 3}]})", "x", false},
      {"unknown trigger first", R"("product_code": "new")" + trigger + R"(level_count", "value": 0}, {"condition_type": "boot_count", "value": 0}]})", "x", false},
      {"empty trigger first", R"("product_code": "new")" + trigger + R"(", "value": 0}]})", "x", false},
      {"unknown trigger second", R"("product_code": "new")" + trigger + R"(boot_count", "value": 0}, {"condition_type": "level_count", "value": 99}]})", "x", true},
      {"second trigger below", R"("product_code": "new")" + trigger + R"(boot_count", "value": 0}, {"condition_type": "boot_count", "value": 4}]})", "x", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row uses the id "offer", so traces of the row before must not carry over, and Offers
    // needs a new products request to answer.
    Restart();
    stats->boots = 3;
    stats->sessions = 5;
    stats->sinceInstall = 90000;
    stats->sinceSessionStart = 7000;
    stats->interstitials = 2;
    // Exactly 60000 ms ago: the row asking for 60000 passes and the one asking for 60001 fails.
    // That holds only while the device clock stands still between here and the check.
    saveData->SetLong(Bucket::LAST_OFFER_TIME, ZQCore::Utils::TimeUtils::GetEpochTimeMills() - 60000);
    Offers({OfferJson("offer", c.fields)});
    EXPECT_EQ(Valid(c.location), c.valid ? "offer" : "none");
  }
}

TEST_F(SpecialOffersTest, ARepeatCountAllowsThatManyShowingsAfterTheFirst) {
  // A count of n allows n + 1 showings: 2 gives 3 and 0 gives 1. With -1 there is no limit, and
  // the 6 is just where the loop stops.
  for (const auto& [repeat, showings] : {std::pair{2, 3}, std::pair{0, 1}, std::pair{-1, 6}}) {
    SCOPED_TRACE(repeat);
    Restart();
    Offers({OfferJson("offer", R"("product_code": "new", "triggers": [{"condition_type": "boot_count", "value": 0}], "repeat_count": )" +
                                   std::to_string(repeat))});
    int shown = 0;
    while (shown < 6 && ShowAndClose() == "offer") ++shown;
    EXPECT_EQ(shown, showings);
  }
}

TEST_F(SpecialOffersTest, CoolDownsCountFromTheLastShowingEachOnItsOwn) {
  enum Kind { TIMER, BOOTS, SESSIONS };
  struct Case {
    Kind kind;
    const char* fields;
    double seconds;  // waited, then one more
    int counted;     // counted, then one more
  };
  // Each row waits to one unit short of its cool-down and then adds that unit: 86400000 ms is
  // 86400 s, so 86399 + 1; 2 boots are 1 + 1; 3 sessions are 2 + 1.
  for (const Case& c : {Case{TIMER, R"("cooldown_timer": 86400000)", 86399, 0}, Case{BOOTS, R"("cooldown_boots": 2)", 0, 1},
                        Case{SESSIONS, R"("cooldown_sessions": 3)", 0, 2}}) {
    SCOPED_TRACE(c.fields);
    Restart();
    Offers({OfferJson("offer", std::string(R"("product_code": "new", )") + ANY_BOOT + ", " + c.fields)});
    ASSERT_EQ(ShowAndClose(), "offer");
    // The other counts move on: they do not end this cool-down.
    if (c.kind != TIMER) world().AdvanceDeviceTime(1000000);
    // Ten is more than either cool-down asks for, so if boots and sessions were mixed up the offer
    // would come back too early.
    if (c.kind != BOOTS) stats->boots += 10;
    if (c.kind != SESSIONS) stats->sessions += 10;
    // For the timer row this refers to the sessions but is not used; that row moves only the
    // clock.
    int& count = c.kind == BOOTS ? stats->boots : stats->sessions;
    world().AdvanceDeviceTime(c.seconds);
    if (c.kind != TIMER) count += c.counted;
    // One unit short, the offer must still be held back; the same question after the last unit
    // must give it.
    EXPECT_EQ(Valid(), "none");
    if (c.kind == TIMER) {
      world().AdvanceDeviceTime(1);
    } else {
      count += 1;
    }
    EXPECT_EQ(Valid(), "offer");
  }
}

TEST_F(SpecialOffersTest, AShowingRecordsItsFiveCountersUnderTheOfferAndFillsThePopup) {
  // Boots and sessions get different numbers, so recording one in place of the other would show.
  stats->boots = 4;
  stats->sessions = 9;
  Offers({OfferJson("upgrade", R"("product_code": "new", "old_product_code": "owned_c", "title": "Big deal",
                                   "subtitle": "Today only", "body": "A better car", "current_pricing_descriptor": "Now",
                                   "previous_pricing_descriptor": "Was", "locations": ["location_game_over"], )" +
                                   std::string(ANY_BOOT)),
          OfferJson("plain", R"("product_code": "new", "title": "Plain", )" + std::string(ANY_BOOT))});
  // Read just before the showing with no frame in between, so the recorded times can be compared
  // for equality.
  const int64_t now = ZQCore::Utils::TimeUtils::GetEpochTimeMills();
  ASSERT_TRUE(market->TryToShowSpecialOfferAtLocation("location_game_over", false));
  EXPECT_EQ(saveData->GetLong(Bucket::LAST_OFFER_TIME, 0), now);
  EXPECT_EQ(saveData->GetInt(Bucket::REPEAT_SHOWN_COUNT, 0, "upgrade"), 1);
  EXPECT_EQ(saveData->GetLong(Bucket::REPEAT_COOLDOWN_LAST_SHOWN_TIME, 0, "upgrade"), now);
  EXPECT_EQ(saveData->GetInt(Bucket::REPEAT_COOLDOWN_BOOTS_AT_LAST_SHOWN, 0, "upgrade"), 4);
  EXPECT_EQ(saveData->GetInt(Bucket::REPEAT_COOLDOWN_SESSIONS_AT_LAST_SHOWN, 0, "upgrade"), 9);
  // Both offers are valid at this location, but only the first is shown, and only that one is
  // counted.
  EXPECT_EQ(saveData->GetInt(Bucket::REPEAT_SHOWN_COUNT, 0, "plain"), 0);

  SpecialOfferPopup* popup = Shown();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->m_titleText->text(), "Big deal");
  EXPECT_EQ(popup->m_subtitleText->text(), "Today only");
  EXPECT_EQ(popup->m_bodyText->text(), "A better car");
  EXPECT_EQ(popup->m_offerText->text(), "0.99") << "the old product's display price";
  EXPECT_EQ(popup->m_offerDescriptorText->text(), "Was");
  // The descriptor, a space and the display price of the offered product: "Now" and "4.99".
  EXPECT_EQ(popup->m_cbaButtonText->text(), "Now 4.99");
  popup->Close(false);
  world().Frames(30);

  // "upgrade" is listed for game over only, so the home screen falls through to "plain", which
  // names no location and fits anywhere.
  ASSERT_TRUE(market->TryToShowSpecialOfferAtLocation("location_home_screen", false));
  // Looked up again, because the earlier pointer belongs to the popup just closed.
  popup = Shown();
  EXPECT_EQ(popup->m_titleText->text(), "Plain");
  EXPECT_FALSE(popup->m_offerText->gameObject()->activeSelf()) << "no old product: no old price";
  EXPECT_FALSE(popup->m_offerDescriptorText->gameObject()->activeSelf());
}

TEST_F(SpecialOffersTest, NothingIsShownOverAnOpenPopupOfflineOrWithoutATemplate) {
  Offers({OfferJson("offer", std::string(R"("product_code": "new", )") + ANY_BOOT)});
  // Another popup, not an offer, is enough to block a showing.
  ZQCore::Umbrella::Core().ShowPopUpInfo(nullptr, std::nullopt);
  EXPECT_FALSE(market->TryToShowSpecialOfferAtLocation("x", false));
  // The default of -1 tells a counter that was never written from one that holds 0.
  EXPECT_EQ(saveData->GetInt(Bucket::REPEAT_SHOWN_COUNT, -1, "offer"), -1) << "no counter touched";
  EXPECT_EQ(saveData->GetLong(Bucket::LAST_OFFER_TIME, -1), -1);
  // With true the offer comes up even over the open popup, so the refusal above was the popup's
  // doing.
  EXPECT_TRUE(market->TryToShowSpecialOfferAtLocation("x", true));
  Online(false);
  EXPECT_EQ(Valid("x"), "none");
  // Back online, so that the missing template is the only thing left to refuse the last showing.
  Online(true);
  marketDelegate.prefab.clear();
  EXPECT_FALSE(market->TryToShowSpecialOfferAtLocation("x", true));
}

TEST_F(SpecialOffersTest, TheCallToActionBuysOnlineAndClosesOnlyOnSuccess) {
  Offers({OfferJson("offer", std::string(R"("product_code": "new", )") + ANY_BOOT)});
  ASSERT_TRUE(market->TryToShowSpecialOfferAtLocation("x", false));
  SpecialOfferPopup* popup = Shown();
  // The grants made by Offers may already be in the journal, so the offline press is checked
  // against this count and not against zero.
  const size_t journalled = market->GetMutationHistoryManager()->GetUnsentMutations().size();

  Online(false);
  popup->OnCallToActionPressed();
  world().Frames(30);
  EXPECT_NE(Engine::Object::FindObjectOfType<ZQCore::PopUpInfo>(), nullptr) << "the information popup";
  EXPECT_EQ(market->GetMutationHistoryManager()->GetUnsentMutations().size(), journalled) << "nothing bought";
  EXPECT_NE(Shown(), nullptr);

  // The connection is back but no coins have been credited yet, and "new" costs 100.
  Online(true);
  popup->OnCallToActionPressed();
  world().Frames(30);
  EXPECT_NE(Shown(), nullptr) << "cannot afford: stays open";
  EXPECT_FALSE(market->HasPurchasedProduct(market->GetProductWithCode("new")));

  // Exactly the price, so the purchase has to go through with nothing to spare.
  Credit(100);
  popup->OnCallToActionPressed();
  world().Frames(30);
  EXPECT_EQ(Shown(), nullptr) << "bought: closed";
  EXPECT_TRUE(market->HasPurchasedProduct(market->GetProductWithCode("new")));
}

TEST_F(SpecialOffersTest, APictureIsAskedBelowTheHostAndAnOfferWaitsForIt) {
  ZQCore::WebResources::ContentDelivery::SetBaseAddress(BASE);
  // The reply comes after 3 frames, which leaves a gap to ask in while the picture is on its way;
  // the 5 frames below run past it.
  world().http().Script(std::string(BASE) + "offers/*", Engine::Http::FakeReply::Status(200, Png()).AfterFrames(3));
  Offers({OfferJson("pictured", std::string(R"("product_code": "new", "image_url": "offers/car.png", )") + ANY_BOOT),
          OfferJson("plain", std::string(R"("product_code": "new", )") + ANY_BOOT)});
  // One request for two offers: the plain one has no picture to ask for.
  ASSERT_EQ(world().http().sent().size(), 1u);
  EXPECT_EQ(world().http().sent()[0].request.url, "https://cdn.test/offers/car.png");
  EXPECT_EQ(Valid(), "plain") << "the picture is not in yet: the next offer";
  world().Frames(5);
  EXPECT_EQ(Valid(), "pictured");
  ASSERT_TRUE(market->TryToShowSpecialOfferAtLocation("x", false));
  EXPECT_NE(Shown()->m_mainImage->texture(), nullptr);
}

TEST_F(SpecialOffersTest, APictureRequestCancelledUnderItsKeyNeverArrives) {
  ZQCore::WebResources::ContentDelivery::SetBaseAddress(BASE);
  world().http().Script(std::string(BASE) + "*", Engine::Http::FakeReply::Status(200, Png()).AfterFrames(3));
  Offers({OfferJson("pictured", std::string(R"("image_url": "a.png", )") + ANY_BOOT)});
  // Sent while the reply is still 3 frames away; the 5 frames that follow would otherwise have
  // brought it in.
  ZQCore::Utils::WebImage::CancelRequest(SpecialOfferManager::CANCEL_KEY);
  world().Frames(5);
  EXPECT_EQ(offers().GetPicture("pictured"), nullptr);
}

TEST_F(SpecialOffersTest, APictureAddressThatIsNotAPlainRelativePathIsNeverAskedFor) {
  // Refused are a scheme or drive, a leading slash, a backslash, a "." or ".." segment, a query
  // and a fragment.
  for (const char* refused : {"https://evil.test/a.png", "//evil.test/a.png", "/a.png", "a\\b.png", "./a.png",
                              "a/../b.png", "..", "a/./b.png", "a.png?x=1", "a.png#top", "c:/a.png", "mailto:x"}) {
    EXPECT_FALSE(ZQCore::WebResources::ResourceFormat::IsRelativePath(refused)) << refused;
  }
  // It is whole segments that count: "a..b" passes although ".." alone does not. A colon passes
  // once it stands after a slash, where it can no longer be read as ending a scheme.
  for (const char* kept : {"offers/car.png", "a.png", "a/b:c.png", "a..b/c.png"}) {
    EXPECT_TRUE(ZQCore::WebResources::ResourceFormat::IsRelativePath(kept)) << kept;
  }
  // The host is set, so the address itself is the only reason for no request to go out.
  ZQCore::WebResources::ContentDelivery::SetBaseAddress(BASE);
  Offers({OfferJson("far", std::string(R"("image_url": "https://evil.test/a.png", )") + ANY_BOOT)});
  EXPECT_TRUE(world().http().sent().empty());
  EXPECT_EQ(Valid(), "none") << "its picture never loads";
}

TEST_F(SpecialOffersTest, WithoutAPictureHostNoPictureLoadsAndSuchAnOfferWaits) {
  // No base address is set in this test, so the relative path has nothing to be put below. The
  // offer keeps waiting and is not shown without its picture.
  Offers({OfferJson("pictured", std::string(R"("image_url": "offers/car.png", )") + ANY_BOOT)});
  world().Frames(5);
  EXPECT_TRUE(world().http().sent().empty());
  EXPECT_EQ(Valid(), "none");
}

TEST_F(SpecialOffersTest, TheStandInOffersTheCompactCarOnceAtGameOverFromTheSecondBoot) {
  ZQCore::WebResources::ContentDelivery::SetBaseAddress(BASE);
  world().http().Script(std::string(BASE) + "offers/car.png",
                        Engine::Http::FakeReply::Status(200, StandInFixture("cdn/offers/car.png")));
  Take("products").at(0).finished(Answer(StandInFixture("products.json")));
  // Gives the picture time to arrive, so the refusal at boot 0 is down to the boot count and not
  // to a missing picture.
  world().Frames(3);
  EXPECT_EQ(Valid(), "none") << "boot 0";
  // Boots count from 0, so 1 is the second boot. The home screen still gets nothing, which leaves
  // the location as the reason.
  stats->boots = 1;
  EXPECT_EQ(Valid("location_home_screen"), "none");
  const auto offer = offers().FindValidOffer("location_game_over");
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->productCode, "03_Compact_Yellow");
  // Shown and closed once, which uses the offer up for the check that follows.
  EXPECT_EQ(ShowAndClose(), offer->objectID);
  EXPECT_EQ(Valid(), "none") << "shown once";
}

}  // namespace
