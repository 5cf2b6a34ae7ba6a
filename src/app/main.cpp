#include <atomic>
#include <iostream>

#include "app/Game.h"
#include "app/Options.h"
#include "app/Services.h"
#include "core/Register.h"
#include "engine/Register.h"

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

  static std::atomic<bool> stop{false};
  Swervix::App::InstallStopSignals(stop);
  Swervix::App::RunContext context;
  context.stop = &stop;
  context.out = &std::cout;
  context.err = &std::cerr;
  return Swervix::App::RunGame(parsed.options, context);
}
