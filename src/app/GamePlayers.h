#pragma once
// Who plays the race in the executable, and what it reports: the autopilot presses the start
// screen's play button and the race screen's start button one frame after each can be pressed (on
// the run's first start screen, after opening the settings, switching sound effects off and on and
// closing them), the game-over screen's continue or no-thanks 1 s of real time after it appears
// (the slow-down offer's video first, when it is offered), and the ad break's video;
// scripted taps steer instead of it; the reporter prints one line per thing a player would see; a
// counter notes each level that has ended.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class GameObject;
}

namespace Swervix::App {

// A press of the primary pointer from `press` to `release`, seconds of real time since start.
struct Tap {
  double press = 0;
  double release = 0;
};

struct TapsResult {
  std::vector<Tap> taps;
  std::string error;  // empty on success
};

// "10-10.5,12-13": press-release pairs in order, each release after its press and each press after
// the previous release.
TapsResult ParseTaps(std::string_view text);

// Without one (a test building the scene), nobody plays and nothing is printed.
struct PlayConfig {
  bool autoplay = false;
  std::vector<Tap> taps;
  std::ostream* out = nullptr;
  int fallAt = -1;  // percent of the track where the autopilot lets the car fall, once per level; -1 never
  bool debugOverlay = false;
};

// For the run that starts next; the world's statics reset clears it.
// Levels ended in this run: a game-over screen gone from the top without a last chance taken (the
// race screen under it back on top).
int64_t LevelsEnded();
void SetPlayConfig(PlayConfig config);
const PlayConfig& GetPlayConfig();

// The autopilot (when playing) and the reporter, added to the race's scene.
void BuildGamePlayers();
void AddGameReporter(Engine::GameObject* object, std::ostream* out);
// The experience lines; with the debug overlay, the overlay on the root canvas and, with the
// autopilot, its give-XP press once per start-screen visit and the reward's box opened and equipped.
void AddXPPlayers(Engine::GameObject* object, const PlayConfig& config);
// While the experience player waits for the bar or the reward, the autopilot leaves play alone.
bool XPHoldsPlay();

}  // namespace Swervix::App
