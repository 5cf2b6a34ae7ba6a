/*
 * Reads the options, registers the engine, game, services and scenes, then runs the game with a
 * context that carries the stop flag, the streams and an optional window. Bad options exit with 2,
 * a window that cannot be had with 1, and otherwise the result is that of RunGame, or 0 for help.
 */
#include <atomic>
#include <iostream>
#include <memory>

#include "app/Game.h"
#include "app/Options.h"
#include "app/Services.h"
#include "core/Register.h"
#include "engine/Register.h"
#ifdef SWERVIX_WINDOW
#include "app/WindowFront.h"
#endif

int main(int argc, char** argv) {
  auto parsed = Swervix::App::ParseOptions(argc, argv);
  if (!parsed.error.empty()) {
    std::cerr << "swervix: " << parsed.error << " (swervix --help lists the options)\n";
    return 2;
  }
  if (parsed.options.help) {
    std::cout << Swervix::App::Usage();
    return 0;
  }

  Engine::Register();
  Swervix::Register();
  Swervix::App::RegisterServiceCreators();
  Swervix::App::RegisterScenes();

  // Static, so the flag given to the signal set-up does not end with main's locals.
  static std::atomic<bool> stop{false};
  Swervix::App::InstallStopSignals(stop);
  Swervix::App::RunContext context;
  context.stop = &stop;
  context.out = &std::cout;
  context.err = &std::cerr;
#ifdef SWERVIX_WINDOW
  // Opened before the game starts and closed after it ends, so the last frame is still shown while
  // the quit sequence saves.
  auto window = std::make_unique<Swervix::App::WindowFront>();
  if (parsed.options.window) {
    const std::string problem = window->Open(parsed.options);
    if (!problem.empty()) {
      std::cerr << "swervix: " << problem << "\n";
      return 1;
    }
    // Set only when a window was asked for and opened; otherwise the context keeps its default
    // front.
    context.front = window.get();
  }
#else
  if (parsed.options.window) {
    std::cerr << "swervix: no window: this build has none (SDL2, SDL2_ttf or OpenGL was missing)\n";
    return 1;
  }
#endif
  return Swervix::App::RunGame(parsed.options, context);
}
