#pragma once
// The ownership fixture with what reward flows need: a bank that records credits, an ads manager
// whose reward videos the test answers itself, the English texts, the audio service and the SDK's popups.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/VideoResult.h"
#include "core/audio/AudioClipReference.h"
#include "core/audio/AudioInterface.h"
#include "core/audio/AudioManager.h"
#include "core/audio/AudioSoundList.h"
#include "core/localisation/TextManager.h"
#include "core/UmbrellaFakes.h"
#include "core/services/IBaseBank.h"
#include "core/ui/PopUpBase.h"
#include "core/ui/PopUpInfo.h"
#include "engine/Graphic.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Object.h"
#include "frontend/OwnershipFixture.h"

namespace RewardTest {

using CoreTest::RecordingBank;

// Records each one-shot.
class OneShotAudio : public ZQAudio::AudioManager {
 public:
  struct Shot {
    ClipRef clip;
    int channel;
    float volume;
  };
  void PlayOneShot(ClipRef clip, int channel, float volume, float /*pitch*/) override {
    shots.push_back({std::move(clip), channel, volume});
  }
  // How often the clip played, each on the effects channel at `volume`.
  int Count(const ClipRef& clip, float volume) const {
    int count = 0;
    for (const Shot& shot : shots) {
      if (shot.clip != clip) continue;
      EXPECT_EQ(shot.channel, CHANNEL_SFX);
      EXPECT_EQ(shot.volume, volume);
      ++count;
    }
    return count;
  }
  std::vector<Shot> shots;
};

class RewardFixture : public OwnershipTest::OwnershipFixture {
 protected:
  void SetUp() override {
    OwnershipFixture::SetUp();
    StartRewards();
  }
  void Restart() {
    OwnershipFixture::Restart();
    StartRewards();
  }
  void SaveAndRestart() {
    saveData->Save();
    Restart();
  }
  void StartRewards() {
    ZQCore::Umbrella::InitialiseGameCoreUmbrella(nullptr, nullptr, &bank);
    ads = Engine::GameObject::Create("Ads")->AddComponent<CoreTest::VideoAds>();
    ads->hold = true;  // each test ends its videos itself
    ZQCore::Umbrella::InitialiseAdsUmbrella(ads);
    text = std::make_unique<ZQLocalisation::Localisation::TextManager>();
    text->Initialise("en");
    ZQCore::Umbrella::InitialiseLocalisationUmbrella(text.get());
    auto* audioInterface = Engine::GameObject::Create("Audio")->AddComponent<ZQAudio::AudioInterface>();
    for (auto* clip : {&sounds.AUDIO_SFX_NOT_NOW, &sounds.AUDIO_XP_AUDIO_BACK, &sounds.BUTTON_POSITIVE})
      *clip = std::make_shared<ZQAudio::AudioClipReference>();
    audioInterface->m_audioSoundList = &sounds;
    audio = std::make_unique<OneShotAudio>();
    audio->Initialise(audioInterface);
    ZQCore::Umbrella::InitialiseAudioUmbrella(audio.get());
  }
  void EndProcess() override {
    audio.reset();
    OwnershipFixture::EndProcess();
  }

  template <class T>
  static T* Open() {
    T* found = Engine::Object::FindObjectOfType<T>();
    return found && !found->closing() ? found : nullptr;
  }
  // The information popup's body, or "" without one open.
  static std::string InfoShown() {
    auto* info = Open<ZQCore::PopUpInfo>();
    return info && info->m_bodyText ? info->m_bodyText->text() : "";
  }

  RecordingBank bank;
  CoreTest::VideoAds* ads = nullptr;
  std::unique_ptr<ZQLocalisation::Localisation::TextManager> text;
  ZQAudio::AudioSoundList sounds;
  std::unique_ptr<OneShotAudio> audio;
};

}  // namespace RewardTest
