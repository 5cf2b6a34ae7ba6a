#pragma once
// The widgets of the location-based cross-promotion. CrossPromotion is the player every widget
// carries: the current ad of its location as a cached video, or as a backup picture when no video
// is ready, looped the set number of times, the rotation moved on, the store link opened on a tap.
// The ambient widget plays continuously inside a screen; the interstitial popup plays one ad behind
// a delayed close button; the banner plays one ad and removes itself. Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ui/PopUpBase.h"
#include "core/utils/BaseBehaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace Engine {
class AudioSource;
class GameObject;
class RawImage;
class Text;
class Texture2D;
class VideoPlayer;
}  // namespace Engine
namespace ZQCore {
class LoadingSpinnerWidget;
}

namespace ZQCrossPromotion {

class CrossPromotionLocation;

class CrossPromotion : public ZQCore::Utils::BaseBehaviour {
 public:
  struct VisualDependency {
    Engine::Ref<Engine::GameObject> object;
    bool show = true;
  };

  static constexpr float FADE_TIME = 0.5f;
  static constexpr const char* AUDIO_SFX_CONFIRM = "AUDIO_SFX_CONFIRM";

  // Wired by the template; the container and the spinner may be absent.
  Engine::Ref<Engine::RawImage> m_image;
  Engine::Ref<Engine::GameObject> m_visualContainer;
  Engine::Ref<ZQCore::LoadingSpinnerWidget> m_loadingSpinner;

  void Initialize(CrossPromotionLocation* location, std::vector<VisualDependency> visualDependencies);
  void PlayAd(std::function<void()> videoPlayedCallback, std::function<void()> videoErrorCallback, bool continuedPlay);
  void Hide();
  void Show();
  // Opens the current ad's link when it is https, http or "market"; anything else is refused.
  void PressedAdd();
  void Mute(bool flag);
  bool HasVideosToShow() const;
  std::string GetCurrentAdAnalyticName() const;
  void TryCacheNextVideo();

  CrossPromotionLocation* location() const { return m_adLocation; }
  void SetLocation(CrossPromotionLocation* location) { m_adLocation = location; }
  Engine::VideoPlayer* videoPlayer() const;
  Engine::AudioSource* audioSource() const;
  int32_t currentLoopCounter() const { return m_currentLoopCounter; }
  bool imageLoading() const { return m_imageLoading; }
  const std::shared_ptr<Engine::Texture2D>& texture() const { return m_texture; }

  // The image's alpha at frame f of n with physics step dt.
  static float FadeAlpha(int64_t frame, int64_t frameCount, float fixedDeltaTime);

 protected:
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void PlayAdInternal(bool replay);
  void LoadBackupImage();
  void OnImageLoaded(std::shared_ptr<Engine::Texture2D> texture, bool isCached);
  void OnImageFailed(const std::string& error);
  void FinishLoop();
  Engine::Routine PlayVideo(std::string path);
  Engine::Routine StartStaticAd();
  Engine::Routine WaitTime(int64_t ms);
  void WhatComesNext();
  void Played();
  void Errored();
  void SpinnerShown(bool shown);
  void DestroyVideoPlayer();
  void OnAdStarted();
  void OnAdShown(const std::string& location);

  Engine::Ref<Engine::VideoPlayer> m_videoPlayer;
  Engine::Ref<Engine::AudioSource> m_audioSource;
  int32_t m_currentLoopCounter = 0;
  CrossPromotionLocation* m_adLocation = nullptr;
  bool m_continuedPlay = false;
  std::function<void()> m_videoPlayedCallback;
  std::function<void()> m_videoErrorCallback;
  std::shared_ptr<Engine::Texture2D> m_texture;
  bool m_imageLoading = false;
  bool m_spinnerShown = false;
  std::vector<VisualDependency> m_visualDependencies;
};

class CrossPromotionAmbient : public Engine::Component {
 public:
  void Init(CrossPromotionLocation* location, std::string analyticsLocation,
            std::vector<CrossPromotion::VisualDependency> dependencies);
  void PressedButton();

  CrossPromotion* crossPromotion() const { return m_crossPromotion.Get(); }
  const std::string& analyticsLocation() const { return m_analyticsLocation; }

  std::vector<CrossPromotion::VisualDependency> m_visualDependencies;

 protected:
  void OnEnable() override;
  void Start() override;

 private:
  void SetUp();

  Engine::Ref<CrossPromotion> m_crossPromotion;
  CrossPromotionLocation* m_crossPromoLocation = nullptr;
  std::string m_analyticsLocation;
  bool m_started = false;
  bool m_handedOver = false;
};

class CrossPromotionInterstitialPopup : public ZQCore::PopUpBase {
 public:
  Engine::Ref<Engine::Text> m_closeButtonTimerText;
  Engine::Ref<Engine::GameObject> m_closeButtonIconObject;
  Engine::Ref<Engine::GameObject> m_closeButtonTimerObject;

  void Init(CrossPromotionLocation* location, std::string analyticsLocation);
  void PressedAdd();
  void PressedX();

  float closeButtonTimer() const { return m_closeButtonTimer; }
  const std::string& analyticsLocation() const { return m_analyticsLocation; }
  CrossPromotion* crossPromotion() const { return m_crossPromotion.Get(); }

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ConfigureCloseButton();
  void CloseFromError();

  Engine::Ref<CrossPromotion> m_crossPromotion;
  CrossPromotionLocation* m_location = nullptr;
  std::string m_analyticsLocation;
  float m_closeButtonTimer = 0;
  std::string m_locationName;
};

class CrossPromotionBanner : public Engine::Component {
 public:
  static constexpr const char* PREFAB_NAME = "Prefabs/Widgets/CrossPromotionBanner";

  void Init(CrossPromotionLocation* location, std::function<void()> callback, std::function<void()> failCallback);
  void PressedButton();

 protected:
  void Start() override;

 private:
  void Played();
  void Failed();

  Engine::Ref<CrossPromotion> m_crossPromotion;
  std::function<void()> m_playedCallback;
  std::function<void()> m_failCallback;
};

// The library's templates.
namespace CrossPromotionTemplates {
inline constexpr const char* AMBIENT = "Prefabs/Widgets/CrossPromotionAmbient";
inline constexpr const char* INTERSTITIAL = "Prefabs/PopUps/CrossPromotionInterstitial";
inline constexpr const char* BANNER = CrossPromotionBanner::PREFAB_NAME;
void Register();
}  // namespace CrossPromotionTemplates

}  // namespace ZQCrossPromotion
