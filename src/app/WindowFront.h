#pragma once
// The executable's window: the window front of src/engine/window/ run around each frame of the game,
// and the screenshot of --screenshot after frame N. Header-only so that the app's library, and every
// test that links it, stays free of the window's libraries: only the executable and the window's
// own tests include it.
#include <string>

#include "app/Game.h"
#include "app/Options.h"
#include "engine/window/Window.h"

namespace Swervix::App {

class WindowFront final : public FrameFront {
 public:
  // Empty, or the one line that says why no window could be opened.
  std::string Open(const Options& options, Engine::Window::FrontOptions front = {}) {
    front.width = options.windowWidth;
    front.height = options.windowHeight;
    m_screenshot = options.screenshot;
    m_screenshotFrame = options.frames.value_or(0);
    return m_front.Open(front);
  }

  bool BeforeFrame() override { return m_front.PollInput(); }

  std::string AfterFrame(int64_t frame) override {
    m_front.Render();
    std::string problem;
    if (!m_screenshot.empty() && frame == m_screenshotFrame) problem = m_front.SaveScreenshot(m_screenshot);
    m_front.Present();
    return problem;
  }

  bool paced() const override { return m_front.vsync(); }

  Engine::Window::Front& front() { return m_front; }

 private:
  Engine::Window::Front m_front;
  std::string m_screenshot;
  int64_t m_screenshotFrame = 0;
};

}  // namespace Swervix::App
