/*
 * Steps the logo's alpha once per frame and closes the popup when the elapsed time passes the
 * length, even with no logo to fade.
 */
#include "core/loading/SplashScreenUI.h"

#include <algorithm>

#include "engine/Time.h"

namespace ZQCore {

void SplashScreenUI::InitSplash(float length) { StartRoutine(LerpLogoColour(length)); }

void SplashScreenUI::DestroySplash() { Destroy(gameObject()); }

Engine::Routine SplashScreenUI::LerpLogoColour(float length) {
  float t = 0;
  Engine::Image* logo = m_logo.Get();
  const Engine::Color colour = logo ? logo->color() : Engine::Color{};
  while (true) {
    if (t > length) {
      Close(true);
      co_return;
    }
    // A zero length shows the curve's end at once.
    const float at = length > 0 ? t / length : 1.0f;
    const float alpha = std::clamp(m_curve.Evaluate(at), 0.0f, 1.0f);
    // The logo is looked up again after each wait, as it may be gone by then.
    if (Engine::Image* live = m_logo.Get()) live->SetColor({colour.r, colour.g, colour.b, alpha});
    t += Engine::Time::deltaTime();
    co_await Engine::NextFrame();
  }
}

}  // namespace ZQCore
