/*
 * Asks for a star rating, then leads a high one to the store page and a low one to a feedback
 * mail. A star press restarts the fill animation and compares the rating with Threshold to choose
 * the text and the button that follow. Once the button shows, m_rated freezes the rating, so the
 * button's label fits the branch OnConfirmPressed takes. Opening the store sets m_leftFeedback,
 * and the next pause of the application closes the popup. BuildTemplate makes the default objects
 * and connects their buttons to these handlers.
 */
#include "analytics/RatePopUp.h"

#include <memory>
#include <utility>

#include "analytics/PlayerPopupSchema.h"
#include "core/audio/AudioManager.h"
#include "core/audio/AudioSoundList.h"
#include "core/localisation/TextFormat.h"
#include "core/ui/DefaultTemplates.h"
#include "core/umbrella/AudioAccess.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/LocalisationAccess.h"
#include "core/umbrella/ServerAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Animation.h"
#include "engine/Application.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "settings/GameSettings.h"

namespace ZQRating {
namespace {

using ZQLocalisation::Localisation::TextFormat;

// Falls back to the key itself when no localisation is registered, so a label shows the key
// instead of failing.
std::string Localised(const std::string& key) {
  if (!ZQCore::Umbrella::IsRegistered(ZQCore::Umbrella::Entry::Localisation)) return key;
  return ZQCore::Umbrella::Localisation().GetLocalisedString(key);
}

// Stays silent when audio is not registered or has no sound list; the press is handled all the
// same.
void PlayButtonSound() {
  if (!ZQCore::Umbrella::IsRegistered(ZQCore::Umbrella::Entry::Audio)) return;
  ZQAudio::AudioSoundList* sounds = ZQCore::Umbrella::Audio().AudioSoundList();
  if (!sounds) return;
  ZQCore::Umbrella::Audio().PlaySFX(sounds->ButtonPositive, 0, true, false, {}, ZQAudio::AudioManager::CHANNEL_SFX, 1.0f);
}

void SetText(const Engine::Ref<Engine::Text>& text, std::string value) {
  if (Engine::Text* label = text.Get()) label->SetText(std::move(value));
}

}  // namespace

void RatePopUp::Awake() { CreateSchema(); }

void RatePopUp::Start() {
  // The localised title is a format string that takes the localised game name as its argument.
  SetText(m_title, TextFormat::Format(Localised(TEXT_TITLE), Localised(TEXT_GAMENAME)));
  SetText(m_content, Localised(TEXT_PLEASERATE));
  // There is nothing to confirm before a star is chosen.
  ShowButton(false);
}

// The lowest rating that counts as high, 4 when the settings do not give one. With 4, three stars
// lead to feedback and four to the store.
int32_t RatePopUp::Threshold() {
  const auto settings = ZQCore::Umbrella::GameSettings().GetGameSettings();
  return settings && settings->ratingsSettings ? settings->ratingsSettings->ratingReviewThreshold : 4;
}

void RatePopUp::ShowButton(bool shown) {
  if (Engine::Button* button = m_button.Get()) button->gameObject()->SetActive(shown);
}

void RatePopUp::OnStarPressed(int number) {
  // After the button has appeared the rating is final and further star presses do nothing.
  if (m_rated) return;
  PlayButtonSound();
  m_rating = number;
  // Every star is emptied first, so going from five stars down to two does not leave three filled.
  for (const Engine::Ref<Engine::Animator>& star : m_stars)
    if (Engine::Animator* animator = star.Get()) animator->Play(ANIM_EMPTY);
  // A fill still running from the last press would go on filling stars beyond the new rating.
  StopRoutine(m_fillStarsCoroutine);
  m_fillStarsCoroutine = StartRoutine(FillStars(number));
  // A low rating may be waiting to show its button. If it were left running after a change to a
  // high rating, it would replace the rate label with the feedback one.
  StopRoutine(m_showButtonsCoroutine);
  m_showButtonsCoroutine = {};
  if (number < Threshold()) {
    SetText(m_content, Localised(RATING_LOW));
    m_showButtonsCoroutine = StartRoutine(ShowButtonLater());
  } else {
    SetText(m_buttonText, Localised(TEXT_RATE));
    SetText(m_content, Localised(RATING_HIGH));
    ShowButton(true);
    // Locked at once here, while a low rating is locked only when ShowButtonLater finishes.
    m_rated = true;
  }
}

Engine::Routine RatePopUp::FillStars(int number) {
  // Limited to the stars the template has, so a larger number cannot index past the list.
  const int count = std::min<int>(number, static_cast<int>(m_stars.size()));
  for (int i = 0; i < count; ++i) {
    // The first star fills at once and each later one waits: for a rating of 3 they start at 0, 1
    // and 2 times STAR_DELAY.
    if (i > 0) co_await Engine::WaitSecondsRealtime(STAR_DELAY);
    if (Engine::Animator* animator = m_stars[static_cast<size_t>(i)].Get()) animator->Play(ANIM_FILLEDIN);
  }
}

// The stars can still be changed until the button shows.
Engine::Routine RatePopUp::ShowButtonLater() {
  co_await Engine::WaitSecondsRealtime(SHOW_BUTTON_DELAY);
  SetText(m_buttonText, Localised(TEXT_FEEDBACK));
  ShowButton(true);
  m_rated = true;
}

void RatePopUp::OnNotNowPressed() {
  PlayButtonSound();
  if (auto schema = GetSchema()) schema->SetCloseType(CLOSE_NOT_NOW);
  Close(false);
}

void RatePopUp::OnConfirmPressed() {
  PlayButtonSound();
  // Both branches below lead out of the game, so without a connection the player gets an info
  // popup instead. This popup stays open and the button can be pressed again.
  if (Engine::Application::internetReachability() == Engine::NetworkReachability::NotReachable) {
    ZQCore::Umbrella::Core().ShowPopUpInfo({}, std::nullopt);
    return;
  }
  // The same test as in OnStarPressed: with a threshold of 4, a rating of 3 opens the mail and
  // closes the popup, while a 5 goes on to the store.
  if (m_rating < Threshold()) {
    LeaveFeedback();
    if (auto schema = GetSchema()) schema->SetCloseType(CLOSE_LEAVE_FEEDBACK);
    Close(false);
    return;
  }
  const std::string url = AppStoreURL();
  if (url.empty()) {
    // No store app would come to the front, so the lock layer would stay for the rest of the run.
    Engine::Log::Warning("RatePopUp: no store address in the settings, nothing opened");
    Close(false);
    return;
  }
  // Covers the popup while the store is opening; OnApplicationPause takes the layer away again.
  if (Engine::GameObject* lock = m_lockInputLayer.Get()) lock->SetActive(true);
  Engine::Application::OpenURL(url);
  // Closing is left to OnApplicationPause, which acts only when this flag is set.
  m_leftFeedback = true;
}

// Goes to the store without looking at the rating or showing the lock layer. It sets the same
// flag, so the next pause closes the popup here too.
void RatePopUp::OpenReviewPage() {
  const std::string url = AppStoreURL();
  if (url.empty()) {
    Engine::Log::Warning("RatePopUp: no store address in the settings, nothing opened");
    return;
  }
  Engine::Application::OpenURL(url);
  m_leftFeedback = true;
}

void RatePopUp::OnApplicationPause(bool paused) {
  // Acts on entering the pause, not on resuming, and ignores pauses that come before the store was
  // opened.
  if (!paused || !m_leftFeedback) return;
  if (Engine::GameObject* lock = m_lockInputLayer.Get()) lock->SetActive(false);
  Close(false);
}

std::string RatePopUp::AppStoreURL() {
  const auto settings = ZQCore::Umbrella::GameSettings().GetGameSettings();
  // An empty result tells the callers that there is no address to open.
  if (!settings || !settings->links) return "";
  return Engine::Application::platform() == "Android" ? settings->links->appstoreAndroidURL
                                                      : settings->links->appstoreIOSURL;
}

void RatePopUp::LeaveFeedback() {
  PlayButtonSound();
  const std::string name = Localised(TEXT_GAMENAME);
  const std::string recipient = TextFormat::Format(Localised("Feedback.EmailRecipient"), name);
  const std::string subject = TextFormat::Format(Localised("Feedback.EmailSubject"), name);
  // Without a registered server the mail is still written, just with an empty player id.
  const std::string playerId =
      ZQCore::Umbrella::IsRegistered(ZQCore::Umbrella::Entry::Server) ? ZQCore::Umbrella::Server().GetPlayerID() : "";
  const std::string body = TextFormat::Format(Localised("Feedback.EmailBody"), playerId);
  // Subject and body are escaped because spaces, ampersands or line breaks in them would break up
  // the address.
  Engine::Application::OpenURL("mailto:" + recipient + "?subject=" + EscapeURL(subject) + "&body=" + EscapeURL(body));
}

// Mail addresses do not treat a plus as a space, so it would show up in the text. An escaped "a+b"
// standing for "a b" therefore becomes "a%20b".
std::string RatePopUp::EscapeURL(std::string_view text) {
  std::string out;
  for (char c : Engine::Http::UrlEscape(text)) {
    if (c == '+') {
      out += "%20";
    } else {
      out += c;
    }
  }
  return out;
}

namespace {

Engine::GameObject* Child(Engine::GameObject* parent, const std::string& name) {
  Engine::GameObject* child = Engine::GameObject::Create(name);
  child->transform()->SetParent(parent->transform(), false);
  return child;
}

Engine::Text* Label(Engine::GameObject* parent, const std::string& name, Engine::Vector2 position) {
  Engine::GameObject* object = Child(parent, name);
  object->AddComponent<Engine::RectTransform>()->SetAnchoredPosition(position);
  auto* text = object->AddComponent<Engine::Text>();
  text->SetAlignment(Engine::TextAnchor::MiddleCenter);
  text->SetFontSize(40);
  return text;
}

}  // namespace

void RatePopUp::RegisterTemplate() {
  Engine::Templates::Register<RatePopUp>(TEMPLATE_PATH, [] {
    return BuildTemplate("RatePopUp", [](Engine::GameObject* root) { return root->AddComponent<RatePopUp>(); });
  });
}

// The caller supplies the function that adds the component, so a class derived from RatePopUp can
// use the same layout. It is a plain function pointer, so a lambda passed here cannot capture
// anything.
Engine::GameObject* RatePopUp::BuildTemplate(const std::string& rootName, RatePopUp* (*addPopup)(Engine::GameObject*)) {
  ZQCore::DefaultTemplates::PopupFrame frame = ZQCore::DefaultTemplates::BuildPopupFrame(rootName, "", "");
  RatePopUp* popup = addPopup(frame.root);
  popup->m_title = frame.title;
  popup->m_content = frame.body;
  for (int i = 0; i < 5; ++i) {
    Engine::GameObject* star = Child(frame.panel, "Star" + std::to_string(i + 1));
    // Spreads the stars evenly around the centre: -240, -120, 0, 120 and 240.
    star->AddComponent<Engine::RectTransform>()->SetAnchoredPosition({-240.0f + 120.0f * static_cast<float>(i), -90});
    star->AddComponent<Engine::Image>();
    auto* animator = star->AddComponent<Engine::Animator>();
    // Keeps the stars moving when game time is stopped, in line with the real-time waits in
    // FillStars.
    animator->SetUpdateMode(Engine::AnimatorUpdateMode::UnscaledTime);
    animator->AddState(ANIM_EMPTY, 0.1f);
    animator->AddState(ANIM_FILLEDIN, 0.2f);
    animator->SetEntryState(ANIM_EMPTY);
    // The order of adding matters, since FillStars fills from the front of this list.
    popup->m_stars.push_back(animator);
    // Stars are numbered from 1, so the handler passes the rating itself and not the list index.
    const int number = i + 1;
    // The handler holds a reference object instead of a bare pointer and does nothing if the popup
    // no longer exists.
    const Engine::Ref<RatePopUp> self = popup;
    star->AddComponent<Engine::Button>()->onClick.AddListener(Engine::Callback<>(star, std::function<void()>([self, number] {
      if (RatePopUp* owner = self.Get()) owner->OnStarPressed(number);
    }), self));
  }
  Engine::GameObject* action = Child(frame.panel, "ActionButton");
  action->AddComponent<Engine::RectTransform>()->SetAnchoredPosition({0, -220});
  action->AddComponent<Engine::Image>();
  auto* button = action->AddComponent<Engine::Button>();
  button->onClick.AddListener(Engine::Callback<>(popup, &RatePopUp::OnConfirmPressed));
  popup->m_button = button;
  popup->m_buttonText = Label(action, "Text", {0, 0});
  Engine::GameObject* close = Child(frame.panel, "NotNowButton");
  close->AddComponent<Engine::RectTransform>()->SetAnchoredPosition({380, 260});
  close->AddComponent<Engine::Image>();
  auto* closeButton = close->AddComponent<Engine::Button>();
  closeButton->onClick.AddListener(Engine::Callback<>(popup, &RatePopUp::OnNotNowPressed));
  popup->m_closeButton = closeButton;
  Engine::GameObject* lock = Child(frame.root, "LockInputLayer");
  auto* lockRect = lock->AddComponent<Engine::RectTransform>();
  // Anchors from corner to corner with no extra size stretch the layer over the whole root.
  lockRect->SetAnchors({0, 0}, {1, 1});
  lockRect->SetSizeDelta({0, 0});
  // Almost transparent, so the popup stays visible beneath the layer.
  lock->AddComponent<Engine::Image>()->SetColor({0, 0, 0, 0.01f});
  lock->SetActive(false);
  popup->m_lockInputLayer = lock;
  return frame.root;
}

}  // namespace ZQRating
