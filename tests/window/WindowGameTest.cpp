// `swervix --window`: the game itself in a window on a virtual display: the picture after frame N,
// a click on the start screen's play button through SDL's event queue, space held to steer, and
// closing the window. They skip without a display, except the check of what happens without one.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "app/Game.h"
#include "app/GameRunTest.h"
#include "app/Options.h"
#include "app/WindowFront.h"
#include "engine/Button.h"
#include "engine/ImageDecoder.h"
#include "engine/PlayerPrefs.h"
#include "engine/RectTransform.h"
#include "engine/World.h"
#include "frontend/StartScreen.h"
#include "gameplay/GameManager.h"

namespace {

// The window, with a test's hook run before each frame takes its input.
class ScriptedWindow final : public Swervix::App::FrameFront {
 public:
  std::function<void(int64_t frame)> beforeFrame;

  bool BeforeFrame() override {
    if (beforeFrame) beforeFrame(++m_frame);
    return window.BeforeFrame();
  }
  std::string AfterFrame(int64_t frame) override { return window.AfterFrame(frame); }
  bool paced() const override { return window.paced(); }

  Swervix::App::WindowFront window;

 private:
  int64_t m_frame = 0;
};

class WindowGameTest : public SwervixTest::GameRunTest {
 protected:
  void SetUp() override {
    GameRunTest::SetUp();
    options.window = true;
    options.autoplay = false;
    options.seed = 7;
  }

  // Opens the window (skips the test without a display) and runs the game in it.
  std::string Run(ScriptedWindow& front, int expectedExit = 0) {
    const std::string problem = front.window.Open(options);
    if (problem.rfind("no display", 0) == 0) {
      m_skipped = true;
      return problem;
    }
    EXPECT_EQ(problem, "");
    std::ostringstream out, err;
    Swervix::App::RunContext context{"Boot", nullptr, &out, &err, &front};
    EXPECT_EQ(Swervix::App::RunGame(options, context), expectedExit) << out.str() << err.str();
    return out.str() + err.str();
  }

  void SetTutorialDone() {
    std::filesystem::create_directories(options.dataDir);
    Engine::Application::SetPersistentDataPath(options.dataDir);
    Engine::World world;
    ASSERT_TRUE(Engine::PlayerPrefs::Open());
    Engine::PlayerPrefs::SetInt(GameManager::FTUE_REPEAT_COUNT, 1);
    ASSERT_TRUE(Engine::PlayerPrefs::Save());
    (void)world.Close();
  }

  static void PushMouse(Uint32 type, Engine::Vector2 at) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = static_cast<Sint32>(at.x);
    event.button.y = static_cast<Sint32>(at.y);
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }

  static void PushKey(Uint32 type, SDL_Keycode key) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }

  static std::string ReadBytes(const std::filesystem::path& path) { return ReadFile(path); }

  bool m_skipped = false;
};

#define SKIP_WITHOUT_DISPLAY(out) \
  if (m_skipped) GTEST_SKIP() << (out)

TEST_F(WindowGameTest, TheRaceScreenAfterSixHundredFramesIsTheSamePictureForTheSameSeed) {
  options.fixedClock = true;
  options.frames = 600;
  options.screenshot = (folder() / "first.png").string();
  std::string out;
  {
    ScriptedWindow front;
    out = Run(front);
  }
  SKIP_WITHOUT_DISPLAY(out);
  EXPECT_NE(out.find("screen: race"), std::string::npos) << out;

  const std::string first = ReadBytes(folder() / "first.png");
  auto decoded = Engine::ImageDecoder::Decode(first);
  ASSERT_TRUE(decoded.texture) << decoded.error;
  const Engine::Texture2D& picture = *decoded.texture;
  EXPECT_EQ(picture.width(), options.windowWidth);
  EXPECT_EQ(picture.height(), options.windowHeight);
  // The backdrop's gradient fills the top: both top corners alike, and lighter than the bottom.
  const Engine::Color32 topLeft = picture.GetPixel(1, picture.height() - 2);
  const Engine::Color32 topRight = picture.GetPixel(picture.width() - 2, picture.height() - 2);
  EXPECT_EQ(topLeft, topRight);
  const Engine::Color32 bottom = picture.GetPixel(1, 1);
  EXPECT_GT(topLeft.r + topLeft.g + topLeft.b, bottom.r + bottom.g + bottom.b);
  // The race screen's start button is drawn over it, in the lower middle (left of its label).
  const Engine::Color32 button = picture.GetPixel(picture.width() / 2 - 120, picture.height() / 5);
  EXPECT_GT(button.g, button.b) << "the start button's green";

  // A second game on a fresh folder with the same seed draws the same picture.
  Engine::Statics::ResetAll();
  SwervixTest::GameRunTest::SetUp();
  options.fixedClock = true;
  options.frames = 600;
  options.window = true;
  options.autoplay = false;
  options.seed = 7;
  options.dataDir = (folder() / "second-data").string();
  options.screenshot = (folder() / "second.png").string();
  {
    ScriptedWindow front;
    Run(front);
  }
  EXPECT_TRUE(ReadBytes(folder() / "second.png") == first) << "the two pictures differ";
}

TEST_F(WindowGameTest, AClickOnThePlayButtonLeavesTheStartScreenAndSpaceSteers) {
  SetTutorialDone();
  options.fixedClock = true;
  options.frames = 900;
  ScriptedWindow front;
  int64_t pressedAt = -1;
  Engine::Vector2 pressPoint;
  Engine::Vector2 screenSize;
  front.beforeFrame = [&](int64_t frame) {
    if (pressedAt < 0) {
      auto* screen = Engine::Object::FindObjectOfType<StartScreen>();
      Engine::Button* play = screen ? screen->m_playButton.Get() : nullptr;
      if (!play || !play->isActiveAndEnabled() || !play->interactable()) return;
      const Engine::Rect area = screen->GetComponent<Engine::RectTransform>()->rect();
      screenSize = {area.width, area.height};
      const auto corners = play->GetComponent<Engine::RectTransform>()->GetWorldCorners();
      pressPoint = front.window.front().ScreenToWindow(
          {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
      PushMouse(SDL_MOUSEBUTTONDOWN, pressPoint);
      pressedAt = frame;
      return;
    }
    // The release lands where the press did, two frames later: a click.
    if (frame == pressedAt + 2) PushMouse(SDL_MOUSEBUTTONUP, pressPoint);
    // Once the car drives, space held steers.
    if (frame == 600) PushKey(SDL_KEYDOWN, SDLK_SPACE);
    if (frame == 640) PushKey(SDL_KEYUP, SDLK_SPACE);
  };
  const std::string out = Run(front);
  SKIP_WITHOUT_DISPLAY(out);
  ASSERT_GE(pressedAt, 0) << "the play button never became pressable\n" << out;
  // The start screen covers the phone-shaped window at the layout's size.
  EXPECT_NEAR(screenSize.x, 1080, 1);
  EXPECT_NEAR(screenSize.y, 1920, 1);
  const size_t start = out.find("screen: start");
  const size_t play = out.find("play pressed");
  const size_t race = out.find("screen: race");
  ASSERT_NE(start, std::string::npos) << out;
  ASSERT_NE(play, std::string::npos) << out;
  ASSERT_NE(race, std::string::npos) << out;
  EXPECT_LT(start, play);
  EXPECT_LT(play, race);
  const size_t driving = out.find("car driving");
  const size_t steer = out.find("steer right");
  ASSERT_NE(driving, std::string::npos) << out;
  ASSERT_NE(steer, std::string::npos) << out;
  EXPECT_LT(driving, steer);
}

TEST_F(WindowGameTest, ClosingTheWindowQuitsThroughThePauseAndKeepsTheSaveData) {
  options.fixedClock = true;
  ScriptedWindow front;
  front.beforeFrame = [](int64_t frame) {
    if (frame != 400) return;
    SDL_Event close{};
    close.type = SDL_QUIT;
    SDL_PushEvent(&close);
  };
  const std::string out = Run(front);
  SKIP_WITHOUT_DISPLAY(out);
  const size_t closed = out.find("window closed: quitting");
  const size_t pause = out.find("focus lost: pause sequence run, save data written");
  const size_t quit = out.find("quit sequence run, save data written");
  ASSERT_NE(closed, std::string::npos) << out;
  ASSERT_NE(pause, std::string::npos) << out;
  ASSERT_NE(quit, std::string::npos) << out;
  EXPECT_LT(closed, pause);
  EXPECT_LT(pause, quit);

  // The next game, headless, reads what the windowed one saved: the tutorial's progress is there.
  Engine::Statics::ResetAll();
  Engine::Application::SetPersistentDataPath(options.dataDir);
  {
    Engine::World world;
    ASSERT_TRUE(Engine::PlayerPrefs::Open());
    EXPECT_TRUE(Engine::PlayerPrefs::HasKey(GameManager::FTUE_BOOT_COUNT));
    (void)world.Close();
  }
}

TEST_F(WindowGameTest, WithoutADisplayTheWindowSaysSoInOneLineAndFails) {
  const std::string data = (folder() / "data").string();
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(SWERVIX_BINARY_DIR) +
                              "/src/swervix --window --fixed-clock --frames 10 --data-dir " + data + " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  std::array<char, 4096> buffer{};
  while (size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
  const int status = ::pclose(pipe);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 0);
  EXPECT_EQ(output.rfind("swervix: no display: ", 0), 0u) << output;
  EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
  // It never fell back to a headless game: nothing was saved.
  EXPECT_FALSE(std::filesystem::exists(folder() / "data" / "prefs.dat"));
}

}  // namespace
