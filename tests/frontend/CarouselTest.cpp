// The start screen's car carousel and its call-to-action bar over the stand-in's catalogue: the
// cells and their order, the unlock buttons by a car's requirements, buying with coins, unlocking with
// videos, the dark cell of the next car, scaling, snapping and the automatic scroll, and the race car.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/audio/AudioInterface.h"
#include "core/audio/AudioManager.h"
#include "core/audio/AudioSoundList.h"
#include "core/localisation/TextManager.h"
#include "core/savedata/Buckets.h"
#include "core/umbrella/CoreAccess.h"
#include "core/ui/PopUpInfo.h"
#include "engine/Application.h"
#include "engine/Canvas.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"
#include "engine/Rendering.h"
#include "engine/ScrollRect.h"
#include "engine/Time.h"
#include "frontend/CTAButtons.h"
#include "frontend/CarSelectCell.h"
#include "frontend/CarSelectWidget.h"
#include "frontend/OwnershipFixture.h"
#include "frontend/PopUpNeedMoreCoins.h"
#include "frontend/ScrollViewHelpers.h"
#include "frontend/StartScreenTemplates.h"
#include "gameplay/CameraController.h"
#include "gameplay/GameBuckets.h"
#include "server/EconomyRecords.h"

namespace {

using namespace OwnershipTest;
using ButtonDef = CTAButtons::ButtonDef;
using CellState = CarSelectCell::CellState;
using ZQServer::Requests::Product;

class CarouselTest : public OwnershipFixture {
 protected:
  // The catalogue answered, the defaults granted, and the carousel filled on its first frame.
  CarSelectWidget& Carousel() {
    text = std::make_unique<ZQLocalisation::Localisation::TextManager>();
    text->Initialise("en");
    ZQCore::Umbrella::InitialiseLocalisationUmbrella(text.get());
    // The car models wake their sounds.
    auto* audioInterface = Engine::GameObject::Create("Audio")->AddComponent<ZQAudio::AudioInterface>();
    audioInterface->m_audioSoundList = &sounds;
    audio = std::make_unique<ZQAudio::AudioManager>();
    audio->Initialise(audioInterface);
    ZQCore::Umbrella::InitialiseAudioUmbrella(audio.get());
    AnswerCatalogue();
    WakeThemes();
    StartScreenTemplates::Register();
    auto* parent = Engine::GameObject::Create("Screen");
    parent->transform()->SetParent(ZQCore::Umbrella::Core().GetCanvas()->transform(), false);
    auto* rect = parent->AddComponent<Engine::RectTransform>();
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    widget = StartScreenTemplates::BuildCarousel(parent, nullptr);
    world().Step();
    return *widget;
  }
  CTAButtons& Bar() { return *widget->m_ctaButtons.Get(); }
  std::vector<std::string> CellNames() const {
    std::vector<std::string> names;
    for (CarSelectCell* cell : widget->cells()) {
      const auto& data = cell->GetData();
      names.push_back(data ? data->itemAccessor->clientID : "next car");
    }
    return names;
  }
  CarSelectCell* Cell(const std::string& clientID) const {
    for (CarSelectCell* cell : widget->cells()) {
      if (cell->GetData() && cell->GetData()->itemAccessor->clientID == clientID) return cell;
    }
    return nullptr;
  }
  void Select(CarSelectCell* cell) { Bar().OnSelectionChanged(cell->GetData()); }
  // "video 3 videos", "coins", "hidden": what each unlock button shows.
  static std::string Shows(StartScreenPurchaseButtons* button) {
    if (!button->gameObject()->activeSelf()) return "hidden";
    const bool video = button->m_videoIcon->gameObject()->activeSelf();
    return (video ? "video " : "coins ") + button->m_costText->text();
  }
  std::string Buttons() { return Shows(Bar().m_leftButton.Get()) + " | " + Shows(Bar().m_rightButton.Get()); }
  bool PlayShown() { return Bar().m_playButton->activeSelf(); }
  bool NoticeShown() { return Bar().m_unlockCarInXLevels->activeSelf(); }

  void EndProcess() override {
    audio.reset();
    OwnershipFixture::EndProcess();
  }

  CarSelectWidget* widget = nullptr;
  std::unique_ptr<ZQLocalisation::Localisation::TextManager> text;
  ZQAudio::AudioSoundList sounds;
  std::unique_ptr<ZQAudio::AudioManager> audio;
};

TEST(CTAButtons, TheUnlockKindsComeVideoFirstThenCoinsEachOnce) {
  struct Case {
    int videos, cost;
    ButtonDef left, right;
  };
  const Case cases[] = {{3, 500, ButtonDef::VIDEO, ButtonDef::COINS},
                        {0, 500, ButtonDef::COINS, ButtonDef::HIDDEN},
                        {3, 0, ButtonDef::VIDEO, ButtonDef::HIDDEN},
                        {0, 0, ButtonDef::HIDDEN, ButtonDef::HIDDEN}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.videos) + " videos, cost " + std::to_string(c.cost));
    Product product;
    product.extraData = std::make_shared<Product::ExtraData>();
    product.extraData->rewardVideoRequirement = c.videos;
    if (c.cost > 0) {
      auto cost = std::make_shared<Product::Cost>();
      cost->value = c.cost;
      product.costs.emplace().push_back(cost);
    }
    ButtonDef exclude = ButtonDef::NUM;
    EXPECT_EQ(CTAButtons::GetUnlockType(product, exclude), c.left);
    EXPECT_EQ(CTAButtons::GetUnlockType(product, exclude), c.right);
  }
}

TEST_F(CarouselTest, TheCarsFillInCatalogueOrderCentredOnTheEquippedOne) {
  CarSelectWidget& carousel = Carousel();
  EXPECT_EQ(CellNames(), (std::vector<std::string>{"09_Muscle_Red", "03_Compact_Yellow", "05_Pickup_Green",
                                                   "07_Sports_Black"}));
  EXPECT_EQ(carousel.maxCells(), 4);
  EXPECT_FLOAT_EQ(carousel.scrollCenterOffset(), 1.0f / 8);
  ASSERT_EQ(carousel.selectedCell(), Cell("09_Muscle_Red"));
  EXPECT_EQ(Cell("09_Muscle_Red")->GetCellState(), CellState::EQUIPPED);
  EXPECT_EQ(Cell("03_Compact_Yellow")->GetCellState(), CellState::LOCKED);
  EXPECT_FLOAT_EQ(carousel.m_scrollRect->horizontalNormalizedPosition(), 1.0f / 8);
  EXPECT_TRUE(PlayShown());
  EXPECT_EQ(Buttons(), "hidden | hidden");
  EXPECT_TRUE(carousel.m_unlockedBackground->activeSelf());
  EXPECT_FALSE(carousel.m_lockedBackground->activeSelf());
}

TEST_F(CarouselTest, EachCellTintsItsOwnMaterialsBySelection) {
  CarSelectWidget& carousel = Carousel();
  auto colour = [](CarSelectCell* cell) {
    return cell->GetModel()->GetComponentInChildren<Engine::MeshRenderer>()->sharedMaterial()->color();
  };
  const CarSelectCell* selected = carousel.selectedCell();
  for (CarSelectCell* cell : carousel.cells()) {
    SCOPED_TRACE(cell->GetData()->itemAccessor->clientID);
    EXPECT_EQ(colour(cell), cell == selected ? cell->m_selectedModelColour : cell->m_notSelectedModelColour);
  }
  // A template's material is not the cell's: a fresh model keeps its paint.
  Engine::GameObject* fresh = Engine::Templates::Instantiate(Cell("03_Compact_Yellow")->GetData()->itemAccessor->carGO);
  EXPECT_NE(fresh->GetComponentInChildren<Engine::MeshRenderer>()->sharedMaterial()->color(),
            Cell("03_Compact_Yellow")->m_notSelectedModelColour);
}

TEST_F(CarouselTest, ACoinCarNeedsMoreCoinsUntilAffordableThenIsBoughtAndPlayable) {
  Carousel();
  CarSelectCell* compact = Cell("03_Compact_Yellow");
  Select(compact);
  EXPECT_FALSE(PlayShown());
  EXPECT_EQ(Shows(Bar().m_leftButton.Get()).rfind("coins", 0), 0u);
  EXPECT_EQ(Shows(Bar().m_rightButton.Get()), "hidden");

  Bar().m_leftButton->OnButtonPressed();
  auto* popup = Engine::Object::FindObjectOfType<PopUpNeedMoreCoins>();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->m_productCost, 100);
  EXPECT_FALSE(Owns("03_Compact_Yellow"));
  popup->Close();
  world().Frames(30);

  Credit(100);
  Bar().m_leftButton->OnButtonPressed();
  world().Frames(2);
  EXPECT_TRUE(Owns("03_Compact_Yellow"));
  EXPECT_EQ(market->GetBalanceForCurrency("coin"), 0);
  EXPECT_EQ(saveData->GetString(BucketThemeManager::LAST_INV_ITEM_UNLOCKED_CLIENT_ID, ""), "03_Compact_Yellow");
  EXPECT_TRUE(PlayShown());
  EXPECT_EQ(Buttons(), "hidden | hidden");
  EXPECT_EQ(compact->GetCellState(), CellState::UNLOCKED);
}

TEST_F(CarouselTest, AVideoCarCountsDownItsVideosAndTheLastOneGrantsIt) {
  Carousel();
  Select(Cell("05_Pickup_Green"));
  for (int watched = 1; watched <= 3; ++watched) {
    SCOPED_TRACE(watched);
    EXPECT_EQ(Buttons(), "video Watch " + std::to_string(4 - watched) + " videos | hidden");
    EXPECT_FALSE(Owns("05_Pickup_Green"));
    Bar().WatchVideoForCarCallback(ZQAds::Ads::VideoResult::Finished);
    EXPECT_EQ(saveData->GetInt(ZQCore::SaveData::BucketProducts::VIDEO_REWARD_KEY, 0, "05_Pickup_Green"), watched);
  }
  EXPECT_TRUE(Owns("05_Pickup_Green"));
  EXPECT_TRUE(PlayShown());
  EXPECT_EQ(Buttons(), "hidden | hidden");
  EXPECT_EQ(Cell("05_Pickup_Green")->GetCellState(), CellState::UNLOCKED);
}

TEST_F(CarouselTest, AFailedSkippedOrOfflineVideoGrantsNothing) {
  Carousel();
  Select(Cell("05_Pickup_Green"));
  for (auto result : {ZQAds::Ads::VideoResult::Failed, ZQAds::Ads::VideoResult::FailedNoInternet,
                      ZQAds::Ads::VideoResult::Skipped}) {
    Bar().WatchVideoForCarCallback(result);
  }
  Engine::Application::SetInternetReachability(Engine::NetworkReachability::NotReachable);
  Bar().m_leftButton->OnButtonPressed();
  EXPECT_EQ(saveData->GetInt(ZQCore::SaveData::BucketProducts::VIDEO_REWARD_KEY, 0, "05_Pickup_Green"), 0);
  EXPECT_FALSE(Owns("05_Pickup_Green"));
  EXPECT_GE(ZQCore::PopUpBase::NumPopupsActive(), 3) << "no ad, no internet twice";
}

TEST_F(CarouselTest, WithCarsUnlockedByProgressTheLastCellIsTheDarkNextCar) {
  Customise().carsUnlockedByProgress = true;
  CarSelectWidget& carousel = Carousel();
  EXPECT_EQ(CellNames(), (std::vector<std::string>{"09_Muscle_Red", "03_Compact_Yellow", "05_Pickup_Green",
                                                   "next car"}));
  auto* next = dynamic_cast<CarSelectCellComingSoon*>(carousel.cells().back());
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->m_render.front()->sharedMaterial()->color(), (Engine::Color{0, 0, 0, 1}));
  Select(next);
  EXPECT_FALSE(PlayShown());
  EXPECT_EQ(Buttons(), "hidden | hidden");
  EXPECT_TRUE(NoticeShown());
  Select(Cell("09_Muscle_Red"));
  EXPECT_FALSE(NoticeShown());
}

TEST_F(CarouselTest, WithTheDefaultScalesTheCentredCellIsOneAndFarCellsOneAndAHalf) {
  CarSelectWidget& carousel = Carousel();
  carousel.m_scrollConfig = CarSelectWidget::ScrollConfig();
  const float centre = carousel.transform()->position().x;
  const std::vector<CarSelectCell*> cells = carousel.cells();
  const float distances[] = {0, 1, 2, 5};
  const float scales[] = {1.0f, 1.25f, 1.5f, 1.5f};
  for (size_t i = 0; i < cells.size(); ++i) {
    Engine::Vector3 p = cells[i]->transform()->position();
    p.x = centre + distances[i];
    cells[i]->transform()->SetPosition(p);
  }
  carousel.ScaleCenter();
  for (size_t i = 0; i < cells.size(); ++i) {
    SCOPED_TRACE(distances[i]);
    EXPECT_NEAR(cells[i]->transform()->localScale().x, scales[i], 1e-4f);
  }
}

TEST_F(CarouselTest, AFastFlingCoastsAndTheSnapStartsOnceItSlowsUnlessAFingerIsDown) {
  CarSelectWidget& carousel = Carousel();
  UI::ScrollViewHelpers& helper = *carousel.m_scrollViewHelper.Get();
  carousel.m_scrollRect->Fling({-900, 0});
  world().Step();
  EXPECT_GT(std::fabs(carousel.m_scrollRect->velocity().x), CarSelectWidget::VELOCITY_TO_PIN);
  EXPECT_FALSE(helper.scrolling());
  world().RunUntil([&] { return helper.scrolling(); }, 600);
  EXPECT_TRUE(helper.scrolling());
  EXPECT_LT(std::fabs(carousel.m_scrollRect->velocity().x), CarSelectWidget::VELOCITY_TO_PIN);

  carousel.MouseDown();
  EXPECT_FALSE(helper.scrolling());
  carousel.m_scrollRect->Fling({-300, 0});
  world().Frames(5);
  EXPECT_FALSE(helper.scrolling()) << "no snap under the finger";
  carousel.MouseUp();
  EXPECT_TRUE(carousel.allowSnap());
}

TEST_F(CarouselTest, TheAutomaticScrollWaitsHalfASecondThenTurnsToTheCarAndShowsIt) {
  CarSelectWidget& carousel = Carousel();
  const auto pickup = market->GetProductWithClientID("05_Pickup_Green");
  ASSERT_NE(pickup, nullptr);
  carousel.AutoScrollToProduct(pickup);
  // Half a second is 32 frames: the 31st leaves it waiting, the 32nd turns.
  world().Frames(31);
  EXPECT_FALSE(carousel.m_scrollViewHelper->scrolling());
  world().Frames(1);
  EXPECT_TRUE(carousel.m_scrollViewHelper->scrolling());
  EXPECT_EQ(carousel.selectedCell(), Cell("05_Pickup_Green"));
  EXPECT_FALSE(carousel.m_autoScrollFinishedAnimations->activeSelf());
  world().RunFor(1.1);
  EXPECT_TRUE(carousel.m_autoScrollFinishedAnimations->activeSelf());
  ASSERT_TRUE(Bar().data());
  EXPECT_EQ(Bar().data()->itemAccessor->clientID, "05_Pickup_Green");
  EXPECT_NEAR(carousel.m_scrollRect->horizontalNormalizedPosition(), 2.0f / 4 + 1.0f / 8, 1e-4f);
}

// On a phone-wide view the carousel's place for a car is where that car stands in the centre, so the
// selection the turn's end takes from the positions is the car it turned to.
TEST_F(CarouselTest, OnAViewWiderThanACellEachCarTurnedToEndsInTheCentre) {
  CarSelectWidget& carousel = Carousel();
  auto* screen = carousel.transform()->parent()->gameObject()->GetComponent<Engine::RectTransform>();
  screen->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  screen->SetSizeDelta({1080, 1920});
  world().Step();
  for (const std::string& car : CellNames()) {
    SCOPED_TRACE(car);
    carousel.AutoScrollToProduct(market->GetProductWithClientID(car));
    world().RunFor(2);
    ASSERT_NE(carousel.selectedCell(), nullptr);
    EXPECT_EQ(carousel.selectedCell(), Cell(car));
    ASSERT_TRUE(Bar().data());
    EXPECT_EQ(Bar().data()->itemAccessor->clientID, car);
  }
}

TEST_F(CarouselTest, TheRaceCarStandsWhereTheSelectedModelIsSeenFromTheCamera) {
  CarSelectWidget& carousel = Carousel();
  auto* camera = Engine::GameObject::Create("Camera")->AddComponent<CameraController>();
  camera->transform()->SetPosition({3, 40, -20});
  Engine::GameObject* model = carousel.selectedCell()->GetModel();
  const Engine::Vector3 p = model->transform()->position();
  const float k = model->transform()->lossyScale().x;
  ASSERT_GT(k, 0);
  Engine::GameObject* raceCar = carousel.CreateGameCar();
  ASSERT_NE(raceCar, nullptr);
  const Engine::Vector3 c{3, 40, -20};
  const Engine::Vector3 expected = c + (p - c) / k;
  EXPECT_NEAR(raceCar->transform()->position().x, expected.x, 1e-3f);
  EXPECT_NEAR(raceCar->transform()->position().y, expected.y, 1e-3f);
  EXPECT_NEAR(raceCar->transform()->position().z, expected.z, 1e-3f);
  EXPECT_EQ(raceCar->transform()->localScale(), (Engine::Vector3{1, 1, 1}));
  EXPECT_EQ(raceCar->transform()->parent(), nullptr);
}

TEST_F(CarouselTest, WithoutASelectedCellOrWithAFlatModelNoRaceCarIsMade) {
  CarSelectWidget& carousel = Carousel();
  carousel.selectedCell()->GetModel()->transform()->SetLocalScale({0, 1, 1});
  EXPECT_EQ(carousel.CreateGameCar(), nullptr);
  world().ExpectLog(Engine::Log::Level::Warning, "no race car");
}

}  // namespace
