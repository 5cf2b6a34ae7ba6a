/*
 * Runs ad playback as a chain of engine routines. PlayAd checks that the network and the location
 * allow a show, then PlayAdInternal picks a video, a picture or a timed gap and starts the
 * matching routine. That routine reports through Played or Errored and, in continued play, comes
 * back to PlayAdInternal by way of WhatComesNext. The picture loads beside the video, and its
 * texture and loading flag are what a late video falls back on. The three widgets drive the player
 * found on their own object and need their location before their Start begins play.
 */
#include "xpromo/CrossPromotionWidgets.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "ads/AdEvents.h"
#include "core/audio/AudioManager.h"
#include "core/audio/AudioSoundList.h"
#include "core/ui/LoadingSpinnerWidget.h"
#include "core/umbrella/AudioAccess.h"
#include "core/umbrella/CrossPromotionAccess.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Graphic.h"
#include "engine/Log.h"
#include "engine/Texture.h"
#include "engine/Time.h"
#include "engine/VideoPlayer.h"
#include "settings/GameSettings.h"
#include "xpromo/CrossPromotionLocation.h"
#include "xpromo/CrossPromotionManager.h"

namespace ZQCrossPromotion {
namespace {

using ZQAds::Ads::AdEvents;

void PlayButtonSound() {
  if (!ZQCore::Umbrella::IsRegistered(ZQCore::Umbrella::Entry::Audio)) return;
  ZQAudio::AudioSoundList* sounds = ZQCore::Umbrella::Audio().AudioSoundList();
  if (!sounds) return;
  ZQCore::Umbrella::Audio().PlaySFX(sounds->ButtonPositive, 0, true, false, {}, ZQAudio::AudioManager::CHANNEL_SFX, 1.0f);
}

bool Reachable() { return Engine::Application::internetReachability() != Engine::NetworkReachability::NotReachable; }

// The link comes from the back end: only web and store addresses are opened.
bool IsOpenableLink(const std::string& url) {
  const size_t colon = url.find(':');
  if (colon == std::string::npos) return false;
  std::string scheme = url.substr(0, colon);
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  return scheme == "https" || scheme == "http" || scheme == "market";
}

// Rounds up, so the countdown does not show 0 while time is left: 4.2 gives "5" and 0.3 gives "1".
std::string SecondsText(float seconds) { return std::to_string(static_cast<int>(std::ceil(seconds))); }

}  // namespace

// ---- CrossPromotion ----

void CrossPromotion::Awake() {
  AdEvents::AdStartedShow.Add(this, &CrossPromotion::OnAdStarted);
  AdEvents::AdShown.Add(this, &CrossPromotion::OnAdShown);
}

// A routine stopped here ends without Played or Errored. The ambient widget starts a new play from
// its own OnEnable.
void CrossPromotion::OnDisable() { StopAllRoutines(); }

void CrossPromotion::OnDestroy() {
  AdEvents::AdStartedShow.Remove(this, &CrossPromotion::OnAdStarted);
  AdEvents::AdShown.Remove(this, &CrossPromotion::OnAdShown);
  // Gives back a spinner request that is still open, as a play cut short never reaches the call
  // that would.
  SpinnerShown(false);
  BaseBehaviour::OnDestroy();
}

void CrossPromotion::Initialize(CrossPromotionLocation* location, std::vector<VisualDependency> visualDependencies) {
  m_adLocation = location;
  m_visualDependencies = std::move(visualDependencies);
  Engine::Application::SetRunInBackground(true);
}

Engine::VideoPlayer* CrossPromotion::videoPlayer() const { return m_videoPlayer.Get(); }
Engine::AudioSource* CrossPromotion::audioSource() const { return m_audioSource.Get(); }

void CrossPromotion::PlayAd(std::function<void()> videoPlayedCallback, std::function<void()> videoErrorCallback,
                            bool continuedPlay) {
  if (Reachable() && m_adLocation && m_adLocation->CanShow()) {
    m_videoPlayedCallback = std::move(videoPlayedCallback);
    m_videoErrorCallback = std::move(videoErrorCallback);
    m_continuedPlay = continuedPlay;
    PlayAdInternal(false);
    return;
  }
  // Without a container there is no part to switch off, so the whole widget object goes. The
  // callbacks below are the arguments themselves, since the members are filled only when a play
  // starts.
  if (m_visualContainer.Get()) {
    Hide();
  } else {
    Engine::Object::Destroy(gameObject());
  }
  if (videoPlayedCallback) videoPlayedCallback();
  if (videoErrorCallback) videoErrorCallback();
}

void CrossPromotion::PlayAdInternal(bool replay) {
  if (!m_adLocation || !m_adLocation->IsIndexInLimits()) {
    Hide();
    return;
  }
  // Must come before the checks below, which all ask the location about its current ad.
  m_adLocation->UpdateAd();
  if (m_adLocation->IsEmptyAd()) {
    Hide();
    StartRoutine(WaitTime(m_adLocation->GetTimer()));
    m_adLocation->CacheNext();
  } else {
    // A replay is another loop of the same ad: the picture already in m_texture is kept, and the
    // visuals stay up instead of blinking off between loops.
    if (!replay) {
      Hide();
      LoadBackupImage();
      m_adLocation->CacheNext();
    }
    if (std::optional<std::string> path = m_adLocation->GetVideoPath()) {
      StartRoutine(PlayVideo(std::move(*path)));
    } else {
      StartRoutine(StartStaticAd());
    }
  }
  // Comes last because it may move the index on, and the timer, picture and video path above must
  // be those of the ad being started.
  FinishLoop();
}

// Counted as a play starts, so the rotation moves on as the last loop of an ad begins.
void CrossPromotion::FinishLoop() {
  // With a loop count of 2, the first two starts raise the counter to 1 and 2, and the third moves
  // the index on and resets it to 0. A negative count never moves on.
  const int32_t loopCount = m_adLocation->GetLoopCount();
  if (loopCount < 0 || m_currentLoopCounter < loopCount) {
    ++m_currentLoopCounter;
  } else {
    m_adLocation->BumpIndex();
    m_currentLoopCounter = 0;
  }
}

void CrossPromotion::LoadBackupImage() {
  // Dropped first, so that the picture of the previous ad cannot stand in for this one while the
  // new request runs or if there is no picture.
  m_texture = nullptr;
  const std::optional<std::string> image = m_adLocation->GetImage();
  if (!image) {
    m_imageLoading = false;
    return;
  }
  SpinnerShown(true);
  m_imageLoading = true;
  ImageRequest(*image, ZQCore::Utils::WebImage::SuccessCallback(this, &CrossPromotion::OnImageLoaded),
               ZQCore::Utils::WebImage::FailedCallback(this, &CrossPromotion::OnImageFailed), {},
               std::to_string(instanceId().index) + "_" + std::to_string(instanceId().generation),
               static_cast<float>(CrossPromotionManager::MaxWaitTime()));
}

void CrossPromotion::OnImageLoaded(std::shared_ptr<Engine::Texture2D> texture, bool /*isCached*/) {
  m_texture = std::move(texture);
  m_imageLoading = false;
}

void CrossPromotion::OnImageFailed(const std::string& /*error*/) {
  // Clearing the flag ends the wait in StartStaticAd, which then finds no texture and reports the
  // error.
  m_texture = nullptr;
  m_imageLoading = false;
}

Engine::Routine CrossPromotion::PlayVideo(std::string path) {
  Engine::VideoPlayer* player = m_videoPlayer.Get();
  if (!player) {
    player = gameObject()->AddComponent<Engine::VideoPlayer>();
    player->SetPlayOnAwake(false);
    player->SetTargetTexture(std::make_shared<Engine::RenderTexture>(512, 512));
    // The sound route is chosen once, when the player component is made. A muted location gets no
    // audio source, so Mute has nothing to act on there.
    if (m_adLocation->Muted()) {
      player->SetAudioOutputMode(Engine::VideoAudioOutputMode::None);
    } else {
      Engine::AudioSource* source = gameObject()->AddComponent<Engine::AudioSource>();
      m_audioSource = source;
      player->SetAudioOutputMode(Engine::VideoAudioOutputMode::AudioSource);
      player->EnableAudioTrack(0, true);
      player->SetTargetAudioSource(0, source);
    }
    m_videoPlayer = player;
  }
  player->SetUrl(path);
  player->Prepare();
  if (!m_imageLoading && !m_texture) SpinnerShown(true);

  double waited = 0;
  // The component can be destroyed while the routine is suspended, so the reference is read again
  // after each wait instead of keeping the raw pointer.
  while (m_videoPlayer.Get() && !m_videoPlayer.Get()->isPrepared()) {
    co_await Engine::NextFrame();
    waited += Engine::Time::deltaTime();
    // The limit is in seconds. With a limit of 3, the first frame that takes the total past 3
    // stops the video and hands over to the picture, which may itself still be loading.
    if (waited > static_cast<double>(CrossPromotionManager::MaxWaitTime())) {
      if (Engine::VideoPlayer* late = m_videoPlayer.Get()) late->Stop();
      StartRoutine(StartStaticAd());
      co_return;
    }
  }
  player = m_videoPlayer.Get();
  if (!player) co_return;

  Show();
  if (Engine::RawImage* image = m_image.Get()) {
    // Continued play starts fully transparent, and the loop below raises the alpha frame by frame;
    // a single play is opaque from the start.
    image->SetColor({1, 1, 1, m_continuedPlay ? 0.0f : 1.0f});
    image->SetTexture(player->texture());
  }
  SpinnerShown(false);
  player->Play();

  while (m_videoPlayer.Get() && m_videoPlayer.Get()->isPlaying()) {
    if (m_continuedPlay) {
      if (Engine::RawImage* image = m_image.Get()) {
        const Engine::VideoPlayer* playing = m_videoPlayer.Get();
        image->SetColor({1, 1, 1,
                         FadeAlpha(playing->frame(), static_cast<int64_t>(playing->frameCount()), Engine::Time::fixedDeltaTime())});
      }
    }
    co_await Engine::NextFrame();
  }
  if (Engine::AudioSource* source = m_audioSource.Get()) Engine::Object::Destroy(source);
  m_audioSource = {};
  Played();
  WhatComesNext();
}

// Fades in and out by the distance to the nearer end of the clip, over half a second's worth of
// physics steps. With a step of 0.02 the ramp is 25 frames, so in a clip of 100 frames both frame
// 10 and frame 90 give 10 / 25 = 0.4, and frame 50 gives 1. A step of zero or less makes the ramp
// zero frames long, so there is no fade.
float CrossPromotion::FadeAlpha(int64_t frame, int64_t frameCount, float fixedDeltaTime) {
  const double m = static_cast<double>(std::min(frame, frameCount - frame));
  const double w = fixedDeltaTime > 0 ? 0.5 / fixedDeltaTime : 0;
  if (w <= m) return 1.0f;
  return static_cast<float>(std::clamp(m / w, 0.0, 1.0));
}

Engine::Routine CrossPromotion::StartStaticAd() {
  while (m_imageLoading) co_await Engine::NextFrame();
  SpinnerShown(false);
  // Without a picture there is nothing left to fall back on. The routine ends with the error
  // callback and does not go on to WhatComesNext.
  if (!m_texture) {
    Hide();
    Errored();
    co_return;
  }
  Show();
  if (Engine::RawImage* image = m_image.Get()) {
    image->SetTexture(m_texture);
    image->SetColor({1, 1, 1, 1});
  }
  int64_t ms = m_adLocation ? m_adLocation->GetTimer() : 0;
  // An ad without its own display time uses the one from the game settings. Both are in
  // milliseconds, so 5000 becomes a wait of 5 seconds; with no settings the wait is 0.
  if (ms <= 0) {
    const auto settings = ZQCore::Umbrella::GameSettings().GetGameSettings();
    ms = settings && settings->crossPromotionSettings ? settings->crossPromotionSettings->ambientImageBackupDisplayTime : 0;
  }
  co_await Engine::WaitSeconds(static_cast<double>(ms) / 1000.0);
  Played();
  WhatComesNext();
}

Engine::Routine CrossPromotion::WaitTime(int64_t ms) {
  co_await Engine::WaitSeconds(static_cast<double>(ms) / 1000.0);
  Played();
  WhatComesNext();
}

void CrossPromotion::WhatComesNext() {
  // A single play stops here and leaves its last picture up until the owning widget closes or
  // destroys itself.
  if (!m_continuedPlay) return;
  DestroyVideoPlayer();
  // FinishLoop has already counted the play that just ended: a counter of 0 means the index moved
  // on, so the next play loads everything anew.
  PlayAdInternal(m_currentLoopCounter != 0);
}

void CrossPromotion::Played() {
  if (m_videoPlayedCallback) m_videoPlayedCallback();
}

void CrossPromotion::Errored() {
  if (m_videoErrorCallback) m_videoErrorCallback();
}

void CrossPromotion::SpinnerShown(bool shown) {
  // Lets through only real changes, so requests to the spinner stay paired however often a play
  // path asks for the same state.
  if (shown == m_spinnerShown) return;
  m_spinnerShown = shown;
  ZQCore::LoadingSpinnerWidget* spinner = m_loadingSpinner.Get();
  if (!spinner) return;
  if (shown) {
    spinner->AddRequest();
  } else {
    spinner->RemoveRequest();
  }
}

void CrossPromotion::DestroyVideoPlayer() {
  if (Engine::VideoPlayer* player = m_videoPlayer.Get()) Engine::Object::DestroyImmediate(player);
  // With the reference empty, the next PlayVideo builds a new player and so chooses the sound
  // route again for the ad it is about to show.
  m_videoPlayer = {};
  if (Engine::AudioSource* source = m_audioSource.Get()) Engine::Object::DestroyImmediate(source);
  m_audioSource = {};
}

void CrossPromotion::Hide() {
  if (Engine::GameObject* container = m_visualContainer.Get()) container->SetActive(false);
  // A dependency's flag is its state while an ad is up: an object with show set to false is
  // switched on here and off again in Show, which suits content the ad replaces.
  for (const VisualDependency& dependency : m_visualDependencies)
    if (Engine::GameObject* object = dependency.object.Get()) object->SetActive(!dependency.show);
}

void CrossPromotion::Show() {
  if (Engine::GameObject* container = m_visualContainer.Get()) container->SetActive(true);
  for (const VisualDependency& dependency : m_visualDependencies)
    if (Engine::GameObject* object = dependency.object.Get()) object->SetActive(dependency.show);
}

void CrossPromotion::PressedAdd() {
  PlayButtonSound();
  if (!m_adLocation) return;
  const std::string url = m_adLocation->GetActionUrl();
  if (!IsOpenableLink(url)) {
    Engine::Log::Warning("CrossPromotion: not opened, only https, http and market links are: " + url);
    return;
  }
  Engine::Application::OpenURL(url);
}

void CrossPromotion::Mute(bool flag) {
  // Reaches only a source that exists now; one made later by PlayVideo starts without this flag.
  if (Engine::AudioSource* source = m_audioSource.Get()) source->SetMute(flag);
}

void CrossPromotion::OnAdStarted() { Mute(true); }

void CrossPromotion::OnAdShown(const std::string& /*location*/) { Mute(false); }

bool CrossPromotion::HasVideosToShow() const { return m_adLocation && m_adLocation->CanShow(); }

std::string CrossPromotion::GetCurrentAdAnalyticName() const {
  return m_adLocation && m_adLocation->GetAd() ? m_adLocation->GetAd()->name : "";
}

void CrossPromotion::TryCacheNextVideo() {
  if (m_adLocation) m_adLocation->CacheNext();
}

// ---- CrossPromotionAmbient ----

void CrossPromotionAmbient::Init(CrossPromotionLocation* location, std::string analyticsLocation,
                                 std::vector<CrossPromotion::VisualDependency> dependencies) {
  m_crossPromoLocation = location;
  m_analyticsLocation = std::move(analyticsLocation);
  m_visualDependencies = std::move(dependencies);
}

void CrossPromotionAmbient::OnEnable() {
  if (ZQCore::Umbrella::IsRegistered(ZQCore::Umbrella::Entry::CrossPromotion))
    ZQCore::Umbrella::CrossPromotion().TryShowCrossPromotionAmbient(this);
  // On the first enable this is skipped and Start does the set-up; later enables begin a new play
  // here, since OnDisable stopped the old one.
  if (m_started) SetUp();
}

void CrossPromotionAmbient::Start() {
  SetUp();
  m_started = true;
}

void CrossPromotionAmbient::SetUp() {
  if (!m_crossPromotion.Get()) m_crossPromotion = gameObject()->GetComponent<CrossPromotion>();
  CrossPromotion* player = m_crossPromotion.Get();
  if (!player) return;
  // Hidden before the checks, so a widget that fails one of them stays out of sight.
  player->Hide();
  if (!Reachable()) return;
  CrossPromotionLocation* location = m_crossPromoLocation;
  if (!location || !location->CanShow() || !location->CanShow_BootsBetween() || !location->CanShow_TimeBefore()) return;
  // The location and the dependencies are handed to the player once, at the first set-up that
  // passes the checks; later ones only start a play.
  if (!m_handedOver) {
    m_handedOver = true;
    player->Initialize(location, m_visualDependencies);
  }
  player->PlayAd({}, {}, true);
}

void CrossPromotionAmbient::PressedButton() {
  if (CrossPromotion* player = m_crossPromotion.Get()) player->PressedAdd();
}

// ---- CrossPromotionInterstitialPopup ----

void CrossPromotionInterstitialPopup::Init(CrossPromotionLocation* location, std::string analyticsLocation) {
  m_analyticsLocation = std::move(analyticsLocation);
  m_location = location;
  m_crossPromotion = gameObject()->GetComponent<CrossPromotion>();
  if (CrossPromotion* player = m_crossPromotion.Get()) player->SetLocation(location);
  ConfigureCloseButton();
  m_locationName = location ? location->Name() : "";
}

void CrossPromotionInterstitialPopup::ConfigureCloseButton() {
  m_closeButtonTimer = m_location ? m_location->GetDelayBeforeClose() : 0;
  Engine::GameObject* icon = m_closeButtonIconObject.Get();
  Engine::GameObject* timer = m_closeButtonTimerObject.Get();
  // Without a delay the icon is there at once. Leaving the timer object inactive also makes Update
  // return early.
  if (m_closeButtonTimer <= 0) {
    if (icon) icon->SetActive(true);
    if (timer) timer->SetActive(false);
    return;
  }
  if (icon) icon->SetActive(false);
  if (timer) timer->SetActive(true);
  if (Engine::Text* text = m_closeButtonTimerText.Get()) text->SetText(SecondsText(m_closeButtonTimer));
}

void CrossPromotionInterstitialPopup::Start() {
  CrossPromotion* player = m_crossPromotion.Get();
  if (!player || !m_location || !m_location->CanShow()) {
    Close(false);
    return;
  }
  // The callback holds a reference, not a raw pointer, because it can run after the popup is gone.
  const Engine::Ref<CrossPromotionInterstitialPopup> self = this;
  player->PlayAd({}, [self] { if (auto* popup = self.Get()) popup->Close(false); }, false);
}

void CrossPromotionInterstitialPopup::Update() {
  Engine::GameObject* timer = m_closeButtonTimerObject.Get();
  if (!timer || !timer->activeSelf()) return;
  // Uses unscaled time, so the countdown does not depend on the game's time scale.
  m_closeButtonTimer -= Engine::Time::unscaledDeltaTime();
  if (m_closeButtonTimer <= 0) {
    timer->SetActive(false);
    if (Engine::GameObject* icon = m_closeButtonIconObject.Get()) icon->SetActive(true);
  } else if (Engine::Text* text = m_closeButtonTimerText.Get()) {
    text->SetText(SecondsText(m_closeButtonTimer));
  }
}

void CrossPromotionInterstitialPopup::PressedAdd() {
  if (CrossPromotion* player = m_crossPromotion.Get()) player->PressedAdd();
  Close(false);
}

void CrossPromotionInterstitialPopup::PressedX() {
  PlayButtonSound();
  Close(false);
}

void CrossPromotionInterstitialPopup::OnDestroy() {
  PopUpBase::OnDestroy();
  // Uses the name copied in Init, so the location itself is not needed at this point.
  AdEvents::SendCrossPromotionAdShownEvent(m_locationName);
  AdEvents::SendAdShownEvent(m_locationName);
}

// ---- CrossPromotionBanner ----

void CrossPromotionBanner::Init(CrossPromotionLocation* location, std::function<void()> callback,
                                std::function<void()> failCallback) {
  m_playedCallback = std::move(callback);
  m_failCallback = std::move(failCallback);
  m_crossPromotion = gameObject()->GetComponent<CrossPromotion>();
  if (CrossPromotion* player = m_crossPromotion.Get()) player->SetLocation(location);
}

void CrossPromotionBanner::Start() {
  CrossPromotion* player = m_crossPromotion.Get();
  if (!player) return;
  const Engine::Ref<CrossPromotionBanner> self = this;
  player->PlayAd([self] { if (auto* banner = self.Get()) banner->Played(); },
                 [self] { if (auto* banner = self.Get()) banner->Failed(); }, false);
}

void CrossPromotionBanner::Played() {
  // PlayAd may call the played and the error callback one after the other. Emptying this one first
  // makes the later Failed return at once, and the exchange below keeps the played callback from
  // running twice.
  m_failCallback = nullptr;
  if (auto callback = std::exchange(m_playedCallback, nullptr)) callback();
  Engine::Object::Destroy(gameObject());
}

void CrossPromotionBanner::Failed() {
  if (!m_failCallback) return;  // played first: only that one runs
  m_playedCallback = nullptr;
  if (auto callback = std::exchange(m_failCallback, nullptr)) callback();
  Engine::Object::Destroy(gameObject());
}

void CrossPromotionBanner::PressedButton() {
  if (CrossPromotion* player = m_crossPromotion.Get()) player->PressedAdd();
}

}  // namespace ZQCrossPromotion
