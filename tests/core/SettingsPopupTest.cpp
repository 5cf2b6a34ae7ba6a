// The SDK's settings popup from its template: which toggles show, how presses flip their owners'
// switches with their slides and sounds, the privacy caption, the support e-mail and closing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/PopupFixture.h"
#include "core/UmbrellaFakes.h"
#include "core/haptics/HapticsBase.h"
#include "core/haptics/HapticsManager.h"
#include "core/localisation/TextManager.h"
#include "core/ui/DefaultTemplates.h"
#include "core/ui/PopUpInfo.h"
#include "core/ui/PopUpSettings.h"
#include "core/umbrella/AudioAccess.h"
#include "core/umbrella/HapticsAccess.h"
#include "engine/Application.h"
#include "engine/Graphic.h"
#include "settings/CoreSettingsRecords.h"
#include "settings/GameSettings.h"

namespace CoreTest {
namespace {

using ZQCore::Umbrella;
using ZQUserInterface::PopUpSettings;
using ZQUserInterface::SettingsButton;

// Stands in for the device's vibration layer: the support answer is fixed at construction and
// triggers do nothing, so the real HapticsManager can run above it.
class Layer : public ZQHaptics::Haptics::HapticsBase {
 public:
  explicit Layer(bool supported) : supported_(supported) {}
  bool IsSupported() override { return supported_; }
  void Trigger(int) override {}

 private:
  bool supported_;
};

class SettingsPopupTest : public PopupFixture {
 protected:
  // The base set-up goes first, as coreUIInterface is written to straight after it. Everything the
  // popup reaches through the umbrella is registered here except haptics, which depends on the
  // test and is added by Show or by the test itself.
  void SetUp() override {
    PopupFixture::SetUp();
    // Needed by the offline e-mail case, which puts the information popup on screen.
    coreUIInterface->m_infoPopUpTemplate = ZQCore::DefaultTemplates::INFO_POPUP;
    WithAudio();
    Umbrella::InitialiseAnalyticsUmbrella(&fakeAnalytics);
    Umbrella::InitialiseGDPRUmbrella(&gdpr);
    Umbrella::InitialiseGameSettingsUmbrella(&remote);
    // The space and the plus are there for the e-mail test, where they must come out as %20 and
    // %2B.
    server.auth.authPlayerId = "player 42+";
    Umbrella::InitialiseServerUmbrella(&server, nullptr, nullptr);
    text.Initialise("en");
    Umbrella::InitialiseLocalisationUmbrella(&text);
    // Both sound switches begin as allowed. A test that wants one off must change it before Show,
    // because the popup reads the document when it starts.
    remote.document = std::make_shared<ZQGameSettings::GameSettings::GameSettings>();
    remote.document->audioSettings->enableSFX = true;
    remote.document->audioSettings->enableMusic = true;
    // In this world, whatever the game registers at the path.
    PopUpSettings::RegisterTemplate();
  }

  // Shows the popup over a haptics manager that is supported or not, and runs its start.
  PopUpSettings* Show(bool vibration = true) {
    // The haptics manager is initialised and registered before the popup is shown, since the
    // popup's start decides from it whether the vibration group is visible.
    haptics = Engine::GameObject::Create("Haptics")->AddComponent<ZQHaptics::Haptics::HapticsManager>();
    haptics->Initialise(std::make_unique<Layer>(vibration));
    Umbrella::InitialiseHapticsUmbrella(haptics);
    PopUpSettings* popup = ZQCore::PopUpBase::ShowPopup<PopUpSettings>(PopUpSettings::TEMPLATE_PATH, nullptr);
    world.Step();
    return popup;
  }

  // "+" and "-" for each positive and negative press sound on the effects channel, forced, no delay.
  std::string Sounds() {
    // Sounds reads every entry in audio.played but does not clear the list, so a test clears it
    // before the presses it wants to look at. Two presses, off and then on, give "-+".
    std::string out;
    for (const auto& played : audio.played) {
      EXPECT_EQ(played.channel, 2);
      EXPECT_EQ(played.delay, 0u);
      EXPECT_TRUE(played.force);
      EXPECT_FALSE(played.looping);
      EXPECT_FALSE(played.hasCallback);
      EXPECT_EQ(played.pitch, 1.0f);
      // A clip that is neither button sound becomes "?", which makes the comparison in the caller
      // fail and shows at which position it was played.
      out += played.clip == sounds.ButtonPositive ? "+" : played.clip == sounds.ButtonNegative ? "-" : "?";
    }
    return out;
  }

  FakeAnalytics fakeAnalytics;
  FakeGDPR gdpr;
  FakeGameSettings remote;
  FakeServer server;
  ZQLocalisation::Localisation::TextManager text;
  // Null until Show or a test creates the component; the world's object owns it, not the fixture.
  ZQHaptics::Haptics::HapticsManager* haptics = nullptr;
};

TEST_F(SettingsPopupTest, StartShowsTheTogglesTheSettingsAndTheDeviceAllow) {
  // Changed before Show, so that the popup's start already sees music as disallowed.
  remote.document->audioSettings->enableMusic = false;
  PopUpSettings* popup = Show(false);
  ASSERT_TRUE(popup);
  EXPECT_FALSE(popup->m_musicToggle.Get()->gameObject()->activeSelf()) << "music switched off remotely";
  EXPECT_TRUE(popup->m_soundToggle.Get()->gameObject()->activeInHierarchy());
  EXPECT_EQ(popup->m_soundToggle.Get()->GetCurrentAnim(), "On");
  EXPECT_FALSE(popup->m_hapticToggleGroup.Get()->activeSelf()) << "no vibration support";
  EXPECT_EQ(popup->m_privacyPolicyButton.Get()->gameObject()->GetComponentInChildren<Engine::Text>()->text(),
            "privacy");
  // Nothing has been pressed yet, so this one positive sound comes from opening the popup.
  EXPECT_EQ(Sounds(), "+");

  popup->OnSoundTogglePressed();
  EXPECT_FALSE(Umbrella::Audio().SFXEnabled()) << "the effects toggle still works";
}

TEST_F(SettingsPopupTest, EachTogglePressedTwiceSlidesBackToItsFirstValue) {
  PopUpSettings* popup = Show(true);
  ASSERT_TRUE(popup->m_hapticToggle.Get()->gameObject()->activeInHierarchy());
  EXPECT_EQ(popup->m_hapticToggle.Get()->GetCurrentAnim(), "On");
  // One row for each toggle: the handler to press, the animator that must slide, and a reader that
  // asks the owner of the switch through the umbrella, so the check does not rely on what the
  // popup shows.
  struct Toggle {
    const char* name;
    void (PopUpSettings::*press)();
    ZQCore::UIAnimator* animator;
    std::function<bool()> on;
  };
  const std::vector<Toggle> toggles = {
      {"sound", &PopUpSettings::OnSoundTogglePressed, popup->m_soundToggle.Get(),
       [] { return Umbrella::Audio().SFXEnabled(); }},
      {"music", &PopUpSettings::OnMusicTogglePressed, popup->m_musicToggle.Get(),
       [] { return Umbrella::Audio().MusicEnabled(); }},
      {"vibration", &PopUpSettings::OnHapticTogglePressed, popup->m_hapticToggle.Get(),
       [] { return Umbrella::Haptics().GetEnabled(); }},
  };
  for (const Toggle& toggle : toggles) {
    SCOPED_TRACE(toggle.name);
    // Drops the opening sound on the first pass and the previous toggle's sounds on later ones.
    audio.played.clear();
    (popup->*toggle.press)();
    world.Frames(2);  // the controller enters the state, then the UI animator tracks it
    EXPECT_FALSE(toggle.on());
    EXPECT_EQ(toggle.animator->GetCurrentAnim(), "SlideOff");
    // Gives the slide to off half a second before the second press.
    world.RunFor(0.5);
    (popup->*toggle.press)();
    world.Frames(2);  // the controller enters the state, then the UI animator tracks it
    EXPECT_TRUE(toggle.on());
    EXPECT_EQ(toggle.animator->GetCurrentAnim(), "SlideOn");
    // Switching off plays the negative sound and switching on the positive one, once each.
    EXPECT_EQ(Sounds(), "-+");
  }
}

TEST_F(SettingsPopupTest, TheSupportEmailNeedsTheNetworkAndWritesSpacesAsPercentTwenty) {
  PopUpSettings* popup = Show();
  audio.played.clear();
  // The offline press comes first, so that the single opened address further down can only stem
  // from the press made with a network.
  Engine::Application::SetInternetReachability(Engine::NetworkReachability::NotReachable);
  popup->OnEmailPressed();
  EXPECT_TRUE(Engine::Application::openedUrls().empty());
  ASSERT_FALSE(shown.empty());
  // The cast gives null for another popup class, so this checks the kind of popup and not just
  // that one appeared.
  EXPECT_TRUE(dynamic_cast<ZQCore::PopUpInfo*>(shown.back())) << "the information popup tells the player";
  EXPECT_EQ(Sounds(), "-");

  audio.played.clear();
  Engine::Application::SetInternetReachability(Engine::NetworkReachability::ReachableViaCarrierDataNetwork);
  popup->OnEmailPressed();
  ASSERT_EQ(Engine::Application::openedUrls().size(), 1u);
  // Besides spaces as %20, line breaks are written as %0A, the colon as %3A and the plus in the
  // player identifier as %2B.
  EXPECT_EQ(Engine::Application::openedUrls()[0],
            "mailto:support@example.com?subject=Swervix%20support"
            "&body=Please%20describe%20your%20problem%20here.%0A%0APlayer%20ID%3A%20player%2042%2B");
  EXPECT_EQ(Sounds(), "+");
  // The plus must be escaped too, since a bare plus can be read as a space in a query.
  EXPECT_EQ(PopUpSettings::MyEscapeURL("a b+c"), "a%20b%2Bc");
}

TEST_F(SettingsPopupTest, CloseAndPrivacyButtonsAndTheSettingsButton) {
  Engine::GameObject* opener = Engine::GameObject::Create("SettingsButton");
  auto* button = opener->AddComponent<Engine::Button>();
  opener->AddComponent<SettingsButton>();
  // Show is not used here, because the popup has to come from the button's click. The haptics
  // manager it would have registered is therefore set up by hand, before the click.
  haptics = Engine::GameObject::Create("Haptics")->AddComponent<ZQHaptics::Haptics::HapticsManager>();
  haptics->Initialise(std::make_unique<Layer>(true));
  Umbrella::InitialiseHapticsUmbrella(haptics);
  ASSERT_TRUE(button->Click());
  world.Step();
  ASSERT_EQ(shown.size(), 1u);
  // The cast proves that the click opened the settings popup and no other kind.
  auto* popup = dynamic_cast<PopUpSettings*>(shown[0]);
  ASSERT_TRUE(popup);

  popup->OnPrivacyPolicyPressed();
  EXPECT_EQ(gdpr.Last(), "OnPrivacyButtonClicked()");

  audio.played.clear();
  popup->OnClosePressed();
  EXPECT_EQ(Sounds(), "--") << "the close sound, then one more negative press";
  // The popup is counted as closed only after time has run, which leaves room for its closing
  // animation.
  world.RunFor(1);
  EXPECT_EQ(closed.size(), 1u);
}

}  // namespace
}  // namespace CoreTest
