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
  std::ostream* out = nullptr;              // one line per notable event; a failed write stops nothing
  std::ostream* err = nullptr;              // why the game could not run or keep its data (else the log)
};

// Registers the game's first scene ("Boot"); called once, before any world exists.
void RegisterScenes();
// What the first scene holds: the start-up object with the game's scene interfaces, and the reporters
// of the status lines. A test may build it into a scene of its own.
void BuildBootScene();

// Runs one session of the game; returns the process exit code: 0, or 1 when it could not start (the
// data folder missing, refused or in use by another game) or a save did not reach storage.
// Every way of ending runs the pause sequence, then the quit sequence, as the platform does.
int RunGame(const Options& options, const RunContext& context);

// SIGINT and SIGTERM set `flag` (cleared again when the world's statics reset), so the loop ends
// through the pause and quit sequences. SIGPIPE is ignored: a closed output must not end the game
// before it saves.
void InstallStopSignals(std::atomic<bool>& flag);

}  // namespace Swervix::App
