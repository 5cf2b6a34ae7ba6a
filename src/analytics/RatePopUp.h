#pragma once
// The game's own rating popup: five stars; a rating below the threshold offers a feedback mail, a
// higher one the store page. Store and mail links open only when the player presses. Main thread.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/ui/PopUpBase.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace Engine {
class Animator;
class Button;
class GameObject;
class Text;
}  // namespace Engine

namespace ZQRating {

class RatePopUp : public ZQCore::PopUpBase {
 public:
  static constexpr const char* TEMPLATE_PATH = "Prefabs/PopUps/RatePopUp";
  static constexpr const char* TEXT_TITLE = "RatingWidget.Title";
  static constexpr const char* TEXT_GAMENAME = "Generic.GameName";
  static constexpr const char* TEXT_PLEASERATE = "RatingWidget.PleaseRate";
  static constexpr const char* TEXT_FEEDBACK = "RatingWidget.Feedback";
  static constexpr const char* RATING_LOW = "RatingWidget.Low";
  static constexpr const char* RATING_HIGH = "RatingWidget.HighPrize";
  static constexpr const char* TEXT_RATE = "RatingWidget.Rate";
  static constexpr const char* ANIM_EMPTY = "Empty";
  static constexpr const char* ANIM_FILLEDIN = "FilledIn";
  static constexpr float STAR_DELAY = 0.1f;
  static constexpr float SHOW_BUTTON_DELAY = 1.5f;
  static constexpr const char* CLOSE_NOT_NOW = "Not Now";
  static constexpr const char* CLOSE_LEAVE_FEEDBACK = "Leave Feedback";

  std::vector<Engine::Ref<Engine::Animator>> m_stars;
  Engine::Ref<Engine::Text> m_title;
  Engine::Ref<Engine::Text> m_content;
  Engine::Ref<Engine::Text> m_buttonText;
  Engine::Ref<Engine::Button> m_button;
  Engine::Ref<Engine::Button> m_closeButton;
  Engine::Ref<Engine::GameObject> m_lockInputLayer;

  void OnStarPressed(int number);
  void OnNotNowPressed();
  void OnConfirmPressed();
  void OpenReviewPage();
  void LeaveFeedback();
  static std::string AppStoreURL();
  // Form escaping with every "+" written as "%20", so mail programs show spaces.
  static std::string EscapeURL(std::string_view text);

  int32_t rating() const { return m_rating; }
  bool rated() const { return m_rated; }
  bool leftFeedback() const { return m_leftFeedback; }

  // Registers the library's template.
  static void RegisterTemplate();
  // The library's tree, with `addPopup` putting the popup (this class or a game's own deriving from
  // it) on the root named `rootName`.
  static Engine::GameObject* BuildTemplate(const std::string& rootName, RatePopUp* (*addPopup)(Engine::GameObject*));

 protected:
  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;

 private:
  Engine::Routine ShowButtonLater();
  Engine::Routine FillStars(int number);
  void ShowButton(bool shown);
  static int32_t Threshold();

  int32_t m_rating = 0;
  bool m_rated = false;
  Engine::RoutineHandle m_showButtonsCoroutine;
  Engine::RoutineHandle m_fillStarsCoroutine;
  bool m_leftFeedback = false;
};

}  // namespace ZQRating
