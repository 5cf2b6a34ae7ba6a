#pragma once
// The headless game loop of the `swervix` executable.
#include <atomic>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "app/Options.h"

namespace Swervix::App {

// What runs around each frame beside the game (the window): input before the frame's step, the
// picture after it.
class FrameFront {
 public:
  virtual ~FrameFront() = default;
  // Before each step: false once the player closed the window, which quits the game as every way of
  // ending does.
  virtual bool BeforeFrame() = 0;
  // After step `frame` (from 1): draws it. An empty result, or why the front failed at what it was
  // asked (the game then quits and exits 1).
  virtual std::string AfterFrame(int64_t frame) = 0;
  // True when showing a frame waits for the display, so the loop adds no pacing of its own.
  virtual bool paced() const = 0;
};

struct RunContext {
  std::string firstScene = "Boot";
  const std::atomic<bool>* stop = nullptr;  // set by a signal handler: run the quit sequence and end
  std::ostream* out = nullptr;              // one line per notable event; a failed write stops nothing
  std::ostream* err = nullptr;              // why the game could not run or keep its data (else the log)
  FrameFront* front = nullptr;              // the window, when there is one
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
