// Frames per second of the window at 1280x720: the game's race scene as the game holds it, and a
// level-sized scene of a few hundred track pieces under a screen of UI. Needs a display: run it under
// `xvfb-run -a -s "-screen 0 1920x1080x24"` for Mesa's software renderer. Frames are counted from
// rendering and presenting alone; the game's own frame is not part of the figure.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/Game.h"
#include "app/Options.h"
#include "app/Services.h"
#include "app/WindowFront.h"
#include "core/Register.h"
#include "engine/Application.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/RectTransform.h"
#include "engine/Rendering.h"
#include "engine/Register.h"
#include "engine/Statics.h"
#include "engine/Transform.h"
#include "engine/World.h"

namespace {

constexpr int WIDTH = 1280, HEIGHT = 720;

// Both benchmarks open their window with these options, so their figures refer to the same number
// of pixels.
Engine::Window::FrontOptions BenchWindow() {
  Engine::Window::FrontOptions options;
  options.width = WIDTH;
  options.height = HEIGHT;
  options.vsync = false;  // measure drawing, not the display's rate
  return options;
}

// Needs an open window and a scene that is already set up. Nothing advances the world here, so the
// same scene is drawn on each pass. Polling input is part of the timed loop. The draw count
// reported is that of the last frame.
void Draw(benchmark::State& state, Engine::Window::Front& front) {
  int draws = 0;
  for (auto _ : state) {
    front.PollInput();
    front.Render();
    front.Present();
    draws = front.draws();
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["draws"] = draws;
}

// Runs the game to its race screen, then draws that frame over and over.
class BenchFront final : public Swervix::App::FrameFront {
 public:
  // Keeps references only, so the state and the window have to outlive this object. Both outlast
  // the RunGame call in BM_GameRaceScreen.
  BenchFront(benchmark::State& state, Engine::Window::Front& front) : m_state(state), m_front(front) {}
  bool BeforeFrame() override { return m_front.PollInput(); }
  // The whole timed loop runs inside this one callback. The game waits in frame 600 while its
  // scene is drawn repeatedly, and the frames leading up to it are neither rendered here nor
  // timed.
  std::string AfterFrame(int64_t frame) override {
    if (frame == FRAMES) Draw(m_state, m_front);
    return {};
  }
  bool paced() const override { return true; }
  // Serves both as the game's frame limit and as the frame that triggers drawing. The two have to
  // agree: with a lower limit the callback would never reach the timed loop.
  static constexpr int64_t FRAMES = 600;

 private:
  benchmark::State& m_state;
  Engine::Window::Front& m_front;
};

// The library may call this function several times with growing iteration counts. Each call opens
// a window and plays the game up to the race screen again, but only the loop in Draw is timed.
void BM_GameRaceScreen(benchmark::State& state) {
  Engine::Window::Front front;
  // Open returns a description of the problem, or an empty string on success. Without a display
  // the benchmark is reported as skipped with that text.
  if (const std::string problem = front.Open(BenchWindow()); !problem.empty()) {
    state.SkipWithError(problem.c_str());
    return;
  }
  // The process id keeps concurrent runs apart. Data and cache both lie below this folder, so a
  // single removal clears them.
  const auto folder = std::filesystem::temp_directory_path() / ("swervix-bench-" + std::to_string(::getpid()));
  Swervix::App::Options options;
  options.dataDir = (folder / "data").string();
  // Together with the seed, the fixed clock makes the game's time and random choices independent
  // of the machine's speed, so runs draw comparable scenes.
  options.fixedClock = true;
  options.frames = BenchFront::FRAMES;
  options.seed = 7;
  options.autoplay = false;
  Engine::Application::SetTemporaryCachePath((folder / "cache").string());
  BenchFront bench(state, front);
  // Collects normal and error output alike, so a failed run can show everything the game printed
  // as its error message.
  std::ostringstream out;
  Swervix::App::RunContext context{"Boot", nullptr, &out, &out, &bench};
  if (Swervix::App::RunGame(options, context) != 0) state.SkipWithError(out.str().c_str());
  // Clears the engine's static state once the game has ended, so the next benchmark call does not
  // start from this run's leftovers.
  Engine::Statics::ResetAll();
  // With an error code, a failed clean-up does not throw and the measured result is kept.
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}
// Wall-clock time is used because CPU time would miss waiting for the graphics driver and work
// done on its other threads.
BENCHMARK(BM_GameRaceScreen)->Unit(benchmark::kMillisecond)->UseRealTime();

// Track pieces in rows ahead of the camera, a car, a backdrop, and a screen of buttons and labels.
void BM_LevelScene(benchmark::State& state) {
  Engine::Window::Front front;
  if (const std::string problem = front.Open(BenchWindow()); !problem.empty()) {
    state.SkipWithError(problem.c_str());
    return;
  }
  {
    // The inner block makes the world end before the statics are reset below and before the window
    // closes. The manual clock leaves time to the explicit Step call.
    Engine::World world(Engine::WorldOptions{Engine::ClockSource::Manual});
    front.PollInput();
    Engine::GameObject* cameraObject = Engine::GameObject::Create("Camera");
    cameraObject->AddComponent<Engine::Camera>();
    cameraObject->transform()->SetPosition({0, 8, -10});
    cameraObject->transform()->SetRotation(Engine::Quaternion::Euler(30, 0, 0));
    Engine::GameObject* light = Engine::GameObject::Create("Light");
    light->AddComponent<Engine::Light>()->SetType(Engine::LightType::Directional);
    light->transform()->SetRotation(Engine::Quaternion::Euler(50, -30, 0));
    auto gradient = Engine::Material::Create("Gradient");
    gradient->SetColor("_ColorHigh", {0.35f, 0.66f, 0.95f, 1});
    gradient->SetColor("_ColorLow", {0.11f, 0.33f, 0.71f, 1});
    Engine::GameObject* backdrop = Engine::GameObject::Create("Backdrop");
    backdrop->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(gradient);
    backdrop->transform()->SetPosition({0, 0, 0});
    backdrop->transform()->SetLocalScale({400, 400, 400});
    // One material is shared by all the pieces, so they differ only in shape and position.
    auto surface = Engine::Material::Create("Surface");
    surface->SetColor({0.8f, 0.85f, 0.9f, 1});
    const int pieces = static_cast<int>(state.range(0));
    for (int i = 0; i < pieces; ++i) {
      Engine::GameObject* piece = Engine::GameObject::Create("Piece");
      auto* renderer = piece->AddComponent<Engine::MeshRenderer>();
      renderer->SetSharedMaterial(surface);
      // Pieces 0, 10, 20 and so on are cylinders, 30 out of 300.
      renderer->SetShape(i % 10 == 0 ? Engine::PrimitiveShape::Cylinder : Engine::PrimitiveShape::Box);
      // Three columns at x -2, 0 and 2, with a new row every 2 units. Piece 299 lands at x 2, z
      // 198. The spacing equals the horizontal scale, so neighbouring pieces meet.
      piece->transform()->SetPosition({static_cast<float>(i % 3 - 1) * 2.0f, 0, static_cast<float>(i / 3) * 2.0f});
      piece->transform()->SetLocalScale({2, 0.3f, 2});
    }
    Engine::GameObject* car = Engine::GameObject::Create("Car");
    car->AddComponent<Engine::MeshRenderer>()->SetShape(Engine::PrimitiveShape::Capsule);
    Engine::GameObject* canvasObject = Engine::GameObject::Create("Canvas");
    canvasObject->AddComponent<Engine::Canvas>();
    for (int i = 0; i < 20; ++i) {
      Engine::GameObject* button = Engine::GameObject::Create("Button");
      button->transform()->SetParent(canvasObject->transform(), false);
      auto* rect = button->AddComponent<Engine::RectTransform>();
      // Two rows of ten, the first near the top and the second near the bottom. Anchors are
      // fractions of the parent: button 13 is in column 3 and spans 0.17 to 0.21 across and 0.05
      // to 0.12 up.
      rect->SetAnchors({0.05f * static_cast<float>(i % 10) + 0.02f, i < 10 ? 0.9f : 0.05f},
                       {0.05f * static_cast<float>(i % 10) + 0.06f, i < 10 ? 0.97f : 0.12f});
      // With stretched anchors, a zero size delta makes the rectangle exactly as large as the
      // anchored area.
      rect->SetSizeDelta({0, 0});
      button->AddComponent<Engine::Image>()->SetColor({0.98f, 0.76f, 0.15f, 1});
      Engine::GameObject* label = Engine::GameObject::Create("Label");
      label->transform()->SetParent(button->transform(), false);
      auto* labelRect = label->AddComponent<Engine::RectTransform>();
      labelRect->SetAnchors({0, 0}, {1, 1});
      labelRect->SetSizeDelta({0, 0});
      auto* text = label->AddComponent<Engine::Text>();
      text->SetText("Level " + std::to_string(i + 1));
      text->SetFontSize(18);
      text->SetAlignment(Engine::TextAnchor::MiddleCenter);
      text->SetColor({0.1f, 0.1f, 0.1f, 1});
    }
    // The only step this world takes. It runs the first-frame work of the new objects before
    // timing begins, and Draw then repeats the resulting picture.
    world.Step(1.0 / 60);
    Draw(state, front);
    (void)world.Close();
  }
  Engine::Statics::ResetAll();
}
// With 0 pieces only the car, the backdrop and the UI remain, so the difference from the run with
// 300 is the cost of the track.
BENCHMARK(BM_LevelScene)->Arg(0)->Arg(300)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

// The library takes its own flags out of the arguments first. The engine and game registrations
// run once, ahead of the benchmarks, because those create components and start the game from its
// "Boot" scene.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Engine::Register();
  Swervix::Register();
  Swervix::App::RegisterServiceCreators();
  Swervix::App::RegisterScenes();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
