// The start screen over the stand-in's catalogue: the customise button under automatic themes, a
// doubled mission reward counted up late, and the new-car popup before the carousel turns.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/audio/AudioInterface.h"
#include "core/audio/AudioManager.h"
#include "core/audio/AudioSoundList.h"
#include "core/services/IBaseBank.h"
#include "core/localisation/TextManager.h"
#include "core/umbrella/CoreAccess.h"
#include "economy/BaseBank.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"
#include "engine/Templates.h"
#include "frontend/CarSelectCell.h"
#include "frontend/CarSelectWidget.h"
#include "frontend/CoinWidget.h"
#include "frontend/MissionEvents.h"
#include "frontend/OwnershipFixture.h"
#include "frontend/StartScreen.h"
#include "frontend/SwervixProducts.h"
#include "frontend/SwervixScreenManager.h"

namespace {

using namespace OwnershipTest;

// The game's currencies for the back-end bank.
struct Currencies : ZQCore::Services::IBaseBank::IDelegate {
  // The one currency of these tests: mission rewards are paid in it and the balance assertions
  // read the same code.
  std::string GetGameRewardCurrencyID() override { return "coin"; }
  std::vector<std::string> GetGameCurrenciesNimba() override { return {"coin"}; }
};

// Fixture for the whole start screen. SetUp puts the text and audio services into the umbrella
// first, then answers the catalogue and wakes the themes, so a screen made by Screen() finds its
// cars and the equipped items from its first frame. Time moves only when a test steps or runs the
// world, which lets the tests look at the moments between a request and its effect.
class StartScreenTest : public OwnershipFixture {
 protected:
  void SetUp() override {
    OwnershipFixture::SetUp();
    text = std::make_unique<ZQLocalisation::Localisation::TextManager>();
    text->Initialise("en");
    ZQCore::Umbrella::InitialiseLocalisationUmbrella(text.get());
    // The carousel's car models wake their sounds.
    auto* audioInterface = Engine::GameObject::Create("Audio")->AddComponent<ZQAudio::AudioInterface>();
    // The list is hung on the interface before the manager is initialised with it, so the manager
    // starts with a list to use. The fixture owns both, and the list is declared first, so it
    // outlives the manager.
    audioInterface->m_audioSoundList = &sounds;
    audio = std::make_unique<ZQAudio::AudioManager>();
    audio->Initialise(audioInterface);
    ZQCore::Umbrella::InitialiseAudioUmbrella(audio.get());
    AnswerCatalogue();
    WakeThemes();
  }
  // The umbrella lets go of the bank before the bank is destroyed, so no pointer to a dead bank
  // stays in it. Only the reward test makes a bank, hence the null check. The base teardown comes
  // last because the services here were built on top of it.
  void EndProcess() override {
    if (bank) bank->Dispose();
    ZQCore::Umbrella::InitialiseGameCoreUmbrella(nullptr, nullptr, nullptr);
    bank.reset();
    audio.reset();
    OwnershipFixture::EndProcess();
  }
  // The screen from its template on the core canvas, past its first frame.
  StartScreen& Screen() {
    // The engine owns the new object; the reference returned by this method is good until the
    // screen is destroyed.
    Engine::GameObject* object = Engine::Templates::Instantiate(
        SwervixScreenManager::GetScreenName(SwervixScreenManager::Screen::START_SCREEN),
        ZQCore::Umbrella::Core().GetCanvas()->transform());
    world().Step();
    return *object->GetComponent<StartScreen>();
  }
  // Gives "none" when no car is selected, so a comparison fails with a readable text instead of
  // reading through null.
  static std::string Selected(const StartScreen& screen) {
    const auto car = screen.m_carSelectWidget->CurrentlySelectedCar();
    return car ? car->clientID : "none";
  }

  std::unique_ptr<ZQLocalisation::Localisation::TextManager> text;
  ZQAudio::AudioSoundList sounds;
  std::unique_ptr<ZQAudio::AudioManager> audio;
  Currencies currencies;
  std::unique_ptr<ZQGameCore::NimbaBank> bank;
};

TEST_F(StartScreenTest, TheCustomiseButtonIsHiddenWhenThemesAreEquippedAutomatically) {
  for (const bool automatic : {false, true}) {
    SCOPED_TRACE(automatic ? "automatic themes" : "themes chosen");
    // Set before the screen is made, so its first frame already sees the switch.
    Customise().autoEquipThemes = automatic;
    StartScreen& screen = Screen();
    EXPECT_EQ(screen.m_customiseButton->activeSelf(), !automatic);
    // The screen is destroyed and a frame run before the next pass makes its own, so the two
    // passes do not share a canvas.
    Engine::Object::Destroy(screen.gameObject());
    world().Step();
  }
}

TEST_F(StartScreenTest, AMissionRewardIsDoubledAndTheBalanceCountsUpOnlyLater) {
  bank = std::make_unique<ZQGameCore::NimbaBank>();
  bank->InitialiseBank(&currencies);
  ZQCore::Umbrella::InitialiseGameCoreUmbrella(nullptr, nullptr, bank.get());
  // Owning one of this item is what doubles the reward below.
  market->GetMutationHistoryManager()->DoInventoryTransaction(SwervixProducts::DOUBLE_COINS_INVENTORY_ITEM_CLIENT_ID, 1);
  StartScreen& screen = Screen();
  const CoinWidget* widget = screen.coinWidget();
  ASSERT_NE(widget, nullptr);
  const int before = market->GetBalanceForCurrency("coin");
  MissionEvents::SendMissionRewardedEventEvent(50);
  world().Step();
  // The reward of 50 is paid as 100, and the market has it one frame after the event, well before
  // the widget shows it.
  EXPECT_EQ(market->GetBalanceForCurrency("coin"), before + 100);
  // Taken after the reward has been paid, so a widget that changed at once would already be caught
  // out by the comparison with the later text only if it went on counting; the text is the
  // baseline for the wait.
  const std::string shown = widget->m_balanceText->text();
  // Stops a tenth of a second short of the delay; the 0.5 seconds that follow carry the clock past
  // it.
  world().RunFor(StartScreen::TIME_DELAY_FOR_MISSION_COINS - 0.1);
  EXPECT_EQ(widget->m_balanceText->text(), shown) << "the widget waits";
  world().RunFor(0.5);
  // Checks that the text has moved, not that the count has reached the final balance.
  EXPECT_NE(widget->m_balanceText->text(), shown) << "then counts up";
}

TEST_F(StartScreenTest, TheNewCarPopupComesFirstAndTheCarouselTurnsToTheCarOnceItCloses) {
  StartScreen& screen = Screen();
  const std::string equipped = Selected(screen);
  const auto car = market->GetProductWithClientID("07_Sports_Black");
  ASSERT_NE(car, nullptr);
  // Asks for the turn but must not start it: the popup for the same car has to appear first, by
  // the next frame.
  screen.AutoScrollToProduct(car);
  world().Step();
  auto* popup = Engine::Object::FindObjectOfType<NewCarUnlockPopUp>();
  ASSERT_NE(popup, nullptr);
  // Two seconds give a carousel that ignored the popup time to turn and fail the next check.
  world().RunFor(2);
  EXPECT_EQ(Selected(screen), equipped) << "nothing turns while the popup is up";
  popup->ClosePopUp();
  world().RunFor(3);
  EXPECT_EQ(Engine::Object::FindObjectOfType<NewCarUnlockPopUp>(), nullptr);
  EXPECT_EQ(Selected(screen), "07_Sports_Black");
}

}  // namespace
