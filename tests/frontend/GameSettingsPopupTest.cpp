// The game's settings popup from its template: the switches and their animations after the switch
// has changed, the support e-mail's address, what the buttons do offline, and that the SDK's settings
// button opens this popup once the game has registered it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/PopupFixture.h"
#include "core/UmbrellaFakes.h"
#include "core/haptics/HapticsBase.h"
#include "core/haptics/HapticsManager.h"
#include "core/localisation/TextManager.h"
#include "core/ui/PopUpSettings.h"
#include "core/umbrella/AudioAccess.h"
#include "core/umbrella/HapticsAccess.h"
#include "engine/Application.h"
#include "engine/Button.h"
#include "engine/Graphic.h"
#include "engine/Templates.h"
#include "frontend/PopUpSettings.h"

namespace {

using ZQCore::Umbrella;

// Haptics layer with a fixed answer about support and no effect in Trigger, so the real manager
// can be switched on and off without a device.
class Layer : public ZQHaptics::Haptics::HapticsBase {
 public:
  explicit Layer(bool supported) : supported_(supported) {}
  bool IsSupported() override { return supported_; }
  void Trigger(int) override {}

 private:
  bool supported_;
};

// Records each one-shot with whether effects were on when it was asked for.
class OneShotAudio : public CoreTest::RecordingAudioManager {
 public:
  struct Shot {
    ClipRef clip;
    int channel;
    float volume;
    float pitch;
    bool effectsOn;
  };
  // SFXEnabled() is read during the call itself, so the stored flag shows which came first, the
  // flip of the switch or the request for the sound.
  void PlayOneShot(ClipRef clip, int channel, float volume, float pitch) override {
    shots.push_back({std::move(clip), channel, volume, pitch, SFXEnabled()});
  }
  std::vector<Shot> shots;
};

// An empty type of its own, so that NoConnectionShown can recognise this popup among the shown
// ones by dynamic_cast.
class NoConnectionStandIn : public ZQCore::PopUpBase {};

class GameSettingsPopupTest : public CoreTest::PopupFixture {
 protected:
  void SetUp() override {
    PopupFixture::SetUp();
    audioInterface = Engine::GameObject::Create("Audio")->AddComponent<ZQAudio::AudioInterface>();
    // The two clips must be separate objects: Shots() tells confirm from not-now by comparing the
    // recorded clip with these references.
    sounds.AUDIO_SFX_CONFIRM = std::make_shared<ZQAudio::AudioClipReference>();
    sounds.AUDIO_SFX_NOT_NOW = std::make_shared<ZQAudio::AudioClipReference>();
    audioInterface->m_audioSoundList = &sounds;
    oneShots.Initialise(audioInterface);
    Umbrella::InitialiseAudioUmbrella(&oneShots);
    WithAnalytics();
    Umbrella::InitialiseCrossPromotionUmbrella(nullptr, &crossPromotion);
    Umbrella::InitialiseGDPRUmbrella(&gdpr);
    // The space and the plus are deliberate. Both have to be escaped in the e-mail body, where
    // this ID ends up as "player%2042%2B".
    server.auth.authPlayerId = "player 42+";
    Umbrella::InitialiseServerUmbrella(&server, nullptr, nullptr);
    text.Initialise("en");
    Umbrella::InitialiseLocalisationUmbrella(&text);
    // The SDK's popup sits at the path first, as in the game.
    ZQUserInterface::PopUpSettings::RegisterTemplate();
    // Registered second at the path the SDK's popup already holds, so this registration has to
    // win. The last test relies on it when it casts the opened popup to the game's class.
    PopUpSettings::RegisterTemplate();
    Engine::Templates::Register<NoConnectionStandIn>(PopUpSettings::NO_CONNECTION_PATH, [] {
      Engine::GameObject* root = Engine::GameObject::Create("PopUpNoConnection");
      root->AddComponent<NoConnectionStandIn>();
      return root;
    });
  }

  // The manager is created once and handed to the umbrella once. Later calls only give it a new
  // layer, which lets one test show the popup with and without haptic support.
  void WithHaptics(bool supported) {
    if (!haptics) {
      haptics = Engine::GameObject::Create("Haptics")->AddComponent<ZQHaptics::Haptics::HapticsManager>();
      Umbrella::InitialiseHapticsUmbrella(haptics);
    }
    haptics->Initialise(std::make_unique<Layer>(supported));
  }

  // Haptics are set up before the popup is shown, because the popup decides from them whether its
  // haptic group is visible.
  PopUpSettings* Show(bool haptic = true) {
    WithHaptics(haptic);
    auto* popup = ZQCore::PopUpBase::ShowPopup<PopUpSettings>(PopUpSettings::TEMPLATE_PATH, nullptr);
    world.Frames(2);  // start, then the animators track their first state
    return popup;
  }

  // "c" for each confirm, "n" for each not-now one-shot, at volume 1, effects channel, pitch 1.
  std::string Shots() {
    std::string out;
    for (const auto& shot : oneShots.shots) {
      EXPECT_EQ(shot.channel, 2);
      EXPECT_EQ(shot.volume, 1.0f);
      EXPECT_EQ(shot.pitch, 1.0f);
      // A clip that is neither of the two becomes "?", so an unexpected sound breaks the
      // comparison in the test instead of being dropped.
      out += shot.clip == sounds.AUDIO_SFX_CONFIRM ? "c" : shot.clip == sounds.AUDIO_SFX_NOT_NOW ? "n" : "?";
    }
    return out;
  }

  int NoConnectionShown() const {
    int count = 0;
    for (auto* popup : shown) count += dynamic_cast<NoConnectionStandIn*>(popup) != nullptr;
    return count;
  }

  // The umbrella receives the addresses of these objects, so they are fixture members and not
  // locals of SetUp.
  OneShotAudio oneShots;
  CoreTest::FakeGDPR gdpr;
  CoreTest::FakeCrossPromotionDisplay crossPromotion;
  CoreTest::FakeServer server;
  ZQLocalisation::Localisation::TextManager text;
  // Null until the first WithHaptics call, which uses that to decide whether the manager still has
  // to be created.
  ZQHaptics::Haptics::HapticsManager* haptics = nullptr;
};

TEST_F(GameSettingsPopupTest, StartShowsTheSwitchesThePrivacyTextAndTheHapticGroupOnlyWhenSupported) {
  for (bool supported : {true, false}) {
    SCOPED_TRACE(supported);
    PopUpSettings* popup = Show(supported);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->m_soundToggle.Get()->GetCurrentAnim(), "On");
    EXPECT_EQ(popup->m_hapticToggleGroup.Get()->activeSelf(), supported);
    // Without support the group is inactive and its animator is expected to report no animation at
    // all, not an "Off" state.
    EXPECT_EQ(popup->m_hapticToggle.Get()->GetCurrentAnim(), supported ? "On" : "");
    EXPECT_EQ(popup->m_privacyPolicyButton.Get()->GetComponentInChildren<Engine::Text>()->text(), "privacy");
    // rfind with position 0 is a prefix test: the call must start with these words, while the
    // arguments after the container are left open.
    EXPECT_EQ(crossPromotion.Last().rfind("TryShowCrossPromotionAmbient(container)", 0), 0u) << "the ambient slot";
    // The popup is removed and the world stepped so that the second pass starts without the first
    // pass's popup.
    Engine::Object::Destroy(popup->gameObject());
    world.Step();
  }
}

TEST_F(GameSettingsPopupTest, TheSoundSwitchFlipsEffectsOnlyAndAnimatesAfterTheChange) {
  PopUpSettings* popup = Show();
  // Music is compared with its own earlier value, so the test holds whether music starts on or
  // off.
  const bool music = Umbrella::Audio().MusicEnabled();
  ASSERT_TRUE(Umbrella::Audio().SFXEnabled());

  popup->OnSoundTogglePressed();
  world.Frames(2);
  EXPECT_FALSE(Umbrella::Audio().SFXEnabled());
  EXPECT_EQ(popup->m_soundToggle.Get()->GetCurrentAnim(), "OnToOff");
  // Time passes between the presses, so the second one does not arrive two frames into the first
  // transition.
  world.RunFor(0.5);
  popup->OnSoundTogglePressed();
  world.Frames(2);
  EXPECT_TRUE(Umbrella::Audio().SFXEnabled());
  EXPECT_EQ(popup->m_soundToggle.Get()->GetCurrentAnim(), "OffToOn");

  EXPECT_EQ(Shots(), "cc");
  ASSERT_EQ(oneShots.shots.size(), 2u);
  // The first press turns effects off and the second turns them on, which gives false, then true.
  // Asking for the sound before flipping the switch would record true, then false.
  EXPECT_FALSE(oneShots.shots[0].effectsOn) << "the confirm sound is asked for after the switch";
  EXPECT_TRUE(oneShots.shots[1].effectsOn);
  EXPECT_EQ(Umbrella::Audio().MusicEnabled(), music);
}

TEST_F(GameSettingsPopupTest, TheHapticSwitchFlipsVibration) {
  PopUpSettings* popup = Show(true);
  ASSERT_TRUE(Umbrella::Haptics().GetEnabled());
  popup->OnHapticTogglePressed();
  world.Frames(2);
  EXPECT_FALSE(Umbrella::Haptics().GetEnabled());
  EXPECT_EQ(popup->m_hapticToggle.Get()->GetCurrentAnim(), "OnToOff");
  world.RunFor(0.5);
  popup->OnHapticTogglePressed();
  world.Frames(2);
  EXPECT_TRUE(Umbrella::Haptics().GetEnabled());
  EXPECT_EQ(popup->m_hapticToggle.Get()->GetCurrentAnim(), "OffToOn");
  // Both presses ask for the confirm sound, the one that turns vibration off included.
  EXPECT_EQ(Shots(), "cc");
}

TEST_F(GameSettingsPopupTest, TheEmailCarriesTheEscapedSubjectAndTheBodyWithThePlayerId) {
  // A space must become %20 and not the "+" of form encoding, and a real plus must become %2B so
  // that the two stay distinguishable.
  EXPECT_EQ(PopUpSettings::MyEscapeURL("a b+c"), "a%20b%2Bc");
  PopUpSettings* popup = Show();
  popup->OnEmailPressed();
  ASSERT_EQ(Engine::Application::openedUrls().size(), 1u);
  // The recipient goes in unescaped and the subject through MyEscapeURL. The body is written out
  // in escaped form, so it is checked independently of that function: %0A%0A is the blank line
  // before the player ID and %3A the colon.
  EXPECT_EQ(Engine::Application::openedUrls()[0],
            "mailto:" + text.Get("SettingsScreen.EmailRecipient") +
                "?subject=" + PopUpSettings::MyEscapeURL(text.Get("SettingsScreen.EmailSubject")) +
                "&body=Please%20describe%20your%20problem%20here.%0A%0APlayer%20ID%3A%20player%2042%2B");
  EXPECT_EQ(Shots(), "c");
  EXPECT_EQ(NoConnectionShown(), 0);
}

TEST_F(GameSettingsPopupTest, OfflineTheLinkButtonsShowTheNoConnectionPopupAndOpenNothing) {
  PopUpSettings* popup = Show();
  // Both pages are configured here because a button without a page opens nothing even online. Only
  // then does the empty URL list show the effect of being offline.
  popup->m_twitterURL = "https://microblog.example/maker";
  popup->m_facebookURL = "https://social.example/maker";
  Engine::Application::SetInternetReachability(Engine::NetworkReachability::NotReachable);
  popup->OnEmailPressed();
  popup->OnTwitterPressed();
  popup->OnFacebookPressed();
  EXPECT_TRUE(Engine::Application::openedUrls().empty());
  // One popup for each of the three presses, and the confirm sound is still asked for each time.
  EXPECT_EQ(NoConnectionShown(), 3);
  EXPECT_EQ(Shots(), "ccc");
}

TEST_F(GameSettingsPopupTest, OnlineTheSocialButtonsOpenTheirConfiguredPagesAndNoneOpensNothing) {
  PopUpSettings* popup = Show();
  popup->OnTwitterPressed();
  popup->OnFacebookPressed();
  EXPECT_TRUE(Engine::Application::openedUrls().empty()) << "no page configured";
  EXPECT_EQ(Shots(), "cc");
  // Only one of the two pages is set, so the single opened URL must come from the button that was
  // pressed.
  popup->m_facebookURL = "https://social.example/maker";
  popup->OnFacebookPressed();
  ASSERT_EQ(Engine::Application::openedUrls().size(), 1u);
  EXPECT_EQ(Engine::Application::openedUrls()[0], "https://social.example/maker");
  // This covers the first two presses as well: a missing page does not count as a missing
  // connection.
  EXPECT_EQ(NoConnectionShown(), 0);
}

TEST_F(GameSettingsPopupTest, TheSettingsButtonOpensThisPopupAndItsCloseAndPrivacyButtonsWork) {
  // Show() is not used, since the popup has to come from the button, so haptics must be set up by
  // hand.
  WithHaptics(true);
  Engine::GameObject* opener = Engine::GameObject::Create("SettingsButton");
  auto* button = opener->AddComponent<Engine::Button>();
  opener->AddComponent<ZQUserInterface::SettingsButton>();
  ASSERT_TRUE(button->Click());
  world.Step();
  ASSERT_EQ(shown.size(), 1u);
  auto* popup = dynamic_cast<PopUpSettings*>(shown[0]);
  ASSERT_NE(popup, nullptr) << "the game's popup, not the SDK's";

  popup->OnPrivacyPolicyPressed();
  EXPECT_EQ(gdpr.Last(), "OnPrivacyButtonClicked()");
  popup->OnClosePressed();
  // A single "n" for both presses: closing asks for the not-now sound, and the privacy button adds
  // no one-shot.
  EXPECT_EQ(Shots(), "n");
  // Closing takes time, so the world runs on before the closed list is checked.
  world.RunFor(1);
  ASSERT_EQ(closed.size(), 1u);
  EXPECT_EQ(closed[0], popup);
}

}  // namespace
