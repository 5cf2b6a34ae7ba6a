#pragma once
// The headless game loop of the `swervix` executable.
#include <atomic>
#include <iosfwd>
#include <string>

#include "app/Options.h"

namespace Swervix::App {

struct RunContext {
  std::string firstScene = "Boot";
  const std::atomic<bool>* stop = nullptr;  // set by a signal handler: run the quit sequence and end
  std::ostream* out = nullptr;              // one line per notable event
};

// Registers the game's first scene; called once, before any world exists.
void RegisterScenes();

// Runs one session of the game; returns the process exit code.
int RunGame(const Options& options, const RunContext& context);

// SIGINT and SIGTERM set `flag`, so the loop ends through the quit sequence.
void InstallStopSignals(std::atomic<bool>& flag);

}  // namespace Swervix::App
